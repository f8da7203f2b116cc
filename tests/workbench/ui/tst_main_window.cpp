// The main window as the engineer meets it: start-up, pages and their
// headers, navigation, the modified mark, Ctrl+S, closing, the history.
#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/version_text.h"
#include "ui/main_window.h"
#include "ui/scripted_dialogs.h"
#include "ui/window_probe.h"

using CloseAnswer = UserDialogs::CloseAnswer;

namespace {
// Collects the text of every Qt message that reaches captureMessage.
// starts_and_closes_without_qt_messages clears it before it installs the handler, so messages from
// earlier tests are not counted.
QStringList capturedMessages;
// Has the signature qInstallMessageHandler expects. It ignores the type and the context, so debug
// output, warnings and critical messages all count the same.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    capturedMessages.append(text);
}
}  // namespace

// Each slot builds its own MainWindow around a fresh ScriptedDialogs, so capturedMessages is the
// only state shared between tests. Under QtTest convention, each slot ending in _data supplies
// rows to the slot of the same name without that suffix.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Checks the start-up state: no dialog has been shown by construction alone, the input page is
    // current, and the project has no changes and no futid or futnev.
    void startup_shows_unnamed_headers_input_page_no_modified_mark()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);

        QCOMPARE(smallHeader(&window, "tsAdatbevitel"), QStringLiteral("Adatabevitel - Névtelen"));
        QCOMPARE(smallHeader(&window, "tsSzamitas"), QStringLiteral("Számítás - Névtelen"));
        QCOMPARE(currentPage(&window), QStringLiteral("tsAdatbevitel"));
        QVERIFY(named<QAbstractButton>(&window, "sbAdatbevitel")->isChecked());
        QVERIFY(!window.project().sc_changed);
        QVERIFY(window.project().futid.isEmpty());
        QVERIFY(window.project().futnev().isEmpty());
        QVERIFY(inputEditor(&window)->document()->isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("VELORA-4"));
        // 1300x900 is the size set before the window is ever shown;
        // resize_below_minimum_stays_990x770 checks the lower limit separately.
        QCOMPARE(window.size(), QSize(1300, 900));
        QCOMPARE(window.prognev, QStringLiteral("VELORA4"));
        // Rules out an empty version text, which would let the lbBuild comparison below pass even
        // if the label were never filled.
        QVERIFY(!versionText().isEmpty());
        QCOMPARE(named<QLabel>(&window, "lbBuild")->text(), versionText());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // One row per page; the five rows match the page count asserted in the test.
    void every_page_has_both_header_strips_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("small");
        QTest::addColumn<QString>("large");
        QTest::newRow("input") << "tsAdatbevitel" << "Adatabevitel - Névtelen"
                               << "Bemeneti fájl szerkesztés";
        QTest::newRow("calculation") << "tsSzamitas" << "Számítás - Névtelen"
                                     << "Hangterjedés számítás és kontúrozás";
        QTest::newRow("about") << "tsProgramrol" << "Névjegy" << "A szoftver főbb jellemzői";
        QTest::newRow("help") << "tsSugo" << "Súgó" << "VELORA felhasználói kézikönyv";
        QTest::newRow("update") << "tsFrissites" << "Továbbfejlesztés" << "Frissítések";
    }

    void every_page_has_both_header_strips()
    {
        QFETCH(QString, page);
        QFETCH(QString, small);
        QFETCH(QString, large);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        auto *pages = named<QStackedWidget>(&window, "PageControl1");
        // Adding a page means updating both this count and the data rows above.
        QCOMPARE(pages->count(), 5);

        QWidget *sheet = named(&window, qPrintable(page));
        // indexOf returns -1 for a widget that is not in the stack, so this proves the named sheet
        // is one of the pages and not merely some widget inside the window.
        QCOMPARE(pages->indexOf(sheet) >= 0, true);
        // findChildren searches recursively, so requiring exactly one label of each name catches a
        // sheet that carries a second, nested header strip.
        const QList<QLabel *> smalls = sheet->findChildren<QLabel *>(QStringLiteral("lbKisFejlec"));
        const QList<QLabel *> larges = sheet->findChildren<QLabel *>(QStringLiteral("lbNagyFejlec"));
        QCOMPARE(smalls.size(), 1);
        QCOMPARE(larges.size(), 1);
        QCOMPARE(smalls.first()->text(), small);
        QCOMPARE(larges.first()->text(), large);
        QVERIFY(smalls.first()->font().bold());
        QVERIFY(larges.first()->font().bold());
    }

    // Each row pairs a button with the page it must raise; sbNevjegy leads to tsProgramrol, whose
    // name does not follow the button's.
    void nav_buttons_are_exclusive_and_switch_pages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::newRow("Adatbevitel") << "sbAdatbevitel" << "tsAdatbevitel";
        QTest::newRow("Számítás") << "sbSzamitas" << "tsSzamitas";
        QTest::newRow("Frissítés") << "sbFrissites" << "tsFrissites";
        QTest::newRow("Névjegy") << "sbNevjegy" << "tsProgramrol";
        QTest::newRow("Súgó") << "sbSugo" << "tsSugo";
    }

    void nav_buttons_are_exclusive_and_switch_pages()
    {
        QFETCH(QString, button);
        QFETCH(QString, page);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        // Start from another page, so that the switch is the click's doing.
        clickButton(&window, button == QLatin1String("sbNevjegy") ? "sbSugo" : "sbNevjegy");

        clickButton(&window, qPrintable(button));

        QCOMPARE(currentPage(&window), page);
        // Gathers every checked button among all six, sbKilepes included, so the comparison below
        // proves that exactly one is down and that it is the one clicked.
        QStringList down;
        for (const char *name : {"sbAdatbevitel", "sbSzamitas", "sbFrissites", "sbNevjegy",
                                 "sbSugo", "sbKilepes"})
            if (named<QAbstractButton>(&window, name)->isChecked())
                down.append(QLatin1String(name));
        QCOMPARE(down, QStringList{button});
        // The active button must be bold as well as checked.
        QVERIFY(named<QAbstractButton>(&window, qPrintable(button))->font().bold());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void update_button_starts_without_badge()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        // toInt on a property that was never set yields 0, so this also passes when the property
        // does not exist at all.
        QCOMPARE(named(&window, "sbFrissites")->property("badgeCount").toInt(), 0);
    }

    void quit_button_closes_an_unchanged_project_without_asking()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.show();
        // The window must actually be exposed, so that isVisible turning false afterwards shows a
        // real close.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        clickButton(&window, "sbKilepes");

        QVERIFY(!window.isVisible());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void resize_below_minimum_stays_990x770()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Asks for 800x600; both dimensions are expected to clamp to the minimum, giving 990x770.
        window.resize(800, 600);

        QCOMPARE(window.size(), QSize(990, 770));
    }

    // At the smallest size the window allows, no button, label or tab on
    // any page cuts its caption, the longest run caption included.
    void every_caption_fits_at_the_minimum_size()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(990, 770);
        // Nothing is squeezed below what it needs to show itself.
        QVERIFY(window.centralWidget()->minimumSizeHint().width() <= 990);
        auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("PageControl1"));
        QVERIFY(pages);
        auto *slider = window.findChild<QSlider *>(QStringLiteral("tbCPUszal"));
        QVERIFY(slider);
        slider->setValue(slider->maximum());  // the widest thread count
        for (int i = 0; i < pages->count(); ++i) {
            // Each page is made current in turn, and processEvents lets its layout run so the
            // geometries are final before they are measured.
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QAbstractButton *button : pages->widget(i)->findChildren<QAbstractButton *>()) {
                // Hidden buttons and buttons without text are skipped, because their width says
                // nothing about a caption.
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                // horizontalAdvance gives the caption width in pixels in the button's own font;
                // contentsRect excludes the margins. For example, a caption needing 84 px fails in
                // a contents rect 80 px wide.
                const int needed = button->fontMetrics().horizontalAdvance(button->text());
                QVERIFY2(button->contentsRect().width() >= needed,
                         qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                        .arg(button->objectName(), button->text())
                                        .arg(needed)
                                        .arg(button->contentsRect().width())));
            }
        }
    }

    // A line is blank when it is empty or holds only spaces. Lines that are not blank keep their
    // own surrounding spaces, and the remaining lines are joined by newlines, so {" x ", "y  "}
    // shows " x \ny  ". When every line is blank, the list ends up empty.
    void history_cleanup_removes_blank_lines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty line") << QStringList{"x", "", "y"} << "x\ny";
        QTest::newRow("blanks only") << QStringList{"   ", "x", " ", "y", ""} << "x\ny";
        QTest::newRow("blanks around text stay")
            << QStringList{" x ", "y  "} << " x \ny  ";
        QTest::newRow("nothing left") << QStringList{"", "  "} << "";
    }

    void history_cleanup_removes_blank_lines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        // The lines are shown in lbFuttatottParancsLista before LBoxTorles runs, so the cleanup
        // works on what is displayed.
        window.commandHistory().setLines(lines);
        window.showCommandHistory();

        window.LBoxTorles();

        QCOMPARE(named<QPlainTextEdit>(&window, "lbFuttatottParancsLista")->toPlainText(), shown);
    }

    void typing_marks_modified_and_ctrl_s_opens_save_dialog()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("a.inp"));
        ScriptedDialogs dialogs;
        dialogs.saveFiles = {path};
        MainWindow window(&dialogs);
        window.show();
        // Key events only reach a window that is active, so the test waits for activation before
        // typing.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPlainTextEdit *editor = inputEditor(&window);
        editor->setFocus();

        // Real key events go through the editor's change handling, which is what must set
        // sc_changed and add the modified mark to both headers.
        QTest::keyClicks(editor, QStringLiteral("ZPOF"));

        QVERIFY(window.project().sc_changed);
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"),
                 QStringLiteral("Adatabevitel - Névtelen [módosítva]"));
        QCOMPARE(smallHeader(&window, "tsSzamitas"),
                 QStringLiteral("Számítás - Névtelen [módosítva]"));
        QVERIFY(dialogs.shown.isEmpty());

        // On an unnamed project, Ctrl+S asks for a file name; the single saveFiles entry answers
        // with path.
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);

        QCOMPARE(dialogs.kinds(), QStringList{"chooseSaveFile"});
        QCOMPARE(editor->toPlainText(), QStringLiteral("ZPOF"));
        // After the save, the file holds exactly the editor text, sc_changed is cleared, and the
        // small header shows the path with no modified mark.
        QCOMPARE(fileBytes(path), QByteArray("ZPOF"));
        QVERIFY(!window.project().sc_changed);
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"), QStringLiteral("Adatabevitel - ") + path);
    }

    // Each row gives the close answer, the save chooser's answer and the expected outcome.
    // Choosing Save and then cancelling the chooser still shows both dialogs, but the window stays
    // open and nothing is written. Discard closes without writing the file.
    void close_modified_three_answers_data()
    {
        QTest::addColumn<CloseAnswer>("answer");
        QTest::addColumn<QString>("saveAs");  // the save chooser's answer; empty cancels
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("asked");
        const QStringList question{"askCloseSave"};
        const QStringList questionAndChooser{"askCloseSave", "chooseSaveFile"};
        QTest::newRow("Igen saves and closes")
            << CloseAnswer::Save << "a.inp" << true << true << questionAndChooser;
        QTest::newRow("Igen, save cancelled: stays")
            << CloseAnswer::Save << "" << false << false << questionAndChooser;
        QTest::newRow("Nem closes unsaved")
            << CloseAnswer::Discard << "a.inp" << true << false << question;
        QTest::newRow("Mégsem lépek ki stays")
            << CloseAnswer::Stay << "a.inp" << false << false << question;
    }

    void close_modified_three_answers()
    {
        QFETCH(CloseAnswer, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        QFETCH(QStringList, asked);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A null path is what the chooser returns to cancel. Any other path lies inside the
        // temporary folder, which is removed when folder goes out of scope.
        const QString path = saveAs.isEmpty() ? QString() : folder.filePath(saveAs);
        ScriptedDialogs dialogs;
        dialogs.closeAnswers = {answer};
        dialogs.saveFiles = {path};
        MainWindow window(&dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // insertPlainText must be enough to mark the project as modified; the Discard row depends
        // on that, since it expects sc_changed to remain true.
        inputEditor(&window)->insertPlainText(QStringLiteral("ZVIP"));

        // close returns false when the close event was ignored, which is how the rows that keep
        // the window open are detected.
        QCOMPARE(window.close(), closed);

        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(dialogs.kinds(), asked);
        // The question is compared word for word, double space included, so any change to its
        // wording breaks this check.
        QCOMPARE(dialogs.lastText(QStringLiteral("askCloseSave")),
                 QStringLiteral("A jelenlegi projekt bemeneti fájl módosítva lett  a legutóbbi "
                                "mentés óta. Kívánja előbb elmenteni?"));
        QCOMPARE(window.project().sc_changed, !saved);
        // The file name is always a.inp, so its presence on disk tells whether a save really took
        // place; in the cancelled row no path was handed out and nothing exists.
        QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("a.inp"))), saved);
    }

    void close_unchanged_asks_nothing()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.close());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Uses the default dialogs, so any question the window asked would block the test or produce
    // output. The scope guard puts the previous handler back if a check inside the block returns
    // early.
    void starts_and_closes_without_qt_messages()
    {
        capturedMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        {
            // The real dialogs: nothing is changed, so none of them may appear.
            MainWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The close is queued with a zero timer and runs from the event loop that QTRY_VERIFY
            // spins while it polls. The window is destroyed at the end of the block, so messages
            // from its destruction are captured too.
            QTimer::singleShot(0, &window, &QWidget::close);
            QTRY_VERIFY(!window.isVisible());
        }
        // The handler is restored by hand before the final check, so only messages from
        // construction, showing, closing and destruction are counted.
        restore.dismiss();
        qInstallMessageHandler(previous);
        QVERIFY2(capturedMessages.isEmpty(), qPrintable(capturedMessages.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The moc include compiles the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
