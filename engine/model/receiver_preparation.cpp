/*
 * Sets absolute heights on reflectors and observation points from the terrain levels, and picks
 * the grid's centre. The heights come from terrain_height, so the plateaus must be prepared first.
 */
#include "model/receiver_preparation.hpp"

#include <algorithm>
#include <limits>

#include "model/plan_geometry.hpp"

namespace velora {

void prepare_reflectors(Model& model) {
    for (Reflector& reflector : model.reflectors) {
        reflector.bbox = bounding_box(reflector.corners);
        // The surface stands on the highest ground under any of its corners; the closing corner
        // repeats the first and changes nothing.
        double highest_ground_m = -std::numeric_limits<double>::infinity();
        for (const Point& corner : reflector.corners) {
            highest_ground_m = std::max(highest_ground_m, terrain_height(model, corner));
        }
        reflector.abs_height = highest_ground_m + reflector.level;
    }
}

void place_observation_points(Model& model) {
    for (ObservationPoint& point : model.observation_points) {
        point.abs_height = terrain_height(model, point.position) + point.rel_height;
    }
}

Point grid_centre(const Model& model) {
    if (model.grid.centre_given) return model.grid.centre;
    Point sum;
    std::size_t count = 0;
    for (const Source& source : model.sources) {
        // Only records of the other kinds count towards the mean, point and line_element among
        // them.
        if (source.kind == SourceKind::line || source.kind == SourceKind::facade ||
            source.kind == SourceKind::area) {
            continue;
        }
        sum.x += source.position.x;
        sum.y += source.position.y;
        ++count;
    }
    if (count == 0) return {0.0, 0.0};
    return {sum.x / static_cast<double>(count), sum.y / static_cast<double>(count)};
}

}  // namespace velora
