// The grid run: task split, progress, thread-count independence, row-limited
// runs, the runtime test and the result files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "common/windows1250.hpp"
#include "runs/grid_run.hpp"
#include "runs/task_thread_pool.hpp"
#include "support/golden.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::read_file;
using testing::run_velora4;
using testing::TempDir;

// Copies the fixture into the temporary folder so the result files written beside it stay there.
std::filesystem::path copy_fixture(const TempDir& dir, const std::string& name) {
    const auto target = dir.path() / name;
    std::filesystem::copy_file(std::filesystem::path(VELORA_FIXTURES) / name, target);
    return target;
}

TEST(GridRun, TaskSplit) {
    // 21 x 11 points on 4 threads: 40 tasks, the first 31 one point larger.
    const std::size_t tasks = grid_task_count(231, 40, 4, false);
    ASSERT_EQ(tasks, 40u);
    std::size_t covered = 0;
    for (std::size_t k = 0; k < tasks; ++k) {
        // Each range must start where the last one ended: 231 = 31 × 6 + 9 × 5, with no gaps or
        // overlaps.
        const ChunkRange range = chunk_range(231, tasks, k);
        EXPECT_EQ(range.begin, covered);
        EXPECT_EQ(range.end - range.begin, k < 31 ? 6u : 5u) << k;
        covered = range.end;
    }
    EXPECT_EQ(covered, 231u);
    // The task count is the larger of 40 and threads squared, capped at one task per point, and it
    // is a single task for the runtime test.
    EXPECT_EQ(grid_task_count(231, 40, 8, false), 64u);   // threads squared wins
    EXPECT_EQ(grid_task_count(12, 40, 2, false), 12u);    // one task per point
    EXPECT_EQ(grid_task_count(231, 40, 1, true), 1u);     // runtime test
}

TEST(GridRun, PoolCarriesAndStopsAtTheFirstFailure) {
    // A single thread runs the tasks in order, so the throwing task is the second to run.
    TTP::task_thread_pool pool(1);
    std::atomic<int> ran{0};
    std::vector<std::future<int>> futures;
    futures.push_back(pool.submit([&] { ++ran; return 1; }));
    futures.push_back(pool.submit([&]() -> int { ++ran; throw std::runtime_error("hiba"); }));
    // These 50 are queued behind the failure and must never run.
    for (int i = 0; i < 50; ++i) futures.push_back(pool.submit([&] { ++ran; return 2; }));
    EXPECT_EQ(futures[0].get(), 1);
    for (std::size_t i = 1; i < futures.size(); ++i) {
        try {
            futures[i].get();
            // Getting a value here means the task ran after the failure; every later future must
            // rethrow the first error instead.
            ADD_FAILURE() << "task " << i << " ran after the failure";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "hiba");
        }
    }
    pool.wait_until_idle();
    // Only the first two tasks ran.
    EXPECT_EQ(ran.load(), 2);
}

// What a worker keeps for its tasks (its screening work area) is safe only if
// an index stands for one thread for the pool's whole life.
TEST(GridRun, PoolTellsEachTaskItsWorker) {
    constexpr std::size_t workers = 3;
    TTP::task_thread_pool pool(workers);
    std::mutex seen_mutex;
    std::map<std::size_t, std::set<std::thread::id>> threads_of;
    std::vector<std::future<std::size_t>> futures;
    for (int i = 0; i < 200; ++i) {
        // The task takes the worker index that the pool passes in.
        futures.push_back(pool.submit([&](std::size_t worker) {
            std::lock_guard lock(seen_mutex);
            threads_of[worker].insert(std::this_thread::get_id());
            return worker;
        }));
    }
    for (auto& future : futures) EXPECT_LT(future.get(), workers);
    pool.wait_until_idle();
    std::set<std::thread::id> all;
    for (const auto& [worker, threads] : threads_of) {
        // Each index is seen on exactly one thread, and distinct indices lie on distinct threads.
        EXPECT_EQ(threads.size(), 1u) << "worker " << worker;
        all.insert(threads.begin(), threads.end());
    }
    EXPECT_EQ(all.size(), threads_of.size());
}

