#include "contrib/period_run.hpp"

#include <array>
#include <filesystem>

#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "contrib/contrib_site.hpp"
#include "contrib/resum_console.hpp"
#include "contrib/resummed_results.hpp"
#include "contrib/source_factors.hpp"
#include "contrib/variant_names.hpp"
#include "contrib/written_record.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view not_written = "Az időszakok szintjei nem készültek el, eredményfájl nem íródott."_w;

// Day, evening, night, then their day-evening-night level.
constexpr std::array<std::string_view, 4> period_qualifiers = {
    result_qualifier::day, result_qualifier::evening, result_qualifier::night,
    result_qualifier::day_evening_night};

struct StorePeriods {
    StoreMode mode;
    std::vector<ResummedEnergies> results;  // in the qualifiers' order
};

}  // namespace

ResummedEnergies day_evening_night_energies(const std::vector<ResummedEnergies>& periods,
                                           const PeriodWeights& weights) {
    ResummedEnergies lden{std::vector<double>(periods[0].energies.size()), periods[0].slot_count};
    for (std::size_t i = 0; i < lden.energies.size(); ++i) {
        lden.energies[i] = day_evening_night_energy(periods[0].energies[i], periods[1].energies[i],
                                                    periods[2].energies[i], weights);
    }
    return lden;
}

std::vector<SourceChange> period_changes(const std::vector<PeriodRow>& rows, Period period) {
    std::vector<SourceChange> changes;
    changes.reserve(rows.size());
    for (const PeriodRow& row : rows) {
        const PeriodCell& cell = row.periods[static_cast<std::size_t>(period)];
        changes.push_back({row.source_id, cell.level_change_db, false, cell.ratio_pct});
    }
    return changes;
}

int run_period_rows(const std::string& input_path, const std::vector<PeriodRow>& rows,
                    const PeriodWeights& weights, std::ostream& out) {
    set_console_format(out);
    Model model;
    std::vector<StorePeriods> stores_periods;
    try {
        for (const std::string_view qualifier : period_qualifiers) {
            check_no_other_input(input_path, std::string(qualifier));
        }
        model = read_contrib_model(input_path);
        std::vector<OpenedStore> stores = open_site_stores(model, input_path);
        for (OpenedStore& store : stores) {
            const StoreHeader& header = store.reader->header();
            std::vector<SourceFactors> factor_sets;
            for (const Period period : {Period::day, Period::evening, Period::night}) {
                factor_sets.push_back(source_factors(header.sources, period_changes(rows, period)));
            }
            std::vector<ResummedEnergies> results = resum_store(*store.reader, factor_sets);
            results.push_back(day_evening_night_energies(results, weights));
            stores_periods.push_back({header.mode, std::move(results)});
            warn_if_levels_edited(model, header, store.path, out);
        }
        for (const StorePeriods& periods : stores_periods) {
            for (const std::string_view qualifier : period_qualifiers) {
                refuse_unrecorded_files(input_path,
                                        result_paths(input_path, periods.mode, std::string(qualifier)));
            }
        }
    } catch (const VLError& error) {
        return refuse_resum(error.what(), not_written, out);
    }

    std::vector<std::string> written;
    try {
        for (const StorePeriods& periods : stores_periods) {
            for (std::size_t p = 0; p < period_qualifiers.size(); ++p) {
                const std::string qualifier(period_qualifiers[p]);
                end_line(out);
                out << "IDŐSZAK: "_w << qualifier.substr(1);
                end_line(out);
                const std::vector<std::string> paths = result_paths(input_path, periods.mode, qualifier);
                written.insert(written.end(), paths.begin(), paths.end());
                write_resummed_results(model, input_path, periods.mode, qualifier, periods.results[p],
                                       out);
            }
        }
        record_written_files(input_path, written);
    } catch (const VLError& error) {
        // The periods are whole or absent, as the engine's results are.
        remove_begun_files(written);
        return refuse_resum(error.what(), not_written, out);
    }
    return 0;
}

}  // namespace velora
