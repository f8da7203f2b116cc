// Process entry of velora4-contrib: the engine's own observation-point or
// grid run, with the same console and result files, that also keeps every
// entered source's share of each receiver in SITE.contrib.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/console_text.hpp"
#include "common/windows1250.hpp"
#include "contrib/contribution_companion.hpp"
#include "program/driver.hpp"

int main(int argc, char* argv[]) {
    using namespace velora::literals;
    const velora::ConsoleEncoding output(std::cout, velora::ConsoleStream::output);
    const velora::ConsoleEncoding errors(std::cerr, velora::ConsoleStream::error);
    if (argc < 1 || argv == nullptr) {
        std::cerr << "HIBA: Érvénytelen argumentumok.\n"_w << std::flush;
        return 1;
    }
    try {
        const std::vector<std::string> arguments(argv, argv + argc);
        velora::ContributionCompanion companion;
        return velora::main(arguments, std::cout, velora::ObstacleSearch::indexed, &companion);
    } catch (const std::exception& error) {
        std::cerr << "KRITIKUS HIBA: " << error.what() << '\n' << std::flush;
        return 4;
    } catch (...) {
        std::cerr << "KRITIKUS HIBA: Ismeretlen exception.\n" << std::flush;
        return 5;
    }
}
