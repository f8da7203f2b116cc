// Process entry of velora4: hands the arguments to the run driver and turns
// anything that escapes it into the engine's last-resort messages.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/console_text.hpp"
#include "common/windows1250.hpp"
#include "program/driver.hpp"

int main(int argc, char* argv[]) {
    using namespace velora::literals;
    // Every message, the input reader's warnings included, goes through these
    // two streams, so they are wrapped before the first and unwrapped,
    // flushed, only when main returns.
    const velora::ConsoleEncoding output(std::cout, velora::ConsoleStream::output);
    const velora::ConsoleEncoding errors(std::cerr, velora::ConsoleStream::error);
    if (argc < 1 || argv == nullptr) {
        std::cerr << "HIBA: Érvénytelen argumentumok.\n"_w << std::flush;
        return 1;
    }
    try {
        const std::vector<std::string> arguments(argv, argv + argc);
        return velora::main(arguments, std::cout);
    } catch (const std::exception& error) {
        std::cerr << "KRITIKUS HIBA: " << error.what() << '\n' << std::flush;
        return 4;
    } catch (...) {
        std::cerr << "KRITIKUS HIBA: Ismeretlen exception.\n" << std::flush;
        return 5;
    }
}
