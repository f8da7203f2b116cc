/*
 * Reads a version table from an HTML page line by line, with no HTML parser, and keeps the entries
 * newer than the running version. Version texts become lists of digit strings without leading
 * zeros. compareNumber orders these by length first and then digit by digit, so no number has to
 * fit an integer.
 */
#include "core/version_list.h"

#include <optional>

#include <QRegularExpression>
#include <QStringList>

namespace {

// The text between the first `open` tag and the `close` tag after it.
std::optional<QString> between(const QString &text, QStringView open, QStringView close) {
    const qsizetype start = text.indexOf(open);
    if (start < 0) return std::nullopt;
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from);
    if (end < 0) return std::nullopt;
    return text.mid(from, end - from);
}

// The line is trimmed before the search and the content after it, so indentation and padding
// inside the cell make no difference; a line without a cell gives an empty text.
QString cell(const QString &line) {
    return between(line.trimmed(), u"<td>", u"</td>").value_or(QString()).trimmed();
}

// A version's numbers, each without its leading zeros, so that numbers of
// any length compare as the longer one first, then digit by digit.
using VersionNumbers = QStringList;

std::optional<VersionNumbers> versionNumbers(const QString &text) {
    static const QRegularExpression shape(
        QStringLiteral("^[vV]?([0-9]+(?:\\.[0-9]+)*)(?:\\s+build\\s+([0-9]+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    VersionNumbers numbers = match.captured(1).split(u'.');
    if (match.hasCaptured(2)) {
        while (numbers.size() < 3) numbers.append(QStringLiteral("0"));
        numbers.append(match.captured(2));
    }
    for (QString &number : numbers) {
        qsizetype zeros = 0;
        while (zeros + 1 < number.size() && number[zeros] == u'0') ++zeros;
        number.remove(0, zeros);
    }
    return numbers;
}

int compareNumber(const QString &a, const QString &b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b);
}

// Missing numbers count as 0: 4.26 equals 4.26.0 build 0.
bool isNewer(const VersionNumbers &candidate, const VersionNumbers &running) {
    const qsizetype count = qMax(candidate.size(), running.size());
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < count; ++i) {
        const int order = compareNumber(i < candidate.size() ? candidate[i] : zero,
                                        i < running.size() ? running[i] : zero);
        // The first position that differs decides: 4.100 against 4.26 compares "100" with "26",
        // and the longer one wins.
        if (order != 0) return order > 0;
    }
    return false;
}

}  // namespace

QList<VersionEntry> parseVersionList(const QString &html) {
    QList<VersionEntry> entries;
    const std::optional<QString> body = between(html, u"<tbody>", u"</tbody>");
    if (!body) return entries;
    const QStringList lines = body->split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(u"<tr>")) continue;
        // The version and the date sit on the next two lines; a "<tr>" on the body's last line has
        // no version and is skipped.
        const QString version = i + 1 < lines.size() ? cell(lines[i + 1]) : QString();
        if (version.isEmpty()) continue;
        const QString date = i + 2 < lines.size() ? cell(lines[i + 2]) : QString();
        entries.append({u'v' + version, version, date});
    }
    return entries;
}

QList<VersionEntry> newerThan(const QList<VersionEntry> &entries, const QString &running) {
    QList<VersionEntry> newer;
    const std::optional<VersionNumbers> runningNumbers = versionNumbers(running);
    if (!runningNumbers) return newer;
    for (const VersionEntry &entry : entries) {
        const std::optional<VersionNumbers> numbers = versionNumbers(entry.version);
        if (numbers && isNewer(*numbers, *runningNumbers)) newer.append(entry);
    }
    return newer;
}
