// The token cursor of one command line and the readers every command uses.
//
// All readers throw VLError with the input language's uniform wording at the
// first problem: "Hiányzó <field><context>, kérem javítsa!" or
// "Hibás <field><context> (<token>)[, <detail>], kérem javítsa!".
// Field names and contexts are Windows-1250 text.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.hpp"

namespace velora {

enum class RangeKind { closed, open };

// Whether `value` lies in lo..hi, the ends included for a closed range; NaN
// lies in none.
bool in_range(double value, double lo, double hi, RangeKind range) noexcept;

class FieldReader {
public:
    // `echo_out` receives the end of the command's echo; null in a quiet run.
    FieldReader(std::vector<std::string> tokens, std::string msg_context, std::ostream* echo_out);

    // Inserted after the field name in every message.
    std::string msg_context;

    std::string read_token();
    bool has_tokens() const { return !tokens_.empty(); }
    const std::string& current_token() const { return current_token_; }
    const std::string& point_text() const { return point_text_; }

    std::string read_text(std::string_view name);
    double read_number(std::string_view name);
    double number_from_text(std::string_view name, std::string_view text);
    std::int32_t read_integer(std::string_view name);
    double read_number_in(std::string_view name, double lo, double hi, RangeKind range);
    std::int32_t read_integer_in(std::string_view name, double lo, double hi, RangeKind range);
    void check_range(std::string_view name, double value, double lo, double hi, RangeKind range);
    double read_optional_number(std::string_view name, double default_value, double lo, double hi);

    // A coordinate pair, checked against the national grid when both
    // coordinates are large enough to be national-grid values.
    Point read_point(std::string_view x_name, std::string_view y_name);

    // "sarokszám" and that many corners; with `strict` nothing may follow.
    CornerRing read_corners(bool strict);

    // "OK", the leftover tokens if any, and the end of the echo line.
    void echo_ok();

    // A source level or operating ratio may change between variants of one
    // site without making its propagation different: geometry_hash leaves
    // these fields out. `mark_level_or_ratio` marks the token read last;
    // `mark_absent_level_or_ratio` an optional one the line ends before, so
    // that leaving a ratio out and writing it hash alike.
    void mark_level_or_ratio();
    void mark_absent_level_or_ratio();
    // Indexes among the tokens the reader was given, ascending.
    const std::vector<std::size_t>& marked_tokens() const { return marked_tokens_; }
    std::size_t absent_marks() const { return absent_marks_; }

    [[noreturn]] void fail_missing(std::string_view name) const;
    [[noreturn]] void fail_bad(std::string_view name, std::string_view token) const;
    [[noreturn]] void fail_bad(std::string_view name, std::string_view token,
                               std::string_view detail) const;

private:
    std::deque<std::string> tokens_;
    std::size_t tokens_taken_ = 0;
    bool current_is_taken_ = false;  // false after reading past the end
    std::vector<std::size_t> marked_tokens_;
    std::size_t absent_marks_ = 0;
    std::string current_token_;
    std::string point_text_;
    std::ostream* echo_out_;
};

// "a várt tartomány 0 és 100 között van" or "a várt érték nagyobb, mint 0 és
// kisebb, mint 100".
std::string range_detail(double lo, double hi, RangeKind range);

}  // namespace velora
