// What the engine's command line sets for one run.
#pragma once

#include <string>
#include <string_view>

namespace velora {

enum class RunMode { vip, rech };

struct RunOptions {
    std::string input_path;
    RunMode run_mode = RunMode::vip;
    bool debug_detail = false;
    bool test_run = false;
    bool basic_print = false;
    unsigned worker_count = 1;
    bool row_range_given = false;  // also the quiet switch of the whole run
    int row_first = 0;
    int row_last = 0;
    int progress_rows = 40;
    std::string row_range_text;  // the argument as given, part of the result file name

    bool quiet() const { return row_range_given; }
};

// 80 % of the hardware threads, at least one; one when the count is unknown.
unsigned default_worker_count(unsigned hardware_threads);

// Evaluates the optional fourth argument ("--debug", "teszt", "--cpu=N",
// a row range "a-b", ...). Throws VLError for a reversed row range and the
// standard conversion exceptions for numbers it cannot read.
void apply_option_word(RunOptions& options, std::string_view word, unsigned hardware_threads);

// An optional sign and decimal digits, nothing else; the value must fit an
// int. Throws std::invalid_argument or std::out_of_range otherwise.
int parse_option_integer(std::string_view text);

}  // namespace velora
