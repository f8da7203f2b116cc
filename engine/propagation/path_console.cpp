/*
 * Traces a pair's paths on the console: picks the stream, prints the factors, the direct,
 * reflected and surface-reflected lines, and the per-source total. Terms go through shown_term, so
 * reductions show negated and gains or terms under 0.04 dB show as 0; the Kd+KL+Km sums are
 * negated without that rounding.
 */
#include "propagation/path_console.hpp"

#include <cmath>
#include <iomanip>

#include "acoustics/bands.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"

namespace velora {
using namespace literals;

namespace {

// Small terms print as 0 rather than as -0,0.
double shown_term(double term_db) { return term_db < 0.04 ? 0.0 : -term_db; }

// Band mode puts "T-" before the power.
void print_power(std::ostream& out, const Model& model, const Source& source) {
    out << (model.settings.band_mode ? "T-" : "") << source.lw;
}

// Grid receptors have no id, so they never count as named; nor does any receiver while the detail
// table is on.
bool is_named(const PairEvaluation& pair) {
    return !pair.receiver.id.empty() && !pair.context.model.settings.csv_detail;
}

}  // namespace

// With the debug option every pair is traced, still only when the context has a console.
std::ostream* detail_console(const PairEvaluation& pair) {
    return is_named(pair) || pair.context.debug_detail ? pair.context.console : nullptr;
}

// The debug option has no effect here.
std::ostream* factors_console(const PairEvaluation& pair) {
    return is_named(pair) ? pair.context.console : nullptr;
}

void print_factors_line(std::ostream& out, const PathTerms& terms) {
    end_line(out);
    // Unlike shown_term, Km rounds by magnitude: a Km of -2 (a gain) prints 2, and -0.03 prints 0.
    // One decimal stays set afterwards.
    out << std::setprecision(1) << "Tényezők  st: "_w << terms.distance_m
        << "m  Kd: " << -terms.kd_db << "  KL: " << shown_term(terms.kl_500_db) << "@" << 500.0
        << "Hz  Km: " << (std::abs(terms.km_500_db) < 0.04 ? 0.0 : -terms.km_500_db) << "@" << 500.0
        << "Hz";
    end_line(out);
}

void print_direct_line(std::ostream& out, const Model& model, const Source& source,
                       const PathTerms& terms, double direct_energy) {
    out << "Közvetlen - forrás: "_w << source.id << "   Lw: ";
    print_power(out, model, source);
    // The sum is negated as it is, without rounding small values to zero.
    out << "   Kd+KL+Km: " << -(terms.kd_db + terms.kl_500_db + terms.km_500_db)
        << "   Ke: " << shown_term(terms.ke_500_db);
    if (model.settings.vegetation_present) out << "  Kn: " << shown_term(terms.kn_500_db);
    if (source.has_directivity) out << "  Kir: " << terms.kir_db;
    out << "   Lp: " << level_of(direct_energy);
    end_line(out);
}

void print_reflected_line(std::ostream& out, const Model& model, const Source& source,
                          std::string_view face_id, const PathTerms& terms, double level_db) {
    out << "Visszavert  forrás: "_w << source.id << "  akadály: "_w << face_id << "   Lw: ";
    print_power(out, model, source);
    out << "  Kd+KL+Km: " << -(terms.kd_db + terms.kl_500_db + terms.km_500_db)
        << "   Ke: " << shown_term(terms.ke_500_db);
    if (model.settings.vegetation_present) out << "  Kn: " << shown_term(terms.kn_500_db);
    if (source.has_directivity) out << "  Kir: " << terms.kir_db;
    out << "  vf.elny.: " << shown_term(terms.reflector_absorption_db) << "  Lp: " << level_db;
    end_line(out);
}

void print_surface_reflected_line(std::ostream& out, const Model& model, const Source& source,
                                  const PathTerms& terms, double level_db) {
    out << "vfelületről visszavert  forrás: "_w << source.id << "  felület: "_w
        << terms.reflector_id << "   Lw: ";
    print_power(out, model, source);
    out << "  Kd+KL+Km: " << -(terms.kd_db + terms.kl_500_db + terms.km_500_db);
    if (model.settings.vegetation_present) out << "  Kn: " << shown_term(terms.kn_500_db);
    if (source.has_directivity) out << "  Kir: " << terms.kir_db;
    // This line prints Ke after Kn and Kir, where the other path lines print it before them.
    out << "  Ke: " << shown_term(terms.ke_500_db)
        << "  vf.elny.: " << shown_term(terms.reflector_absorption_db) << "  Lp: " << level_db;
    end_line(out);
}

// In band mode slot 0 is taken as is, with no zero guard: a zero energy gives minus infinity here,
// while level_of would give 0.
double reflected_level(const Model& model, const PathTerms& terms, const EnergyVector& energy) {
    return model.settings.band_mode ? 10.0 * std::log10(energy.slots[0]) : terms.level_db;
}

void print_total_line(std::ostream& out, const Source& source, double total_energy) {
    // One decimal is set here, so the total line shows one decimal whatever precision was in
    // force.
    out << "Közv.+Visszav. eredő - forrás: "_w << source.id << "   Lp: " << std::setprecision(1)
        << level_of(total_energy);
    end_line(out);
}

}  // namespace velora
