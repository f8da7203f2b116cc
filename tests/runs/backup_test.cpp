// Backups and resuming: the file formats, the resume decision, and runs
// killed at random instants that must end with the same results as an
// uninterrupted run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "common/windows1250.hpp"
#include "runs/backup.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::read_file;
using testing::run_velora4;
using testing::TempDir;
namespace fs = std::filesystem;

// Both notices are found by substring search in the console text, so they hold only the fixed
// wording and whatever the program prints after it does not matter.
const std::string resume_notice = std::string("Félbemaradt számítás, automatikus backup fájl létezik: "_w);
const std::string changed_notice =
    std::string("Félbemaradt egy számítás, de a bemeneti fájl azóta megváltozott,"_w);

// Builds a grid whose values are all distinct and easy to predict: point i sits at (i, -i) and is
// done, and slot k of point i holds 40 + i + k/100 in the row-major slots array (point 2, slot 31
// gives 42.31), so a record read back at the wrong offset shows up as a wrong number.
GridResults small_grid(std::size_t points, std::size_t slots) {
    GridResults grid;
    grid.slot_count = slots;
    grid.points.resize(points);
    grid.slots.assign(points * slots, 0.0);
    for (std::size_t i = 0; i < points; ++i) {
        grid.points[i] = {{static_cast<double>(i), -static_cast<double>(i)}, 4.0 + i, true};
        for (std::size_t k = 0; k < slots; ++k) grid.slots[i * slots + k] = 40.0 + i + k / 100.0;
    }
    return grid;
}

TEST(Backup, RecordsRoundTripAndOnlyFinalPointsCountAsDone) {
    TempDir dir;
    const std::string data = (dir.path() / "site.bckd").string();
    const std::string index = (dir.path() / "site.bdix").string();
    const GridResults written = small_grid(5, 32);
    // Points 0..2 are final; of the rest only point 4 came from a backup.
    write_backup_data(data, written, 3, {false, false, false, false, true});
    write_backup_index(index, {2, 12345, 0xCBF29CE484222325ull});
    // The data file has no header: it is exactly one fixed-size record per point, so 5 points of
    // 32 slots take 5 * backup_record_size(32) bytes.
    EXPECT_EQ(fs::file_size(data), 5 * backup_record_size(32));
    // Three fields in 24 bytes; the short index in the next test shows that the first eight bytes
    // carry worker_count.
    EXPECT_EQ(fs::file_size(index), 24u);
    // Neither write may leave a temporary file behind in the folder.
    EXPECT_EQ(testing::temporaries_in(dir.path()), std::vector<std::string>{});

    // The target starts with every point not done and every slot zero, so anything set after
    // reading came from the file.
    GridResults read = small_grid(5, 32);
    for (ReceptorPoint& point : read.points) point.done = false;
    std::fill(read.slots.begin(), read.slots.end(), 0.0);
    std::ostringstream out;
    ASSERT_TRUE(read_backup_data(data, read, out));
    for (std::size_t i = 0; i < 5; ++i) {
        // Point 3 is not among the first three final points and its flag is false, so it stays not
        // done; point 4 counts as done only through its flag.
        EXPECT_EQ(read.points[i].done, i != 3) << i;
        // The last slot of each record is checked so a short record would show, e.g. point 4 must
        // read 44.31 while point 3 stays 0.
        EXPECT_EQ(read.slots[i * 32 + 31], i != 3 ? written.slots[i * 32 + 31] : 0.0) << i;
    }
    BackupIndex loaded;
    ASSERT_TRUE(read_backup_index(index, loaded, out));
    EXPECT_EQ(loaded.worker_count, 2u);
    EXPECT_EQ(loaded.written_ns, 12345);
    EXPECT_EQ(loaded.input_hash, 0xCBF29CE484222325ull);
    // A successful read prints nothing.
    EXPECT_EQ(out.str(), "");
}

