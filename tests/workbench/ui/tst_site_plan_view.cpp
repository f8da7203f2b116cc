// The "Helyszínrajz" tab with the real window: a click on a building selects
// its line, the caret on a source's line picks the source out, and an error
// keeps the last good plan with a notice naming its line.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "ui/input_editor.h"
#include "ui/input_page.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"
#include "ui/site_plan_panel.h"
#include "ui/site_plan_view.h"

using namespace runs;

namespace {

// Drives the site plan tab of the real main window on a seven-line input. Each test opens the text
// as a project in a temporary folder, waits until the input page has finished checking it, and
// reaches the plan view through the input page's plan panel. Selection runs both ways: a click
// given in plan metres moves the editor's selection, and the editor's caret sets the view's
// highlighted element indices. The plan exists only after the check, so every test waits for it
// first.
const QStringList site{
    QStringLiteral("# Próba telep"),
    QStringLiteral("ZFRT 150"),
    QStringLiteral("ZEPT CSARNOK 12 4 100 100 160 100 160 140 100 140"),
    QStringLiteral("ZPOF KOMPR 200 120 2 95"),
    QStringLiteral("ZVOF UT 50 40 250 40 0,5 80 0 100"),
    QStringLiteral("ZVIP V1 130 180 4"),
    QStringLiteral("ZREC 300 200 10 10 4"),
};

// QTest::qWaitFor keeps processing events while it polls, so the check can finish; false means it
// was still running after ten seconds.
bool waitChecked(const MainWindow &window)
{
    return QTest::qWaitFor([&] { return !window.inputPage()->checking(); }, 10000);
}

// Matches id and kind together and gives -1 when nothing matches, so callers verify the index
// before using it.
int indexOf(const SitePlan &plan, const QString &id, PlanKind kind)
{
    for (qsizetype i = 0; i < plan.elements.size(); ++i)
        if (plan.elements.at(i).id == id && plan.elements.at(i).kind == kind)
            return int(i);
    return -1;
}

}  // namespace

class TestSitePlanView : public QObject {
    Q_OBJECT

private slots:
    void a_click_on_a_building_selects_its_line()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.show();
        // Clicks need a mapped window with a real viewport size, so the test waits until the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!openProject(window, folder.filePath("a.inp"), site).isEmpty());
        clickButton(&window, "sbAdatbevitel");
        QVERIFY(waitChecked(window));
        window.inputPage()->showPlanTab();
        SitePlanView *view = window.inputPage()->planPanel()->view();
        QVERIFY(view->plan());
        // Pending layout events run first, so fitToSite scales the site into the view's laid-out
        // size.
        QApplication::processEvents();
        view->fitToSite();

        // (130, 120) lies inside the CSARNOK outline, whose corners run from (100, 100) to (160,
        // 140), so the click hits the building on block 2.
        const QPointF middle_m(130, 120);
        // toScreen turns plan metres into viewport pixels, so the click follows whatever scale
        // fitToSite chose.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->viewport().toScreen(middle_m).toPoint());
        auto *tabs = named<QTabWidget>(&window, "pcBemenet");
        // The click brings the input tabs back to index 0 as well as moving the caret.
        QCOMPARE(tabs->currentIndex(), 0);
        const QTextCursor caret = inputEditor(&window)->textCursor();
        // Block numbers start at zero: block 2 comes after the comment line and the ZFRT line,
        // which makes it the ZEPT line.
        QCOMPARE(caret.blockNumber(), 2);
        // The whole line must be selected, not only reached by the caret.
        QCOMPARE(caret.selectedText(), site.at(2));
    }

    void the_caret_on_a_source_line_highlights_it()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(!openProject(window, folder.filePath("a.inp"), site).isEmpty());
        QVERIFY(waitChecked(window));
        SitePlanView *view = window.inputPage()->planPanel()->view();
        QVERIFY(view->plan());
        // KOMPR is the ZPOF point source on block 3.
        const int source = indexOf(*view->plan(), QStringLiteral("KOMPR"), PlanKind::pointSource);
        QVERIFY(source >= 0);

        QTextCursor caret(inputEditor(&window)->document()->findBlockByNumber(3));
        inputEditor(&window)->setTextCursor(caret);
        // Moving the caret is enough to set the highlight; no click and no shown window are
        // involved.
        QVERIFY(view->highlighted().contains(source));
        // The line source with the elements preparation made of it.
        inputEditor(&window)->setTextCursor(
            QTextCursor(inputEditor(&window)->document()->findBlockByNumber(4)));
        const int road = indexOf(*view->plan(), QStringLiteral("UT"), PlanKind::lineSource);
        QVERIFY(view->highlighted().contains(road));
        // The caret moving to the road line drops the earlier highlight.
        QVERIFY(!view->highlighted().contains(source));
    }

    // The plan beside the text: in a window of its own, and back when that
    // window is closed.
    void the_plan_opens_in_a_window_of_its_own()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(!openProject(window, folder.filePath("a.inp"), site).isEmpty());
        QVERIFY(waitChecked(window));
        SitePlanPanel *panel = window.inputPage()->planPanel();
        SitePlanView *view = panel->view();
        clickButton(&window, "sbKulonAblak");
        QVERIFY(panel->inOwnWindow());
        // window() gives the top-level widget, so a value other than the main window shows the
        // view now sits in a separate window.
        QVERIFY(view->window() != &window);
        QCOMPARE(view->window()->windowTitle(), QStringLiteral("Helyszínrajz"));
        QVERIFY(view->plan());

        view->window()->close();
        // Closing that window puts the view back under the main window.
        QVERIFY(!panel->inOwnWindow());
        QCOMPARE(view->window(), &window);
        QCOMPARE(button(window, "sbKulonAblak")->text(), QStringLiteral("Külön ablakban"));
    }

    void an_error_keeps_the_last_good_plan_and_names_its_line()
    {
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(!openProject(window, folder.filePath("a.inp"), site).isEmpty());
        QVERIFY(waitChecked(window));
        SitePlanView *view = window.inputPage()->planPanel()->view();
        const SitePlan *good = view->plan();
        QVERIFY(good);
        // The element count is kept to show later that the plan still shown is the good one.
        const qsizetype elements = good->elements.size();

        // "95" typed as "9x5" on line 4.
        QTextCursor cursor(inputEditor(&window)->document()->findBlockByNumber(3));
        cursor.movePosition(QTextCursor::EndOfBlock);
        // From the end of block 3, one step left puts the cursor between the 9 and the 5 of "95".
        cursor.movePosition(QTextCursor::Left);
        cursor.insertText(QStringLiteral("x"));
        QVERIFY(waitChecked(window));
        QVERIFY(view->plan());
        QCOMPARE(view->plan()->elements.size(), elements);
        auto *notice = named<QLabel>(&window, "lbHelyszinrajzAllapot");
        QVERIFY(!notice->isHidden());
        QVERIFY2(notice->text().contains(QStringLiteral("4. sorban")), qPrintable(notice->text()));

        // The cursor sits just after the inserted x, so this removes exactly that character and
        // restores the good text.
        cursor.deletePreviousChar();
        QVERIFY(waitChecked(window));
        QVERIFY(notice->isHidden());
    }
};

QTEST_MAIN(TestSitePlanView)
#include "tst_site_plan_view.moc"
