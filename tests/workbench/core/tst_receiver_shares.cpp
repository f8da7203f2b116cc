// The shares under the pointer come from a store read once into memory:
// its A-weighted slot only, the same sums the engine's re-sum gives, and
// the disk never asked again until the store changes.
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/receiver_shares.h"
#include "core/store_fixture.h"
#include "core/store_share_loader.h"

namespace {

// Builds a change that switches the named source off, leaving its level change at the default.
velora::SourceChange switchedOff(const char *id)
{
    velora::SourceChange change;
    change.source_id = id;
    change.switched_off = true;
    return change;
}

// Builds a change that raises the named source by change_db decibels. For example, 10 dB
// multiplies its energy by 10.
velora::SourceChange louder(const char *id, double change_db)
{
    velora::SourceChange change;
    change.source_id = id;
    change.level_change_db = change_db;
    return change;
}

bool touchLater(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
}

}  // namespace

class TestReceiverShares : public QObject {
    Q_OBJECT

private slots:
    // Receiver 2 of a band-mode store, the store gone from the disk once read.
    void shares_come_from_memory_with_the_engines_sums()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("a.contrib");
        writeFixtureStore(path, fixtureHeader(4));
        const StoreShareTableRead read = readStoreShareTable(path);
        QVERIFY2(read.table, qPrintable(read.error));
        // The store is deleted once read, so every share below must come from the table in memory.
        QVERIFY(QFile::remove(path));
        const StoreShareTable &table = *read.table;
        QCOMPARE(table.receiverCount(), std::uint64_t(4));
        // The A-weighted slot alone: no band is kept.
        QCOMPARE(table.sourceEnergy.size(), std::size_t(4 * 3));

        const double p1 = fixtureEnergy(2, 0, 0, 1), p2 = fixtureEnergy(2, 1, 0, 1), l1 = fixtureEnergy(2, 2, 0, 1);
        const struct {
            std::vector<velora::SourceChange> changes;
            std::vector<double> sources;
        } cases[] = {
            {{}, {p1, p2, l1}},
            {{switchedOff("P2")}, {p1, 0.0, l1}},
            {{louder("L1", 10.0), switchedOff("P1")}, {0.0, p2, 10.0 * l1}},
        };
        for (const auto &entry : cases) {
            const ReceiverSharesRead shares = receiverShares(table, 2, entry.changes);
            QVERIFY2(shares.shares, qPrintable(shares.error));
            // runEnergy is the unchanged sum for the receiver, whatever changes are applied.
            QCOMPARE(shares.shares->runEnergy, p1 + p2 + l1);
            double sum = 0.0;
            for (std::size_t s = 0; s < 3; ++s) {
                // For a switched-off source the expected value is 0, so the relative tolerance
                // asks for exactly zero.
                QVERIFY(std::abs(shares.shares->sourceEnergy[s] - entry.sources[s]) <= 1e-6 * entry.sources[s]);
                sum += entry.sources[s];
            }
            QVERIFY(std::abs(shares.shares->variantEnergy - sum) <= 1e-6 * sum);
            // sharePercent divides by the variant sum. With P1 off, as in the third case, source 0
            // must show 0 percent.
            QVERIFY(std::abs(shares.shares->sharePercent(0) - 100.0 * entry.sources[0] / sum) < 1e-4);
        }
        // Receivers are numbered 0 to 3, so index 4 yields no shares.
        QVERIFY(!receiverShares(table, 4, {}).shares);
        // A source id the table does not hold gives an error rather than being ignored.
        QVERIFY(!receiverShares(table, 0, {louder("NINCS", 1.0)}).error.isEmpty());
    }

    void a_store_beyond_the_memory_limit_is_not_kept()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("nagy.contrib");
        writeFixtureStore(path, fixtureHeader(100));
        // The second argument is a memory limit of 100 × (8 + 3 × 4) = 2000. Exactly 2000 is
        // accepted, and 1999 below refuses the store.
        QVERIFY(readStoreShareTable(path, 100 * (8 + 3 * 4)).table);
        const StoreShareTableRead refused = readStoreShareTable(path, 100 * (8 + 3 * 4) - 1);
        QVERIFY(!refused.table);
        QVERIFY2(refused.error.contains(QStringLiteral("nagy.contrib")), qPrintable(refused.error));
        // The refusal names the file and its receiver count.
        QVERIFY(refused.error.contains(QStringLiteral("100 receptor")));
    }

    // Off the caller's thread, once per file as it is: the same file is not
    // read again, a store written again is.
    void the_loader_reads_each_store_once_per_change()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("a.contrib");
        writeFixtureStore(path, fixtureHeader(3));
        StoreShareLoader loader;
        QSignalSpy loaded(&loader, &StoreShareLoader::loaded);
        loader.follow(path);
        // follow returns at once with loading set; the table arrives with the loaded signal.
        QVERIFY(loader.loading());
        QVERIFY(loaded.wait(10000));
        QVERIFY(loader.table());
        // Receiver 1's run energy in the fixture is 3 × 200 + 60 = 660.
        QCOMPARE(loader.table()->runEnergy[1], 3 * 200.0 + 60.0);

        loader.follow(path);
        // Following the same, unchanged file starts no new read and keeps the table.
        QVERIFY(!loader.loading());
        QVERIFY(loader.table());

        // The third argument scales the fixture's energies, so receiver 1's run energy should
        // become 6600.
        writeFixtureStore(path, fixtureHeader(3), 10.0);
        QVERIFY(touchLater(path));
        loader.follow(path);
        QVERIFY(loader.loading());
        // While the changed store is being read, the old table is no longer offered.
        QVERIFY(!loader.table());
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loader.table()->runEnergy[1], 10.0 * (3 * 200.0 + 60.0));

        // A store that cannot be read says why; none at all holds nothing.
        QFile damaged(folder.filePath("rossz.contrib"));
        // Seven bytes that are not a store, so the read must fail with an error naming the file.
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("nem tar") == 7);
        damaged.close();
        loader.follow(damaged.fileName());
        QVERIFY(loaded.wait(10000));
        QVERIFY(!loader.table());
        QVERIFY(loader.error().contains(QStringLiteral("rossz.contrib")));
        // clear drops the table, stops counting as loading and empties the error.
        loader.clear();
        QVERIFY(!loader.table() && !loader.loading() && loader.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReceiverShares)
#include "tst_receiver_shares.moc"
