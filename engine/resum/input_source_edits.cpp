#include "resum/input_source_edits.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "common/file_names.hpp"
#include "common/number_text.hpp"
#include "common/text_encoding.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/input_reader.hpp"
#include "input/level_reader.hpp"
#include "input/number_parsing.hpp"
#include "input/site_reading.hpp"
#include "model/operating_ratio.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr int max_level_decimals = 2;
constexpr int max_ratio_decimals = 3;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

struct TextLine {
    std::size_t start = 0;   // in the whole text
    std::size_t length = 0;  // without the line end
};

// The lines as the engine's reader splits them: LF, CR LF and a lone CR each
// end one; a last line without an end counts, an empty text has none.
std::vector<TextLine> split_text_lines(std::string_view text) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '\n' && c != '\r') continue;
        lines.push_back({start, at - start});
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        start = at + 1;
    }
    if (start < text.size()) lines.push_back({start, text.size() - start});
    return lines;
}

// The reader turns UTF-8 into Windows-1250 one byte per character (a
// character the code page lacks becoming '?', a broken byte after a
// byte-order mark one '?' each) and takes anything else as it is, so the
// reader's byte `offset` in a line lies where that many characters of the
// text's own line end.
std::size_t byte_of_offset(std::string_view line, std::size_t offset, bool utf8) {
    if (!utf8) return std::min(offset, line.size());
    std::size_t at = 0;
    for (std::size_t characters = 0; characters < offset && at < line.size(); ++characters) {
        const Utf8Step step = decode_utf8_at(line, at);
        at += step.length == 0 ? 1 : step.length;
    }
    return at;
}

struct WrittenNumber {
    char decimal_sign = ',';
    bool has_sign = false;
    int decimals = 0;
};

// How a number word is written; an exponent form tells no decimals.
WrittenNumber written_number(std::string_view word, char fallback_sign) {
    WrittenNumber written;
    written.decimal_sign = fallback_sign;
    const std::size_t sign_at = word.find_first_of(".,");
    if (sign_at == std::string_view::npos) return written;
    written.has_sign = true;
    written.decimal_sign = word[sign_at];
    std::size_t at = sign_at + 1;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9') ++at;
    written.decimals = static_cast<int>(at - sign_at - 1);
    return written;
}

// At least `min_decimals`, more only while the value needs them, up to
// `max_decimals`; never "-0".
std::string format_number(double value, int min_decimals, int max_decimals, char decimal_sign) {
    int decimals = min_decimals;
    const double tolerance = 1e-9 * std::max(1.0, std::abs(value));
    while (decimals < max_decimals) {
        const double scale = std::pow(10.0, decimals);
        if (std::abs(std::round(value * scale) / scale - value) <= tolerance) break;
        ++decimals;
    }
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    const bool zero = text.find_first_not_of("-0.") == std::string::npos;
    if (zero && !text.empty() && text.front() == '-') text.erase(0, 1);
    std::replace(text.begin(), text.end(), '.', decimal_sign);
    return text;
}

std::string source_sentence(const std::string& id, std::string_view rest) {
    return cat({"A(z) '", id, "' ", rest});
}

// One source line: the reader's words and where they lie in the text.
struct LineView {
    const std::string* reader_line = nullptr;  // Windows-1250, as the reader took it
    std::string_view text;                     // the text's own line, its bytes
    std::size_t start = 0;                     // of `text` in the whole text
    std::size_t number = 0;                    // 0-based
    std::size_t mark = 0;                      // bytes of a byte-order mark before the reader's line
    bool utf8 = false;
};

struct SourcePlan {
    std::vector<InputTextEdit> edits;
    std::optional<std::string> refusal;
};

InputTextEdit replacement(const LineView& line, const TokenSpan& span, std::string text) {
    const std::string_view own = line.text.substr(line.mark);
    const std::size_t column = line.mark + byte_of_offset(own, span.start, line.utf8);
    const std::size_t end = line.mark + byte_of_offset(own, span.start + span.length, line.utf8);
    return {line.number, column, line.start + column, end - column, std::move(text)};
}

