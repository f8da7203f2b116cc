// What the converter's tests share: running a program as a child process,
// temporary folders, file bytes, and comparison with reviewed golden files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace isodxf::testing {

struct ProgramResult {
    std::string out;
    std::string err;
    int exit_code = -1;
};

// No shell is involved: arguments reach the program exactly as given. A
// program name without '/' is looked up on PATH.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_dir = {});

ProgramResult run_isodxf(const std::vector<std::string>& arguments,
                         const std::filesystem::path& working_dir = {});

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
    // The names of the folder's entries, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
std::string fixture(const std::string& name);

// "" when `actual` equals the golden file's bytes, else where they differ.
// With ISODXF_UPDATE_GOLDEN=1 in the environment the file is rewritten
// instead, for review in the diff.
std::string compare_with_golden(const std::string& golden_name, const std::string& actual);

// UTF-8 test text as the Windows-1250 bytes the converter reads and writes.
std::string cp1250(const std::string& utf8);

}  // namespace isodxf::testing
