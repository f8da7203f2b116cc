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
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program/driver.hpp"

namespace {

// Swallows what it is given, so printing costs next to nothing.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

NullBuffer null_buffer;
std::ostream null_out(&null_buffer);
std::filesystem::path folder;

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view separator = "\n--8<--\n";
    const char* const names[] = {"fuzz.inp", "1.inp", "2.inp"};
    std::size_t start = 0;
    for (const char* name : names) {
        const std::size_t end = std::min(input.find(separator, start), input.size());
        const std::filesystem::path path = folder / name;
        if (start <= input.size()) {
            write_file(path, input.substr(start, end - start));
        } else {
            std::filesystem::remove(path);
        }
        start = end == input.size() ? input.size() + 1 : end + separator.size();
    }
    const std::vector<std::string> arguments{"velora4", (folder / "fuzz.inp").string(), "rech",
                                             "alapkiir"};
    velora::main(arguments, null_out);
    return 0;
}
