// The engine's runs from the calculation page, with the stand-in child in
// place of the engine: what the scan allows, the save question before a run,
// the buttons in every state, stopping, the output page, the logs, the
// history and the test run's estimate.
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/command_history.h"
#include "core/cpu_topology.h"
#include "core/run_estimate.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"

using namespace runs;

namespace {

// The question asked before a run when the project text differs from the saved file. The data rows
// use it for both sbVIP and sbTeszt.
const QString vipQuestion =
    QStringLiteral("A projekt bemeneti fájl megváltozott a legutóbbi mentés óta. "
                   "Kívánja előbb elmenteni?");
// The same question with one more word in front. Only sbFuttat asks it, as checked after the first
// dialog in save_question_before_a_run.
const QString gridQuestion =
    QStringLiteral("A jelenlegi projekt bemeneti fájl megváltozott a legutóbbi mentés óta. "
                   "Kívánja előbb elmenteni?");
// Shown as a warning when the save question is declined before sbVIP or sbFuttat. The run still
// starts, reading the file as it stands on disk.
const QString calculationOnDisk =
    QStringLiteral("A számítás a fájlrendszerben elérhető változattal történik!");
// The test run's counterpart of calculationOnDisk, shown when the save is declined before sbTeszt.
const QString testOnDisk =
    QStringLiteral("A tesztelés a fájlrendszerben elérhető változattal történik!");
// The last dialog text when a project without a file declines the save. In that case no run
// starts.
const QString noProject = QStringLiteral("Nincs projekt betöltve!");

// Idle captions of the three run buttons. Tests compare them after a run ends, is stopped or never
// starts, to show the captions came back.
const QString vipIdle = QStringLiteral("VIZSG.PONT SZÁMÍTÁS");
const QString testIdle = QStringLiteral("REC.HÁLÓ FUTÁSIDŐ TESZT");
// The grid caption names one thread. Other slider positions are compared against
// gridCaption(threads).
const QString gridIdle = QStringLiteral("REC.HÁLÓ SZÁMÍTÁS  1 szálon");
// Placeholder that lbValosFutas and lbBecsultFutas show when there is no figure.
const QString noFigure = QStringLiteral("-- : -- : --");

// The history line of a start at `before`..`after` (the clock may pass a
// second while the run starts).
bool isHistoryLine(const QString &line, const QDateTime &before, const QDateTime &after,
                   const QString &rest)
{
    // Both stamps are tried because the start may cross a second boundary. For example, if before
    // is 12:00:00.9 and after is 12:00:01.1, a line stamped with either second matches. The match
    // is exact: stamp, three spaces, then rest.
    for (const QDateTime &when : {before, after})
        if (line == historyStamp(when, QLocale::system()) + QStringLiteral("   ") + rest)
            return true;
    // Neither stamp gave an exact match, which includes a line with any extra text.
    return false;
}

}  // namespace

// Each slot builds its own MainWindow and ScriptedDialogs, so slots share only m_bin and the
// scripts set for the children.
class TestRuns : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;

