// Contour lines of the grid run's raster for the noise map tab, at the
// levels the contouring script asks gnuplot for, so the map's lines are the
// levels of the .ktr file and the DXF drawing. Nothing here throws but
// std::bad_alloc.
#pragma once

#include <QPointF>
#include <QVector>

#include "core/grid_raster.h"

// The levels of "set cntrparam levels incremental minimum, step, maximum":
// minimum + i * step for i = 0 .. floor((maximum - minimum) / step), as
// gnuplot counts them (a step that does not reach the maximum exactly stops
// below it; a maximum on the wrong side of the minimum gives none; gnuplot
// refuses a zero step, and so none). Ascending, whatever the step's sign.
QVector<double> contourLevels(int minimum, int step, int maximum);

// The lines where the raster reaches `level` (dB), in the raster's
// coordinates (EOV metres): marching squares over the cells whose four
// receptors have a level, interpolating linearly in dB along the cells'
// sides, with the segments of neighbouring cells joined into polylines. A
// line ending at the grid's edge or at a cell without four levels is open;
// one that closes on itself repeats its first point at its end. A receptor
// exactly at the level counts as below it; a saddle cell is split by the
// mean of its four levels.
QVector<QVector<QPointF>> contourLines(const GridRaster &raster, double level);
