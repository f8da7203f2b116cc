// The editor's check of the input: the engine's own reading of the text as
// it is now (hash, first error at its file and line), and the checker that
// reads off the window's thread, where only the latest request is answered.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <optional>
#include <string>

#include "core/cp1250.h"
#include "core/input_check.h"
#include "core/site_plan.h"
#include "input/site_reading.hpp"

namespace {

// Input files as the system writes them: Windows-1250, CR LF.
QByteArray inputBytes(const QStringList &lines) {
    // Lines are joined with CR LF and one more CR LF follows the last, so the bytes end in a line
    // break as a saved file does; the Windows-1250 encoding sends the accented comments through
    // the same byte path the engine reads.
    return toCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// QVERIFY2 and QCOMPARE here return only from this helper, but they still mark the calling test
// failed. Comparing the count written with the size catches a short write as well as a failed
// open.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The hash the engine itself gives the saved file, as a grid run reads it.
std::optional<quint64> engineHash(const QString &path, velora::RunMode mode) {
    // Reads the saved file from disk in the given run mode, the way a grid run reads it. Any
    // reading error gives nullopt. Callers that compare against it first check that the check
    // itself came out clean, so two nullopts never pass as equal hashes.
    velora::SiteReadOptions options;
    options.mode = mode;
    options.report_missing_data = false;
    const velora::SiteReading site = velora::read_site_file(QFile::encodeName(path).toStdString(), options);
    if (site.error) return std::nullopt;
    return site.model.input_hash;
}

const QStringList goodMain = {
    QStringLiteral("# Próba telep, árvíztűrő tükörfúrógép"),
    QStringLiteral("ZPRN Proba"),
    QStringLiteral("ZCSV igen"),
    QStringLiteral("ZPOF P1 0 0 1 80"),
    QStringLiteral("ZINC inc.inp"),
    QStringLiteral(""),
    QStringLiteral("ZVIP V1 50 0 4"),
    QStringLiteral("ZREC 100 100 10 10 4"),
};
const QStringList goodInclude = {
    QStringLiteral("# épületek"),
    QStringLiteral("ZEPT E1 10 4 20 20 30 20 30 30 20 30"),
    QStringLiteral("ZFAL W1 40 0 40 20 3 0"),
};

// Takes the list by value, so the shared constant tables stay as they are for the next row; index
// must be inside the list.
QStringList replaced(QStringList lines, int index, const QString &line) {
    lines[index] = line;
    return lines;
}

QStringList appended(QStringList lines, const QString &line) {
    lines << line;
    return lines;
}

// The whole stop text that errorText() builds around a message. The tests compare it with both
// this and the engine's own stop line.
QString stopLine(const QString &message) {
    return QStringLiteral("STOP HIBA ##15: ") + message
           + QStringLiteral("  A program futása NEM folytatható. ");
}

}  // namespace

class TestInputCheck : public QObject {
    Q_OBJECT

private slots:
    void cleanInputHasTheEnginesHashForBothRuns() {
        QTemporaryDir dir;
        const QString mainPath = dir.filePath(QStringLiteral("telep.inp"));
        const QString includePath = dir.filePath(QStringLiteral("inc.inp"));
        writeFile(mainPath, inputBytes(goodMain));
        writeFile(includePath, inputBytes(goodInclude));

        // The main text goes in as editor bytes, not as the saved file; the path only places the
        // project, so the include is found beside it. files lists the main file first, then the
        // include, in the order they are read.
        const InputCheckResult result = checkInput(inputBytes(goodMain), mainPath);
        QVERIFY2(result.clean, qPrintable(result.errorText()));
        QCOMPARE(result.errorLine, 0);
        QVERIFY(result.errorFile.isEmpty());
        QVERIFY(result.errorText().isEmpty());
        QVERIFY(!result.includesUnresolved);
        QCOMPARE(result.files, (QStringList{mainPath, includePath}));
        // The plan comes from the same reading: the project's point source,
        // the included building, the files as read.
        QVERIFY(result.plan);
        QCOMPARE(result.plan->files, result.files);
        QCOMPARE(result.plan->elements.size(), 4);
        QCOMPARE(elementsOnLine(*result.plan, 1, 2).size(), 1);

        // Both hashes come from the engine reading the saved file, once per run mode. Both must
        // exist and equal what checkInput gave from the unsaved bytes.
        const std::optional<quint64> vip = engineHash(mainPath, velora::RunMode::vip);
        const std::optional<quint64> grid = engineHash(mainPath, velora::RunMode::rech);
        QVERIFY(vip && grid);
        QCOMPARE(result.vipHash, vip);
        QCOMPARE(result.gridHash, grid);
    }

