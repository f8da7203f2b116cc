#include "core/input_scan.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isFieldBreak(QChar c) { return c == u' ' || c == u'\t'; }

// An optional sign and decimal digits, the whole text, in 64 bits so that a
// range near the 32-bit limit cannot wrap around while it is counted.
std::optional<qint64> parseInteger(const QString &text) {
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom || text.size() > digitsFrom + 18) return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    }
    return text.toLongLong();
}

QString lineContext(qsizetype lineIndex) {
    return QStringLiteral("ZREC, %1. sor: ").arg(lineIndex + 1);
}

}  // namespace

std::optional<double> parseInputNumber(const QString &text) {
    std::string normalised;
    normalised.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' ||
                             u == u',' || u == u'e' || u == u'E';
        if (!allowed) return std::nullopt;
        normalised.push_back(u == u',' ? '.' : static_cast<char>(u));
    }
    // from_chars ignores the locale (the workbench runs in the user's, whose
    // decimal mark may be ','), but it takes no '+': one in front is dropped
    // unless another sign follows, which the engine's strtod refuses too.
    std::size_t from = 0;
    if (!normalised.empty() && normalised[0] == '+') {
        if (normalised.size() > 1 && (normalised[1] == '+' || normalised[1] == '-')) return std::nullopt;
        from = 1;
    }
    if (from == normalised.size()) return std::nullopt;
    const char *begin = normalised.data() + from;
    const char *end = normalised.data() + normalised.size();
    double value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString notANumberText(const QString &text) {
    return QStringLiteral("'%1' nem érvényes lebegőpontos érték").arg(text);
}

QString notAnIntegerText(const QString &text) {
    return QStringLiteral("'%1' nem érvényes egész érték").arg(text);
}

QString nextField(QString &rest) {
    qsizetype start = 0;
    while (start < rest.size() && isFieldBreak(rest[start])) ++start;
    qsizetype end = start;
    while (end < rest.size() && !isFieldBreak(rest[end])) ++end;
    const QString field = rest.mid(start, end - start);
    rest.remove(0, end);
    return field;
}

QStringList expandHeights(const QString &field, QString *error) {
    const qsizetype slash = field.indexOf(u'/');
    if (slash < 0) return {field};

    // The dash after the first character, so that "-5" can stand for a.
    const qsizetype dash = field.indexOf(u'-', 1);
    const bool dashBeforeSlash = dash >= 0 && dash < slash;
    const QString firstText = dashBeforeSlash ? field.left(dash) : field.left(slash);
    const QString lastText = dashBeforeSlash ? field.mid(dash + 1, slash - dash - 1) : QString();
    const QString stepText = field.mid(slash + 1);

    for (const QString &number : {firstText, lastText, stepText}) {
        if (!parseInteger(number)) {
            if (error) *error = notAnIntegerText(number);
            return {};
        }
    }
    const qint64 first = *parseInteger(firstText);
    const qint64 last = *parseInteger(lastText);
    const qint64 step = *parseInteger(stepText);
    if (step < 1) {
        // A step of 0 would count for ever, a negative one away from b.
        if (error) {
            *error = QStringLiteral("A magassági szintek lépésköze nem lehet 1-nél kisebb: '%1'")
                         .arg(stepText);
        }
        return {};
    }

    // The engine takes heights up to 10000 m in whole metres at the finest,
    // so a longer list is a typing error; filling it would hang the window.
    constexpr qint64 maxHeights = 10001;
    if (last >= first && (last - first) / step + 1 > maxHeights) {
        if (error) *error = QStringLiteral("Túl sok magassági szint: '%1'").arg(field);
        return {};
    }
    QStringList heights;
    for (qint64 height = first; height <= last; height += step) heights.append(QString::number(height));
    return heights;
}

QString heightSuffix(const QString &chosenText, int itemCount) {
    if (chosenText.isEmpty() || itemCount == 1) return QString();
    return QLatin1Char('-') + chosenText;
}

int reselectedHeight(int rememberedIndex, int itemCount) {
    if (rememberedIndex >= 0 && rememberedIndex < itemCount) return rememberedIndex;
    return itemCount > 0 ? 0 : -1;
}

ScanResult scanInput(const QStringList &lines) {
    ScanResult result;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines[index];
        if (line.startsWith(QLatin1String("ZREC"))) {
            QString rest = line.mid(5);
            nextField(rest);
            const QString yText = nextField(rest);
            nextField(rest);
            const QString dyText = nextField(rest);
            const QString heightText = nextField(rest);

            const std::optional<double> y = parseInputNumber(yText);
            if (!y) {
                result.error = lineContext(index) + notANumberText(yText);
                return result;
            }
            result.REC_y = y;
            const std::optional<double> dy = parseInputNumber(dyText);
            if (!dy) {
                result.error = lineContext(index) + notANumberText(dyText);
                return result;
            }
            result.REC_dy = dy;
            QString heightError;
            const QStringList heights = expandHeights(heightText, &heightError);
            if (!heightError.isEmpty()) {
                result.error = lineContext(index) + heightError;
                return result;
            }
            result.heights.append(heights);
            result.lehetREC = true;
        } else if (line.startsWith(QLatin1String("ZVIP"))) {
            result.lehetVIP = true;
        }
    }
    return result;
}
