// The runner against the scripted stand-in child: output events, results,
// stopping, priority and where the program is found.
#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "runner/console_runner.h"

namespace {

// The scripted child program's path, fixed at build time. Every test tells it what to do through
// its argument list of steps.
const QString fakechild = QStringLiteral(WORKBENCH_FAKECHILD);

// Each step becomes one argument, in the given order.
ChildCommand script(const QStringList &steps) {
    return {fakechild, steps, QStringLiteral("fakechild")};
}

// What a runner reported, in order: "C:chars", "L:line", "P:unfinished",
// and last "=result".
class Recorder {
public:
    // The connections use the runner as their context, so they end when the runner is destroyed.
    // "P:" marks any line event whose type is not otEntireLine.
    explicit Recorder(ConsoleRunner &runner) {
        QObject::connect(&runner, &ConsoleRunner::newChars, &runner,
                         [this](const QString &chars) { events.append(QStringLiteral("C:") + chars); });
        QObject::connect(&runner, &ConsoleRunner::newLine, &runner, [this](const QString &line, OutputType type) {
            events.append((type == otEntireLine ? QStringLiteral("L:") : QStringLiteral("P:")) + line);
        });
        QObject::connect(&runner, &ConsoleRunner::terminated, &runner, [this](const QString &result) {
            events.append(QLatin1Char('=') + result);
            results.append(result);
        });
    }

    // Only the complete lines, with their prefix cut off, in arrival order. Character events and
    // unfinished lines are left out.
    QStringList lines() const {
        QStringList complete;
        for (const QString &event : events) {
            if (event.startsWith(QLatin1String("L:"))) complete.append(event.mid(2));
        }
        return complete;
    }

    QStringList events;
    QStringList results;
};

// Runs until the end is reported; the result, or "(timeout)".
QString runToEnd(ConsoleRunner &runner, Recorder &recorder, int timeoutMs = 15000) {
    // Counting from the current number of results lets one Recorder serve several runs in a row,
    // as stopFromOutside and the PATH test need.
    const qsizetype before = recorder.results.size();
    runner.execute();
    QElapsedTimer clock;
    clock.start();
    // qWait keeps the event loop turning, which is how the runner's signals get delivered. A run
    // that never ends gives "(timeout)" after timeoutMs (15 s by default), so the QCOMPARE fails
    // instead of hanging.
    while (recorder.results.size() == before && clock.elapsed() < timeoutMs) {
        QTest::qWait(10);
    }
    return recorder.results.size() > before ? recorder.results.last() : QStringLiteral("(timeout)");
}

// The stand-in linked into `dir` under `name`, as the real program would lie.
bool linkFakechild(const QString &dir, const QString &name) {
    // A symbolic link, so starting the program under `name` starts the same scripted child.
    // QFile::link fails if that name already exists in the folder.
    return QFile::link(fakechild, QDir(dir).filePath(name));
}

}  // namespace