TEST(Backup, FilesThatDoNotMatchAreNotTrusted) {
    TempDir dir;
    const std::string data = (dir.path() / "site.bckd").string();
    // Four final records; the five-point grid below does not match their size.
    write_backup_data(data, small_grid(4, 1), 4, std::vector<bool>(4, false));
    GridResults bigger = small_grid(5, 1);
    for (ReceptorPoint& point : bigger.points) point.done = false;
    std::ostringstream out;
    // A size mismatch rejects the whole file and prints an INFO line saying the calculation starts
    // over.
    EXPECT_FALSE(read_backup_data(data, bigger, out));
    EXPECT_EQ(out.str(),
              "INFO: A backup dat fájl nem olvasható, emiatt a számítás elölről kezdődik: a fájl "
              "mérete nem egyezik a receptorháló pontjainak számával\n"_w);
    // A rejected file marks no point as done.
    for (const ReceptorPoint& point : bigger.points) EXPECT_FALSE(point.done);

    // A short index fills what it reaches and keeps the rest.
    const std::string index = (dir.path() / "site.bdix").string();
    // Nine bytes: the first eight give worker_count 3 in little-endian order, and the file ends
    // inside the next field.
    dir.write("site.bdix", std::string("\x03\0\0\0\0\0\0\0\x01", 9));
    // input_hash starts at 77 so the check can tell that fields beyond the end of the file are
    // left unchanged.
    BackupIndex loaded{0, 0, 77};
    std::ostringstream quiet;
    // A short index still counts as read, and it prints no message.
    EXPECT_TRUE(read_backup_index(index, loaded, quiet));
    EXPECT_EQ(loaded.worker_count, 3u);
    EXPECT_EQ(loaded.input_hash, 77u);
    EXPECT_EQ(quiet.str(), "");

    std::ostringstream missing;
    // A missing index returns false and prints an INFO line with the full path.
    EXPECT_FALSE(read_backup_index((dir.path() / "nincs.bdix").string(), loaded, missing));
    EXPECT_EQ(missing.str(), "INFO: A backup index fájl nem nyitható meg: "_w.data() +
                                 (dir.path() / "nincs.bdix").string() + "\n");
}

TEST(Backup, ResumedRunComputesOnlyWhatWasNotDone) {
    // One point source and a grid; the grid's receptor_count sizes the backup below.
    const auto read = testing::read_input_text("ZPOF P1 0 0 1 90\nZREC 20 10 10 10 4 0 0\n", RunMode::rech);
    ASSERT_EQ(read.error, "");
    Model model = read.model;
    RunOptions options;
    options.run_mode = RunMode::rech;
    options.worker_count = 2;
    TempDir dir;
    // Every point but the first restored with a level no calculation gives.
    GridResults saved = small_grid(model.grid.receptor_count, 1);
    std::vector<bool> restored(saved.points.size(), true);
    restored[0] = false;
    // Every slot holds 123.0, a value the calculated point 0 stays below (it must be under 100),
    // so restored points can be told apart from computed ones.
    saved.slots.assign(saved.slots.size(), 123.0);
    GridBackups backups;
    backups.resume = true;
    backups.data_path = (dir.path() / "site.bckd").string();
    // With a final count of 0 only the flags decide, and point 0 is the one point not flagged.
    write_backup_data(backups.data_path, saved, 0, restored);

    GridTimers timers;
    std::ostringstream out;
    // backups.resume makes the grid run read the data file and skip the points it marks as done.
    const GridResults grid = zajmod_rechalo(model, options, timers, backups, out);
    EXPECT_LT(grid.level_db(0), 100.0);
    // Restored points keep the backup value unchanged instead of being recalculated.
    for (std::size_t i = 1; i < grid.points.size(); ++i) EXPECT_EQ(grid.level_db(i), 123.0) << i;
    // The grid maximum includes the restored points, not just the computed one.
    EXPECT_EQ(grid.max_level_db, 123.0);
}

// Each Site copies the fixture into its own temporary folder, so its result files and backups lie
// beside its own input and no two sites share files.
struct Site {
    TempDir dir;
    fs::path input;
    Site() {
        input = dir.path() / "site.inp";
        fs::copy_file(fs::path(VELORA_FIXTURES) / "backup-site.inp", input);
    }
    std::string dat() const { return read_file(dir.path() / "site.dat"); }
    std::string mxc() const { return read_file(dir.path() / "site.mxc"); }
    bool has_backups() const {
        return fs::exists(dir.path() / "site.bckd") || fs::exists(dir.path() / "site.bdix");
    }
};

// Environment given to the background runs; interrupted_run waits until this run has written its
// backup index.
const std::vector<std::pair<std::string, std::string>> every_task = {{"VELORA_BACKUP_SECONDS", "0"}};

