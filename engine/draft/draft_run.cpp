/*
 * Drives the draft tool from command line to result files. run_draft reads option words through
 * apply_draft_option and hands the input path to run_guarded. run_guarded reads and prepares the
 * model as the grid run does and builds the merged cluster and span hierarchies when the angle is
 * above zero. It then computes the draft map with PassBars drawing progress, writes the levels
 * through the engine's grid writer and prints how much work was done. run_draft turns exceptions
 * from that path into exit codes, with DraftState telling whether the input summary still has to
 * be printed.
 */
#include "draft/draft_run.hpp"

#include <algorithm>
#include <iomanip>
#include <numbers>
#include <thread>

#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "draft/draft_names.hpp"
#include "input/input_reader.hpp"
#include "input/input_session.hpp"
#include "input/number_parsing.hpp"
#include "input/site_reading.hpp"
#include "program/command_line.hpp"
#include "program/driver.hpp"
#include "runs/grid_run.hpp"
#include "runs/input_summary.hpp"
#include "runs/radiating_sources.hpp"
#include "runs/result_files.hpp"
#include "runs/site_preparation.hpp"

namespace velora {
using namespace literals;

namespace {

void print_usage(std::ostream& out, const std::string& program_path) {
    end_line(out);
    out << "Használat:    "_w << program_path
        << "  bemeneti_fájlnév  [--cpu=N] [--lepes=K] [--kuszob-db=T] [--szog-fok=A]"_w;
    end_line(out);
    end_line(out);
}

// Callers check starts_with first, so the name is always a prefix here and the rest is the raw
// value.
std::string_view value_after(std::string_view word, std::string_view name) {
    return word.substr(name.size());
}

void print_draft_banner(std::ostream& out, const DraftSettings& settings) {
    end_line(out);
    out << "     VÁZLAT RECEPTORHÁLÓRA ("_w << settings.worker_count << " szálon, minden "_w
        << settings.step << ". receptor, küszöb "_w << std::setprecision(1) << settings.threshold_db
        << " dB, szög "_w << settings.span_angle_deg << " fok)";
    end_line(out);
    out << "------------------------------------------------";
    end_line(out);
}

// One bar per pass, as the grid run draws its own: a town's draft runs for
// minutes, and a silent console looks like a hung one.
class PassBars {
public:
    explicit PassBars(std::ostream& out) : out_(out) {}

    // A new bar opens whenever none is open or the pass changes, and the previous bar is closed
    // first. Marks only grow, toward done*20/tasks: 7 of 10 tasks gives 14 marks, and a pass with
    // 0 tasks draws all 20 at once.
    void operator()(DraftPass pass, std::size_t done, std::size_t tasks) {
        if (!open_ || pass != pass_) {
            close();
            out_ << (pass == DraftPass::coarse ? "Ritka háló |"_w : "Sűrítés    |"_w);
            open_ = true;
            pass_ = pass;
            marks_ = 0;
        }
        const std::size_t due = tasks == 0 ? bar_marks : done * bar_marks / tasks;
        for (; marks_ < due; ++marks_) out_ << '>';
        out_.flush();
    }

