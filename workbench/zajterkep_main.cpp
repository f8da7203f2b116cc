// The noise map of a grid run as a PNG picture, for users without the
// workbench:
//
//   velora4-zajterkep SITE.inp [PICTURE.png] [--eredmeny NAME]
//
// reads the input as the engine reads it (with the files it includes),
// SITE.dat and, when there is one, SITE.vdat, and writes PICTURE.png
// (SITE-zajterkep.png by default; with --eredmeny NAME the results
// SITE-NAME.dat and .vdat of a variant or a period, drawn into
// SITE-NAME-zajterkep.png): the levels in 5 dB bands in the EU
// colours, contour lines at the band edges, the site's layers, the
// observation points with their levels, legend, scale bar and north arrow.
// It is the workbench's own drawing; without a display it draws offscreen.
// Messages are UTF-8 on standard error; exit code 1 on any problem, and
// then no picture is written.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/result_names.hpp"
#include "core/contour_lines.h"
#include "core/cp1250.h"
#include "core/path_bytes.h"
#include "core/project_paths.h"
#include "core/site_plan.h"
#include "input/site_reading.hpp"
#include "render/noise_map_loading.h"
#include "render/noise_map_picture.h"

namespace {

// The band edges of the legend, as the contour lines of the picture.
constexpr int firstContour_db = 35;
constexpr int contourStep_db = 5;
constexpr int lastContour_db = 85;
const QSize pictureSize(1600, 1100);
constexpr double pictureDotsPerInch = 150.0;

int refuse(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    return 1;
}

// Qt needs a platform even for a picture; a machine without a display gets
// the offscreen one, so that the program runs over ssh and in scripts.
void chooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The program's output is its own messages: Qt's notes about the platform
// (no runtime folder on a headless machine, and the like) are not the
// user's business. Anything critical still gets through.
void keepQtNotesQuiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

QString usageText()
{
    return QStringLiteral("Használat: velora4-zajterkep projekt.inp [kép.png] [--eredmeny NÉV]\n"
                          "  --eredmeny NÉV: a projekt-NÉV.dat (és .vdat) eredményét rajzolja, "
                          "például egy változatét vagy az éjjeli időszakét (ejjel)");
}

}  // namespace

int main(int argc, char **argv)
{
    chooseOffscreenWithoutDisplay();
    qInstallMessageHandler(keepQtNotesQuiet);
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // Results of a variant or a period ("ejjel", "Lden") lie beside the
    // plain ones with their name between the stem and the suffix.
    QString qualifier;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--eredmeny")); at >= 0) {
        if (at + 1 >= arguments.size() || arguments.at(at + 1).isEmpty())
            return refuse(usageText());
        qualifier = QLatin1Char('-') + arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    if (arguments.isEmpty() || arguments.size() > 2)
        return refuse(usageText());
    const QString input = arguments.at(0);
    const QString picture =
        arguments.size() == 2
            ? arguments.at(1)
            : resultPath(input, qualifier, suffixText(velora::result_suffix::noise_map_picture));
    if (!QFileInfo::exists(input))
        return refuse(QStringLiteral("Nincs ilyen fájl: %1").arg(input));

    velora::SiteReadOptions options;
    options.report_missing_data = false;
    options.preparation = velora::SitePreparation::plan;
    const velora::SiteReading reading =
        velora::read_site_file(pathBytes(input), options);
    if (reading.error)
        return refuse(fromCp1250(QByteArray::fromStdString(velora::engine_stop_line(reading.error->message))).trimmed());
    QStringList files;
    for (const std::string &file : reading.files)
        files << pathFromBytes(file);
    // The picture never takes the place of a file the input is made of.
    for (const QString &file : files)
        if (QFileInfo(file) == QFileInfo(picture))
            return refuse(QStringLiteral("A(z) %1 a bemenet része, nem írható felül; adjon meg más képnevet!")
                              .arg(picture));

    auto plan = std::make_shared<const SitePlan>(buildSitePlan(reading.model, files));
    NoiseMapSource source;
    source.gridPath = resultPath(input, qualifier, suffixText(velora::result_suffix::grid_levels));
    source.extentsPath = resultPath(input, qualifier, suffixText(velora::result_suffix::grid_extents));
    source.observationPath = resultPath(input, qualifier, suffixText(velora::result_suffix::observation_levels));
    source.plan = plan;
    source.contourLevels = contourLevels(firstContour_db, contourStep_db, lastContour_db);
    source.title = noiseMapTitle(input, plan.get());
    // A draft says so in its title and legend, as on the workbench's map tab.
    source.draft = qualifier == suffixText(velora::result_qualifier::draft);
    if (!qualifier.isEmpty() && !source.draft)
        source.title += QStringLiteral(" (%1)").arg(qualifier.mid(1));
    const NoiseMapLoad map = loadNoiseMap(source);
    if (!map.ok())
        return refuse(map.error);
    const QString failure =
        saveMapPng(picture, pictureSize, pictureDotsPerInch, *map.picture, MapLayers{}, MapFrame{});
    if (!failure.isEmpty())
        return refuse(failure);
    return 0;
}
