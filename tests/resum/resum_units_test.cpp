// The arithmetic of a re-sum: what each change makes of a source's energy,
// which changes are refused and why, the kept totals of a run nobody
// changed, the exact silence of a receiver whose sources are all off, and
// the day-evening-night weighting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "diagnostics/vl_error.hpp"
#include "resum/day_evening_night.hpp"
#include "resum/receiver_resum.hpp"
#include "resum/source_factors.hpp"

namespace velora {
namespace {

// A and B run as entered (B at half time), C was entered at ratio 0 and D
// at level 0, so the run skipped both; E is carried by two sources.
std::vector<StoredSource> stored_sources() {
    return {{"A", SourceKind::point, 90.0, 100.0f, false}, {"B", SourceKind::point, 80.0, 50.0f, false},
            {"C", SourceKind::point, 85.0, 0.0f, true},    {"D", SourceKind::point, 0.0, 100.0f, true},
            {"E", SourceKind::point, 70.0, 100.0f, false}, {"E", SourceKind::line, 70.0, 100.0f, false}};
}

SourceChange change(std::string id, std::optional<double> delta_db, std::optional<double> ratio,
                    bool off = false) {
    return {std::move(id), delta_db, off, ratio};
}

TEST(SourceFactors, EachChangeScalesItsSourceOnly) {
    struct Case {
        const char* what;
        SourceChange change;
        std::size_t source;
        double factor;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"level down", change("A", -10.0, std::nullopt), 0, 0.1, true},
        {"level and ratio", change("A", 3.0, 25.0), 0, std::pow(10.0, 0.3) * 0.25, true},
        {"ratio kept by a level change", change("B", 6.0, std::nullopt), 1, std::pow(10.0, 0.6) * 0.5, true},
        {"ratio to full time", change("B", std::nullopt, 100.0), 1, 1.0, true},
        {"switched off", change("A", 5.0, 100.0, true), 0, 0.0, true},
        {"skipped source given a ratio", change("C", std::nullopt, 50.0), 2, 0.5, true},
        {"skipped source louder, still ratio 0", change("C", 3.0, std::nullopt), 2, 0.0, false},
        {"level-0 source given a ratio only", change("D", std::nullopt, 50.0), 3, 0.0, false},
        {"level-0 source given a level", change("D", 60.0, std::nullopt), 3, 1e6, true},
        {"nothing really changed", change("B", 0.0, 50.0), 1, 0.5, false},
    };
    for (const Case& c : cases) {
        const std::vector<StoredSource> sources = stored_sources();
        const SourceFactors factors = source_factors(sources, {c.change});
        std::vector<double> expected = entered_factors(sources);
        EXPECT_EQ(expected, (std::vector<double>{1.0, 0.5, 0.0, 0.0, 1.0, 1.0})) << c.what;
        expected[c.source] = c.factor;
        ASSERT_EQ(factors.per_source.size(), expected.size());
        for (std::size_t s = 0; s < expected.size(); ++s) {
            EXPECT_NEAR(factors.per_source[s], expected[s], 1e-12 * expected[s]) << c.what << " " << s;
        }
        EXPECT_EQ(factors.changed, c.changed) << c.what;
    }
}

TEST(SourceFactors, RefusesChangesThatMeanNoOneSourceOrNoNumber) {
    struct Case {
        std::vector<SourceChange> changes;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{change("NINCS", -3.0, std::nullopt)}, "'NINCS'"},
        {{change("E", -3.0, std::nullopt)}, "'E'"},
        {{change("A", std::nullopt, 120.0)}, "'A'"},
        {{change("A", std::nullopt, -1.0)}, "'A'"},
        {{change("B", std::nan(""), std::nullopt)}, "'B'"},
        {{change("A", -3.0, std::nullopt), change("A", std::nullopt, 50.0)}, "'A'"},
    };
    for (const Case& c : cases) {
        try {
            source_factors(stored_sources(), c.changes);
            ADD_FAILURE() << "accepted " << c.named;
        } catch (const VLError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

TEST(Resum, KeepsTheRunsTotalsUnlessSomethingChangedAndIsSilentWhenAllIsOff) {
    // Two sources, band layout of three slots; the totals deliberately differ
    // from any sum of the energies, so it shows which one came out.
    ReceiverRecord record{{7.0, 3.0, 4.0}, {1.0, 0.5, 0.5, 4.0, 2.0, 2.0}};
    std::vector<StoredSource> sources = {{"A", SourceKind::point, 90.0, 100.0f, false},
                                         {"B", SourceKind::point, 90.0, 100.0f, false}};
    double energy[3];

    resum_receiver(record, source_factors(sources, {}), 3, energy);
    EXPECT_EQ(std::vector<double>(energy, energy + 3), (std::vector<double>{7.0, 3.0, 4.0}));

    resum_receiver(record, source_factors(sources, {change("B", -10.0, 50.0)}), 3, energy);
    EXPECT_DOUBLE_EQ(energy[0], 1.0 + 0.05 * 4.0);
    EXPECT_DOUBLE_EQ(energy[2], 0.5 + 0.05 * 2.0);

    // Off means nothing at all, even beside an energy no sum could hold.
    record.energies[0] = INFINITY;
    resum_receiver(record,
                   source_factors(sources, {change("A", std::nullopt, std::nullopt, true),
                                            change("B", std::nullopt, 0.0)}),
                   3, energy);
    EXPECT_EQ(std::vector<double>(energy, energy + 3), (std::vector<double>(3, 0.0)));
}

TEST(DayEveningNight, WeighsThePeriodsByHoursAndPenalties) {
    const auto energy = [](double level_db) { return std::pow(10.0, level_db / 10.0); };
    const PeriodWeights usual;
    // 60 by day, 55 in the evening and 50 at night weigh as 60 all day.
    EXPECT_NEAR(10.0 * std::log10(day_evening_night_energy(energy(60), energy(55), energy(50), usual)),
                60.0, 1e-9);
    // Quiet evening and night: 12 of 24 hours at 70 dB is 3 dB less.
    EXPECT_NEAR(10.0 * std::log10(day_evening_night_energy(energy(70), 0.0, 0.0, usual)),
                70.0 - 10.0 * std::log10(2.0), 1e-9);

    PeriodWeights other;
    EXPECT_TRUE(apply_period_option("--napszak-orak=10,6,8", other));
    EXPECT_TRUE(apply_period_option("--potlek-db=0,3.5,10", other));
    EXPECT_EQ(other.hours, (std::array<double, 3>{10.0, 6.0, 8.0}));
    EXPECT_EQ(other.penalty_db, (std::array<double, 3>{0.0, 3.5, 10.0}));
    EXPECT_NEAR(day_evening_night_energy(24.0, 0.0, 1.0, other), (10.0 * 24.0 + 8.0 * 10.0) / 24.0, 1e-12);
    EXPECT_FALSE(apply_period_option("--cpu=2", other));
    for (const char* wrong : {"--napszak-orak=12,4", "--napszak-orak=12,4,9", "--napszak-orak=12,-4,16",
                              "--potlek-db=0,5,10,1", "--potlek-db=0,5;10", "--potlek-db=a,5,10"}) {
        EXPECT_THROW(apply_period_option(wrong, other), VLError) << wrong;
    }
}

}  // namespace
}  // namespace velora
