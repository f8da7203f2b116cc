/*
 * Reads a variant's source changes from semicolon-separated CSV files and writes them back.
 * CsvFile loads a file once, converted to Windows-1250 and split into lines, and checks the header
 * against the expected columns without case. It then hands the trimmed fields of every later
 * non-empty line to a callback, keeping the line number so that every refusal names the file and
 * line. read_periods_csv keeps three period cells per row, and period_changes turns them into
 * changes for one period; variant_csv_text writes the variant format back.
 */
#include "resum/source_changes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "common/text_encoding.hpp"
#include "common/text_lines.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/field_reader.hpp"
#include "input/number_parsing.hpp"
#include "model/operating_ratio.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view please_fix = ", kérem javítsa!"_w;
constexpr std::string_view switched_off_word = "ki";
constexpr std::string_view db_suffix = "db";  // compared without case

// An all-blank text gives an empty view; otherwise the view runs from the first to the last
// non-blank, so " a b " gives "a b". Only spaces and tabs count as blanks.
std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Lowers only A–Z, so accented Windows-1250 letters compare by exact byte.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// Every field, trimmed; an empty one between or after semicolons counts.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // A line without semicolons gives one field, and "a;" gives two, the second empty, since the
    // remainder after the last semicolon is always pushed.
    while (true) {
        const std::size_t end = line.find(';', start);
        if (end == std::string_view::npos) {
            fields.push_back(trim(line.substr(start)));
            return fields;
        }
        fields.push_back(trim(line.substr(start, end - start)));
        start = end + 1;
    }
}

// The lines of one CSV file in Windows-1250, and where the messages point.
class CsvFile {
public:
    CsvFile(const std::string& path, std::vector<std::string_view> columns)
        : path_(path), columns_(std::move(columns)) {
        const std::optional<std::string> bytes = read_whole_file(path);
        if (!bytes) throw VLError(cat({"Nem olvasható a(z) \""_w, path, "\" fájl."_w}));
        // Valid UTF-8 (or marked as such) is UTF-8; anything else was saved
        // in Windows-1250 and is taken as it is, like the ids of the input.
        lines_ = split_lines(convert_to_windows1250(*bytes).text);
    }

    // Calls `row` with the line number and the fields of every line after
    // the header; empty lines are skipped.
    template <typename RowReader>
    void for_each_row(RowReader row) {
        bool header_seen = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // Set before the empty-line skip, so messages count every physical line from 1, blank
            // ones included; the first non-empty line is the header wherever it lies.
            line_number_ = i + 1;
            const std::string_view line = trim(lines_[i]);
            if (line.empty()) continue;
            const std::vector<std::string_view> fields = split_fields(line);
            if (!header_seen) {
                check_header(fields);
                header_seen = true;
                continue;
            }
            // Each data row must have exactly as many fields as the header, so a row "a;b" in a
            // three-column file is refused with 2 against 3.
            if (fields.size() != columns_.size()) {
                fail(cat({std::to_string(fields.size()), " mező áll, a várt "_w,
                          std::to_string(columns_.size())}));
            }
            row(fields);
        }
        // A file of only blank lines reaches here with no header and is refused, naming the
        // expected header.
        if (!header_seen) {
            throw VLError(cat({"A(z) \""_w, path_, "\" fájlban nincs fejléc, a várt fejléc: "_w,
                               header_text(), please_fix}));
        }
    }

    std::size_t line_number() const { return line_number_; }

    // Every refusal points at line_number_, the line being read when it is called.
    [[noreturn]] void fail(std::string_view what) const {
        throw VLError(cat({"A(z) \""_w, path_, "\" fájl "_w, std::to_string(line_number_),
                           ". sorában "_w, what, please_fix}));
    }

    [[noreturn]] void fail_field(std::size_t column, std::string_view token,
                                 std::string_view detail = {}) const {
        if (detail.empty()) {
            fail(cat({"hibás a(z) "_w, columns_[column], " mező ("_w, token, ")"}));
        }
        fail(cat({"hibás a(z) "_w, columns_[column], " mező ("_w, token, "), ", detail}));
    }

    double number(std::size_t column, std::string_view token) const {
        const std::optional<double> value = parse_decimal(token);
        if (!value) fail_field(column, token);
        return *value;
    }

    double ratio_pct(std::size_t column, std::string_view token) const {
        const double value = number(column, token);
        // Written so that NaN is refused too.
        if (!operating_ratio_accepted(value)) {
            // The detail gives the accepted range from the operating-ratio limits, closed at both
            // ends.
            fail_field(column, token,
                       range_detail(operating_ratio_min_pct, operating_ratio_max_pct, RangeKind::closed));
        }
        return value;
    }

    // The id of the row, refused when empty or already given.
    std::string source_id(std::string_view token) {
        if (token.empty()) fail("hiányzik a forrásazonosító"_w);
        // try_emplace keeps the first line of each id, so a repeat names where it first appeared;
        // ids compare exactly, case included.
        const auto [at, added] = first_lines_.try_emplace(std::string(token), line_number_);
        if (!added) {
            fail(cat({"a(z) \""_w, token, "\" forrás már szerepelt a "_w,
                      std::to_string(at->second), ". sorban"_w}));
        }
        return std::string(token);
    }

