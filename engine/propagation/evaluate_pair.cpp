/*
 * Evaluates one pair: plan and 3-D geometry, the radius check, directivity, ground setup and
 * screening of the direct path, then the direct energy plus every reflected path. The console
 * lines come between these steps, so the direct line carries the direct energy alone and the total
 * line carries both. evaluate_pair rethrows any standard exception with the receiver's coordinates
 * and the source id.
 */
#include "propagation/evaluate_pair.hpp"

#include <cmath>
#include <cstdio>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/plan_geometry.hpp"
#include "model/source_containment.hpp"
#include "model/source_directivity.hpp"
#include "propagation/attenuation.hpp"
#include "propagation/detail_table.hpp"
#include "propagation/path_console.hpp"
#include "propagation/path_level.hpp"
#include "propagation/reflections.hpp"
#include "propagation/screening.hpp"

namespace velora {
using namespace literals;

namespace {

EnergyVector evaluate_direct_and_reflected(EvaluationContext& context, const Source& source,
                                           const Receiver& receiver) {
    const Model& model = context.model;
    const CalcSettings& settings = model.settings;
    EnergyVector result = zero_energy(settings.band_mode);
    // Any other kind gets a zero vector sized for the run's mode.
    if (source.kind != SourceKind::point && source.kind != SourceKind::line_element) return result;

    PathTerms terms;
    terms.source_name = source.id;
    terms.receiver_name = receiver.id;
    // The pair's bearing and plan length serve the wind, the directivity and
    // the ground term alike.
    const double dx = receiver.position.x - source.position.x;
    const double dy = receiver.position.y - source.position.y;
    // dz goes into the 3-D distance only; the plan distance drives the wind, the bearing and the
    // ground term.
    const double dz = receiver.abs_height_m - source.abs_z;
    const double plan_distance_m = std::sqrt(dx * dx + dy * dy);
    const double bearing_deg = azimuth_deg(source.position, receiver.position);
    const double c_m_s = speed_of_sound_for(settings, plan_distance_m, bearing_deg);
    const double distance_m = std::sqrt(dx * dx + dy * dy + dz * dz);
    terms.distance_m = distance_m;

    // Beyond the radius the table still gets a line, holding only the names and the distance, and
    // the energy stays zero.
    if (distance_m > settings.calc_radius) {
        if (context.csv != nullptr) write_detail_line(*context.csv, terms, no_band);
        return result;
    }

    if (source.has_directivity) terms.kir_db = directivity_at(source, bearing_deg);

    // The ground part starts empty, and the obstacles containing the source go in as
    // source_inside.
    PairEvaluation pair{context, source, receiver, c_m_s, {}, containing_obstacles(model, source)};
    // Without ground correction the ground fields stay zero.
    if (settings.ground_correction) {
        pair.ground.source_height_m = source.rel_height;
        pair.ground.receiver_height_m = receiver.rel_height_m;
        pair.ground.plan_distance_m = plan_distance_m;
        pair.ground.favourable_share = favourable_share(model, bearing_deg);
    }

    ScreeningRequest request;
    request.want_kn = true;
    request.speed_of_sound_m_s = c_m_s;
    request.start_inside = pair.source_inside;
    // Screens the straight source-receiver line; only its 500 Hz Ke and Kn are kept in the terms.
    const ScreeningResult screened =
        screening(model, context.screening, {source.position, source.abs_z},
                  {receiver.position, receiver.abs_height_m}, request);
    terms.ke_500_db = screened.ke_500_db;
    terms.kn_500_db = screened.kn_500_db;

    result = path_energy(pair, terms, true);
    std::ostream* console = detail_console(pair);
    // The line shows slot 0 of the direct energy, before the reflections are added.
    if (console != nullptr) print_direct_line(*console, model, source, terms, result.slots[0]);

    result += reflected_paths(pair);

    if (console != nullptr) print_total_line(*console, source, result.slots[0]);
    return result;
}

}  // namespace

EnergyVector evaluate_pair(EvaluationContext& context, const Source& source,
                           const Receiver& receiver) {
    try {
        return evaluate_direct_and_reflected(context, source, receiver);
    } catch (const std::exception& error) {
        // Both receiver coordinates go in with %f, joined by " ; ".
        char coordinates[128];
        std::snprintf(coordinates, sizeof coordinates, "%f ; %f", receiver.position.x,
                      receiver.position.y);
        throw VLError(
            cat({"##11: koord=", coordinates, " forras=", source.id, " -> ", error.what()}));
    }
}

}  // namespace velora
