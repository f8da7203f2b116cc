// The grid run's levels as a raster for the noise map tab: read from the
// engine's PROJECT.dat, whose own coordinates give the layout, so the map
// shows what the run wrote even after the input changed. Plain values,
// no widgets; nothing here throws but std::bad_alloc.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

struct GridRaster {
    int columns = 0;
    int rows = 0;
    // The first receptor of the file (the engine writes the northern row
    // first, west to east) and the signed steps to the next column and the
    // next row: dy_m is negative for the engine's files. Coordinates as the
    // .dat holds them: EOV metres unless the input sets an output coordinate
    // factor other than 1.
    double x0_m = 0.0;
    double y0_m = 0.0;
    double dx_m = 0.0;
    double dy_m = 0.0;
    // columns * rows levels (dB), row after row in the file's order. NaN
    // where a receptor has no level: the engine writes 0 for a receptor it
    // does not calculate (inside a building, a wall system or under a
    // plateau) and for one no source reaches (no energy); it writes no level
    // below 0 either, so a 0 in the file never is a level.
    QVector<float> level_db;

    // The receptors' cells: each receptor in the middle of a cell of dx by
    // dy, as the GIS raster paints them; EOV metres, y growing northwards.
    QRectF extent() const;
    // The receptor's position.
    QPointF position(int column, int row) const;
    // NaN for a receptor without a level and for one outside the grid.
    float at(int column, int row) const;
};

struct GridRasterRead {
    GridRaster raster;
    // Hungarian, naming the file; empty when the raster was read.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// PROJECT.dat of a whole grid run with its PROJECT.mxc, through the one
// reader of the grid files every program shares: blocks of
// "x<TAB>y<TAB>level" lines, one block per row, each closed by an empty
// line. Refused with a reason when a file is missing, cut short (a run
// stopped while writing), not a regular grid, when the two are not one
// run's pair (a .dat cut at the end of a row, or one of a later run beside
// an earlier .mxc), or when the grid has fewer than two rows or columns,
// which no map can be drawn of.
GridRasterRead readGridRaster(const QString &datPath, const QString &extentsPath);

// The .dat alone, with the same checks but those of the pair.
GridRasterRead readGridRaster(const QString &datPath);
