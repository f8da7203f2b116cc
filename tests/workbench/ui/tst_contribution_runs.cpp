// "Forráshozzájárulások megőrzése" on the calculation page, with the stand-in
// child under both engine names: which program each run starts, with which
// arguments and history line, what happens when the companion is missing,
// and that the choice is the session's, not the project's.
#include <QCheckBox>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "runner/run_controller.h"
#include "ui/calculation_page.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"

using namespace runs;

namespace {

// Finds the keep-contributions box by its object name, so every test checks and clicks the same
// widget the user sees.
QCheckBox *keepBox(const MainWindow &window)
{
    return named<QCheckBox>(&window, "cbHozzajarulas");
}

// Splits the file on newlines and drops empty lines, so the result compares directly with the
// expected argument list; an empty argument would not show up in it.
QStringList argumentsIn(const QString &path)
{
    return QString::fromUtf8(fileBytes(path)).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

class TestContributionRuns : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        // Links the scripted child programs into m_bin once for the whole case; each test then
        // limits the program search to this folder with searchOnly.
        QVERIFY(linkChildren(m_bin.path()));
    }

    // Clears the child scripts after each test or data row, so a script set for one run cannot
    // drive the next.
    void cleanup() { clearScripts(); }

    // A fresh window starts with the box unchecked, and the calculation page's own flag agrees
    // with it.
    void box_is_off_in_a_new_window()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QCheckBox *box = keepBox(window);
        QCOMPARE(box->text(), QStringLiteral("Forráshozzájárulások megőrzése"));
        QVERIFY(box->toolTip().contains(QStringLiteral("forrásonkénti részesedéseket")));
        QVERIFY(!box->isChecked());
        QVERIFY(!window.calculationPage()->keepsContributions());
    }

    // With the box on, the observation-point and grid runs start the
    // companion with the engine's own arguments, and the history names it;
    // its console output goes where the engine's does. The test run is a
    // measurement and stays velora4's.
    void each_run_starts_its_program_data()
    {
        // Each of the five rows gives the button to click, whether the box is on, the program that
        // must start, and the arguments expected after the project path.
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("mode");  // after the project path; %1 the slider
        const QString plain = QStringLiteral("velora4");
        const QString contrib = QStringLiteral("velora4-contrib");
        // The "%1" in the grid arguments is replaced later by the slider's maximum: if the maximum
        // were 8, the row would expect rech --cpu=8.
        const QStringList vip{"vip"}, grid{"rech", "--cpu=%1"}, test{"rech", "teszt"};
        QTest::newRow("grid, box off") << "sbFuttat" << false << plain << grid;
        QTest::newRow("observation points, box off") << "sbVIP" << false << plain << vip;
        QTest::newRow("grid, box on") << "sbFuttat" << true << contrib << grid;
        QTest::newRow("observation points, box on") << "sbVIP" << true << contrib << vip;
        // The test run keeps velora4 and "rech teszt" even with the box on.
        QTest::newRow("test, box on") << "sbTeszt" << true << plain << test;
    }

    void each_run_starts_its_program()
    {
        QFETCH(QString, start);
        QFETCH(bool, keep);
        QFETCH(QString, program);
        QFETCH(QStringList, mode);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath("egy projekt"));
        // Both the folder and the file name contain a space, so the checks prove the path reaches
        // the child as one argument and is quoted in the history.
        const QString path = folder.filePath("egy projekt/a b.inp");
        // The program not expected for this row is scripted to create a marker file, so that
        // starting it by mistake can be detected.
        const QString other = program == "velora4" ? "velora4-contrib" : "velora4";
        const QString arguments = folder.filePath("arguments");
        const QString otherStarted = folder.filePath("other");
        // The expected program records its arguments and prints single-byte text ending in CRLF;
        // the pane must show it decoded without the line ending, while the .out file keeps the raw
        // bytes.
        script(program, {"argsto:" + arguments, "out:sz\\xe1m\\xedt\\xe1s\\r\\n"});
        script(other, {"touch:" + otherStarted});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, path, vipAndGrid).isEmpty());
        auto *slider = named<QSlider>(&window, "tbCPUszal");
        // Setting the slider to its maximum gives "%1" a known value to compare against.
        slider->setValue(slider->maximum());
        if (keep)
            clickButton(&window, "cbHozzajarulas");
        // The page's flag must follow the box right after the click, before any run starts.
        QCOMPARE(window.calculationPage()->keepsContributions(), keep);

        clickButton(&window, qPrintable(start));
        QVERIFY(waitIdle(window));

        // replaceInStrings changes the fetched local list in place; the project path always comes
        // first.
        const QStringList expected =
            QStringList{path} + mode.replaceInStrings("%1", QString::number(slider->maximum()));
        QCOMPARE(argumentsIn(arguments), expected);
        QVERIFY(!QFile::exists(otherStarted));
        // A successful run shows no dialog at all.
        QVERIFY(dialogs.shown.isEmpty());
        if (start == "sbTeszt") {
            // The test run adds no history line.
            QVERIFY(historyLines(window).isEmpty());
            return;
        }
        const QString line = historyLines(window).last();
        // Expected form: three spaces, the program, the quoted path, the remaining arguments
        // joined by spaces, then "...OK", for example `   velora4-contrib "<path>" vip ...OK`.
        QVERIFY2(line.endsWith(QStringLiteral("   ") + program + " \"" + path + "\" " +
                               expected.mid(1).join(' ') + " ...OK"),
                 qPrintable(line));
        const bool vip = start == "sbVIP";
        // The pane and the output file depend on the run kind: VIP writes the stem plus
        // "-vip.out", the grid run writes the stem plus "-rechalo.out".
        QCOMPARE(paneText(window, vip ? "OutMemoVIP" : "OutMemoRECH"), QStringLiteral("számítás"));
        QCOMPARE(fileBytes(folder.filePath(vip ? "egy projekt/a b-vip.out"
                                               : "egy projekt/a b-rechalo.out")),
                 QByteArray("sz\xe1m\xedt\xe1s\r\n"));
    }

    // A missing companion fails the run as a missing engine does, and the
    // history names the program that was not found; velora4 is not started
    // in its place.
    void missing_companion_fails_the_run()
    {
        QTemporaryDir folder;
        QTemporaryDir engineOnly;
        // Only velora4 is linked into the searched folder, so velora4-contrib cannot be found.
        QVERIFY(QFile::link(fakechild, engineOnly.filePath("velora4")));
        const QString started = folder.filePath("started");
        script("velora4", {"touch:" + started});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {engineOnly.path()});
        const QString path = openProject(window, folder.filePath("a.inp"), vipAndGrid);
        QVERIFY(!path.isEmpty());
        clickButton(&window, "cbHozzajarulas");

        clickButton(&window, "sbVIP");
        QVERIFY(waitIdle(window));

        const QString line = historyLines(window).last();
        // The failure line has the same layout as a successful one but ends with the error text in
        // place of "...OK".
        QVERIFY2(line.endsWith(QStringLiteral("   velora4-contrib \"") + path +
                               "\" vip ...HIBA: Az alkalmazás nem indul!"),
                 qPrintable(line));
        QVERIFY(!QFile::exists(started));
        QVERIFY(!QFile::exists(folder.filePath("a-vip.out")));
        // After the failure the run button is enabled again, and the box keeps the user's choice.
        QVERIFY(button(window, "sbVIP")->isEnabled());
        QVERIFY(keepBox(window)->isChecked());
    }

    // The choice stays through other projects of the session, is no edit of
    // a project, and holds still while a run goes on.
    void box_is_the_sessions_choice()
    {
        QTemporaryDir folder;
        const QString started = folder.filePath("started");
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        const QString first = openProject(window, folder.filePath("a.inp"), vipAndGrid);
        QVERIFY(!first.isEmpty());
        // Stores the first project's bytes, to show later that neither the box nor the project
        // switch rewrote the file.
        const QByteArray firstBytes = fileBytes(first);
        clickButton(&window, "cbHozzajarulas");
        // Ticking the box does not mark the project as changed.
        QVERIFY(!window.project().sc_changed);

        clickButton(&window, "sbProjektUj");
        QVERIFY(!window.project().named());
        QVERIFY(keepBox(window)->isChecked());
        const QString second = openProject(window, folder.filePath("b.inp"), vipAndGrid);
        QVERIFY(!second.isEmpty());
        QVERIFY(keepBox(window)->isChecked());
        QVERIFY(window.calculationPage()->keepsContributions());
        QCOMPARE(fileBytes(first), firstBytes);

        // "hang" keeps the child running so the box can be checked while the run is in progress;
        // the marker file shows that it has started.
        script("velora4-contrib", {"touch:" + started, "hang"});
        clickButton(&window, "sbFuttat");
        QTRY_VERIFY(QFile::exists(started));
        // While the run is going, the box is disabled, so the choice cannot change mid-run.
        QVERIFY(!keepBox(window)->isEnabled());
        // A second click while the child hangs is followed by waitIdle; the history check below
        // asks only for the program and mode, not for an outcome.
        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window));
        QVERIFY(keepBox(window)->isEnabled());
        QVERIFY(keepBox(window)->isChecked());
        QVERIFY2(historyLines(window).last().contains(QStringLiteral("   velora4-contrib \"") +
                                                      second + "\" rech "),
                 qPrintable(historyLines(window).last()));

        // Turned off, the next run is velora4's again.
        clickButton(&window, "cbHozzajarulas");
        // This run's script ends normally, so its history line can be expected to end in "...OK".
        script("velora4", {"exit:0"});
        clickButton(&window, "sbVIP");
        QVERIFY(waitIdle(window));
        QVERIFY2(historyLines(window).last().contains(QStringLiteral("   velora4 \"") + second +
                                                      "\" vip ...OK"),
                 qPrintable(historyLines(window).last()));
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestContributionRuns)
#include "tst_contribution_runs.moc"
