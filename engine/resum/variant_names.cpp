#include "resum/variant_names.hpp"

#include <filesystem>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

// A grid height's results carry the height as their qualifier ("-4",
// "-1.5"): a name made of a number would take them.
bool looks_like_number(const std::string& name) {
    for (const char c : name) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+')) return false;
    }
    return true;
}

bool is_reserved_suffix(std::string_view ending) {
    for (const std::string_view suffix : reserved_suffixes) {
        if (equal_ignoring_case(ending, suffix)) return true;
    }
    return false;
}

// "telep-vip.out" is the input's own run log, not an input "telep-vip".
bool is_own_result(const std::string& input_path, std::string_view name) {
    for (const std::string_view suffix : reserved_suffixes) {
        if (equal_ignoring_case(name, file_name_part(path_with_ext(input_path, suffix)))) return true;
    }
    return false;
}

}  // namespace

std::string variant_name_of(const std::string& csv_path) {
    return std::string(file_name_part(path_stem(csv_path)));
}

std::string variant_qualifier(const std::string& input_path, const std::string& name) {
    if (name.empty() || looks_like_number(name) || name.find_first_of("/\\:") != std::string::npos) {
        throw VLError(cat({"a(z) '", shown_file_name(name), "' nem használható változatnévként"_w}));
    }
    const std::string qualifier = "-" + name;
    for (const std::string_view reserved : reserved_qualifiers) {
        if (equal_ignoring_case(qualifier, reserved)) {
            throw VLError(cat({"a(z) '", shown_file_name(name), "' név foglalt (a rendszer saját eredményeié), "
                                           "nevezze át a változat fájlját"_w}));
        }
    }
    check_no_other_input(input_path, qualifier);
    return qualifier;
}

void check_no_other_input(const std::string& input_path, const std::string& qualifier) {
    namespace fs = std::filesystem;
    const std::string own_stem = std::string(file_name_part(path_stem(input_path))) + qualifier;
    std::string folder(directory_part(input_path));
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() < own_stem.size() ||
            !equal_ignoring_case(std::string_view(name).substr(0, own_stem.size()), own_stem)) {
            continue;
        }
        const std::string_view rest = std::string_view(name).substr(own_stem.size());
        if (is_own_result(input_path, name)) continue;
        if (rest.empty() || (rest.front() == '.' && !is_reserved_suffix(rest))) {
            throw VLError(cat({"a(z) ", shown_file_name(it->path().string()),
                               " bemenet eredményei ugyanezeket a neveket viselik, "
                               "nevezze át a változat fájlját"_w}));
        }
    }
}

std::vector<std::string> result_paths(const std::string& input_path, StoreMode mode,
                                      const std::string& qualifier) {
    if (mode == StoreMode::vip) {
        return {path_with_ext(input_path, result_suffix::observation_levels, qualifier)};
    }
    return {path_with_ext(input_path, result_suffix::grid_levels, qualifier),
            path_with_ext(input_path, result_suffix::grid_extents, qualifier)};
}

}  // namespace velora
