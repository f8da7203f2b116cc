// Process entry of velora4-draft:
//
//   velora4-draft SITE.inp [--cpu=N] [--lepes=K] [--kuszob-db=T]
//       a draft of the grid run's map in a fraction of its time:
//       SITE-vazlat.dat and SITE-vazlat.mxc, every K-th receptor and each
//       cell that needs it computed exactly, the rest interpolated where the
//       corner levels differ by at most T dB.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "common/console_text.hpp"
#include "common/windows1250.hpp"
#include "draft/draft_run.hpp"

int main(int argc, char* argv[]) {
    using namespace velora::literals;
    const velora::ConsoleEncoding output(std::cout, velora::ConsoleStream::output);
    const velora::ConsoleEncoding errors(std::cerr, velora::ConsoleStream::error);
    if (argc < 1 || argv == nullptr) {
        std::cerr << "HIBA: Érvénytelen argumentumok.\n"_w << std::flush;
        return 1;
    }
    try {
        return velora::run_draft(std::vector<std::string>(argv, argv + argc), std::cout);
    } catch (const std::exception& error) {
        std::cerr << "KRITIKUS HIBA: " << error.what() << '\n' << std::flush;
        return 4;
    } catch (...) {
        std::cerr << "KRITIKUS HIBA: Ismeretlen exception.\n" << std::flush;
        return 5;
    }
}
