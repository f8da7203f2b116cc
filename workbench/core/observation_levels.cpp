/*
 * Reads the observation point run's result file into levels listed per id, then walks the plan's
 * observation points and gives each the level its id has in the file. The first line that does not
 * parse stops the read with an error naming its line number. Duplicate ids are matched in order,
 * so the file's n-th line of an id goes to the plan's n-th point with that id.
 */
#include "core/observation_levels.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <cmath>

#include "core/cp1250.h"

namespace {

struct ReadLevel {
    QString id;
    std::optional<double> level_db;
};

// "-inf" does not read as a number: no level, as for any other non-finite.
bool parseLine(const QByteArray &line, ReadLevel &read) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 4 || fields[0].isEmpty()) return false;
    read.id = fromCp1250(fields[0]);
    // The level is the fourth field's first space-separated token; in a band run the band levels
    // follow it.
    const QByteArray level = fields[3].trimmed().split(' ').first();
    if (level.isEmpty()) return false;
    bool ok = false;
    const double value = level.toDouble(&ok);
    // A token that is not a finite number means "no level" only when it holds inf or nan; any
    // other text makes the line malformed.
    if (ok && std::isfinite(value)) read.level_db = value;
    else if (!level.contains("inf") && !level.contains("nan")) return false;
    return true;
}

}  // namespace

ObservationLevelsRead readObservationLevels(const QString &vdatPath, const SitePlan &plan) {
    ObservationLevelsRead result;
    const QString name = QFileInfo(vdatPath).fileName();
    QFile file(vdatPath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Nincs meg a(z) '%1' eredményfájl: előbb futtassa a "
                                      "vizsgálati pontok számítását (vip)!")
                           .arg(name);
        return result;
    }
    QHash<QString, QVector<std::optional<double>>> byId;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        ReadLevel read;
        if (!parseLine(line, read)) {
            result.error = QStringLiteral("A(z) '%1' nem vizsgálati pont eredmény: a(z) %2. sora "
                                          "nem „azonosító, hely, magasság, szint” sor.")
                               .arg(name)
                               .arg(i + 1);
            return result;
        }
        byId[read.id].append(read.level_db);
    }

    QHash<QString, int> taken;
    for (const PlanElement &element : plan.elements) {
        if (element.kind != PlanKind::observationPoint || element.points.isEmpty()) continue;
        ObservationLevel level{element.id, element.points.first(), std::nullopt};
        // An id the file never lists gets an empty list here, so its point gets no level rather
        // than an error.
        const QVector<std::optional<double>> &written = byId[element.id];
        // A second point with id P1 takes n = 1, the second P1 line, and gets no level if the file
        // has only one.
        const int n = taken[element.id]++;
        if (n < written.size()) level.level_db = written[n];
        result.levels.append(level);
    }
    return result;
}
