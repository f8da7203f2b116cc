// The scan behind "Számítás": which runs the input allows, the grid's
// numbers and the height chooser's items.
#include <QTest>

#include <cmath>
#include <limits>
#include <string>

#include "core/input_scan.h"
#include "input/number_parsing.hpp"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

double valueOr(const std::optional<double> &value) { return value ? *value : none; }

bool sameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

class TestInputScan : public QObject {
    Q_OBJECT

private slots:
    void nextField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rest");
        QTest::newRow("blank separated") << "1000 800" << "1000" << " 800";
        QTest::newRow("leading blanks and tabs") << " \t 1000\t800" << "1000" << "\t800";
        QTest::newRow("last field") << "  4" << "4" << "";
        QTest::newRow("nothing left") << " \t " << "" << "";
        QTest::newRow("other characters belong to the field") << "a,b;c#d e" << "a,b;c#d" << " e";
    }

    void nextField() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, rest);
        QString remaining = text;
        // The call is qualified with :: because an unqualified nextField inside this class would
        // name the test slot itself rather than the function under test.
        QCOMPARE(::nextField(remaining), field);
        QCOMPARE(remaining, rest);
    }

    // recY is the second number after ZREC and recDy the fourth, so "ZREC 1000 800 10 2,5 4" gives
    // 800 and 2.5; the fifth field feeds the height list, and a NaN column means the scan set no
    // value.
    void scanInput_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("lehetVIP");
        QTest::addColumn<bool>("lehetREC");
        QTest::addColumn<double>("recY");
        QTest::addColumn<double>("recDy");
        QTest::addColumn<QStringList>("heights");
        QTest::addColumn<QString>("error");

        // A command counts only at the very start of a line: the "# ZREC" line and the ZVIP line
        // indented by one blank enable nothing, ZPOF enables neither run, and the empty line is no
        // error.
        QTest::newRow("neither")
            << QStringList{"ZPOF P1 100 200", "# ZREC 1000 800 10 10 4", " ZVIP V1 1 2 3", ""}
            << false << false << none << none << QStringList{} << "";
        QTest::newRow("commands are upper case only")
            << QStringList{"zrec 1000 800 10 10 4", "Zvip V1 1 2 3"} << false << false << none << none
            << QStringList{} << "";
        QTest::newRow("grid") << QStringList{"ZREC 1000 800 10 10 4"} << false << true << 800.0 << 10.0
                              << QStringList{"4"} << "";
        // Fields after the height field are ignored, and any mix of tabs and blanks separates
        // fields.
        QTest::newRow("tabs and blanks")
            << QStringList{"ZREC\t1000 \t 800\t\t10   2,5\t4 650000 240000"} << false << true << 800.0
            << 2.5 << QStringList{"4"} << "";
        QTest::newRow("observation points") << QStringList{"ZVIP V1 100 200 4"} << true << false << none
                                            << none << QStringList{} << "";
        QTest::newRow("both, comma and point decimals")
            << QStringList{"ZVIP V1 100 200 4", "ZREC 1000 800,5 10 2.5 4"} << true << true << 800.5
            << 2.5 << QStringList{"4"} << "";
        QTest::newRow("zero extent still allows the grid buttons")
            << QStringList{"ZREC 1000 0 10 10 4"} << false << true << 0.0 << 10.0 << QStringList{"4"}
            << "";
        QTest::newRow("height range") << QStringList{"ZREC 1000 800 10 10 1-5/2"} << false << true
                                      << 800.0 << 10.0 << QStringList{"1", "3", "5"} << "";
        // Heights of every ZREC line are appended in order, duplicates kept, so "4" then "2-4/2"
        // gives 4, 2, 4, while recY and recDy take the later line's 400 and 5.
        QTest::newRow("second grid line adds heights, its numbers win")
            << QStringList{"ZREC 1000 800 10 10 4", "ZREC 500 400 5 5 2-4/2"} << false << true << 400.0
            << 5.0 << QStringList{"4", "2", "4"} << "";
        QTest::newRow("Y extent not a number")
            << QStringList{"ZVIP V1 1 2 3", "ZREC 1000 800x 10 10 4", "ZREC 1000 800 10 10 4"} << true
            << false << none << none << QStringList{} << "ZREC, 2. sor: '800x' nem érvényes lebegőpontos érték";
        // The spacing "1O" ends in a letter. The Y extent read earlier on the same line stays at
        // 800, and the ZVIP line after the error is never reached, so lehetVIP stays false.
        QTest::newRow("spacing not a number stops before later lines")
            << QStringList{"ZREC 1000 800 10 1O 4", "ZVIP V1 1 2 3"} << false << false << 800.0 << none
            << QStringList{} << "ZREC, 1. sor: '1O' nem érvényes lebegőpontos érték";
        // A field missing from the line reads as empty text and is reported as ''.
        QTest::newRow("missing fields") << QStringList{"ZREC 1000"} << false << false << none << none
                                        << QStringList{} << "ZREC, 1. sor: '' nem érvényes lebegőpontos érték";
        // A height error still leaves recY and recDy as read but turns lehetREC off.
        QTest::newRow("height step zero")
            << QStringList{"ZREC 1000 800 10 10 1-5/0"} << false << false << 800.0 << 10.0
            << QStringList{} << "ZREC, 1. sor: A magassági szintek lépésköze nem lehet 1-nél kisebb: '0'";
        QTest::newRow("height range bound not an integer")
            << QStringList{"ZREC 1000 800 10 10 1-5,5/2"} << false << false << 800.0 << 10.0
            << QStringList{} << "ZREC, 1. sor: '5,5' nem érvényes egész érték";
    }

    void scanInput() {
        QFETCH(QStringList, lines);
        QFETCH(bool, lehetVIP);
        QFETCH(bool, lehetREC);
        QFETCH(double, recY);
        QFETCH(double, recDy);
        QFETCH(QStringList, heights);
        QFETCH(QString, error);
        const ScanResult result = ::scanInput(lines);
        QCOMPARE(result.error, error);
        QCOMPARE(result.lehetVIP, lehetVIP);
        QCOMPARE(result.lehetREC, lehetREC);
        // QVERIFY2 with sameNumber is used instead of QCOMPARE, so an expected NaN can match, and
        // a failure prints the scanned number.
        QVERIFY2(sameNumber(valueOr(result.REC_y), recY), qPrintable(QString::number(valueOr(result.REC_y))));
        QVERIFY2(sameNumber(valueOr(result.REC_dy), recDy), qPrintable(QString::number(valueOr(result.REC_dy))));
        QCOMPARE(result.heights, heights);
    }

    // A field without a range stays as written; "a-b/s" expands to a, a+s, and so on while not
    // past b, so 1-6/2 gives 1, 3, 5, and a start above the end gives an empty list with no error.
    void expandHeights_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("heights");
        QTest::addColumn<QString>("error");
        QTest::newRow("single") << "4" << QStringList{"4"} << "";
        QTest::newRow("single decimal stays as written") << "1,5" << QStringList{"1,5"} << "";
        QTest::newRow("range") << "1-5/2" << QStringList{"1", "3", "5"} << "";
        QTest::newRow("range end not reached exactly") << "1-6/2" << QStringList{"1", "3", "5"} << "";
        QTest::newRow("one item") << "3-3/1" << QStringList{"3"} << "";
        QTest::newRow("empty range") << "5-1/1" << QStringList{} << "";
        // A leading minus belongs to the start value, so the dash after it separates the bounds:
        // -5, 0, 5.
        QTest::newRow("negative start") << "-5-5/5" << QStringList{"-5", "0", "5"} << "";
        // Only 2147483000 comes out: the next value, 2147484000, is past both the end and the
        // largest 32-bit signed integer, and no further items follow.
        QTest::newRow("near the 32-bit limit")
            << "2147483000-2147483647/1000" << QStringList{"2147483000"} << "";
        QTest::newRow("step zero") << "1-5/0" << QStringList{}
                                   << "A magassági szintek lépésköze nem lehet 1-nél kisebb: '0'";
        QTest::newRow("negative step") << "1-5/-1" << QStringList{}
                                       << "A magassági szintek lépésköze nem lehet 1-nél kisebb: '-1'";
        // The whole field is quoted when the range would give too many items; here that is 10^18 +
        // 1 of them.
        QTest::newRow("too many items") << "0-999999999999999999/1" << QStringList{}
                                        << "Túl sok magassági szint: '0-999999999999999999/1'";
        // With no dash the expansion reports an empty integer '' instead of treating "5/2" as a
        // single height.
        QTest::newRow("no dash") << "5/2" << QStringList{} << "'' nem érvényes egész érték";
        QTest::newRow("letters") << "1-x/1" << QStringList{} << "'x' nem érvényes egész érték";
        QTest::newRow("empty step") << "1-5/" << QStringList{} << "'' nem érvényes egész érték";
    }

    void expandHeights() {
        QFETCH(QString, field);
        QFETCH(QStringList, heights);
        QFETCH(QString, error);
        QString reported;
        // The error goes out through the pointer and stays empty on success.
        QCOMPARE(::expandHeights(field, &reported), heights);
        QCOMPARE(reported, error);
    }

    // A typing slip such as a missing step digit must not fill the chooser
    // for minutes.
    void heightListHasALimit() {
        QString error;
        // 0-10000/1 is 10001 items and is accepted, while -1-10000/1 is 10002 and is refused, so
        // 10001 is the largest list allowed.
        QCOMPARE(::expandHeights(QStringLiteral("0-10000/1"), &error).size(), 10001);
        QVERIFY(error.isEmpty());
        QCOMPARE(::expandHeights(QStringLiteral("-1-10000/1"), &error), QStringList{});
        QCOMPARE(error, QStringLiteral("Túl sok magassági szint: '-1-10000/1'"));
    }

    // The suffix is "-" plus the chosen text only when a height is chosen and the list has more
    // than one item; the chosen text is not altered, so "-5" gives "--5".
    void heightSuffix_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("futmag");
        QTest::newRow("one item") << "4" << 1 << "";
        QTest::newRow("nothing chosen") << "" << 3 << "";
        QTest::newRow("empty list") << "" << 0 << "";
        QTest::newRow("one of three") << "1" << 3 << "-1";
        QTest::newRow("negative height") << "-5" << 2 << "--5";
    }

    void heightSuffix() {
        QFETCH(QString, chosen);
        QFETCH(int, count);
        QFETCH(QString, futmag);
        QCOMPARE(::heightSuffix(chosen, count), futmag);
    }

    // The remembered index is kept while it is still inside the list; otherwise the first item is
    // taken, or -1 when the list is empty.
    void reselectedHeight_data() {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::newRow("still inside") << 2 << 3 << 2;
        QTest::newRow("list got shorter") << 2 << 2 << 0;
        QTest::newRow("nothing was selected") << -1 << 3 << 0;
        QTest::newRow("empty list") << 0 << 0 << -1;
    }

    void reselectedHeight() {
        QFETCH(int, remembered);
        QFETCH(int, count);
        QFETCH(int, selected);
        QCOMPARE(::reselectedHeight(remembered, count), selected);
    }

    // The scan decides whether a run may start; the engine then reads the
    // same fields. Where they disagree, a run is refused that would work, or
    // started on numbers the engine rejects.
    void numbersAsTheEngineReadsThem_data() {
        QTest::addColumn<QString>("text");
        // The inputs cover both decimal marks, signs, exponents, empty and partial numbers, hex,
        // inf and nan, overflow, surrounding blanks and a non-ASCII letter; only agreement is
        // checked, not which of them are accepted.
        for (const char *text : {"800", "800,5", "800.5", "-2,5", "+7", "1e3", "1E-2", ",5", "5.",
                                 "1,5e2", "", "+", "-", "+-5", "--5", "1.2.3", "1,2,3", "12a", "0x10",
                                 "inf", "nan", "1e400", "e5", "1e", " 5", "5 ", "\xc3\xa9"}) {
            QTest::newRow(text) << QString::fromUtf8(text);
        }
    }

    void numbersAsTheEngineReadsThem() {
        QFETCH(QString, text);
        // The engine gets the UTF-8 bytes of the text, and the scan gets the QString itself.
        const std::optional<double> engine = velora::parse_decimal(text.toStdString());
        const std::optional<double> scan = parseInputNumber(text);
        QCOMPARE(scan.has_value(), engine.has_value());
        // Values are compared only when the engine accepts the text; the QCOMPARE before this has
        // already made sure the scan accepts it too.
        if (engine) QCOMPARE(*scan, *engine);
    }
};

QTEST_GUILESS_MAIN(TestInputScan)
#include "tst_input_scan.moc"
