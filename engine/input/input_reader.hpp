// Reading input files into lines and executing them into the model. The
// functions throw VLError for errors in the input, located at the line they
// belong to (VLError::origin); missing basic data is no error here but the
// answer of check_basic_data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/input_session.hpp"

namespace velora {

// An input file's lines in Windows-1250: CR LF, a lone CR and a lone LF
// each end a line. The first character the code page cannot show is warned
// about when the lines are executed.
struct InputLines {
    std::string file_name;  // as messages name the file
    std::vector<std::string> lines;
    char32_t first_unmappable = 0;
    std::uint32_t first_unmappable_line = 0;
};

// Throws "Nem elérhető a '<path>'  bemeneti fájl." when unreadable.
InputLines read_input_lines(const std::string& path);

// The same for input held in memory (a file's bytes, in any code page the
// reader takes); `file_name` names it in messages.
InputLines split_input_text(std::string_view content, std::string_view file_name);

// Executes `input`, the file at `path`, into the session's model. For the
// main file (`included` false) it also prints the counts unless quiet, sets
// the grid's receptor count and computes input_hash and geometry_hash.
void parse_input(InputSession& session, const InputLines& input, const std::string& path,
                 bool included);

// The first basic datum the run mode needs and the input lacks ("forrás",
// "receptorháló", ...), or nothing.
std::optional<std::string_view> missing_basic_data(const InputCounts& counts, RunMode mode);

// The two lines the engine prints for missing basic data, without the last
// line end.
std::string missing_basic_data_message(std::string_view what);

// After the main file: prints why the run cannot start and returns false
// when basic data are missing (the engine then ends with exit code 1), or
// prints that all is there unless quiet and returns true.
bool check_basic_data(InputSession& session);

// The blank-separated words of one trimmed line.
std::vector<std::string> split_tokens(std::string_view line);

struct TokenSpan {
    std::size_t start = 0;
    std::size_t length = 0;
};

// Where the words the reader takes from one line of InputLines lie in it,
// before trimming; word 0 is the command name. Nothing for a blank line.
std::vector<TokenSpan> line_token_spans(std::string_view raw_line);

// 64-bit FNV-1a, the hash that tells whether an input changed.
std::uint64_t fnv1a_64(std::string_view bytes);

}  // namespace velora
