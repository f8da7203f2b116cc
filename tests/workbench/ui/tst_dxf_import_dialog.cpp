// The DXF import as the engineer meets it: "DXF fájl import" on the input
// page, the file chosen first, a layer and a kind picked, OK; the commands
// land at the caret as one edit.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "scripted_dialogs.h"
#include "ui/dxf_import_dialog.h"
#include "ui/main_window.h"
#include "window_probe.h"

namespace {

// Builds the fixture's path at compile time, because WORKBENCH_TEST_DATA is a string literal that
// is pasted in front of "/dxf/".
QString fixture(const char *name)
{
    return QStringLiteral(WORKBENCH_TEST_DATA "/dxf/") + QLatin1String(name);
}

// Collects the text of every row from top to bottom, so comparing against a QStringList checks the
// order of the rows as well as their contents.
QStringList listed(const QListWidget *list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

// Picks layer and kind as the user would: the list first, then the kind.
void choose(QDialog *dialog, const QString &layer, int kind)
{
    // The kind box stays disabled until a layer is current, which is why the layer is set first.
    // findItems(...).value(0) gives a null item instead of reading out of range when no layer has
    // that exact name.
    auto *layers = named<QListWidget>(dialog, "ListBox1");
    layers->setCurrentItem(layers->findItems(layer, Qt::MatchExactly).value(0));
    named<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(kind);
}

void setBox(QDialog *dialog, const char *name, const QString &text)
{
    named<QLineEdit>(dialog, name)->setText(text);
}

// Once the modal dialog is up, `act` plays the user's part in it.
void whenDialogShows(MainWindow &window, std::function<void(DxfImportDialog *)> act)
{
    // The zero-delay timer runs only once the event loop turns, and that happens inside the modal
    // dialog's own loop started by the click on btDXF. So the act must be registered before that
    // click. Capturing the window by reference holds because the timer fires while the click is
    // still running.
    QTimer::singleShot(0, &window, [&window, act] {
        auto *dialog = window.findChild<DxfImportDialog *>(QStringLiteral("DXForm"));
        QVERIFY(dialog);
        // Polls until the dialog is visible, because the timer can fire before the modal dialog
        // has been shown.
        QTRY_VERIFY(dialog->isVisible());
        act(dialog);
    });
}

// The three point lines expected from layer FORRASOK when RxCalcEdit1 holds 2 and RxCalcEdit2
// holds 95. Those two values are the last two fields of each line, and the coordinates use decimal
// commas.
const QString pointSources = QStringLiteral("ZPOF  30    650120,5 240310,25   2  95\n"
                                            "ZPOF  32    650130,0 240320,75   2  95\n"
                                            "ZPOF  3F    650140,0 240330,0   2  95\n");

}  // namespace

class TestDxfImportDialog : public QObject {
    Q_OBJECT

private slots:
    // Before any file the list holds only the "---" placeholder. After r12_plan.dxf it shows the
    // four layers in the file's order, and the kind box already has its 8 entries but is disabled.
    // Choosing a layer enables it and GroupBox1, and kind 4 switches PageControl1 to the tsZFAL
    // page.
    void layersListedInTableOrderKindsWaitForALayer()
    {
        ScriptedDialogs dialogs;
        // With ScriptedDialogs, every message the dialog would pop up is recorded instead of
        // shown, so `shown` and `lastText` can be checked.
        DxfImportDialog dialog(dialogs, nullptr);
        auto *layers = named<QListWidget>(&dialog, "ListBox1");
        QCOMPARE(listed(layers), QStringList{"---"});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("DXF import"));

        dialog.openFile(fixture("r12_plan.dxf"));
        QCOMPARE(listed(layers), (QStringList{"0", "FORRASOK", "UTAK", "ÉPÜLETEK"}));
        QVERIFY(!named(&dialog, "ComboBox1")->isEnabled());
        QVERIFY(!named(&dialog, "GroupBox1")->isEnabled());
        QCOMPARE(named<QComboBox>(&dialog, "ComboBox1")->count(), 8);