    // The one reading stands for both runs only while the engine hashes and
    // stops alike for either; texts around the one command the run decides
    // about hold it to that.
    void bothRunsReadTheTextAlike_data() {
        // Only the ZCSV line at index 2 varies, so any difference between the two modes can only
        // come from how that command is read.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("includeLine");
        QTest::newRow("detail table on") << replaced(goodMain, 2, QStringLiteral("ZCSV igen")) << QString();
        QTest::newRow("detail table off") << replaced(goodMain, 2, QStringLiteral("ZCSV nem")) << QString();
        QTest::newRow("detail table with no word") << replaced(goodMain, 2, QStringLiteral("ZCSV")) << QString();
        QTest::newRow("detail table with a stray word")
            << replaced(goodMain, 2, QStringLiteral("ZCSV talán 12")) << QString();
        // The main file's ZCSV is commented out and a ZCSV with a number is appended to the
        // include, so the command is reached only through ZINC.
        QTest::newRow("detail table in the included file")
            << replaced(goodMain, 2, QStringLiteral("# ZCSV igen")) << QStringLiteral("ZCSV 1");
    }

    void bothRunsReadTheTextAlike() {
        QFETCH(QStringList, lines);
        QFETCH(QString, includeLine);
        QTemporaryDir dir;
        const QString mainPath = dir.filePath(QStringLiteral("telep.inp"));
        // The include gets the plain table unless the row gives an extra line, which is appended
        // after the wall.
        writeFile(mainPath, inputBytes(lines));
        writeFile(dir.filePath(QStringLiteral("inc.inp")),
                  inputBytes(includeLine.isEmpty() ? goodInclude : appended(goodInclude, includeLine)));

        const std::optional<quint64> vip = engineHash(mainPath, velora::RunMode::vip);
        QVERIFY(vip.has_value());
        // The engine must give the same hash in both modes before checkInput's single reading may
        // report it as both vipHash and gridHash.
        QCOMPARE(engineHash(mainPath, velora::RunMode::rech), vip);
        const InputCheckResult result = checkInput(inputBytes(lines), mainPath);
        QCOMPARE(result.vipHash, vip);
        QCOMPARE(result.gridHash, vip);
    }

    // sameHash is true only where comments, blank lines and indentation change. Any change in a
    // value's written text changes the hash, even 80 written as "80,0".
    void hashFollowsWhatTheEngineExecutes_data() {
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("include");
        QTest::addColumn<bool>("sameHash");
        QTest::newRow("unchanged") << goodMain << goodInclude << true;
        QTest::newRow("a comment edited")
            << replaced(goodMain, 0, QStringLiteral("# másik megjegyzés")) << goodInclude << true;
        QTest::newRow("blank lines and indentation")
            << replaced(goodMain, 5, QStringLiteral("   \t")) + QStringList{QString()}
            << replaced(goodInclude, 1, QStringLiteral("  ZEPT E1 10 4 20 20 30 20 30 30 20 30\t"))
            << true;
        QTest::newRow("a comment in the include")
            << goodMain << replaced(goodInclude, 0, QStringLiteral("# lakóházak")) << true;
        QTest::newRow("a number changed")
            << replaced(goodMain, 3, QStringLiteral("ZPOF P1 0 0 1 81")) << goodInclude << false;
        QTest::newRow("the same number written otherwise")
            << replaced(goodMain, 3, QStringLiteral("ZPOF P1 0 0 1 80,0")) << goodInclude << false;
        QTest::newRow("the included file edited")
            << goodMain << replaced(goodInclude, 1, QStringLiteral("ZEPT E1 12 4 20 20 30 20 30 30 20 30"))
            << false;
    }

