// velora4-gnuplot-script: the gnuplot script that contours a grid result
// into a contour table, written by the same code and in the same bytes as
// the workbench writes it, for contouring without the workbench:
//
//   velora4-gnuplot-script SITE.inp MIN STEP MAX [HEIGHT]
//
// writes SITE.plt, which reads SITE<HEIGHT>.dat and has gnuplot write
// SITE<HEIGHT>.ktr; run it with  gnuplot SITE.plt.  The levels may have a
// decimal point ("2.5"), which the workbench's boxes never give.
// Exit code 0 when the script is written; 1 with the reason on stderr
// otherwise, and then nothing is written and an earlier script stays.
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "common/result_names.hpp"
#include "core/gnuplot_script.h"
#include "core/project_paths.h"

namespace {

int fail(const QString &message) {
    std::fputs((message + QLatin1Char('\n')).toUtf8().constData(), stderr);
    return 1;
}

// A level goes into the script as given, so it must be a plain number that
// gnuplot reads as one: an optional minus, digits, a decimal point only with
// digits after it.
bool isLevel(const QString &text) {
    static const QRegularExpression level(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")));
    return level.match(text).hasMatch();
}

// gnuplot would never reach the last level by a step of zero and would walk
// away from it by a negative one.
bool isPositive(const QString &level) {
    return !level.startsWith(u'-') && level.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc < 5 || argc > 6) {
        return fail(QStringLiteral(
            "Használat: velora4-gnuplot-script projekt.inp kezdő lépésköz záró [magasság]"));
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QFile::decodeName(argv[i]);
        // A name whose bytes are not UTF-8 would come back as another name:
        // the script would be written, and would point, somewhere else.
        if (QFile::encodeName(arguments.last()) != QByteArray(argv[i])) {
            return fail(QStringLiteral("A név nem UTF-8, nem írható a gnuplot szkriptbe: %1")
                            .arg(arguments.last()));
        }
    }
    const QString futid = arguments[0];
    const QString minimum = arguments[1];
    const QString step = arguments[2];
    const QString maximum = arguments[3];
    const QString futmag = arguments.value(4);

    for (const QString &level : {minimum, step, maximum}) {
        if (!isLevel(level)) return fail(QStringLiteral("Hibás kontúrszint: %1").arg(level));
    }
    if (!isPositive(step)) {
        return fail(QStringLiteral("A lépésköznek pozitívnak kell lennie: %1").arg(step));
    }

    // Named as the workbench names them, so that either may contour a grid
    // the other contoured before.
    const QString script = resultPath(futid, QString(), suffixText(velora::result_suffix::gnuplot_script));
    const QString table = resultPath(futid, futmag, suffixText(velora::result_suffix::contour_table));
    const QString grid = resultPath(futid, futmag, suffixText(velora::result_suffix::grid_levels));
    for (const QString &path : {table, grid}) {
        if (!scriptSafePath(path)) {
            return fail(QStringLiteral("Ez a fájlnév nem írható a gnuplot szkriptbe: %1").arg(path));
        }
    }

    // Under a temporary name first: a failed write keeps the earlier script.
    QSaveFile file(script);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(gnuplotScriptBytes(gnuplotScript(gnuplotTitle(futid), table, grid, minimum,
                                                    step, maximum))) < 0 ||
        !file.commit()) {
        return fail(
            QStringLiteral("A gnuplot szkript nem írható: %1: %2").arg(script, file.errorString()));
    }
    return 0;
}
