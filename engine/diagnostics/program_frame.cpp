#include "diagnostics/program_frame.hpp"

#include <exception>
#include <iostream>

#include "common/console_text.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

int end_with(std::string_view prefix, std::string_view message, int exit_code) {
    std::cerr << prefix << message << '\n' << std::flush;
    return exit_code;
}

}  // namespace

int run_program_frame(int argc, char* argv[], const ProgramEnds& ends, const ProgramBody& body) {
    // Every message, the input reader's warnings included, goes through these
    // two streams, so they are wrapped before the first and unwrapped,
    // flushed, only when the frame returns.
    const ConsoleEncoding output(std::cout, ConsoleStream::output);
    const ConsoleEncoding errors(std::cerr, ConsoleStream::error);
    if (argc < 1 || argv == nullptr) return end_with("", "HIBA: Érvénytelen argumentumok."_w, 1);
    set_console_format(std::cout);
    try {
        return body(std::vector<std::string>(argv, argv + argc));
    } catch (const ProcessExit& exit) {
        return exit.exit_code;
    } catch (const VLError& error) {
        if (ends.vl_error) return end_with(ends.vl_error->prefix, error.what(), ends.vl_error->exit_code);
        return end_with("KRITIKUS HIBA: ", error.what(), 4);
    } catch (const std::exception& error) {
        return end_with("KRITIKUS HIBA: ", error.what(), 4);
    } catch (...) {
        return end_with("", "KRITIKUS HIBA: Ismeretlen exception.", ends.unknown_exception_code);
    }
}

}  // namespace velora
