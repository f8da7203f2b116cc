// The engine's input path as "velora4 SITE.inp rech alapkiir" runs it:
// reading the file and its includes, preparing the site and printing the
// summary. Whatever the bytes, the run must end with the engine's own
// message and exit code.
//
// The input is up to three files separated by lines "--8<--": the site
// (fuzz.inp) and two files it may include as 1.inp and 2.inp.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "program/driver.hpp"
#include "site_files.hpp"

namespace {

fuzz_support::NullBuffer null_buffer;
std::ostream null_out(&null_buffer);
std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = std::filesystem::temp_directory_path() /
             ("velora4-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Nothing the engine prints should reach the fuzzer's terminal.
    std::cout.rdbuf(&null_buffer);
    std::cerr.rdbuf(&null_buffer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path site = fuzz_support::write_site_files(
        folder, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> arguments{"velora4", site.string(), "rech",
                                             "alapkiir"};
    velora::main(arguments, null_out);
    return 0;
}
