/*
 * Derives result names from an input path, keeping the whole input name wherever the derived name
 * would be the input itself.
 */
#include "common/result_names.hpp"

#include "common/file_names.hpp"

namespace velora {

std::string path_with_ext(std::string_view input_path, std::string_view suffix,
                        std::string_view qualifier) {
    std::string derived(path_stem(input_path));
    derived.append(qualifier).append(suffix);
    // Case is ignored, so an input "TELEP.DAT" with the suffix ".dat" also keeps its whole name.
    if (equal_ignoring_case(derived, input_path)) {
        derived.assign(input_path).append(qualifier).append(suffix);
    }
    return derived;
}

std::string row_band_qualifier(std::string_view row_range_text) {
    return "_" + std::string(row_range_text);
}

}  // namespace velora
