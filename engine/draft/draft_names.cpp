#include "draft/draft_names.hpp"

#include <optional>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/sibling_inputs.hpp"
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
    if (const std::optional<std::string> other = sibling_input_owning(input_path, result_qualifier::draft)) {
        throw VLError(cat({"a(z) ", shown_file_name(*other),
                           " bemenet eredményei viselnék a vázlat nevét, a vázlat nem készül el; "
                           "nevezze át azt a bemenetet"_w}));
    }
}

}  // namespace velora
