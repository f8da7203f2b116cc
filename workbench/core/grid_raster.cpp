#include "core/grid_raster.h"

#include <QFileInfo>
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/grid_result_file.hpp"
#include "core/cp1250.h"
#include "core/path_bytes.h"

namespace {

// A map needs steps it can draw: the .dat's two decimals place a receptor
// within 0.005 of its true place, and a step of a few times that is far
// below any a map is calculated with.
constexpr double smallest_step_m = 0.084;

QString notAGrid(const QString &path, const QString &reason) {
    return QStringLiteral("A(z) '%1' nem receptorháló-eredmény: %2.").arg(QFileInfo(path).fileName(), reason);
}

GridRasterRead rasterOf(const velora::GridFileRead &read, const QString &datPath) {
    GridRasterRead result;
    if (!read.ok()) {
        result.error = fromCp1250(QByteArray::fromStdString(read.message()));
        return result;
    }
    const velora::GridLevelsFile &file = read.levels;
    if (file.columns < 2 || file.rows < 2) {
        result.error = notAGrid(datPath, QStringLiteral("térképhez legalább két sor és két oszlop kell"));
        return result;
    }
    GridRaster &raster = result.raster;
    raster.columns = static_cast<int>(file.columns);
    raster.rows = static_cast<int>(file.rows);
    raster.x0_m = file.x_first;
    raster.y0_m = file.y_first;
    raster.dx_m = (file.x_last - file.x_first) / (raster.columns - 1);
    raster.dy_m = (file.y_last - file.y_first) / (raster.rows - 1);
    if (std::abs(raster.dx_m) < smallest_step_m || std::abs(raster.dy_m) < smallest_step_m) {
        result.raster = {};
        result.error = notAGrid(datPath, QStringLiteral("a pontok nem szabályos hálót adnak"));
        return result;
    }
    // The engine writes 0 for a receptor without a level and no level
    // below 0, so a 0 in the file never is a level.
    raster.level_db.reserve(static_cast<qsizetype>(file.levels_db.size()));
    for (const double level : file.levels_db)
        raster.level_db.append(level > 0.0 ? static_cast<float>(level)
                                           : std::numeric_limits<float>::quiet_NaN());
    return result;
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

GridRasterRead readGridRaster(const QString &datPath, const QString &extentsPath) {
    return rasterOf(velora::read_grid_result(pathBytes(datPath), pathBytes(extentsPath)), datPath);
}

GridRasterRead readGridRaster(const QString &datPath) {
    return rasterOf(velora::read_grid_levels_file(pathBytes(datPath)), datPath);
}
