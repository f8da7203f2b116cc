// Whether the calculation page's results come from the input as it is now,
// and input errors shown at their line: after a run and an edit, another
// project, a failed run, an error in an included file, and the check that
// follows typing.
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>

#include "core/result_notice_texts.h"
#include "ui/calculation_page.h"
#include "ui/included_file_view.h"
#include "ui/input_editor.h"
#include "ui/input_page.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"

using namespace runs;

namespace {

// Read as the engine reads it: a valid site with a grid.
const QStringList site{QStringLiteral("# Próba"), QStringLiteral("ZPOF P1 0 0 1 80"),
                       QStringLiteral("ZVIP V1 50 0 4"), QStringLiteral("ZREC 100 100 10 10 4")};

// The line above the tab says its results are not from the input as it is now.
bool warns(const MainWindow &window, const char *name)
{
    const QLabel *notice = named<QLabel>(&window, name);
    return !notice->isHidden() && notice->property("warns").toBool();
}

bool waitChecked(const MainWindow &window)
{
    return QTest::qWaitFor([&] { return !window.inputPage()->checking(); }, 10000);
}

bool isTabShown(const MainWindow &window, const char *tab)
{
    auto *tabs = named<QTabWidget>(&window, "pcKimenet");
    return tabs->isTabVisible(tabs->indexOf(named(&window, tab)));
}

}  // namespace

