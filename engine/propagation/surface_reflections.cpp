// Reflections from horizontal surfaces (canopies, platforms): the mirror
// image of the source below or above the surface's plane.
#include <cmath>

#include "model/plan_geometry.hpp"
#include "model/source_directivity.hpp"
#include "propagation/path_console.hpp"
#include "propagation/path_level.hpp"
#include "propagation/reflections.hpp"
#include "propagation/screening.hpp"

namespace velora {

EnergyVector surface_reflections(const PairEvaluation& pair) {
    EvaluationContext& context = pair.context;
    const Model& model = context.model;
    const Source& source = pair.source;
    EnergyVector sum = zero_energy(model.settings.band_mode);
    // With the ground correction on, the ground term already stands for what
    // comes back from below; a line radiates along its length, not from one
    // image point.
    if (model.settings.ground_correction || source.kind == SourceKind::line ||
        source.kind == SourceKind::line_element) {
        return sum;
    }
    const PathPoint s{source.position, source.abs_z};
    const PathPoint r{pair.receiver.position, pair.receiver.abs_height_m};

    for (const Reflector& surface : model.reflectors) {
        const double plane_z = surface.abs_height;
        const double image_z = plane_z - (s.z_m - plane_z);
        if (std::abs(r.z_m - image_z) < 1e-9) continue;
        const double t = (plane_z - image_z) / (r.z_m - image_z);
        const Point p{s.plan.x + t * (r.plan.x - s.plan.x), s.plan.y + t * (r.plan.y - s.plan.y)};
        const BoundingBox& box = surface.bbox;
        if (!(p.x > box.x_min && p.x < box.x_max && p.y > box.y_min && p.y < box.y_max) ||
            !inside_ring(p, surface.corners)) {
            continue;
        }
        const PathPoint on_surface{p, plane_z};

        ScreeningRequest request;
        request.speed_of_sound_m_s = pair.speed_of_sound_m_s;
        request.start_inside = pair.source_inside;
        // Sound that reaches the surface only round an obstacle is not
        // followed any further.
        if (screening(model, context.screening, s, on_surface, request).ke_500_db != 0.0) continue;

        PathTerms terms;
        terms.source_name = source.id;
        terms.receiver_name = pair.receiver.id;
        terms.distance_m = std::sqrt((r.plan.x - s.plan.x) * (r.plan.x - s.plan.x) +
                                     (r.plan.y - s.plan.y) * (r.plan.y - s.plan.y) +
                                     (r.z_m - image_z) * (r.z_m - image_z));
        terms.reflector_id = surface.id;
        terms.reflector_absorption_db = surface.absorption;
        covering_obstacles(model, p, 0.0, &context.screening.start_inside);
        request.want_kn = true;
        request.start_inside = context.screening.start_inside;
        const ScreeningResult second = screening(model, context.screening, on_surface, r, request);
        terms.ke_500_db = second.ke_500_db;
        terms.kn_500_db = second.kn_500_db;
        if (source.has_directivity) {
            terms.kir_db = directivity_at(source, azimuth_deg(s.plan, r.plan));
        }

        // Traced on the console by its own line alone.
        const EnergyVector energy = path_energy(pair, terms, false);
        if (std::ostream* out = detail_console(pair)) {
            print_surface_reflected_line(*out, model, source, terms,
                                         reflected_level(model, terms, energy));
        }
        sum += energy;
    }
    return sum;
}

}  // namespace velora
