// The barrier attenuation of one way round the obstacles (ISO 9613-2 with
// C2 = 20 and C3 = 1, at 500 Hz) and the vegetation along it.
#include <algorithm>
#include <cmath>

#include "propagation/screening_steps.hpp"

namespace velora {

namespace {

bool is_side(VariantKind kind) { return kind == VariantKind::left || kind == VariantKind::right; }

// Over and under the path the points live in the vertical plane of the
// straight line; round the sides they are points in space.
double segment_length(const Candidate& a, const Candidate& b, bool side) {
    if (side) {
        const double dx = b.plan.x - a.plan.x;
        const double dy = b.plan.y - a.plan.y;
        const double dz = b.z_m - a.z_m;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const double ds = b.s_m - a.s_m;
    const double dy = b.y_m - a.y_m;
    return std::sqrt(ds * ds + dy * dy);
}

void build_polyline(PathVariant& variant) {
    std::vector<Candidate>& polyline = variant.polyline;
    polyline.clear();
    polyline.push_back(variant.start);
    polyline.insert(polyline.end(), variant.h1.begin(), variant.h1.end());
    polyline.insert(polyline.end(), variant.h2.begin(), variant.h2.end());
    polyline.insert(polyline.end(), variant.h3.begin(), variant.h3.end());
    polyline.push_back(variant.end);
}

}  // namespace

double variant_dz(PathVariant& variant, VariantKind kind, double speed_of_sound_m_s) {
    build_polyline(variant);
    const std::vector<Candidate>& polyline = variant.polyline;
    const bool side = is_side(kind);
    const double first_m = segment_length(polyline[0], polyline[1], side);
    double total_m = 0.0;
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        total_m += segment_length(polyline[i - 1], polyline[i], side);
    }
    const Candidate& a = variant.start;
    const Candidate& b = variant.end;
    const double ds = b.s_m - a.s_m;
    const double dy = b.y_m - a.y_m;
    const double dz = b.z_m - a.z_m;
    const double straight_m = std::sqrt(ds * ds + dy * dy + dz * dz);

    const double detour_m = total_m - straight_m;  // δ
    // Downward refraction lets sound over long, shallow detours: Kmet eases
    // the screening there.
    const double kmet = detour_m > 0.0
                            ? std::exp(-0.0005 * std::sqrt((total_m - first_m) * first_m *
                                                           straight_m / (2.0 * detour_m)))
                            : 1.0;
    const double wavelength_m = speed_of_sound_m_s / 500.0;
    return 10.0 * std::log10(3.0 + std::max(20.0 * detour_m * kmet / wavelength_m, -2.0));
}

double polyline_vegetation_length(const Model& model, const PathVariant& variant, VariantKind kind,
                                  VegetationScratch& scratch) {
    const bool side = is_side(kind);
    const auto point_of = [side](const Candidate& c) {
        return PathPoint{c.plan, side ? c.z_m : c.y_m};
    };
    double length_m = 0.0;
    for (std::size_t i = 1; i < variant.polyline.size(); ++i) {
        length_m += vegetation_length(model, point_of(variant.polyline[i - 1]),
                                      point_of(variant.polyline[i]), scratch);
    }
    return length_m;
}

}  // namespace velora
