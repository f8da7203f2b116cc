#include "propagation/evaluate_pair.hpp"

#include <cmath>
#include <cstdio>
#include <iomanip>

#include "console.hpp"
#include "propagation/attenuation.hpp"
#include "propagation/detail_table.hpp"
#include "propagation/directivity.hpp"
#include "propagation/reflections.hpp"
#include "propagation/screening.hpp"
#include "vl_error.hpp"
#include "windows1250.hpp"

namespace velora {
using namespace literals;

namespace {

double energy_of(double level_db) { return std::pow(10.0, level_db / 10.0); }

// Small terms print as 0 rather than as -0,0.
double shown_term(double term_db) { return term_db < 0.04 ? 0.0 : -term_db; }

void print_factors_line(std::ostream& out, const PathTerms& terms) {
    end_line(out);
    out << std::setprecision(1) << "Tényezők  st: "_w << terms.distance_m << "m  Kd: "
        << -terms.kd_db << "  KL: " << shown_term(terms.kl_500_db) << "@" << 500.0 << "Hz  Km: "
        << (std::abs(terms.km_500_db) < 0.04 ? 0.0 : -terms.km_500_db) << "@" << 500.0 << "Hz";
    end_line(out);
}

void print_direct_line(std::ostream& out, const Model& model, const Source& source,
                       const PathTerms& terms, double direct_energy) {
    out << "Közvetlen - forrás: "_w << source.id << "   Lw: "
        << (model.settings.band_mode ? "T-" : "") << source.lw
        << "   Kd+KL+Km: " << -(terms.kd_db + terms.kl_500_db + terms.km_500_db)
        << "   Ke: " << shown_term(terms.ke_500_db);
    if (model.settings.vegetation_present) out << "  Kn: " << shown_term(terms.kn_500_db);
    if (source.has_directivity) out << "  Kir: " << terms.kir_db;
    out << "   Lp: " << level_of(direct_energy);
    end_line(out);
}

void print_total_line(std::ostream& out, const Source& source, double total_energy) {
    out << "Közv.+Visszav. eredő - forrás: "_w << source.id << "   Lp: " << std::setprecision(1)
        << level_of(total_energy);
    end_line(out);
}

EnergyVector evaluate_direct_and_reflected(EvaluationContext& context, const Source& source,
                                           const Receiver& receiver) {
    const Model& model = context.model;
    const CalcSettings& settings = model.settings;
    EnergyVector result = zero_energy(settings.band_mode);
    if (source.kind != SourceKind::point && source.kind != SourceKind::line_element) return result;

    const double c_m_s = speed_of_sound_for(settings, source.position, receiver.position);
    PathTerms terms;
    terms.source_name = source.id;
    terms.receiver_name = receiver.id;
    const double dx = receiver.position.x - source.position.x;
    const double dy = receiver.position.y - source.position.y;
    const double dz = receiver.abs_height_m - source.abs_z;
    const double distance_m = std::sqrt(dx * dx + dy * dy + dz * dz);
    terms.distance_m = distance_m;

    if (distance_m > settings.calc_radius) {
        if (context.csv != nullptr) write_detail_line(*context.csv, terms, no_band);
        return result;
    }

    const double bearing_deg = azimuth_deg(source.position, receiver.position);
    if (source.has_directivity) terms.kir_db = directivity_at(source, bearing_deg);

    const PathPoint from{source.position, source.abs_z};
    const PathPoint to{receiver.position, receiver.abs_height_m};
    const ScreeningResult screened =
        screening(model, context.screening, from, to, ScreeningRequest{true, -1, 0});
    terms.ke_500_db = screened.ke_500_db;
    terms.kn_500_db = screened.kn_500_db;

    terms.kd_db = divergence_kd(distance_m);
    terms.kl_500_db = air_kl(settings, distance_m, model.tables.alpha_500);
    const bool ground_term = settings.ground_correction && distance_m > 0.0 && terms.ke_500_db < 1.0;
    GroundPath ground;
    if (ground_term) {
        ground.source_height_m = source.rel_height;
        ground.receiver_height_m = receiver.rel_height_m;
        ground.plan_distance_m = std::sqrt(dx * dx + dy * dy);
        ground.favourable_share = favourable_share(model, bearing_deg);
        terms.km_500_db = ground_km(model.tables.w_500, 500.0, settings.ground_factor, ground, c_m_s);
    }

    const bool named = !receiver.id.empty() && !settings.csv_detail;
    std::ostream* console = (named || context.debug_detail) ? context.console : nullptr;
    if (named && context.console != nullptr) print_factors_line(*context.console, terms);

    if (!settings.band_mode) {
        terms.lw_db = source.lw;
        terms.level_db = terms.kir_db + terms.lw_db - terms.kd_db - terms.kl_500_db -
                         terms.km_500_db - terms.ke_500_db - terms.kn_500_db + terms.kr_tobb_db -
                         terms.reflector_absorption_db;
        result.slots[0] += energy_of(terms.level_db);
        if (context.csv != nullptr) write_detail_line(*context.csv, terms, no_band);
    } else {
        for (std::size_t k = 0; k < band_count; ++k) {
            const double f_hz = band_centres[k];
            const bool at_500 = k == band_index_500_hz;
            terms.frequency_hz = f_hz;
            terms.lw_db = source.band_lw[k];
            terms.ke_db = at_500 ? terms.ke_500_db : ke_at(terms.ke_500_db, f_hz);
            terms.kn_db = at_500 ? terms.kn_500_db : vegetation_kn(terms.kn_500_db, f_hz);
            terms.kl_db = settings.air_absorption ? distance_m * model.tables.alpha_band[k] : 0.0;
            terms.km_db = 0.0;
            if (ground_term) {
                terms.km_db = at_500 ? terms.km_500_db
                                     : ground_km(model.tables.w_band[k], f_hz,
                                                 settings.ground_factor, ground, c_m_s);
            }
            const double kl_db = at_500 ? terms.kl_500_db : terms.kl_db;
            terms.level_db = terms.kir_db + terms.lw_db - terms.kd_db - kl_db - terms.km_db -
                             terms.ke_db - terms.kn_db + terms.kr_tobb_db -
                             terms.reflector_absorption_db;
            const double band_energy = energy_of(terms.level_db);
            result.slots[k + 1] = band_energy;
            result.slots[0] += band_energy;
            if (context.csv != nullptr) write_detail_line(*context.csv, terms, static_cast<int>(k));
        }
    }
    if (console != nullptr) print_direct_line(*console, model, source, terms, result.slots[0]);

    PairEvaluation pair{context, source, receiver, c_m_s};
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
        char coordinates[128];
        std::snprintf(coordinates, sizeof coordinates, "%f ; %f", receiver.position.x,
                      receiver.position.y);
        throw VLError(cat({"##11: koord=", coordinates, " forras=", source.id, " -> ", error.what()}));
    }
}

}  // namespace velora
