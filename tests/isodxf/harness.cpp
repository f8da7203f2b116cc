/*
 * Provides the converter's test helpers: the converter run as a child process in a chosen folder,
 * a lookup of programs along PATH, sorted folder listings, fixture reading and UTF-8 to
 * Windows-1250 conversion. None of the functions keep state between calls.
 */
#include "harness.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "text_lines.hpp"

namespace isodxf::testing {

namespace fs = std::filesystem;

ProgramResult run_isodxf(const std::vector<std::string>& arguments, const fs::path& working_dir) {
    return run_program(ISODXF_PROGRAM, arguments, working_dir);
}

std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH is treated as empty, and the bare name is returned.
    std::istringstream folders(path == nullptr ? "" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry means the current folder. The first executable candidate wins.
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return name;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The names are sorted so that tests can compare listings whatever order the directory gives.
    std::sort(names.begin(), names.end());
    return names;
}

std::string fixture(const std::string& name) {
    return read_file(fs::path(ISODXF_FIXTURES) / name);
}

std::string cp1250(const std::string& utf8) { return to_windows1250(utf8); }

}  // namespace isodxf::testing
