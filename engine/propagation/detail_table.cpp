/*
 * Writes the detail table's title line and its path lines in matching column order; Kd, KL, Ke, Km
 * and Kn are written negated, so a reduction shows as a negative number, while Lw, Kir, Kr_több
 * and Lp keep their sign.
 */
#include "propagation/detail_table.hpp"

#include <iomanip>

#include "acoustics/bands.hpp"
#include "common/windows1250.hpp"

namespace velora {
using namespace literals;

void write_detail_header(std::ostream& csv, bool band_mode) {
    csv << "'Vizsgálati pont';'Forrás azonosító';'Frekvencia [Hz]';'Visszaverő felület azonosító';"
           "'Visszaverő felület elnyelése [dB]';'Lw [dB]';'Kir [dB]';'Távolság [m]';'Kd [dB]';"
           "'KL [dB]';'Ke [dB]';'Km [dB]';'Kn [dB]';'Kr_több [dB]';'Lp [dB]';"_w;
    // Band mode adds one title per band centre after the fixed columns.
    if (band_mode) {
        // Default notation, so whole frequencies show no decimals.
        const std::ios::fmtflags flags = csv.flags();
        csv.unsetf(std::ios::floatfield);
        for (double centre_hz : band_centres) csv << centre_hz << "Hz;";
        // Restores the caller's notation, so only the band titles are printed without fixed
        // decimals.
        csv.flags(flags);
    }
    csv << file_line_end;
}

void write_detail_line(std::ostream& csv, const PathTerms& terms, int band_index) {
    // The 500 Hz terms on a 500 Hz line: they are the same numbers.
    const bool at_500 = terms.frequency_hz == 500.0;
    // Fixed notation with two decimals stays set on the stream after this call.
    csv << std::fixed << std::setprecision(2) << terms.receiver_name << ';' << terms.source_name
        << ';' << terms.frequency_hz << ';' << terms.reflector_id << ';'
        << terms.reflector_absorption_db << ';' << terms.lw_db << ';' << terms.kir_db << ';'
        << terms.distance_m << ';' << -terms.kd_db << ';'
        << -(at_500 ? terms.kl_500_db : terms.kl_db) << ';'
        << -(at_500 ? terms.ke_500_db : terms.ke_db) << ';'
        << -(at_500 ? terms.km_500_db : terms.km_db) << ';'
        << -(at_500 ? terms.kn_500_db : terms.kn_db) << ';' << terms.kr_tobb_db << ';'
        << terms.level_db << ';';
    // Band index k writes k empty fields, then the level: index 2 leaves two band columns blank
    // and fills the third; no_band and negative indices add nothing.
    if (band_index >= 0 && band_index <= 30) {
        for (int i = 0; i < band_index; ++i) csv << ';';
        csv << terms.level_db << ';';
    }
    csv << file_line_end;
}

}  // namespace velora
