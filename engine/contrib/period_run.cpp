/*
 * Re-sums every contribution store beside the input three times, once per day period, using the
 * parsed rows' changes for that period, then adds their weighted day-evening-night level as a
 * fourth result. The work runs in two phases. The first reads the model, opens the stores,
 * computes all results and checks every target path before any file exists. The second writes each
 * store's four result sets and records them. A failure in the first phase leaves nothing on disk,
 * and one in the second removes the files begun so far; both return refuse_resum's code.
 */
#include "contrib/period_run.hpp"

#include <array>
#include <filesystem>

#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "contrib/resum_messages.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "resum/resummed_results.hpp"
#include "resum/site_model.hpp"
#include "resum/site_stores.hpp"
#include "resum/source_factors.hpp"
#include "resum/variant_names.hpp"
#include "resum/written_record.hpp"

namespace velora {
using namespace literals;

namespace {

// Closing line of every refusal this command prints.
constexpr std::string_view not_written = "Az időszakok szintjei nem készültek el, eredményfájl nem íródott."_w;

// Day, evening, night, then their day-evening-night level.
constexpr std::array<std::string_view, 4> period_qualifiers = {
    result_qualifier::day, result_qualifier::evening, result_qualifier::night,
    result_qualifier::day_evening_night};

// One store's mode and results, kept past the first try block, where the opened stores go out of
// scope, so the writing phase needs no store.
struct StorePeriods {
    StoreMode mode;
    std::vector<ResummedEnergies> results;  // in the qualifiers' order
};

}  // namespace

int run_period_rows(const std::string& input_path, const std::vector<PeriodRow>& rows,
                    const PeriodWeights& weights, std::ostream& out) {
    set_console_format(out);
    Model model;
    std::vector<StorePeriods> stores_periods;
    try {
        for (const std::string_view qualifier : period_qualifiers) {
            // Runs once per qualifier before the model is read, so a failing check stops the
            // command before any store is opened.
            check_no_other_input(input_path, std::string(qualifier));
        }
        model = read_contrib_model(input_path);
        std::vector<OpenedStore> stores = open_site_stores(model, input_path);
        for (OpenedStore& store : stores) {
            const StoreHeader& header = store.reader->header();
            std::vector<SourceFactors> factor_sets;
            for (const Period period : {Period::day, Period::evening, Period::night}) {
                // Factor sets go in day, evening, night order, the same as the first three
                // qualifiers, so resum_store's results line up with them.
                factor_sets.push_back(source_factors(header.sources, period_changes(rows, period)));
            }
            std::vector<ResummedEnergies> results = resum_store(*store.reader, factor_sets);
            // Three results become four: the appended level sits at index 3, matching
            // period_qualifiers[3], so results[p] pairs with qualifier p below.
            results.push_back(day_evening_night_energies(results, weights));
            stores_periods.push_back({header.mode, std::move(results)});
            warn_if_levels_edited(model, header, store.path, out);
        }
        for (const StorePeriods& periods : stores_periods) {
            for (const std::string_view qualifier : period_qualifiers) {
                // Every store's paths for all four qualifiers are checked before the first write;
                // two stores mean eight checks.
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
                // Paths are listed before their write, so a failure midway also lets
                // remove_begun_files delete the set being written.
                written.insert(written.end(), paths.begin(), paths.end());
                write_resummed_results(model, input_path, periods.mode, qualifier, periods.results[p],
                                       out);
            }
        }
        // Reached only after every store's four sets are written.
        record_written_files(input_path, written);
    } catch (const VLError& error) {
        // The periods are whole or absent, as the engine's results are.
        remove_begun_files(written);
        return refuse_resum(error.what(), not_written, out);
    }
    return 0;
}

int run_periods(const std::string& input_path, const std::string& csv_path,
                const PeriodWeights& weights, std::ostream& out) {
    std::vector<PeriodRow> rows;
    try {
        rows = read_periods_csv(csv_path);
    } catch (const VLError& error) {
        // Set here because run_period_rows, which sets it otherwise, is not reached when the CSV
        // fails.
        set_console_format(out);
        return refuse_resum(error.what(),
                            "Az időszakok szintjei nem készültek el, eredményfájl nem íródott."_w, out);
    }
    return run_period_rows(input_path, rows, weights, out);
}

}  // namespace velora
