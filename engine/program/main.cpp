// Process entry of velora4: hands the arguments to the run driver and turns
// anything that escapes it into the engine's last-resort messages.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "program/driver.hpp"

int main(int argc, char* argv[]) {
    using namespace velora::literals;
    if (argc < 1 || argv == nullptr) {
        std::fputs("HIBA: Érvénytelen argumentumok.\n"_w.data(), stderr);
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
