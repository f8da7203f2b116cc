// Reading a site in-process: every element, warning and error points at its
// file and line, and every message is the one the engine prints for the same
// input (checked against the engine program itself).
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "input/number_parsing.hpp"
#include "input/site_reading.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::TempDir;
using testing::to_windows1250;

// Options for a reading that also runs the plan preparation, which the checks below expect to add
// the line-source elements and the wall system; the mode defaults to rech.
SiteReadOptions plan_reading(RunMode mode = RunMode::rech) {
    SiteReadOptions options;
    options.mode = mode;
    options.preparation = SitePreparation::plan;
    return options;
}

// Gives the word the engine takes on its command line; every mode other than vip maps to "rech".
std::string mode_word(RunMode mode) { return mode == RunMode::vip ? "vip" : "rech"; }

// Line ends of all three kinds, and an empty line, in the included file:
// lines count as the reader splits them.
const std::string good_main =
    "# Próba telep\r\n"
    "ZPRN Proba\r\n"
    "ZPOF P1 0 0 1 80\r\n"
    "ZINC inc.inp\r\n"
    "\r\n"
    "ZVIP V1 50 0 4\r\n"
    "ZREC 100 100 10 10 4\r\n";
const std::string good_include =
    "ZEPT E1 10 4 20 20 30 20 30 30 20 30\n"
    "\r"
    "ZVOF L1 0 -10 10 -10 1 80 0\r\n"
    "ZFAL W1 40 0 40 20 3 0";

void expect_good_site(const SiteReading& site, const std::string& main_path,
                      const std::string& include_path) {
    ASSERT_FALSE(site.error) << site.error->message;
    EXPECT_FALSE(site.missing_data);
    EXPECT_TRUE(site.usable());
    EXPECT_TRUE(site.warnings.empty());
    EXPECT_EQ(site.files, (std::vector<std::string>{main_path, include_path}));

    const Model& model = site.model;
    EXPECT_EQ(model.project_name, "Proba");
    // ASSERT_GE rather than an exact count, because how many elements the preparation makes of L1
    // is not fixed here; sources 0 and 1 are P1 and L1.
    ASSERT_GE(model.sources.size(), 3u);
    EXPECT_EQ(model.sources[0].origin, (InputLocation{0, 3}));
    EXPECT_EQ(model.sources[1].origin, (InputLocation{1, 3}));
    // The line source's elements, made by the preparation, point at its line
    // and stand at their absolute height.
    for (std::size_t i = 2; i < model.sources.size(); ++i) {
        EXPECT_EQ(model.sources[i].id.rfind("L1@e", 0), 0u);
        EXPECT_EQ(model.sources[i].origin, (InputLocation{1, 3})) << model.sources[i].id;
        EXPECT_DOUBLE_EQ(model.sources[i].abs_z, 1.0);
    }
    // The building, the wall, and the wall system made from the wall.
    ASSERT_EQ(model.obstacles.size(), 3u);
    EXPECT_EQ(model.obstacles[0].origin, (InputLocation{1, 1}));
    EXPECT_EQ(model.obstacles[1].origin, (InputLocation{1, 4}));
    EXPECT_TRUE(model.obstacles[2].is_wall_system);
    EXPECT_EQ(model.obstacles[2].origin, (InputLocation{1, 4}));
    ASSERT_EQ(model.observation_points.size(), 1u);
    EXPECT_EQ(model.observation_points[0].origin, (InputLocation{0, 6}));
    // The observation height equals the last field of the ZVIP line, 4.
    EXPECT_DOUBLE_EQ(model.observation_points[0].abs_height, 4.0);
    EXPECT_EQ(model.grid.origin, (InputLocation{0, 7}));
    // A quiet reading still holds the whole grid, not one row of it.
    EXPECT_EQ(model.grid.receptor_count, model.grid.columns * model.grid.rows);
    EXPECT_GT(model.grid.rows, 1u);
}

