/*
 * Turns one propagation path's terms into the energy it delivers. Divergence, air absorption and,
 * where no screen cuts it off, ground attenuation are filled in first. The level is then formed
 * per band, or as one 500 Hz number, and converted to energy. Ground attenuation is stored on the
 * pair per frequency slot, so later paths of the same pair reuse it. The factors line and the
 * detail table print the terms as they stand when each level is formed.
 */
#include "propagation/path_level.hpp"

#include <cmath>

#include "propagation/detail_table.hpp"
#include "propagation/path_console.hpp"
#include "propagation/screening.hpp"

namespace velora {

namespace {

// Converts a level in dB to relative energy so that bands can be summed: 10 dB gives 10 and 20 dB
// gives 100.
double energy_of(double level_db) { return std::pow(10.0, level_db / 10.0); }

// Km of the pair in a slot (0 for 500 Hz, k + 1 for band k).
double pair_ground_km(const PairEvaluation& pair, std::size_t slot, double w, double f_hz) {
    // Km depends on the pair, not the path, so only the first call for a slot computes it. Slot 0
    // is the 500 Hz value and band k uses k + 1, so the two never collide.
    if (!pair.ground_km_known[slot]) {
        pair.ground_km_db[slot] = ground_km(w, f_hz, pair.context.model.settings.ground_factor,
                                            pair.ground, pair.speed_of_sound_m_s);
        pair.ground_km_known[slot] = true;
    }
    return pair.ground_km_db[slot];
}

// The caller passes the KL, Km, Ke and Kn of the frequency in use; everything else comes from the
// terms as filled so far.
double level_from(const PathTerms& terms, double kl_db, double km_db, double ke_db, double kn_db) {
    return terms.kir_db + terms.lw_db - terms.kd_db - kl_db - km_db - ke_db - kn_db +
           terms.kr_tobb_db - terms.reflector_absorption_db;
}

}  // namespace

EnergyVector path_energy(const PairEvaluation& pair, PathTerms& terms, bool print_factors) {
    const Model& model = pair.context.model;
    const CalcSettings& settings = model.settings;
    const double distance_m = terms.distance_m;
    EnergyVector energy = zero_energy(settings.band_mode);

    terms.kd_db = divergence_kd(distance_m);
    terms.kl_500_db = air_kl(settings, distance_m, model.tables.alpha_500);
    // Over a screened path the ground near source and receiver no longer
    // shapes what arrives.
    const bool ground_term =
        settings.ground_correction && distance_m > 0.0 && terms.ke_500_db < 1.0;
    // Km at 500 Hz serves the single-number level and is reused for the 500 Hz band in band mode.
    if (ground_term) {
        terms.km_500_db = pair_ground_km(pair, 0, model.tables.w_500, 500.0);
    }
    if (print_factors) {
        if (std::ostream* out = factors_console(pair)) print_factors_line(*out, terms);
    }

    std::ostream* csv = pair.context.csv;
    // Without bands the path is one 500 Hz number, held in slot 0 only.
    if (!settings.band_mode) {
        terms.lw_db = pair.source.lw;
        terms.level_db =
            level_from(terms, terms.kl_500_db, terms.km_500_db, terms.ke_500_db, terms.kn_500_db);
        energy.slots[0] = energy_of(terms.level_db);
        if (csv != nullptr) write_detail_line(*csv, terms, no_band);
        return energy;
    }
    for (std::size_t k = 0; k < band_count; ++k) {
        const double f_hz = band_centres[k];
        const bool at_500 = k == band_index_500_hz;
        terms.frequency_hz = f_hz;
        terms.lw_db = pair.source.band_lw[k];
        // The 500 Hz band uses the precomputed values as they stand; other bands derive Ke and Kn
        // from those values.
        terms.ke_db = at_500 ? terms.ke_500_db : ke_at(terms.ke_500_db, f_hz);
        terms.kn_db = at_500 ? terms.kn_500_db : vegetation_kn(terms.kn_500_db, f_hz);
        terms.kl_db = settings.air_absorption ? distance_m * model.tables.alpha_band[k] : 0.0;
        // The terms are reused across bands, so Km is reset here; otherwise the previous band's
        // value would carry over when the ground term is off.
        terms.km_db = 0.0;
        if (ground_term) {
            terms.km_db = at_500 ? terms.km_500_db
                                 : pair_ground_km(pair, k + 1, model.tables.w_band[k], f_hz);
        }
        terms.level_db = level_from(terms, at_500 ? terms.kl_500_db : terms.kl_db, terms.km_db,
                                    terms.ke_db, terms.kn_db);
        const double band_energy = energy_of(terms.level_db);
        energy.slots[k + 1] = band_energy;
        // Slot 0 starts at zero from zero_energy and accumulates the total of all bands.
        energy.slots[0] += band_energy;
        if (csv != nullptr) write_detail_line(*csv, terms, static_cast<int>(k));
    }
    return energy;
}

}  // namespace velora