TEST(GridRun, ResultsDoNotDependOnTheThreadCount) {
    TempDir dir;
    const auto input = copy_fixture(dir, "grid-site.inp");
    std::string reference;
    for (const char* cpu : {"--cpu=1", "--cpu=2", "--cpu=8"}) {
        const auto result = run_velora4({input.string(), "rech", cpu});
        ASSERT_EQ(result.exit_code, 0) << result.out;
        const std::string marks = result.out.substr(result.out.find("receptorháló\t |"_w));
        // The search for '|' starts past the opening bar, so only the marks up to the closing bar
        // are counted.
        EXPECT_EQ(std::count(marks.begin(), marks.begin() + marks.find('|', 15), '>'), 39) << cpu;
        const std::string dat = read_file(dir.path() / "grid-site.dat");
        // The first thread count sets the reference for the others.
        if (reference.empty()) reference = dat;
        EXPECT_EQ(dat, reference) << cpu;
    }
    // Row-limited runs over the same rows give the same levels, block by block.
    std::string joined;
    // Inclusive row ranges 0-3, 4-9 and 10-10 cover the grid's rows; each writes its own
    // site_<rows>.dat, and joined in order they equal the full file.
    for (const char* rows : {"0-3", "4-9", "10-10"}) {
        const auto result = run_velora4({input.string(), "rech", rows});
        ASSERT_EQ(result.exit_code, 0) << result.out;
        joined += read_file(dir.path() / ("grid-site_" + std::string(rows) + ".dat"));
    }
    EXPECT_EQ(joined, reference);
    // Finished runs leave no backup data.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "grid-site.bckd"));
}

TEST(GridRun, RowLimitedRunIsQuiet) {
    TempDir dir;
    const auto input = dir.write("site.inp", "ZPOF P1 0 0 1 90\r\nZREC 100 200 10 10 4 0 0\r\n");
    const auto result = run_velora4({input.string(), "rech", "0-20"});
    EXPECT_EQ(result.exit_code, 0);
    // Only the version line and the numbers follow: no progress bar and no file names.
    EXPECT_EQ(result.out, "VELORA v4.26.09\n20\n40\n60\n80\n100\n");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "site_0-20.dat"));
    // A row-limited run writes no .mxc file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "site.mxc"));
}

TEST(GridRun, SmallGridFilesWithScaledCoordinates) {
    TempDir dir;
    const auto input = dir.write(
        "site.inp",
        "ZPOF P1 0 0 1 90\r\nZEPT E1 10 4 -1 -1 1 -1 1 1 -1 1\r\nZREC 21 5 10,5 5 4 100 50\r\nZKRV 0,001\r\n");
    const auto result = run_velora4({input.string(), "rech"});
    ASSERT_EQ(result.exit_code, 0) << result.out;
    EXPECT_EQ(testing::compare_with_golden("grid/small.dat", read_file(dir.path() / "site.dat")), "");
    EXPECT_EQ(testing::compare_with_golden("grid/small.mxc", read_file(dir.path() / "site.mxc")), "");
    // Six points, a mark after each.
    EXPECT_NE(result.out.find("site.dat\t\t |>>>>>>|\nsite.mxc\n"), std::string::npos) << result.out;
}

TEST(GridRun, RuntimeTestPrintsItsEstimateAndWritesNothing) {
    TempDir dir;
    const auto input = copy_fixture(dir, "grid-site.inp");
    const auto result = run_velora4({input.string(), "rech", "teszt"});
    EXPECT_EQ(result.exit_code, 0);
    std::vector<std::string> lines;
    // Splits on '\n'; any text after the last newline is dropped.
    for (std::size_t start = 0, end; (end = result.out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(result.out.substr(start, end - start));
    }
    ASSERT_GE(lines.size(), 5u);
    const std::string last = lines.back();
    ASSERT_EQ(std::count(last.begin(), last.end(), ':'), 2) << last;
    // Counted from the end: the fifth-last line ends in " perc", the fourth-last is "15", and the
    // last has exactly two colons, with the source count after the second.
    EXPECT_EQ(lines[lines.size() - 4], "15");
    EXPECT_TRUE(lines[lines.size() - 5].ends_with(" perc")) << lines[lines.size() - 5];
    const auto sources = last.substr(last.rfind(':') + 1);
    EXPECT_GT(std::stoi(sources), 4);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    // Only the input file is left in the folder.
    EXPECT_EQ(files, 1u);
}

TEST(GridRun, UnwritableResultsEndTheRun) {
    TempDir dir;
    const auto input = dir.write("site.inp", "ZPOF P1 0 0 1 90\r\nZREC 10 10 5 5 4 0 0\r\n");
    // A directory where site.mxc should go makes the result write fail.
    std::filesystem::create_directory(dir.path() / "site.mxc");
    const auto result = run_velora4({input.string(), "rech"});
    // Exit code 3, a STOP message, and no temporary files left behind.
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_NE(result.out.find("STOP HIBA ##15: ##7: A(z) '"), std::string::npos) << result.out;
    EXPECT_EQ(testing::temporaries_in(dir.path()), std::vector<std::string>{});
}

TEST(GridRun, GridBeyondMemoryIsRefused) {
    TempDir dir;
    // A 999999 by 999999 grid is refused with exit code 3 and a message that the points do not fit
    // in memory.
    const auto input = dir.write("site.inp", "ZPOF P1 0 0 1 90\r\nZREC 999999 999999 0,01 0,01 0\r\n");
    const auto result = run_velora4({input.string(), "rech"});
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_NE(result.out.find(" pontja nem fér el a memóriában"_w), std::string::npos) << result.out;
}

}  // namespace
}  // namespace velora