// The file is Windows-1250 and the text is UTF-8, yet both readings must give the same model and
// hash. For text, ZINC is looked up in the folder of the path passed in, which need not exist as a
// file.
TEST(SiteReading, GoodSiteWithAnIncludeFromFileAndFromText) {
    TempDir dir;
    const std::string main_path = dir.write("site.inp", to_windows1250(good_main)).string();
    const std::string include_path = dir.write("inc.inp", good_include).string();
    // Ends with a slash because site.files holds the joined path, e.g. folder + "inc.inp".
    const std::string folder = dir.path().string() + "/";

    expect_good_site(read_site_file(main_path, plan_reading()), main_path, folder + "inc.inp");

    // Text the workbench holds, in UTF-8, for a file that is not saved yet:
    // included files are found beside the path it stands for.
    const std::string unsaved = folder + "uj.inp";
    const SiteReading from_text = read_site_text(good_main, unsaved, plan_reading());
    expect_good_site(from_text, unsaved, folder + "inc.inp");
    EXPECT_EQ(from_text.model.input_hash, read_site_file(main_path, plan_reading()).model.input_hash);
}

// Default options run no preparation: the sources are only P1 and L1, and the obstacles only the
// building and the wall. The site.inp path is never read; it only places the include.
TEST(SiteReading, WithoutPreparationTheModelIsAsRead) {
    TempDir dir;
    dir.write("inc.inp", good_include);
    const SiteReading site =
        read_site_text(good_main, (dir.path() / "site.inp").string(), SiteReadOptions{});
    ASSERT_TRUE(site.usable());
    EXPECT_EQ(site.model.sources.size(), 2u);  // no elements
    EXPECT_EQ(site.model.obstacles.size(), 2u);  // no wall system
}

// One failing input: file indexes site.files, 0 for the main file and 1 for inc.inp; line counts
// from 1; both texts are written in Windows-1250.
struct ProblemCase {
    const char* name;
    RunMode mode;
    std::string main_utf8;
    std::string include_utf8;  // as inc.inp, when not empty
    std::size_t file;
    std::uint32_t line;
    std::string message_utf8;  // "{dir}" stands for the folder, with its slash
};

// Replaces every "{dir}" with the folder and resumes the search after the inserted text, so a
// folder name holding "{dir}" is not expanded again; "'{dir}nincs.inp'" with folder "/t/" becomes
// "'/t/nincs.inp'".
std::string with_folder(std::string text, const std::string& folder) {
    const std::string mark = "{dir}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), folder);
        at += folder.size();
    }
    return text;
}

TEST(SiteReading, ErrorsPointAtTheirFileAndLineWithTheEnginesMessage) {
    const std::vector<ProblemCase> cases = {
        {"error in the main file", RunMode::rech, "ZPOF P1 0 0 1 80\nZPOF P2 0 x 1 80\n", "", 0, 2,
         "##bemenet  parancs=ZPOF : Hibás Y-koordináta a(z) P2 azonosítójú pontforrásnál (x), "
         "kérem javítsa!"},
        {"error in an included file", RunMode::rech, "ZPOF P1 0 0 1 80\n# x\nZINC inc.inp\n",
         "ZEPT E1 10 4 20 20 30 20 30 30 20 30\nZEPT E2 -5 4 40 40 50 40 50 50 40 50\n", 1, 2,
         "##bemenet  parancs=ZINC : ##bemenet  parancs=ZEPT : Hibás magasság a(z) E2 azonosítójú "
         "épületnél, a(z) inc.inp fájlban (-5), a várt érték nagyobb, mint 0 és kisebb, mint "
         "10000, kérem javítsa!"},
        {"unreadable include", RunMode::rech, "ZPOF P1 0 0 1 80\nZINC nincs.inp\n", "", 0, 2,
         "##bemenet  parancs=ZINC : Nem elérhető a '{dir}nincs.inp'  bemeneti fájl."},
        {"facade on a building that is not there, found by the preparation", RunMode::vip,
         "ZPOF P1 0 0 1 80\nZVIP V1 50 0 4\n\nZFFF F1 NINCS 1 0 0 2 2 80 20\n", "", 0, 4,
         "A(z) \"F1\" homlokzati forrásnál hibás épületazonosító lett megadva: \"NINCS\n"},
        {"broken wall link in an included file, found by the preparation", RunMode::vip,
         "ZPOF P1 0 0 1 80\nZVIP V1 50 0 4\nZINC inc.inp\n",
         "ZFAL W1 0 10 10 10 3 0\nZFAL W2 10 10 20 10 3 0 W1\nZFAL W3 20 10 30 10 3 0 W1\n", 1, 3,
         "##8: Rosszul megadott kapcsolódó fal!"},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.path().string() + "/";
        const std::string path = dir.write("site.inp", to_windows1250(c.main_utf8)).string();
        if (!c.include_utf8.empty()) dir.write("inc.inp", to_windows1250(c.include_utf8));

        const SiteReading site = read_site_file(path, plan_reading(c.mode));
        ASSERT_TRUE(site.error);
        EXPECT_FALSE(site.usable());
        EXPECT_EQ(site.error->origin, (InputLocation{static_cast<std::uint32_t>(c.file), c.line}));
        // Guards the site.files lookup; when the error is in the include, that entry must be the
        // included file beside the main file.
        ASSERT_LT(site.error->origin.file, site.files.size());
        if (c.file == 1) {
            EXPECT_EQ(site.files[1], folder + "inc.inp");
        }
        // The reader returns messages in Windows-1250, so the expected UTF-8 text is converted
        // after the folder is filled in.
        EXPECT_EQ(site.error->message, to_windows1250(with_folder(c.message_utf8, folder)));

        const testing::ProgramResult engine = testing::run_velora4({path, mode_word(c.mode)});
        EXPECT_EQ(engine.exit_code, 3);
        // Exit code 3 means the engine stopped on this input; its output must hold the line
        // engine_stop_line makes of the reader's message, followed by a line end.
        EXPECT_NE(engine.out.find(engine_stop_line(site.error->message) + "\n"), std::string::npos)
            << engine.out;
    }
}