// The line's decimal sign as its first number with one shows it.
char line_decimal_sign(const LineView& line, const std::vector<TokenSpan>& spans) {
    for (std::size_t t = 1; t < spans.size(); ++t) {
        const std::string_view word = std::string_view(*line.reader_line).substr(spans[t].start, spans[t].length);
        if (!parse_decimal(word)) continue;
        const WrittenNumber written = written_number(word, ',');
        if (written.has_sign) return written.decimal_sign;
    }
    // The decimal comma, as Hungarian inputs are written.
    return ',';
}

SourcePlan plan_source(const Source& source, const SourceChange& change, const LineView& line) {
    SourcePlan plan;
    const Source::EnteredNumbers& numbers = source.entered_numbers;
    const std::vector<TokenSpan> spans = line_token_spans(*line.reader_line);
    const auto word_of = [&](std::size_t token) {
        return std::string_view(*line.reader_line).substr(spans[token].start, spans[token].length);
    };
    const auto refuse = [&](std::string_view rest) {
        plan.edits.clear();
        plan.refusal = source_sentence(source.id, rest);
        return plan;
    };
    const bool sets_level = change.level_change_db && *change.level_change_db != 0.0;
    if (!sets_level && !change.ratio_pct && !change.switched_off) return plan;
    const char line_sign = line_decimal_sign(line, spans);
    if (numbers.level_tokens.empty()) {
        return refuse("forrás sora túl hosszú ahhoz, hogy a számai átírhatók legyenek."_w);
    }

    if (sets_level) {
        const double change_db = *change.level_change_db;
        if (!std::isfinite(change_db)) return refuse("forrás szintváltozása nem szám."_w);
        // A single value follows a number (a height), band values follow
        // their spectrum's tag, which is none.
        const bool spectrum = !parse_decimal(word_of(numbers.level_tokens.front() - 1u));
        for (const std::uint16_t token : numbers.level_tokens) {
            const std::string_view written_text = word_of(token);
            const WrittenNumber written = written_number(written_text, line_sign);
            const double level_db = *parse_decimal(written_text) + change_db;
            std::string text = format_number(level_db, written.decimals, max_level_decimals, written.decimal_sign);
            // What the reader will take from the new text, checked as it checks it.
            if (!sound_power_accepted(*parse_decimal(text), spectrum)) {
                const LevelLimits limits = sound_power_limits(spectrum);
                return refuse(cat({"forrás hangteljesítményszintje a változtatással ("_w, text, ") kiesne a "_w,
                                   format_bound(limits.lo_db), " és "_w, format_bound(limits.hi_db),
                                   " dB közötti tartományból."_w}));
            }
            plan.edits.push_back(replacement(line, spans[token], std::move(text)));
        }
    }

    std::optional<double> ratio_pct = change.ratio_pct;
    if (change.switched_off) ratio_pct = 0.0;
    if (ratio_pct) {
        if (!operating_ratio_accepted(*ratio_pct)) {
            return refuse(cat({"forrás működési aránya "_w, format_bound(operating_ratio_min_pct), " és "_w,
                               format_bound(operating_ratio_max_pct), " % között lehet."_w}));
        }
        if (numbers.ratio_token) {
            const WrittenNumber written = written_number(word_of(*numbers.ratio_token), line_sign);
            plan.edits.push_back(
                replacement(line, spans[*numbers.ratio_token],
                            format_number(*ratio_pct, written.decimals, max_ratio_decimals, written.decimal_sign)));
        } else if (numbers.ratio_left_out) {
            const TokenSpan& last = spans.back();
            const TokenSpan end{last.start + last.length, 0};
            plan.edits.push_back(
                replacement(line, end, " " + format_number(*ratio_pct, 0, max_ratio_decimals, line_sign)));
        } else {
            return refuse("vonalforrás régi formátumú sorában nincs működési időarány, így az nem írható be."_w);
        }
    }
    // A number written as it already stands is no edit.
    std::erase_if(plan.edits, [&](const InputTextEdit& edit) {
        return edit.length > 0 && line.text.substr(edit.column, edit.length) == edit.text;
    });
    return plan;
}

}  // namespace

