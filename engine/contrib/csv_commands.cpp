// The program's commands that start from a CSV file: they read it, then
// hand the parsed changes to the runs, which the tests drive directly.
#include "common/windows1250.hpp"
#include "contrib/period_run.hpp"
#include "contrib/resum_console.hpp"
#include "contrib/variant_names.hpp"
#include "contrib/variant_run.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

int run_variant(const std::string& input_path, const std::string& csv_path, std::ostream& out) {
    std::vector<SourceChange> changes;
    try {
        changes = read_variant_csv(csv_path);
    } catch (const VLError& error) {
        set_console_format(out);
        return refuse_resum(error.what(), "A változat nem készült el, eredményfájl nem íródott."_w, out);
    }
    return run_variant_changes(input_path, variant_name_of(csv_path), changes, out);
}

int run_periods(const std::string& input_path, const std::string& csv_path,
                const PeriodWeights& weights, std::ostream& out) {
    std::vector<PeriodRow> rows;
    try {
        rows = read_periods_csv(csv_path);
    } catch (const VLError& error) {
        set_console_format(out);
        return refuse_resum(error.what(),
                            "Az időszakok szintjei nem készültek el, eredményfájl nem íródott."_w, out);
    }
    return run_period_rows(input_path, rows, weights, out);
}

}  // namespace velora
