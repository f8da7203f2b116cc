// The "vip" run end to end: console report, detail table and ".vdat".
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "common/windows1250.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::read_file;
using testing::run_velora4;
using testing::TempDir;
using testing::to_windows1250;

// What one vip run leaves behind: the program's result and the text of site.vdat and site.csv from
// the same folder.
struct VipRun {
    testing::ProgramResult result;
    std::string vdat;
    std::string csv;
};

// Writes the UTF-8 input as Windows-1250 into a fresh folder and runs the program with the vip
// mode plus an optional extra argument. Both output files are read before the folder goes out of
// scope. A run without a table yields an empty csv here, as the first test expects.
VipRun run_vip(const std::string& utf8_input, const std::string& option = {}) {
    TempDir dir;
    const auto input = dir.write("site.inp", to_windows1250(utf8_input));
    std::vector<std::string> arguments = {input.string(), "vip"};
    if (!option.empty()) arguments.push_back(option);
    VipRun run{run_velora4(arguments), read_file(dir.path() / "site.vdat"),
               read_file(dir.path() / "site.csv")};
    return run;
}

// Splits on end, which defaults to CRLF as in the output files. Text after the last separator is
// dropped, so empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text, const std::string& end = "\r\n") {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size()) {
        lines.push_back(text.substr(start, at - start));
    }
    return lines;
}

// Every cell, the last one included, ends with ';', so the semicolon count equals the cell count.
std::size_t cells_of(const std::string& line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ';'));
}

// Matches a whole console line, which ends in \n, after converting the expectation to Windows-1250
// like the program's output.
bool has_line(const std::string& out, const std::string& utf8_line) {
    return out.find(to_windows1250(utf8_line) + "\n") != std::string::npos;
}