        choose(&dialog, QStringLiteral("UTAK"), 4);
        QVERIFY(named(&dialog, "ComboBox1")->isEnabled());
        QVERIFY(named(&dialog, "GroupBox1")->isEnabled());
        QCOMPARE(named<QStackedWidget>(&dialog, "PageControl1")->currentWidget()->objectName(),
                 QStringLiteral("tsZFAL"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A non-standard file opened after a good one raises a warning and disables OK (BitBtn1) while
    // Mégsem (BitBtn2) stays usable. Opening a valid R2000 file afterwards enables OK again.
    void nonStandardFileLeavesOnlyCancelUntilAGoodOne()
    {
        ScriptedDialogs dialogs;
        DxfImportDialog dialog(dialogs, nullptr);
        dialog.openFile(fixture("r12_plan.dxf"));
        dialog.openFile(fixture("garbage.dxf"));
        QCOMPARE(dialogs.lastText(QStringLiteral("warn")), QStringLiteral("Nem szabványos DXF fájl"));
        QVERIFY(!named(&dialog, "BitBtn1")->isEnabled());
        QVERIFY(named(&dialog, "BitBtn2")->isEnabled());
        // The list keeps the layers it showed.
        QCOMPARE(named<QListWidget>(&dialog, "ListBox1")->count(), 4);

        dialog.openFile(fixture("r2000_plan.dxf"));
        QVERIFY(named(&dialog, "BitBtn1")->isEnabled());
    }

    // OK accepts the dialog with the commands for the chosen layer. Reopening a file clears
    // importedText but leaves the number boxes as they were.
    void okImportsTheLayerAndBoxesKeepTheirValues()
    {
        ScriptedDialogs dialogs;
        DxfImportDialog dialog(dialogs, nullptr);
        dialog.openFile(fixture("r12_plan.dxf"));
        choose(&dialog, QStringLiteral("FORRASOK"), 0);
        setBox(&dialog, "RxCalcEdit1", QStringLiteral("2"));
        setBox(&dialog, "RxCalcEdit2", QStringLiteral("95"));
        clickButton(&dialog, "BitBtn1");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.importedText(), pointSources);

        // The next opening starts with a fresh list but the same values.
        dialog.openFile(fixture("r12_plan.dxf"));
        QVERIFY(dialog.importedText().isEmpty());
        QCOMPARE(named<QLineEdit>(&dialog, "RxCalcEdit2")->text(), QStringLiteral("95"));
        choose(&dialog, QStringLiteral("ÉPÜLETEK"), 5);
        setBox(&dialog, "RxCalcEdit10", QStringLiteral("12.5"));
        clickButton(&dialog, "BitBtn1");
        // The identifier in the second field is taken from the output itself and not checked.
        // "ZEPT  %1" split on single blanks gives "ZEPT", "" and the identifier, so section 2
        // picks it. The typed 12.5 must come back as 12,5, followed by the corner count 3 and
        // three coordinate pairs.
        QCOMPARE(dialog.importedText(),
                 QStringLiteral("ZEPT  %1    12,5    3  10,0 20,0  30,0 20,0  30,0 40,0  \n")
                     .arg(dialog.importedText().section(u' ', 2, 2)));
    }

    // The validator accepts empty text, a single sign, and a dot or comma decimal even with no
    // leading digit. It refuses letters, a second separator, a doubled sign, exponents and leading
    // blanks.
    void boxesAcceptOnlyNumbers()
    {
        ScriptedDialogs dialogs;
        DxfImportDialog dialog(dialogs, nullptr);
        const QValidator *number = named<QLineEdit>(&dialog, "RxCalcEdit5")->validator();
        // The text is taken by value because QValidator::validate needs a modifiable QString and
        // cursor position.
        const auto accepts = [number](QString text) {
            int position = 0;
            return number->validate(text, position) == QValidator::Acceptable;
        };
        for (const char *good : {"", "-1.5", "+2,25", "95", ".5"})
            QVERIFY2(accepts(QLatin1String(good)), good);
        for (const char *bad : {"1x", "1.5.2", "1,5.2", "--1", "1e3", " 1"})
            QVERIFY2(!accepts(QLatin1String(bad)), bad);
    }

    // A reference distance of 10 is refused with a warning, and nothing is imported. The dialog
    // stays open with OK still enabled, so 25 can be entered and accepted, giving three ZVOF lines
    // that carry 25 as a field.
    void refusedReferenceDistanceKeepsTheDialogAndTheDrawing()
    {
        ScriptedDialogs dialogs;
        DxfImportDialog dialog(dialogs, nullptr);
        dialog.openFile(fixture("r2000_plan.dxf"));
        choose(&dialog, QStringLiteral("UTAK"), 2);
        setBox(&dialog, "RxCalcEdit7", QStringLiteral("10"));
        clickButton(&dialog, "BitBtn1");
        QCOMPARE(dialogs.lastText(QStringLiteral("warn")),
                 QStringLiteral("A referencia távolság csak 7,5 vagy 25 m lehet."));
        QVERIFY(dialog.importedText().isEmpty());
        QVERIFY(named(&dialog, "BitBtn1")->isEnabled());

        setBox(&dialog, "RxCalcEdit7", QStringLiteral("25"));
        clickButton(&dialog, "BitBtn1");
        QCOMPARE(dialog.importedText().count(QStringLiteral("ZVOF")), 3);
        QVERIFY(dialog.importedText().contains(QStringLiteral("    25    ")));
    }

    // The import inserts at the caret, marks the project changed, and a single undo removes all
    // three inserted lines.
    void importGoesToTheCaretAsOneUndoStep()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QPlainTextEdit *editor = inputEditor(&window);
        editor->setPlainText(QStringLiteral("ZKRV 1\nZSZF 0\n"));
        QTextCursor caret(editor->document());
        // "ZKRV 1\n" is 7 characters, so position 7 is the first character of the second line.
        caret.setPosition(7);  // the start of the second line
        editor->setTextCursor(caret);
        // Cleared here so that the check after the import shows the import itself set the flag.
        window.project().sc_changed = false;

        // The scripted file chooser answers with this path instead of asking.
        dialogs.dxfFiles << fixture("r12_plan.dxf");
        whenDialogShows(window, [](DxfImportDialog *dialog) {
            choose(dialog, QStringLiteral("FORRASOK"), 0);
            setBox(dialog, "RxCalcEdit1", QStringLiteral("2"));
            setBox(dialog, "RxCalcEdit2", QStringLiteral("95"));
            clickButton(dialog, "BitBtn1");
        });
        // Returns only after the modal dialog closes, so the inserted text can be checked right
        // after.
        clickButton(&window, "btDXF");

        QCOMPARE(editor->toPlainText(), QStringLiteral("ZKRV 1\n") + pointSources + QStringLiteral("ZSZF 0\n"));
        QVERIFY(window.project().sc_changed);
        editor->undo();
        QCOMPARE(editor->toPlainText(), QStringLiteral("ZKRV 1\nZSZF 0\n"));
    }

