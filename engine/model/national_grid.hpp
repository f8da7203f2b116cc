// The Hungarian national grid (EOV) as the system recognises it: the input
// reader checks coordinates large enough to be meant as national-grid values
// against its extents, and the GIS output names EPSG:23700 for a site inside
// them.
#pragma once

#include <cmath>

#include "model/plan_types.hpp"

namespace velora {

// Both coordinates from this size on are taken as national-grid values, m.
inline constexpr double national_grid_from_m = 100000.0;
// The grid's extents, m: values outside them are most likely typing errors
// or swapped axes.
inline constexpr double national_grid_x_min_m = 400000.0;
inline constexpr double national_grid_x_max_m = 950000.0;
inline constexpr double national_grid_y_min_m = 30000.0;
inline constexpr double national_grid_y_max_m = 400000.0;

inline bool meant_as_national_grid(Point point) {
    return std::abs(point.x) >= national_grid_from_m && std::abs(point.y) >= national_grid_from_m;
}

inline bool inside_national_grid(Point point) {
    return point.x >= national_grid_x_min_m && point.x <= national_grid_x_max_m &&
           point.y >= national_grid_y_min_m && point.y <= national_grid_y_max_m;
}

}  // namespace velora
