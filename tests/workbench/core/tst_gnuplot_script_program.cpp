// velora4-gnuplot-script, run as a user runs it: the script it writes is the
// workbench's to the byte, and what it refuses leaves the folder as it was.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/gnuplot_script.h"
#include "core/project_paths.h"

namespace {

// exitCode starts at -1, so a run that timed out or crashed, which returns a default Run, never
// matches an expected 0 or 1.
struct Run {
    int exitCode = -1;
    QByteArray err;
};

Run runProgram(const QString &program, const QStringList &arguments, const QString &folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // An empty Run comes back when the process does not finish within 30 seconds or does not exit
    // normally.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return {};
    // Only standard error is kept; the messages checked below are written there.
    return {process.exitCode(), process.readAllStandardError()};
}

Run runWriter(const QStringList &arguments, const QString &folder) {
    return runProgram(QStringLiteral(GNUPLOT_SCRIPT_PROGRAM), arguments, folder);
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    // An unreadable file yields a marker text that will not equal any expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList entries(const QString &folder) {
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot is
    // still seen. Sorting by name keeps the comparison stable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

}  // namespace

class TestGnuplotScriptProgram : public QObject {
    Q_OBJECT

private slots:
    void writesTheWorkbenchsBytes_data() {
        QTest::addColumn<QString>("project");  // inside the test folder
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QString>("futmag");
        QTest::addColumn<QString>("scriptName");
        QTest::newRow("plain") << "site.inp" << QStringList{"30", "5", "90"} << "" << "site.plt";
        QTest::newRow("height suffix") << "site.inp" << QStringList{"40", "1", "80"} << "-4"
                                       << "site.plt";
        // The dots in the folder name and in ".b" show that only the last extension is swapped for
        // ".plt".
        QTest::newRow("dots, quotes, accents")
            << "it's a.v2/Győr \"zaj\" `terv`.b.inp" << QStringList{"-10", "20", "120"} << ""
            << "it's a.v2/Győr \"zaj\" `terv`.b.plt";
        // A name without an extension gets ".plt" added, and the height goes only into the .ktr
        // and .dat names.
        QTest::newRow("no extension") << "site" << QStringList{"30", "5", "90"} << "-1.5"
                                      << "site.plt";
        // The workbench's boxes give whole decibels only; by hand a step of
        // 2.5 dB is written as given.
        QTest::newRow("decimal levels") << "site.inp" << QStringList{"45", "2.5", "55.25"} << ""
                                        << "site.plt";
    }

    void writesTheWorkbenchsBytes() {
        QFETCH(QString, project);
        QFETCH(QStringList, levels);
        QFETCH(QString, futmag);
        QFETCH(QString, scriptName);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString futid = root.filePath(project);
        QVERIFY(QDir().mkpath(QFileInfo(futid).path()));
        const QString script = root.filePath(scriptName);
        // resultPath with an empty height must give the script name from the row, so the row and
        // the program agree on where to look.
        QCOMPARE(resultPath(futid, QString(), QStringLiteral(".plt")), script);
        // An earlier script is replaced whole.
        QFile earlier(script);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // The earlier file is longer than any new script, so tail bytes would remain if it were
        // only overwritten rather than replaced.
        earlier.write(QByteArray(4096, 'x'));
        earlier.close();

        // The arguments are the project, the three levels, then the height only when the row gives
        // one.
        QStringList arguments = QStringList{futid} + levels;
        if (!futmag.isEmpty()) arguments << futmag;
        const Run run = runWriter(arguments, root.path());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // A successful run must write nothing to standard error.
        QCOMPARE(run.err, QByteArray());

        const QString title = gnuplotTitle(futid);
        const QString table = resultPath(futid, futmag, QStringLiteral(".ktr"));
        const QString grid = resultPath(futid, futmag, QStringLiteral(".dat"));
        bool whole[3];
        // toInt reports whether each level is whole. With "2.5" or "55.25" it fails, and the text
        // overload is used for the comparison instead.
        const int minimum = levels[0].toInt(&whole[0]);
        const int step = levels[1].toInt(&whole[1]);
        const int maximum = levels[2].toInt(&whole[2]);
        // Whole levels are compared with what the workbench itself writes.
        const QStringList expected =
            whole[0] && whole[1] && whole[2]
                ? gnuplotScript(title, table, grid, minimum, step, maximum)
                : gnuplotScript(title, table, grid, levels[0], levels[1], levels[2]);
        QCOMPARE(readAll(script), gnuplotScriptBytes(expected));
        // Written under a temporary name and renamed: nothing else is left.
        QCOMPARE(entries(QFileInfo(script).path()), QStringList{QFileInfo(script).fileName()});
    }

