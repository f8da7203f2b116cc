/*
 * Implements FieldReader, a cursor over one command line's tokens held in a deque and consumed
 * front to back. Each read moves the next token into current_token_, which the throwing fail_
 * helpers then quote in their messages, so a range check reports the token just read. Typed
 * readers parse first and range-check second; an empty token means the field is missing. Marks
 * record which token indexes hold levels or ratios, for the geometry text, and echo_ok finishes
 * the echo line and lists any unread tokens.
 */
#include "input/field_reader.hpp"

#include <cmath>
#include <utility>

#include "common/number_text.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/check.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/number_parsing.hpp"
#include "model/national_grid.hpp"

namespace velora {
using namespace literals;

namespace {

// Appended last to every message built by the fail_ helpers.
constexpr std::string_view please_fix = ", kérem javítsa!"_w;

}  // namespace

// Closed ranges read "between lo and hi", open ones "greater than lo and less than hi".
std::string range_detail(double lo, double hi, RangeKind range) {
    if (range == RangeKind::closed) {
        return cat({"a várt tartomány "_w, format_bound(lo), " és "_w, format_bound(hi),
                    " között van"_w});
    }
    return cat({"a várt érték nagyobb, mint "_w, format_bound(lo), " és kisebb, mint "_w,
                format_bound(hi)});
}

FieldReader::FieldReader(std::vector<std::string> tokens, std::string context,
                         std::ostream* echo_out)
    : msg_context(std::move(context)),
      tokens_(std::make_move_iterator(tokens.begin()), std::make_move_iterator(tokens.end())),
      echo_out_(echo_out) {}

void FieldReader::fail_missing(std::string_view name) const {
    throw VLError(cat({"Hiányzó "_w, name, msg_context, please_fix}));
}

void FieldReader::fail_bad(std::string_view name, std::string_view token) const {
    throw VLError(cat({"Hibás "_w, name, msg_context, " (", token, ")", please_fix}));
}

void FieldReader::fail_bad(std::string_view name, std::string_view token,
                           std::string_view detail) const {
    throw VLError(cat({"Hibás "_w, name, msg_context, " (", token, "), ", detail, please_fix}));
}

// Past the end the current token becomes empty and current_is_taken_ false, so callers see an
// empty string and treat it as a missing field; tokens_taken_ counts only real tokens.
std::string FieldReader::read_token() {
    current_is_taken_ = !tokens_.empty();
    if (tokens_.empty()) {
        current_token_.clear();
    } else {
        current_token_ = std::move(tokens_.front());
        tokens_.pop_front();
        ++tokens_taken_;
    }
    return current_token_;
}

void FieldReader::mark_level_or_ratio() {
    VELORA_CHECK(current_is_taken_);
    // The token read last is at index tokens_taken_ - 1: after three reads the mark is index 2.
    const std::size_t index = tokens_taken_ - 1;
    // Repeated marks of the same token are dropped; indexes only grow, so the list stays
    // ascending.
    if (marked_tokens_.empty() || marked_tokens_.back() != index) marked_tokens_.push_back(index);
}

void FieldReader::mark_absent_level_or_ratio() {
    // Placeholders go at the end of the line, so only a field after the
    // last one may be absent.
    VELORA_CHECK(tokens_.empty());
    ++absent_marks_;
}

std::string FieldReader::read_text(std::string_view name) {
    std::string token = read_token();
    if (token.empty()) fail_missing(name);
    return token;
}

double FieldReader::read_number(std::string_view name) {
    read_token();
    return number_from_text(name, current_token_);
}

// The text becomes current_token_, so a failure quotes it even when it did not come from the line.
double FieldReader::number_from_text(std::string_view name, std::string_view text) {
    current_token_.assign(text);
    if (current_token_.empty()) fail_missing(name);
    const std::optional<double> value = parse_decimal(current_token_);
    if (!value) fail_bad(name, current_token_);
    return *value;
}

std::int32_t FieldReader::read_integer(std::string_view name) {
    if (read_token().empty()) fail_missing(name);
    const std::optional<std::int32_t> value = parse_integer(current_token_);
    if (!value) fail_bad(name, current_token_);
    return *value;
}

// Every comparison with NaN is false, so a NaN value fails both the closed and the open test.
bool in_range(double value, double lo, double hi, RangeKind range) noexcept {
    // Written so that NaN fails both kinds of range.
    return range == RangeKind::closed ? (lo <= value && value <= hi) : (lo < value && value < hi);
}

void FieldReader::check_range(std::string_view name, double value, double lo, double hi,
                              RangeKind range) {
    // Quotes current_token_, so the value checked must be the one read last.
    if (!in_range(value, lo, hi, range)) fail_bad(name, current_token_, range_detail(lo, hi, range));
}

double FieldReader::read_number_in(std::string_view name, double lo, double hi,
                                   RangeKind range) {
    const double value = read_number(name);
    check_range(name, value, lo, hi, range);
    return value;
}

std::int32_t FieldReader::read_integer_in(std::string_view name, double lo, double hi,
                                          RangeKind range) {
    const std::int32_t value = read_integer(name);
    // The integer is checked as a double against the same bounds.
    check_range(name, value, lo, hi, range);
    return value;
}

double FieldReader::read_optional_number(std::string_view name, double default_value, double lo,
                                         double hi) {
    // Only an absent field takes the default; a present but bad or out-of-range token still
    // throws, and the range is always closed.
    if (tokens_.empty()) return default_value;
    return read_number_in(name, lo, hi, RangeKind::closed);
}

Point FieldReader::read_point(std::string_view x_name, std::string_view y_name) {
    Point point;
    point.x = read_number(x_name);
    // Saved because reading Y overwrites current_token_, and both the grid message and point_text_
    // need the X text.
    const std::string x_text = current_token_;
    point.y = read_number(y_name);
    point_text_ = cat({x_text, " ", current_token_});

    // Only for points meant_as_national_grid returns true for; other points are returned
    // unchecked.
    if (meant_as_national_grid(point)) {
        const auto outside = [&](std::string_view name, std::string_view token, double lo,
                                 double hi) {
            throw VLError(cat({"Hibás "_w, name, msg_context, " (", token,
                               "), az EOV tartományán kívül esik, a várt tartomány "_w,
                               format_bound(lo), " és "_w, format_bound(hi),
                               " m között van. Felcserélt tengelyekkel megadott koordináta? "
                               "Kérem javítsa!"_w}));
        };
        // X is checked first, so when both are outside the message names X.
        if (point.x < national_grid_x_min_m || point.x > national_grid_x_max_m) {
            outside(x_name, x_text, national_grid_x_min_m, national_grid_x_max_m);
        }
        if (point.y < national_grid_y_min_m || point.y > national_grid_y_max_m) {
            outside(y_name, current_token_, national_grid_y_min_m, national_grid_y_max_m);
        }
    }
    return point;
}

CornerRing FieldReader::read_corners(bool strict) {
    constexpr std::string_view count_name = "sarokszám"_w;
    const std::int32_t count = read_integer(count_name);
    const std::string count_token = current_token_;
    // Zero or a negative count is rejected before any corner is read, so the ring holds at least
    // one corner.
    if (count <= 0) fail_bad(count_name, count_token, "a várt érték 0-nál nagyobb"_w);

    // The declared count is not trusted for reserving memory: each corner
    // must be present on the line before it takes room.
    CornerRing ring;
    // Fields are named from 1: the second corner's are "2. sarokpont X-koordinátája" and "2.
    // sarokpont Y-koordinátája".
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        ring.corners.push_back(read_point(cat({number, ". sarokpont X-koordinátája"_w}),
                                          cat({number, ". sarokpont Y-koordinátája"_w})));
    }
    if (strict && !tokens_.empty()) {
        fail_bad(count_name, count_token, "a sarokpontok után még adat áll a soron"_w);
    }
    // Closes the ring by repeating the first corner: a count of 4 leaves 5 points, while
    // corner_count keeps 4.
    ring.corners.push_back(ring.corners.front());
    ring.corner_count = static_cast<std::uint64_t>(count);
    return ring;
}

void FieldReader::echo_ok() {
    // A quiet run passes no stream, so nothing is written.
    if (echo_out_ == nullptr) return;
    std::ostream& out = *echo_out_;
    out << "OK";
    // Unread tokens are listed comma-separated after OK.
    if (!tokens_.empty()) {
        out << "  (felesleges adatok: ";
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (i > 0) out << ", ";
            out << tokens_[i];
        }
        out << ")";
    }
    end_line(out);
}

}  // namespace velora
