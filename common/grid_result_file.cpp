#include "common/grid_result_file.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "common/file_names.hpp"
#include "common/text_lines.hpp"
#include "common/windows1250.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view line_end = "\r\n";

// The .dat's coordinates have two decimals: a receptor lies within 0.005 of
// its true place, and steps measured from the outermost receptors are off
// by at most 0.01 over the whole row. Twice that still tells a grid from a
// file of scattered points.
constexpr double position_tolerance = 0.021;

// Half a unit of the last decimal each file writes, and a little more for
// the numbers' own rounding.
constexpr double dat_rounding = 0.0051;
constexpr double mxc_rounding = 0.00051;

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

std::string quoted_name(std::string_view path) { return "'" + shown_file_name(path) + "'"; }

std::string number_text(std::uint64_t value) { return std::to_string(value); }

std::string decibel_text(double level_db) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, level_db, std::chars_format::fixed, 3);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits, a point and exactly `decimals` digits; a minus first if `signed_`.
// Nothing when the text is not of that form.
std::optional<double> fixed_number(std::string_view text, std::size_t decimals, bool signed_) {
    std::size_t at = 0;
    if (signed_ && !text.empty() && text[0] == '-') at = 1;
    const std::size_t point = text.find('.', at);
    if (point == std::string_view::npos || point == at || text.size() - point - 1 != decimals) {
        return std::nullopt;
    }
    for (std::size_t i = at; i < text.size(); ++i) {
        if (i != point && !is_digit(text[i])) return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A level as the engine writes it: 3 decimals, zeros in front up to
// 9 characters and none beyond, so the bytes are those the engine would
// write for the number they give.
std::optional<double> level_field(std::string_view text) {
    const std::size_t integer_digits = text.find('.');
    if (integer_digits == std::string_view::npos || integer_digits < 5) return std::nullopt;
    if (integer_digits > 5 && text[0] == '0') return std::nullopt;
    return fixed_number(text, 3, false);
}

struct Receptor {
    double x = 0.0;
    double y = 0.0;
    double level_db = 0.0;
};

std::optional<Receptor> receptor_line(std::string_view line) {
    const std::size_t first_tab = line.find('\t');
    if (first_tab == std::string_view::npos) return std::nullopt;
    const std::size_t second_tab = line.find('\t', first_tab + 1);
    if (second_tab == std::string_view::npos) return std::nullopt;
    const std::optional<double> x = fixed_number(line.substr(0, first_tab), 2, true);
    const std::optional<double> y =
        fixed_number(line.substr(first_tab + 1, second_tab - first_tab - 1), 2, true);
    const std::optional<double> level = level_field(line.substr(second_tab + 1));
    if (!x || !y || !level) return std::nullopt;
    return Receptor{*x, *y, *level};
}

// What a file cut inside a line leaves after its last line end: the start
// of a receptor line, perhaps with the CR of its end.
bool cut_line(std::string_view tail) {
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        const bool last = i + 1 == tail.size();
        if (!(is_digit(c) || c == '.' || c == '-' || c == '\t' || (c == '\r' && last))) return false;
    }
    return true;
}

GridFileRead refused(GridFileRead read, GridFileFault fault, const std::string& path,
                     std::string detail) {
    read.fault = fault;
    read.faulty_path = path;
    read.detail = std::move(detail);
    return read;
}

std::string not_a_line(std::uint64_t line_number) {
    return joined({"a(z) ", number_text(line_number), ". sor nem „x, y, szint” hármas"_w});
}

std::string irregular(std::uint64_t row, std::uint64_t column) {
    return joined({"a pontok nem szabályos hálót adnak ("_w, number_text(row + 1), ". sor, ",
                   number_text(column + 1), ". pont): ez a pont nem ennek a hálónak a pontja"_w});
}

// Every receptor of a grid lies at first + i * step, within the rounding of
// the .dat's coordinates; `along` holds the first row's x or the rows' y.
std::optional<std::uint64_t> off_the_steps(const std::vector<double>& along) {
    if (along.size() < 2) return std::nullopt;
    const double step = (along.back() - along.front()) / static_cast<double>(along.size() - 1);
    for (std::size_t i = 0; i < along.size(); ++i) {
        if (std::abs(along[i] - (along.front() + static_cast<double>(i) * step)) > position_tolerance) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<GridExtents> extents_of(std::string_view content, std::string& problem) {
    const std::vector<std::string> lines = split_lines(content);
    if (lines.size() != 5) {
        problem = "nem öt sorból áll"_w;
        return std::nullopt;
    }
    double values[5] = {};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<double> value = fixed_number(lines[i], 3, true);
        if (!value) {
            problem = joined({"a(z) ", number_text(i + 1), ". sora nem szám"_w});
            return std::nullopt;
        }
        values[i] = *value;
    }
    return GridExtents{values[0], values[1], values[2], values[3], values[4]};
}

// Whether the .dat's outermost receptors are the .mxc's times one positive
// factor. The factor is fitted over the four coordinates; each may then be
// off by its own rounding and by what that rounding moved the fit.
bool same_extents(const GridLevelsFile& levels, const GridExtents& extents) {
    const double dat[4] = {levels.x_first, levels.x_last, levels.y_last, levels.y_first};
    const double mxc[4] = {extents.x_min, extents.x_max, extents.y_min, extents.y_max};
    double squares = 0.0, products = 0.0, magnitudes = 0.0;
    for (int i = 0; i < 4; ++i) {
        squares += mxc[i] * mxc[i];
        products += dat[i] * mxc[i];
        magnitudes += std::abs(mxc[i]);
    }
    if (squares == 0.0) {
        // A single receptor at the origin: any factor gives it.
        for (double value : dat) {
            if (std::abs(value) > dat_rounding) return false;
        }
        return true;
    }
    const double factor = products / squares;
    if (!(factor > 0.0)) return false;
    const double rounding = dat_rounding + factor * mxc_rounding;
    for (int i = 0; i < 4; ++i) {
        const double allowed = rounding * (1.0 + std::abs(mxc[i]) * magnitudes / squares);
        if (std::abs(dat[i] - factor * mxc[i]) > allowed) return false;
    }
    return true;
}

}  // namespace

std::string GridFileRead::message() const {
    const std::string name = quoted_name(faulty_path);
    constexpr std::string_view run_again = " Futtassa újra a receptorháló számítást (rech)!"_w;
    switch (fault) {
        case GridFileFault::none:
            return {};
        case GridFileFault::missing:
            return joined({"Nincs meg a(z) "_w, name,
                          " eredményfájl: előbb futtassa a receptorháló számítást (rech)!"_w});
        case GridFileFault::cut:
            return joined({"A(z) ", name, " eredményfájl csonka: "_w, detail,
                          ", a számítás nem fejeződött be."_w, run_again});
        case GridFileFault::foreign:
            return joined({"A(z) ", name, " nem receptorháló-eredmény: "_w, detail, "."});
        case GridFileFault::unpaired:
            return joined({"A(z) ", quoted_name(dat_path), " és a(z) "_w, quoted_name(mxc_path),
                          " nem egy futás eredménye: "_w, detail, ".", run_again});
    }
    return {};
}

std::string GridFileRead::short_problem() const {
    switch (fault) {
        case GridFileFault::none:
            return {};
        case GridFileFault::missing:
            return std::string("nem olvasható"_w);
        case GridFileFault::cut:
            return joined({"csonka: ", detail});
        case GridFileFault::foreign:
        case GridFileFault::unpaired:
            return detail;
    }
    return {};
}

GridFileRead check_grid_levels(std::string content, const std::string& dat_path) {
    GridFileRead read;
    read.dat_path = dat_path;
    GridLevelsFile& levels = read.levels;
    levels.content = std::move(content);
    const std::string_view text = levels.content;
    if (text.empty()) return refused(std::move(read), GridFileFault::cut, dat_path, std::string("a fájl üres"_w));

    std::vector<double> first_row_x;  // the columns' x
    std::vector<double> rows_y;       // the rows' y
    std::uint64_t in_row = 0;
    std::uint64_t line_number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        ++line_number;
        const std::size_t end = text.find(line_end, at);
        if (end == std::string_view::npos) {
            const bool cut = cut_line(text.substr(at));
            return refused(std::move(read), cut ? GridFileFault::cut : GridFileFault::foreign, dat_path,
                           cut ? joined({"a(z) ", number_text(line_number), ". sornál véget ér"_w})
                               : not_a_line(line_number));
        }
        const std::string_view line = text.substr(at, end - at);
        at = end + line_end.size();
        if (line.empty()) {
            if (in_row == 0) {
                return refused(std::move(read), GridFileFault::foreign, dat_path,
                               joined({"üres sor a(z) "_w, number_text(line_number), ". sorban"}));
            }
            if (levels.rows == 0) levels.columns = in_row;
            if (in_row != levels.columns) {
                // Only a kill leaves a row short, and only the last one.
                if (in_row < levels.columns && at == text.size()) {
                    return refused(std::move(read), GridFileFault::cut, dat_path,
                                   joined({"a(z) ", number_text(line_number), ". sornál véget ér"_w}));
                }
                return refused(std::move(read), GridFileFault::foreign, dat_path,
                               joined({"a háló "_w, number_text(levels.rows + 1), ". sora ",
                                      number_text(in_row), " pontból áll, az első "_w,
                                      number_text(levels.columns), " pontból"_w}));
            }
            ++levels.rows;
            in_row = 0;
            continue;
        }
        const std::optional<Receptor> receptor = receptor_line(line);
        if (!receptor) return refused(std::move(read), GridFileFault::foreign, dat_path, not_a_line(line_number));
        // Every receptor of a row has the row's y, every one of a column the
        // column's x; the steps are checked once all rows are read.
        if (in_row == 0) rows_y.push_back(receptor->y);
        const bool first_row = levels.rows == 0;
        if (first_row) first_row_x.push_back(receptor->x);
        const bool off_row = std::abs(receptor->y - rows_y.back()) > position_tolerance;
        const bool off_column = !first_row && in_row < first_row_x.size() &&
                                std::abs(receptor->x - first_row_x[in_row]) > position_tolerance;
        if (off_row || off_column) {
            return refused(std::move(read), GridFileFault::foreign, dat_path, irregular(levels.rows, in_row));
        }
        levels.levels_db.push_back(receptor->level_db);
        levels.max_level_db = std::max(levels.max_level_db, receptor->level_db);
        ++in_row;
    }
    if (in_row != 0) {
        return refused(std::move(read), GridFileFault::cut, dat_path,
                       joined({"a(z) ", number_text(line_number), ". sornál véget ér"_w}));
    }
    if (const std::optional<std::uint64_t> column = off_the_steps(first_row_x)) {
        return refused(std::move(read), GridFileFault::foreign, dat_path, irregular(0, *column));
    }
    if (const std::optional<std::uint64_t> row = off_the_steps(rows_y)) {
        return refused(std::move(read), GridFileFault::foreign, dat_path, irregular(*row, 0));
    }
    levels.x_first = first_row_x.front();
    levels.x_last = first_row_x.back();
    levels.y_first = rows_y.front();
    levels.y_last = rows_y.back();
    return read;
}

