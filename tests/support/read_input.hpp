// Reads input text through the real reader, for tests of what commands store
// and echo.
#pragma once

#include <string>

#include "input/input_session.hpp"
#include "model/model.hpp"

namespace velora::testing {

struct ReadInput {
    Model model;
    std::string echo;   // Windows-1250 bytes
    std::string error;  // message of the VLError that stopped reading, if any
    int exit_code = 0;  // 1 when the basic data were missing
};

// Reads the file at `path` as it is, bytes and line ends untouched.
ReadInput read_input_file(const std::string& path, RunMode mode = RunMode::vip,
                          const std::string& option_word = {});

// `utf8_text` is stored as Windows-1250 in a temporary "site.inp"; `included`
// (if not empty) as "inc.inp" beside it.
ReadInput read_input_text(const std::string& utf8_text, RunMode mode = RunMode::vip,
                          const std::string& included = {}, const std::string& option_word = {});

std::string to_windows1250(const std::string& utf8);

// A number as users write it in the input: three decimals, decimal comma.
std::string input_number(double value);

// `count` copies of `value`, each after a blank: a spectrum's band values.
std::string repeat(const std::string& value, int count);

}  // namespace velora::testing
