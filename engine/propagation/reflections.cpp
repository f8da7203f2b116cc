/*
 * Sums the energy of the first-order reflected paths of one source-receiver pair: reflections from
 * vertical faces here, plus the horizontal surface reflections. face_reflections gets a list of
 * candidate faces, either from a spatial search or by walking every face. It keeps that list in
 * the worker's screening context, keyed by source reflection group and receiver plan position. For
 * each face that may reflect the source, it finds the image reflection point and drops paths that
 * are too long or hidden by the building's own sides. It then screens the two legs separately with
 * the reflecting edge skipped and adds the path energy. Building the second leg overwrites
 * context.screening.start_inside at each reflection point.
 */
#include "propagation/reflections.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/plan_geometry.hpp"
#include "model/source_directivity.hpp"
#include "propagation/path_console.hpp"
#include "propagation/path_level.hpp"
#include "propagation/reflection_candidates.hpp"
#include "propagation/reflection_point.hpp"
#include "propagation/screening.hpp"

namespace velora {

namespace {

// Whether either leg passes through another side of the same building: the
// face is then hidden from the source or the receiver.
bool crosses_other_edges(const Obstacle& obstacle, std::uint64_t edge, const Point& s,
                         const Point& p, const Point& r) {
    const EdgeLine first_leg = make_edge_line(s, p);
    const EdgeLine second_leg = make_edge_line(p, r);
    const std::vector<Point>& ring = obstacle.corners;
    // Edge v joins ring points v - 1 and v, so edges are numbered from 1 and the ring holds
    // corner_count + 1 points.
    for (std::uint64_t v = 1; v <= obstacle.corner_count; ++v) {
        if (v == edge) continue;
        const EdgeLine& side = obstacle.edge_data[v];
        if (intersect_segments(first_leg, side, s, p, ring[v - 1], ring[v]).crosses ||
            intersect_segments(second_leg, side, p, r, ring[v - 1], ring[v]).crosses) {
            return true;
        }
    }
    return false;
}

}  // namespace

EnergyVector face_reflections(const PairEvaluation& pair) {
    EvaluationContext& context = pair.context;
    const Model& model = context.model;
    const Source& source = pair.source;
    const PathPoint s{source.position, source.abs_z};
    const PathPoint r{pair.receiver.position, pair.receiver.abs_height_m};
    EnergyVector sum = zero_energy(model.settings.band_mode);

    // Handles face `u` of obstacle `k`. Every early return leaves `sum` unchanged.
    const auto reflect_from = [&](std::size_t k, std::uint64_t u) {
        const Obstacle& obstacle = model.obstacles[k];
        const ReflectionPoint reflection = reflection_point(obstacle, u, s, r);
        if (!reflection.valid) return;
        const Point& p = reflection.plan;
        const double d1_m = reflection.to_source_m;
        const double d2_m = reflection.to_receiver_m;
        // The unfolded plan length d1 + d2 is compared with the calculation radius before any
        // screening work is spent on the path.
        if (d1_m + d2_m > model.settings.calc_radius) return;
        // Only the sides of an ordinary building can hide its face. Wall systems skip this test.
        if (!obstacle.is_wall_system && crosses_other_edges(obstacle, u, s.plan, p, r.plan)) {
            return;
        }

        PathTerms terms;
        terms.source_name = source.id;
        terms.receiver_name = pair.receiver.id;
        // The 3D length of the unfolded path. For example, d1 = 30, d2 = 10, source at 1 m and
        // receiver at 4 m give sqrt(9 + 1600), about 40.1 m.
        terms.distance_m =
            std::sqrt((s.z_m - r.z_m) * (s.z_m - r.z_m) + (d1_m + d2_m) * (d1_m + d2_m));
        terms.reflector_id = obstacle.id;
        terms.reflector_absorption_db = obstacle.absorption;
        // The reflection point is where the ray meets the face, at the
        // ray's own height there.
        const PathPoint at_face{p, reflection.ray_z_m};

        ScreeningRequest request;
        request.want_kn = true;
        // One request serves both legs, so the reflecting edge is skipped on the way to the face
        // and on the way back.
        request.skip_obstacle = static_cast<std::int64_t>(k);
        request.skip_edge = u;
        request.speed_of_sound_m_s = pair.speed_of_sound_m_s;
        request.start_inside = pair.source_inside;
        // The first leg starts at the real source, so it uses the pair's own list of obstacles
        // holding the source.
        const ScreeningResult first = screening(model, context.screening, s, at_face, request);
        if (source.has_directivity) {
            // Directivity is taken towards the reflection point in plan, not towards the receiver.
            terms.kir_db = directivity_at(source, azimuth_deg(s.plan, p));
        }
        // The second leg starts afresh at the face: what stands over
        // that point, not over the source, cannot be walked round.
        covering_obstacles(model, p, 0.0, &context.screening.start_inside);
        // The request now views the context's own list. Screening does not touch that list, so it
        // stays valid through the call.
        request.start_inside = context.screening.start_inside;
        const ScreeningResult second = screening(model, context.screening, at_face, r, request);
        // Ke and Kn at 500 Hz add leg by leg in dB.
        terms.ke_500_db = first.ke_500_db + second.ke_500_db;
        terms.kn_500_db = first.kn_500_db + second.kn_500_db;

        const EnergyVector energy = path_energy(pair, terms, true);
        if (std::ostream* out = detail_console(pair)) {
            const Obstacle* wall =
                obstacle.is_wall_system ? wall_behind(model, obstacle, u) : nullptr;
            const std::string_view face_id = wall != nullptr ? wall->id : obstacle.id;
            print_reflected_line(*out, model, source, face_id, terms,
                                 reflected_level(model, terms, energy));
        }
        sum += energy;
    };

    ScreeningContext& scratch = context.screening;
    // The receiver is matched by exact coordinates. Any change in the receiver's plan position
    // reruns the search.
    const bool same_question = scratch.reflecting_faces_known &&
                               scratch.reflecting_faces_group == source.reflection_group &&
                               scratch.reflecting_faces_receiver.x == r.plan.x &&
                               scratch.reflecting_faces_receiver.y == r.plan.y;
    if (!same_question) {
        // A false result means no index answered the search, and the faces are then walked one by
        // one below.
        scratch.reflecting_faces_indexed =
            faces_towards(model, source, r.plan, scratch.reflecting_faces);
        scratch.reflecting_faces_known = true;
        scratch.reflecting_faces_group = source.reflection_group;
        scratch.reflecting_faces_receiver = r.plan;
    }
    if (scratch.reflecting_faces_indexed) {
        for (const std::uint32_t face : scratch.reflecting_faces) {
            const FaceRef& ref = model.spatial.faces[face];
            // The cached list is shared by the whole group, so each source is still filtered on
            // its own.
            if (may_reflect_source(model, source, pair.source_inside, ref.obstacle, ref.edge)) {
                reflect_from(ref.obstacle, ref.edge);
            }
        }
        return sum;
    }
    // Without an index, every face of the model is tried under the same per-source filter.
    for_each_face(model, [&](std::size_t k, std::uint64_t u) {
        if (may_reflect_source(model, source, pair.source_inside, k, u)) reflect_from(k, u);
    });
    return sum;
}

// Face and surface reflections are summed slot by slot.
EnergyVector reflected_paths(const PairEvaluation& pair) {
    EnergyVector sum = face_reflections(pair);
    sum += surface_reflections(pair);
    return sum;
}

}  // namespace velora