    // Every row must leave the editor and the changed flag untouched. `shown` lists the kinds of
    // messages recorded, in order. An empty file name stands for a cancelled file choice, and
    // "broken" is replaced by a generated file in the test.
    void nothingInsertedWithoutAnImport_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("file choice cancelled: no dialog") << QString() << QString()
                                                          << QStringList{"chooseDxfFile"};
        QTest::newRow("Mégsem") << fixture("r12_plan.dxf") << QStringLiteral("BitBtn2")
                                << QStringList{"chooseDxfFile"};
        QTest::newRow("OK without a layer") << fixture("r12_plan.dxf") << QStringLiteral("BitBtn1")
                                            << QStringList{"chooseDxfFile"};
        QTest::newRow("broken coordinate on the layer") << QStringLiteral("broken") << QStringLiteral("layer")
                                                        << QStringList{"chooseDxfFile", "error"};
    }

    void nothingInsertedWithoutAnImport()
    {
        QFETCH(QString, file);
        QFETCH(QString, press);
        QFETCH(QStringList, shown);
        QTemporaryDir folder;
        if (file == u"broken") {
            // The good point's handle comes first, so a half import would show.
            QByteArray bytes = fileBytes(fixture("r12_plan.dxf"));
            // 240330.0 is the y of the third point in pointSources, so the first two points still
            // read. A letter O in its place makes that coordinate unreadable.
            bytes.replace("240330.0", "24O330.0");
            // The file lives in the temporary folder and goes away with it at the end of the test.
            file = folder.filePath(QStringLiteral("hibas.dxf"));
            QVERIFY(writeBytes(file, bytes));
        }
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QPlainTextEdit *editor = inputEditor(&window);
        editor->setPlainText(QStringLiteral("ZKRV 1\n"));
        window.project().sc_changed = false;
        dialogs.dxfFiles << file;
        // With no file chosen no import dialog appears, so no act is scheduled; otherwise the
        // timer's QVERIFY(dialog) would fail.
        if (!file.isEmpty()) {
            whenDialogShows(window, [press](DxfImportDialog *dialog) {
                // OK on a layer with a broken coordinate reports an error and disables OK, so
                // Mégsem is the only way out.
                if (press == u"layer") {
                    choose(dialog, QStringLiteral("FORRASOK"), 0);
                    clickButton(dialog, "BitBtn1");
                    QVERIFY(!named(dialog, "BitBtn1")->isEnabled());
                    clickButton(dialog, "BitBtn2");
                } else {
                    // clickButton takes an object name as const char*, hence the Latin-1
                    // conversion.
                    clickButton(dialog, press.toLatin1().constData());
                }
            });
        }
        clickButton(&window, "btDXF");
        QCOMPARE(editor->toPlainText(), QStringLiteral("ZKRV 1\n"));
        QVERIFY(!window.project().sc_changed);
        QCOMPARE(dialogs.kinds(), shown);
    }
};

QTEST_MAIN(TestDxfImportDialog)
#include "tst_dxf_import_dialog.moc"