    void hashFollowsWhatTheEngineExecutes() {
        QFETCH(QStringList, main);
        QFETCH(QStringList, include);
        QFETCH(bool, sameHash);
        QTemporaryDir dir;
        const QString mainPath = dir.filePath(QStringLiteral("telep.inp"));
        const QString includePath = dir.filePath(QStringLiteral("inc.inp"));
        // The include starts as the plain table for the baseline and is rewritten before the
        // second check, so each check reads the include from disk at the moment it runs.
        writeFile(includePath, inputBytes(goodInclude));
        const InputCheckResult before = checkInput(inputBytes(goodMain), mainPath);
        QVERIFY(before.gridHash.has_value());

        // The main text comes from the editor, the include from its file.
        writeFile(includePath, inputBytes(include));
        const InputCheckResult after = checkInput(inputBytes(main), mainPath);
        QVERIFY2(after.clean, qPrintable(after.errorText()));
        QCOMPARE(after.gridHash == before.gridHash, sameHash);
        QCOMPARE(after.vipHash, after.gridHash);

        // The main text is saved only now. The check above read the editor bytes, and the engine
        // reads this file, so equal hashes show both paths read the same text.
        writeFile(mainPath, inputBytes(main));
        QCOMPARE(after.gridHash, engineHash(mainPath, velora::RunMode::rech));
    }

    void firstErrorAtItsFileAndLine_data() {
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("include");
        QTest::addColumn<bool>("inProject");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");  // "{dir}" is the project's folder

        QTest::newRow("typo in a number")
            << replaced(goodMain, 6, QStringLiteral("ZVIP V1 5O 0 4")) << goodInclude << true << 7
            << QStringLiteral("##bemenet  parancs=ZVIP : Hibás X-koordináta a(z) V1 azonosítójú "
                              "vizsgálati pontnál (5O), kérem javítsa!");
        QTest::newRow("typo in a command name, the first of two errors")
            << replaced(replaced(goodMain, 3, QStringLiteral("ZPFO P1 0 0 1 80")), 6,
                        QStringLiteral("ZVIP V1 x 0 4"))
            << goodInclude << true << 4
            << QStringLiteral("##bemenet  parancs=ZPFO : Hibás parancsnév (ZPFO), kérem javítsa!");
        QTest::newRow("error inside the included file")
            << goodMain << replaced(goodInclude, 2, QStringLiteral("ZEPT E2 -5 4 40 40 50 40 50 50 40 50"))
            << false << 3
            << QStringLiteral("##bemenet  parancs=ZINC : ##bemenet  parancs=ZEPT : Hibás magasság "
                              "a(z) E2 azonosítójú épületnél, a(z) inc.inp fájlban (-5), a várt "
                              "érték nagyobb, mint 0 és kisebb, mint 10000, kérem javítsa!");
        QTest::newRow("included file missing")
            << replaced(goodMain, 4, QStringLiteral("ZINC nincs.inp")) << goodInclude << true << 5
            << QStringLiteral("##bemenet  parancs=ZINC : Nem elérhető a '{dir}nincs.inp'  bemeneti fájl.");
        QTest::newRow("found by the preparation: facade on a missing building")
            << appended(goodMain, QStringLiteral("ZFFF F1 NINCS 1 0 0 2 2 80 20")) << goodInclude
            << true << 9
            << QStringLiteral("A(z) \"F1\" homlokzati forrásnál hibás épületazonosító lett megadva: \"NINCS\n");
    }