// A rech reading without ZREC reports missing data rather than an error, at {0, 0} since no line
// is at fault, and the model stays complete. The engine exits 1 and prints the same message
// followed by an empty line. Turning off report_missing_data, or reading in vip mode, makes the
// same file usable.
TEST(SiteReading, MissingBasicDataIsAnAnswerNotAnExit) {
    TempDir dir;
    const std::string path = dir.write("site.inp", "ZPOF P1 0 0 1 80\nZVIP V1 50 0 4\n").string();

    SiteReadOptions grid_run;
    grid_run.mode = RunMode::rech;
    const SiteReading site = read_site_file(path, grid_run);
    EXPECT_FALSE(site.error);
    ASSERT_TRUE(site.missing_data);
    EXPECT_FALSE(site.usable());
    EXPECT_EQ(site.missing_data->origin, (InputLocation{0, 0}));
    EXPECT_EQ(site.missing_data->message, "Hiányzik alapadat a zajszámításhoz:  receptorháló!"_w);
    // The model is all there, for a plan.
    EXPECT_EQ(site.model.observation_points.size(), 1u);

    const testing::ProgramResult engine = testing::run_velora4({path, "rech"});
    EXPECT_EQ(engine.exit_code, 1);
    EXPECT_NE(engine.out.find(site.missing_data->message + "\n\n"), std::string::npos);

    SiteReadOptions plan_only = grid_run;
    plan_only.report_missing_data = false;
    EXPECT_TRUE(read_site_file(path, plan_only).usable());
    SiteReadOptions points_run = grid_run;
    points_run.mode = RunMode::vip;
    EXPECT_TRUE(read_site_file(path, points_run).usable());
}