private slots:
    // Runs once before all slots, preparing the folder that the slots hand to searchOnly so the
    // window finds the scripted children.
    void initTestCase()
    {
        // Every later searchOnly call points at this folder, so nothing can run without it.
        QVERIFY(m_bin.isValid());
        // Puts the children in m_bin; a failure here would make every run test fail for an
        // unrelated reason.
        QVERIFY(linkChildren(m_bin.path()));
    }

    // Runs after each slot and each data row, so one row's script never drives the next row's
    // child.
    void cleanup() { clearScripts(); }

    // Rows of input lines with the expected enabled state of the observation-point and grid runs.
    void scan_decides_which_runs_are_possible_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("grid");
        // A ZVIP behind '#' is read as a comment, so neither run is possible.
        QTest::newRow("neither") << QStringList{"ZPRN proba", "# ZVIP VP1 1 1 1"} << false << false;
        QTest::newRow("observation points only") << QStringList{"ZVIP VP1 1 2 4"} << true << false;
        QTest::newRow("grid only") << QStringList{"ZREC 1000 800 10 10 4"} << false << true;
        QTest::newRow("both") << vipAndGrid << true << true;
        // Both a decimal comma and a decimal point are accepted in ZREC numbers.
        QTest::newRow("decimal comma and point")
            << QStringList{"ZREC 1000 800,5 10 12.5 4"} << false << true;
        // Tabs separate fields as well as spaces do.
        QTest::newRow("tab between fields") << QStringList{"ZREC\t1000\t800\t10\t10\t4"} << false
                                            << true;
    }

    // No searchOnly here: only the scan after opening is checked, and nothing is started.
    void scan_decides_which_runs_are_possible()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, vip);
        QFETCH(bool, grid);
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(!openProject(window, folder.filePath("a.inp"), lines).isEmpty());

        // Opening a project that scans cleanly lands on the calculation page.
        QCOMPARE(currentPage(&window), QStringLiteral("tsSzamitas"));
        QCOMPARE(button(window, "sbVIP")->isEnabled(), vip);
        // The test run, the grid run and the thread slider all follow the grid flag together.
        QCOMPARE(button(window, "sbTeszt")->isEnabled(), grid);
        QCOMPARE(button(window, "sbFuttat")->isEnabled(), grid);
        QCOMPARE(named<QSlider>(&window, "tbCPUszal")->isEnabled(), grid);
        QCOMPARE(button(window, "sbVIP")->text(), vipIdle);
        QCOMPARE(button(window, "sbTeszt")->text(), testIdle);
        QCOMPARE(button(window, "sbFuttat")->text(), gridIdle);
        // A clean scan shows no dialog in any row.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Each row has a malformed ZREC and a piece of text the error dialog must contain.
    void scan_conversion_error_is_shown_and_page_stays_data()
    {
        QTest::addColumn<QString>("zrec");
        QTest::addColumn<QString>("reported");  // a piece of the error text
        QTest::newRow("extent not a number") << "ZREC 1000 8OO 10 10 4" << "8OO";
        QTest::newRow("spacing not a number") << "ZREC 1000 800 10 tiz 4" << "tiz";
        // A height step of 0 is rejected and reported in quotes.
        QTest::newRow("height step below 1") << "ZREC 1000 800 10 10 1-5/0" << "'0'";
        // The height range must be integers, although a decimal comma is accepted in other ZREC
        // fields.
        QTest::newRow("height range not integers") << "ZREC 1000 800 10 10 1-5,5/2" << "5,5";
    }

    // A conversion error shows one error dialog, sends the page back to input with its button
    // checked, and leaves the grid run disabled.
    void scan_conversion_error_is_shown_and_page_stays()
    {
        QFETCH(QString, zrec);
        QFETCH(QString, reported);
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        // A valid ZVIP line sits beside the bad ZREC, yet the page still falls back to input.
        QVERIFY(!openProject(window, folder.filePath("a.inp"), {"ZVIP VP1 1 1 4", zrec})
                     .isEmpty());

        // Exactly one dialog, and it is an error.
        QCOMPARE(dialogs.kinds(), QStringList{"error"});
        QVERIFY2(dialogs.lastText("error").contains(reported), qPrintable(dialogs.lastText("error")));
        QCOMPARE(currentPage(&window), QStringLiteral("tsAdatbevitel"));
        QVERIFY(named<QAbstractButton>(&window, "sbAdatbevitel")->isChecked());
        QVERIFY(!button(window, "sbFuttat")->isEnabled());
    }

    // The range 1-5/2 gives the heights 1, 3 and 5 in the chooser.
    void scan_height_range_fills_chooser_and_keeps_choice()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(!openProject(window, folder.filePath("a.inp"), {"ZREC 1000 800 10 10 1-5/2"})
                     .isEmpty());
        auto *heights = named<QComboBox>(&window, "cbMag");
        QCOMPARE(QStringList({heights->itemText(0), heights->itemText(1), heights->itemText(2)}),
                 QStringList({"1", "3", "5"}));
        QCOMPARE(heights->count(), 3);
        // futmag holds the chosen height with a minus sign in front. The first entry gives "-1";
        // index 2 below gives "-5".
        QCOMPARE(window.project().futmag, QStringLiteral("-1"));
        // The chooser stays hidden here even though it is filled.
        QVERIFY(heights->isHidden());

        heights->setCurrentIndex(2);
        QCOMPARE(window.project().futmag, QStringLiteral("-5"));
        // Scanning again on return to the calculation page keeps the chosen index and futmag.
        clickButton(&window, "sbSzamitas");
        QCOMPARE(heights->currentIndex(), 2);
        QCOMPARE(window.project().futmag, QStringLiteral("-5"));

        // A single height names no files of its own.
        QTextCursor all(inputEditor(&window)->document());
        // The whole text is replaced with a single-height ZREC.
        all.select(QTextCursor::Document);
        all.insertText(QStringLiteral("ZREC 1000 800 10 10 4"));
        // The new scan shrinks the chooser to one entry and clears futmag.
        clickButton(&window, "sbSzamitas");
        QCOMPARE(heights->count(), 1);
        QCOMPARE(window.project().futmag, QString());
    }

    // Each run button asks its own question; the mended outcomes start
    // nothing after a failed save or for a project without a file.
    void save_question_before_a_run_data()
    {
        // Columns: the button pressed, whether the project has a file, the text typed, the answer
        // to the save question, whether the child starts, the dialog kinds in order, the last
        // dialog's text, and how the file ends.
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("named");     // the project has a file
        QTest::addColumn<QString>("typed");  // added to the editor after opening
        QTest::addColumn<bool>("answer");    // to the save question
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("lastText");  // of the last dialog shown
        QTest::addColumn<QByteArray>("fileEnd");  // what the project file ends with then

        // openProject writes lines ending in CRLF, so an untouched file ends with this ZREC line.
        const QByteArray original("ZREC 1000 800 10 10 4\r\n");
        // After a save, the typed "\n# uj" is the file's last line, with no line end after it.
        const QByteArray saved("# uj");
        // Per button: its name, the question it asks, and the warning shown when the save is
        // declined.
        struct Button {
            const char *name;
            QString question;
            QString onDisk;
        };
        // Three buttons with six rows each gives eighteen rows.
        for (const Button &b : {Button{"sbVIP", vipQuestion, calculationOnDisk},
                                Button{"sbFuttat", gridQuestion, calculationOnDisk},
                                Button{"sbTeszt", vipQuestion, testOnDisk}}) {
            const QString name = QLatin1String(b.name);
            // With nothing edited, no dialog appears and the run starts on the original file.
            QTest::addRow("%s unchanged", b.name)
                << name << true << "" << false << true << QStringList{} << "" << original;
            QTest::addRow("%s saved first", b.name)
                << name << true << "\n# uj" << true << true << QStringList{"askYesNo"}
                << b.question << saved;
            // Declining the save warns, yet the run starts with the file unchanged on disk.
            QTest::addRow("%s not saved: the file on disk", b.name)
                << name << true << "\n# uj" << false << true << QStringList{"askYesNo", "warn"}
                << b.onDisk << original;
            // The typed character makes the save fail, as the row expects. An error dialog
            // follows, nothing starts, and the file keeps its original ending.
            QTest::addRow("%s save failed", b.name)
                << name << true << "\n# \u6F22" << true << false
                << QStringList{"askYesNo", "error"} << "" << original;
            // Without a file, yes leads to chooseSaveFile; the row expects no start. fileEnd is
            // not checked because the project has no file.
            QTest::addRow("%s unnamed, save cancelled", b.name)
                << name << false << "" << true << false
                << QStringList{"askYesNo", "chooseSaveFile"} << "" << QByteArray();
            // Without a file, declining warns with noProject and nothing starts.
            QTest::addRow("%s unnamed, not saved", b.name)
                << name << false << "" << false << false << QStringList{"askYesNo", "warn"}
                << noProject << QByteArray();
        }
    }

    // The script touches "started", so that file's existence tells whether the child ran at all.
    void save_question_before_a_run()
    {
        QFETCH(QString, start);
        QFETCH(bool, named);
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(bool, starts);
        QFETCH(QStringList, shown);
        QFETCH(QString, lastText);
        QFETCH(QByteArray, fileEnd);
        QTemporaryDir folder;
        const QString path = folder.filePath("a.inp");
        const QString started = folder.filePath("started");
        // The t:800:57 line gives the test run a figure, so sbTeszt rows end without an error
        // dialog.
        script("velora4", {"touch:" + started, "out:t:800:57\\n"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        // Both ZVIP and ZREC are present, so all three buttons are enabled.
        const QStringList lines{"ZVIP VP1 1 1 4", "ZREC 1000 800 10 10 4"};
        if (named) {
            QVERIFY(!openProject(window, path, lines).isEmpty());
            typeAtEnd(window, typed);
        } else {
            // The text is set directly, with no file behind it, and the page button triggers the
            // scan.
            inputEditor(&window)->setPlainText(lines.join('\n'));
            clickButton(&window, "sbSzamitas");
        }
        // Opening and typing must not have shown any dialog yet, or the kinds comparison below
        // would be off.
        QVERIFY(dialogs.shown.isEmpty());
        // One queued answer, used by the save question.
        dialogs.yesNoAnswers = {answer};

        clickButton(&window, qPrintable(start));
        QVERIFY(waitIdle(window));

        QCOMPARE(dialogs.kinds(), shown);
        // Rows with an empty lastText do not check the last dialog's text.
        if (!lastText.isEmpty())
            QCOMPARE(dialogs.shown.last().text, lastText);
        // Whenever the question is asked it is the first dialog, and sbTeszt shares the
        // observation-point question.
        if (shown.contains("askYesNo"))
            QCOMPARE(dialogs.shown.first().text,
                     start == "sbFuttat" ? gridQuestion : vipQuestion);
        QCOMPARE(QFile::exists(started), starts);
        // Only a project with a file has bytes to compare.
        if (named)
            QVERIFY2(fileBytes(path).endsWith(fileEnd), fileBytes(path).constData());
        // A run that never started left nothing behind.
        if (!starts) {
            // A run that never started adds no history line and leaves the button on its idle
            // caption.
            QVERIFY(historyLines(window).isEmpty());
            QCOMPARE(button(window, qPrintable(start))->text(),
                     start == "sbVIP" ? vipIdle : start == "sbTeszt" ? testIdle : gridIdle);
        }
    }

    // Zero or negative grid values pass the scan, which keeps sbFuttat enabled, but are refused
    // when the run starts.
    void grid_run_with_zero_extent_warns_and_starts_nothing_data()
    {
        QTest::addColumn<QString>("zrec");
        QTest::newRow("no Y extent") << "ZREC 1000 0 10 10 4";
        QTest::newRow("no Y spacing") << "ZREC 1000 800 10 0 4";
        QTest::newRow("negative spacing") << "ZREC 1000 800 10 -10 4";
    }

    // The script touches "started", so any child start would show up as that file.
    void grid_run_with_zero_extent_warns_and_starts_nothing()
    {
        QFETCH(QString, zrec);
        QTemporaryDir folder;
        const QString started = folder.filePath("started");
        script("velora4", {"touch:" + started});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), {zrec}).isEmpty());
        // The scan accepted the line, so the refusal below comes from the start itself.
        QVERIFY(button(window, "sbFuttat")->isEnabled());

        clickButton(&window, "sbFuttat");

        QCOMPARE(dialogs.kinds(), QStringList{"warn"});
        QCOMPARE(dialogs.lastText("warn"),
                 QStringLiteral("A receptorháló adataiban nem értelmezhető értékek vannak "
                                "megadva. Kérjük javítsa!"));
        // The run timer never started and no history was written.
        QVERIFY(!runTimer(window)->isActive());
        QCOMPARE(button(window, "sbFuttat")->text(), gridIdle);
        QVERIFY(historyLines(window).isEmpty());
        // The wait gives a child time to touch the file had one been launched.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(started));
    }

    // While a child runs only its own button, captioned "STOP", can be
    // pressed; stopping it brings every caption back and writes no log.
    void running_child_holds_the_page_until_stopped_data()
    {
        // The history column is empty for the test run, which writes no history line.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("history");  // the run's history line after its stamp
        QTest::addColumn<bool>("elapsed");     // the real time is counted
        // %1 is replaced by the project path. Only the grid run counts real time.
        QTest::newRow("observation points") << "sbVIP" << "velora4 \"%1\" vip ...LEÁLLÍTVA"
                                            << false;
        QTest::newRow("grid") << "sbFuttat" << "velora4 \"%1\" rech --cpu=1 ...LEÁLLÍTVA" << true;
        QTest::newRow("test") << "sbTeszt" << "" << false;
    }

    // The script prints one line and then hangs, so the child runs until it is stopped.
    void running_child_holds_the_page_until_stopped()
    {
        QFETCH(QString, start);
        QFETCH(QString, history);
        QFETCH(bool, elapsed);
        QTemporaryDir folder;
        const QString path = folder.filePath("a.inp");
        script("velora4", {"out:fut\\xe1s\\n", "hang"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        // The window is shown because isVisible on the moving block and the later visibility
        // checks need an exposed window.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, path, vipAndGrid).isEmpty());
        // Result files, so that the contour buttons would be usable at rest.
        for (const char *ext : {".mxc", ".dat", ".ktr"})
            QVERIFY(writeBytes(folder.filePath(QStringLiteral("a") + ext), "x"));
        // Clicking the page button rescans, so the result files written after opening are seen.
        clickButton(&window, "sbSzamitas");
        // before and after bracket the start for isHistoryLine.
        const QDateTime before = QDateTime::currentDateTime();

        clickButton(&window, qPrintable(start));
        const QDateTime after = QDateTime::currentDateTime();

        // The run timer ticks every 100 ms while a child runs.
        QVERIFY(runTimer(window)->isActive());
        QCOMPARE(runTimer(window)->interval(), 100);
        // Only the pressed button stays enabled and reads "STOP"; the contour and DXF buttons are
        // disabled as well.
        for (const char *name : {"sbVIP", "sbTeszt", "sbFuttat", "sbKonturozas", "sbDXF"}) {
            const bool starter = start == QLatin1String(name);
            QCOMPARE(button(window, name)->isEnabled(), starter);
            if (starter)
                QCOMPARE(button(window, name)->text(), QStringLiteral("STOP"));
        }
        // The thread slider and sbFrissites are locked for the whole run.
        QVERIFY(!named<QSlider>(&window, "tbCPUszal")->isEnabled());
        QVERIFY(!named<QAbstractButton>(&window, "sbFrissites")->isEnabled());

        // The block moves along the strip while the child runs.
        auto *block = named<QFrame>(&window, "FutShape");
        QVERIFY(block->isVisible());
        // The block's first position is taken so that QTRY can wait until it moves.
        const int firstPosition = block->x();
        QTRY_VERIFY(block->x() != firstPosition);
        // Only the grid run's real time reaches one second; the others keep the placeholder.
        if (elapsed)
            QTRY_COMPARE(labelText(window, "lbValosFutas"), formatElapsed(1));
        else
            QCOMPARE(labelText(window, "lbValosFutas"), noFigure);

        // A second click on the same button stops the child.
        clickButton(&window, qPrintable(start));
        QVERIFY(waitIdle(window));

        QCOMPARE(button(window, "sbVIP")->text(), vipIdle);
        QCOMPARE(button(window, "sbTeszt")->text(), testIdle);
        QCOMPARE(button(window, "sbFuttat")->text(), gridIdle);
        QCOMPARE(button(window, "sbKonturozas")->text(), QStringLiteral("KONTÚROZÁS"));
        QCOMPARE(button(window, "sbDXF")->text(), QStringLiteral("DXF"));
        // After stopping, every button is enabled, the contour ones because the result files
        // exist.
        for (const char *name : {"sbVIP", "sbTeszt", "sbFuttat", "sbKonturozas", "sbDXF"})
            QVERIFY2(button(window, name)->isEnabled(), name);
        QVERIFY(named<QSlider>(&window, "tbCPUszal")->isEnabled());
        QVERIFY(named<QAbstractButton>(&window, "sbFrissites")->isEnabled());
        // The moving block hides again once the child is gone.
        QVERIFY(!block->isVisible());

        // The observation-point and grid runs leave one line ending in "...LEÁLLÍTVA"; the test
        // run leaves none.
        const QStringList lines = historyLines(window);
        if (history.isEmpty()) {
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(isHistoryLine(lines.first(), before, after, history.arg(path)),
                     qPrintable(lines.first()));
        }
        // A stopped run writes neither log.
        QVERIFY(!QFile::exists(folder.filePath("a-vip.out")));
        QVERIFY(!QFile::exists(folder.filePath("a-rechalo.out")));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The log holds the page's lines as the engine wrote them, and only
    // after a run that ended well.
    void logs_only_after_success_data()
    {
        // Columns: the button, the child's script, the history result, and the log file name,
        // where empty means no log may exist.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("log");  // empty: none may be written
        // The last output line has no line end of its own.
        const QStringList output{"out:Sz\\xe1m\\xedt\\xe1s \\x8a\\xfd\\r\\n", "out:\\r\\n",
                                 "out:k\\xe9sz"};
        const QByteArray logged("Sz\xe1m\xedt\xe1s \x8a\xfd\r\n\r\nk\xe9sz\r\n");
        // Exit 0 writes the button's log; exit codes 1 and 3 have named results, other codes
        // appear as numbers.
        QTest::newRow("observation points OK") << "sbVIP" << output << "OK" << "a-vip.out";
        QTest::newRow("grid OK") << "sbFuttat" << output << "OK" << "a-rechalo.out";
        QTest::newRow("input error") << "sbVIP" << (output + QStringList{"exit:1"})
                                     << "HIBA(alapadat)" << "";
        QTest::newRow("calculation error") << "sbFuttat" << (output + QStringList{"exit:3"})
                                           << "HIBA(szamitas)" << "";
        QTest::newRow("other code") << "sbFuttat" << (output + QStringList{"exit:7"}) << "HIBA(7)"
                                    << "";
        // Signal 11 is reported as 139, that is 128 + 11, and counts as a failure.
        QTest::newRow("crash is never OK") << "sbFuttat" << (output + QStringList{"signal:11"})
                                           << "HIBA(139)" << "";
    }

    void logs_only_after_success()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QFETCH(QString, result);
        QFETCH(QString, log);
        QTemporaryDir folder;
        script("velora4", steps);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), vipAndGrid).isEmpty());

        clickButton(&window, qPrintable(start));
        QVERIFY(waitIdle(window));

        // Each button writes to its own output pane and selects its own output tab.
        const char *pane = start == "sbVIP" ? "OutMemoVIP" : "OutMemoRECH";
        QCOMPARE(currentOutputTab(window), start == "sbVIP" ? "tsVIP" : "tsRECH");
        // The pane shows the output decoded, with CRLF turned into "\n" and the empty line kept.
        QCOMPARE(paneText(window, pane), QStringLiteral("Számítás Šý\n\nkész"));
        // The pane is enabled again once the run has ended.
        QVERIFY(named<QPlainTextEdit>(&window, pane)->isEnabled());
        // The last history line ends with " ..." and the row's result.
        QVERIFY2(historyLines(window).last().endsWith(QStringLiteral(" ...") + result),
                 qPrintable(historyLines(window).last()));
        // Only the expected log exists. Its bytes are the child's output as written, with CRLF
        // closing the last line.
        for (const char *name : {"a-vip.out", "a-rechalo.out"}) {
            const bool expected = log == QLatin1String(name);
            QCOMPARE(QFile::exists(folder.filePath(name)), expected);
            if (expected)
                QCOMPARE(fileBytes(folder.filePath(name)),
                         QByteArray("Sz\xe1m\xedt\xe1s \x8a\xfd\r\n\r\nk\xe9sz\r\n"));
        }
    }

    // The empty search folder holds no engine, so the start itself fails.
    void missing_engine_is_reported_in_history()
    {
        QTemporaryDir folder;
        QTemporaryDir empty;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {empty.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), vipAndGrid).isEmpty());

        clickButton(&window, "sbVIP");
        QVERIFY(waitIdle(window));

        // The failure is written to history instead of a dialog, and the button returns to idle.
        QVERIFY(historyLines(window).last().endsWith(
            QStringLiteral(" vip ...HIBA: Az alkalmazás nem indul!")));
        QCOMPARE(button(window, "sbVIP")->text(), vipIdle);
        QVERIFY(!QFile::exists(folder.filePath("a-vip.out")));
    }

    // A progress text without a line end shows after two seconds and is
    // rewritten in place, so the page does not fill with its stages.
    void progress_without_line_end_is_overwritten_in_place()
    {
        // The script prints "eleje", a line end and a partial "|>>", then pauses 2600 ms, longer
        // than the two-second wait, before each further stage.
        QTemporaryDir folder;
        script("velora4", {"out:eleje\\n|>>", "sleep:2600", "out:>>", "sleep:2600", "out:>>|\\n",
                           "out:v\\xe9ge\\n"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), vipAndGrid).isEmpty());

        clickButton(&window, "sbFuttat");

        // The unfinished text appears within 4 s, once the two seconds pass.
        QTRY_COMPARE_WITH_TIMEOUT(paneText(window, "OutMemoRECH"), QStringLiteral("eleje\n|>>"),
                                  4000);
        // The next stage replaces the pending text instead of adding a line.
        QTRY_COMPARE_WITH_TIMEOUT(paneText(window, "OutMemoRECH"),
                                  QStringLiteral("eleje\n|>>>>"), 4000);
        QVERIFY(waitIdle(window));
        // Once the line end arrives, the pending text becomes a normal line and the output
        // continues after it.
        QCOMPARE(paneText(window, "OutMemoRECH"), QStringLiteral("eleje\n|>>>>>>|\nvége"));
    }

    // The test run's last line carries the single-thread figure; the
    // estimate follows the slider from it until the input changes.
    void test_run_figure_data()
    {
        // figure is the expected single-thread value, with 0 meaning none. error is a piece of an
        // expected error dialog, and shownOutput the expected tsRECH text.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("figure");  // 0: none
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shownOutput");  // on tsRECH; empty: the page is not shown
        // The figure is the second colon-separated field of the last line; here 800 from
        // "443404:800:57".
        QTest::newRow("figure") << QStringList{"out:20196\\n443404:800:57\\n"} << false << 800
                                << "" << "";
        // Blanks around the field are trimmed, giving 95.
        QTest::newRow("figure with blanks")
            << QStringList{"out:t: 95 :1\\n"} << false << 95 << "" << "";
        // Without a figure and with exit 1, the output is shown on tsRECH and no dialog appears.
        QTest::newRow("no figure: the output is shown")
            << QStringList{"out:Nincs receptorh\\xe1l\\xf3\\n", "exit:1"} << false << 0 << ""
            << "Nincs receptorháló";
        // A non-integer field gives an error dialog naming it.
        QTest::newRow("not an integer") << QStringList{"out:t:x8:5\\n"} << false << 0 << "x8"
                                        << "";
        // A stopped test run yields no figure even after printing one.
        QTest::newRow("stopped") << QStringList{"out:t:800:57\\n", "hang"} << true << 0 << ""
                                 << "";
    }

    void test_run_figure()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, stop);
        QFETCH(int, figure);
        QFETCH(QString, error);
        QFETCH(QString, shownOutput);
        QTemporaryDir folder;
        script("velora4", steps);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), vipAndGrid).isEmpty());
        auto *slider = named<QSlider>(&window, "tbCPUszal");
        // The slider is set to its maximum first, to show that the test run resets it.
        slider->setValue(slider->maximum());

        clickButton(&window, "sbTeszt");
        // Starting the test run moves the slider to 1 at once.
        QCOMPARE(slider->value(), 1);
        if (stop) {
            // The short wait lets the child start before it is stopped.
            QTest::qWait(300);
            clickButton(&window, "sbTeszt");
        }
        QVERIFY(waitIdle(window));

        QCOMPARE(slider->value(), 1);
        // The thread label and the grid caption stay at one thread after the test run.
        QCOMPARE(labelText(window, "lbCPUszal"), QStringLiteral(" 1 db"));
        QCOMPARE(button(window, "sbFuttat")->text(), gridIdle);
        // The shown estimate is the figure plus 30; for 800 it is formatEstimate(830).
        QCOMPARE(labelText(window, "lbBecsultFutas"),
                 figure ? formatEstimate(figure + 30) : noFigure);
        // The test run never counts real time and never writes history.
        QCOMPARE(labelText(window, "lbValosFutas"), noFigure);
        QVERIFY(historyLines(window).isEmpty());
        if (error.isEmpty()) {
            QVERIFY(dialogs.shown.isEmpty());
        } else {
            QCOMPARE(dialogs.kinds(), QStringList{"error"});
            QVERIFY(dialogs.lastText("error").contains(error));
        }
        // Unless the output is shown, tsVIP stays in front and the grid pane stays empty.
        if (shownOutput.isEmpty()) {
            QCOMPARE(currentOutputTab(window), QStringLiteral("tsVIP"));
            QCOMPARE(paneText(window, "OutMemoRECH"), QString());
        } else {
            QCOMPARE(currentOutputTab(window), QStringLiteral("tsRECH"));
            QCOMPARE(paneText(window, "OutMemoRECH"), shownOutput);
        }
        if (!figure)
            return;

        // The slider asks for the estimate on more threads.
        const int cores = physicalCoreCount();
        // Each slider position recomputes the estimate from the figure, the thread count and the
        // physical core count, and updates the thread label and the grid caption.
        for (int threads = slider->maximum(); threads >= 1; --threads) {
            slider->setValue(threads);
            QCOMPARE(labelText(window, "lbBecsultFutas"),
                     formatEstimate(estimateSeconds(figure, threads, cores)));
            QCOMPARE(labelText(window, "lbCPUszal"), threadsLabel(threads));
            QCOMPARE(button(window, "sbFuttat")->text(), gridCaption(threads));
        }
        // A changed input makes the figure worthless: the labels stay until
        // the slider moves.
        if (slider->maximum() == 1)
            return;  // one processor: the slider cannot move
        // After an edit the estimate label keeps its text until the slider moves, and then it
        // falls back to the placeholder.
        const QString shown = labelText(window, "lbBecsultFutas");
        typeAtEnd(window, QStringLiteral("\n# más"));
        QCOMPARE(labelText(window, "lbBecsultFutas"), shown);
        // The loop ended at 1, so 2 is a real change.
        slider->setValue(2);
        QCOMPARE(labelText(window, "lbBecsultFutas"), noFigure);
    }

    // The project path reaches the engine as one argument whatever it holds,
    // and the grid run gets the slider's thread count.
    void engine_arguments_data()
    {
        // mode lists the arguments after the project path; "%1" stands for the slider value.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("mode");  // after the project path; %1 the slider
        QTest::newRow("observation points") << "sbVIP" << QStringList{"vip"};
        QTest::newRow("grid") << "sbFuttat" << QStringList{"rech", "--cpu=%1"};
        QTest::newRow("test") << "sbTeszt" << QStringList{"rech", "teszt"};
    }

    void engine_arguments()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, mode);
        QTemporaryDir folder;
        // The folder name holds spaces, both quote kinds and $(x), so any word splitting or shell
        // expansion of the path would change the arguments.
        const QString awkward = QStringLiteral("projekt 'egy' \"két\" $(x)");
        QVERIFY(QDir(folder.path()).mkpath(awkward));
        const QString path = folder.filePath(awkward + QStringLiteral("/a b.inp"));
        // argsto makes the child write its arguments, one per line, to this file.
        const QString arguments = folder.filePath("arguments");
        script("velora4", {"argsto:" + arguments});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, path, vipAndGrid).isEmpty());
        auto *slider = named<QSlider>(&window, "tbCPUszal");
        // At the slider's maximum, --cpu shows that the grid run takes the slider value.
        slider->setValue(slider->maximum());

        clickButton(&window, qPrintable(start));
        QVERIFY(waitIdle(window));

        // The expected arguments are the path followed by the mode, with %1 replaced by the slider
        // maximum.
        const QStringList expected =
            QStringList{path} + mode.replaceInStrings("%1", QString::number(slider->maximum()));
        // SkipEmptyParts drops the empty piece after the last line end.
        QCOMPARE(QString::fromUtf8(fileBytes(arguments)).split('\n', Qt::SkipEmptyParts),
                 expected);
        // The history quotes the path, joins the remaining arguments with spaces and ends with
        // "...OK"; the test run writes no history.
        if (start != "sbTeszt")
            QVERIFY2(historyLines(window).last().contains(
                         QStringLiteral("   velora4 \"") + path + QStringLiteral("\" ") +
                         expected.mid(1).join(' ') + QStringLiteral(" ...OK")),
                     qPrintable(historyLines(window).last()));
    }

    // Closing asks first while a child runs; only a yes ends it.
    void closing_while_a_child_runs_asks_data()
    {
        // Columns: whether the text is edited, the answer to the stop question, the answer to the
        // close-save question, whether the window closes, and the dialog kinds.
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("stopIt");
        QTest::addColumn<UserDialogs::CloseAnswer>("saveAnswer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("shown");
        using A = UserDialogs::CloseAnswer;
        // Answering no keeps the run going and shows no further dialog.
        QTest::newRow("no: the run goes on") << false << false << A::Stay << false
                                             << QStringList{"askYesNo"};
        QTest::newRow("yes: stopped and closed") << false << true << A::Stay << true
                                                 << QStringList{"askYesNo"};
        // With unsaved edits, a yes is followed by the close-save question; Stay keeps both the
        // window and the run.
        QTest::newRow("yes, then staying for the edits: the run goes on")
            << true << true << A::Stay << false << QStringList{"askYesNo", "askCloseSave"};
        QTest::newRow("yes, then closing unsaved") << true << true << A::Discard << true
                                                   << QStringList{"askYesNo", "askCloseSave"};
    }

    // The file written at start shows the child is running, and hang keeps it running.
    void closing_while_a_child_runs_asks()
    {
        QFETCH(bool, modified);
        QFETCH(bool, stopIt);
        QFETCH(UserDialogs::CloseAnswer, saveAnswer);
        QFETCH(bool, closed);
        QFETCH(QStringList, shown);
        QTemporaryDir folder;
        const QString pidFile = folder.filePath("pid");
        script("velora4", {"argsto:" + pidFile, "hang"});
        ScriptedDialogs dialogs;
        // The answers are queued before the window exists, so the dialogs are answered as they
        // open.
        dialogs.yesNoAnswers = {stopIt};
        dialogs.closeAnswers = {saveAnswer};
        MainWindow window(&dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), vipAndGrid).isEmpty());
        clickButton(&window, "sbFuttat");
        // Waits until the child has really started before trying to close.
        QTRY_VERIFY(QFile::exists(pidFile));
        if (modified)
            typeAtEnd(window, QStringLiteral("\n# más"));

        // close() returns whether the window actually closed.
        QCOMPARE(window.close(), closed);

        QCOMPARE(dialogs.kinds(), shown);
        // The first dialog is always the stop question.
        QVERIFY(dialogs.shown.first().text.contains(QStringLiteral("Leállítja")));
        QCOMPARE(window.isVisible(), !closed);
        if (closed) {
            // Closing stopped the child, and its history line ends "...LEÁLLÍTVA".
            QVERIFY(waitIdle(window));
            QVERIFY(historyLines(window).last().endsWith(QStringLiteral("...LEÁLLÍTVA")));
            return;
        }
        // After 300 ms the run is still going and the button still reads "STOP".
        QTest::qWait(300);
        QVERIFY(runTimer(window)->isActive());
        QCOMPARE(button(window, "sbFuttat")->text(), QStringLiteral("STOP"));
        // The run is stopped by hand so no child is left hanging when the slot ends.
        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window));
    }
};

QTEST_MAIN(TestRuns)
#include "tst_runs.moc"
