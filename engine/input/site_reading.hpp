// Reading an input inside another program: the one entry point for the
// companion programs and the workbench, which read an input the way the
// engine does but print nothing and never end the process.
//
//   SiteReadOptions options;
//   options.mode = RunMode::rech;  // a missing grid is reported
//   const SiteReading site = read_site_file("telep.inp", options);
//   if (site.error) show(site.files[site.error->origin.file], site.error->origin.line,
//                        site.error->message);
//
// Both functions throw nothing but std::bad_alloc: every problem of the
// input comes back in the result. Texts are Windows-1250, as the engine
// prints them. The reader keeps no state between readings, so readings may
// run at the same time on different threads (a plan read again off the
// window's thread while the engine runs).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/input_location.hpp"
#include "input/input_session.hpp"
#include "model/model.hpp"
#include "model/run_options.hpp"

namespace velora {

enum class SitePreparation {
    none,  // the model as read: entered elements only, heights relative
    // What a site plan needs, and cheap enough for every pause in typing:
    // obstacle tops and wall systems, sources split into their radiating
    // elements with absolute heights, reflector and observation point
    // heights, the grid's centre. No spatial index, no reflection groups,
    // no barrier loads.
    plan,
};

struct SiteReadOptions {
    // The run the input is read for, as the engine's mode word: the detail
    // table (ZCSV) belongs to observation-point runs only, and each run
    // needs its own basic data.
    RunMode mode = RunMode::rech;
    // Whether basic data that run lacks are reported (a plan needs none).
    bool report_missing_data = true;
    SitePreparation preparation = SitePreparation::none;
};

struct InputProblem {
    InputLocation origin;  // origin.file indexes SiteReading::files
    // An error: the text the engine prints after "STOP HIBA ##15: " (see
    // engine_stop_line). A warning or missing data: the text as printed.
    std::string message;
};

struct SiteReading {
    // What was read up to the first error; prepared only when the reading
    // succeeded and a preparation was asked for.
    Model model;
    InputCounts counts;
    // The main file first, then each included file as the reader opened it.
    std::vector<std::string> files;
    std::vector<InputProblem> warnings;
    // The first error, which stops the reading as it stops the engine.
    std::optional<InputProblem> error;
    // Basic data the chosen run lacks, as the engine would report it
    // (exit code 1); origin line 0.
    std::optional<InputProblem> missing_data;

    bool usable() const { return !error && !missing_data; }
};

// Reads the input at `path` and the files it includes.
SiteReading read_site_file(const std::string& path, const SiteReadOptions& options);

// Reads input held in memory, the bytes of a file in any code page the
// engine takes. `path` stands for the file the text would be saved as: it
// need not exist, its folder resolves included files and its name appears
// in messages.
SiteReading read_site_text(std::string_view content, const std::string& path,
                           const SiteReadOptions& options);

// For the engine's console companions, which read the input as the grid
// run does and stop where it would stop: the model as read, the warnings
// written to `out` one a line. Missing basic data are written as the engine
// writes them and end the program with ProcessExit{1}; the first error is
// thrown as a VLError carrying its origin.
Model read_site_for_console(const std::string& path, std::ostream& out);

// The line the engine's console ends a run with after `message`.
std::string engine_stop_line(std::string_view message);

}  // namespace velora
