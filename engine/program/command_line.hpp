// The engine's command line: the optional option word and the default
// number of worker threads.
#pragma once

#include <optional>
#include <string_view>

#include "model/run_options.hpp"

namespace velora {

// 80 % of the hardware threads, at least one; one when the count is unknown.
unsigned default_worker_count(unsigned hardware_threads);

// The worker threads "--cpu=N" asks for, `count_text` being N: N itself,
// but more than the machine's `hardware_threads`, or a negative N (which,
// taken as unsigned, is more), means all of them; 0 stays 0, which the grid
// run takes as one thread. Nullopt when the text is no integer (see
// parse_option_integer). Every program reads "--cpu=N" through this.
std::optional<unsigned> cpu_worker_count(std::string_view count_text, unsigned hardware_threads);

// Evaluates the optional fourth argument ("--debug", "teszt", "--cpu=N",
// a row range "a-b", ...). Throws VLError for a reversed row range and the
// standard conversion exceptions for numbers it cannot read.
void apply_option_word(RunOptions& options, std::string_view word, unsigned hardware_threads);

// An optional sign and decimal digits, nothing else; the value must fit an
// int. Throws std::invalid_argument or std::out_of_range otherwise.
int parse_option_integer(std::string_view text);

}  // namespace velora
