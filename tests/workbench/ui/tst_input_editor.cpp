// The input editor, its colouring and its editing panel, driven as the user
// drives them: keys typed into the editor, buttons pressed on the panel.
//
// Texts with a caret write it as '|' and the other end of a selection as '^'.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "core/input_lexer.h"
#include "core/text_file_codec.h"
#include "ui/editor_panel.h"
#include "ui/find_dialog.h"
#include "ui/input_editor.h"
#include "ui/input_highlighter.h"

namespace {

// Strips '^' and '|' and records their offsets in the stripped text. For "a^bc|d" the text is
// "abcd", the anchor 1 and the position 3. Every marked text carries '|'; without '^' the caret
// has no selection.
void setMarkedText(QPlainTextEdit &editor, const QString &marked)
{
    QString text;
    int anchor = -1;
    int position = -1;
    for (const QChar c : marked) {
        if (c == u'^')
            anchor = int(text.size());
        else if (c == u'|')
            position = int(text.size());
        else
            text += c;
    }
    editor.setPlainText(text);
    QTextCursor cursor(editor.document());
    // The anchor is placed first and the caret then moved with KeepAnchor, so a '^' after '|'
    // gives an upward selection.
    cursor.setPosition(anchor >= 0 ? anchor : position);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// Inverse of setMarkedText. The loop runs one past the last character so a caret or anchor at the
// very end is written, and '^' appears only when there is a selection.
QString markedText(const QPlainTextEdit &editor)
{
    const QString text = editor.document()->toPlainText();
    const QTextCursor cursor = editor.textCursor();
    QString marked;
    for (int i = 0; i <= text.size(); ++i) {
        if (cursor.hasSelection() && i == cursor.anchor())
            marked += u'^';
        if (i == cursor.position())
            marked += u'|';
        if (i < text.size())
            marked += text[i];
    }
    return marked;
}

QString plainText(const QString &marked)
{
    QString text = marked;
    return text.remove(u'^').remove(u'|');
}

// Reads the file through the program's own decoder. An unopenable file gives an empty text.
QString readInput(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? decodeTextFile(file.readAll()).text : QString();
}

// Every block drawn as lexing the whole text from the top gives, and every
// block's state the state that lexing ends the line in. Empty when they agree.
QString highlightingDifference(const InputEditor &editor)
{
    const InputHighlighter &highlighter = *editor.highlighter();
    // One lexer serves all blocks in order, so the state it carries from line to line matches
    // lexing the whole text from the top.
    InputLexer lexer;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        std::vector<QTextCharFormat> expected(text.size());
        // setLine starts the line in the state left by the previous line; each token's kind maps
        // to the format expected on its characters.
        for (lexer.setLine(text); !lexer.atEol(); lexer.next()) {
            for (qsizetype i = 0; i < lexer.tokenLength(); ++i)
                expected[lexer.tokenStart() + i] = highlighter.tokenFormat(lexer.tokenKind());
        }
        std::vector<QTextCharFormat> drawn(text.size());
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            // Stops at the block's length in case a format range reaches past the text.
            for (int i = range.start; i < range.start + range.length && i < text.size(); ++i)
                drawn[i] = range.format;
        }
        // Line numbers in messages are 1-based, as are columns below.
        const QString where = QStringLiteral("line %1 \"%2\"").arg(block.blockNumber() + 1).arg(text);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (drawn[i] != expected[i])
                return QStringLiteral("%1: column %2 drawn differently").arg(where).arg(i + 1);
        }
        const LexerState end = lexer.state();
        // The block's stored state must equal the packed end state of the lexer. Otherwise the
        // highlighter would hand the next line a wrong start state.
        if (block.userState() != InputLexer::packState(end.range, end.stringStarter))
            return QStringLiteral("%1: state %2, lexing ends in %3").arg(where).arg(block.userState()).arg(int(end.range));
    }
    return {};
}

