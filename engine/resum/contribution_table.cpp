/*
 * Builds the ranked contribution table from an observation-point store. The store is opened and
 * checked against the model, then each point's record is read in turn. Each source's A-weighted
 * energy is scaled by its entered factor, and the sources with energy are ranked and written as
 * rows. The table is written whole, and its name goes to out only after the commit succeeds.
 */
#include "resum/contribution_table.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/whole_file.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "propagation/detail_table.hpp"
#include "resum/contribution_store.hpp"
#include "resum/source_factors.hpp"
#include "resum/store_check.hpp"

namespace velora {
using namespace literals;

namespace {

// Holds an index into header.sources and that source's scaled energy at one point.
struct Contribution {
    std::size_t source = 0;
    double energy = 0.0;
};

// For example, energies 3e5 and 1e5 give levels 54.77 and 50.00 dB, shares 75 and 25 %, ranks 1
// and 2, and running levels 54.77 and 56.02 dB. Only positive energies arrive, so the logarithms
// and the division by total are defined, and an empty list writes no row.
void write_point_rows(std::ostream& csv, const std::string& point_id, const StoreHeader& header,
                      std::vector<Contribution>& heard) {
    // Stable: equal levels keep the input's order of their sources.
    std::stable_sort(heard.begin(), heard.end(),
                     [](const Contribution& a, const Contribution& b) { return a.energy > b.energy; });
    double total = 0.0;
    for (const Contribution& each : heard) total += each.energy;
    double running = 0.0;
    for (std::size_t rank = 0; rank < heard.size(); ++rank) {
        running += heard[rank].energy;
        csv << point_id << ';' << header.sources[heard[rank].source].id << ';'
            << 10.0 * std::log10(heard[rank].energy) << ';' << 100.0 * heard[rank].energy / total
            << ';' << rank + 1 << ';' << 10.0 * std::log10(running) << ';' << file_line_end;
    }
}

}  // namespace

void write_contribution_table(const Model& model, const std::string& input_path,
                              const std::string& store_path, std::ostream& out) {
    ContributionStoreReader reader(store_path);
    const StoreHeader& header = reader.header();
    if (header.mode != StoreMode::vip) {
        throw VLError(cat({shown_file_name(store_path), " nem vizsgálati pontok tára"_w}));
    }
    check_store_matches(model, header, store_path);
    const std::vector<double> factors = entered_factors(header.sources);
    const std::size_t slots = header.slot_count;

    const std::string path = path_with_ext(input_path, result_suffix::contribution_table);
    try {
        WholeFileWriter table(path);
        if (!table.is_open()) throw VLError("");
        std::ostream& csv = table.stream();
        set_console_format(csv);
        csv << std::setprecision(2);
        csv << "'Vizsgálati pont';'Forrás azonosító';'Szint [dB]';'Részarány [%]';'Rang';"
               "'Összesített szint [dB]';"_w
            << file_line_end;
        ReceiverRecord record;
        std::vector<Contribution> heard;
        heard.reserve(header.sources.size());
        for (const ObservationPoint& point : model.observation_points) {
            reader.next(record);
            heard.clear();
            for (std::size_t s = 0; s < header.sources.size(); ++s) {
                // Slot 0 of each source's slot_count values is the A-weighted one; band slots are
                // not used in the table.
                const double energy = scaled_energy(factors[s], record.energies[s * slots]);
                if (energy > 0.0) heard.push_back({s, energy});
            }
            write_point_rows(csv, point.id, header, heard);
        }
        if (!table.commit()) throw VLError("");
    } catch (const std::exception& error) {
        // An empty VLError marks a write failure raised here. It, and any exception other than a
        // VLError with text, becomes the one message naming the table; a VLError with its own text
        // passes through unchanged.
        if (dynamic_cast<const VLError*>(&error) && *error.what() != '\0') throw;
        throw VLError(cat({"A(z) '", path, "' hozzájárulási táblázat nem írható."_w}));
    }
    out << file_name_part(path);
    end_line(out);
}

}  // namespace velora
