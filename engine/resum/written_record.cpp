/*
 * Keeps the list of result file names velora4-contrib has written beside an input, in a text file
 * whose name is derived from the input path. refuse_unrecorded_files reads the list and refuses
 * any target that exists but is not on it. record_written_files merges new names into the list and
 * rewrites it. Names are compared by bare file name, exactly and with case, so the directory part
 * of a target plays no role.
 */
#include "resum/written_record.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/whole_file.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace fs = std::filesystem;

namespace {

std::string record_path(const std::string& input_path) {
    return path_with_ext(input_path, result_suffix::contribution_record);
}

std::vector<std::string> recorded_names(const std::string& input_path) {
    // A missing or unopenable record reads as empty, so every existing target then counts as
    // unrecorded.
    std::ifstream file(record_path(input_path), std::ios::binary);
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) {
        // Strips the CR of the CR LF lines record_written_files writes; blank lines are dropped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

std::string name_of(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

void refuse_unrecorded_files(const std::string& input_path, const std::vector<std::string>& targets) {
    const std::vector<std::string> recorded = recorded_names(input_path);
    for (const std::string& target : targets) {
        std::error_code missing;
        // The error-code overload keeps exists from throwing: a target that is absent, or whose
        // existence cannot be checked, is no obstacle.
        if (!fs::exists(target, missing)) continue;
        if (std::find(recorded.begin(), recorded.end(), name_of(target)) != recorded.end()) continue;
        throw VLError(cat({"A(z) '", shown_file_name(target),
                           "' már létezik, és nem a velora4-contrib írta; nem írom felül. "
                           "Nevezze át a fájlt vagy a változatot!"_w}));
    }
}

void record_written_files(const std::string& input_path, const std::vector<std::string>& written) {
    std::vector<std::string> names = recorded_names(input_path);
    const std::size_t before = names.size();
    for (const std::string& path : written) {
        const std::string name = name_of(path);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // Nothing new to add: the record is left as it is, not rewritten.
    if (names.size() == before) return;
    // Whole or not at all: a record cut short would disown files.
    const std::string path = record_path(input_path);
    std::string text;
    // Earlier names keep their order, and new ones follow in the order of `written`, each listed
    // once.
    for (const std::string& name : names) text += name + "\r\n";
    if (!write_whole_file(path, text)) {
        throw VLError(cat({"A(z) '", shown_file_name(path), "' nem írható."_w}));
    }
}

}  // namespace velora