class TestConsoleRunner : public QObject {
    Q_OBJECT

private slots:
    // Exit codes 1 and 3 get their own words and any other code is shown as a number. A signal is
    // shown as 128 plus its number: 11 gives 139 and 15 gives 143.
    void resultOfTheChild_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("result");
        QTest::newRow("success") << QStringList{"out:x\\n"} << "OK";
        QTest::newRow("input error") << QStringList{"exit:1"} << "HIBA(alapadat)";
        QTest::newRow("calculation error") << QStringList{"exit:3"} << "HIBA(szamitas)";
        QTest::newRow("other code") << QStringList{"exit:7"} << "HIBA(7)";
        QTest::newRow("segmentation fault") << QStringList{"out:a\\n", "signal:11"} << "HIBA(139)";
        QTest::newRow("terminated") << QStringList{"signal:15"} << "HIBA(143)";
    }

    void resultOfTheChild() {
        QFETCH(QStringList, steps);
        QFETCH(QString, result);
        ConsoleRunner runner;
        Recorder recorder(runner);
        runner.setCommand(script(steps));
        QCOMPARE(runToEnd(runner, recorder), result);
        // Exactly one end is reported per run, and afterwards the runner is neither stopped nor
        // running.
        QCOMPARE(recorder.results.size(), 1);
        QVERIFY(!runner.isStopped());
        QVERIFY(!runner.isRunning());
    }

    // An empty content writes no file at all. The other row writes an executable text file, which
    // the system cannot run as a program.
    void programThatCannotStart_data() {
        QTest::addColumn<QString>("content");  // empty: no file at all
        QTest::newRow("not found") << "";
        QTest::newRow("not a program") << "just text\n";
    }

    // Nothing runs and the end comes after execute() has returned, as for a
    // child that did start.
    void programThatCannotStart() {
        QFETCH(QString, content);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (!content.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("velora4")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
            file.close();
            // The owner execute bit is set, so only the file's content keeps it from running.
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        }
        ConsoleRunner runner;
        Recorder recorder(runner);
        // Only this temporary folder is searched, so no program of that name elsewhere can be
        // picked up.
        runner.setSearchDirectories({dir.path()});
        runner.setCommand(engineVip(QStringLiteral("/p/a.inp")));
        runner.execute();
        // execute() reports nothing while it runs. The failure arrives later through the event
        // loop, which is what QTRY_COMPARE waits for.
        QVERIFY(recorder.events.isEmpty());
        QTRY_COMPARE(recorder.events, QStringList{"=HIBA: Az alkalmazás nem indul!"});
        QVERIFY(!runner.isRunning());
        // The runner is free for the next start.
        QVERIFY(linkFakechild(dir.path(), QStringLiteral("isodxf")));
        runner.setCommand(isodxf(QStringLiteral("a.inp"), QStringLiteral("a.ktr")));
        qputenv("FAKECHILD_ISODXF", "exit:0");
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("OK"));
        // The variable is unset again so it cannot steer later tests.
        qunsetenv("FAKECHILD_ISODXF");
    }

    // Reads of any shape: characters before the line they end, an unfinished
    // line after a read, a CR and its LF in different reads as one break.
    // How the pipe cuts the output is the system's choice, so the order is
    // checked as a rule rather than as one fixed list.
    void outputEventsInOrder() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        // The sleeps split the output into separate reads: a line cut after "abc", a CR ending one
        // read with its LF at the start of the next, a stderr line, and a last text with no line
        // break that contains a NUL byte.
        runner.setCommand(script({"out:abc", "sleep:300", "out:def\\r", "sleep:300", "out:\\nsor 2\\n",
                                  "sleep:300", "err:hiba\\n", "sleep:300", "out:v\\0\\xe9g"}));
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("OK"));
        // The CR and LF split across reads count as one break, so no empty line appears between
        // "abcdef" and "sor 2". The stderr text arrives as an ordinary line. The expected "vég"
        // shows that the NUL byte is not passed on.
        QCOMPARE(recorder.lines(), (QStringList{"abcdef", "sor 2", "hiba", "vég"}));
        QCOMPARE(recorder.events.last(), QStringLiteral("=OK"));
        // Every character event must be non-empty. Every line event, finished or not, must equal
        // the characters delivered since the last finished line, so characters always arrive
        // before the line they belong to.
        QString current;  // the characters since the last line
        for (const QString &event : recorder.events) {
            const QString text = event.mid(2);
            if (event.startsWith(QLatin1String("C:"))) {
                QVERIFY2(!text.isEmpty(), qPrintable(recorder.events.join(u'|')));
                current += text;
            } else if (event.startsWith(QLatin1String("P:"))) {
                QVERIFY2(text == current, qPrintable(recorder.events.join(u'|')));
            } else if (event.startsWith(QLatin1String("L:"))) {
                QVERIFY2(text == current, qPrintable(recorder.events.join(u'|')));
                current.clear();
            }
        }
        // The last text has no break, so it is reported as an unfinished line. The expected lines
        // show that it is then also closed as a finished line before the end.
        QVERIFY2(recorder.events.contains(QStringLiteral("P:vég")), qPrintable(recorder.events.join(u'|')));
    }

    // Everything the child wrote arrives before its end, also what it wrote
    // just before exiting.
    void allOutputBeforeTheEnd() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        // Going by the checks below, the 300000 bytes arrive as 3000 lines of 99 dots and a break
        // each (3000 × 100 = 300000). The last line follows them without a break.
        runner.setCommand(script({"bytes:300000", "out:utols\\xf3 sor"}));
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("OK"));
        const QStringList lines = recorder.lines();
        QCOMPARE(lines.size(), 3001);
        QCOMPARE(lines.first(), QString(99, u'.'));
        QCOMPARE(lines.last(), QStringLiteral("utolsó sor"));
        QCOMPARE(recorder.events.last(), QStringLiteral("=OK"));
        qsizetype chars = 0;
        for (const QString &event : recorder.events) {
            if (event.startsWith(QLatin1String("C:"))) chars += event.size() - 2;
        }
        // The character sum shows that no character event was lost or repeated: 3000 × 99 = 297000
        // dots plus the 10 characters of the last line.
        QCOMPARE(chars, 3000 * 99 + QStringLiteral("utolsó sor").size());
    }

    void standardInputIsEmpty() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        runner.setCommand(script({"stdin"}));
        // "stdin:eof" means the child met end of file at once instead of blocking on input, so the
        // shorter 5 s limit is enough.
        QCOMPARE(runToEnd(runner, recorder, 5000), QStringLiteral("OK"));
        QCOMPARE(recorder.lines(), QStringList{"stdin:eof"});
    }

    void childPriority_data() {
        QTest::addColumn<bool>("low");
        QTest::addColumn<int>("nice");
        // 19 is the highest nice value on Linux, and low priority is expected to set it.
        QTest::newRow("low, the default") << true << 19;
        // Without low priority the child keeps this process's own nice value, read with
        // getpriority.
        QTest::newRow("as the workbench") << false << getpriority(PRIO_PROCESS, 0);
    }

    void childPriority() {
        QFETCH(bool, low);
        QFETCH(int, nice);
        ConsoleRunner runner;
        // Low priority is on by default, before any setter runs.
        QVERIFY(runner.lowPriority());
        Recorder recorder(runner);
        runner.setLowPriority(low);
        runner.setCommand(script({"nice"}));
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("OK"));
        QCOMPARE(recorder.lines(), QStringList{QStringLiteral("nice:%1").arg(nice)});
    }

    void stopKillsTheChild() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        runner.setCommand(script({"out:elindult\\n", "out:f\\xe9lk\\xe9sz", "hang"}));
        // Stopped from the display's handler, as the STOP button does it.
        connect(&runner, &ConsoleRunner::newLine, &runner, [&runner](const QString &, OutputType type) {
            // The first unfinished line, "félkész", stops the run while the child is hanging, so
            // stop() is called from inside the runner's own newLine emission.
            if (type == otBeginningOfLine) runner.stop();
        });
        QElapsedTimer clock;
        clock.start();
        // "LEÁLLÍTVA" is the result of a stopped run. The 10 s bound shows the child was ended,
        // because the hang step would otherwise never finish.
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("LEÁLLÍTVA"));
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(runner.isStopped());
        QCOMPARE(recorder.results.size(), 1);
        // The unfinished line still closes the output.
        QCOMPARE(recorder.lines(), (QStringList{"elindult", "félkész"}));
    }

    void stopFromOutside() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        runner.setCommand(script({"hang"}));
        // stop() is called from the event loop 200 ms into a run that writes nothing.
        QTimer::singleShot(200, &runner, &ConsoleRunner::stop);
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("LEÁLLÍTVA"));

        // A later run is not stopped by the earlier stop.
        runner.setCommand(script({"exit:0"}));
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("OK"));
        // A new execute() clears the stopped state left by the previous run.
        QVERIFY(!runner.isStopped());
    }

    void stopWithoutAChildDoesNothing() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        // A stop() with no child, before any run or after one has ended, sets no stopped flag. The
        // 50 ms wait below then shows that it adds no extra end event.
        runner.stop();
        QVERIFY(!runner.isStopped());
        runner.setCommand(script({"exit:0"}));
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("OK"));
        runner.stop();
        QVERIFY(!runner.isStopped());
        QTest::qWait(50);
        QCOMPARE(recorder.results, QStringList{"OK"});
    }

    void executeWithoutAProgramOrWhileRunning() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        // Without a command, execute() reports nothing and starts nothing.
        runner.execute();
        QTest::qWait(100);
        QVERIFY(recorder.events.isEmpty());
        QVERIFY(!runner.isRunning());

        runner.setCommand(script({"sleep:300"}));
        runner.execute();
        QVERIFY(runner.isRunning());
        // A second execute() while the first child runs is ignored. Exactly one "OK" arrives, and
        // the extra 300 ms wait shows that no second run follows.
        runner.execute();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.results.size(), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(recorder.results, QStringList{"OK"});
    }

    // The end handler may start the next child at once.
    void nextRunFromTheEndHandler() {
        ConsoleRunner runner;
        Recorder recorder(runner);
        bool startedNext = false;
        connect(&runner, &ConsoleRunner::terminated, &runner, [&] {
            // The flag makes only the first end start another run, so the second end does not
            // start a third.
            if (startedNext) return;
            startedNext = true;
            runner.setCommand(script({"out:m\\xe1sodik\\n", "exit:3"}));
            runner.execute();
        });
        runner.setCommand(script({"out:els\\xf5\\n"}));
        runner.execute();
        QTRY_COMPARE_WITH_TIMEOUT(recorder.results.size(), 2, 15000);
        // The second run's events all come after the first run's end, none is lost, and no
        // unfinished-line event appears because each line arrives with its break.
        QCOMPARE(recorder.events, (QStringList{"C:első", "L:első", "=OK", "C:második", "L:második",
                                               "=HIBA(szamitas)"}));
    }

    // Closing the workbench during a run leaves no child behind.
    void destroyingTheRunnerKillsTheChild() {
        qint64 pid = 0;
        {
            ConsoleRunner runner;
            connect(&runner, &ConsoleRunner::newLine, &runner, [&pid](const QString &line, OutputType type) {
                // The child writes its own pid as a line. It is caught here before the runner goes
                // out of scope at the closing brace.
                if (type == otEntireLine && line.startsWith(QLatin1String("pid:"))) pid = line.mid(4).toLongLong();
            });
            runner.setCommand(script({"pid", "hang"}));
            runner.execute();
            QTRY_VERIFY_WITH_TIMEOUT(pid > 0, 10000);
        }
        errno = 0;
        // kill with signal 0 only tests whether the process exists. ESRCH means it is gone, so
        // destroying the runner ended the child and reaped it (a zombie would still answer).
        QCOMPARE(::kill(static_cast<pid_t>(pid), 0), -1);
        QCOMPARE(errno, ESRCH);
    }

    // The engine gets the project path as one argument, whatever it holds.
    void argumentsReachTheChildWhole() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Linked under the engine's name, so engineGrid() starts the scripted child from this
        // folder. Its steps come from the environment variable set next.
        QVERIFY(linkFakechild(dir.path(), QStringLiteral("velora4")));
        const QString received = dir.filePath(QStringLiteral("args.txt"));
        // Going by the final comparison, "argsto:" makes the child write each argument it
        // received, one per line, into this file.
        qputenv("FAKECHILD_VELORA4", "argsto:" + received.toUtf8());
        // Blanks, quotes, a command substitution, a semicolon and a glob: a shell would split or
        // expand these, so a whole argument at the other end shows that no shell lies in between.
        const QString futid = QStringLiteral("/home/ő/my \"x\" 'y' $(z);*.d/a b.inp");
        ConsoleRunner runner;
        Recorder recorder(runner);
        runner.setSearchDirectories({dir.path()});
        runner.setCommand(engineGrid(futid, 3));
        QCOMPARE(runToEnd(runner, recorder), QStringLiteral("OK"));
        qunsetenv("FAKECHILD_VELORA4");
        QFile file(received);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // engineGrid(path, 3) passes three arguments: the path, "rech" and "--cpu=3".
        QCOMPARE(QString::fromUtf8(file.readAll()), futid + QStringLiteral("\nrech\n--cpu=3\n"));
    }

    // Without given folders: the workbench's folder, then PATH as it is at
    // the start, and never the current folder.
    void defaultSearchUsesPathNotTheCurrentFolder() {
        const QString name = QStringLiteral("wbfakeengine");
        QTemporaryDir onPath;
        QTemporaryDir current;
        QVERIFY(onPath.isValid() && current.isValid());
        // The program exists only in the current folder for the first run.
        QVERIFY(linkFakechild(current.path(), name));
        const QByteArray savedPath = qgetenv("PATH");
        const QString savedCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        // "", "." and a relative folder all name the current folder.
        qputenv("PATH", savedPath + ":.::../" + QFileInfo(current.path()).fileName().toUtf8());

        ConsoleRunner runner;
        Recorder recorder(runner);
        // A bare name with no folder, so only the search decides where the program is found.
        runner.setCommand({name, {}, name});
        // The only copy lies in the current folder, so this start is expected to fail.
        const QString inCurrentOnly = runToEnd(runner, recorder);

        QVERIFY(linkFakechild(onPath.path(), name));
        // Now a copy stands first on PATH. The second run succeeds, so PATH is read again at this
        // start.
        qputenv("PATH", onPath.path().toUtf8() + ':' + savedPath);
        qputenv("FAKECHILD_WBFAKEENGINE", "out:megvan\\n");
        const QString onPathToo = runToEnd(runner, recorder);

        // Environment and current folder are restored before the checks, so a failing QCOMPARE
        // cannot leave them changed for later tests.
        qunsetenv("FAKECHILD_WBFAKEENGINE");
        qputenv("PATH", savedPath);
        QDir::setCurrent(savedCwd);
        QCOMPARE(inCurrentOnly, QStringLiteral("HIBA: Az alkalmazás nem indul!"));
        QCOMPARE(onPathToo, QStringLiteral("OK"));
        QCOMPARE(recorder.lines(), QStringList{"megvan"});
    }
};

QTEST_GUILESS_MAIN(TestConsoleRunner)
#include "tst_console_runner.moc"
