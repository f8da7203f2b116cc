// The grid run's time estimate and the texts of the thread and time labels.
#include <QTest>

#include "core/run_estimate.h"

// Only pure functions are checked here, so no child process or event loop is involved, and
// QTEST_GUILESS_MAIN runs the tests without a GUI.
class TestRunEstimate : public QObject {
    Q_OBJECT

private slots:
    void estimateSeconds_data() {
        QTest::addColumn<int>("testSeconds");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("seconds");
        // The rows up to the core count expect the test seconds divided by the threads, cut to
        // whole seconds, plus 30: 800 / 1 + 30 = 830, 800 / 4 + 30 = 230, and 1000 / 3 gives 333,
        // so 363.
        QTest::newRow("one thread") << 800 << 1 << 8 << 830;
        QTest::newRow("within the cores") << 800 << 4 << 8 << 230;
        QTest::newRow("fraction cut off") << 1000 << 3 << 8 << 363;
        QTest::newRow("all cores") << 800 << 8 << 8 << 130;
        // Beyond the cores each thread takes 2.5 % off the estimate for 8.
        QTest::newRow("one beyond") << 800 << 9 << 8 << 126;
        // The 8-thread estimate is 800 / 8 + 30 = 130; four threads beyond take 10 % off it,
        // giving 117, and one beyond gives 126.75, cut to 126.
        QTest::newRow("four beyond") << 800 << 12 << 8 << 117;
        QTest::newRow("forty beyond") << 800 << 48 << 8 << 0;
        // Forty threads beyond take off the full 100 %; with 64 threads the figure would go
        // negative, and it is held at 0.
        QTest::newRow("never below zero") << 800 << 64 << 8 << 0;
        // With no test figure yet, only the fixed 30 s remains.
        QTest::newRow("no figure yet") << 0 << 4 << 8 << 30;
        // Zero cores is read as one, so two threads are one beyond it: 830 less 2.5 % is 809.25,
        // cut to 809.
        QTest::newRow("no cores counts as one, not a division by zero") << 800 << 2 << 0 << 809;
    }

    void estimateSeconds() {
        QFETCH(int, testSeconds);
        QFETCH(int, threads);
        QFETCH(int, cores);
        QFETCH(int, seconds);
        // The leading :: reaches the free function, which the slot of the same name would
        // otherwise hide.
        QCOMPARE(::estimateSeconds(testSeconds, threads, cores), seconds);
    }

    void labels() {
        QCOMPARE(formatEstimate(230), QStringLiteral("00 : 03 : 50 s"));
        QCOMPARE(formatEstimate(117), QStringLiteral("00 : 01 : 57 s"));
        QCOMPARE(formatEstimate(0), QStringLiteral("00 : 00 : 00 s"));
        // Hours are not capped at two digits: 100 hours and 61 seconds give 100 : 01 : 01.
        QCOMPARE(formatEstimate(100 * 3600 + 61), QStringLiteral("100 : 01 : 01 s"));
        // The elapsed form pads each field with blanks instead of zeros and carries no unit.
        QCOMPARE(formatElapsed(65), QStringLiteral(" 0 :  1 :  5"));
        QCOMPARE(formatElapsed(10 * 3600 + 59 * 60 + 10), QStringLiteral("10 : 59 : 10"));
        QCOMPARE(noEstimateText(), QStringLiteral("-- : -- : --"));
        QCOMPARE(threadsLabel(4), QStringLiteral(" 4 db"));
        QCOMPARE(threadsLabel(12), QStringLiteral("12 db"));
        // The caption uses the same two-place count as the label, so 4 threads leave two blanks
        // before the digit.
        QCOMPARE(gridCaption(4), QStringLiteral("REC.HÁLÓ SZÁMÍTÁS  4 szálon"));
        QCOMPARE(gridCaption(16), QStringLiteral("REC.HÁLÓ SZÁMÍTÁS 16 szálon"));
    }

    void parseTestFigure_data() {
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("error");
        // The figure is the second colon-separated field, trimmed of blanks; any fields after it
        // are ignored.
        QTest::newRow("engine's line") << "t:800:57" << int(TestFigure::Value) << 800 << "";
        QTest::newRow("blanks around") << "  12 :  800 : 57" << int(TestFigure::Value) << 800 << "";
        QTest::newRow("more colons") << "a:7:b:c" << int(TestFigure::Value) << 7 << "";
        // A field that is not a whole number is quoted back in the error text, and a decimal comma
        // counts as not a whole number.
        QTest::newRow("not an integer") << "t:x8:5" << int(TestFigure::NotInteger) << 0
                                        << "'x8' nem érvényes egész érték";
        QTest::newRow("decimal") << "t:8,5:5" << int(TestFigure::NotInteger) << 0
                                 << "'8,5' nem érvényes egész érték";
        // Fewer than two colons, or only blanks between the first two, gives Empty with no error
        // text, so an engine message is not taken for a malformed figure.
        QTest::newRow("one colon") << "Hiba: nincs receptorháló" << int(TestFigure::Empty) << 0 << "";
        QTest::newRow("no colon") << "STOP" << int(TestFigure::Empty) << 0 << "";
        QTest::newRow("nothing between") << "t::5" << int(TestFigure::Empty) << 0 << "";
        QTest::newRow("only blanks between") << "t:  :5" << int(TestFigure::Empty) << 0 << "";
        QTest::newRow("empty line") << "" << int(TestFigure::Empty) << 0 << "";
    }

    void parseTestFigure() {
        QFETCH(QString, lastLine);
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(QString, error);
        // The leading :: reaches the free function rather than this slot of the same name.
        const TestFigure figure = ::parseTestFigure(lastLine);
        QCOMPARE(int(figure.kind), kind);
        QCOMPARE(figure.value, value);
        QCOMPARE(figure.error, error);
    }
};

QTEST_GUILESS_MAIN(TestRunEstimate)
#include "tst_run_estimate.moc"
