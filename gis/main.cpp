// Process entry of velora4-gis: the noise map of a finished grid run as GIS
// layers in the national grid.
//
//   velora4-gis SITE.inp [--savok MIN:MAX:LÉPÉS] [--szinskala] [--vazlat]
//
// writes SITE.tif (levels), SITE-zajsavok.gpkg (bands, buildings, walls,
// sources, the bands' style) and with --szinskala SITE-szinskala.txt (the
// bands' colours for gdaldem color-relief); with --vazlat the same from the
// draft map SITE-vazlat.dat, named SITE-vazlat.tif and so on. Exit codes: 0 done, 1 usage or
// missing basic data, 2 the results cannot be used or the files cannot be
// written, 3 the input cannot be read, 4 anything else. Messages go to
// standard output, refusals to standard error.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/program_frame.hpp"
#include "diagnostics/vl_error.hpp"
#include "gis/gdal_support.hpp"
#include "gis/gis_run.hpp"
#include "gis/gis_site.hpp"

namespace {

using namespace velora::literals;

int print_usage(const char* program) {
    std::cerr << "Használat:  "_w << program
              << " bemeneti_fájlnév [--savok legkisebb:legnagyobb:lépésköz] [--szinskala] [--vazlat]"_w
              << '\n';
    std::cerr << "  alapértelmezés: --savok 30:90:5 (dB); a számokban tizedesvessző is lehet"_w
              << '\n';
    return 1;
}

std::optional<velora::GisOptions> parse_arguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return std::nullopt;
    velora::GisOptions options;
    options.input_path = arguments[1];
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == "--szinskala") {
            options.colour_table = true;
        } else if (arguments[i] == "--vazlat") {
            options.draft = true;
        } else if (arguments[i] == "--savok" && i + 1 < arguments.size()) {
            const std::optional<velora::BandLevels> levels =
                velora::parse_band_levels(arguments[++i]);
            if (!levels) {
                std::cerr
                    << "HIBA: a --savok után három szám jön kettősponttal elválasztva, "
                       "például 30:90:5: legkisebb szint (0-nál nagyobb), legnagyobb szint "
                       "(a legkisebbnél nagyobb), lépésköz (0-nál nagyobb, legfeljebb 200 sáv)."_w
                    << '\n';
                return std::nullopt;
            }
            options.levels = *levels;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

int run(const std::vector<std::string>& arguments) {
    const std::optional<velora::GisOptions> options = parse_arguments(arguments);
    if (!options) return print_usage(arguments.empty() ? "velora4-gis" : arguments[0].c_str());

    std::optional<velora::GisSite> site;
    try {
        site = velora::read_gis_site(options->input_path, std::cerr);
        if (options->draft) site->qualifier = velora::result_qualifier::draft;
    } catch (const velora::VLError& error) {
        std::cerr << "STOP HIBA: " << error.what() << '\n';
        return 3;
    }
    try {
        const velora::GdalSession gdal;
        velora::make_gis_map(*site, *options, std::cout);
    } catch (const velora::VLError& error) {
        std::cerr << "HIBA: " << error.what() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // "4 anything else", as the exit codes above say.
    const velora::ProgramEnds ends{.vl_error = std::nullopt, .unknown_exception_code = 4};
    return velora::run_program_frame(argc, argv, ends, run);
}
