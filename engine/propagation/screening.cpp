/*
 * Screens one straight path. begin_screening fixes the line and the ends of four variants: over,
 * left, right and under. Each obstacle found near the line then adds candidate points to those
 * variants' hulls. The variant with the smallest 500 Hz attenuation gives Ke, and vegetation Kn is
 * measured along that variant's polyline or along the straight line. All working state lives in
 * the caller's ScreeningContext. ke_at carries the 500 Hz result to other band centres.
 */
#include "propagation/screening.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/obstacle_search.hpp"
#include "model/plan_geometry.hpp"
#include "propagation/screening_steps.hpp"

namespace velora {

namespace {

// 10·lg 3: the barrier term of a path that only grazes an edge.
const double grazing_ke_db = 10.0 * std::log10(3.0);

// Clearing keeps each vector's capacity, so refilling does not allocate.
void clear_variant(PathVariant& variant) {
    variant.h1.clear();
    variant.h2.clear();
    variant.h3.clear();
    variant.polyline.clear();
}

bool is_listed(std::span<const std::size_t> positions, std::size_t position) {
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

// Kn along the straight source-receiver line, used when no bent path is chosen.
double direct_kn(const Model& model, ScreeningContext& context) {
    return vegetation_kn500(
        model.settings,
        vegetation_length(model, context.source, context.receiver, context.vegetation));
}

// Room in each list for far more entries than a path usually needs.
constexpr std::size_t reserved_entries = 256;

}  // namespace

// Each variant has four lists, and every one is reserved.
ScreeningContext reserved_screening_context() {
    ScreeningContext context;
    for (PathVariant& variant : context.variants) {
        for (CandidateHull* hull : {&variant.h1, &variant.h2, &variant.h3, &variant.polyline}) {
            hull->reserve(reserved_entries);
        }
    }
    context.crossed_edges.reserve(reserved_entries);
    context.vegetation.crossings.reserve(reserved_entries);
    context.vegetation.blocks.reserve(reserved_entries);
    context.nearby_obstacles.reserve(reserved_entries);
    context.reflecting_faces.reserve(reserved_entries);
    context.start_inside.reserve(reserved_entries);
    return context;
}

void begin_screening(ScreeningContext& context, const PathPoint& source,
                     const PathPoint& receiver) {
    for (PathVariant& variant : context.variants) clear_variant(variant);
    context.crossed_edges.clear();
    context.source = source;
    context.receiver = receiver;

    const double dx = receiver.plan.x - source.plan.x;
    const double dy = receiver.plan.y - source.plan.y;
    const double zs = source.z_m;
    const double zr = receiver.z_m;
    context.line = make_edge_line(source.plan, receiver.plan);
    context.plan_distance_m = std::sqrt(dx * dx + dy * dy);
    context.height_difference_m = zr - zs;
    context.box = {
        std::min(source.plan.x, receiver.plan.x), std::max(source.plan.x, receiver.plan.x),
        std::min(source.plan.y, receiver.plan.y), std::max(source.plan.y, receiver.plan.y)};
    // atan covers only -π/2 to π/2. Adding π when dx is negative, or when dx = 0 and dy is
    // negative, gives the full circle. For example, dx = -1 and dy = 1 give -π/4 + π = 3π/4.
    double direction_rad = dx == 0.0 ? std::numbers::pi / 2.0 : std::atan(dy / dx);
    if (dx < 0.0 || (dx == 0.0 && dy < 0.0)) direction_rad += std::numbers::pi;
    context.direction_rad = direction_rad;
    context.direction_sin = std::sin(direction_rad);
    context.direction_cos = std::cos(direction_rad);

    const double dp = context.plan_distance_m;
    const Point s = source.plan;
    const Point r = receiver.plan;
    PathVariant& over = variant_of(context, VariantKind::over);
    // Candidate fields are {s, y, z, plan}. Over and under carry height in y.
    over.start = {0.0, zs, 0.0, s};
    over.end = {dp, zr, 0.0, r};
    // The way under the walls is worked out mirrored about the horizontal
    // plane through the source, so that it too is an upper hull.
    PathVariant& under = variant_of(context, VariantKind::under);
    under.start = {0.0, zs, 0.0, s};
    // Mirrored about the source height: zs = 2 and zr = 5 put the end at y = -1.
    under.end = {dp, 2.0 * zs - zr, 0.0, r};
    for (VariantKind side : {VariantKind::left, VariantKind::right}) {
        PathVariant& variant = variant_of(context, side);
        // Side variants start with no sideways offset and carry height in z.
        variant.start = {0.0, 0.0, zs, s};
        variant.end = {dp, 0.0, zr, r};
    }
}

ScreeningResult screening(const Model& model, ScreeningContext& context, const PathPoint& source,
                          const PathPoint& receiver, const ScreeningRequest& request) {
    ScreeningResult result;
    begin_screening(context, source, receiver);
    // Ends that meet in plan get Ke = 0 and Kn = 0.
    if (context.plan_distance_m < 1e-9) return result;

    // Walls screen through the systems they belong to, which the search
    // hands out in their place.
    obstacles_near_path(model, {context.line, context.box}, context.nearby_obstacles);
    for (const std::size_t i : context.nearby_obstacles) {
        const Obstacle& obstacle = model.obstacles[i];
        // A negative skip_obstacle matches no obstacle.
        const bool skipping =
            request.skip_obstacle >= 0 && static_cast<std::size_t>(request.skip_obstacle) == i;
        process_obstacle(model, context, obstacle, is_listed(request.start_inside, i), skipping,
                         request.skip_edge);
    }

    const bool measure_kn = request.want_kn && model.settings.vegetation_present;
    // With nothing to cross over, the path counts as unscreened: Ke stays 0 whatever the side
    // variants hold.
    if (!has_candidates(variant_of(context, VariantKind::over))) {
        if (measure_kn) result.kn_500_db = direct_kn(model, context);
        return result;
    }

    VariantKind chosen = VariantKind::over;
    double smallest_db = variant_dz(variant_of(context, VariantKind::over), VariantKind::over,
                                    request.speed_of_sound_m_s);
    // Left and right are weighed even when empty. Under is weighed only when it holds candidates.
    for (VariantKind kind : {VariantKind::left, VariantKind::right, VariantKind::under}) {
        PathVariant& variant = variant_of(context, kind);
        if (kind == VariantKind::under && !has_candidates(variant)) continue;
        const double d_db = variant_dz(variant, kind, request.speed_of_sound_m_s);
        // The comparison is strict, so a tie keeps the variant met first in the order over, left,
        // right, under.
        if (d_db < smallest_db) {
            smallest_db = d_db;
            chosen = kind;
        }
    }

    if (measure_kn) {
        // D is never below 10·lg 1 = 0. When the minimum is 0, Ke stays 0 and Kn is taken along
        // the straight line.
        if (smallest_db > 0.0) {
            result.kn_500_db = vegetation_kn500(
                model.settings, polyline_vegetation_length(model, variant_of(context, chosen),
                                                           chosen, context.vegetation));
        } else {
            result.kn_500_db = direct_kn(model, context);
            return result;
        }
    }
    result.ke_500_db = smallest_db;
    return result;
}

// Below the grazing value, Ke is returned unchanged at every frequency.
double ke_at(double ke_500_db, double frequency_hz) {
    if (ke_500_db < grazing_ke_db) return ke_500_db;
    // Recovers the 20·δ·Kmet/λ term as 10^(Ke/10) - 3 and scales it by f/500, since λ shrinks as
    // frequency rises. For example, 10 dB at 500 Hz gives a term of 7, which becomes 14 at 1000
    // Hz, so Ke = 10·lg 17, about 12.3 dB.
    return 10.0 * std::log10(3.0 + std::max((std::pow(10.0, ke_500_db / 10.0) - 3.0) *
                                                frequency_hz / 500.0,
                                            -2.0));
}

}  // namespace velora
