/*
 * Builds, writes and reads back a band plan: the split of a grid's rows into bands together with
 * FNV-1a 64 hashes of the input files as they were when planned. make_band_plan hashes the files
 * and cuts the rows; band_plan_text writes the plan as tab-separated CRLF lines under a heading;
 * parse_band_plan reads that layout back and refuses any other line; changed_input_files compares
 * a stored plan with the files as they are now. File names are taken relative to the input's
 * folder and converted to Windows-1250 in both places, so stored and fresh names compare directly.
 */
#include "merge/band_plan.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/file_names.hpp"
#include "common/text_encoding.hpp"
#include "common/text_lines.hpp"
#include "common/windows1250.hpp"
#include "input/input_reader.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view heading = "VELORA-4 sávterv"_w;
constexpr std::string_view input_key = "bemenet"_w;
constexpr std::string_view file_key = "fájl"_w;
constexpr std::string_view grid_key = "háló"_w;
constexpr std::string_view band_key = "sáv"_w;
constexpr std::string_view line_end = "\r\n";

std::string hex(std::uint64_t value) {
    char text[17];
    // Writes 16 zero-padded lowercase hex digits, so 255 becomes "00000000000000ff"; the 17th byte
    // holds the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

template <typename Number>
std::optional<Number> parse_number(std::string_view text, int base = 10) {
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Empty text is refused explicitly, and any byte left after the number, such as a sign, a
    // space or a "0x" prefix, makes the whole field invalid.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (true) {
        const std::size_t tab = line.find('\t', at);
        // There is always at least one field: "a\t\tb" gives "a", "" and "b", a trailing tab adds
        // a final empty field, and an empty line gives one empty field.
        fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
        if (tab == std::string_view::npos) return fields;
        at = tab + 1;
    }
}

// The files as the input's folder sees them, with the hashes of their bytes
// now; a file that cannot be read any more hashes as empty.
std::vector<PlannedFile> current_files(const MergeSite& site) {
    const std::string_view folder = directory_part(site.input_path);
    std::vector<PlannedFile> files;
    for (const std::string& path : site.input_files) {
        std::string_view name = path;
        // The prefix test is a plain text comparison, so a path outside the input's folder keeps
        // its full form.
        if (name.substr(0, folder.size()) == folder) name.remove_prefix(folder.size());
        // A file that cannot be read hashes like an empty one, so a deleted file and one emptied
        // since planning look the same.
        const std::string bytes = read_whole_file(path).value_or(std::string());
        files.push_back({convert_to_windows1250(name).text, fnv1a_64(bytes)});
    }
    return files;
}

}  // namespace

BandPlan make_band_plan(const MergeSite& site, std::uint64_t rows_per_band) {
    BandPlan plan;
    plan.input_hash = site.input_hash;
    plan.files = current_files(site);
    plan.columns = site.grid.columns;
    plan.rows = site.grid.rows;
    // With 10 rows and 4 per band this gives {0,3}, {4,7} and {8,9}; the break ends the loop once
    // the rest fits, before adding rows_per_band could overflow near the largest row count, and 0
    // rows give no bands.
    for (std::uint64_t first = 0; first < plan.rows; first += rows_per_band) {
        plan.bands.push_back({first, std::min(plan.rows, first + rows_per_band) - 1});
        if (plan.rows - first <= rows_per_band) break;  // no wrap-around near the largest row
    }
    return plan;
}

std::string band_plan_text(const BandPlan& plan, const std::string& input_path) {
    std::string text;
    const auto add_line = [&text](std::initializer_list<std::string_view> fields) {
        bool first = true;
        for (std::string_view field : fields) {
            if (!first) text += '\t';
            text += field;
            first = false;
        }
        text += line_end;
    };
    add_line({heading});
    add_line({input_key, hex(plan.input_hash)});
    for (const PlannedFile& file : plan.files) add_line({file_key, hex(file.content_hash), file.name});
    add_line({grid_key, std::to_string(plan.columns), std::to_string(plan.rows)});
    for (const RowBand& band : plan.bands) {
        // A band line holds its range and the band file's name; parse_band_plan reads back only
        // the range.
        const std::string range = band_range_text(band);
        add_line({band_key, range,
                  convert_to_windows1250(file_name_part(band_file_path(input_path, range))).text});
    }
    return text;
}

std::optional<BandPlan> parse_band_plan(std::string_view text) {
    const std::vector<std::string> lines = split_lines(text);
    // The heading must be exactly the first line.
    if (lines.empty() || lines.front() != heading) return std::nullopt;
    BandPlan plan;
    bool has_input = false;
    bool has_grid = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = split_tabs(lines[i]);
        // Both the key and the field count must match; a repeated input or grid line overwrites
        // the earlier one, while file and band lines are kept in file order.
        if (fields[0] == input_key && fields.size() == 2) {
            const auto hash = parse_number<std::uint64_t>(fields[1], 16);
            if (!hash) return std::nullopt;
            plan.input_hash = *hash;
            has_input = true;
        } else if (fields[0] == file_key && fields.size() == 3) {
            const auto hash = parse_number<std::uint64_t>(fields[1], 16);
            if (!hash) return std::nullopt;
            plan.files.push_back({std::string(fields[2]), *hash});
        } else if (fields[0] == grid_key && fields.size() == 3) {
            const auto columns = parse_number<std::uint64_t>(fields[1]);
            const auto rows = parse_number<std::uint64_t>(fields[2]);
            if (!columns || !rows) return std::nullopt;
            plan.columns = *columns;
            plan.rows = *rows;
            has_grid = true;
        } else if (fields[0] == band_key && fields.size() == 3) {
            const std::optional<RowBand> band = parse_band_range(fields[1]);
            if (!band) return std::nullopt;
            plan.bands.push_back(*band);
        } else {
            return std::nullopt;
        }
    }
    // File and band lines may be absent, but a plan without an input hash or grid size is refused.
    if (!has_input || !has_grid) return std::nullopt;
    return plan;
}

std::vector<std::string> changed_input_files(const BandPlan& plan, const MergeSite& site) {
    const std::vector<PlannedFile> now = current_files(site);
    std::vector<std::string> changed;
    const auto same = [](const PlannedFile& a, const PlannedFile& b) {
        return a.name == b.name && a.content_hash == b.content_hash;
    };
    // A planned file with no exact name-and-hash match among the current files is reported, so one
    // that changed or vanished is listed here, once.
    for (const PlannedFile& file : plan.files) {
        if (std::none_of(now.begin(), now.end(), [&](const PlannedFile& f) { return same(f, file); })) {
            changed.push_back(file.name);
        }
    }
    // A current file whose name the plan lacks is reported as new; a changed file is not listed
    // twice, because its name is still planned.
    for (const PlannedFile& file : now) {
        const bool planned = std::any_of(plan.files.begin(), plan.files.end(),
                                         [&](const PlannedFile& f) { return f.name == file.name; });
        if (!planned) changed.push_back(file.name);
    }
    return changed;
}

}  // namespace velora
