/*
 * Reads input files and runs them line by line: the file is read as bytes, decoded to Windows-1250
 * and split into lines; each non-blank line not starting with '#' is split into tokens, its first
 * token looked up as a command and the rest handed to a FieldReader. After each command except
 * ZINC the line goes into the session's hash_text, and a copy with level and ratio fields replaced
 * by placeholders into geometry_text. Included files share the session and recurse through
 * parse_input; only the top-level file prints the counts and stores both FNV-1a hashes in the
 * model. Errors are rethrown tagged with the command name and the file index and line.
 */
#include "input/input_reader.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

#include "common/file_names.hpp"
#include "common/text_lines.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/commands.hpp"
#include "input/input_encoding.hpp"
#include "model/grid_size.hpp"
#include "model/input_warnings.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view rule_line = "-----------------------------------------";

// Splits tokens on all six whitespace characters, while trim_line removes only four of them.
bool is_token_separator(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Only these are trimmed: a vertical tab or form feed at the start stays and
// becomes an empty first token, which is no command name.
std::string_view trim_line(std::string_view line) {
    constexpr std::string_view trimmed = " \t\r\n";
    const std::size_t first = line.find_first_not_of(trimmed);
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(trimmed);
    return line.substr(first, last - first + 1);
}

// Where the tokens of split_tokens lie in the line.
std::vector<TokenSpan> token_spans(std::string_view line) {
    // For "\vZVIP 1" the spans are {0,0}, {1,4} and {6,1}: an empty first token, then ZVIP, then
    // 1.
    std::vector<TokenSpan> spans;
    std::size_t at = 0;
    // A separator at the very start yields an empty first token; separators
    // at the end yield nothing.
    if (!line.empty() && is_token_separator(line.front())) spans.push_back({0, 0});
    while (at < line.size()) {
        while (at < line.size() && is_token_separator(line[at])) ++at;
        if (at == line.size()) break;
        const std::size_t start = at;
        while (at < line.size() && !is_token_separator(line[at])) ++at;
        spans.push_back({start, at - start});
    }
    return spans;
}

// The line as it stands, each marked field replaced by a placeholder and one
// more per absent marked field. Only marked fields differ from the line, so
// the spacing around them still counts as it does for input_hash.
void append_geometry_line(std::string& text, std::string_view line, const FieldReader& fields) {
    constexpr std::string_view placeholder = "*";
    const std::vector<TokenSpan> spans = token_spans(line);
    std::size_t copied = 0;
    for (const std::size_t field : fields.marked_tokens()) {
        // Field 0 is the first token after the command name.
        const TokenSpan& span = spans[field + 1];
        text.append(line.substr(copied, span.start - copied));
        text.append(placeholder);
        // Text is copied up to each marked token and resumes after it, so the spacing between
        // fields stays as written.
        copied = span.start + span.length;
    }
    text.append(line.substr(copied));
    // Each absent field adds " *", so a ratio left out and one written after a single space give
    // the same text.
    for (std::size_t i = 0; i < fields.absent_marks(); ++i) {
        text.push_back(' ');
        text.append(placeholder);
    }
    text.push_back('\n');
}

void print_counts(InputSession& session) {
    Model& model = session.model;
    const InputCounts& counts = session.counts;
    const RunOptions& options = session.options;
    std::ostream& out = session.out;
    ReceptorGrid& grid = model.grid;

    if (options.row_range_given) {
        // A band run holds only its own rows in memory.
        const auto rows_of_run = static_cast<std::uint64_t>(options.row_last - options.row_first) + 1;
        grid.receptor_count = receptor_product(rows_of_run, grid.columns);
    } else {
        grid.receptor_count = receptor_product(grid.columns, grid.rows);
    }
    // The receptor count is set even in a quiet run; only the printing is skipped.
    if (session.quiet()) return;

    out << "Források száma: "_w << counts.source_count;
    end_line(out);
    out << "Falak/épületek"_w;
    if (model.settings.terrain_present) out << "/tereptárgyak"_w;
    out << " száma: "_w << counts.obstacle_count;
    end_line(out);
    out << "Vízszintes visszaverő felületek száma: "_w << counts.reflector_count;
    end_line(out);
    out << "Vizsgálati pontok száma: "_w << counts.observation_point_count;
    end_line(out);
    out << "Receptorpontok száma: "_w << grid.receptor_count;
    end_line(out);
}

// Given once per reading, before the file's lines run, as the promise in its
// text says.
void warn_unmappable(InputSession& session, const InputLines& input, std::uint32_t file_index) {
    // The flag lives in the session, so one warning covers the top-level file and every file it
    // includes.
    if (input.first_unmappable == 0 || session.unmappable_warned) return;
    session.unmappable_warned = true;
    const std::string warning = unmappable_warning(input.file_name, input.first_unmappable);
    session.out << warning;
    end_line(session.out);
    // Kept in the model with the file index and the line of the character.
    keep_warning(session.model, {file_index, input.first_unmappable_line}, warning);
}

void execute_line(InputSession& session, const InputFile& file, std::uint32_t line_number,
                  std::string_view line) {
    std::vector<std::string> tokens = split_tokens(line);
    // The line reaching here is trimmed and non-empty, so it yields at least one token.
    const std::string name = tokens.front();
    const InputLocation here{file.index, line_number};
    try {
        const CommandHandler handler = find_command(name);
        if (handler == nullptr) {
            throw VLError(cat({"Hibás parancsnév"_w, file.context, " (", name,
                               "), kérem javítsa!"_w}));
        }
        // Without the name, field 0 is the first argument, which append_geometry_line's shift of
        // one relies on.
        tokens.erase(tokens.begin());
        FieldReader fields(std::move(tokens),
                           cat({" a(z) ", name, " parancsban", file.context}),
                           session.quiet() ? nullptr : &session.out);
        CommandLine command{session, file, name, fields, line_number};
        handler(command);
        // Included lines count too: a resumed run must not mix results of
        // two different sets of buildings.
        if (name != "ZINC") {
            // The ZINC line itself is left out, but the included file's lines are added while its
            // parse_input runs, since the session is shared.
            session.hash_text.append(line);
            append_geometry_line(session.geometry_text, line, fields);
        }
    } catch (const std::exception& error) {
        // Any exception from the handler, not only VLError, comes back with the command name and
        // its place in the input.
        VLError tagged = passed_on(error, cat({"##bemenet  parancs=", name, " : ", error.what()}));
        tagged.locate(here);
        throw tagged;
    }
}

}  // namespace

