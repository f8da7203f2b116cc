/*
 * Runs the engine from its argument list to its exit code: main prints the product line, starts
 * the timers and calls run_guarded inside a catch. run_guarded checks the arguments, reads the run
 * mode and option word, reads and checks the input, prepares the site and the runs, then starts
 * either the grid run or the observation-point run. A companion, when given, is told in turn that
 * the input is read, that the site is prepared, that the run starts and that the results are
 * written. Grid runs of the engine's own are resumed from backups, and those backups are deleted
 * when the run finishes.
 */
#include "program/driver.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/input_reader.hpp"
#include "input/input_session.hpp"
#include "input/site_reading.hpp"
#include "input/number_parsing.hpp"
#include "model/model.hpp"
#include "program/command_line.hpp"
#include "program/run_companion.hpp"
#include "propagation/detail_table.hpp"
#include "runs/backup.hpp"
#include "runs/grid_run.hpp"
#include "runs/input_summary.hpp"
#include "runs/observation_point_run.hpp"
#include "runs/result_files.hpp"

namespace velora {
using namespace literals;

namespace {

// A test run replaces the input's calculation radius with this one (10 km).
constexpr double test_run_radius_m = 10000.0;

// Shared by main and run_guarded, so that after an exception main knows whether the input summary
// is already on screen, and so that the resume decision reaches plan_backups.
struct RunState {
    GridTimers timers;
    bool summary_printed = false;
    bool resume = false;
};

void print_usage(std::ostream& out, const std::string& program_path) {
    end_line(out);
    out << "Használat:    "_w << program_path
        << "  bemeneti_fájlnév  futtatási_mód(vip/rech)"_w;
    end_line(out);
    end_line(out);
}

void print_grid_banner(std::ostream& out) {
    end_line(out);
    out << "     ZAJSZÁMÍTÁS RECEPTORHÁLÓRA"_w;
    end_line(out);
    out << "------------------------------------";
    end_line(out);
    out << "\t\t\t |";
    // A scale of 40 columns: an apostrophe at i = 10, 20, 30 and 40 and a space everywhere else.
    for (int i = 1; i <= 40; ++i) out << (i % 10 == 0 ? '\'' : ' ');
    out << '|';
    end_line(out);
    out << "\treceptorháló\t |"_w;
    end_line(out);
}

// Whether an interrupted grid run of the same input left backups to go on
// from. Only a pair of files whose index carries this input's hash counts.
bool resume_from_backups(const Model& model, const RunOptions& options, std::ostream& out) {
    const std::string data_path = path_with_ext(options.input_path, result_suffix::backup_data);
    const std::string index_path = path_with_ext(options.input_path, result_suffix::backup_index);
    // Both files must open for reading; if either is missing, the run starts afresh.
    if (!std::ifstream(data_path, std::ios::binary) || !std::ifstream(index_path, std::ios::binary)) {
        return false;
    }
    BackupIndex index;
    if (!read_backup_index(index_path, index, out)) return false;
    end_line(out);
    // The backups belong to this input only if the hash stored in the index equals the hash of the
    // input just read.
    if (index.input_hash == model.input_hash) {
        out << "Félbemaradt számítás, automatikus backup fájl létezik: "_w
            << file_name_part(options.input_path);
        end_line(out);
        end_line(out);
        return true;
    }
    out << "Félbemaradt egy számítás, de a bemeneti fájl azóta megváltozott,"_w;
    end_line(out);
    out << " így a részeredmények nem lesznek figyelembe véve!"_w;
    end_line(out);
    end_line(out);
    return false;
}

// Backups of a whole grid run, at the input's interval. VELORA_BACKUP_SECONDS
// sets the interval in seconds instead, for those who want them more often.
GridBackups plan_backups(const Model& model, const RunOptions& options, bool resume) {
    GridBackups backups;
    // Quiet (row-limited) runs and test runs write no backups.
    backups.enabled = !options.quiet() && !options.test_run;
    backups.resume = resume;
    backups.data_path = path_with_ext(options.input_path, result_suffix::backup_data);
    backups.index_path = path_with_ext(options.input_path, result_suffix::backup_index);
    backups.input_hash = model.input_hash;
    // save_interval is taken in minutes and converted to 64 bits before the multiplication; for
    // example, 5 minutes gives 300'000'000'000 ns.
    backups.interval_ns = static_cast<std::int64_t>(model.settings.save_interval) * 60'000'000'000;
    if (const char* seconds = std::getenv("VELORA_BACKUP_SECONDS")) {
        // An unreadable or negative value is ignored and the input's interval stays; 0 is
        // accepted, and "30" gives 30'000'000'000 ns.
        if (const std::optional<std::int32_t> value = parse_integer(seconds); value && *value >= 0) {
            backups.interval_ns = static_cast<std::int64_t>(*value) * 1'000'000'000;
        }
    }
    return backups;
}

// A finished grid run needs its backups no longer; a file already gone is
// no error.
void delete_backups(const RunOptions& options) {
    // The error_code overload keeps remove from throwing, so a file that is already gone leaves
    // this quiet.
    std::error_code ignored;
    std::filesystem::remove(path_with_ext(options.input_path, result_suffix::backup_data), ignored);
    std::filesystem::remove(path_with_ext(options.input_path, result_suffix::backup_index), ignored);
}

// The observation-point run with its detail table and result file.
void run_vip(const Model& model, const RunOptions& options, std::ostream& out,
             RunObserver* observer) {
    std::ofstream csv;
    std::ostream* detail = nullptr;
    // If the CSV cannot be opened, only a warning is printed: detail stays null and the run goes
    // on without the detail table.
    if (model.settings.csv_detail) {
        const std::string csv_path = path_with_ext(options.input_path, result_suffix::detail_table);
        csv.open(csv_path, std::ios::binary | std::ios::trunc);
        if (csv) {
            set_console_format(csv);
            write_detail_header(csv, model.settings.band_mode);
            detail = &csv;
        } else {
            out << "FIGYELEM: a(z) '"_w << csv_path
                << "' részletes táblázat nem nyitható meg írásra, a részletes eredmények "
                   "nem lesznek kiírva."_w;
            end_line(out);
        }
    }
    const std::vector<EnergyVector> results =
        run_observation_points(model, options.debug_detail, out, detail, observer);
    write_observation_results(model, options, results, out);
}

RunMode parse_run_mode(const std::string& word) {
    if (word == "vip") return RunMode::vip;
    if (word == "rech") return RunMode::rech;
    throw VLError("HIBA: nem értelmezhető a futtatási mód."_w);
}

// Steps from the argument check to the dispatch of the calculation. Returns
// an exit code for the usage cases; throws on every error.
int run_guarded(const std::vector<std::string>& arguments, std::ostream& out, Model& model,
                RunOptions& options, RunState& state, ObstacleSearch search,
                RunCompanion* companion) {
    const std::size_t count = arguments.size();
    // Fewer than three arguments (program, input file, run mode) prints the usage and ends with
    // exit code 1.
    if (count <= 2) {
        print_usage(out, count > 0 ? arguments[0] : std::string());
        return 1;
    }
    if (count > 4) {
        out << "Túl sok paramétert adott meg!"_w;
        end_line(out);
        end_line(out);
        print_usage(out, arguments[0]);
        return 1;
    }
    // The mode is read before the option word, so a bad mode throws before any option takes
    // effect.
    options.run_mode = parse_run_mode(arguments[2]);
    // This can narrow the worker count that main set or force it to 1 for a row range.
    if (count == 4) apply_option_word(options, arguments[3], std::thread::hardware_concurrency());
    options.input_path = arguments[1];

    InputCounts counts;
    InputSession session{model, counts, options, out, {}};
    parse_input(session, read_input_lines(options.input_path), options.input_path, false);
    // If the basic data fail the check, the run ends with code 1 and no site is prepared.
    if (!check_basic_data(session)) return 1;
    if (companion != nullptr) companion->input_read(model);

    // Backups are looked for only when the engine runs a whole grid itself: not for basic print,
    // quiet runs, test runs or companion runs.
    if (options.test_run) {
        model.settings.calc_radius = test_run_radius_m;
    } else if (options.run_mode == RunMode::rech && !options.basic_print && !options.quiet() &&
               companion == nullptr) {
        state.resume = resume_from_backups(model, options, out);
    }

    if (!options.quiet()) end_line(out);
    prepare_site(model, search, out);
    if (!options.quiet()) {
        print_input_summary(model, out);
        state.summary_printed = true;
    }
    // The load observer the companion returns, or null without a companion, is passed on to run
    // preparation.
    BarrierLoadObserver* loads = companion != nullptr ? companion->site_prepared(model) : nullptr;
    prepare_for_runs(model, options, out, loads);

    // Basic print stops after the preparation and the banner, so no calculation is run.
    if (options.basic_print) {
        print_grid_banner(out);
        return 0;
    }
    // A grid run needs receptors and a vip run needs observation points; without them the function
    // returns 0 and calculates nothing.
    if (options.run_mode == RunMode::rech && model.grid.receptor_count > 0) {
        options.debug_detail = false;
        // The backup clock starts now, so the first backup comes one interval after the grid run
        // begins.
        state.timers.last_backup_ns = steady_now_ns();
        // A companion's run keeps no backups and leaves those of the
        // engine's own runs alone.
        GridBackups backups = plan_backups(model, options, state.resume);
        if (companion != nullptr) backups.enabled = false;
        RunObserver* observer =
            companion != nullptr ? &companion->run_starts(model, options) : nullptr;
        const GridResults grid = zajmod_rechalo(model, options, state.timers, backups, out, observer);
        write_grid_results(model, options, grid, out);
        // A row-limited run owns no backups: those beside it belong to a
        // whole run of the same input.
        if (!options.quiet() && companion == nullptr) delete_backups(options);
        if (companion != nullptr) companion->results_written();
    } else if (options.run_mode == RunMode::vip && !model.observation_points.empty()) {
        RunObserver* observer =
            companion != nullptr ? &companion->run_starts(model, options) : nullptr;
        run_vip(model, options, out, observer);
        if (companion != nullptr) companion->results_written();
    }
    return 0;
}

}  // namespace

int main(const std::vector<std::string>& arguments, std::ostream& out, ObstacleSearch search,
         RunCompanion* companion) {
    out << product_name << " v" << product_version;
    end_line(out);

    RunState state;
    state.timers.process_start_clock = std::clock();
    // Until a grid calculation starts, run times count from the process start.
    state.timers.calculation_start_ns = steady_now_ns();
    set_console_format(out);

    Model model;
    RunOptions options;
    // This default applies only until the option word, read in run_guarded, overrides it.
    options.worker_count = default_worker_count(std::thread::hardware_concurrency());

    int exit_code = 0;
    try {
        exit_code = run_guarded(arguments, out, model, options, state, search, companion);
    } catch (const ProcessExit& exit) {
        return exit.exit_code;
    } catch (const std::exception& error) {
        // The summary is printed first when it is not yet on screen, so the stop line comes after
        // the picture of the input as far as it was read.
        if (!state.summary_printed) print_input_summary(model, out);
        out << engine_stop_line(error.what());
        end_line(out);
        // Every other exception ends the run with exit code 3.
        return 3;
    }
    if (exit_code != 0) return exit_code;

    if (options.test_run) {
        // Integer division gives whole seconds; a test run prints the process clock at start, the
        // elapsed seconds and the number of sources, separated by colons.
        const auto elapsed_s = (steady_now_ns() - state.timers.calculation_start_ns) / 1000000000;
        out << static_cast<long long>(state.timers.process_start_clock) << ':' << elapsed_s << ':'
            << model.sources.size();
        end_line(out);
    }
    return 0;
}

}  // namespace velora
