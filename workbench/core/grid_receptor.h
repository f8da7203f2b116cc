// The grid receptor under a point of the noise map, and where its record
// lies in the grid's contribution store. The store keeps the receptors in
// the order the engine writes its .dat (the northern row first, each row
// west to east), which is the raster's own order, so the record's index is
// row × columns + column.
#pragma once

#include <QPointF>

#include <cstdint>
#include <optional>

#include "core/grid_raster.h"

struct GridReceptor {
    int column = 0;
    int row = 0;
    // The receiver's index in the grid's contribution store.
    std::uint64_t storeIndex = 0;
    // The receptor's own position, where its cell's middle lies.
    QPointF position_m;
};

// The receptor whose cell holds `at_m`; none off the grid and for a raster
// without a layout.
std::optional<GridReceptor> gridReceptorAt(const GridRaster &raster, QPointF at_m);
