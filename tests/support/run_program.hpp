// Runs a program as a child process and collects what it printed, for tests
// that check the engine's exact console bytes and exit codes.
#pragma once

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

}  // namespace velora::testing
