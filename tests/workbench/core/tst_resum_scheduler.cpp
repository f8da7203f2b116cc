// The re-sums one at a time, the latest request winning, each in a folder
// of its own that goes once a newer map is shown.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/resum_folders.h"
#include "runner/resum_scheduler.h"

namespace {

QStringList foldersIn(const QString &root)
{
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

VariantResumRequest requestFor(const QString &input)
{
    VariantResumRequest request;
    request.inputPath = input;
    return request;
}

}  // namespace

class TestResumScheduler : public QObject {
    Q_OBJECT

private slots:
    void folders_go_below_the_map_shown()
    {
        ResumFolders folders;
        QCOMPARE(folders.root(), QString());
        QCOMPARE(folders.serialOf(QStringLiteral("/tmp/r1/a.dat")), quint64(0));
        for (quint64 serial : {1, 2, 3, 4}) {
            const QString folder = folders.make(serial);
            QVERIFY(QDir(folder).exists());
            QVERIFY(QFile(QDir(folder).filePath("a.dat")).open(QIODevice::WriteOnly));
        }
        const QString root = folders.root();
        QCOMPARE(folders.serialOf(QDir(root).filePath("r3/a.dat")), quint64(3));
        QCOMPARE(folders.serialOf(QDir(root).filePath("a.dat")), quint64(0));
        QCOMPARE(folders.serialOf(QDir::temp().filePath("r3/a.dat")), quint64(0));
        folders.removeBelow(3, 1);
        QCOMPARE(foldersIn(root), (QStringList{"r1", "r3", "r4"}));
        // Made again, a folder starts empty.
        QVERIFY(QDir(folders.make(3)).isEmpty());
        QString goneRoot;
        {
            ResumFolders gone;
            gone.make(1);
            goneRoot = gone.root();
            QVERIFY(QDir(goneRoot).exists());
        }
        QVERIFY(!QDir(goneRoot).exists());
    }

    // Three requests while the first runs: the middle one never starts, the
    // first one's answer is dropped, the last one answers.
    void the_latest_request_wins()
    {
        QTemporaryDir folder;
        ResumScheduler resums;
        QSignalSpy finished(&resums, &ResumScheduler::finished);
        resums.request(requestFor(folder.filePath("elso.inp")));
        QVERIFY(resums.running());
        resums.request(requestFor(folder.filePath("masodik.inp")));
        resums.request(requestFor(folder.filePath("harmadik.inp")));
        QVERIFY(finished.wait(20000));
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!resums.running());
        const auto result = finished.at(0).at(0).value<VariantResumResult>();
        QVERIFY2(result.error.contains(QStringLiteral("harmadik")), qPrintable(result.error));
        QCOMPARE(foldersIn(resums.folder()), (QStringList{"r1", "r3"}));

        // The run's own map shown: every re-sum's folder goes.
        resums.mapShown(folder.filePath("a.dat"));
        QVERIFY(foldersIn(resums.folder()).isEmpty());

        // Cancelled, the answer reaches no one.
        resums.request(requestFor(folder.filePath("negyedik.inp")));
        resums.cancel();
        QVERIFY(QTest::qWaitFor([&] { return !resums.running(); }, 20000));
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestResumScheduler)
#include "tst_resum_scheduler.moc"