// Line and column are 0-based. Each newline is sent as a Return key, so the editor's own Enter
// handling runs instead of inserting a raw '\n'.
void typeAt(InputEditor &editor, int line, int column, const QString &keys)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column);
    editor.setTextCursor(cursor);
    for (const QChar key : keys) {
        if (key == u'\n')
            QTest::keyClick(&editor, Qt::Key_Return);
        else
            QTest::keyClicks(&editor, QString(key));
    }
}

// Looks the button up by object name and gives null when it is missing.
QPushButton *button(const EditorPanel &panel, const char *name)
{
    return panel.findChild<QPushButton *>(QLatin1String(name));
}

}  // namespace

class TestInputEditor : public QObject {
    Q_OBJECT

private slots:
    void editor_settings()
    {
        InputEditor editor;
        editor.setObjectName(QStringLiteral("inMemo"));
        QCOMPARE(editor.highlighter()->objectName(), QStringLiteral("SynPeltarSyntax"));
        QCOMPARE(editor.highlighter()->document(), editor.document());
        QCOMPARE(editor.focusPolicy(), Qt::ClickFocus);
        QCOMPARE(editor.lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(editor.palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
        // Both the active and the inactive highlight get alpha 102, so a selection looks the same
        // with or without focus.
        QCOMPARE(editor.palette().color(QPalette::Active, QPalette::Highlight).alpha(), 102);
        QCOMPARE(editor.palette().color(QPalette::Inactive, QPalette::Highlight).alpha(), 102);
        QCOMPARE(editor.font().pointSize(), 10);
        QVERIFY(QFontInfo(editor.font()).fixedPitch());
        // One tab stop is four blanks wide in the editor's font.
        QCOMPARE(editor.tabStopDistance(), 4.0 * editor.fontMetrics().horizontalAdvance(u' '));
        QVERIFY(editor.lineNumberAreaWidth() > 0);

        // The caret's line gets exactly one full-width background tint, here on block 1 where the
        // caret is.
        setMarkedText(editor, QStringLiteral("ZPOF\nZR|EC"));
        const QList<QTextEdit::ExtraSelection> tint = editor.extraSelections();
        QCOMPARE(tint.size(), 1);
        QCOMPARE(tint[0].format.background().color(), QColor(0xFF, 0xF3, 0xD5));
        QVERIFY(tint[0].format.boolProperty(QTextFormat::FullWidthSelection));
        QCOMPARE(tint[0].cursor.blockNumber(), 1);
    }

    // The mark at column 120 and the line numbers are drawn, wherever the
    // gutter puts the text.
    void right_edge_and_gutter_are_drawn()
    {
        // The wide window makes sure column 120 falls inside the viewport.
        InputEditor editor;
        editor.resize(1600, 200);
        editor.setPlainText(QStringLiteral("ZPOF"));
        editor.show();
        // The editor must be exposed before grab() gives painted pixels.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QImage image = editor.grab().toImage();
        const QPoint viewport = editor.viewport()->mapTo(&editor, QPoint(0, 0));
        // x is the viewport's left edge plus the document margin plus 120 blank widths.
        const int x = viewport.x() + qRound(editor.document()->documentMargin() +
                                            120 * QFontMetricsF(editor.font()).horizontalAdvance(u' '));
        // Ten pixels above the viewport's bottom lies below the single text line, so only the edge
        // mark can be drawn there.
        const int y = viewport.y() + editor.viewport()->height() - 10;
        QCOMPARE(image.pixelColor(x, y), QColor(0xC0, 0xC0, 0xC0));
        // Three pixels to the right is plain base colour again, so the mark is a thin line.
        QCOMPARE(image.pixelColor(x + 3, y), QColor(0xFF, 0xFB, 0xF0));
        QVERIFY(viewport.x() >= editor.lineNumberAreaWidth());
    }

    void token_formats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("colour");  // invalid: the editor's own
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        const QColor own;
        const QColor purple(0x80, 0x00, 0x80);
        QTest::newRow("comment") << int(tkComment) << QColor(0x80, 0x80, 0x80) << false << true;
        // Keywords take the application palette's link colour, so the expected colour follows the
        // platform.
        QTest::newRow("keyword") << int(tkKey) << QGuiApplication::palette().color(QPalette::Link) << true << false;
        QTest::newRow("non-reserved keyword") << int(tkNonKeyword) << QColor(0x80, 0x00, 0x00) << true << false;
        QTest::newRow("system defined") << int(tkSystemDefined) << own << true << false;
        QTest::newRow("number") << int(tkNumber) << purple << false << false;
        QTest::newRow("float") << int(tkFloat) << purple << false << false;
        QTest::newRow("documentation") << int(tkTrippleQuotedString) << QColor(0x00, 0x80, 0x80) << false << false;
        // These kinds get no own format; their row names come from the lexer's kind names.
        for (TtkTokenKind plain : {tkIdentifier, tkSpace, tkString, tkSymbol, tkHex, tkOct, tkUnknown})
            QTest::newRow(qPrintable(InputLexer::tokenKindName(plain))) << int(plain) << own << false << false;
    }

    void token_formats()
    {
        QFETCH(int, kind);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        InputEditor editor;
        const QTextCharFormat format = editor.highlighter()->tokenFormat(TtkTokenKind(kind));
        // An invalid expected colour means no foreground is set at all, and the editor's text
        // colour shows.
        QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), colour.isValid());
        if (colour.isValid())
            QCOMPARE(format.foreground().color(), colour);
        QCOMPARE(format.fontWeight() == QFont::Bold, bold);
        QCOMPARE(format.fontItalic(), italic);
        // Formatting through the lexer's attribute for a kind must give the same format as
        // tokenFormat.
        QCOMPARE(editor.highlighter()->attributeFormat(*InputLexer::attributeFor(TtkTokenKind(kind))), format);
    }

    // Typing re-colours only as far as the carried states change: whatever
    // is typed, the blocks end up as lexing the whole text would draw them.
    void highlighter_state_across_blocks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("strings") << QStringLiteral(WORKBENCH_TEST_DATA "/highlight/strings.inp");
        QTest::newRow("tour") << QStringLiteral(WORKBENCH_TEST_DATA "/highlight/tour.inp");
        QTest::newRow("example") << QStringLiteral(VELORA_EXAMPLES "/gyor-ipartelep.inp");
    }

    void highlighter_state_across_blocks()
    {
        QFETCH(QString, path);
        InputEditor editor;
        editor.setPlainText(readInput(path));
        QVERIFY(editor.blockCount() > 10);
        QCOMPARE(highlightingDifference(editor), QString());

        // Each step is compared against a full relex, so a highlighter that stops re-colouring too
        // early shows up.
        typeAt(editor, 2, 0, QStringLiteral("'''"));  // opens a string over the rest
        QCOMPARE(highlightingDifference(editor), QString());
        typeAt(editor, 6, 0, QStringLiteral("\"\"\""));
        QCOMPARE(highlightingDifference(editor), QString());
        // Stepping back through the typed strings must restore the old colouring as well.
        editor.undo();
        QCOMPARE(highlightingDifference(editor), QString());
        editor.undo();
        QCOMPARE(highlightingDifference(editor), QString());
        typeAt(editor, 4, 0, QStringLiteral("'a\\"));  // continued by the backslash
        QCOMPARE(highlightingDifference(editor), QString());
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QCOMPARE(highlightingDifference(editor), QString());
        typeAt(editor, 5, 1, QStringLiteral("\n\n'''\nx"));
        QCOMPARE(highlightingDifference(editor), QString());

        // A selection over several lines deleted at once.
        QTextCursor cursor(editor.document()->findBlockByNumber(1));
        cursor.setPosition(editor.document()->findBlockByNumber(8).position() + 2, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        QTest::keyClick(&editor, Qt::Key_Delete);
        QCOMPARE(highlightingDifference(editor), QString());
    }

    // Each line is toggled on its own: "# " is added where there is no '#', and a leading "#" with
    // or without its blank is removed. Empty lines stay as they are. The result selects from the
    // start of the first line to the end of the last, whatever the selection's direction. A line
    // the selection only touches at its start is included.
    void comment_toggle_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("three lines and an empty one")
            << "^ZPOF P1 1 2 3 90\n# ZPOF P2 1 2 3 90\n\n#ZPOF P3 1 2 3 90|\nZREC 1"
            << "^# ZPOF P1 1 2 3 90\nZPOF P2 1 2 3 90\n\nZPOF P3 1 2 3 90|\nZREC 1";
        QTest::newRow("caret line only, caret on its character")
            << "ZPOF\nZR|EC 1\nZVIP" << "ZPOF\n# ZR|EC 1\nZVIP";
        QTest::newRow("caret line switched on") << "ZPOF\n# ZR|EC 1" << "ZPOF\nZR|EC 1";
        QTest::newRow("selection made upwards") << "ZPOF\n|ZREC\nZV^IP" << "ZPOF\n^# ZREC\n# ZVIP|";
        QTest::newRow("line the selection ends at the start of")
            << "^ZPOF\n|ZREC" << "^# ZPOF\n# ZREC|";
        QTest::newRow("empty text") << "|" << "|";
    }

    void comment_toggle()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        InputEditor editor;
        setMarkedText(editor, before);
        // Undo and redo each take the whole toggle as one step.
        editor.toggleCommentsOfSelection();
        QCOMPARE(markedText(editor), after);
        editor.undo();
        QCOMPARE(editor.toPlainText(), plainText(before));
        editor.redo();
        QCOMPARE(editor.toPlainText(), plainText(after));
    }

    // A header goes above the first ZPRN and the first ZVIP only. The second ZVIP and the indented
    // ZPOF get nothing, and ZMBF gets only an empty line. The caret ends at the text's end, and
    // one undo empties the undo stack.
    void explanation_insert_is_one_undo_step()
    {
        InputEditor editor;
        const QString input = QStringLiteral("ZPRN x\nZVIP V1 1 2 3\n ZPOF P0\nZVIP V2 1 2 3\nZMBF m 1 3 1 2 3");
        setMarkedText(editor, input + u'|');
        editor.insertExplanations();
        QCOMPARE(editor.toPlainText(), QStringLiteral("\n# Projektnév\n#      (S)\nZPRN x\n"
                                                      "\n# Vizsgálati pontok definíciói\n"
                                                      "#    id         X       Y   észl.magas.\n"
                                                      "#              [m]     [m]      [m]    \n"
                                                      "#    (S)       (V)     (V)      (V)    \n"
                                                      "ZVIP V1 1 2 3\n ZPOF P0\nZVIP V2 1 2 3\n\nZMBF m 1 3 1 2 3"));
        QVERIFY(editor.textCursor().atEnd());
        editor.undo();
        QCOMPARE(editor.toPlainText(), input);
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    void find_respects_whole_word_and_case_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QStringList>("hits");  // line:column of each hit, in order
        QTest::newRow("whole words, either case") << "zpof" << true << false << QStringList{"0:0", "1:0", "4:5"};
        QTest::newRow("whole words, same case") << "zpof" << true << true << QStringList{"1:0"};
        QTest::newRow("inside words, either case")
            << "zpof" << false << false << QStringList{"0:0", "1:0", "2:0", "3:1", "4:5"};
        QTest::newRow("inside words, same case") << "ZPOF" << false << true << QStringList{"0:0", "2:0", "3:1", "4:5"};
        QTest::newRow("not in the text") << "ZREC" << false << false << QStringList{};
    }

    void find_respects_whole_word_and_case()
    {
        QFETCH(QString, needle);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, hits);
        InputEditor editor;
        setMarkedText(editor, QStringLiteral("|ZPOF P1\nzpof P2\nZPOFX P3\nxZPOF\n# P4 ZPOF"));
        // Counts the misses, which the editor reports through notFound.
        QSignalSpy misses(&editor, &InputEditor::notFound);
        for (const QString &hit : hits) {
            QVERIFY(editor.findNext(needle, wholeWord, matchCase));
            const QTextCursor found = editor.textCursor();
            QCOMPARE(QStringLiteral("%1:%2").arg(found.blockNumber()).arg(found.selectionStart() - found.block().position()),
                     hit);
            // The selection holds the hit, compared without case because the search may ignore
            // case.
            QCOMPARE(found.selectedText().toLower(), needle.toLower());
        }
        QCOMPARE(misses.count(), 0);
        // After the last hit one more search misses. It signals once and leaves the caret at the
        // top with no selection, so the next search wraps to the first hit.
        QVERIFY(!editor.findNext(needle, wholeWord, matchCase));
        QCOMPARE(misses.count(), 1);
        // The next search starts from the top again.
        QCOMPARE(editor.textCursor().position(), 0);
        QVERIFY(!editor.textCursor().hasSelection());
        if (!hits.isEmpty()) {
            QVERIFY(editor.findNext(needle, wholeWord, matchCase));
            QCOMPARE(editor.textCursor().blockNumber(), hits.first().section(u':', 0, 0).toInt());
        }
    }

    void find_miss_moves_caret_to_start()
    {
        InputEditor editor;
        setMarkedText(editor, QStringLiteral("ZPOF P1\nZREC 1\nZV^IP |V1"));
        QSignalSpy misses(&editor, &InputEditor::notFound);
        // The search starts from the caret, not from the selection's anchor, and does not wrap. So
        // a word only above the caret is a miss, and the caret moves to the start.
        QVERIFY(!editor.findNext(QStringLiteral("ZPOF"), true, false));  // only above the caret
        QCOMPARE(markedText(editor), QStringLiteral("|ZPOF P1\nZREC 1\nZVIP V1"));
        QCOMPARE(misses.count(), 1);
        // An empty search text also counts as a miss and is signalled.
        QVERIFY(!editor.findNext(QString(), true, false));
        QCOMPARE(misses.count(), 2);
    }

    void tab_and_backtab_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        const int tab = Qt::Key_Tab;
        const int backtab = Qt::Key_Backtab;
        // Tab inserts blanks up to the next multiple of four. At column 2 that is two blanks, and
        // at column 4 a full four.
        QTest::newRow("blanks at the line start") << "|ZPOF" << tab << "    |ZPOF";
        QTest::newRow("blanks to the next tab stop") << "ab|c" << tab << "ab  |c";
        QTest::newRow("from a tab stop a whole width") << "abcd|" << tab << "abcd    |";
        // A selection inside one line indents that whole line and selects it from its start to its
        // end.
        QTest::newRow("selection in a line indents the line") << "a^bc|d" << tab << "^    abcd|";
        QTest::newRow("selected lines") << "^ZPOF\nZREC\nZV|IP\nZMBF" << tab << "^    ZPOF\n    ZREC\n    ZVIP|\nZMBF";
        // A last line touched only at its start is left out, and the selection then ends at the
        // previous line's end.
        QTest::newRow("a line selected up to its start stays")
            << "^ZPOF\nZREC\n|ZVIP" << tab << "^    ZPOF\n    ZREC|\nZVIP";
        // Backtab removes up to four blanks or one tab from the line start. Six blanks leave two,
        // and two blanks leave none.
        QTest::newRow("unindent the caret's line") << "      ZP|OF" << backtab << "  ZP|OF";
        QTest::newRow("unindent less than a width") << "  |ZPOF" << backtab << "|ZPOF";
        QTest::newRow("unindent one tab") << "\t\tZPOF|" << backtab << "\tZPOF|";
        QTest::newRow("nothing to unindent") << "ZPOF|" << backtab << "ZPOF|";
        QTest::newRow("unindent selected lines")
            << "^     ZPOF\n  ZREC\nZVIP|" << backtab << "^ ZPOF\nZREC\nZVIP|";
    }

    void tab_and_backtab()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, after);
        InputEditor editor;
        setMarkedText(editor, before);
        // Backtab is sent together with Shift, as a keyboard produces it.
        QTest::keyClick(&editor, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(markedText(editor), after);
        editor.undo();
        QCOMPARE(editor.toPlainText(), plainText(before));
    }

    // Tab typed in the editor stays in it, though the form's tab order passes it by.
    void tab_does_not_leave_the_editor()
    {
        // A line edit placed after the editor, which Tab would otherwise move the focus to.
        QWidget form;
        auto *editor = new InputEditor(&form);
        auto *next = new QLineEdit(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editor->toPlainText(), QStringLiteral("    "));
        QVERIFY(!next->hasFocus());
    }

    void enter_indents_and_trims_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        const int none = Qt::NoModifier;
        // Enter copies the line's leading whitespace, tabs included, and trims blanks and tabs
        // before the caret on the line being left. Blanks after the caret move to the new line.
        QTest::newRow("keeps the indent") << "    ZPOF P1|" << none << "    ZPOF P1\n    |";
        QTest::newRow("trims the line left") << "  ZPOF   |" << none << "  ZPOF\n  |";
        QTest::newRow("trims tabs too") << "ZPOF \t|" << none << "ZPOF\n|";
        QTest::newRow("mixed indent copied") << "\t ZPOF|" << none << "\t ZPOF\n\t |";
        QTest::newRow("split keeps the blanks after the caret") << "ZPOF  |  P1" << none << "ZPOF\n|  P1";
        // With the caret inside the indent, the whole line moves down intact and an empty line is
        // left above it.
        QTest::newRow("inside the indent") << "    |ZPOF" << none << "\n    |ZPOF";
        QTest::newRow("selection is replaced") << "ZPOF ^P1|" << none << "ZPOF\n|";
        QTest::newRow("only the line left is trimmed") << "a  \nb  |\nc  " << none << "a  \nb\n|\nc  ";
        QTest::newRow("empty text") << "|" << none << "\n|";
        // Shift+Enter must give a real paragraph break, not the soft line break QPlainTextEdit
        // would otherwise insert.
        QTest::newRow("shift enter starts a real line")
            << "  ZPOF |P1" << int(Qt::ShiftModifier) << "  ZPOF\n  |P1";
        QTest::newRow("keypad enter") << "  ZPOF|" << int(Qt::KeypadModifier) << "  ZPOF\n  |";
    }

    void enter_indents_and_trims()
    {
        QFETCH(QString, before);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        InputEditor editor;
        setMarkedText(editor, before);
        // Keypad rows send Key_Enter, all others Key_Return.
        const Qt::Key key = modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(&editor, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(markedText(editor), after);
        // toRawText keeps U+2028 line separators, which toPlainText would turn into '\n', so this
        // catches a soft break.
        QVERIFY(!editor.document()->toRawText().contains(QChar::LineSeparator));
        editor.undo();
        QCOMPARE(editor.toPlainText(), plainText(before));
    }

    // Blanks typed at a line's end stay when the caret leaves by other keys,
    // and blanks the text came with stay too.
    void trailing_blanks_stay_without_enter()
    {
        InputEditor editor;
        setMarkedText(editor, QStringLiteral("ZPOF|\nZVIP  "));
        // Types two blanks at the end of the first line, then moves away by arrow and End keys
        // only.
        QTest::keyClicks(&editor, QStringLiteral("  "));
        QTest::keyClick(&editor, Qt::Key_Down);
        QTest::keyClick(&editor, Qt::Key_Up);
        QTest::keyClick(&editor, Qt::Key_End);
        QTest::keyClick(&editor, Qt::Key_Down);
        QCOMPARE(editor.toPlainText(), QStringLiteral("ZPOF  \nZVIP  "));
    }

    // Only text/plain goes to the clipboard, so no rich text carrying the highlighting is pasted
    // elsewhere.
    void copy_gives_plain_text_only()
    {
        InputEditor editor;
        setMarkedText(editor, QStringLiteral("^ZPOF P1 # zaj\nZREC 1|"));
        editor.copy();
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(copied->text(), QStringLiteral("ZPOF P1 # zaj\nZREC 1"));
    }

    void panel_buttons_and_captions()
    {
        InputEditor editor;
        EditorPanel panel(&editor);
        QCOMPARE(panel.objectName(), QStringLiteral("SzerkesztoPanel"));
        QCOMPARE(panel.width(), 150);
        // Shown so the layout has placed the buttons and their y positions can be compared.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        int above = -1;
        const QList<QPair<const char *, QString>> buttons{
            {"sbUndo", "Visszavon"}, {"sbRedo", "Újra"}, {"sbKeres", "Keres"},
            {"sbAktival", "(In)Aktivál"}, {"sbMagyarazat", "Magyarázatok"}, {"btDXF", "DXF fájl import"}};
        for (const auto &[name, caption] : buttons) {
            QPushButton *found = button(panel, name);
            QVERIFY2(found, name);
            QCOMPARE(found->text(), caption);
            QVERIFY2(found->y() > above, name);  // top to bottom in this order
            above = found->y();
        }
        QVERIFY(panel.findChildren<QLabel *>().first()->text() == QStringLiteral("Szerkesztési lehetőségek:"));
    }

    // The buttons follow the document's undo and redo availability, and loading a new text with
    // setPlainText clears both.
    void panel_undo_redo_state()
    {
        InputEditor editor;
        EditorPanel panel(&editor);
        QPushButton *undo = button(panel, "sbUndo");
        QPushButton *redo = button(panel, "sbRedo");
        editor.setPlainText(QStringLiteral("ZPOF"));
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        QTest::keyClicks(&editor, QStringLiteral("x"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        undo->click();
        QCOMPARE(editor.toPlainText(), QStringLiteral("ZPOF"));
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        redo->click();
        QCOMPARE(editor.toPlainText(), QStringLiteral("xZPOF"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        button(panel, "sbAktival")->click();
        QCOMPARE(editor.toPlainText(), QStringLiteral("# xZPOF"));
        undo->click();
        QVERIFY(redo->isEnabled());
        QTest::keyClicks(&editor, QStringLiteral("y"));  // a new edit ends the redo
        QVERIFY(!redo->isEnabled());

        editor.setPlainText(QStringLiteral("ZREC"));  // a newly loaded file
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
    }

    // The find dialog is made on the first press of Keres, not with the panel. It is not modal,
    // has whole word checked and case unchecked, and keeps Következő disabled until there is
    // search text.
    void panel_find_through_the_dialog()
    {
        InputEditor editor;
        EditorPanel panel(&editor);
        setMarkedText(editor, QStringLiteral("|ZPOF P1\nzpof P2\nZPOFX"));
        QVERIFY(!panel.findDialog());
        button(panel, "sbKeres")->click();
        FindDialog *dialog = panel.findDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("FindDialog1"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Keresés"));
        auto *wholeWord = dialog->findChild<QCheckBox *>(QStringLiteral("wholeWord"));
        auto *matchCase = dialog->findChild<QCheckBox *>(QStringLiteral("matchCase"));
        auto *findNext = dialog->findChild<QPushButton *>(QStringLiteral("findNext"));
        QVERIFY(wholeWord && matchCase && findNext);
        QVERIFY(wholeWord->isChecked());
        QVERIFY(!matchCase->isChecked());
        QVERIFY(!findNext->isEnabled());

        dialog->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("zpof"));
        QVERIFY(findNext->isEnabled());
        findNext->click();
        QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("ZPOF"));
        findNext->click();
        QCOMPARE(markedText(editor), QStringLiteral("ZPOF P1\n^zpof| P2\nZPOFX"));
        // With case on, searching "zpof" from the lower-case hit meets only "ZPOFX", so the search
        // misses and the caret returns to the top.
        matchCase->setChecked(true);
        QSignalSpy misses(&editor, &InputEditor::notFound);
        findNext->click();
        QCOMPARE(misses.count(), 1);
        QCOMPARE(editor.textCursor().position(), 0);

        // Pressed again, the same dialog comes forward.
        button(panel, "sbKeres")->click();
        QCOMPARE(panel.findDialog(), dialog);
        // A second press reuses the existing dialog instead of adding another.
        QCOMPARE(panel.findChildren<FindDialog *>().size(), 1);
    }

    // Ctrl+F opens Keres; F3 and Shift+F3 step down and up through the hits
    // from the editor and from the dialog; a miss says "nincs találat"
    // besides the beep and the caret's move, and the next hit takes it away.
    void find_keys_and_miss_notice()
    {
        // A real active window is needed so the key shortcuts reach the editor and the dialog.
        QWidget window;
        auto *editor = new InputEditor(&window);
        auto *panel = new EditorPanel(editor, &window);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(panel);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        setMarkedText(*editor, QStringLiteral("|ZPOF P1\nZREC 1\nZPOF P2"));

        QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
        FindDialog *dialog = panel->findDialog();
        QVERIFY(dialog && dialog->isVisible());
        auto *miss = dialog->findChild<QLabel *>(QStringLiteral("lbNincsTalalat"));
        QVERIFY(miss);
        QCOMPARE(miss->text(), QStringLiteral("nincs találat"));
        QVERIFY(miss->isHidden());
        dialog->setFindText(QStringLiteral("ZPOF"));

        // Opening the dialog took the focus, so it is handed back to the editor before F3 is
        // pressed.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_F3);
        QCOMPARE(editor->textCursor().blockNumber(), 0);
        QTest::keyClick(editor, Qt::Key_F3);
        QCOMPARE(editor->textCursor().blockNumber(), 2);
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(editor->textCursor().blockNumber(), 0);
        QVERIFY(miss->isHidden());

        QSignalSpy misses(editor, &InputEditor::notFound);
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);  // nothing above the first
        QCOMPARE(misses.count(), 1);
        QVERIFY(!miss->isHidden());
        // An upward miss moves the caret to the very end, the last valid position, so the next
        // Shift+F3 starts from the bottom.
        QCOMPARE(editor->textCursor().position(), editor->document()->characterCount() - 1);
        QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);  // from the end upwards
        QCOMPARE(editor->textCursor().blockNumber(), 2);
        QVERIFY(miss->isHidden());

        // From the dialog itself, which keeps the focus while stepping.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // F3 and Shift+F3 pressed in the dialog step through the editor's hits without moving the
        // focus out of the dialog.
        QTest::keyClick(dialog, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(editor->textCursor().blockNumber(), 0);
        QTest::keyClick(dialog, Qt::Key_F3);
        QCOMPARE(editor->textCursor().blockNumber(), 2);
    }

    void panel_explanations_and_dxf()
    {
        InputEditor editor;
        EditorPanel panel(&editor);
        editor.setPlainText(QStringLiteral("ZPRN x"));
        // Magyarázatok inserts the same headers as insertExplanations.
        button(panel, "sbMagyarazat")->click();
        QCOMPARE(editor.toPlainText(), QStringLiteral("\n# Projektnév\n#      (S)\nZPRN x"));
        QSignalSpy dxf(&panel, &EditorPanel::dxfImportRequested);
        // The panel only asks for the import through dxfImportRequested, once per press; the
        // dialog is opened elsewhere.
        button(panel, "btDXF")->click();
        QCOMPARE(dxf.count(), 1);
    }
};

QTEST_MAIN(TestInputEditor)
#include "tst_input_editor.moc"
