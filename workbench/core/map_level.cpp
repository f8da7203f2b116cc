/*
 * Reads a level from a raster grid at a point in metres. It interpolates bilinearly between the
 * four surrounding cells and gives nothing outside the grid or inside a closed building of the
 * plan.
 */
#include "core/map_level.h"

#include <algorithm>
#include <array>
#include <cmath>

bool insideBuilding(const SitePlan &plan, QPointF point) {
    for (const PlanElement &element : plan.elements) {
        if (element.kind == PlanKind::building && element.closed && element.points.size() >= 3
            && ringContains(element.points, point)) {
            return true;
        }
    }
    return false;
}

namespace {

// The cell's lower corner index and the fraction across it, for an index
// already held to [0, count - 1].
void cellOf(double index, int count, int &first, double &fraction) {
    // Capping at count - 2 keeps the upper corner inside the grid. With count 5 and index 4, first
    // is 3 and fraction is 1.
    first = std::min(static_cast<int>(std::floor(index)), count - 2);
    fraction = index - first;
}

}  // namespace

std::optional<double> levelAt(const GridRaster &raster, const SitePlan *plan, QPointF point_m) {
    if (raster.columns < 2 || raster.rows < 2 || raster.dx_m == 0.0 || raster.dy_m == 0.0)
        return std::nullopt;
    const double columnIndex = (point_m.x() - raster.x0_m) / raster.dx_m;
    const double rowIndex = (point_m.y() - raster.y0_m) / raster.dy_m;
    // Half a cell of margin around the grid is allowed. The negated test also rejects NaN indexes.
    if (!(columnIndex >= -0.5 && columnIndex <= raster.columns - 0.5 && rowIndex >= -0.5
          && rowIndex <= raster.rows - 0.5)) {
        return std::nullopt;
    }
    if (plan && insideBuilding(*plan, point_m)) return std::nullopt;

    int column = 0, row = 0;
    double tx = 0.0, ty = 0.0;
    // Clamping gives points in the margin the value at the edge.
    cellOf(std::clamp(columnIndex, 0.0, raster.columns - 1.0), raster.columns, column, tx);
    cellOf(std::clamp(rowIndex, 0.0, raster.rows - 1.0), raster.rows, row, ty);
    const std::array<float, 4> levels{raster.at(column, row), raster.at(column + 1, row),
                                      raster.at(column, row + 1), raster.at(column + 1, row + 1)};
    const std::array<double, 4> weights{(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    double sum = 0.0, weightSum = 0.0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // NaN corners and corners with zero weight are left out, and the remaining weights are
        // renormalised.
        if (std::isnan(levels[i]) || weights[i] <= 0.0) continue;
        sum += weights[i] * levels[i];
        weightSum += weights[i];
    }
    // When every corner that carries weight is NaN, there is no level.
    if (weightSum <= 0.0) return std::nullopt;
    return sum / weightSum;
}
