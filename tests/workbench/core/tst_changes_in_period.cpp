// A period on top of a variant: the period's level change adds to the
// variant's, the period's ratio takes the variant's place, a source the
// variant switched off stays off, and a source only one of them names keeps
// that one's change.
#include <QTest>

#include <optional>
#include <vector>

#include "core/variant_resum.h"

namespace {

using velora::Period;
using velora::PeriodCell;
using velora::PeriodRow;
using velora::SourceChange;

SourceChange change(const char *id, std::optional<double> level_db, std::optional<double> ratio_pct,
                    bool off = false)
{
    return SourceChange{id, level_db, off, ratio_pct};
}

// The same cell in the day, the evening and the night but for `night`.
PeriodRow row(const char *id, PeriodCell dayAndEvening, PeriodCell night)
{
    return PeriodRow{id, {dayAndEvening, dayAndEvening, night}};
}

}  // namespace

class TestChangesInPeriod : public QObject {
    Q_OBJECT

private slots:
    void period_on_top_of_a_variant_table()
    {
        const struct {
            const char *what;
            std::vector<SourceChange> variant;
            std::vector<PeriodRow> periods;
            Period period;
            std::vector<SourceChange> expected;
        } cases[] = {
            {"no period rows: the variant", {change("P1", -3.0, std::nullopt)}, {}, Period::day,
             {change("P1", -3.0, std::nullopt)}},
            {"no variant: the period", {}, {row("P1", {50.0, std::nullopt}, {0.0, std::nullopt})}, Period::night,
             {change("P1", std::nullopt, 0.0)}},
            {"levels add", {change("L1", -3.0, std::nullopt)},
             {row("L1", {std::nullopt, 0.0}, {std::nullopt, -6.0})}, Period::night,
             {change("L1", -9.0, std::nullopt)}},
            {"a period level on a variant ratio", {change("L1", std::nullopt, 40.0)},
             {row("L1", {std::nullopt, -2.0}, {std::nullopt, -6.0})}, Period::evening,
             {change("L1", -2.0, 40.0)}},
            {"the period's ratio replaces the variant's", {change("P2", 1.0, 80.0)},
             {row("P2", {100.0, std::nullopt}, {25.0, std::nullopt})}, Period::night,
             {change("P2", 1.0, 25.0)}},
            {"an empty period cell leaves the variant", {change("P2", 1.0, 80.0)},
             {row("P2", {}, {25.0, std::nullopt})}, Period::day, {change("P2", 1.0, 80.0)}},
            {"switched off stays off", {change("P1", std::nullopt, std::nullopt, true)},
             {row("P1", {100.0, 3.0}, {100.0, 3.0})}, Period::day,
             {change("P1", 3.0, 100.0, true)}},
            {"sources of each kept, the variant's first",
             {change("P1", -3.0, std::nullopt)},
             {row("L1", {std::nullopt, -2.0}, {std::nullopt, -6.0}), row("P1", {70.0, std::nullopt}, {0.0, std::nullopt})},
             Period::evening, {change("P1", -3.0, 70.0), change("L1", -2.0, std::nullopt)}},
        };
        for (const auto &entry : cases) {
            const std::vector<SourceChange> got = changesInPeriod(entry.variant, entry.periods, entry.period);
            QVERIFY2(got == entry.expected, entry.what);
        }
    }
};

QTEST_GUILESS_MAIN(TestChangesInPeriod)
#include "tst_changes_in_period.moc"