class TestResultStanding : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        QVERIFY(linkChildren(m_bin.path()));
    }

    void cleanup() { clearScripts(); }

    // After a grid run and its map, an edit makes every tab say so, and
    // contouring asks before drawing today's sources over yesterday's levels.
    void an_edit_marks_the_grid_and_the_map_as_from_an_earlier_input()
    {
        QTemporaryDir folder;
        const QString stem = folder.filePath("a");
        script("velora4", {"touch:" + stem + ".dat", "touch:" + stem + ".mxc", "out:kész\\n"});
        script("gnuplot", {"touch:" + stem + ".ktr"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitChecked(window));
        QVERIFY(window.inputPage()->lastCheck()->clean);

        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window));
        clickButton(&window, "sbKonturozas");
        QVERIFY(waitIdle(window));
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(isTabShown(window, "tsTERKEP"));
        for (const char *notice : {"lbEredmenyRECH", "lbEredmenyKONTUR", "lbEredmenyTERKEP"}) {
            QVERIFY2(!warns(window, notice), notice);
            QVERIFY(named<QLabel>(&window, notice)
                        ->text()
                        .startsWith(QStringLiteral("Az eredmények a bemenet mostani változatából")));
        }

        typeAtEnd(window, QStringLiteral("\nZVIP V2 60 0 4"));
        QVERIFY(waitChecked(window));
        for (const char *notice : {"lbEredmenyRECH", "lbEredmenyKONTUR", "lbEredmenyTERKEP"}) {
            QVERIFY2(warns(window, notice), notice);
            QVERIFY(named<QLabel>(&window, notice)
                        ->text()
                        .contains(QStringLiteral("a bemenet egy korábbi változatából készült")));
        }
        // The map of the earlier input stays to be looked at, marked.
        QVERIFY(isTabShown(window, "tsTERKEP"));

        const int historyBefore = historyLines(window).size();
        clickButton(&window, "sbKonturozas");
        QCOMPARE(dialogs.kinds(), QStringList{"askYesNo"});
        QVERIFY(dialogs.lastText("askYesNo").endsWith(QStringLiteral("Így is folytatja a kontúrozást?")));
        QCOMPARE(historyLines(window).size(), historyBefore);
        QVERIFY(!runTimer(window)->isActive());

        // Taking the edit back makes the results current again.
        inputEditor(&window)->undo();
        QVERIFY(waitChecked(window));
        QVERIFY(!warns(window, "lbEredmenyRECH"));
    }

    // An included file edited in another program: the page notices by itself.
    void an_edited_included_file_makes_the_results_earlier()
    {
        QTemporaryDir folder;
        const QString included = folder.filePath("epuletek.inp");
        QVERIFY(writeBytes(included, "ZEPT E1 10 4 20 20 30 20 30 30 20 30\r\n"));
        QStringList lines = site;
        lines.insert(1, QStringLiteral("ZINC epuletek.inp"));
        script("velora4", {"touch:" + folder.filePath("a.dat"), "touch:" + folder.filePath("a.mxc")});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), lines).isEmpty());
        QVERIFY(waitChecked(window));
        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window));
        QVERIFY(!warns(window, "lbEredmenyRECH"));

        QVERIFY(writeBytes(included, "ZEPT E1 12 4 20 20 30 20 30 30 20 30\r\n"));
        QVERIFY(QTest::qWaitFor([&] { return warns(window, "lbEredmenyRECH"); }, 10000));
        // Contouring now asks first.
        clickButton(&window, "sbKonturozas");
        QCOMPARE(dialogs.kinds(), QStringList{"askYesNo"});
    }

    void opening_another_project_clears_the_page()
    {
        QTemporaryDir folder;
        script("velora4", {"out:az elso projekt sora\\n", "sleep:400"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), site).isEmpty());
        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window));
        QVERIFY(paneText(window, "OutMemoRECH").contains(QStringLiteral("az elso projekt")));
        QVERIFY(labelText(window, "lbValosFutas") != QStringLiteral("-- : -- : --"));

        QVERIFY(!openProject(window, folder.filePath("b.inp"), site).isEmpty());
        for (const char *pane : {"OutMemoVIP", "OutMemoRECH", "OutMemoKONTUR"})
            QCOMPARE(paneText(window, pane), QString());
        QCOMPARE(labelText(window, "lbValosFutas"), QStringLiteral("-- : -- : --"));
        QCOMPARE(labelText(window, "lbBecsultFutas"), QStringLiteral("-- : -- : --"));
        QVERIFY(!isTabShown(window, "tsTERKEP"));
        QVERIFY(!warns(window, "lbEredmenyRECH"));
    }

    // Another project opened while a grid run goes on: the run's output and
    // log stay the first project's.
    void a_run_belongs_to_the_project_it_was_started_on()
    {
        QTemporaryDir folder;
        script("velora4", {"out:az elso projekt sora\\n", "sleep:1500", "out:vege\\n"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), site).isEmpty());
        clickButton(&window, "sbFuttat");
        QVERIFY(QTest::qWaitFor(
            [&] { return paneText(window, "OutMemoRECH").contains(QStringLiteral("elso")); },
            10000));

        QVERIFY(!openProject(window, folder.filePath("b.inp"), site).isEmpty());
        QVERIFY(warns(window, "lbEredmenyRECH"));
        QVERIFY(named<QLabel>(&window, "lbEredmenyRECH")->text().contains(QStringLiteral("a.inp")));
        QVERIFY(waitIdle(window));

        const QByteArray log = fileBytes(folder.filePath("a-rechalo.out"));
        QVERIFY(log.contains("az elso projekt sora\r\n") && log.contains("vege\r\n"));
        QVERIFY(!QFile::exists(folder.filePath("b-rechalo.out")));
        // b has no results of its own.
        QVERIFY(!named<QLabel>(&window, "lbEredmenyRECH")->isVisible());
    }

    // The engine names the command; the workbench finds the line.
    void a_failed_run_places_the_caret_on_the_error_line()
    {
        QTemporaryDir folder;
        QStringList lines = site;
        lines.insert(2, QStringLiteral("ZPFO P2 0 0 1 80"));
        script("velora4", {"out:STOP HIBA ##15: Hibás parancsnév (ZPFO), kérem javítsa!\\n",
                           "exit:1"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), lines).isEmpty());
        inputEditor(&window)->moveCursor(QTextCursor::End);

        clickButton(&window, "sbVIP");
        QVERIFY(waitIdle(window));
        // The output stays in front; the editor is ready at the line.
        QCOMPARE(currentPage(&window), QStringLiteral("tsSzamitas"));
        QCOMPARE(currentOutputTab(window), QStringLiteral("tsVIP"));
        QCOMPARE(inputEditor(&window)->textCursor().blockNumber(), 2);
        QCOMPARE(window.inputPage()->editor()->markedErrorLine(), 3);
        QVERIFY(warns(window, "lbEredmenyVIP"));
        auto *jump = button(window, "sbHibasSor");
        QVERIFY(!jump->isHidden());
        QCOMPARE(jump->text(), QStringLiteral("Ugrás a hibás sorra"));
        jump->click();
        QCOMPARE(currentPage(&window), QStringLiteral("tsAdatbevitel"));
    }

    // An error in an included file: its name and line, in a view of its own.
    void an_error_in_an_included_file_shows_its_name_and_line()
    {
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath("epuletek.inp"),
                           "# ep\xfcletek\r\nZEPT E1 10 4 20 20 30 20 30 30 20 30\r\n"
                           "ZEPT E2 -5 4 40 40 50 40 50 50 40 50\r\n"));
        QStringList lines = site;
        lines.insert(1, QStringLiteral("ZINC epuletek.inp"));
        script("velora4", {"exit:1"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, folder.filePath("a.inp"), lines).isEmpty());
        QVERIFY(waitChecked(window));
        auto *notice = named<QLabel>(&window, "lbBemenetEllenorzes");
        QVERIFY(!notice->isHidden());
        QVERIFY2(notice->text().contains(QStringLiteral("epuletek.inp, 3. sor")),
                 qPrintable(notice->text()));
        // Nothing of the project is marked: the error is not in its text.
        QCOMPARE(window.inputPage()->editor()->markedErrorLine(), 0);

        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window));
        button(window, "sbHibasSor")->click();
        auto *view = window.findChild<IncludedFileView *>();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        auto *text = view->findChild<QPlainTextEdit *>(QStringLiteral("inBeillesztett"));
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->textCursor().blockNumber(), 2);
        QVERIFY(view->findChild<QLabel *>(QStringLiteral("lbBeillesztettHely"))
                    ->text()
                    .contains(QStringLiteral("epuletek.inp, 3. sor")));
        // The project stays in the editor.
        QCOMPARE(window.project().futid, folder.filePath("a.inp"));
        QVERIFY(inputEditor(&window)->toPlainText().startsWith(QStringLiteral("# Próba")));
        view->close();
    }

    void the_check_marks_a_typo_and_clears_when_mended()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(!openProject(window, folder.filePath("a.inp"), site).isEmpty());
        QVERIFY(waitChecked(window));
        auto *notice = named<QLabel>(&window, "lbBemenetEllenorzes");
        QVERIFY(notice->isHidden());

        // "50" typed as "5O" on line 3.
        QTextCursor cursor(inputEditor(&window)->document()->findBlockByNumber(2));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 5);
        cursor.deleteChar();
        cursor.insertText(QStringLiteral("O"));
        QCOMPARE(cursor.block().text(), QStringLiteral("ZVIP V1 5O 0 4"));
        QVERIFY(waitChecked(window));
        QCOMPARE(window.inputPage()->editor()->markedErrorLine(), 3);
        QVERIFY(!notice->isHidden());
        QVERIFY2(notice->text().contains(QStringLiteral("3. sor")), qPrintable(notice->text()));
        QVERIFY(notice->text().contains(QStringLiteral("Hibás X-koordináta")));

        cursor.deletePreviousChar();
        cursor.insertText(QStringLiteral("0"));
        QVERIFY(waitChecked(window));
        QCOMPARE(window.inputPage()->editor()->markedErrorLine(), 0);
        QVERIFY(notice->isHidden());
    }
};

QTEST_MAIN(TestResultStanding)
#include "tst_result_standing.moc"