TEST(SiteReading, WarningsPointAtTheirLines) {
    TempDir dir;
    // The code page warning is given once, for the first file with a
    // character Windows-1250 lacks; the include has one too. Warnings of
    // the preparation come in the order of the sources.
    const std::string main_path = dir.write("site.inp",
                                            "ZPOF P1 0 0 1 80\n"
                                            "ZVIP V1 50 0 4\n"
                                            "ZPRN Pr\xE2\x86\x92" "ba\n"
                                            "ZINC inc.inp\n"
                                            "ZVFF A1 4 0 0 10 0 10 10 0 10 1 70\n")
                                      .string();
    dir.write("inc.inp",
              "ZVOF L2 0 0 10 0 1 80 25 3\n"
              "ZVOF L0 0 0 0,4 0 1 80 0\n"
              "# \xE2\x87\x90\n");
    const SiteReading site = read_site_file(main_path, plan_reading(RunMode::vip));
    ASSERT_TRUE(site.usable()) << (site.error ? site.error->message : "");

    struct Expected {
        InputLocation origin;
        std::string_view message;
    };
    const std::vector<Expected> expected = {
        {{0, 3},
         "FIGYELEM: a(z) \"site.inp\" U+2192 karaktere nem ábrázolható a kimenet kódlapján, a "
         "helyére \"?\" kerül. További ilyen karakterre már nem figyelmeztetek."_w},
        {{1, 1},
         "FIGYELEM: a bemeneti fájl valószínűleg még 2026 előtt készült, nem az EU-CNOSSOS "
         "előírásoknak megfelelően, ezért az adatok átszámításra kerülnek!"_w},
        {{1, 2}, "Hibás adatbevitel: a(z) 'L0' vonalforrás hossza zérus!"_w},
        {{0, 5},
         "FIGYELEM: a(z) A1 vízszintes felületi forrásnak nincs elemmérete és receptorháló sincs "
         "megadva, ezért 1 m-es cellákra bontom."_w},
    };
    ASSERT_EQ(site.warnings.size(), expected.size());
    const testing::ProgramResult engine = testing::run_velora4({main_path, "vip"});
    // Each warning must also appear, byte for byte, in the engine's output for the same file in
    // vip mode.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(site.warnings[i].origin, expected[i].origin) << i;
        EXPECT_EQ(site.warnings[i].message, expected[i].message) << i;
        EXPECT_NE(engine.out.find(site.warnings[i].message), std::string::npos) << i;
    }
}

// Programs with a user interface run under the user's locale, where the
// decimal sign may be a comma; the input language keeps its own rule.
class CommaLocale : public ::testing::Test {
protected:
    // Tries Hungarian, then German, each under both spellings of the UTF-8 name; the first locale
    // setlocale accepts stays for the test, and the test fails if none does.
    void SetUp() override {
        for (const char* name : {"hu_HU.UTF-8", "hu_HU.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) return;
        }
        FAIL() << "no locale with a decimal comma is installed (scripts/install-deps.sh makes "
                  "hu_HU.UTF-8)";
    }
    // Restores the "C" locale, since setlocale changes the whole process and later tests would
    // otherwise run under the comma locale.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, NumbersReadAsInTheCLocale) {
    // Precondition: without a decimal comma, the cases below would not show that parsing ignores
    // the locale.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    struct NumberCase {
        const char* text;
        std::optional<double> value;
    };
    // parse_decimal takes '.' or ',' as the decimal sign, an optional sign, an exponent and a
    // missing digit on either side of the sign; underflow reads as 0.0, while overflow, two signs,
    // two decimal signs, an empty text or a lone sign give nullopt.
    const std::vector<NumberCase> cases = {
        {"12.5", 12.5},   {"12,5", 12.5},     {"+1,5e2", 150.0}, {"-.5", -0.5},
        {"5.", 5.0},      {"1e-400", 0.0},    {"1e400", std::nullopt},
        {"+-5", std::nullopt}, {"1.2.3", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(parse_decimal(c.text), c.value) << c.text;
    }

    // The path does not exist; the text alone is read, with '.' and ',' mixed on one line.
    const SiteReading site =
        read_site_text("ZPOF P1 100.25 200,75 1.5 80.5\nZVIP V1 0 0 4\n", "/nincs/site.inp",
                       plan_reading(RunMode::vip));
    ASSERT_TRUE(site.usable()) << (site.error ? site.error->message : "");
    const Source& source = site.model.sources[0];
    // Exact comparison holds because 100.25, 200.75, 1.5 and 80.5 are all exactly representable as
    // doubles.
    EXPECT_EQ(source.position.x, 100.25);
    EXPECT_EQ(source.position.y, 200.75);
    EXPECT_EQ(source.rel_height, 1.5);
    EXPECT_EQ(source.lw, 80.5);
}

}  // namespace
}  // namespace velora
