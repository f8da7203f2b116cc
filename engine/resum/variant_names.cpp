/*
 * Turns a variant CSV's file name into the qualifier its results are written under, and refuses
 * names that would collide. variant_qualifier rejects empty, number-like or path-bearing names,
 * then reserved qualifiers ignoring case, then any sibling input that would write the same files.
 * result_paths then lists the files for the store's mode under the accepted qualifier.
 */
#include "resum/variant_names.hpp"

#include <optional>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/sibling_inputs.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

// A grid height's results carry the height as their qualifier ("-4",
// "-1.5"): a name made of a number would take them.
bool looks_like_number(const std::string& name) {
    // Only digits, point, comma and signs pass, so "1-2" or "+" counts as a number. An empty name
    // passes here too, but variant_qualifier refuses it before calling this.
    for (const char c : name) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+')) return false;
    }
    return true;
}

}  // namespace

std::string variant_name_of(const std::string& csv_path) {
    return std::string(file_name_part(path_stem(csv_path)));
}

std::string variant_qualifier(const std::string& input_path, const std::string& name) {
    // A slash, backslash or colon would place the results outside the input's directory instead of
    // beside it.
    if (name.empty() || looks_like_number(name) || name.find_first_of("/\\:") != std::string::npos) {
        throw VLError(cat({"a(z) '", shown_file_name(name), "' nem használható változatnévként"_w}));
    }
    const std::string qualifier = "-" + name;
    for (const std::string_view reserved : reserved_qualifiers) {
        // Compared ignoring case, so a name differing from a reserved qualifier only in letter
        // case is refused as well.
        if (equal_ignoring_case(qualifier, reserved)) {
            throw VLError(cat({"a(z) '", shown_file_name(name), "' név foglalt (a rendszer saját eredményeié), "
                                           "nevezze át a változat fájlját"_w}));
        }
    }
    check_no_other_input(input_path, qualifier);
    return qualifier;
}

void check_no_other_input(const std::string& input_path, const std::string& qualifier) {
    if (const std::optional<std::string> other = sibling_input_owning(input_path, qualifier)) {
        throw VLError(cat({"a(z) ", shown_file_name(*other),
                           " bemenet eredményei ugyanezeket a neveket viselik, "
                           "nevezze át a változat fájlját"_w}));
    }
}

std::vector<std::string> result_paths(const std::string& input_path, StoreMode mode,
                                      const std::string& qualifier) {
    if (mode == StoreMode::vip) {
        // An observation-point store yields one result file; a grid store yields two, levels and
        // extents.
        return {path_with_ext(input_path, result_suffix::observation_levels, qualifier)};
    }
    return {path_with_ext(input_path, result_suffix::grid_levels, qualifier),
            path_with_ext(input_path, result_suffix::grid_extents, qualifier)};
}

}  // namespace velora
