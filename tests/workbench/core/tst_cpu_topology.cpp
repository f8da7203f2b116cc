// The physical core count from fixture copies of /sys and /proc/cpuinfo.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/cpu_topology.h"

namespace {

// QVERIFY returns from this void helper when it fails, so a failed mkpath skips the write and the
// calling test goes on to its own checks.
void writeFile(const QString &path, const QByteArray &bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// cpuN/topology/<listName> holding lists[N], as the kernel writes them.
QString makeSys(const QTemporaryDir &dir, const QString &listName, const QList<QByteArray> &lists) {
    // List n goes to cpu<n>/topology/<listName>, with n counted from 0, and ends with a newline.
    const QString root = dir.filePath(QStringLiteral("sys"));
    for (qsizetype n = 0; n < lists.size(); ++n) {
        writeFile(QStringLiteral("%1/devices/system/cpu/cpu%2/topology/%3").arg(root).arg(n).arg(listName),
                  lists[n] + '\n');
    }
    // Folders beside the processors that must not count as processors.
    QDir().mkpath(root + QStringLiteral("/devices/system/cpu/cpufreq"));
    QDir().mkpath(root + QStringLiteral("/devices/system/cpu/cpuidle"));
    return root;
}

// One /proc/cpuinfo block per logical processor, closed by a blank line. Only the processor,
// physical id and core id fields vary.
QByteArray cpuinfoBlock(int processor, int physicalId, int coreId) {
    return QStringLiteral("processor\t: %1\nvendor_id\t: GenuineIntel\nphysical id\t: %2\n"
                          "siblings\t: 4\ncore id\t\t: %3\ncpu cores\t: 2\n\n")
        .arg(processor)
        .arg(physicalId)
        .arg(coreId)
        .toLatin1();
}

}  // namespace

class TestCpuTopology : public QObject {
    Q_OBJECT

private slots:
    void fromSys_data() {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QList<QByteArray>>("lists");
        QTest::addColumn<int>("logical");
        QTest::addColumn<int>("cores");
        // Lists "0,2" and "1,3" each appear twice: two distinct lists give 2 cores from 4 logical
        // processors.
        QTest::newRow("two hyper-threaded cores")
            << "core_cpus_list" << QList<QByteArray>{"0,2", "1,3", "0,2", "1,3"} << 4 << 2;
        // Two ranges, "0-1" and "2-3", plus the single "4" and "5" make four distinct lists and so
        // 4 cores.
        QTest::newRow("ranges") << "core_cpus_list"
                                << QList<QByteArray>{"0-1", "0-1", "2-3", "2-3", "4", "5"} << 6 << 4;
        QTest::newRow("no hyper-threading") << "core_cpus_list" << QList<QByteArray>{"0", "1", "2"} << 3
                                            << 3;
        // Only the older file name is present, and it must be read just the same.
        QTest::newRow("older kernel") << "thread_siblings_list" << QList<QByteArray>{"0,1", "0,1"} << 2
                                      << 1;
        // Eight distinct lists but a logical count of 4: the expected result equals the logical
        // count, not the 8 lists.
        QTest::newRow("fewer processors allowed than cores")
            << "core_cpus_list" << QList<QByteArray>{"0", "1", "2", "3", "4", "5", "6", "7"} << 4 << 4;
    }

    void fromSys() {
        QFETCH(QString, listName);
        QFETCH(QList<QByteArray>, lists);
        QFETCH(int, logical);
        QFETCH(int, cores);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString sys = makeSys(dir, listName, lists);
        // The cpuinfo path does not exist, so the count must come from /sys alone.
        QCOMPARE(physicalCoreCount(sys, dir.filePath(QStringLiteral("no-cpuinfo")), logical), cores);
    }

    // Two sockets of two cores with two threads each: the core ids repeat
    // on the second socket, so only the pair tells the cores apart.
    void fromCpuinfoWhenSysHasNoTopology() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // cpu0 exists without a topology folder, so /sys gives no answer.
        QDir().mkpath(dir.filePath(QStringLiteral("sys/devices/system/cpu/cpu0")));
        QByteArray cpuinfo;
        int processor = 0;
        // Processors 0 to 7: socket s holds processors 4s to 4s+3 with core ids 0, 1, 0, 1. The
        // distinct (socket, core) pairs number 4.
        for (int socket = 0; socket < 2; ++socket) {
            for (int thread = 0; thread < 2; ++thread) {
                for (int core = 0; core < 2; ++core) cpuinfo += cpuinfoBlock(processor++, socket, core);
            }
        }
        const QString cpuinfoPath = dir.filePath(QStringLiteral("cpuinfo"));
        writeFile(cpuinfoPath, cpuinfo);
        QCOMPARE(physicalCoreCount(dir.filePath(QStringLiteral("sys")), cpuinfoPath, 8), 4);
    }

    void logicalCountAsTheLastResort() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString cpuinfoPath = dir.filePath(QStringLiteral("cpuinfo"));
        // Some machines list processors without core ids.
        writeFile(cpuinfoPath, "processor\t: 0\nmodel name\t: ARMv7\n\nprocessor\t: 1\nmodel name\t: ARMv7\n");
        // The blocks have no physical or core ids, so the logical count passed in, 6, is returned
        // even though only two processors are listed.
        QCOMPARE(physicalCoreCount(dir.filePath(QStringLiteral("sys")), cpuinfoPath, 6), 6);
        QCOMPARE(physicalCoreCount(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("none")), 3),
                 3);
        // A logical count of 0 still gives 1, so the result is never below one.
        QCOMPARE(physicalCoreCount(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("none")), 0),
                 1);
    }

    void thisMachine() {
        const int cores = physicalCoreCount();
        // The machine's own count lies between 1 and Qt's ideal thread count.
        QVERIFY2(cores >= 1 && cores <= QThread::idealThreadCount(), qPrintable(QString::number(cores)));
    }
};

QTEST_GUILESS_MAIN(TestCpuTopology)
#include "tst_cpu_topology.moc"
