// What the engine's fuzz targets share: the fuzzer's bytes laid out as an
// input and the files it may include, and a stream that swallows the
// console.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace fuzz_support {

// Swallows what it is given, so printing costs next to nothing.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The bytes are up to three files separated by lines "--8<--": the site
// (fuzz.inp) and two files it may include as 1.inp and 2.inp. A file the
// bytes do not reach is removed, so that one an earlier input left cannot
// be included. Returns the site's path.
inline std::filesystem::path write_site_files(const std::filesystem::path& folder,
                                              std::string_view input) {
    constexpr std::string_view separator = "\n--8<--\n";
    const char* const names[] = {"fuzz.inp", "1.inp", "2.inp"};
    std::size_t start = 0;
    for (const char* name : names) {
        const std::filesystem::path path = folder / name;
        if (start > input.size()) {
            std::filesystem::remove(path);
            continue;
        }
        const std::size_t end = std::min(input.find(separator, start), input.size());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(input.data() + start, static_cast<std::streamsize>(end - start));
        start = end == input.size() ? input.size() + 1 : end + separator.size();
    }
    return folder / names[0];
}

}  // namespace fuzz_support