std::vector<TokenSpan> line_token_spans(std::string_view raw_line) {
    const std::string_view line = trim_line(raw_line);
    if (line.empty()) return {};
    // Offsets are rebased onto the untrimmed line, so they index raw_line directly.
    const auto trimmed_from = static_cast<std::size_t>(line.data() - raw_line.data());
    std::vector<TokenSpan> spans = token_spans(line);
    for (TokenSpan& span : spans) span.start += trimmed_from;
    return spans;
}

std::vector<std::string> split_tokens(std::string_view line) {
    std::vector<std::string> tokens;
    for (const TokenSpan& span : token_spans(line)) {
        tokens.emplace_back(line.substr(span.start, span.length));
    }
    return tokens;
}

std::uint64_t fnv1a_64(std::string_view bytes) {
    // The FNV-1a 64-bit offset basis and prime; each byte is XORed in and then multiplied.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

InputLines split_input_text(std::string_view content, std::string_view file_name) {
    DecodedInput decoded = decode_input(content);
    InputLines input;
    input.file_name = std::string(file_name);
    input.lines = split_lines(decoded.text);
    input.first_unmappable = decoded.first_unmappable;
    input.first_unmappable_line = decoded.first_unmappable_line;
    return input;
}

InputLines read_input_lines(const std::string& path) {
    // Binary mode keeps CR bytes, so split_lines sees the line ends as they are in the file.
    std::ifstream file(path, std::ios::binary);
    std::string content;
    if (file) {
        std::ostringstream buffer;
        buffer << file.rdbuf();
        content = buffer.str();
    }
    // Tested after the read, so a file that could not be opened throws here.
    if (!file) throw VLError(cat({"Nem elérhető a '"_w, path, "'  bemeneti fájl."_w}));
    return split_input_text(content, file_name_part(path));
}

void parse_input(InputSession& session, const InputLines& input, const std::string& path,
                 bool included) {
    std::vector<std::string>& files = session.model.input_files;
    files.push_back(path);
    InputFile file;
    file.path = path;
    file.name = std::string(file_name_part(path));
    file.included = included;
    // The file's index is its place in model.input_files, where warnings and elements point back
    // to.
    file.index = static_cast<std::uint32_t>(files.size() - 1);
    if (included) file.context = cat({", a(z) ", file.name, " fájlban"_w});

    warn_unmappable(session, input, file.index);
    std::ostream& out = session.out;
    if (!session.quiet()) {
        out << file.name << " FÁJL FELDOLGOZÁSA"_w;
        end_line(out);
        out << rule_line;
        end_line(out);
    }

    std::uint32_t line_number = 0;
    for (const std::string& raw_line : input.lines) {
        // Counted before skipping, so blank and '#' lines keep the numbering the same as in the
        // file.
        ++line_number;
        const std::string_view line = trim_line(raw_line);
        if (line.empty() || line.front() == '#') continue;
        execute_line(session, file, line_number, line);
    }

    if (!session.quiet()) {
        out << rule_line;
        end_line(out);
    }
    // An included file returns here, so counts and hashes are produced once, after the whole input
    // has run.
    if (included) return;

    print_counts(session);
    session.model.input_hash = fnv1a_64(session.hash_text);
    session.model.geometry_hash = fnv1a_64(session.geometry_text);
}

std::optional<std::string_view> missing_basic_data(const InputCounts& counts, RunMode mode) {
    // Sources are checked first, so a file missing everything reports the source.
    if (!counts.has_source) return "forrás"_w;
    if (mode == RunMode::vip && !counts.has_observation_point) return "vizsgálati pont"_w;
    if (mode == RunMode::rech && !counts.has_grid) return "receptorháló"_w;
    return std::nullopt;
}

std::string missing_basic_data_message(std::string_view what) {
    return cat({"Hiányzik alapadat a zajszámításhoz:  "_w, what, "!"});
}

// The message about missing data is printed even in a quiet run; only the OK line depends on
// quiet.
bool check_basic_data(InputSession& session) {
    std::ostream& out = session.out;
    const RunMode mode = session.options.run_mode;
    if (const std::optional<std::string_view> missing = missing_basic_data(session.counts, mode)) {
        out << missing_basic_data_message(*missing);
        end_line(out);
        end_line(out);
        return false;
    }
    if (!session.quiet()) {
        out << (mode == RunMode::vip
                    ? "Viszgálati pont zajszámításhoz minden adat rendelkezésre áll. OK"_w
                    : "Receptorháló zajszámításhoz minden adat rendelkezésre áll. OK"_w);
        end_line(out);
    }
    return true;
}

}  // namespace velora
