// The changes a variant or a period makes to entered sources, as the user
// writes them in a CSV file:
//
//   forras;valtozas_db;mukodesi_arany          (a variant)
//   KOMPR1;-6;
//   UT1;ki;
//
//   forras;nappal;este;ejjel                   (the periods of a day)
//   UT1;0dB;-2,5dB;-8dB
//   KOMPR1;100;50;0
//
// Semicolons; UTF-8 (with or without a byte order mark) or Windows-1250;
// decimal comma or point; CR LF or LF. Throws VLError naming the file and
// the line on every fault.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velora {

struct SourceChange {
    // As written, in Windows-1250 like the input's ids.
    std::string source_id;
    // None: the level stays as it is.
    std::optional<double> level_change_db;
    // "ki": the source contributes nothing anywhere, as if removed.
    bool switched_off = false;
    // None: the ratio stays as it is; else in [0, 100].
    std::optional<double> ratio_pct;

    bool operator==(const SourceChange&) const = default;
};

// One line per changed source; an empty field leaves that value as it is.
std::vector<SourceChange> read_variant_csv(const std::string& path);
// The text of a variant's CSV as read_variant_csv reads it back: Windows-1250
// (the ids as they are), CR LF, decimal commas as a Hungarian spreadsheet
// writes them, a change's level and ratio to two decimals at most. Throws
// nothing but std::bad_alloc.
std::string variant_csv_text(const std::vector<SourceChange>& changes);

enum class Period : std::size_t { day = 0, evening = 1, night = 2 };

// A source in each period: an operating ratio in % ("50") or a level change
// ending in dB ("-3dB", "-3 dB"); an empty cell runs it as entered.
struct PeriodCell {
    std::optional<double> ratio_pct;
    std::optional<double> level_change_db;

    bool operator==(const PeriodCell&) const = default;
};

struct PeriodRow {
    std::string source_id;
    std::array<PeriodCell, 3> periods;

    bool operator==(const PeriodRow&) const = default;
};

std::vector<PeriodRow> read_periods_csv(const std::string& path);

// A period's changes: each listed source with its cell of that period.
std::vector<SourceChange> period_changes(const std::vector<PeriodRow>& rows, Period period);

}  // namespace velora
