/*
 * Derives the draft's two result paths from the input path with the draft qualifier. Before a
 * draft runs, it scans the input's folder for files that share the draft stem but carry no
 * reserved result suffix, and treats each one as another input whose exact results would land on
 * the draft's names.
 */
#include "draft/draft_names.hpp"

#include <filesystem>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/whole_file.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

std::string draft_levels_path(const std::string& input_path) {
    return path_with_ext(input_path, result_suffix::grid_levels, result_qualifier::draft);
}

std::string draft_extents_path(const std::string& input_path) {
    return path_with_ext(input_path, result_suffix::grid_extents, result_qualifier::draft);
}

void check_draft_names_free(const std::string& input_path) {
    namespace fs = std::filesystem;
    const std::string draft_stem =
        std::string(file_name_part(path_stem(input_path))) + std::string(result_qualifier::draft);
    std::string folder(directory_part(input_path));
    // An input path with no folder part is looked up in the current directory.
    if (folder.empty()) folder = ".";
    std::error_code error;
    // A folder that cannot be read, or an error partway through the listing, ends the scan without
    // throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= draft_stem.size() ||
            !equal_ignoring_case(std::string_view(name).substr(0, draft_stem.size()), draft_stem)) {
            continue;
        }
        // A killed draft's leftover is its own, not another input's.
        if (is_whole_file_temporary(name)) continue;
        const std::string_view rest = std::string_view(name).substr(draft_stem.size());
        // Only a dot right after the stem means the same stem: "SITE-vazlat2.inp" has a different
        // stem and is skipped.
        if (rest.front() != '.') continue;
        bool reserved = false;
        for (const std::string_view suffix : reserved_suffixes) {
            if (equal_ignoring_case(rest, suffix)) reserved = true;
        }
        if (!reserved) {
            throw VLError(cat({"a(z) ", shown_file_name(it->path().string()),
                               " bemenet eredményei viselnék a vázlat nevét, a vázlat nem készül el; "
                               "nevezze át azt a bemenetet"_w}));
        }
    }
}

}  // namespace velora
