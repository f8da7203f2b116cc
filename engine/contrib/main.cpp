// Process entry of velora4-contrib:
//
//   velora4-contrib SITE.inp vip|rech [--cpu=N]
//       the engine's own observation-point or grid run, with the same
//       console and result files, that also keeps every entered source's
//       share of each receiver (SITE-vip.contrib, SITE.contrib) and, after
//       the points, the ranked table SITE-hozzajarulas.csv;
//   velora4-contrib SITE.inp --valtozat VARIANT.csv
//       the kept runs re-summed with changed sources: SITE-VARIANT.vdat,
//       .dat, .mxc;
//   velora4-contrib SITE.inp --idoszakok PERIODS.csv [--napszak-orak=12,4,8]
//                   [--potlek-db=0,5,10]
//       each period's results and the day-evening-night level: SITE-nappal,
//       SITE-este, SITE-ejjel, SITE-Lden.
#include <iostream>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "contrib/contribution_companion.hpp"
#include "contrib/period_run.hpp"
#include "contrib/run_command.hpp"
#include "contrib/variant_run.hpp"
#include "diagnostics/program_frame.hpp"
#include "program/driver.hpp"
#include "resum/day_evening_night.hpp"

namespace {

int print_resum_usage(const std::string& program) {
    using namespace velora::literals;
    std::cout << "Használat:    "_w << program << "  bemeneti_fájlnév  vip|rech [--cpu=N]\n"_w
              << "              "_w << program << "  bemeneti_fájlnév  --valtozat változat.csv\n"_w
              << "              "_w << program
              << "  bemeneti_fájlnév  --idoszakok időszakok.csv [--napszak-orak=12,4,8] "
                 "[--potlek-db=0,5,10]\n"_w
              << std::flush;
    return 1;
}

int run(const std::vector<std::string>& arguments) {
    if (arguments.size() >= 4 && arguments[2] == "--valtozat") {
        if (arguments.size() != 4) return print_resum_usage(arguments[0]);
        return velora::run_variant(arguments[1], arguments[3], std::cout);
    }
    if (arguments.size() >= 4 && arguments[2] == "--idoszakok") {
        velora::PeriodWeights weights;
        for (std::size_t i = 4; i < arguments.size(); ++i) {
            if (!velora::apply_period_option(arguments[i], weights)) {
                return print_resum_usage(arguments[0]);
            }
        }
        return velora::run_periods(arguments[1], arguments[3], weights, std::cout);
    }
    if (!velora::is_contribution_run_command(arguments)) return print_resum_usage(arguments[0]);
    velora::ContributionCompanion companion;
    return velora::main(arguments, std::cout, velora::ObstacleSearch::indexed, &companion);
}

}  // namespace

int main(int argc, char* argv[]) {
    // A refused variant or period table is the user's to mend, as a usage.
    const velora::ProgramEnds ends{.vl_error = velora::EscapedErrorEnd{"HIBA: ", 1}, .unknown_exception_code = 5};
    return velora::run_program_frame(argc, argv, ends, run);
}
