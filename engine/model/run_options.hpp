// What the engine's command line sets for one run.
#pragma once

#include <string>

namespace velora {

enum class RunMode { vip, rech };

struct RunOptions {
    std::string input_path;
    RunMode run_mode = RunMode::vip;
    bool debug_detail = false;
    bool test_run = false;
    bool basic_print = false;
    unsigned worker_count = 1;
    bool row_range_given = false;
    // No echo, counts, summary or progress: a row band's run, whose console
    // would only repeat the whole run's, and a program reading the input
    // for itself.
    bool quiet_output = false;
    int row_first = 0;
    int row_last = 0;
    int progress_rows = 40;
    std::string row_range_text;  // the argument as given, part of the result file name
    // Between the stem and the suffix of every result file: a variant's or a
    // period's ("-nappal"); empty for the engine's own run.
    std::string result_qualifier;

    bool quiet() const { return quiet_output; }
};

}  // namespace velora
