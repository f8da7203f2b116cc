/*
 * Reads a grid result and, for an exact run, its observation-point levels into an immutable
 * picture the map can share, and builds the map's title.
 */
#include "render/noise_map_loading.h"

#include <QFileInfo>
#include <QLocale>

#include "core/grid_raster.h"
#include "core/grid_result_choice.h"
#include "core/observation_levels.h"

NoiseMapLoad loadNoiseMap(const NoiseMapSource &source)
{
    // When no extents path is given, the one derived from the grid's path is used.
    const QString extents = source.extentsPath.isEmpty() ? gridExtentsPath(source.gridPath)
                                                         : source.extentsPath;
    const GridRasterRead grid = readGridRaster(source.gridPath, extents);
    if (!grid.ok())
        return {nullptr, grid.error};
    NoiseMapContent content;
    content.raster = grid.raster;
    content.contourLevels = source.contourLevels;
    content.title = source.draft ? source.title + QStringLiteral(" – VÁZLAT (közelítő)") : source.title;
    content.draft = source.draft;
    content.plan = source.plan;
    // A draft computes no observation point: the exact run's levels beside
    // it would pass for the draft's own.
    if (source.plan && !source.draft && !source.observationPath.isEmpty() &&
        QFileInfo::exists(source.observationPath)) {
        const ObservationLevelsRead levels =
            readObservationLevels(source.observationPath, *source.plan);
        // A failed observation read fails the whole load, not only the points.
        if (!levels.ok())
            return {nullptr, levels.error};
        content.receivers = levels.levels;
    }
    return {std::make_shared<const NoiseMapPicture>(std::move(content)), QString()};
}

QString noiseMapTitle(const QString &projectPath, const SitePlan *plan)
{
    QString text = QStringLiteral("Zajtérkép: %1").arg(QFileInfo(projectPath).completeBaseName());
    // The height is written in the Hungarian locale with at most four significant digits: 4.5
    // gives "4,5".
    if (plan && plan->grid)
        text += QStringLiteral(", %1 m magasságban")
                    .arg(QLocale(QLocale::Hungarian).toString(plan->grid->height_m, 'g', 4));
    return text;
}
