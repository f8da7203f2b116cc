/*
 * Reads an input through the engine's own parser with console output swallowed, and turns the
 * outcome into a SiteReading instead of printed text or a process exit. read_site builds the run
 * options and an InputSession around the result's model and counts, parses the lines its callable
 * supplies, then checks missing basic data and optionally prepares the model for a plan. The file
 * and text readers differ only in where the lines come from. read_site_for_console turns a reading
 * back into console behaviour.
 */
#include "input/site_reading.hpp"

#include <new>
#include <ostream>
#include <streambuf>

#include "common/file_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/input_reader.hpp"
#include "model/obstacle_preparation.hpp"
#include "model/receiver_preparation.hpp"
#include "model/source_preparation.hpp"

namespace velora {
using namespace literals;

namespace {

// Takes whatever the reader would print and keeps none of it: the reading
// is quiet, but warnings and the missing-data lines still go to a stream.
class DiscardBuffer : public std::streambuf {
protected:
    // Returning not_eof for every character reports each write as a success, so the stream never
    // enters a failed state and keeps taking output.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    // Claims all count bytes were written while storing none.
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void prepare_for_plan(Model& model, std::ostream& unheard) {
    prepare_obstacles(model);
    prepare_reflectors(model);
    prepare_sources(model, unheard);
    place_observation_points(model);
    model.grid.centre = grid_centre(model);
}

template <typename ReadMainFile>
SiteReading read_site(const std::string& path, const SiteReadOptions& options,
                      ReadMainFile read_main_file) {
    SiteReading reading;
    RunOptions run;
    run.input_path = path;
    run.run_mode = options.mode;
    run.quiet_output = true;
    DiscardBuffer discard;
    std::ostream unheard(&discard);
    // The session writes straight into reading.model and reading.counts, so whatever was parsed
    // before an error stays in the result.
    InputSession session{reading.model, reading.counts, run, unheard, {}};
    try {
        parse_input(session, read_main_file(), path, false);
        const std::optional<std::string_view> missing = missing_basic_data(reading.counts, run.run_mode);
        // Missing data and plan preparation run only when parse_input returned normally; an
        // exception jumps past both.
        if (options.report_missing_data && missing) {
            reading.missing_data = InputProblem{{0, 0}, missing_basic_data_message(*missing)};
        }
        if (options.preparation == SitePreparation::plan) prepare_for_plan(reading.model, unheard);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        reading.error = InputProblem{origin_of(error).value_or(InputLocation{}), error.what()};
    }

    reading.files = reading.model.input_files;
    // An unreadable main file was never opened, but messages point into it.
    if (reading.files.empty()) reading.files.push_back(path);
    for (const InputWarning& warning : reading.model.warnings) {
        reading.warnings.push_back({warning.origin, warning.message});
    }
    return reading;
}

}  // namespace

SiteReading read_site_file(const std::string& path, const SiteReadOptions& options) {
    return read_site(path, options, [&] { return read_input_lines(path); });
}

SiteReading read_site_text(std::string_view content, const std::string& path,
                           const SiteReadOptions& options) {
    return read_site(path, options,
                     [&] { return split_input_text(content, file_name_part(path)); });
}

Model read_site_for_console(const std::string& path, std::ostream& out) {
    SiteReading reading = read_site_file(path, {});
    // Warnings are written before the error is rethrown or missing data end the run, so the
    // console shows them in every case.
    for (const InputProblem& warning : reading.warnings) out << warning.message << '\n';
    if (reading.error) throw located(reading.error->message, reading.error->origin);
    if (reading.missing_data) {
        out << reading.missing_data->message << "\n\n" << std::flush;
        throw ProcessExit{1};
    }
    return std::move(reading.model);
}

std::string engine_stop_line(std::string_view message) {
    return cat({"STOP HIBA ##15: ", message, "  A program futása NEM folytatható. "_w});
}

}  // namespace velora
