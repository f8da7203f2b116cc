#include "paths.hpp"

#include <algorithm>
#include <cctype>

namespace velora {
namespace {

// Windows compares file names without regard to ASCII case.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view file_name_part(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view directory_part(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string path_with_ext(std::string_view input_path, std::string_view extension) {
    const std::string_view name = file_name_part(input_path);
    const std::size_t dot = name.find_last_of('.');
    std::string_view stem = input_path;
    if (dot != std::string_view::npos) {
        stem = input_path.substr(0, input_path.size() - name.size() + dot);
    }
    std::string derived = std::string(stem) + std::string(extension);
    // An input already named like its output ("site.dat" for ".dat") keeps its
    // whole name, so the result lands beside it instead of on top of it.
    if (same_name_ignoring_case(derived, input_path)) {
        derived = std::string(input_path) + std::string(extension);
    }
    return derived;
}

}  // namespace velora
