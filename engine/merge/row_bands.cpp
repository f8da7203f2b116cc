/*
 * Handles band ranges as "a-b" text and finds the band files that belong to an input.
 * `parse_band_range` turns range text into rows, and `band_file_path` builds the name that the
 * engine writes for a range. `find_band_files` lists the input's folder and keeps only the files
 * whose name, rebuilt from the range text found in it, is exactly this input's band name. The
 * result is sorted into row order.
 */
#include "merge/row_bands.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "common/file_names.hpp"
#include "common/result_names.hpp"

namespace velora {

namespace {

// Accepts digits only, with no sign and no trailing characters. A value too large for 64 bits is
// rejected because from_chars reports it as out of range.
std::optional<std::uint64_t> parse_row_number(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string band_range_text(RowBand band) {
    return std::to_string(band.first_row) + "-" + std::to_string(band.last_row);
}

std::optional<RowBand> parse_band_range(std::string_view text) {
    // Splits at the first dash, so "1-2-3" fails when "2-3" is parsed as the last row.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // from_chars takes no sign, so "+1-2" and "1--2" are no ranges either.
    const std::optional<std::uint64_t> first = parse_row_number(text.substr(0, dash));
    const std::optional<std::uint64_t> last = parse_row_number(text.substr(dash + 1));
    // An equal first and last row is allowed, so "5-5" is a band of one row.
    if (!first || !last || *last < *first) return std::nullopt;
    return RowBand{*first, *last};
}

std::string band_file_path(const std::string& input_path, std::string_view range_text) {
    return path_with_ext(input_path, result_suffix::grid_levels, row_band_qualifier(range_text));
}

std::vector<BandFile> find_band_files(const std::string& input_path) {
    const std::string folder(directory_part(input_path));
    std::vector<BandFile> found;
    // An input path with no folder part is listed in the current directory.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        constexpr std::string_view levels = result_suffix::grid_levels;
        if (!name.ends_with(levels)) continue;
        // The last underscore is used, so "MY_SITE_0-9.dat" yields the range text "0-9".
        const std::size_t underscore = name.rfind('_');
        if (underscore == std::string::npos) continue;
        const std::string range_text =
            name.substr(underscore + 1, name.size() - levels.size() - underscore - 1);
        const std::optional<RowBand> band = parse_band_range(range_text);
        if (!band) continue;
        // Only the name this input's run would write counts: OTHER_0-9.dat
        // beside it belongs to another site.
        const std::string path = band_file_path(input_path, range_text);
        // The name is rebuilt from the range text exactly as found, so "SITE_07-9.dat" is kept as
        // rows 7 to 9.
        if (file_name_part(path) != name) continue;
        found.push_back({*band, path});
    }
    // The path is the final tie-break, so files such as "SITE_07-9.dat" and "SITE_7-9.dat" always
    // come out in the same order. Tiling then reports them as overlapping.
    std::sort(found.begin(), found.end(), [](const BandFile& a, const BandFile& b) {
        if (a.band.first_row != b.band.first_row) return a.band.first_row < b.band.first_row;
        if (a.band.last_row != b.band.last_row) return a.band.last_row < b.band.last_row;
        return a.path < b.path;
    });
    return found;
}

}  // namespace velora