InputEditPlan plan_source_edits(std::string_view input_bytes, const std::string& input_path,
                                const std::vector<SourceChange>& changes) {
    InputEditPlan plan;
    SiteReadOptions options;
    options.mode = RunMode::rech;
    options.report_missing_data = false;
    const SiteReading reading = read_site_text(input_bytes, input_path, options);
    if (reading.error) {
        plan.refusals.push_back(
            cat({"A bemenet hibás, ezért a változat nem írható be: "_w, reading.error->message}));
        return plan;
    }

    // The reader's own lines, so that word offsets are its own.
    const InputLines reader_lines = split_input_text(input_bytes, "");
    const bool marked = input_bytes.starts_with(byte_order_mark);
    const bool utf8 = marked || is_valid_utf8(input_bytes);
    const std::vector<TextLine> text_lines = split_text_lines(input_bytes);
    const std::vector<Source>& sources = reading.model.sources;

    const auto carriers_of = [&](const std::string& id) {
        std::vector<std::size_t> carriers;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            if (sources[s].id == id) carriers.push_back(s);
        }
        return carriers;
    };
    // A source listed twice has no one meaning: neither listing is written.
    std::map<std::size_t, int> listings;
    for (const SourceChange& change : changes) {
        const std::vector<std::size_t> carriers = carriers_of(change.source_id);
        if (carriers.size() == 1) ++listings[carriers.front()];
    }

    std::set<std::size_t> refused_twice;
    for (const SourceChange& change : changes) {
        const std::vector<std::size_t> carriers = carriers_of(change.source_id);
        if (carriers.empty()) {
            plan.refusals.push_back(source_sentence(change.source_id, "forrás nem szerepel a bemenetben."_w));
            continue;
        }
        if (carriers.size() > 1) {
            plan.refusals.push_back(source_sentence(
                change.source_id, "azonosítót több forrás is viseli, a változtatás nem egyértelmű."_w));
            continue;
        }
        const Source& source = sources[carriers.front()];
        if (listings[carriers.front()] > 1) {
            if (refused_twice.insert(carriers.front()).second) {
                plan.refusals.push_back(
                    source_sentence(change.source_id, "forrás többször szerepel a változatban."_w));
            }
            continue;
        }
        if (source.origin.file != 0) {
            plan.refusals.push_back(source_sentence(
                change.source_id, cat({"forrás a(z) "_w, shown_file_name(reading.files[source.origin.file]),
                                       " fájlban van megadva, ott írható át."_w})));
            continue;
        }
        const std::size_t index = source.origin.line - 1;
        if (index >= reader_lines.lines.size() || index >= text_lines.size()) {
            // The reader's lines and the text's are split alike; this
            // would be our own fault, and no edit is better than a wrong one.
            plan.refusals.push_back(source_sentence(change.source_id, "forrás sora nem található a szövegben."_w));
            continue;
        }
        const TextLine& text_line = text_lines[index];
        const LineView line{&reader_lines.lines[index], input_bytes.substr(text_line.start, text_line.length),
                            text_line.start, index, index == 0 && marked ? byte_order_mark.size() : 0, utf8};
        SourcePlan planned = plan_source(source, change, line);
        if (planned.refusal) {
            plan.refusals.push_back(std::move(*planned.refusal));
            continue;
        }
        plan.edits.insert(plan.edits.end(), planned.edits.begin(), planned.edits.end());
    }
    std::sort(plan.edits.begin(), plan.edits.end(),
              [](const InputTextEdit& a, const InputTextEdit& b) { return a.at < b.at; });
    return plan;
}

std::string apply_input_edits(std::string_view input_bytes, const std::vector<InputTextEdit>& edits) {
    std::string edited(input_bytes);
    // From the end, so that earlier positions stay where they were.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        if (edit->at > edited.size() || edit->length > edited.size() - edit->at) continue;
        edited.replace(edit->at, edit->length, edit->text);
    }
    return edited;
}

}  // namespace velora
