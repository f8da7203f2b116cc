/*
 * Starts child processes with fork and execv for tests and collects their bytes and exit status.
 * spawn is the one place a child is made. run_program sends the child's standard output and error
 * to files in a temporary folder, waits, then reads them. The terminal runs give the child a
 * pseudo-terminal and read its master side until the child lets go of its end. The descriptors
 * opened here are close-on-exec, so a child gets them only through the copies on 0, 1 and 2.
 * TempDir gives each run a fresh folder and removes it on destruction.
 */
#include "support/run_program.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/whole_file.hpp"

namespace velora::testing {

namespace fs = std::filesystem;

namespace {

// Starts `program` with the given descriptors as its standard output and
// error and nothing to read, and returns the child's process id. The
// descriptors stay open in the caller, which closes them.
int spawn(const std::string& program, const std::vector<std::string>& arguments, int out_fd,
          int err_fd, const fs::path& working_dir, const Environment& environment,
          const FileSizeLimit* limit = nullptr) {
    // argv points into these strings, so argv_text must stay alive until execv. argv[0] is the
    // program path itself, and the list ends with a null pointer as execv requires.
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argv_text) argv.push_back(text.data());
    argv.push_back(nullptr);

    // The child reads from /dev/null, so any read of its standard input sees end of file at once.
    const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_fd < 0) throw std::runtime_error("/dev/null cannot be opened");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Copies made by dup2 do not carry close-on-exec, so the descriptors on 0, 1 and 2 survive
        // execv while the originals close.
        dup2(null_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // _exit, not exit, so the forked copy of the test process runs no destructors or exit
        // handlers. A failed chdir or exec shows up as exit code 127.
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
        // The third argument 1 replaces a variable the test process already has; all other
        // variables are inherited unchanged.
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        if (limit != nullptr) {
            // Both survive execv: the disposition of an ignored signal and
            // the limit.
            signal(SIGXFSZ, limit->write_kills ? SIG_DFL : SIG_IGN);
            // The soft and the hard limit are both set, so the child cannot raise its own limit.
            const rlimit bytes{limit->bytes, limit->bytes};
            if (setrlimit(RLIMIT_FSIZE, &bytes) != 0) _exit(127);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // Only the parent's copy is closed; the child holds its own copy on descriptor 0.
    close(null_fd);
    return child;
}

// Close-on-exec, so that only the descriptors a child is given reach it.
int open_for_writing(const std::string& path) {
    // O_TRUNC empties a capture file left by an earlier run; the file is created readable only by
    // its owner.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) throw std::runtime_error(path + " cannot be opened");
    return descriptor;
}

int spawn_to_files(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& out_path, const std::string& err_path,
                   const fs::path& working_dir, const Environment& environment) {
    const int out_fd = open_for_writing(out_path);
    const int err_fd = open_for_writing(err_path);
    const int child = spawn(program, arguments, out_fd, err_fd, working_dir, environment);
    // The child holds its own copies from here on, so closing them in the parent does not cut its
    // output.
    close(out_fd);
    close(err_fd);
    return child;
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const fs::path& working_dir, const Environment& environment) {
    TempDir capture;
    const fs::path out_path = capture.path() / "stdout";
    const fs::path err_path = capture.path() / "stderr";
    RunningProgram child{
        spawn_to_files(program, arguments, out_path, err_path, working_dir, environment)};

    ProgramResult result;
    // Waiting comes before reading, so both capture files are complete when they are read.
    result.exit_code = wait_program(child);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

namespace {

ProgramResult run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                              const Environment& environment, const FileSizeLimit* limit) {
    // O_NOCTTY keeps the test process from taking the new terminal as its controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // Opened here rather than in the child: while no one holds the terminal
    // side, reading the master fails at once, and the child might not have
    // opened it yet when the reading starts.
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (terminal < 0 || tcgetattr(terminal, &settings) != 0) {
        throw std::runtime_error("the pseudo-terminal cannot be opened");
    }
    // With OPOST cleared the terminal passes bytes through unprocessed, so a line feed is not
    // turned into carriage return plus line feed in out.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(terminal, TCSANOW, &settings);

    // The same descriptor serves as both standard output and error, so out interleaves the two
    // streams as a terminal shows them.
    RunningProgram child{spawn(program, arguments, terminal, terminal, {}, environment, limit)};
    // Closing the parent's copy leaves the child as the last holder. Without it the read loop
    // below would never see the end.
    close(terminal);
    // Reading ends when the child, the last holder of the terminal side, has
    // closed it: the master then reports an input/output error.
    ProgramResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count > 0) {
            result.out.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(master);
    // The child is reaped only after its output has been drained. Waiting first could block for
    // good once the child fills the terminal's buffer with no reader.
    result.exit_code = wait_program(child);
    return result;
}

}  // namespace

ProgramResult run_program_on_terminal(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const Environment& environment) {
    return run_on_terminal(program, arguments, environment, nullptr);
}

ProgramResult run_program_with_file_limit(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const FileSizeLimit& limit) {
    // LC_ALL=C gives the child a locale that is not UTF-8.
    return run_on_terminal(program, arguments, {{"LC_ALL", "C"}}, &limit);
}

ProgramResult run_velora4(const std::vector<std::string>& arguments, const fs::path& working_dir) {
    return run_program(VELORA4_PROGRAM, arguments, working_dir);
}

RunningProgram start_velora4(const std::vector<std::string>& arguments,
                             const Environment& environment) {
    // Both streams are opened on /dev/null, so nothing the child prints is kept.
    return RunningProgram{
        spawn_to_files(VELORA4_PROGRAM, arguments, "/dev/null", "/dev/null", {}, environment)};
}

void kill_program(RunningProgram& program) {
    // Reaping right after the kill leaves no zombie and resets pid to -1.
    kill(program.pid, SIGKILL);
    wait_program(program);
}

int wait_program(RunningProgram& program) {
    int status = 0;
    waitpid(program.pid, &status, 0);
    program.pid = -1;
    // Example: a child exiting with 3 gives 3; one ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TempDir::TempDir() {
    // The counter tells apart folders made in one process and the pid tells apart processes. The
    // random part makes a clash with a leftover folder unlikely. create_directory returns false
    // when the name already exists, and the loop then tries the next name.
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
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ignored);
}

fs::path TempDir::write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    // A name may contain subfolders, which are created as needed.
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    stream << bytes;
    return file;
}

std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    // The file is read whole, byte for byte, with no line-end translation.
    bytes << stream.rdbuf();
    return bytes.str();
}

std::uint64_t ended_process_id() {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // The child exits at once and is reaped before returning, so its id is free and names no live
    // child of the test.
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<std::uint64_t>(child);
}

std::vector<std::string> temporaries_in(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The entries come in directory_iterator order, which is unspecified, so tests should not
        // rely on the order of the names.
        if (is_whole_file_temporary(name)) found.push_back(name);
    }
    return found;
}

}  // namespace velora::testing
