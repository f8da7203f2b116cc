// Which grid results the map and the contouring read: the grid run's own,
// or the draft velora4-draft writes beside them. Both are read alike; only
// their names differ, and every file made from a draft carries the draft's
// qualifier, so a draft's contours and drawings never take the names of the
// exact run's. Nothing here throws but std::bad_alloc.
#pragma once

#include <QString>

enum class GridResults { exact, draft };

// The files of one contouring, from the grid to the drawing the converter
// names after the contour table.
struct ContourChainNames {
    QString maxima;   // .mxc: the grid run ended
    QString grid;     // .dat: the levels that are contoured
    QString script;   // .plt: gnuplot's script
    QString table;    // .ktr: gnuplot's contour table
    QString drawing;  // .dxf: isodxf's drawing of the table
};

// The exact run's names as they have always been: the extents and the
// script without the grid height `futmag`, the grid, table and drawing with
// it. The draft's all end in "-vazlat" and carry no height, since
// velora4-draft maps the one grid the input gives.
ContourChainNames contourChainNames(const QString &futid, const QString &futmag,
                                    GridResults which);

// The .mxc written with a .dat: the same name with the extents' suffix in
// place of the levels' ("a-HALK.dat" gives "a-HALK.mxc"). A path without
// the levels' suffix is returned as it is.
QString gridExtentsPath(const QString &gridPath);
