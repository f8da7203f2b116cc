// What the converter's tests add to the shared test support: the converter
// as a child process, programs found on PATH, folder listings, fixtures and
// Windows-1250 test texts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/golden.hpp"
#include "support/run_program.hpp"

namespace isodxf::testing {

using velora::testing::compare_with_golden;
using velora::testing::ProgramResult;
using velora::testing::read_file;
using velora::testing::run_program;
using velora::testing::TempDir;

ProgramResult run_isodxf(const std::vector<std::string>& arguments,
                         const std::filesystem::path& working_dir = {});

// The full path of a program on PATH, or the bare name when it is not there
// (running it then fails with exit code 127).
std::string on_path(const std::string& name);

// The names of a folder's entries, sorted.
std::vector<std::string> entries(const std::filesystem::path& folder);

std::string fixture(const std::string& name);

// UTF-8 test text as the Windows-1250 bytes the converter reads and writes.
std::string cp1250(const std::string& utf8);

}  // namespace isodxf::testing
