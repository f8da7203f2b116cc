/*
 * Checks how levels become band spectra. spread_to_bands shares one A-weighted level among the
 * bands in the shape of the A-weighting. expand_spectrum turns entered octave ("O") or
 * third-octave ("T") values, marked A or Z by the tag, into a band Spectrum. Power spectra share
 * energy among bands, while reduction spectra (is_power false) copy values as they are.
 * entered_single_level_db gives the one level taken from the entered values, and
 * apply_operating_ratio lowers a Source's levels by its time share.
 */
#include "acoustics/spectrum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "model/source_preparation.hpp"

namespace velora {
namespace {

// Adds levels as energy, 10·lg Σ 10^(L/10); for example, two 80 dB values give 83.01 dB. The auto
// parameter lets it take a Spectrum or a vector.
double energetic_sum_db(const auto& levels_db) {
    double energy = 0.0;
    for (double level_db : levels_db) energy += std::pow(10.0, level_db / 10.0);
    return 10.0 * std::log10(energy);
}

TEST(SpreadToBands, BandsAddUpToTheSpreadLevel) {
    for (double lwa_db : {90.0, 0.0, 57.3, 131.9}) {
        const Spectrum bands = spread_to_bands(lwa_db);
        EXPECT_NEAR(energetic_sum_db(bands), lwa_db, 0.005) << lwa_db << " dB(A)";
    }
}

TEST(SpreadToBands, BandsFollowTheShapeOfTheAWeighting) {
    const Spectrum bands = spread_to_bands(90.0);
    // At 90 dB(A) every band lies 11.94 dB below the total at 1 kHz, and lower still elsewhere by
    // the weighting's shape.
    EXPECT_NEAR(bands[17], 78.06, 1e-9);  // 1 kHz, where the weighting is 0
    EXPECT_NEAR(bands[0], 78.06 - 50.5, 1e-9);
    EXPECT_NEAR(bands[30], 78.06 - 9.3, 1e-9);
}

// Nine values, the count the octave tags take.
const std::vector<double> nine_times_80(9, 80.0);

TEST(ExpandSpectrum, PowerOctavesAreSharedAmongTheirThirds) {
    const Spectrum bands = expand_spectrum("OA", nine_times_80, true);
    for (std::size_t k = 0; k < band_count; ++k) {
        // Three thirds share each octave: 80 − 10·lg 3 = 75.23. The top octave spreads over six
        // bands: 80 − 10·lg 6 = 72.22.
        const double expected_db = k <= 24 ? 75.23 : 72.22;
        EXPECT_NEAR(bands[k], expected_db, 0.005) << "band " << k;
    }
    // 89.54 = 80 + 10·lg 9, the sum of the nine entered octaves. The bands would sum higher,
    // because the 20 Hz band adds a third of the lowest octave again.
    EXPECT_NEAR(entered_single_level_db("OA", nine_times_80, true), 89.54, 0.005);
}

TEST(ExpandSpectrum, UnweightedPowerOctavesGainTheAWeighting) {
    const Spectrum bands = expand_spectrum("OZ", nine_times_80, true);
    for (std::size_t k = 0; k < band_count; ++k) {
        const double expected_db = (k <= 24 ? 75.23 : 72.22) + a_weights[k];
        EXPECT_NEAR(bands[k], expected_db, 0.005) << "band " << k;
    }
    // The single level is taken from the values as entered, unweighted.
    EXPECT_NEAR(entered_single_level_db("OZ", nine_times_80, true), 89.54, 0.005);
}

TEST(ExpandSpectrum, EachOctaveKeepsItsPowerInTheBandsItCovers) {
    const std::vector<double> octaves_db = {61.0, 68.5, 72.0, 75.5, 79.0, 80.0, 77.5, 71.0, 63.0};
    const Spectrum bands = expand_spectrum("OA", octaves_db, true);
    // 31.5 Hz gives its 25, 31.5 and 40 Hz thirds and the 20 Hz band beside.
    const std::vector<double> lowest(bands.begin(), bands.begin() + 4);
    // Each of the four lowest bands gets a third of the 31.5 Hz octave, so together they carry 4/3
    // of its power.
    EXPECT_NEAR(energetic_sum_db(lowest), octaves_db[0] + 10.0 * std::log10(4.0 / 3.0), 1e-9);
    for (std::size_t octave = 1; octave < 8; ++octave) {
        // Octave o covers bands 3o+1 to 3o+3; for example, octave 1 covers bands 4 to 6.
        const std::vector<double> thirds(bands.begin() + 3 * octave + 1,
                                         bands.begin() + 3 * octave + 4);
        EXPECT_NEAR(thirds[0], thirds[2], 1e-12) << "octave " << octave;
        EXPECT_NEAR(energetic_sum_db(thirds), octaves_db[octave], 1e-9) << "octave " << octave;
    }
    // 8 kHz covers the six bands from 6.3 kHz to 20 kHz.
    const std::vector<double> top(bands.begin() + 25, bands.end());
    EXPECT_NEAR(energetic_sum_db(top), octaves_db[8], 1e-9);
    EXPECT_NEAR(top.front(), top.back(), 1e-12);
}

TEST(ExpandSpectrum, ReductionOctavesAreCopiedIntoEveryBand) {
    for (const char* tag : {"OZ", "OA"}) {
        const Spectrum bands = expand_spectrum(tag, std::vector<double>(9, 30.0), false);
        // Reductions take no A-weighting, even under a Z tag.
        for (double band_db : bands) EXPECT_EQ(band_db, 30.0) << tag;
    }
    const std::vector<double> octaves_db = {10, 12, 14, 16, 18, 20, 22, 24, 26};
    const Spectrum bands = expand_spectrum("OZ", octaves_db, false);
    EXPECT_EQ(bands[0], 10.0);
    EXPECT_EQ(bands[3], 10.0);
    EXPECT_EQ(bands[4], 12.0);
    EXPECT_EQ(bands[band_index_500_hz], 18.0);  // bands 13..15 form the 500 Hz octave
    EXPECT_EQ(bands[24], 24.0);
    EXPECT_EQ(bands[25], 26.0);
    EXPECT_EQ(bands[30], 26.0);
    // A reduction's single level is the 500 Hz octave's value, here octaves_db[4] = 18.
    EXPECT_EQ(entered_single_level_db("OZ", octaves_db, false), 18.0);
}

TEST(ExpandSpectrum, ThirdOctavesAreWeightedOnlyWhenUnweightedPower) {
    std::vector<double> values(31);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = 40.0 + static_cast<double>(k);
    struct Case {
        const char* tag;
        bool is_power;
        bool weighted;
    };
    const Case cases[] = {
        {"TA", true, false}, {"TZ", true, true}, {"TA", false, false}, {"TZ", false, false}};
    for (const Case& c : cases) {
        const Spectrum bands = expand_spectrum(c.tag, values, c.is_power);
        for (std::size_t k = 0; k < band_count; ++k) {
            EXPECT_DOUBLE_EQ(bands[k], values[k] + (c.weighted ? a_weights[k] : 0.0))
                << c.tag << (c.is_power ? " power" : " reduction") << " band " << k;
        }
    }
    const std::vector<double> flat(31, 60.0);
    // Thirty-one equal bands add 10·lg 31 = 14.91 dB.
    EXPECT_NEAR(entered_single_level_db("TA", flat, true), 74.91, 0.005);  // 60 + 10 lg 31
    // For a reduction, the single level is the 500 Hz band's own entry: values[14] = 40 + 14 = 54.
    EXPECT_EQ(entered_single_level_db("TZ", values, false), 54.0);
}

TEST(ExpandSpectrum, TagsAreExactUpperCaseWithTheirValueCounts) {
    EXPECT_EQ(spectrum_value_count("TA"), 31u);
    EXPECT_EQ(spectrum_value_count("TZ"), 31u);
    EXPECT_EQ(spectrum_value_count("OA"), 9u);
    EXPECT_EQ(spectrum_value_count("OZ"), 9u);
    // Lower case, mixed case, empty, short, long or numeric text all count as no tag.
    for (const char* plain : {"ta", "Oa", "", "T", "TAZ", "85.5"}) {
        EXPECT_EQ(spectrum_value_count(plain), 0u) << plain;
    }
}

// The reader never hands these over; should it ever, the program stops
// rather than compute with a spectrum it does not know.
TEST(ExpandSpectrumDeathTest, ForeignTagsAndCountsStopTheProgram) {
    // The threadsafe style re-runs the test binary for each death check, so the aborting child
    // starts from a clean process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<double> thirty_one(31, 1.0);
    // The second argument is a regular expression matched against the failed assertion's text on
    // stderr.
    EXPECT_DEATH(expand_spectrum("ta", thirty_one, true), "spectrum_value_count\\(form_tag\\) != 0");
    EXPECT_DEATH(expand_spectrum("OA", thirty_one, true), "value_count ==");
    EXPECT_DEATH(entered_single_level_db("TA", nine_times_80, true), "value_count ==");
}

TEST(OperatingRatio, LowersSingleLevelAndBandsByTheTimeShare) {
    struct Case {
        float ratio_percent;
        double change_db;
    };
    // The change is 10·lg(p/100): 50 % gives -3.0103 dB and 1 % gives -20 dB. Ratios above 100 %
    // leave the levels unchanged instead of raising them.
    const Case cases[] = {{50.0f, -3.0103}, {10.0f, -10.0}, {1.0f, -20.0}, {100.0f, 0.0},
                          {150.0f, 0.0}};
    for (const Case& c : cases) {
        Source source;
        source.lw = 95.0;
        source.band_lw.assign(31, 70.0);
        source.band_lw[3] = 52.5;
        source.operating_ratio = c.ratio_percent;
        apply_operating_ratio(source);
        EXPECT_NEAR(source.lw, 95.0 + c.change_db, 1e-4) << c.ratio_percent << " %";
        EXPECT_NEAR(source.band_lw[3], 52.5 + c.change_db, 1e-4) << c.ratio_percent << " %";
        EXPECT_NEAR(source.band_lw[30], 70.0 + c.change_db, 1e-4) << c.ratio_percent << " %";
    }
}

TEST(OperatingRatio, SourceWithoutBandsChangesOnlyItsSingleLevel) {
    Source source;
    source.lw = 80.0;
    source.operating_ratio = 50.0f;
    apply_operating_ratio(source);
    // Only lw moves, 80 − 3.01 = 76.99, and band_lw stays empty.
    EXPECT_NEAR(source.lw, 76.99, 0.005);
    EXPECT_TRUE(source.band_lw.empty());
}

TEST(OperatingRatio, ZeroRatioSetsEveryLevelToZero) {
    Source source;
    source.lw = 80.0;
    source.band_lw.assign(31, 65.0);
    source.operating_ratio = 0.0f;
    // 10·lg 0 would be minus infinity; instead the expectation is that every level becomes exactly
    // 0.0.
    apply_operating_ratio(source);
    EXPECT_EQ(source.lw, 0.0);
    for (double band_db : source.band_lw) EXPECT_EQ(band_db, 0.0);
}

}  // namespace
}  // namespace velora
