// The steps of screening, one obstacle or one path variant at a time. Only
// screening itself and its tests call them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.hpp"
#include "propagation/screening_context.hpp"

namespace velora {

// Empties every hull and sets the straight line from source to receiver and
// the fixed ends of the four variants.
void begin_screening(ScreeningContext& context, const PathPoint& source, const PathPoint& receiver);

// Adds the candidates one obstacle offers. `contains`: the obstacle holds
// the source in plan. `skipping`: the obstacle's edge `skip_edge` (both ways
// along a wall system) is the reflecting one and does not screen.
void process_obstacle(const Model& model, ScreeningContext& context, const Obstacle& obstacle,
                      bool contains, bool skipping, std::uint64_t skip_edge);

// The corners of an obstacle the line crosses, each to the side it lies on
// between the crossings.
void collect_side_corners(ScreeningContext& context, const Obstacle& obstacle);

// Adds a candidate to a hull, keeping it the sorted upper hull of its points.
void hull_insert(CandidateHull& hull, const Candidate& candidate);

// The barrier attenuation D of one variant at 500 Hz; builds its polyline.
double variant_dz(PathVariant& variant, VariantKind kind, double speed_of_sound_m_s);

// The length through vegetation along a variant's polyline.
double polyline_vegetation_length(const Model& model, const PathVariant& variant, VariantKind kind,
                                  VegetationScratch& scratch);

}  // namespace velora
