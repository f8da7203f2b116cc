// The project file through the window: new, open, save, save as, the
// questions before each, and what a cancelled or failed step leaves behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "ui/main_window.h"
#include "ui/scripted_dialogs.h"
#include "ui/window_probe.h"

namespace {

// Drives the main window's project buttons (new, open, save, save as) through a ScriptedDialogs
// object whose answers are queued before the window is built and whose shown dialogs are read back
// with kinds() and lastText(). After each click the test checks the editor text, the project's
// futid, futnev() and sc_changed flag, the tab headers and the exact bytes on disk. The expected
// lists of dialog kinds fix the order of questions: askYesNo before a chooser, then error last
// when a step fails. Each test works in its own temporary folder, and fixtures are copied into it
// so that saving may change them.
const QString saveFirstQuestion =
    QStringLiteral("A jelenlegi projekt bemeneti fájl megváltozott a legutóbbi mentés óta. "
                   "Kívánja előbb elmenteni?");

// A fixture copied into the test's folder, so that saving may change it.
QString copyFixture(const QTemporaryDir &folder, const QString &name)
{
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    const QString target = folder.filePath(name);
    QFile::remove(target);
    // On a failed copy the caller gets an empty path, which makes the later open or byte
    // comparison fail.
    if (!QFile::copy(QStringLiteral(WORKBENCH_TEST_DATA "/") + name, target))
        return {};
    // Owner read and write are set so that the test's saves can overwrite the copy whatever
    // permissions it came with.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// The cursor is built on the document without being moved, so it sits at position 0 and the text
// goes before any existing content.
void typeAtStart(QPlainTextEdit *editor, const QString &text)
{
    // Inserting through a cursor is an undoable edit of the document, which the tests use to show
    // that an edit is pending: sc_changed turns on and isUndoAvailable() holds.
    QTextCursor cursor(editor->document());
    cursor.insertText(text);
}

}  // namespace

class TestProjectFiles : public QObject {
    Q_OBJECT

private slots:
    // The stem drops only the last extension, for example "b.v2.inp" gives "b.v2". A dot in a
    // folder name does not count as one, so "p.d/a" is kept whole.
    void save_sets_futid_futnev_and_clean_headers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stem");
        QTest::newRow("extension cut") << "a.inp" << "a";
        QTest::newRow("last extension only") << "b.v2.inp" << "b.v2";
        QTest::newRow("dot in a folder name only") << "p.d/a" << "p.d/a";
    }

