/*
 * Scans the input's folder once for a file whose stem is the input's stem plus a qualifier. Names
 * that are results rather than inputs are passed over, using the reserved suffixes and the same
 * path_with_ext rule by which results are named.
 */
#include "common/sibling_inputs.hpp"

#include <filesystem>

#include "common/file_names.hpp"
#include "common/result_names.hpp"

namespace velora {

namespace {

bool is_reserved_suffix(std::string_view ending) {
    for (const std::string_view suffix : reserved_suffixes) {
        if (equal_ignoring_case(ending, suffix)) return true;
    }
    return false;
}

// True when `name` is one of this input's own plain results under any reserved suffix.
bool is_own_result(std::string_view input_path, std::string_view name) {
    for (const std::string_view suffix : reserved_suffixes) {
        if (equal_ignoring_case(name, file_name_part(path_with_ext(input_path, suffix)))) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> sibling_input_owning(std::string_view input_path, std::string_view qualifier) {
    namespace fs = std::filesystem;
    if (qualifier.empty()) return std::nullopt;
    // The folder is dropped because directory entries are compared as bare names: "dir/telep.inp"
    // with "-B" gives "telep-B".
    std::string owned_stem(file_name_part(path_stem(input_path)));
    owned_stem.append(qualifier);
    std::string folder(directory_part(input_path));
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Its results are named after its stem, as ours are: "telep-B.inp"
        // and "telep-B" own "telep-B.dat", "telep-B.x.inp" does not.
        const std::string_view stem = path_stem(name);
        if (!equal_ignoring_case(stem, owned_stem)) continue;
        const std::string_view extension = std::string_view(name).substr(stem.size());
        // An empty extension, as in a file "telep-B", is no reserved suffix, so that file counts
        // as an input. A dashed suffix never appears as an extension. is_own_result catches those
        // names instead, for example "telep-vip.out" when the qualifier is "-vip".
        if (is_reserved_suffix(extension) || is_own_result(input_path, name)) continue;
        return it->path().string();
    }
    return std::nullopt;
}

}  // namespace velora
