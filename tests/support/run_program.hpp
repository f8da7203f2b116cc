// Runs a program as a child process and collects what it printed, for tests
// that check the engine's exact console bytes and exit codes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace velora::testing {

struct ProgramResult {
    std::string out;
    std::string err;
    int exit_code = -1;
};

// Variables set for a child on top of the test's own environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

// No shell is involved: arguments reach the program exactly as given.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_dir = {},
                          const Environment& environment = {});

// The program with a pseudo-terminal as its standard output and error, as a
// person at a terminal runs it. `out` holds both streams as the terminal
// received them, with no carriage return added before each line feed; `err`
// stays empty.
ProgramResult run_program_on_terminal(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const Environment& environment);

// Writes to regular files beyond `bytes` fail in the child, as on a full
// disk; with `write_kills` the first such write ends the child by SIGXFSZ
// instead, a kill in the middle of a write.
struct FileSizeLimit {
    std::uint64_t bytes = 0;
    bool write_kills = false;
};

// The program on a terminal as above (which the limit does not reach, so
// its console is whole) with every file it writes limited. The terminal's
// locale is not UTF-8: the console bytes are Windows-1250, as through a
// pipe.
ProgramResult run_program_with_file_limit(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const FileSizeLimit& limit);

ProgramResult run_velora4(const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_dir = {});

// A child started without waiting for it; its output goes to /dev/null.
struct RunningProgram {
    int pid = -1;
};
RunningProgram start_velora4(const std::vector<std::string>& arguments,
                             const Environment& environment = {});
// Kills the child at once (SIGKILL) and reaps it.
void kill_program(RunningProgram& program);
// Waits for the child; its exit code, or 128 + the signal that ended it.
int wait_program(RunningProgram& program);

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` unchanged to a file in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);

// The id of a process that has ended and been reaped: it names no running
// process, as that of a run killed while writing.
std::uint64_t ended_process_id();

// The names of the files in `folder` that are temporaries of a file being
// written whole (common/whole_file.hpp): none once every writer is done.
std::vector<std::string> temporaries_in(const std::filesystem::path& folder);

}  // namespace velora::testing
