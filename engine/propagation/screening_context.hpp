// The work area of screening: one per worker of a run, owned by the run,
// cleared at the start of every call and reused, so that once its lists have
// grown to what the site needs no call allocates. Lists are cleared, never
// shrunk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model.hpp"
#include "propagation/attenuation.hpp"

namespace velora {

// A point the sound may be bent at. Over and under the path, y is a height
// and z is unused; on the side paths y is the distance to the side of the
// straight line and z the height.
struct Candidate {
    double s_m = 0.0;  // along the straight line from the source
    double y_m = 0.0;
    double z_m = 0.0;
    Point plan;
};

// Kept sorted by s as the upper hull of its points in the (s, y) plane.
using CandidateHull = std::vector<Candidate>;

enum class VariantKind : std::size_t { over = 0, left = 1, right = 2, under = 3 };
inline constexpr std::size_t variant_count = 4;

// One way round the obstacles. Candidates behind the source sit in h1,
// those along the straight line in h2, those beyond the receiver in h3; the
// taut path runs start, h1, h2, h3, end.
struct PathVariant {
    CandidateHull h1;
    CandidateHull h2;
    CandidateHull h3;
    Candidate start;
    Candidate end;
    std::vector<Candidate> polyline;
};

inline bool has_candidates(const PathVariant& variant) {
    return !variant.h1.empty() || !variant.h2.empty() || !variant.h3.empty();
}

struct ScreeningContext {
    std::array<PathVariant, variant_count> variants;

    // The straight line of the path being screened.
    PathPoint source;
    PathPoint receiver;
    EdgeLine line;
    double plan_distance_m = 0.0;
    double height_difference_m = 0.0;  // receiver minus source
    BoundingBox box;
    double direction_rad = 0.0;  // of source -> receiver, counter-clockwise from +x
    double direction_sin = 0.0;  // of direction_rad, taken once per path
    double direction_cos = 0.0;

    // Edges of the obstacle being processed that the line crosses.
    std::vector<std::uint64_t> crossed_edges;

    VegetationScratch vegetation;

    // The obstacles near the path, and the faces that may reflect the pair's
    // source to its receiver: lists of positions that searches fill.
    std::vector<std::size_t> nearby_obstacles;
    std::vector<std::uint32_t> reflecting_faces;
    // What `reflecting_faces` answers: the faces found for this source group
    // and receiver. A group's sources follow each other in the source list,
    // so a receptor's next sources mostly ask the same question again. The
    // question does not name the model: another model (or the same one with
    // its groups formed anew) asks it in the same words, so the answer is
    // forgotten whenever the context starts on a model (see
    // reset_for_new_model).
    bool reflecting_faces_known = false;
    bool reflecting_faces_indexed = false;
    std::size_t reflecting_faces_group = 0;
    Point reflecting_faces_receiver;

    // Not touched by screening: callers that screen from a point that is no
    // source of the model (a reflection point) list the obstacles holding it
    // here.
    std::vector<std::size_t> start_inside;
};

// Forgets every answer kept from the model worked on before; the lists keep
// their room. Called when evaluations of a model start (EvaluationContext
// does it), never between the pairs of one model.
inline void reset_for_new_model(ScreeningContext& context) {
    context.reflecting_faces_known = false;
    context.reflecting_faces_indexed = false;
    context.reflecting_faces_group = 0;
    context.reflecting_faces_receiver = Point{};
    context.reflecting_faces.clear();
}

inline PathVariant& variant_of(ScreeningContext& context, VariantKind kind) {
    return context.variants[static_cast<std::size_t>(kind)];
}

}  // namespace velora
