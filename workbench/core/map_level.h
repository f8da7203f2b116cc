// The level under the noise map's cursor, read off the grid run's raster.
// Nothing here throws.
#pragma once

#include <QPointF>

#include <optional>

#include "core/grid_raster.h"
#include "core/site_plan.h"

// The level (dB) at `point_m` (the raster's coordinates, EOV metres):
// - none outside the raster's extent (the receptors' cells) and none inside
//   a building of `plan` (when given), where the run wrote no level;
// - bilinear between the four receptors around the point; in a cell where
//   some of them have no level (covered, or reached by no source), the
//   bilinear weights of those that have one, scaled to sum to one: exact at
//   every receptor, continuous across the cell's sides shared with whole
//   cells, and never more than the highest level around. None where none of
//   the receptors that count for the point has a level;
// - between the outermost receptors and the extent's edge, the values along
//   the edge receptors (no extrapolation).
// Interpolated in dB, not in energy: the contour lines of the same raster
// (gnuplot's, the GIS bands and contourLines) lie where linear dB
// interpolation puts the level, so the cursor on a 55 dB line reads 55.000.
std::optional<double> levelAt(const GridRaster &raster, const SitePlan *plan, QPointF point_m);

// `point_m` lies inside one of the plan's buildings, where no level is shown.
bool insideBuilding(const SitePlan &plan, QPointF point_m);
