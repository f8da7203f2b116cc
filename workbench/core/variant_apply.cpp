#include "core/variant_apply.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/file_names.hpp"
#include "core/cp1250.h"
#include "input/input_reader.hpp"
#include "input/number_parsing.hpp"
#include "input/site_reading.hpp"

namespace {

// The reader's limits of a sound power value: a single one lies strictly
// inside, a band value may touch them.
constexpr double power_min_db = 0.0;
constexpr double power_max_db = 194.0;
constexpr int max_level_decimals = 2;
constexpr int max_ratio_decimals = 3;

struct TextLine {
    int start = 0;   // in the whole text
    int length = 0;  // without the line end
};

// The lines as the engine's reader splits them: LF, CR LF and a lone CR each
// end one; a last line without an end counts, an empty text has none.
std::vector<TextLine> splitTextLines(QStringView text) {
    std::vector<TextLine> lines;
    int start = 0;
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c != u'\n' && c != u'\r') continue;
        lines.push_back({start, at - start});
        if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
        start = at + 1;
    }
    if (start < text.size()) lines.push_back({start, static_cast<int>(text.size()) - start});
    return lines;
}

// The reader gets the text as UTF-8, which it turns into Windows-1250 one
// byte per character (a character the code page lacks becoming '?'), so a
// byte offset in its line counts characters of the editor's line. A
// character beyond U+FFFF takes two UTF-16 units.
int columnOfByte(QStringView line, std::size_t byte_offset) {
    int column = 0;
    for (std::size_t characters = 0; characters < byte_offset && column < line.size(); ++characters) {
        const bool pair = line[column].isHighSurrogate() && column + 1 < line.size()
                          && line[column + 1].isLowSurrogate();
        column += pair ? 2 : 1;
    }
    return column;
}

struct WrittenNumber {
    QChar decimal_sign = u',';
    bool has_sign = false;
    int decimals = 0;
};

// How a number token is written; an exponent form tells no decimals.
WrittenNumber writtenNumber(std::string_view token, QChar fallback_sign) {
    WrittenNumber written;
    written.decimal_sign = fallback_sign;
    const std::size_t sign_at = token.find_first_of(".,");
    if (sign_at == std::string_view::npos) return written;
    written.has_sign = true;
    written.decimal_sign = QLatin1Char(token[sign_at]);
    std::size_t at = sign_at + 1;
    while (at < token.size() && token[at] >= '0' && token[at] <= '9') ++at;
    written.decimals = static_cast<int>(at - sign_at - 1);
    return written;
}

// At least `min_decimals`, more only while the value needs them, up to
// `max_decimals`; never "-0".
QString formatNumber(double value, int min_decimals, int max_decimals, QChar decimal_sign) {
    int decimals = min_decimals;
    const double tolerance = 1e-9 * std::max(1.0, std::abs(value));
    while (decimals < max_decimals) {
        const double scale = std::pow(10.0, decimals);
        if (std::abs(std::round(value * scale) / scale - value) <= tolerance) break;
        ++decimals;
    }
    QString text = QString::number(value, 'f', decimals);
    const bool zero = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'-' || c == u'0' || c == u'.';
    });
    if (zero && text.startsWith(u'-')) text.remove(0, 1);
    text.replace(u'.', decimal_sign);
    return text;
}

QString shownId(const std::string &id) { return fromCp1250(QByteArrayView(id.data(), qsizetype(id.size()))); }

QString sourceSentence(const std::string &id, const QString &rest) {
    return QStringLiteral("A(z) '%1' %2").arg(shownId(id), rest);
}

struct LineView {
    const std::string *engine_line = nullptr;  // Windows-1250, as the reader took it
    QStringView text;                          // the editor's line
    int number = 0;                            // 0-based
};

struct SourcePlan {
    std::vector<InputTextEdit> edits;
    std::optional<QString> refusal;
};

InputTextEdit replacement(const LineView &line, const velora::TokenSpan &span, QString text) {
    const int column = columnOfByte(line.text, span.start);
    const int end = columnOfByte(line.text, span.start + span.length);
    return {line.number, column, end - column, std::move(text)};
}

// The line's decimal sign as its first number with one shows it.
QChar lineDecimalSign(const LineView &line, const std::vector<velora::TokenSpan> &spans) {
    for (std::size_t t = 1; t < spans.size(); ++t) {
        const std::string_view token =
            std::string_view(*line.engine_line).substr(spans[t].start, spans[t].length);
        if (!velora::parse_decimal(token)) continue;
        const WrittenNumber written = writtenNumber(token, u',');
        if (written.has_sign) return written.decimal_sign;
    }
    // The decimal comma, as Hungarian inputs are written.
    return u',';
}

