// What the merge needs to know of a site, read from its input exactly as the
// engine's grid run reads it: the grid with its settled centre, the output
// coordinate factor, and the input's hash and files. Throws VLError when the
// input cannot be read (the engine's own messages) and ProcessExit{1} when
// it has no grid or no source.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/model.hpp"

namespace velora {

struct MergeSite {
    std::string input_path;
    ReceptorGrid grid;
    double coord_factor = 1.0;
    std::uint64_t input_hash = 0;
    std::vector<std::string> input_files;  // the main file first
};

// Warnings of the reader go to `out`.
MergeSite read_merge_site(const std::string& input_path, std::ostream& out);

}  // namespace velora