    void save_sets_futid_futnev_and_clean_headers()
    {
        QFETCH(QString, file);
        QFETCH(QString, stem);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The folder is made for the third row, whose file "a" lies inside "p.d".
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("p.d")));
        const QString path = folder.filePath(file);
        ScriptedDialogs dialogs;
        // The project is unnamed, so saving must open the save chooser, and this one path is its
        // answer.
        dialogs.saveFiles = {path};
        MainWindow window(&dialogs);
        // The editor holds LF line ends. The expected file has CR LF and no newline added after
        // the last line.
        typeAtStart(inputEditor(&window), QStringLiteral("ZVIP V1 10 20 1,5\nZVIP V2 30 40 1,5"));
        QVERIFY(window.project().sc_changed);

        clickButton(&window, "sbProjektSave");

        // Only the chooser appears; Save itself never asks the save-first question.
        QCOMPARE(dialogs.kinds(), QStringList{"chooseSaveFile"});
        QCOMPARE(window.project().futid, path);
        QCOMPARE(window.project().futnev(), folder.filePath(stem));
        QVERIFY(!window.project().sc_changed);
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"), QStringLiteral("Adatabevitel - ") + path);
        QCOMPARE(smallHeader(&window, "tsSzamitas"), QStringLiteral("Számítás - ") + path);
        // A new project is Windows-1250 with CR LF.
        QCOMPARE(fileBytes(path), QByteArray("ZVIP V1 10 20 1,5\r\nZVIP V2 30 40 1,5"));
    }

    // The project opened first is UTF-8 with a BOM and LF. After New, the text is saved as single
    // Windows-1250 bytes with CR LF, so a new project does not take over the earlier file's
    // encoding.
    void new_project_is_saved_as_cp1250_crlf()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString opened = copyFixture(folder, QStringLiteral("project_utf8_bom_lf.inp"));
        const QString path = folder.filePath(QStringLiteral("uj.inp"));
        ScriptedDialogs dialogs;
        dialogs.saveFiles = {path};
        MainWindow window(&dialogs);
        QVERIFY(window.openProjectFile(opened));

        // The opened project is unmodified, so New asks nothing before it; that is why the kinds
        // list below holds only the chooser.
        clickButton(&window, "sbProjektUj");

        QVERIFY(inputEditor(&window)->document()->isEmpty());
        QVERIFY(window.project().futid.isEmpty());
        QVERIFY(!window.project().sc_changed);
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"), QStringLiteral("Adatabevitel - Névtelen"));

        typeAtStart(inputEditor(&window), QStringLiteral("# ő ű\n"));
        clickButton(&window, "sbProjektSave");

        QCOMPARE(dialogs.kinds(), QStringList{"chooseSaveFile"});
        // "ő" and "ű" become the single bytes 0xF5 and 0xFB, and the LF becomes CR LF.
        QCOMPARE(fileBytes(path), QByteArray("# \xF5 \xFB\r\n"));
    }

    // A named project is saved in place with no dialog. The typed line is prepended with the
    // file's own CR LF line ends.
    void save_on_named_project_asks_nothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = copyFixture(folder, QStringLiteral("project_cp1250_crlf.inp"));
        const QByteArray before = fileBytes(path);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(window.openProjectFile(path));
        typeAtStart(inputEditor(&window), QStringLiteral("ZVIP V1 1 2 3\n"));

        clickButton(&window, "sbProjektSave");

        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(!window.project().sc_changed);
        QCOMPARE(window.project().futid, path);
        QCOMPARE(fileBytes(path), QByteArray("ZVIP V1 1 2 3\r\n") + before);
    }

    // Save As writes the unchanged text to the new path and leaves the old file's bytes alone.
    // futid and futnev() then follow the new name.
    void save_as_asks_for_a_file_even_when_named()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = copyFixture(folder, QStringLiteral("project_cp1250_crlf.inp"));
        const QByteArray before = fileBytes(path);
        const QString other = folder.filePath(QStringLiteral("masik.inp"));
        ScriptedDialogs dialogs;
        dialogs.saveFiles = {other};
        MainWindow window(&dialogs);
        QVERIFY(window.openProjectFile(path));

        clickButton(&window, "sbProjektSaveAs");

        QCOMPARE(dialogs.kinds(), QStringList{"chooseSaveFile"});
        QCOMPARE(window.project().futid, other);
        QCOMPARE(window.project().futnev(), folder.filePath(QStringLiteral("masik")));
        QCOMPARE(fileBytes(other), before);
        QCOMPARE(fileBytes(path), before);
    }

    void open_while_modified_asks_no_replaces_text()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = copyFixture(folder, QStringLiteral("project_cp1250_crlf.inp"));
        ScriptedDialogs dialogs;
        // A "no" to the save-first question drops the unsaved edit and goes on to the open
        // chooser.
        dialogs.yesNoAnswers = {false};
        dialogs.openFiles = {path};
        MainWindow window(&dialogs);
        QPlainTextEdit *editor = inputEditor(&window);
        typeAtStart(editor, QStringLiteral("unsaved"));

        clickButton(&window, "sbProjektOpen");

        QCOMPARE(dialogs.kinds(), (QStringList{"askYesNo", "chooseOpenFile"}));
        QCOMPARE(dialogs.lastText(QStringLiteral("askYesNo")), saveFirstQuestion);
        // The file's CR LF is read as LF in the editor.
        QCOMPARE(editor->toPlainText(),
                 QStringLiteral("ZPOF P1 100 200 1 95\n# zajforrás ő ű x\n"));
        // The loaded text starts a fresh undo history, so the earlier edit cannot be undone into
        // the opened file.
        QVERIFY(!editor->document()->isUndoAvailable());
        QVERIFY(!window.project().sc_changed);
        QCOMPARE(window.project().futid, path);
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"), QStringLiteral("Adatabevitel - ") + path);
    }

    void open_cancelled_keeps_text_and_flag()
    {
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers = {false};
        // An empty path from the open chooser counts as a cancel; nothing else may change.
        dialogs.openFiles = {QString()};
        MainWindow window(&dialogs);
        typeAtStart(inputEditor(&window), QStringLiteral("unsaved"));

        clickButton(&window, "sbProjektOpen");

        QCOMPARE(dialogs.kinds(), (QStringList{"askYesNo", "chooseOpenFile"}));
        QCOMPARE(inputEditor(&window)->toPlainText(), QStringLiteral("unsaved"));
        QVERIFY(window.project().sc_changed);
        QVERIFY(window.project().futid.isEmpty());
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"),
                 QStringLiteral("Adatabevitel - Névtelen [módosítva]"));
    }

    void failed_open_keeps_editor_futid_and_flag_data()
    {
        // Both rows fail to open: one path does not exist, the other is the folder made below with
        // a project-like name.
        QTest::addColumn<QString>("target");  // under the test's folder
        QTest::newRow("missing file") << "nincs.inp";
        QTest::newRow("a folder") << "mappa.inp";
    }

    void failed_open_keeps_editor_futid_and_flag()
    {
        QFETCH(QString, target);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("mappa.inp")));
        const QString path = copyFixture(folder, QStringLiteral("project_cp1250_crlf.inp"));
        const QString bad = folder.filePath(target);
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers = {false};
        dialogs.openFiles = {bad};
        MainWindow window(&dialogs);
        QVERIFY(window.openProjectFile(path));
        QPlainTextEdit *editor = inputEditor(&window);
        // The edit is made after a successful open, so a failed open must keep both the edit and
        // the original futid.
        typeAtStart(editor, QStringLiteral("edited "));
        const QString edited = editor->toPlainText();

        clickButton(&window, "sbProjektOpen");

        QCOMPARE(dialogs.kinds(), (QStringList{"askYesNo", "chooseOpenFile", "error"}));
        const QString error = dialogs.lastText(QStringLiteral("error"));
        QVERIFY2(error.contains(bad), qPrintable(error));
        QCOMPARE(editor->toPlainText(), edited);
        // Undo is still available, which shows the document was not replaced or reset by the
        // failed open.
        QVERIFY(editor->document()->isUndoAvailable());
        QCOMPARE(window.project().futid, path);
        QVERIFY(window.project().sc_changed);
    }

    void cancelled_or_failed_save_keeps_modified_and_stops_caller_data()
    {
        QTest::addColumn<QString>("caller");
        // "nincs" is never created, so a non-empty saveAs row makes the write fail rather than the
        // chooser.
        QTest::addColumn<QString>("saveAs");  // empty cancels the chooser
        QTest::addColumn<QStringList>("asked");
        const QStringList cancelled{"askYesNo", "chooseSaveFile"};
        const QStringList failed{"askYesNo", "chooseSaveFile", "error"};
        QTest::newRow("Új, cancelled") << "sbProjektUj" << "" << cancelled;
        QTest::newRow("Megnyit, cancelled") << "sbProjektOpen" << "" << cancelled;
        QTest::newRow("Új, failed") << "sbProjektUj" << "nincs/a.inp" << failed;
        QTest::newRow("Megnyit, failed") << "sbProjektOpen" << "nincs/a.inp" << failed;
    }

    void cancelled_or_failed_save_keeps_modified_and_stops_caller()
    {
        QFETCH(QString, caller);
        QFETCH(QString, saveAs);
        QFETCH(QStringList, asked);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString other = copyFixture(folder, QStringLiteral("project_cp1250_crlf.inp"));
        ScriptedDialogs dialogs;
        // A "yes" to the save-first question sends the unnamed project to the save chooser.
        // Cancelling there or failing the write must stop New or Open, so chooseOpenFile never
        // appears.
        dialogs.yesNoAnswers = {true};
        dialogs.saveFiles = {saveAs.isEmpty() ? QString() : folder.filePath(saveAs)};
        dialogs.openFiles = {other};
        MainWindow window(&dialogs);
        typeAtStart(inputEditor(&window), QStringLiteral("unsaved"));

        clickButton(&window, qPrintable(caller));

        QCOMPARE(dialogs.kinds(), asked);
        QCOMPARE(inputEditor(&window)->toPlainText(), QStringLiteral("unsaved"));
        QVERIFY(window.project().sc_changed);
        QVERIFY(window.project().futid.isEmpty());
    }

    void write_failure_keeps_futid_and_flag_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saveAs");  // empty: "Ment" on the open file
        QTest::addColumn<QString>("reason");  // a piece of the error text
        // Han characters have no Windows-1250 byte, and the error is expected to name the code
        // point U+6F22. The fixture is Windows-1250, so a plain Save hits this.
        QTest::newRow("character without a Windows-1250 byte")
            << "ZPOF P1 1 2 3\n# 漢\n" << "" << "U+6F22";
        QTest::newRow("folder missing") << "# ok\n" << "nincs/b.inp" << "nincs/b.inp";
    }

    void write_failure_keeps_futid_and_flag()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saveAs);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = copyFixture(folder, QStringLiteral("project_cp1250_crlf.inp"));
        const QByteArray before = fileBytes(path);
        ScriptedDialogs dialogs;
        // An empty path is never offered to a chooser here, because the row with an empty saveAs
        // clicks Save on a named file.
        dialogs.saveFiles = {saveAs.isEmpty() ? QString() : folder.filePath(saveAs)};
        MainWindow window(&dialogs);
        QVERIFY(window.openProjectFile(path));
        typeAtStart(inputEditor(&window), typed);

        clickButton(&window, saveAs.isEmpty() ? "sbProjektSave" : "sbProjektSaveAs");

        QCOMPARE(dialogs.kinds().last(), QStringLiteral("error"));
        const QString error = dialogs.lastText(QStringLiteral("error"));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // Even after a failed Save As, futid stays on the opened file and the edit stays pending.
        QCOMPARE(window.project().futid, path);
        QVERIFY(window.project().sc_changed);
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"),
                 QStringLiteral("Adatabevitel - ") + path + QStringLiteral(" [módosítva]"));
        QCOMPARE(fileBytes(path), before);
    }

    void text_file_round_trip_through_window_data()
    {
        QTest::addColumn<QString>("fixture");
        // markLength is the byte order mark kept at the file's head: 3 for UTF-8, none for
        // Windows-1250, 2 for UTF-16 LE. The added line is expected right after it.
        QTest::addColumn<int>("markLength");
        QTest::addColumn<QByteArray>("addedLine");  // "# új" as the file writes it
        QTest::newRow("UTF-8 with BOM, LF")
            << "project_utf8_bom_lf.inp" << 3 << QByteArray("# \xC3\xBAj\n");
        QTest::newRow("Windows-1250, CR LF")
            << "project_cp1250_crlf.inp" << 0 << QByteArray("# \xFAj\r\n");
        QTest::newRow("UTF-16 LE with BOM, CR LF")
            << "project_utf16le_bom_crlf.inp" << 2
            << QByteArray("#\0 \0\xFA\0j\0\r\0\n\0", 12);
    }

    void text_file_round_trip_through_window()
    {
        QFETCH(QString, fixture);
        QFETCH(int, markLength);
        QFETCH(QByteArray, addedLine);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = copyFixture(folder, fixture);
        const QByteArray original = fileBytes(path);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(window.openProjectFile(path));

        // Unchanged, the file comes back byte for byte (the no-break space too).
        clickButton(&window, "sbProjektSave");
        QCOMPARE(fileBytes(path), original);

        typeAtStart(inputEditor(&window), QStringLiteral("# új\n"));
        clickButton(&window, "sbProjektSave");

        QVERIFY(dialogs.shown.isEmpty());
        // The expected file is the mark, then the new line in the file's own encoding and line
        // end, then the original content after the mark.
        QCOMPARE(fileBytes(path), original.left(markLength) + addedLine + original.mid(markLength));
    }

    void start_up_file_opens_without_a_question()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = copyFixture(folder, QStringLiteral("project_cp1250_crlf.inp"));
        // The current folder is changed so that a bare file name resolves inside the test's
        // folder.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);

        // As a file manager or a shell passes it: relative to the current folder.
        const bool opened = window.openProjectFile(QStringLiteral("project_cp1250_crlf.inp"));
        // The folder is restored right after the call and before any QVERIFY, because a failing
        // check returns at once and would leave the process in a folder that is about to be
        // removed.
        QDir::setCurrent(previous);

        QVERIFY(opened);
        QVERIFY(dialogs.shown.isEmpty());
        // futid is stored as an absolute path even though a relative name was passed.
        QCOMPARE(window.project().futid, QFileInfo(path).absoluteFilePath());
        QVERIFY(!window.project().sc_changed);
        QVERIFY(inputEditor(&window)->toPlainText().startsWith(QStringLiteral("ZPOF P1")));
    }

    void start_up_file_that_cannot_be_read_leaves_an_unnamed_project()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);

        // A start-up file that cannot be read shows one error and asks nothing. The project stays
        // unnamed and unmodified.
        QVERIFY(!window.openProjectFile(QStringLiteral("/nincs/ilyen.inp")));

        QCOMPARE(dialogs.kinds(), QStringList{"error"});
        QVERIFY(window.project().futid.isEmpty());
        QVERIFY(!window.project().sc_changed);
        QCOMPARE(smallHeader(&window, "tsAdatbevitel"), QStringLiteral("Adatabevitel - Névtelen"));
    }
};

QTEST_MAIN(TestProjectFiles)
#include "tst_project_files.moc"
