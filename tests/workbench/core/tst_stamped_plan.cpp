// Which input's site lies under the noise map: the one the grid results were
// made from, also after the text changed; none when that input is unknown.
#include <QTest>

#include "core/result_ledger.h"
#include "core/stamped_plan.h"

namespace {

const QDateTime morning = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
const QDateTime noon = QDateTime(QDate(2026, 12, 13), QTime(12, 0));

StampedPlan reading(std::uint64_t hash)
{
    return {hash, std::make_shared<const SitePlan>()};
}

InputHashes hashes(std::uint64_t hash)
{
    return {hash, hash};
}

}  // namespace

class TestStampedPlan : public QObject {
    Q_OBJECT

private slots:
    void the_map_draws_the_site_its_results_were_made_from()
    {
        ResultLedger ledger;
        const StampedPlan atRun = reading(7);
        ledger.inputRead(hashes(7), true, morning);
        ledger.runSucceeded(ResultSet::grid, atRun.gridHash, noon);

        // Edited afterwards: the run's site, not today's.
        const StampedPlan edited = reading(8);
        ledger.inputRead(hashes(8), false, noon);
        QCOMPARE(planOfResults(ledger.inputHash(ResultSet::grid), {atRun, edited}), atRun.plan);
        QCOMPARE(planOfResults(ledger.inputHash(ResultSet::grid), {edited, atRun}), atRun.plan);
        // A comment changed: a reading of the same input serves as well.
        const StampedPlan sameInput = reading(7);
        QCOMPARE(planOfResults(ledger.inputHash(ResultSet::grid), {sameInput}), sameInput.plan);
        // Neither reading of that input kept (another session): no site.
        QVERIFY(!planOfResults(ledger.inputHash(ResultSet::grid), {edited}));
        // A failed run leaves older results of an unknown input.
        ledger.runFailed(ResultSet::grid);
        QVERIFY(!planOfResults(ledger.inputHash(ResultSet::grid), {atRun, edited}));
    }

    void results_found_on_disk_take_the_site_of_the_text_they_match()
    {
        // Written at noon, the input unchanged since the morning.
        ResultLedger kept;
        kept.foundOnDisk(ResultSet::grid, noon);
        const StampedPlan opened = reading(5);
        QVERIFY(!planOfResults(kept.inputHash(ResultSet::grid), {opened}));
        kept.inputRead(hashes(5), true, morning);
        QCOMPARE(planOfResults(kept.inputHash(ResultSet::grid), {opened}), opened.plan);

        // The input changed after the results were written: what they were
        // made from is unknown, so no site stands in for it.
        ResultLedger older;
        older.foundOnDisk(ResultSet::grid, morning);
        older.inputRead(hashes(5), true, noon);
        QVERIFY(!planOfResults(older.inputHash(ResultSet::grid), {opened}));
        // A reading that stopped at an error has no hash and no site.
        QVERIFY(!planOfResults(std::nullopt, {StampedPlan{}}));
    }
};

QTEST_GUILESS_MAIN(TestStampedPlan)
#include "tst_stamped_plan.moc"
