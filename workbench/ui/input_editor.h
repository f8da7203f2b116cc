// The editor of the project input (inMemo): a plain text editor with line
// numbers, the current line tinted, a mark at column 120, the input
// language coloured, Tab keys that indent with blanks, and the actions of the
// editing panel beside it. Every action is one step for undo.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

class InputHighlighter;

class InputEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int tabWidth = 4;
    static constexpr int rightEdgeColumn = 120;

    explicit InputEditor(QWidget *parent = nullptr);

    InputHighlighter *highlighter() const { return m_highlighter; }
    int lineNumberAreaWidth() const;

    // Marks the line (1-based) the engine stops at; 0 takes the mark away.
    // The mark stays on its text line while lines are added above it.
    void markErrorLine(int line);
    // The marked line, 1-based; 0 when none.
    int markedErrorLine() const;
    // Puts the caret at the start of the line (1-based) and shows it.
    void goToLine(int line);

public slots:
    // "(In)Aktivál" on every line from the selection's first to its last
    // (the caret's line when nothing is selected).
    void toggleCommentsOfSelection();
    // "Magyarázatok": a block above the first line of each command.
    void insertExplanations();
    // Searches from the caret downwards (upwards with `backward`) and
    // selects the hit. When nothing more is found the caret goes to the
    // start (the end), so the next search starts over, and the bell sounds.
    bool findNext(const QString &text, bool wholeWord, bool matchCase, bool backward = false);

signals:
    void notFound();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class LineNumberArea;

    void paintLineNumbers(QPaintEvent *event);
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect &rect, int dy);
    void highlightCurrentLine();

    void insertTabBlanks();
    void indentLines();
    void unindentLines();
    void newLineWithIndent();

    QWidget *m_lineNumberArea;
    // The block of the marked line: a cursor moves with edits above it.
    QTextCursor m_errorLine;
    InputHighlighter *m_highlighter;
};
