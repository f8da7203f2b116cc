#include "core/grid_raster.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The engine writes coordinates with two decimals: a receptor lies within
// 0.005 m of its true place, and steps measured from the outermost
// receptors within 0.01 m over the whole row. Twice that is still far below
// any step a map is calculated with.
constexpr double position_tolerance_m = 0.021;
constexpr double smallest_step_m = 4.0 * position_tolerance_m;

struct Receptor {
    double x_m = 0.0;
    double y_m = 0.0;
    float level_db = 0.0f;
};

QString shownName(const QString &path) { return QFileInfo(path).fileName(); }

QString cutShort(const QString &path, qsizetype line) {
    return QStringLiteral("A(z) '%1' eredményfájl csonka: a(z) %2. sornál véget ér, a számítás "
                          "nem fejeződött be. Futtassa újra a receptorháló számítást (rech)!")
        .arg(shownName(path))
        .arg(line);
}

QString notAGrid(const QString &path, const QString &reason) {
    return QStringLiteral("A(z) '%1' nem receptorháló-eredmény: %2.").arg(shownName(path), reason);
}

bool parseLine(const QByteArray &line, Receptor &receptor) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 3) return false;
    bool xOk = false, yOk = false, levelOk = false;
    receptor.x_m = fields[0].toDouble(&xOk);
    receptor.y_m = fields[1].toDouble(&yOk);
    const double level = fields[2].toDouble(&levelOk);
    if (!xOk || !yOk || !levelOk || !std::isfinite(receptor.x_m) || !std::isfinite(receptor.y_m))
        return false;
    receptor.level_db = level > 0.0 ? static_cast<float>(level)
                                    : std::numeric_limits<float>::quiet_NaN();
    return true;
}

}  // namespace

QRectF GridRaster::extent() const {
    if (columns <= 0 || rows <= 0) return {};
    const QPointF first = position(0, 0);
    const QPointF last = position(columns - 1, rows - 1);
    const double halfX = std::abs(dx_m) / 2.0;
    const double halfY = std::abs(dy_m) / 2.0;
    return QRectF(QPointF(std::min(first.x(), last.x()) - halfX, std::min(first.y(), last.y()) - halfY),
                  QPointF(std::max(first.x(), last.x()) + halfX, std::max(first.y(), last.y()) + halfY));
}

QPointF GridRaster::position(int column, int row) const {
    return {x0_m + column * dx_m, y0_m + row * dy_m};
}

float GridRaster::at(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return std::numeric_limits<float>::quiet_NaN();
    return level_db[static_cast<qsizetype>(row) * columns + column];
}

GridRasterRead readGridRaster(const QString &datPath) {
    GridRasterRead read;
    QFile file(datPath);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = QStringLiteral("Nincs meg a(z) '%1' eredményfájl: előbb futtassa a "
                                    "receptorháló számítást (rech)!")
                         .arg(shownName(datPath));
        return read;
    }
    QByteArray content = file.readAll();
    content.replace("\r\n", "\n");
    if (content.isEmpty()) {
        read.error = notAGrid(datPath, QStringLiteral("a fájl üres"));
        return read;
    }

    // Rows as the file's blocks. A run stopped while writing leaves a last
    // line without its end, or a last row without its closing empty line;
    // a file of another kind tells itself by its first line.
    const auto notALine = [&](qsizetype line) {
        return notAGrid(datPath, QStringLiteral("a(z) %1. sor nem „x, y, szint” hármas").arg(line));
    };
    Receptor first;
    if (!parseLine(content.left(content.indexOf('\n')), first)) return {{}, notALine(1)};
    const qsizetype lineCount = content.count('\n') + (content.endsWith('\n') ? 0 : 1);
    if (!content.endsWith("\n\n")) return {{}, cutShort(datPath, lineCount)};
    QList<QByteArray> lines = content.split('\n');
    lines.removeLast();  // what follows the last line end: empty when whole
    QVector<QVector<Receptor>> rows(1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            if (rows.last().isEmpty()) {
                read.error = notAGrid(datPath, QStringLiteral("üres sor a(z) %1. sorban").arg(i + 1));
                return read;
            }
            rows.append(QVector<Receptor>());
            continue;
        }
        Receptor receptor;
        if (!parseLine(lines[i], receptor)) {
            read.error = notALine(i + 1);
            return read;
        }
        rows.last().append(receptor);
    }
    rows.removeLast();  // the one the closing empty line opened

    const qsizetype columns = rows.first().size();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].size() == columns) continue;
        if (r + 1 == rows.size() && rows[r].size() < columns) return {{}, cutShort(datPath, lineCount)};
        read.error = notAGrid(datPath, QStringLiteral("a háló %1. sora %2 pontból áll, az első %3 pontból")
                                           .arg(r + 1)
                                           .arg(rows[r].size())
                                           .arg(columns));
        return read;
    }
    if (columns < 2 || rows.size() < 2) {
        read.error = notAGrid(datPath, QStringLiteral("térképhez legalább két sor és két oszlop kell"));
        return read;
    }

    GridRaster &raster = read.raster;
    raster.columns = static_cast<int>(columns);
    raster.rows = static_cast<int>(rows.size());
    raster.x0_m = rows.first().first().x_m;
    raster.y0_m = rows.first().first().y_m;
    raster.dx_m = (rows.first().last().x_m - raster.x0_m) / (raster.columns - 1);
    raster.dy_m = (rows.last().first().y_m - raster.y0_m) / (raster.rows - 1);
    if (std::abs(raster.dx_m) < smallest_step_m || std::abs(raster.dy_m) < smallest_step_m) {
        read.raster = {};
        read.error = notAGrid(datPath, QStringLiteral("a pontok nem szabályos hálót adnak"));
        return read;
    }
    raster.level_db.reserve(columns * rows.size());
    for (int r = 0; r < raster.rows; ++r) {
        for (int c = 0; c < raster.columns; ++c) {
            const Receptor &receptor = rows[r][c];
            const QPointF expected = raster.position(c, r);
            if (std::abs(receptor.x_m - expected.x()) > position_tolerance_m
                || std::abs(receptor.y_m - expected.y()) > position_tolerance_m) {
                read.raster = {};
                read.error = notAGrid(
                    datPath,
                    QStringLiteral("a pontok nem szabályos hálót adnak (%1. sor, %2. pont)").arg(r + 1).arg(c + 1));
                return read;
            }
            raster.level_db.append(receptor.level_db);
        }
    }
    return read;
}