    void firstErrorAtItsFileAndLine() {
        QFETCH(QStringList, main);
        QFETCH(QStringList, include);
        QFETCH(bool, inProject);
        QFETCH(int, line);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString mainPath = dir.filePath(QStringLiteral("telep.inp"));
        const QString includePath = dir.filePath(QStringLiteral("inc.inp"));
        writeFile(includePath, inputBytes(include));
        message.replace(QStringLiteral("{dir}"), dir.path() + u'/');

        const InputCheckResult result = checkInput(inputBytes(main), mainPath);
        QVERIFY(!result.clean);
        // An error leaves no hash for either run, and no plan.
        QVERIFY(!result.vipHash && !result.gridHash);
        QVERIFY(!result.includesUnresolved);
        // Half a site is no plan: the page keeps the last good one.
        QVERIFY(!result.plan);
        QCOMPARE(result.errorInProject, inProject);
        QCOMPARE(result.errorFile, inProject ? mainPath : includePath);
        QCOMPARE(result.errorLine, line);
        QCOMPARE(result.errorMessage, message);
        QCOMPARE(result.errorText(), stopLine(message));
        // Even when reading stops, the first entry of files is the main path.
        QCOMPARE(result.files.value(0), mainPath);

        // What the engine says of the same file saved.
        writeFile(mainPath, inputBytes(main));
        // The engine is run with plan preparation, so the late ZFFF row also stops there. Its stop
        // line, decoded from Windows-1250, must equal the check's errorText().
        velora::SiteReadOptions options;
        options.preparation = velora::SitePreparation::plan;
        const velora::SiteReading site =
            velora::read_site_file(QFile::encodeName(mainPath).toStdString(), options);
        QVERIFY(site.error.has_value());
        QCOMPARE(result.errorText(), fromCp1250(velora::engine_stop_line(site.error->message)));
    }

    // A project not saved yet has no folder: whatever lies in the working
    // folder is never taken for its include.
    void unsavedProject_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("unresolved");
        QTest::addColumn<int>("line");
        QTest::newRow("with an include") << goodMain << true << 0;
        QTest::newRow("with an include behind a folder")
            << replaced(goodMain, 4, QStringLiteral("ZINC ../inc.inp")) << true << 0;
        QTest::newRow("an error before its include")
            << replaced(goodMain, 3, QStringLiteral("ZPOF P1 0 0 1")) << false << 4;
        QTest::newRow("a command line with no file name")
            << replaced(goodMain, 4, QStringLiteral("ZINC")) << false << 5;
        QTest::newRow("without includes") << replaced(goodMain, 4, QStringLiteral("# ZINC inc.inp"))
                                          << false << 0;
    }