SourcePlan planSource(const velora::Source &source, const velora::SourceChange &change,
                      const LineView &line) {
    SourcePlan plan;
    const velora::Source::EnteredNumbers &numbers = source.entered_numbers;
    const std::vector<velora::TokenSpan> spans = velora::line_token_spans(*line.engine_line);
    const auto tokenText = [&](std::size_t token) {
        return std::string_view(*line.engine_line).substr(spans[token].start, spans[token].length);
    };
    const auto refuse = [&](const QString &rest) {
        plan.edits.clear();
        plan.refusal = sourceSentence(source.id, rest);
        return plan;
    };
    const bool sets_level = change.level_change_db && *change.level_change_db != 0.0;
    if (!sets_level && !change.ratio_pct && !change.switched_off) return plan;
    const QChar line_sign = lineDecimalSign(line, spans);
    if (numbers.level_tokens.empty()) {
        return refuse(QStringLiteral("forrás sora túl hosszú ahhoz, hogy a számai átírhatók legyenek."));
    }

    if (sets_level) {
        const double change_db = *change.level_change_db;
        if (!std::isfinite(change_db)) return refuse(QStringLiteral("forrás szintváltozása nem szám."));
        // A single value follows a number (a height), band values follow
        // their spectrum's tag, which is none. (The engine's spectrum header
        // cannot be included beside Qt, whose "slots" it uses as a name.)
        const bool spectrum = !velora::parse_decimal(tokenText(numbers.level_tokens.front() - 1u));
        for (const std::uint16_t token : numbers.level_tokens) {
            const std::string_view written_text = tokenText(token);
            const WrittenNumber written = writtenNumber(written_text, line_sign);
            const double level_db = *velora::parse_decimal(written_text) + change_db;
            const QString text = formatNumber(level_db, written.decimals, max_level_decimals,
                                              written.decimal_sign);
            // What the reader will take from the new text, checked as it checks it.
            const double read_db = *velora::parse_decimal(toCp1250(text).toStdString());
            const bool inside = spectrum ? power_min_db <= read_db && read_db <= power_max_db
                                         : power_min_db < read_db && read_db < power_max_db;
            if (!inside) {
                return refuse(QStringLiteral(
                    "forrás hangteljesítményszintje a változtatással (%1) kiesne a 0 és 194 dB "
                    "közötti tartományból.").arg(text));
            }
            plan.edits.push_back(replacement(line, spans[token], text));
        }
    }

    std::optional<double> ratio_pct = change.ratio_pct;
    if (change.switched_off) ratio_pct = 0.0;
    if (ratio_pct) {
        if (!(*ratio_pct >= 0.0 && *ratio_pct <= 100.0)) {
            return refuse(QStringLiteral("forrás működési aránya 0 és 100 % között lehet."));
        }
        if (numbers.ratio_token) {
            const WrittenNumber written = writtenNumber(tokenText(*numbers.ratio_token), line_sign);
            plan.edits.push_back(replacement(
                line, spans[*numbers.ratio_token],
                formatNumber(*ratio_pct, written.decimals, max_ratio_decimals, written.decimal_sign)));
        } else if (numbers.ratio_left_out) {
            const velora::TokenSpan &last = spans.back();
            const velora::TokenSpan end{last.start + last.length, 0};
            plan.edits.push_back(replacement(
                line, end,
                u' ' + formatNumber(*ratio_pct, 0, max_ratio_decimals, line_sign)));
        } else {
            return refuse(QStringLiteral(
                "vonalforrás régi formátumú sorában nincs működési időarány, így az nem írható be."));
        }
    }
    // A number written as it already stands is no edit.
    std::erase_if(plan.edits, [&](const InputTextEdit &edit) {
        return edit.length > 0 && line.text.mid(edit.column, edit.length) == edit.text;
    });
    return plan;
}

}  // namespace

