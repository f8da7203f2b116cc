// The result text a finished child adds to the command history.
#include <QTest>

#include "core/run_result.h"

class TestRunResult : public QObject {
    Q_OBJECT

private slots:
    void resultText_data() {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("failedToStart");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text");
        // Only exit code 0 of a normal exit reads OK.
        QTest::newRow("success") << false << false << false << 0 << "OK";
        QTest::newRow("input error") << false << false << false << 1 << "HIBA(alapadat)";
        // Codes 1 and 3 have names of their own; every other code, 2 and 255 included, is shown as
        // its number.
        QTest::newRow("calculation error") << false << false << false << 3 << "HIBA(szamitas)";
        QTest::newRow("other code") << false << false << false << 7 << "HIBA(7)";
        QTest::newRow("code 2") << false << false << false << 2 << "HIBA(2)";
        QTest::newRow("code 255") << false << false << false << 255 << "HIBA(255)";
        // A crash is reported as 128 plus the value given as the exit code: 11 gives 139 and 6
        // gives 134.
        QTest::newRow("segmentation fault") << false << false << true << 11 << "HIBA(139)";
        QTest::newRow("aborted") << false << false << true << 6 << "HIBA(134)";
        // A crash must not pass for success, nor for an input error.
        QTest::newRow("crash with code 0") << false << false << true << 0 << "HIBA(128)";
        // A requested stop outranks both a crash and a clean exit, so a child killed by STOP and
        // one that ended well just as it was stopped both read LEÁLLÍTVA.
        QTest::newRow("stopped, killed") << true << false << true << 9 << "LEÁLLÍTVA";
        QTest::newRow("stopped as it ended well") << true << false << false << 0 << "LEÁLLÍTVA";
        QTest::newRow("not started") << false << true << false << 0 << "HIBA: Az alkalmazás nem indul!";
    }

    void resultText() {
        QFETCH(bool, stopped);
        QFETCH(bool, failedToStart);
        QFETCH(bool, crashed);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        // The crashed column only chooses the exit status; the code is passed as it stands, so
        // resultText adds the 128 itself for a crash.
        QCOMPARE(::resultText(stopped, failedToStart, crashed ? QProcess::CrashExit : QProcess::NormalExit,
                              exitCode),
                 text);
    }
};

QTEST_GUILESS_MAIN(TestRunResult)
#include "tst_run_result.moc"
