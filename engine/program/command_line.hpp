// The engine's command line: the optional option word and the default
// number of worker threads.
#pragma once

#include <string_view>

#include "model/run_options.hpp"

namespace velora {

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
