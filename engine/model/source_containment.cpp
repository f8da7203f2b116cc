/*
 * Caches per source the obstacles over its plan point, found once by covering_obstacles at height
 * 0.
 */
#include "model/source_containment.hpp"

#include "model/plan_geometry.hpp"

namespace velora {

const std::vector<std::size_t>& containing_obstacles(const Model& model, const Source& source) {
    return source.containing_obstacles.get([&](std::vector<std::size_t>& positions) {
        covering_obstacles(model, source.position, 0.0, &positions);
    });
}

}  // namespace velora