// Leaves the backups of a run killed half-way through.
void interrupted_run(Site& site) {
    // Starts the program without waiting for it to finish.
    auto child = testing::start_velora4({site.input.string(), "rech", "--cpu=2"}, every_task);
    // A loaded machine (sanitizers, parallel tests) may take seconds to the
    // first backup; the run itself takes far longer than that.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every millisecond until the index file exists or 60 seconds pass.
    while (!fs::exists(site.dir.path() / "site.bdix") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    testing::kill_program(child);
    // If this fails, gtest returns only from this helper; the calling test goes on and reports its
    // own failures.
    ASSERT_TRUE(fs::exists(site.dir.path() / "site.bdix"));
}

TEST(Backup, KilledRunsResumeToTheSameResults) {
    Site reference;
    // Reference results from a run that is never interrupted; a run that ends normally leaves no
    // backups.
    const auto full = run_velora4({reference.input.string(), "rech", "--cpu=2"});
    ASSERT_EQ(full.exit_code, 0) << full.out;
    EXPECT_FALSE(reference.has_backups());

    // A second full run is timed to find the range for the random kill instants; its results are
    // the same as the reference.
    const auto started = std::chrono::steady_clock::now();
    run_velora4({reference.input.string(), "rech", "--cpu=2"});
    const auto run_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started).count();

    const char* rounds_text = std::getenv("VELORA_KILL_ROUNDS");
    // VELORA_KILL_ROUNDS sets the number of rounds, with 2 as the default; text that atoi cannot
    // parse gives 0 rounds.
    const int rounds = rounds_text != nullptr ? std::atoi(rounds_text) : 2;
    // The seed is different on every test run; SCOPED_TRACE records each kill delay so a failing
    // round can be repeated.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < rounds; ++round) {
        Site site;
        // Anywhere in the run: while calculating, or while writing a backup.
        const auto kill_after = std::chrono::milliseconds(
            std::uniform_int_distribution<long>(0, std::max<long>(1, run_ms))(random));
        auto child = testing::start_velora4({site.input.string(), "rech", "--cpu=2"}, every_task);
        std::this_thread::sleep_for(kill_after);
        testing::kill_program(child);
        // Whether an index existed at the kill decides whether the resumed run must print the
        // resume notice.
        const bool had_backup = fs::exists(site.dir.path() / "site.bdix");

        const auto resumed = run_velora4({site.input.string(), "rech", "--cpu=2"});
        SCOPED_TRACE("round " + std::to_string(round) + " killed after " +
                     std::to_string(kill_after.count()) + " ms");
        ASSERT_EQ(resumed.exit_code, 0) << resumed.out;
        EXPECT_EQ(resumed.out.find(resume_notice) != std::string::npos, had_backup);
        // The resumed results must match the reference byte for byte, and a finished run removes
        // its backups.
        EXPECT_EQ(site.dat(), reference.dat());
        EXPECT_EQ(site.mxc(), reference.mxc());
        EXPECT_FALSE(site.has_backups());
    }
}

TEST(Backup, ResumeOnlyForTheSameInputAndAWholeGridRun) {
    {
        Site site;
        interrupted_run(site);
        // Only the mode and option words that run a whole grid look at backups.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"vip"}, {"rech", "teszt"}, {"rech", "alapkiir"}, {"rech", "0-2"}}) {
            std::vector<std::string> full = {site.input.string()};
            full.insert(full.end(), arguments.begin(), arguments.end());
            const auto result = run_velora4(full);
            EXPECT_EQ(result.out.find("Félbemaradt"_w), std::string::npos) << arguments.back();
            EXPECT_TRUE(site.has_backups()) << arguments.back();
        }
    }
    {
        Site site;
        interrupted_run(site);
        std::string text = read_file(site.input);
        // Changing one number in a source line makes the input differ from the one the backups
        // were written for.
        text.replace(text.find("ZPOF P1 0 0 2 95"), 16, "ZPOF P1 0 0 2 96");
        std::ofstream(site.input, std::ios::binary) << text;
        const auto result = run_velora4({site.input.string(), "rech"});
        // The changed-input notice comes with its continuation line and a blank line; the stale
        // backups are then deleted and not used.
        EXPECT_NE(result.out.find("\n" + changed_notice + "\n" +
                                  " így a részeredmények nem lesznek figyelembe véve!\n\n"_w.data()),
                  std::string::npos);
        EXPECT_EQ(result.out.find(resume_notice), std::string::npos);
        EXPECT_FALSE(site.has_backups());
    }
    {
        Site site;
        interrupted_run(site);
        // A data file with no index is dropped silently: no notice, no INFO line, a normal run,
        // and no backups left afterwards.
        fs::remove(site.dir.path() / "site.bdix");
        const auto result = run_velora4({site.input.string(), "rech"});
        EXPECT_EQ(result.out.find("Félbemaradt"_w), std::string::npos);
        EXPECT_EQ(result.out.find("INFO"), std::string::npos);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_FALSE(site.has_backups());
    }
}

}  // namespace
}  // namespace velora
