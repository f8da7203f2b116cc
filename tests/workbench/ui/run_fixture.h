// A window whose child programs are the scripted stand-in: linked into a
// folder of its own under the names the window looks for, with that folder
// as every runner's only place to search. The steps each program takes come
// from FAKECHILD_<NAME>, set per test.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "core/cp1250.h"
#include "runner/console_runner.h"
#include "ui/main_window.h"
#include "ui/window_probe.h"

namespace runs {

inline const QString fakechild = QStringLiteral(WORKBENCH_FAKECHILD);

// Every program the calculation page starts.
inline const QStringList childNames{"velora4", "velora4-contrib", "gnuplot", "isodxf",
                                    "velora4-zajterkep"};

inline QByteArray variableFor(const QString &program)
{
    return "FAKECHILD_" + program.toUpper().toLatin1();
}

// The steps `program` takes when it is started next.
inline void script(const QString &program, const QStringList &steps)
{
    qputenv(variableFor(program), steps.join(QLatin1Char('\n')).toUtf8());
}

inline void clearScripts()
{
    for (const QString &program : childNames)
        qunsetenv(variableFor(program));
}

// The stand-in under every child's name in `dir`.
inline bool linkChildren(const QString &dir)
{
    for (const QString &program : childNames)
        if (!QFile::link(fakechild, QDir(dir).filePath(program)))
            return false;
    return true;
}

inline void searchOnly(const MainWindow &window, const QStringList &dirs)
{
    for (ConsoleRunner *runner : window.findChildren<ConsoleRunner *>())
        runner->setSearchDirectories(dirs);
}

inline QTimer *runTimer(const MainWindow &window)
{
    return named<QTimer>(&window, "Futtimer");
}

// Until the child has ended and the page is idle again.
inline bool waitIdle(const MainWindow &window, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&] { return !runTimer(window)->isActive(); }, timeoutMs);
}

inline QPushButton *button(const MainWindow &window, const char *name)
{
    return named<QPushButton>(&window, name);
}

inline QString labelText(const MainWindow &window, const char *name)
{
    return named<QLabel>(&window, name)->text();
}

inline QString paneText(const MainWindow &window, const char *name)
{
    return named<QPlainTextEdit>(&window, name)->toPlainText();
}

inline QString currentOutputTab(const MainWindow &window)
{
    return named<QTabWidget>(&window, "pcKimenet")->currentWidget()->objectName();
}

inline QStringList historyLines(const MainWindow &window)
{
    const QString text = paneText(window, "lbFuttatottParancsLista");
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

inline void typeAtEnd(const MainWindow &window, const QString &text)
{
    QTextCursor cursor(inputEditor(&window)->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// A project file of these lines, Windows-1250 with CR LF as the engine's
// projects are, opened in the window and scanned by "Számítás".
inline QString openProject(MainWindow &window, const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toCp1250(line) + "\r\n";
    if (!writeBytes(path, bytes) || !window.openProjectFile(path))
        return {};
    clickButton(&window, "sbSzamitas");
    return path;
}

inline const QStringList vipAndGrid{QStringLiteral("ZVIP VP1 10 10 4"),
                                    QStringLiteral("ZREC 1000 800 10 10 4")};

}  // namespace runs
