/*
 * Entry point of a run: prints the product line, sets the console format, and lets run_guarded
 * check the arguments (program, input path, run mode, optional option word), parse the mode and
 * option, read the input into the model and print the input summary. main turns the outcome into
 * an exit code: 1 for usage problems, a ProcessExit's own code, or 3 after any other
 * std::exception. RunState carries what the error handler needs to know, such as whether the
 * summary is already out.
 */
#include "driver.hpp"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "console.hpp"
#include "input/input_reader.hpp"
#include "input/input_session.hpp"
#include "model/model.hpp"
#include "run_options.hpp"
#include "runs/input_summary.hpp"
#include "vl_error.hpp"
#include "windows1250.hpp"

namespace velora {
using namespace literals;

namespace {

// Replaces the calculation radius in a test run; it is applied after the input is parsed, so it
// wins over any radius the input sets.
constexpr double test_run_radius_m = 10000.0;

struct RunState {
    std::clock_t start_clock = 0;
    std::int64_t grid_start_ns = 0;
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
    for (int i = 1; i <= 40; ++i) out << (i % 10 == 0 ? '\'' : ' ');
    out << '|';
    end_line(out);
    out << "\treceptorháló\t |"_w;
    end_line(out);
}

RunMode parse_run_mode(const std::string& word) {
    if (word == "vip") return RunMode::vip;
    if (word == "rech") return RunMode::rech;
    throw VLError("HIBA: nem értelmezhető a futtatási mód."_w);
}

// Steps from the argument check to the dispatch of the calculation. Returns
// an exit code for the usage cases; throws on every error.
int run_guarded(const std::vector<std::string>& arguments, std::ostream& out, Model& model,
                RunOptions& options, RunState& state) {
    const std::size_t count = arguments.size();
    // Fewer than three words means no run mode: ["velora", "in.txt"] gives usage and exit 1; an
    // empty list prints usage with an empty program name.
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
    // The mode is parsed before the input is read, so a bad mode word throws before any file is
    // opened.
    options.run_mode = parse_run_mode(arguments[2]);
    if (count == 4) apply_option_word(options, arguments[3], std::thread::hardware_concurrency());
    options.input_path = arguments[1];

    InputCounts counts;
    InputSession session{model, counts, options, out, {}};
    parse_input(session, read_input_lines(options.input_path), options.input_path, false);

    // Must follow parse_input, or the input's own radius setting would overwrite it.
    if (options.test_run) model.settings.calc_radius = test_run_radius_m;

    if (!options.quiet()) end_line(out);

    if (!options.quiet()) {
        print_input_summary(model, out);
        // Tells main's error handler not to print the summary a second time.
        state.summary_printed = true;
    }

    if (options.basic_print) {
        print_grid_banner(out);
        return 0;
    }
    return 0;
}

}  // namespace

int main(const std::vector<std::string>& arguments, std::ostream& out) {
    out << product_name << " v" << product_version;
    end_line(out);

    RunState state;
    state.start_clock = std::clock();
    set_console_format(out);

    Model model;
    RunOptions options;
    options.worker_count = default_worker_count(std::thread::hardware_concurrency());

    int exit_code = 0;
    try {
        exit_code = run_guarded(arguments, out, model, options, state);
    } catch (const ProcessExit& exit) {
        return exit.exit_code;
    } catch (const std::exception& error) {
        // An error after the summary was printed skips it; an earlier one still shows what was
        // read so far.
        if (!state.summary_printed) print_input_summary(model, out);
        out << "STOP HIBA ##15: " << error.what() << "  A program futása NEM folytatható. "_w;
        end_line(out);
        return 3;
    }
    if (exit_code != 0) return exit_code;

    // Test runs end with one colon-separated line: the start clock, whole seconds (integer
    // division truncates), and the source count.
    if (options.test_run) {
        const auto elapsed_s = (std::chrono::steady_clock::now().time_since_epoch().count() -
                                state.grid_start_ns) / 1000000000;
        out << static_cast<long long>(state.start_clock) << ':' << elapsed_s << ':'
            << model.sources.size();
        end_line(out);
    }
    return 0;
}

}  // namespace velora
