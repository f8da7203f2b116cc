#include "support/run_program.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace velora::testing {

namespace fs = std::filesystem;

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts `program` with its output sent to the given files ("/dev/null"
// for none) and returns the child's process id.
int spawn(const std::string& program, const std::vector<std::string>& arguments,
          const std::string& out_path, const std::string& err_path, const fs::path& working_dir,
          const Environment& environment) {
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argv_text) argv.push_back(text.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null_fd = open("/dev/null", O_RDONLY);
        if (out_fd < 0 || err_fd < 0 || null_fd < 0) _exit(127);
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const fs::path& working_dir) {
    TempDir capture;
    const fs::path out_path = capture.path() / "stdout";
    const fs::path err_path = capture.path() / "stderr";
    RunningProgram child{spawn(program, arguments, out_path, err_path, working_dir, {})};

    ProgramResult result;
    result.exit_code = wait_program(child);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

ProgramResult run_velora4(const std::vector<std::string>& arguments, const fs::path& working_dir) {
    return run_program(VELORA4_PROGRAM, arguments, working_dir);
}

RunningProgram start_velora4(const std::vector<std::string>& arguments,
                             const Environment& environment) {
    return RunningProgram{spawn(VELORA4_PROGRAM, arguments, "/dev/null", "/dev/null", {}, environment)};
}

void kill_program(RunningProgram& program) {
    kill(program.pid, SIGKILL);
    wait_program(program);
}

int wait_program(RunningProgram& program) {
    int status = 0;
    waitpid(program.pid, &status, 0);
    program.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() /
                                   ("velora-test-" + std::to_string(getpid()) + "-" +
                                    std::to_string(counter++) + "-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TempDir::write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    stream << bytes;
    return file;
}

std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

}  // namespace velora::testing