private:
    std::string header_text() const {
        std::string text;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) text.push_back(';');
            text.append(columns_[i]);
        }
        return text;
    }

    void check_header(const std::vector<std::string_view>& fields) const {
        bool matches = fields.size() == columns_.size();
        for (std::size_t i = 0; matches && i < fields.size(); ++i) {
            matches = equal_ignoring_case(fields[i], columns_[i]);
        }
        if (!matches) fail(cat({"nem a várt fejléc áll (a várt: "_w, header_text(), ")"}));
    }

    std::string path_;
    std::vector<std::string_view> columns_;
    std::vector<std::string> lines_;
    std::size_t line_number_ = 0;
    std::map<std::string, std::size_t> first_lines_;
};

// "-3dB", "-3 dB" (any case) is a level change, a bare number a ratio.
PeriodCell read_period_cell(const CsvFile& file, std::size_t column, std::string_view token) {
    PeriodCell cell;
    if (token.empty()) return cell;
    // A token ending in db, in any case, is a level: "-3 dB" leaves "-3" after trimming, while
    // "dB" alone leaves nothing and is refused.
    const bool is_level = token.size() >= db_suffix.size() &&
                          equal_ignoring_case(token.substr(token.size() - db_suffix.size()), db_suffix);
    if (is_level) {
        const std::string_view number = trim(token.substr(0, token.size() - db_suffix.size()));
        if (number.empty()) file.fail_field(column, token);
        const std::optional<double> value = parse_decimal(number);
        if (!value) file.fail_field(column, token);
        cell.level_change_db = *value;
    } else {
        // Anything else must be a ratio within the accepted range; a level change gets no range
        // check here.
        cell.ratio_pct = file.ratio_pct(column, token);
    }
    return cell;
}

}  // namespace

std::vector<SourceChange> read_variant_csv(const std::string& path) {
    CsvFile file(path, {"forras", "valtozas_db", "mukodesi_arany"});
    std::vector<SourceChange> changes;
    file.for_each_row([&](const std::vector<std::string_view>& fields) {
        SourceChange change;
        change.source_id = file.source_id(fields[0]);
        // "ki" in any case switches the source off and sets no level; an empty field sets neither.
        if (equal_ignoring_case(fields[1], switched_off_word)) {
            change.switched_off = true;
        } else if (!fields[1].empty()) {
            change.level_change_db = file.number(1, fields[1]);
        }
        // The ratio is read independently, so one row can both switch off or shift the level and
        // set a ratio.
        if (!fields[2].empty()) change.ratio_pct = file.ratio_pct(2, fields[2]);
        changes.push_back(std::move(change));
    });
    return changes;
}

std::vector<PeriodRow> read_periods_csv(const std::string& path) {
    CsvFile file(path, {"forras", "nappal", "este", "ejjel"});
    std::vector<PeriodRow> rows;
    file.for_each_row([&](const std::vector<std::string_view>& fields) {
        PeriodRow row;
        row.source_id = file.source_id(fields[0]);
        for (std::size_t period = 0; period < row.periods.size(); ++period) {
            row.periods[period] = read_period_cell(file, period + 1, fields[period + 1]);
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

namespace {

// "-6", "-2,25", "30": two decimals at most, trailing zeros dropped, never "-0".
std::string csv_number(double value) {
    const double rounded = std::round(value * 100.0) / 100.0;
    std::array<char, 48> text{};
    // -0.001 rounds to -0.0, which compares equal to 0.0 and so prints as "0.00", not "-0.00".
    std::snprintf(text.data(), text.size(), "%.2f", rounded == 0.0 ? 0.0 : rounded);
    std::string number(text.data());
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

}  // namespace

std::string variant_csv_text(const std::vector<SourceChange>& changes) {
    // Rows end in CRLF, and every row has both semicolons even when its fields are empty.
    std::string text = "forras;valtozas_db;mukodesi_arany\r\n";
    for (const SourceChange& change : changes) {
        text += change.source_id;
        text += ';';
        // Switching off takes precedence over a level change, which is not written when the source
        // is off.
        if (change.switched_off) text += switched_off_word;
        else if (change.level_change_db) text += csv_number(*change.level_change_db);
        text += ';';
        if (change.ratio_pct) text += csv_number(*change.ratio_pct);
        text += "\r\n";
    }
    return text;
}

std::vector<SourceChange> period_changes(const std::vector<PeriodRow>& rows, Period period) {
    std::vector<SourceChange> changes;
    changes.reserve(rows.size());
    for (const PeriodRow& row : rows) {
        // The period's underlying value picks the cell, in the order the columns were read.
        const PeriodCell& cell = row.periods[static_cast<std::size_t>(period)];
        // Period rows never switch a source off; a cell gives only a level change or a ratio.
        changes.push_back({row.source_id, cell.level_change_db, false, cell.ratio_pct});
    }
    return changes;
}

}  // namespace velora
