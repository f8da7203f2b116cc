// Reading input files into lines and executing them into the model.
// Both functions throw VLError; missing basic data ends the run with
// ProcessExit{1} after its message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/input_session.hpp"

namespace velora {

// The file's lines in Windows-1250: CR LF, a lone CR and a lone LF each end
// a line. Throws "Nem elérhető a '<path>'  bemeneti fájl." when unreadable.
std::vector<std::string> read_input_lines(const std::string& path);

// Executes `lines` of the file at `path` into the session's model. For the
// main file (`included` false) it also prints the counts, checks the basic
// data of the run mode and computes input_hash.
void parse_input(InputSession& session, const std::vector<std::string>& lines,
                 const std::string& path, bool included);

// Reads the input at `path` into `model` as a row-limited grid run reads
// it: in grid mode and quietly (no echo, no counts), so that a program
// working on a grid's result files sees the grid, the coordinate factor and
// the site as the engine did. Warnings go to `out`; errors throw as in
// parse_input.
void read_input_as_grid_band(Model& model, const std::string& path, std::ostream& out);

// The blank-separated words of one trimmed line.
std::vector<std::string> split_tokens(std::string_view line);

// 64-bit FNV-1a, the hash that tells whether an input changed.
std::uint64_t fnv1a_64(std::string_view bytes);

}  // namespace velora