    // Does nothing when no bar is open, so a call after a run that sent no progress writes
    // nothing.
    void close() {
        if (!open_) return;
        out_ << '|';
        end_line(out_);
        open_ = false;
    }

private:
    static constexpr std::size_t bar_marks = 20;
    std::ostream& out_;
    DraftPass pass_ = DraftPass::coarse;
    bool open_ = false;
    std::size_t marks_ = 0;
};

// Builds a one-slot grid result from the draft. Points keep their receptor positions and heights,
// a point counts as done only when it is not covered, and the slot holds draft_level_db, which
// also feeds the running maximum.
GridResults draft_grid_results(const Model& model, const DraftReceptors& receptors) {
    GridResults grid;
    grid.slot_count = 1;
    grid.rows = model.grid.rows;
    grid.points.resize(receptors.positions.size());
    grid.slots.assign(receptors.positions.size(), 0.0);
    for (std::size_t i = 0; i < receptors.positions.size(); ++i) {
        grid.points[i].position = receptors.positions[i];
        grid.points[i].abs_height = receptors.abs_heights_m[i];
        grid.points[i].done = receptors.covered[i] == 0;
        grid.slots[i] = draft_level_db(receptors, i);
        grid.max_level_db = std::max(grid.max_level_db, grid.slots[i]);
    }
    return grid;
}

void ensure_grid_fits(const Model& model) {
    // Checked once prepare_for_runs has given the receptor count and before any hierarchy or draft
    // array is built, so an oversized grid stops with a message before the draft starts.
    const std::uint64_t most = max_receptors_in_memory(false);
    if (model.grid.receptor_count > most) {
        throw VLError(cat({"A receptorháló "_w, std::to_string(model.grid.receptor_count),
                           " pontja nem fér el a memóriában, kérem javítsa!"_w}));
    }
}

// How much of the exact run's work the draft did: receptors computed rather
// than interpolated, and source-receptor pairs evaluated against the pairs
// the exact run evaluates (every radiating record at every receptor with a
// level).
void print_draft_counts(std::ostream& out, const Model& model, const DraftMethod& method,
                        const DraftMap& map) {
    const DraftReceptors& receptors = map.receptors;
    const auto computed = static_cast<std::uint64_t>(
        std::count(receptors.computed.begin(), receptors.computed.end(), std::uint8_t{1}));
    const bool merged = method.spans != nullptr;
    out << "VÁZLAT: "_w << grouped_count(computed) << " / " << grouped_count(receptors.computed.size())
        << (merged ? " receptor számolva (a források összevont elemeivel), a többi interpolált."_w
                   : " receptor számolva pontosan, a többi interpolált."_w);
    end_line(out);

    // With spans, model.sources also holds merged records appended beyond exact_record_count, and
    // only the records before that count as the exact run's. Without spans nothing was appended,
    // so the whole list is used.
    const std::size_t exact_records = merged ? method.spans->exact_record_count : model.sources.size();
    std::uint64_t radiating = 0;
    for (std::size_t position = 0; position < exact_records; ++position) {
        if (is_evaluated(model.sources[position])) ++radiating;
    }
    const auto uncovered = static_cast<std::uint64_t>(
        std::count(receptors.covered.begin(), receptors.covered.end(), std::uint8_t{0}));
    out << "VÁZLAT: "_w << grouped_count(map.counts.pairs) << " forrás-receptor pár számolva (ebből "_w
        << grouped_count(map.counts.merged_pairs) << " összevont elem), a pontos futásban "_w
        << grouped_count(radiating * uncovered) << "."_w;
    end_line(out);
}

// Set once the input summary has been printed, so the error path in run_draft prints it only if
// the run stopped before that point.
struct DraftState {
    bool summary_printed = false;
};

int run_guarded(const std::string& input_path, const DraftSettings& settings, ObstacleSearch search,
                std::ostream& out, Model& model, DraftState& state) {
    RunOptions options;
    options.input_path = input_path;
    options.run_mode = RunMode::rech;
    options.worker_count = settings.worker_count;
    options.result_qualifier = std::string(result_qualifier::draft);

    InputCounts counts;
    InputSession session{model, counts, options, out, {}};
    parse_input(session, read_input_lines(input_path), input_path, false);
    if (!check_basic_data(session)) return 1;
    // The name check runs before the site is prepared, so a clash stops the draft before any long
    // work.
    check_draft_names_free(input_path);

    end_line(out);
    prepare_site(model, search, out);
    print_input_summary(model, out);
    state.summary_printed = true;
    prepare_for_runs(model, options, out);
    // An empty grid ends the run with exit code 0 and writes nothing.
    if (model.grid.receptor_count == 0) return 0;
    ensure_grid_fits(model);

    // The spans join the source list only now: the summary and the barrier
    // loads know the model as the exact run does.
    DraftMethod method;
    SpanHierarchy spans;
    ClusterHierarchy clusters;
    // exact_records is taken before either build, so the span build sees only the input's records
    // and not the clusters appended first. method points into the local spans and clusters, which
    // live until print_draft_counts returns.
    if (settings.span_angle_deg > 0.0) {
        const std::size_t exact_records = model.sources.size();
        clusters = build_cluster_hierarchy(model, exact_records);
        spans = build_span_hierarchy(model, exact_records);
        method.spans = &spans;
        method.clusters = &clusters;
        // Degrees to radians: the default 2 degrees gives about 0.0349 rad.
        method.limits.max_angle_rad = settings.span_angle_deg * std::numbers::pi / 180.0;
        method.limits.calc_radius_m = model.settings.calc_radius;
    }

    print_draft_banner(out, settings);
    PassBars bars(out);
    const DraftMap map = compute_draft_map(
        model, settings, method,
        [&bars](DraftPass pass, std::size_t done, std::size_t tasks) { bars(pass, done, tasks); });
    bars.close();
    const DraftReceptors& receptors = map.receptors;
    const GridResults grid = draft_grid_results(model, receptors);
    out << "\tmax. dB = " << std::setprecision(1) << grid.max_level_db << " dB";
    end_line(out);
    end_line(out);
    write_grid_results(model, options, grid, out);

    print_draft_counts(out, model, method, map);
    return 0;
}

}  // namespace

bool apply_draft_option(std::string_view word, DraftSettings& settings, unsigned hardware_threads) {
    constexpr std::string_view cpu = "--cpu=";
    constexpr std::string_view step = "--lepes=";
    constexpr std::string_view threshold = "--kuszob-db=";
    constexpr std::string_view angle = "--szog-fok=";
    if (word.starts_with(cpu)) {
        const std::optional<unsigned> count = cpu_worker_count(value_after(word, cpu), hardware_threads);
        if (!count) return false;
        // The grid run's rule: no thread at all means one.
        settings.worker_count = std::max(1u, *count);
        return true;
    }
    if (word.starts_with(step)) {
        const std::optional<std::int32_t> value = parse_integer(value_after(word, step));
        if (!value || *value < 1) return false;
        settings.step = static_cast<std::uint64_t>(*value);
        return true;
    }
    if (word.starts_with(threshold)) {
        const std::optional<double> value = parse_decimal(value_after(word, threshold));
        // The range test is negated so that a NaN value is rejected as well as a negative one.
        if (!value || !(*value >= 0.0)) return false;
        settings.threshold_db = *value;
        return true;
    }
    if (word.starts_with(angle)) {
        // Beyond 45 degrees a span is no longer a small piece of the view.
        const std::optional<double> value = parse_decimal(value_after(word, angle));
        if (!value || !(*value >= 0.0 && *value <= 45.0)) return false;
        settings.span_angle_deg = *value;
        return true;
    }
    return false;
}

// Puts a space before digit i when the digits from i to the end number a multiple of three.
// 1234567 has 7 digits, so spaces go before the 2nd and the 5th digit, giving "1 234 567".
std::string grouped_count(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

int run_draft(const std::vector<std::string>& arguments, std::ostream& out, ObstacleSearch search) {
    out << product_name << " v" << product_version;
    end_line(out);
    set_console_format(out);

    const unsigned hardware = std::thread::hardware_concurrency();
    DraftSettings settings;
    settings.worker_count = default_worker_count(hardware);
    const std::string program = arguments.empty() ? std::string() : arguments[0];
    // arguments[0] is the program path and arguments[1] the input, so fewer than two means no
    // input was named.
    if (arguments.size() < 2) {
        print_usage(out, program);
        return 1;
    }
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        if (!apply_draft_option(arguments[i], settings, hardware == 0 ? 1 : hardware)) {
            print_usage(out, program);
            return 1;
        }
    }

    Model model;
    DraftState state;
    try {
        return run_guarded(arguments[1], settings, search, out, model, state);
    } catch (const ProcessExit& exit) {
        return exit.exit_code;
    } catch (const std::exception& error) {
        // Any other standard exception prints the summary if it is not yet out, then the engine's
        // stop line, and the run ends with 3.
        if (!state.summary_printed) print_input_summary(model, out);
        out << engine_stop_line(error.what());
        end_line(out);
        return 3;
    }
}

}  // namespace velora