    void unsavedProject() {
        QFETCH(QStringList, lines);
        QFETCH(bool, unresolved);
        QFETCH(int, line);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("inc.inp")), inputBytes(goodInclude));
        // The working folder is switched to the one holding inc.inp, so a check that resolved
        // includes against it would find the file. It is restored straight after the call, before
        // any comparison can end the test early.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const InputCheckResult result = checkInput(inputBytes(lines), QString());
        QVERIFY(QDir::setCurrent(before));

        QCOMPARE(result.includesUnresolved, unresolved);
        QCOMPARE(result.errorLine, line);
        QVERIFY(result.errorFile.isEmpty());
        // With no saved path, files holds one empty name.
        QCOMPARE(result.files, QStringList{QString()});
        if (unresolved) {
            QVERIFY(!result.clean);
            QVERIFY(!result.errorInProject);
            QVERIFY(result.errorMessage.isEmpty());
            QVERIFY(!result.gridHash && !result.vipHash);
            QVERIFY(!result.plan);
        } else if (line > 0) {
            QVERIFY(result.errorInProject);
            QVERIFY(!result.errorMessage.isEmpty());
            QVERIFY(!result.plan);
        } else {
            QVERIFY(result.clean);
            QVERIFY(result.plan);
            QCOMPARE(result.plan->files, QStringList{QString()});
            // The text is saved into the temporary folder only to get the engine's hash. The
            // commented-out ZINC means inc.inp there is never read.
            const QString saved = dir.filePath(QStringLiteral("telep.inp"));
            writeFile(saved, inputBytes(lines));
            QCOMPARE(result.gridHash, engineHash(saved, velora::RunMode::rech));
        }
    }

    void latestRequestWins() {
        QTemporaryDir dir;
        const QString mainPath = dir.filePath(QStringLiteral("telep.inp"));
        writeFile(dir.filePath(QStringLiteral("inc.inp")), inputBytes(goodInclude));
        InputCheck check;
        QSignalSpy spy(&check, &InputCheck::checked);
        QVERIFY(!check.busy());

        // No event is handled between the requests: the first is being read,
        // the second waits and the third takes its place.
        const quint64 first = check.request(inputBytes(goodMain), mainPath);
        const quint64 second =
            check.request(inputBytes(replaced(goodMain, 3, QStringLiteral("ZPOF P1 0 0 1 x"))), mainPath);
        const quint64 third =
            check.request(inputBytes(replaced(goodMain, 6, QStringLiteral("ZVIP V1 50 0"))), mainPath);
        QVERIFY(first < second && second < third);
        QCOMPARE(check.latestSerial(), third);
        QVERIFY(check.busy());

        // After it goes idle, the test waits 50 ms more so a late second signal would still be
        // counted; exactly one answer must come.
        QTRY_VERIFY(!check.busy());
        QTest::qWait(50);
        QCOMPARE(spy.count(), 1);
        const auto result = spy.at(0).at(0).value<InputCheckResult>();
        QCOMPARE(result.serial, third);
        QCOMPARE(result.errorLine, 7);  // the third text's own error
        QVERIFY(!result.plan);

        // Once idle, the next request is answered on its own.
        const quint64 fourth = check.request(inputBytes(goodMain), mainPath);
        QTRY_COMPARE(spy.count(), 2);
        const auto clean = spy.at(1).at(0).value<InputCheckResult>();
        QCOMPARE(clean.serial, fourth);
        QVERIFY(clean.clean);
        QVERIFY(clean.plan);
        QVERIFY(!check.busy());
    }

    void destroyedWhileReading() {
        // Enough buildings that the reading is still going when the checker
        // goes away.
        QStringList lines = goodMain;
        // Removing ZINC at index 4 matters because, with no project folder, an include would stop
        // the check early (as unsavedProject shows), and every building must be read.
        lines.removeAt(4);
        for (int i = 0; i < 20000; ++i) {
            // 200 squares per row at 20 m spacing, each 10 m wide. For example i = 201 gives x =
            // 20, y = 20 and a square from 20 to 30 on both axes.
            const int x = (i % 200) * 20;
            const int y = (i / 200) * 20;
            lines << QStringLiteral("ZEPT E%1 10 4 %2 %3 %4 %3 %4 %5 %2 %5")
                         .arg(i)
                         .arg(x)
                         .arg(y)
                         .arg(x + 10)
                         .arg(y + 10);
        }
        // A faulty last line, so a reading left to finish would end in an answer.
        lines << QStringLiteral("ZPOF P2 0 0 1 x");
        bool answered = false;
        QObject listener;
        auto *check = new InputCheck;
        // If the checked signal reached the listener after the checker was deleted, answered would
        // turn true.
        connect(check, &InputCheck::checked, &listener, [&answered] { answered = true; });
        check->request(inputBytes(lines), QString());
        QVERIFY(check->busy());
        // The reading runs on the global thread pool, so a pool thread is active while the checker
        // is deleted.
        QVERIFY(QThreadPool::globalInstance()->activeThreadCount() > 0);
        delete check;

        // Waits up to 60 s for the pool to drain, then 50 ms for queued events. The reading must
        // have ended without any signal being delivered.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        QTest::qWait(50);
        QVERIFY(!answered);
    }
};

QTEST_GUILESS_MAIN(TestInputCheck)
#include "tst_input_check.moc"
