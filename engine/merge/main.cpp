// Process entry of velora4-merge: joins the row bands of a split grid run
// into the result files of a whole run.
//
//   velora4-merge SITE.inp            merge SITE_a-b.dat into SITE.dat, SITE.mxc
//   velora4-merge SITE.inp --plan K   write SITE.bands: bands of K rows
//   velora4-merge SITE.inp --missing  the planned bands still to compute
//   velora4-merge SITE.inp --rows     the grid's row count
//   velora4-merge SITE.inp --files    the input and the files it includes
//
// Exit codes: 0 done, 1 usage or missing basic data, 2 refused (the bands
// or the plan do not fit the input), 3 the input cannot be read, 4 anything
// else. Only results and lists go to standard output; every message of the
// reader and every refusal goes to standard error, so scripts can read the
// lists.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/windows1250.hpp"
#include "diagnostics/program_frame.hpp"
#include "merge/merge_run.hpp"
#include "merge/merge_site.hpp"

namespace {

using namespace velora::literals;

int print_usage(const char* program) {
    std::cerr << "Használat:  "_w << program << " bemeneti_fájlnév [--plan sávonkénti_sorok | --missing | --rows | --files]"_w
              << '\n';
    return 1;
}

std::optional<std::uint64_t> positive_count(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

int run(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || arguments.size() > 4) return print_usage(arguments[0].c_str());
    const std::string& input_path = arguments[1];
    const std::string_view job = arguments.size() > 2 ? std::string_view(arguments[2]) : "";
    std::optional<std::uint64_t> rows_per_band;
    if (job == "--plan" && arguments.size() == 4) {
        rows_per_band = positive_count(arguments[3]);
        if (!rows_per_band) {
            std::cerr << "HIBA: a --plan után a sávok sorainak száma jön, egy pozitív egész szám."_w
                      << '\n';
            return 1;
        }
    } else if (arguments.size() == 4 || (arguments.size() == 3 && job != "--missing" && job != "--rows" &&
                                            job != "--files")) {
        return print_usage(arguments[0].c_str());
    }

    const velora::MergeSite site = velora::read_merge_site(input_path, std::cerr);
    if (rows_per_band) return velora::plan_bands(site, *rows_per_band, std::cout, std::cerr);
    if (job == "--missing") return velora::list_missing_bands(site, std::cout, std::cerr);
    if (job == "--rows") {
        std::cout << site.grid.rows << '\n';
        return 0;
    }
    if (job == "--files") {
        // As the reader opened them, for scripts that copy them elsewhere.
        for (const std::string& path : site.input_files) std::cout << path << '\n';
        return 0;
    }
    return velora::merge_bands(site, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[]) {
    // "4 anything else", as the exit codes above say.
    const velora::ProgramEnds ends{.vl_error = velora::EscapedErrorEnd{"STOP HIBA: ", 3}, .unknown_exception_code = 4};
    return velora::run_program_frame(argc, argv, ends, run);
}