VariantApplyPlan planVariantApply(const QString &inputText, const QString &inputPath,
                                  const std::vector<velora::SourceChange> &changes) {
    VariantApplyPlan plan;
    const QByteArray bytes = inputText.toUtf8();
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A project not saved yet has no folder: its includes are looked for in
    // one that is not there, so that none is picked up by chance.
    const QString projectPath =
        inputPath.isEmpty() ? QDir::rootPath() + QStringLiteral("velora4-nem-mentett/nevtelen.inp")
                            : inputPath;
    const std::string path = QFile::encodeName(projectPath).toStdString();

    velora::SiteReadOptions options;
    options.mode = velora::RunMode::rech;
    options.report_missing_data = false;
    const velora::SiteReading reading = velora::read_site_text(content, path, options);
    if (reading.error) {
        plan.refusals << QStringLiteral("A bemenet hibás, ezért a változat nem írható be: %1")
                             .arg(fromCp1250(QByteArrayView(reading.error->message.data(),
                                                            qsizetype(reading.error->message.size()))));
        return plan;
    }

    // The reader's own lines, so that token offsets are its own.
    const velora::InputLines engine_lines = velora::split_input_text(content, "");
    // A byte-order mark at the start is no character of the reader's line.
    const bool leading_mark = inputText.startsWith(QChar(0xFEFF));
    const std::vector<TextLine> text_lines = splitTextLines(inputText);
    const std::vector<velora::Source> &sources = reading.model.sources;

    const auto carriersOf = [&](const std::string &id) {
        std::vector<std::size_t> carriers;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            if (sources[s].id == id) carriers.push_back(s);
        }
        return carriers;
    };
    // A source listed twice has no one meaning: neither listing is written.
    std::map<std::size_t, int> listings;
    for (const velora::SourceChange &change : changes) {
        const std::vector<std::size_t> carriers = carriersOf(change.source_id);
        if (carriers.size() == 1) ++listings[carriers.front()];
    }

    std::set<std::size_t> refused_twice;
    for (const velora::SourceChange &change : changes) {
        const std::vector<std::size_t> carriers = carriersOf(change.source_id);
        if (carriers.empty()) {
            plan.refusals << sourceSentence(change.source_id,
                                            QStringLiteral("forrás nem szerepel a bemenetben."));
            continue;
        }
        if (carriers.size() > 1) {
            plan.refusals << sourceSentence(
                change.source_id,
                QStringLiteral("azonosítót több forrás is viseli, a változtatás nem egyértelmű."));
            continue;
        }
        const velora::Source &source = sources[carriers.front()];
        if (listings[carriers.front()] > 1) {
            if (refused_twice.insert(carriers.front()).second) {
                plan.refusals << sourceSentence(
                    change.source_id, QStringLiteral("forrás többször szerepel a változatban."));
            }
            continue;
        }
        if (source.origin.file != 0) {
            const std::string &file = reading.files[source.origin.file];
            plan.refusals << sourceSentence(
                change.source_id,
                QStringLiteral("forrás a(z) %1 fájlban van megadva, ott írható át.")
                    .arg(QFile::decodeName(QByteArray::fromStdString(
                        std::string(velora::file_name_part(file))))));
            continue;
        }
        const std::size_t index = source.origin.line - 1;
        if (index >= engine_lines.lines.size() || index >= text_lines.size()) {
            // The reader's lines and the text's are split alike; this
            // would be our own fault, and no edit is better than a wrong one.
            plan.refusals << sourceSentence(change.source_id,
                                            QStringLiteral("forrás sora nem található a szövegben."));
            continue;
        }
        const TextLine &text_line = text_lines[index];
        LineView line{&engine_lines.lines[index],
                      QStringView(inputText).mid(text_line.start, text_line.length), int(index)};
        if (index == 0 && leading_mark) line.text = line.text.mid(1);
        SourcePlan planned_source = planSource(source, change, line);
        if (planned_source.refusal) {
            plan.refusals << *planned_source.refusal;
            continue;
        }
        if (index == 0 && leading_mark) {
            for (InputTextEdit &edit : planned_source.edits) edit.column += 1;
        }
        plan.edits.insert(plan.edits.end(), planned_source.edits.begin(), planned_source.edits.end());
    }
    std::sort(plan.edits.begin(), plan.edits.end(), [](const InputTextEdit &a, const InputTextEdit &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return plan;
}

QString applyInputEdits(const QString &text, const std::vector<InputTextEdit> &edits) {
    const std::vector<TextLine> lines = splitTextLines(text);
    QString edited = text;
    // From the end, so that earlier positions stay where they were.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        if (edit->line < 0 || edit->line >= int(lines.size())) continue;
        const TextLine &line = lines[edit->line];
        if (edit->column < 0 || edit->column + edit->length > line.length) continue;
        edited.replace(line.start + edit->column, edit->length, edit->text);
    }
    return edited;
}
