// Whether the stores beside an input give variants of it, decided from
// their headers: none, waiting for the text's hash, of an earlier input, or
// usable (each store on its own).
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/store_fixture.h"
#include "core/store_standing.h"

class TestStoreStanding : public QObject {
    Q_OBJECT

private slots:
    void standing_table()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath("a b.inp");
        const QString grid = contributionStorePath(input, velora::StoreMode::rech);
        const QString points = contributionStorePath(input, velora::StoreMode::vip);
        QCOMPARE(grid, folder.filePath("a b.contrib"));
        QCOMPARE(points, folder.filePath("a b-vip.contrib"));

        QCOMPARE(readStoreStanding(input, InputHashes{7, 7}).standing, StoreStanding::none);
        QCOMPARE(readStoreStanding(QString(), InputHashes{7, 7}).standing, StoreStanding::none);

        writeFixtureStore(grid, fixtureHeader(2, 7));
        QCOMPARE(readStoreStanding(input, std::nullopt).standing, StoreStanding::waiting);
        QCOMPARE(readStoreStanding(input, InputHashes{8, 8}).standing, StoreStanding::stale);
        StoreStandingRead read = readStoreStanding(input, InputHashes{7, 7});
        QCOMPARE(read.standing, StoreStanding::usable);
        QVERIFY(read.gridHeader && !read.pointsHeader && !read.pointsStale);
        QCOMPARE(read.usableHeader()->sources.size(), std::size_t(3));

        // The points' store of an earlier input beside a usable grid's.
        velora::StoreHeader earlier = fixtureHeader(2, 5);
        earlier.mode = velora::StoreMode::vip;
        writeFixtureStore(points, earlier);
        read = readStoreStanding(input, InputHashes{7, 7});
        QCOMPARE(read.standing, StoreStanding::usable);
        QVERIFY(read.gridHeader && !read.pointsHeader && read.pointsStale);
        read = readStoreStanding(input, InputHashes{5, 8});
        QCOMPARE(read.standing, StoreStanding::usable);
        QVERIFY(!read.gridHeader && read.pointsHeader && !read.pointsStale);

        // A damaged store is no store of this input.
        QFile damaged(grid);
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("x") == 1);
        damaged.close();
        QCOMPARE(readStoreStanding(input, InputHashes{8, 7}).standing, StoreStanding::stale);
    }
};

QTEST_GUILESS_MAIN(TestStoreStanding)
#include "tst_store_standing.moc"