TEST(ObservationPointRun, PointSourceOnHardGroundWithoutCorrections) {
    // A 100 dB point source 100 m away: Kd of -51 gives 49,0. With no ZCSV line, the csv stays
    // empty.
    const auto run = run_vip("ZPOF P1 0 0 4 100\nZVIP V1 100 0 4\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    EXPECT_TRUE(has_line(run.result.out, "V1 : \tLp = 49,0 dB(A)"));
    EXPECT_TRUE(has_line(run.result.out, "\tforrás: P1\tLp = 49,0 dB(A)"));
    EXPECT_TRUE(has_line(run.result.out, "Tényezők  st: 100,0m  Kd: -51,0  KL: 0,0@500,0Hz  Km: 0,0@500,0Hz"));
    EXPECT_EQ(run.vdat, "V1\t100.00 0.00\t4.0\t49.00\r\n");
    EXPECT_EQ(run.csv, "");
}

TEST(ObservationPointRun, ElementsReportUnderTheirParent) {
    // A 5 m line source of 80 dB per metre and a 2 m x 2 m area source of
    // 90 dB cut into four 1 m cells, both far enough to be nearly points.
    const auto run = run_vip("ZVOF L1 0 0 0 5 1 80 0\nZVFF A1 4 0 0 2 0 2 2 0 2 1 90 100 1\nZVIP V1 1000 0 1\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    const std::string& out = run.result.out;
    EXPECT_EQ(out.find("forrás: L1@e"), std::string::npos);
    // At 1 km: the line 80 + 10·lg 5 - 71 = 16 dB; each area cell radiates
    // 90 - 10·lg 4 + 3 dB, 22 dB together.
    EXPECT_TRUE(has_line(out, "\tforrás: L1\tLp = 16,0 dB(A)")) << out;
    EXPECT_TRUE(has_line(out, "\tforrás: A1\tLp = 22,0 dB(A)")) << out;
    // 1.599 rather than 1.6, because the line's 80 + 10·lg 5 - 71 is 15.99 before the report
    // rounds it to 16,0.
    const double total_db = 10 * std::log10(std::pow(10, 1.599) + std::pow(10, 2.2));
    // The total is the last tab-separated field of the first vdat line.
    EXPECT_NEAR(std::stod(lines_of(run.vdat)[0].substr(lines_of(run.vdat)[0].rfind('\t') + 1)),
                total_db, 0.02);
}

TEST(ObservationPointRun, IdsTypedWithTheElementMarkReportAsEntered) {
    // The point source's path prints its detail, as any entered source's; the
    // line's elements report under the whole id their user gave.
    const auto run = run_vip("ZPOF P@e1 0 0 4 100\nZVOF L@e2 0 1000 0 1005 1 80 0\nZVIP V1 100 0 4\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    const std::string& out = run.result.out;
    EXPECT_TRUE(has_line(out, "\tforrás: P@e1\tLp = 49,0 dB(A)")) << out;
    EXPECT_NE(out.find("Tényezők  st: 100,0m"_w), std::string::npos) << out;
    EXPECT_NE(out.find("\tforrás: L@e2\tLp = "_w), std::string::npos) << out;
    EXPECT_EQ(out.find("\tforrás: L\t"_w), std::string::npos) << out;
}

TEST(ObservationPointRun, ReceiverInsideABuildingGetsNothing) {
    // The building's corners enclose the receiver at (100, 0). The point's header therefore has no
    // source lines, the console total reads 0,0 and the vdat stores -inf.
    const auto run = run_vip("ZPOF P1 0 0 4 100\nZEPT E1 10 4 90 -5 110 -5 110 5 90 5\nZVIP V1 100 0 4\n");
    ASSERT_EQ(run.result.exit_code, 0);
    EXPECT_NE(run.result.out.find("\nV1\t(4,0m) : \nSzámított zajterhelési értékek: \n"_w),
              std::string::npos)
        << run.result.out;
    EXPECT_TRUE(has_line(run.result.out, "V1 : \tLp = 0,0 dB(A)"));
    EXPECT_EQ(run.vdat, "V1\t100.00 0.00\t4.0\t-inf\r\n");
}

TEST(ObservationPointRun, DetailTableInSingleNumberMode) {
    // FAR lies 5000 m away, beyond the 1000 given by ZFRT; ZCSV turns the table on.
    const auto run = run_vip("ZPOF P1 0 0 4 100\nZPOF FAR 5000 0 4 100\nZVIP V1 100 0 4\nZFRT 1000\nZCSV igen\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    const auto lines = lines_of(run.csv);
    // Seven rows. Every row but the closing ';' has 15 cells, and rows 1 and 2 are P1's path and
    // its sum.
    ASSERT_EQ(lines.size(), 7u);
    for (const std::string& line : lines) {
        if (line != ";") {
            EXPECT_EQ(cells_of(line), 15u) << line;
        }
    }
    EXPECT_EQ(lines[1], "V1;P1;500,00;;0,00;100,00;0,00;100,00;-51,00;-0,00;-0,00;-0,00;-0,00;0,00;49,00;");
    EXPECT_EQ(lines[2], "V1;P1;;;;;;;;;;;;'P1:';49,0;");
    EXPECT_EQ(lines[3], "V1;FAR;500,00;;0,00;0,00;0,00;4900,00;-0,00;-0,00;-0,00;-0,00;-0,00;0,00;0,00;");
    EXPECT_EQ(lines[5], "V1;;;;;;;;;;;;;'LAM:';49,0;");
    EXPECT_EQ(lines[6], ";");
    // With the table on, named points print no per-path console lines.
    EXPECT_EQ(run.result.out.find("Tényezők"_w), std::string::npos);
    EXPECT_NE(run.result.out.find("site.csv\n"), std::string::npos);
}

TEST(ObservationPointRun, DetailTableInBandMode) {
    std::string spectrum = " TA";
    for (int k = 0; k < 31; ++k) spectrum += " 70";
    // TA followed by 31 values of 70 gives a band spectrum; ZLEV is added to ZCSV.
    const auto run = run_vip("ZPOF P1 0 0 4" + spectrum + "\nZVIP V1 100 0 4\nZCSV igen\nZLEV igen\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    const auto lines = lines_of(run.csv);
    // A header, one row per band, then three more rows.
    ASSERT_EQ(lines.size(), 1u + 31u + 1u + 2u);
    EXPECT_EQ(cells_of(lines[0]), 46u);
    EXPECT_TRUE(lines[0].ends_with(";16000Hz;20000Hz;"));
    EXPECT_NE(lines[0].find(";31,5Hz;"), std::string::npos);
    EXPECT_EQ(cells_of(lines[1]), 16u);   // 20 Hz: the level right after column 15
    EXPECT_EQ(cells_of(lines[31]), 46u);  // 20 kHz: under the last column
    EXPECT_EQ(cells_of(lines[32]), 46u);

    // Slot 0 is the energy sum of the 31 bands.
    const std::string vdat_line = lines_of(run.vdat).at(0);
    const std::size_t bands_at = vdat_line.find("  (");
    ASSERT_NE(bands_at, std::string::npos);
    // The band levels follow "  (" on the vdat line, and the total is the tab-separated field just
    // before them.
    std::stringstream bands(vdat_line.substr(bands_at + 3));
    double band_energy = 0;
    int band_count = 0;
    for (double level_db; bands >> level_db; ++band_count) band_energy += std::pow(10, level_db / 10);
    EXPECT_EQ(band_count, 31);
    const double total_db = std::stod(vdat_line.substr(vdat_line.rfind('\t', bands_at) + 1));
    EXPECT_NEAR(10 * std::log10(band_energy), total_db, 0.01);
    // Without named-point console detail, the first source line follows the
    // point's header on its line.
    EXPECT_NE(run.result.out.find("V1\t(4,0m) : \tforrás: P1\tLp = "_w), std::string::npos);
}

TEST(ObservationPointRun, UnwritableFilesAreNeverSilent) {
    TempDir dir;
    const auto input = dir.write("site.inp", "ZPOF P1 0 0 4 100\r\nZVIP V1 100 0 4\r\nZCSV igen\r\n");
    // Folders in the way of both files make them impossible to open.
    std::filesystem::create_directory(dir.path() / "site.vdat");
    std::filesystem::create_directory(dir.path() / "site.csv");
    // The csv failure gives a warning and the run goes on. The vdat failure stops it with exit
    // code 3, and its error message is the last output.
    const auto result = run_velora4({input.string(), "vip"});
    const std::string csv_path = (dir.path() / "site.csv").string();
    const std::string vdat_path = (dir.path() / "site.vdat").string();
    EXPECT_TRUE(has_line(result.out, "FIGYELEM: a(z) '" + csv_path +
                                         "' részletes táblázat nem nyitható meg írásra, a "
                                         "részletes eredmények nem lesznek kiírva."));
    EXPECT_TRUE(result.out.ends_with(to_windows1250(
        "STOP HIBA ##15: ##5: A(z) '" + vdat_path +
        "' eredményfájl nem írható, az eredmény elveszne.  A program futása NEM folytatható. \n")))
        << result.out;
    EXPECT_EQ(result.exit_code, 3);
}

}  // namespace
}  // namespace velora
