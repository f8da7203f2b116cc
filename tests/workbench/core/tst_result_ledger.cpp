// Which input results were made from: after a run, an edit, a save, an
// edited included file, another project, a failed run, and results found on
// disk from an earlier session.
#include <QTest>

#include "core/result_ledger.h"
#include "core/result_notice_texts.h"

namespace {

const QDateTime morning = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
const QDateTime noon = QDateTime(QDate(2026, 12, 13), QTime(12, 0));

InputHashes hashes(std::uint64_t hash)
{
    return {hash, hash};
}

}  // namespace

class TestResultLedger : public QObject {
    Q_OBJECT

private slots:
    void a_run_is_current_until_its_input_changes()
    {
        ResultLedger ledger;
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::none);
        ledger.inputRead(hashes(7), true, morning);
        ledger.runSucceeded(ResultSet::grid, 7, noon);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::current);
        QCOMPARE(ledger.status(ResultSet::vip).standing, ResultStanding::none);

        // Typing: nothing is current until the new text is read.
        ledger.inputEdited();
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::earlierInput);
        // A comment changed: the engine's hash is the same.
        ledger.inputRead(hashes(7), false, morning);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::current);
        // A number changed, then saved: still an earlier input, and when.
        ledger.inputEdited();
        ledger.inputRead(hashes(8), true, noon);
        const ResultStatus status = ledger.status(ResultSet::grid);
        QCOMPARE(status.standing, ResultStanding::earlierInput);
        QCOMPARE(status.madeAt, noon);
        // An included file edited elsewhere changes the hash in the same way;
        // and undoing the change makes the results current again.
        ledger.inputRead(hashes(7), true, noon);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::current);
        // A text that does not read (an error) has no hash.
        ledger.inputRead({}, false, noon);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::earlierInput);
    }

    void a_failed_run_never_leaves_results_looking_current()
    {
        ResultLedger ledger;
        ledger.inputRead(hashes(7), true, morning);
        ledger.runSucceeded(ResultSet::grid, 7, morning);
        ledger.runFailed(ResultSet::grid);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::failedRun);
        ledger.inputRead(hashes(7), true, morning);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::failedRun);
        ledger.runSucceeded(ResultSet::grid, 7, noon);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::current);
    }

    void another_project_forgets_everything()
    {
        ResultLedger ledger;
        ledger.inputRead(hashes(7), true, morning);
        ledger.runSucceeded(ResultSet::vip, 7, noon);
        ledger.clear();
        QCOMPARE(ledger.status(ResultSet::vip).standing, ResultStanding::none);
        // The same hash in the next project does not bring them back.
        ledger.inputRead(hashes(7), true, morning);
        QCOMPARE(ledger.status(ResultSet::vip).standing, ResultStanding::none);
    }

    // Results of an earlier session carry no hash: the file times decide,
    // then the text as opened.
    void results_found_on_disk_data()
    {
        QTest::addColumn<QDateTime>("newestInput");
        QTest::addColumn<bool>("firstReadAsSaved");
        QTest::addColumn<int>("standing");
        QTest::newRow("input older than the results")
            << morning << true << int(ResultStanding::current);
        QTest::newRow("input newer than the results")
            << noon.addSecs(60) << true << int(ResultStanding::earlierInput);
        QTest::newRow("edited before the first reading")
            << morning << false << int(ResultStanding::earlierInput);
    }

    void results_found_on_disk()
    {
        QFETCH(QDateTime, newestInput);
        QFETCH(bool, firstReadAsSaved);
        QFETCH(int, standing);
        ResultLedger ledger;
        ledger.foundOnDisk(ResultSet::grid, noon);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::earlierInput);
        ledger.inputRead(hashes(7), firstReadAsSaved, newestInput);
        QCOMPARE(int(ledger.status(ResultSet::grid).standing), standing);
        QCOMPARE(ledger.status(ResultSet::grid).madeAt, noon);
        if (standing == int(ResultStanding::current)) {
            ledger.inputEdited();
            ledger.inputRead(hashes(8), false, newestInput);
            QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::earlierInput);
        }
    }

    // A draft written while the project is open is judged when it is first
    // seen, by the same file-time rule, against the latest reading of the
    // saved text; an edited text leaves it old.
    void a_draft_appearing_is_judged_at_once_data()
    {
        QTest::addColumn<QDateTime>("newestInput");
        QTest::addColumn<bool>("readAsSaved");
        QTest::addColumn<int>("standing");
        QTest::newRow("input older than the draft")
            << morning << true << int(ResultStanding::current);
        QTest::newRow("input newer than the draft")
            << noon.addSecs(60) << true << int(ResultStanding::earlierInput);
        QTest::newRow("text edited and not saved")
            << morning << false << int(ResultStanding::earlierInput);
    }

    void a_draft_appearing_is_judged_at_once()
    {
        QFETCH(QDateTime, newestInput);
        QFETCH(bool, readAsSaved);
        QFETCH(int, standing);
        ResultLedger ledger;
        ledger.inputRead(hashes(7), readAsSaved, newestInput);
        ledger.appearedOnDisk(ResultSet::draft, noon);
        QCOMPARE(int(ledger.status(ResultSet::draft).standing), standing);
        QCOMPARE(ledger.status(ResultSet::draft).madeAt, noon);
        // The exact run's results are another record.
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::none);
    }

    void a_draft_seen_before_any_reading_waits_for_the_first()
    {
        ResultLedger ledger;
        ledger.appearedOnDisk(ResultSet::draft, noon);
        QCOMPARE(ledger.status(ResultSet::draft).standing, ResultStanding::earlierInput);
        ledger.inputRead(hashes(7), true, morning);
        QCOMPARE(ledger.status(ResultSet::draft).standing, ResultStanding::current);
        ledger.inputEdited();
        ledger.appearedOnDisk(ResultSet::draft, noon.addSecs(5));
        ledger.inputRead(hashes(7), false, morning);
        QCOMPARE(ledger.status(ResultSet::draft).standing, ResultStanding::earlierInput);
    }

    void contours_are_as_old_as_their_grid()
    {
        ResultLedger ledger;
        ledger.inputRead(hashes(7), true, morning);
        ledger.runSucceeded(ResultSet::grid, 7, morning);
        ledger.contoured(noon);
        QCOMPARE(ledger.status(ResultSet::contour).standing, ResultStanding::current);
        ledger.inputRead(hashes(8), true, noon);
        ledger.contoured(noon);
        QCOMPARE(ledger.status(ResultSet::contour).standing, ResultStanding::earlierInput);
        // The grid run again from the new input: the old contours stay old.
        ledger.runSucceeded(ResultSet::grid, 8, noon);
        QCOMPARE(ledger.status(ResultSet::grid).standing, ResultStanding::current);
        QCOMPARE(ledger.status(ResultSet::contour).standing, ResultStanding::earlierInput);
    }

    void texts_say_when_and_ask_only_about_old_results()
    {
        QVERIFY(resultNoticeText({ResultStanding::current, noon}).contains(QStringLiteral("(2026.12.13. 12:00)")));
        QVERIFY(!resultNoticeWarns({ResultStanding::current, noon}));
        QVERIFY(resultNoticeWarns({ResultStanding::failedRun, noon}));
        QCOMPARE(resultNoticeText({ResultStanding::none, {}}), QString());
        QVERIFY(resultNoticeText({ResultStanding::earlierInput, noon})
                    .contains(QStringLiteral("korábbi változatából készültek (2026.12.13. 12:00)")));
        QVERIFY(!resultNoticeText({ResultStanding::failedRun, {}}).contains(QLatin1Char('(')));
        QCOMPARE(earlierInputQuestion(ResultSet::grid, {ResultStanding::current, noon}), QString());
        QVERIFY(earlierInputQuestion(ResultSet::grid, {ResultStanding::earlierInput, noon})
                    .endsWith(QStringLiteral("Így is folytatja a kontúrozást?")));
        QVERIFY(earlierInputQuestion(ResultSet::contour, {ResultStanding::failedRun, noon})
                    .contains(QStringLiteral("DXF")));
        // A stale draft is made again by velora4-draft, not by the calculation.
        QVERIFY(draftNoticeText({ResultStanding::earlierInput, noon}).contains(QStringLiteral("velora4-draft")));
        QVERIFY(earlierInputQuestion(ResultSet::draft, {ResultStanding::earlierInput, noon})
                    .startsWith(QStringLiteral("A vázlat (2026.12.13. 12:00)")));
    }
};

QTEST_GUILESS_MAIN(TestResultLedger)
#include "tst_result_ledger.moc"
