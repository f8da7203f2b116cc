// The maker's version list page: its rows, and which versions count as newer
// than the running program.
#include <QFile>
#include <QTest>

#include "core/version_list.h"

namespace {

// A missing data file stops the run with qFatal, so a missing page is never parsed as if it were
// empty.
QString versionsPage() {
    QFile file(QStringLiteral(WORKBENCH_TEST_DATA "/versions/frissitesek.html"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing version list page");
    return QString::fromUtf8(file.readAll());
}

// Puts each row on its own line inside a tbody, because parseVersionList takes rows only from
// between the body tags.
QString table(const QStringList &rows) {
    return QStringLiteral("<tbody>\n") + rows.join(u'\n') + QStringLiteral("\n</tbody>");
}

// One table row as four lines, a version cell and then a date cell; the default date only fills
// the second cell.
QStringList row(const QString &version, const QString &date = QStringLiteral("2026.10.01.")) {
    return {QStringLiteral("<tr>"), QStringLiteral("<td>%1</td>").arg(version),
            QStringLiteral("<td>%1</td>").arg(date), QStringLiteral("</tr>")};
}

// Captions in list order, so a whole parse result can be checked with one QCOMPARE.
QStringList captions(const QList<VersionEntry> &entries) {
    QStringList result;
    for (const VersionEntry &entry : entries) result.append(entry.caption);
    return result;
}

}  // namespace

class TestVersionList : public QObject {
    Q_OBJECT

private slots:
    void readsTheRowsOfThePage() {
        // Entries come in page order, not sorted: 4.100 comes before 4.26, and 4.9 is last. The
        // caption is "v" followed by the version cell, which is stored without the v.
        const QList<VersionEntry> entries = ::parseVersionList(versionsPage());
        QCOMPARE(captions(entries), (QStringList{"v4.100.00 build 1", "v4.26.10 build 3", "v4.26.09 build 1",
                                                 "v4.9.99 build 7"}));
        QCOMPARE(entries[1].version, QStringLiteral("4.26.10 build 3"));
        QCOMPARE(entries[1].date, QStringLiteral("2026.11.02."));
    }

    void parseVersionList_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("captions");
        // Pages with a missing or unclosed table body, or with no table at all, give an empty list
        // rather than partial rows.
        QTest::newRow("no table body") << "<table><tr>\n<td>4.27</td>\n<td>x</td>\n</table>" << QStringList{};
        QTest::newRow("body never closed") << "<tbody>\n<tr>\n<td>4.27</td>\n<td>x</td>" << QStringList{};
        QTest::newRow("empty page") << "" << QStringList{};
        QTest::newRow("network error page") << "<html><body><h1>404 Not Found</h1></body></html>" << QStringList{};
        // Rows before the opening tag and after the closing tag are ignored, so only 4.27 from
        // inside the body counts.
        QTest::newRow("rows outside the body are not versions")
            << "<tr>\n<td>9.9</td>\n<tbody>\n" + row("4.27").join(u'\n') + "\n</tbody>\n<tr>\n<td>9.8</td>"
            << QStringList{"v4.27"};
        QTest::newRow("row without a version cell is left out")
            << table(QStringList{"<tr>", "<th>Verzió</th>", "</tr>"} + row("4.27")) << QStringList{"v4.27"};
        // A closing body tag directly after the cell still ends the last row.
        QTest::newRow("row at the very end of the body")
            << "<tbody>\n<tr>\n<td>4.27</td></tbody>" << QStringList{"v4.27"};
        // The text of the cell is trimmed, so "  4.27 " gives the caption v4.27.
        QTest::newRow("cell text trimmed") << table(row("  4.27 ")) << QStringList{"v4.27"};
    }

    void parseVersionList() {
        QFETCH(QString, html);
        QFETCH(QStringList, captions);
        // The leading :: selects the free functions instead of this slot and the fetched local
        // that share their names.
        QCOMPARE(::captions(::parseVersionList(html)), captions);
    }

    void newerThan_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("newer");
        // Each row checks one entry against this running caption; the numbers are compared part by
        // part as integers, and the build is the last part.
        const QString running = QStringLiteral("v4.26.09 build 1");
        QTest::newRow("equal caption") << "4.26.09 build 1" << running << false;
        QTest::newRow("later release") << "4.26.10 build 1" << running << true;
        QTest::newRow("earlier release") << "4.26.08 build 9" << running << false;
        QTest::newRow("later build") << "4.26.09 build 2" << running << true;
        QTest::newRow("without build is build 0") << "4.26.09" << running << false;
        QTest::newRow("fourth number is the build") << "4.26.9.2" << running << true;
        QTest::newRow("fourth number equal") << "4.26.9.1" << running << false;
        // 004.026.009 build 001 equals 4.26.9 build 1, so it is not newer.
        QTest::newRow("leading zeros do not count") << "004.026.009 build 001" << running << false;
        QTest::newRow("4.100 is newer than 4.26") << "4.100.00 build 1" << running << true;
        QTest::newRow("4.9 is older than 4.26") << "4.9.99 build 7" << running << false;
        QTest::newRow("later major") << "5" << running << true;
        // A part too large for a 64-bit integer must still count as larger than 9.
        QTest::newRow("numbers beyond 64 bits") << "4.26.100000000000000000000" << running << true;
        QTest::newRow("with its own v") << "v4.27" << running << true;
        QTest::newRow("build word in capitals") << "4.26.09 BUILD 5" << running << true;
        // Any text after the numbers, such as an -rc1 suffix, makes the entry no version, and an
        // entry that is no version is never newer.
        QTest::newRow("pre-release words are no version") << "4.27.00-rc1" << running << false;
        QTest::newRow("text is no version") << "hamarosan" << running << false;
        QTest::newRow("empty is no version") << "" << running << false;
        QTest::newRow("build without a number") << "4.27 build" << running << false;
        // When the running caption is empty or is not a version, no entry counts as newer.
        QTest::newRow("running build without a version: nothing is newer") << "9.99" << "" << false;
        QTest::newRow("running text not a version") << "9.99" << "fejlesztői változat" << false;
    }

    void newerThan() {
        QFETCH(QString, version);
        QFETCH(QString, running);
        QFETCH(bool, newer);
        // The caption gets the v prefix that parsed entries have, and the version field holds the
        // raw text under test.
        const QList<VersionEntry> entries = {{u'v' + version, version, QStringLiteral("2026.10.01.")}};
        QCOMPARE(::newerThan(entries, running).size(), newer ? 1 : 0);
    }

    void newerKeepTheListsOrder() {
        // Of the four entries on the page, only the two newer ones remain, still in page order and
        // with their dates.
        const QList<VersionEntry> newer = ::newerThan(::parseVersionList(versionsPage()), QStringLiteral("v4.26.09 build 1"));
        QCOMPARE(captions(newer), (QStringList{"v4.100.00 build 1", "v4.26.10 build 3"}));
        QCOMPARE(newer[0].date, QStringLiteral("2027.01.15."));
    }

    void onlyOlderOrEqualVersionsGiveAnEmptyList() {
        // Entries that are equal to or older than the running version give an empty result.
        const QList<VersionEntry> entries = ::parseVersionList(table(row("4.26.09 build 1") + row("4.9.99 build 7")));
        QCOMPARE(entries.size(), 2);
        QVERIFY(::newerThan(entries, QStringLiteral("v4.26.09 build 1")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVersionList)
#include "tst_version_list.moc"
