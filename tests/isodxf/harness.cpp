#include "harness.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "text_lines.hpp"

namespace isodxf::testing {

namespace fs = std::filesystem;

ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const fs::path& working_dir) {
    TempDir capture;
    const fs::path out_path = capture.path() / "stdout";
    const fs::path err_path = capture.path() / "stderr";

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
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);

    ProgramResult result;
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ProgramResult run_isodxf(const std::vector<std::string>& arguments, const fs::path& working_dir) {
    return run_program(ISODXF_PROGRAM, arguments, working_dir);
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() /
                                   ("isodxf-test-" + std::to_string(getpid()) + "-" +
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

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

std::string fixture(const std::string& name) {
    return read_file(fs::path(ISODXF_FIXTURES) / name);
}

std::string compare_with_golden(const std::string& golden_name, const std::string& actual) {
    const fs::path path = fs::path(ISODXF_GOLDEN) / golden_name;
    const char* update = std::getenv("ISODXF_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return "";
    }
    if (!fs::exists(path)) return "missing golden file " + path.string();
    const std::string expected = read_file(path);
    if (expected == actual) return "";
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t line_start = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line_start == std::string::npos ? 0 : line_start + 1;
    return golden_name + " differs at byte " + std::to_string(at) + "\n expected: " +
           expected.substr(from, 160) + "\n actual:   " + actual.substr(from, 160);
}

std::string cp1250(const std::string& utf8) { return to_windows1250(utf8); }

}  // namespace isodxf::testing
