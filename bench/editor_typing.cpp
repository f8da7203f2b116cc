// What one keystroke costs the input editor's colouring in a long input:
// how many blocks the highlighter goes through again, how long that takes,
// and how long the whole keystroke takes (the edit, the colouring, the
// layout and the repaint of an editor of 1000 x 700 pixels). The input is
// the example project's lines repeated to 20 000 lines. Prints its figures;
// it checks nothing. Not run by bench/run.sh.
//
//   editor_typing [lines] [repeats]
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTextBlock>

#include "core/text_file_codec.h"
#include "ui/input_editor.h"
#include "ui/input_highlighter.h"

namespace {

class CountingHighlighter : public InputHighlighter {
public:
    using InputHighlighter::InputHighlighter;

    int blocks = 0;
    qint64 nanoseconds = 0;

protected:
    void highlightBlock(const QString &text) override
    {
        QElapsedTimer timer;
        timer.start();
        InputHighlighter::highlightBlock(text);
        nanoseconds += timer.nsecsElapsed();
        ++blocks;
    }
};

struct Keystroke {
    int blocks;
    double highlightMicroseconds;
    double totalMicroseconds;
};

void sendKey(InputEditor &editor, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &press);
    QCoreApplication::sendEvent(&editor, &release);
}

// The keys before the last one are typed first, uncounted; the last one is
// measured; then all are undone so every repeat starts from the same text.
Keystroke measure(InputEditor &editor, CountingHighlighter &highlighter, int line, int column,
                  const QList<QPair<int, QString>> &keys)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column);
    editor.setTextCursor(cursor);
    for (qsizetype i = 0; i + 1 < keys.size(); ++i)
        sendKey(editor, keys[i].first, keys[i].second);
    highlighter.blocks = 0;
    highlighter.nanoseconds = 0;
    QElapsedTimer timer;
    timer.start();
    sendKey(editor, keys.last().first, keys.last().second);
    QCoreApplication::processEvents();
    const qint64 total = timer.nsecsElapsed();
    const Keystroke result{highlighter.blocks, highlighter.nanoseconds / 1000.0, total / 1000.0};
    while (editor.document()->isUndoAvailable())
        editor.undo();
    return result;
}

void report(const char *what, std::vector<Keystroke> runs)
{
    const auto median = [&](auto field) {
        std::vector<double> values;
        for (const Keystroke &run : runs)
            values.push_back(field(run));
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("%-44s %8.0f blocks  highlight %9.1f us  keystroke %9.1f us\n", what,
                median([](const Keystroke &k) { return double(k.blocks); }),
                median([](const Keystroke &k) { return k.highlightMicroseconds; }),
                median([](const Keystroke &k) { return k.totalMicroseconds; }));
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lineCount = argc > 1 ? std::max(100, atoi(argv[1])) : 20000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 25;

    QFile example(QStringLiteral(VELORA_EXAMPLES "/gyor-ipartelep.inp"));
    if (!example.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(example.fileName()));
        return 1;
    }
    QStringList source = decodeTextFile(example.readAll()).text.split(u'\n');
    while (!source.isEmpty() && source.last().isEmpty())
        source.removeLast();
    QStringList lines;
    while (lines.size() < lineCount)
        lines << source[lines.size() % source.size()];

    InputEditor editor;
    editor.highlighter()->setDocument(nullptr);
    CountingHighlighter highlighter(editor.document());
    editor.resize(1000, 700);
    editor.show();

    QElapsedTimer timer;
    timer.start();
    editor.setPlainText(lines.join(u'\n'));
    QCoreApplication::processEvents();
    std::printf("input: %d lines from %s\n", editor.blockCount(), qPrintable(example.fileName()));
    std::printf("%-44s %8d blocks  highlight %9.1f ms  load      %9.1f ms\n", "load (setPlainText)", highlighter.blocks,
                highlighter.nanoseconds / 1e6, timer.nsecsElapsed() / 1e6);

    // A command line and a comment line in the middle of the text.
    int commandLine = lineCount / 2;
    while (!editor.document()->findBlockByNumber(commandLine).text().startsWith(u'Z'))
        ++commandLine;
    int commentLine = lineCount / 2;
    while (!editor.document()->findBlockByNumber(commentLine).text().startsWith(u'#'))
        ++commentLine;
    const int column = 5;

    const struct {
        const char *what;
        int line;
        QList<QPair<int, QString>> keys;
    } cases[] = {
        {"letter in a command line", commandLine, {{Qt::Key_X, QStringLiteral("x")}}},
        {"letter in a comment line", commentLine, {{Qt::Key_X, QStringLiteral("x")}}},
        {"blank in a command line", commandLine, {{Qt::Key_Space, QStringLiteral(" ")}}},
        {"Enter in a command line", commandLine, {{Qt::Key_Return, QStringLiteral("\r")}}},
        {"quote opening a one-line string", commandLine, {{Qt::Key_Apostrophe, QStringLiteral("'")}}},
        {"third quote: ''' open to the end", commandLine,
         {{Qt::Key_Apostrophe, QStringLiteral("'")}, {Qt::Key_Apostrophe, QStringLiteral("'")},
          {Qt::Key_Apostrophe, QStringLiteral("'")}}},
    };
    for (const auto &each : cases) {
        std::vector<Keystroke> runs;
        for (int i = 0; i < repeats; ++i)
            runs.push_back(measure(editor, highlighter, each.line, column, each.keys));
        report(each.what, runs);
    }
    std::printf("(medians of %d keystrokes at line %d or %d; the text is restored after each)\n", repeats,
                commandLine + 1, commentLine + 1);
    return 0;
}
