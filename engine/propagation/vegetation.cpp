// Length of a path inside vegetation blocks and the vegetation term.
#include <algorithm>
#include <cmath>

#include "model/obstacle_search.hpp"
#include "model/plan_geometry.hpp"
#include "propagation/attenuation.hpp"

namespace velora {

namespace {

// Entries stay sorted by s; an entry meeting others of equal s goes before
// them, which decides how the pairs below are formed.
void insert_crossing(std::vector<VegetationCrossing>& crossings, const VegetationCrossing& entry) {
    const auto position =
        std::lower_bound(crossings.begin(), crossings.end(), entry.s_m,
                         [](const VegetationCrossing& held, double s_m) { return held.s_m < s_m; });
    crossings.insert(position, entry);
}

// The part of one pair's chord of length ℓ that lies below the vegetation
// top, with the top taken as straight between the two ends.
double length_below_top(const VegetationCrossing& first, const VegetationCrossing& second) {
    const double z1 = first.path_z_m;
    const double t1 = first.top_m;
    const double z2 = second.path_z_m;
    const double t2 = second.top_m;
    const double chord_m = std::hypot(second.s_m - first.s_m, z1 - z2);
    if (z1 > t1 && z2 > t2) return 0.0;
    if (z1 < t1 && z2 > t2) return chord_m * (t1 - z1) / ((z2 - t2) + (t1 - z1));
    if (z1 > t1) {
        if (z2 == t2) return chord_m;
        return chord_m * (t2 - z2) / ((z1 - t1) + (t2 - z2));
    }
    return chord_m;
}

}  // namespace

double vegetation_length(const Model& model, const PathPoint& a, const PathPoint& b,
                         VegetationScratch& scratch) {
    if (!model.settings.vegetation_present) return 0.0;
    const double plan_length_m = std::hypot(b.plan.x - a.plan.x, b.plan.y - a.plan.y);
    // Both ends at one plan position: the path height at s would divide by a
    // plan length of nothing.
    if (plan_length_m < plan_tolerance_m) return 0.0;
    const EdgeLine path_line = make_edge_line(a.plan, b.plan);

    std::vector<VegetationCrossing>& crossings = scratch.crossings;
    crossings.clear();
    vegetation_near_segment(model, a.plan, b.plan, scratch.blocks);
    for (const std::size_t position : scratch.blocks) {
        const Obstacle& block = model.vegetation_blocks[position];
        const std::vector<Point>& ring = block.corners;
        for (std::uint64_t i = 1; i <= block.corner_count; ++i) {
            const SegmentCrossing crossing = intersect_segments(
                path_line, block.edge_data[i], a.plan, b.plan, ring[i - 1], ring[i]);
            if (!crossing.crosses) continue;
            const double s_m = std::hypot(crossing.point.x - a.plan.x, crossing.point.y - a.plan.y);
            insert_crossing(crossings, {s_m, terrain_height(model, crossing.point) + block.height,
                                        a.z_m + s_m / plan_length_m * (b.z_m - a.z_m)});
        }
        if (inside_ring(a.plan, ring)) {
            insert_crossing(crossings, {0.0, terrain_height(model, a.plan) + block.height, a.z_m});
        }
        if (inside_ring(b.plan, ring)) {
            insert_crossing(crossings,
                            {plan_length_m, terrain_height(model, b.plan) + block.height, b.z_m});
        }
    }

    // Consecutive entries pair up whichever block they came from; an odd
    // last entry has no partner.
    double length_m = 0.0;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        length_m += length_below_top(crossings[i], crossings[i + 1]);
    }
    return length_m;
}

// Kn500 = 0.006·500^(1/3)·D', D' = D up to 200 m and 200 + (D - 200)^e beyond:
// deep stands of trees attenuate less and less per metre.
double vegetation_kn500(const CalcSettings& settings, double length_m) {
    // Once per process, whichever worker asks first.
    static const double rate_500_db_per_m = 0.006 * std::cbrt(500.0);
    const double counted_m = length_m <= 200.0
                                 ? length_m
                                 : 200.0 + std::pow(length_m - 200.0, settings.vegetation_exponent);
    return rate_500_db_per_m * counted_m;
}

// Kn(f) = Kn500·(f/500)^(1/3)
double vegetation_kn(double kn500_db, double frequency_hz) {
    return kn500_db / std::cbrt(500.0) * std::cbrt(frequency_hz);
}

}  // namespace velora