    void refusesAndWritesNothing_data() {
        QTest::addColumn<QStringList>("arguments");  // relative to the test folder
        QTest::addColumn<QString>("message");
        // The usage line is expected for a wrong number of arguments.
        const QString usage = QStringLiteral(
            "Használat: velora4-gnuplot-script projekt.inp kezdő lépésköz záró [magasság]");
        // gnuplot runs a file name that starts with '<' or '|' as a command.
        QTest::newRow("pipe at the start")
            << QStringList{"|rm -rf x.inp", "30", "5", "90"}
            << "Ez a fájlnév nem írható a gnuplot szkriptbe: |rm -rf x.ktr";
        QTest::newRow("'<' at the start")
            << QStringList{"<touch x.inp", "30", "5", "90"}
            << "Ez a fájlnév nem írható a gnuplot szkriptbe: <touch x.ktr";
        QTest::newRow("'<' after a blank")
            << QStringList{" <touch x.inp", "30", "5", "90"}
            << "Ez a fájlnév nem írható a gnuplot szkriptbe:  <touch x.ktr";
        QTest::newRow("line break in the height")
            << QStringList{"site.inp", "30", "5", "90", "-4\n"}
            << "Ez a fájlnév nem írható a gnuplot szkriptbe: site-4\n.ktr";
        // A line break would end the script line inside the string.
        QTest::newRow("line break") << QStringList{"a\nb.inp", "30", "5", "90"}
                                    << "Ez a fájlnév nem írható a gnuplot szkriptbe: a\nb.ktr";
        QTest::newRow("step zero") << QStringList{"site.inp", "30", "0", "90"}
                                   << "A lépésköznek pozitívnak kell lennie: 0";
        // "0.00" is also refused, and the message repeats the step as it was typed.
        QTest::newRow("step zero with decimals") << QStringList{"site.inp", "30", "0.00", "90"}
                                                 << "A lépésköznek pozitívnak kell lennie: 0.00";
        QTest::newRow("negative step") << QStringList{"site.inp", "90", "-5", "30"}
                                       << "A lépésköznek pozitívnak kell lennie: -5";
        // Text after a number, such as a gnuplot command, makes the level invalid.
        QTest::newRow("command in a level") << QStringList{"site.inp", "30", "5", "90; !rm x"}
                                            << "Hibás kontúrszint: 90; !rm x";
        QTest::newRow("decimal comma") << QStringList{"site.inp", "30", "2,5", "90"}
                                       << "Hibás kontúrszint: 2,5";
        QTest::newRow("empty level") << QStringList{"site.inp", "", "5", "90"}
                                     << "Hibás kontúrszint: ";
        // Three arguments are too few and six too many; both give the usage line.
        QTest::newRow("three arguments") << QStringList{"site.inp", "30", "5"} << usage;
        QTest::newRow("six arguments") << QStringList{"site.inp", "30", "5", "90", "-4", "x"}
                                       << usage;
    }

    void refusesAndWritesNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The script a refused run would have replaced stays as it was.
        const QByteArray earlier("earlier\r\n");
        QFile script(root.filePath(QStringLiteral("site.plt")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(earlier);
        script.close();

        const Run run = runWriter(arguments, root.path());
        // Each refusal exits with 1 and prints exactly one message line.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.err), message + QLatin1Char('\n'));
        // The folder holds only the earlier script, byte for byte, so a refused run writes no file
        // at all.
        QCOMPARE(entries(root.path()), QStringList{QStringLiteral("site.plt")});
        QCOMPARE(readAll(script.fileName()), earlier);
    }

    // Read as UTF-8, a Latin-2 name would come back as another name; the
    // script would be written, and would point, under that other name.
    void refusesANameThatIsNotUtf8() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Under sh -c the next argument becomes $0, so exec runs the writer. printf builds a name
        // holding a byte that is not valid UTF-8.
        const Run run = runProgram(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'gy\\365r.inp')\" 30 5 90"),
             QStringLiteral(GNUPLOT_SCRIPT_PROGRAM)},
            root.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("A név nem UTF-8"), run.err.constData());
        // Not even a script is created, so the folder stays empty.
        QCOMPARE(entries(root.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestGnuplotScriptProgram)
#include "tst_gnuplot_script_program.moc"
