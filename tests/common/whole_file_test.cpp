// Files written whole or not at all: the temporary beside the final file,
// its commit, its removal on every other way out, and the leftovers of
// processes that no longer run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/whole_file.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::string temporary_of(const std::string& final_name, std::uint64_t process_id, int number = 0) {
    return final_name + "." + std::to_string(process_id) + "-" + std::to_string(number) + ".tmp";
}

TEST(WholeFile, CommitReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.write("site.dat", "old").string();
    {
        WholeFileWriter file(path);
        ASSERT_TRUE(file.is_open());
        // The temporary must sit in the final file's own folder, so that the commit only renames
        // within one folder.
        EXPECT_EQ(fs::path(file.temporary_path()).parent_path(), dir.path());
        // "<final name>.<process id>-<number>.tmp"
        const std::string name = fs::path(file.temporary_path()).filename().string();
        // The name must start with the final name and this process's id, as temporary_of builds
        // it: writing 7 for process 4711 gives "site.dat.4711-7.tmp".
        EXPECT_TRUE(name.starts_with("site.dat." + std::to_string(current_process_id()) + "-")) << name;
        EXPECT_TRUE(name.ends_with(".tmp")) << name;
        EXPECT_TRUE(is_whole_file_temporary(name)) << name;
        // The "\r\n" comes back unchanged at the check after the commit, so the stream writes the
        // bytes as given.
        file.stream() << "new\r\n";
        // Until the commit the old file is what readers see.
        EXPECT_EQ(read_file(path), "old");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(read_file(path), "new\r\n");
    // The one-call form must also replace a file that already exists, here with a payload far
    // larger than the first.
    EXPECT_TRUE(write_whole_file(path, std::string(200'000, 'x')));
    EXPECT_EQ(read_file(path), std::string(200'000, 'x'));
    // The set must match exactly, so a temporary left by either write fails the test.
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"site.dat"});
}

TEST(WholeFile, AWriterGoneWithoutCommitLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.write("site.mxc", "old").string();
    {
        // The writer is destroyed without finish or commit, so its destructor has to remove the
        // temporary.
        WholeFileWriter file(path);
        file.stream() << std::string(100'000, 'y');
        // Checking that the temporary exists here shows that its absence at the end is the
        // destructor's doing.
        ASSERT_TRUE(fs::exists(file.temporary_path()));
    }
    // Finished but never moved into place: the other half of a pair failed.
    {
        WholeFileWriter file(path);
        file.stream() << "complete";
        // finish succeeds, but without commit the file is never renamed, and the destructor still
        // removes the finished temporary.
        ASSERT_TRUE(file.finish());
    }
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"site.mxc"});
}

TEST(WholeFile, FailuresKeepTheOldFileAndRemoveTheTemporary) {
    TempDir dir;
    // No folder to write in.
    WholeFileWriter nowhere((dir.path() / "missing" / "site.dat").string());
    // When the folder is missing, nothing opens. Output to the stream must still not throw, and
    // commit reports false.
    EXPECT_FALSE(nowhere.is_open());
    nowhere.stream() << "lost";
    EXPECT_FALSE(nowhere.commit());
    // A folder in the final file's place: the rename fails.
    fs::create_directory(dir.path() / "site.vdat");
    EXPECT_FALSE(write_whole_file((dir.path() / "site.vdat").string(), "levels"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "site.vdat"));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"site.vdat"});
}

TEST(WholeFile, TwoWritersOfOneFileInOneProcessDoNotMeet) {
    TempDir dir;
    const std::string path = (dir.path() / "site.dat").string();
    WholeFileWriter first(path);
    WholeFileWriter second(path);
    // Within one process the number after the dash is what keeps two writers of one file apart.
    EXPECT_NE(first.temporary_path(), second.temporary_path());
    first.stream() << "first";
    second.stream() << "second";
    // The last commit wins: second lands first, then first replaces it, so the file reads "first".
    EXPECT_TRUE(second.commit());
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(read_file(path), "first");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"site.dat"});
}

TEST(WholeFile, TemporaryNamesAreRecognised) {
    // Only "<non-empty final name>.<digits>-<digits>.tmp" counts. A missing or non-digit id, a
    // missing number, an empty final name or anything after ".tmp" does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"site.dat.4711-0.tmp", true},      {"site-vazlat.mxc.1-12.tmp", true},
        {"site.dat.tmp", false},            {"site.dat.4711.tmp", false},
        {"site.dat.47a1-0.tmp", false},     {"site.dat.4711-0.tmp.bak", false},
        {".4711-0.tmp", false},             {"site.dat.-0.tmp", false},
        {"site.dat.4711-.tmp", false},      {"site.dat", false},
    };
    for (const auto& [name, temporary] : cases) EXPECT_EQ(is_whole_file_temporary(name), temporary) << name;
}

#ifndef _WIN32
TEST(WholeFile, OnlyDeadLeftoversOfTheSameFileAreRemoved) {
    TempDir dir;
    const std::uint64_t dead = testing::ended_process_id();
    // The child waits in pause(), giving a process id that is known to be running until it is
    // killed below. _exit leaves the parent's test state alone.
    const pid_t sleeper = fork();
    if (sleeper == 0) {
        pause();
        _exit(0);
    }
    const auto running = static_cast<std::uint64_t>(sleeper);
    ASSERT_FALSE(process_is_running(dead));
    ASSERT_TRUE(process_is_running(running));

    const std::vector<std::string> removed = {temporary_of("site.dat", dead, 0),
                                              temporary_of("site.dat", dead, 7)};
    // These must survive: the temporaries of a running process and of this process, those of other
    // final names, and names that do not match the pattern.
    const std::set<std::string> kept = {
        temporary_of("site.dat", running),              // a run still writing
        temporary_of("site.dat", current_process_id(), 99),  // this one's own
        temporary_of("site.mxc", dead),                 // another final file
        temporary_of("site_0-9.dat", dead),
        "site.dat.tmp", "site.dat." + std::to_string(dead) + ".tmp", "site.dat.bak", "site.inp"};
    for (const std::string& name : removed) dir.write(name, "cut");
    for (const std::string& name : kept) dir.write(name, "someone's");
    // This folder has a dead process's matching name but is not a file, and it is expected to
    // remain.
    fs::create_directory(dir.path() / temporary_of("site.dat", dead, 3));
    const std::string folder_leftover = temporary_of("site.dat", dead, 3);

    // Full paths of the removed files are returned in no set order, hence the sort.
    std::vector<std::string> gone = remove_dead_temporaries((dir.path() / "site.dat").string());
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<std::string>{(dir.path() / removed[0]).string(),
                                              (dir.path() / removed[1]).string()}));
    // A writer does the same before it starts.
    dir.write(removed[0], "cut again");
    EXPECT_TRUE(write_whole_file((dir.path() / "site.dat").string(), "levels"));

    std::set<std::string> expected = kept;
    expected.insert("site.dat");
    expected.insert(folder_leftover);
    EXPECT_EQ(names_in(dir.path()), expected);
    for (const std::string& name : kept) EXPECT_EQ(read_file(dir.path() / name), "someone's") << name;

    // Kill the sleeper and reap it with waitpid so it does not outlive the test.
    kill(sleeper, SIGKILL);
    int status = 0;
    waitpid(sleeper, &status, 0);
}
#endif

}  // namespace
}  // namespace velora