GridFileRead read_grid_levels_file(const std::string& dat_path) {
    std::optional<std::string> content = read_whole_file(dat_path);
    if (!content) {
        GridFileRead read;
        read.dat_path = dat_path;
        return refused(std::move(read), GridFileFault::missing, dat_path, {});
    }
    return check_grid_levels(std::move(*content), dat_path);
}

GridFileRead check_grid_result(std::string dat_content, std::string_view mxc_content,
                               const std::string& dat_path, const std::string& mxc_path) {
    GridFileRead read = check_grid_levels(std::move(dat_content), dat_path);
    read.mxc_path = mxc_path;
    if (!read.ok()) return read;
    std::string problem;
    const std::optional<GridExtents> extents = extents_of(mxc_content, problem);
    if (!extents) return refused(std::move(read), GridFileFault::foreign, mxc_path, problem);
    read.extents = *extents;
    if (!same_extents(read.levels, read.extents)) {
        return refused(std::move(read), GridFileFault::unpaired, dat_path,
                       joined({"a háló határai eltérnek, a(z) "_w, quoted_name(dat_path),
                              " csonka vagy egy másik futásé"_w}));
    }
    // The .dat writes every level as max(0, level) with three decimals, the
    // .mxc the largest of them with three decimals too.
    const double expected_db = std::max(0.0, read.extents.max_level_db);
    if (std::abs(read.levels.max_level_db - expected_db) > mxc_rounding) {
        return refused(std::move(read), GridFileFault::unpaired, dat_path,
                       joined({"a legnagyobb szint a(z) "_w, quoted_name(mxc_path), " szerint ",
                              decibel_text(read.extents.max_level_db), " dB, a(z) ",
                              quoted_name(dat_path), " szerint "_w,
                              decibel_text(read.levels.max_level_db), " dB"}));
    }
    return read;
}

GridFileRead read_grid_result(const std::string& dat_path, const std::string& mxc_path) {
    std::optional<std::string> dat = read_whole_file(dat_path);
    if (!dat) {
        GridFileRead read;
        read.dat_path = dat_path;
        read.mxc_path = mxc_path;
        return refused(std::move(read), GridFileFault::missing, dat_path, {});
    }
    const std::optional<std::string> mxc = read_whole_file(mxc_path);
    if (!mxc) {
        // A fault of the .dat itself is told first: it is the one to mend.
        GridFileRead read = check_grid_levels(std::move(*dat), dat_path);
        read.mxc_path = mxc_path;
        if (!read.ok()) return read;
        return refused(std::move(read), GridFileFault::missing, mxc_path, {});
    }
    return check_grid_result(std::move(*dat), *mxc, dat_path, mxc_path);
}

}  // namespace velora
