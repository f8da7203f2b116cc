// The process entry every program on the engine library shares: the
// console's code page on both streams, the engine's number format on
// standard output, and how the process ends on whatever its body lets
// escape. Each program's `main` is this frame around its own body.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

// How the process ends on an error the body did not handle.
struct EscapedErrorEnd {
    std::string_view prefix;  // before the message on standard error
    int exit_code = 0;
};

struct ProgramEnds {
    // A VLError (the system's own message); unset: as any other standard
    // exception, "KRITIKUS HIBA: " and the message, exit code 4.
    std::optional<EscapedErrorEnd> vl_error;
    // Anything not a standard exception: "KRITIKUS HIBA: Ismeretlen
    // exception.", this exit code.
    int unknown_exception_code = 5;
};

// The program's work on its arguments (the program path first); its result
// is the exit code.
using ProgramBody = std::function<int(const std::vector<std::string>& arguments)>;

// Runs `body` inside the frame. Without an argument vector: "HIBA:
// Érvénytelen argumentumok." on standard error, exit code 1. A ProcessExit
// ends the process with its code, silently. Never throws.
int run_program_frame(int argc, char* argv[], const ProgramEnds& ends, const ProgramBody& body);

}  // namespace velora
