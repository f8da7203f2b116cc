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

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view rule_line = "-----------------------------------------";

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

[[noreturn]] void stop_for_missing_data(std::ostream& out, std::string_view what) {
    out << "Hiányzik alapadat a zajszámításhoz:  "_w << what << "!";
    end_line(out);
    end_line(out);
    throw ProcessExit{1};
}

void print_counts_and_check(InputSession& session) {
    Model& model = session.model;
    const InputCounts& counts = session.counts;
    const RunOptions& options = session.options;
    std::ostream& out = session.out;
    ReceptorGrid& grid = model.grid;

    if (!session.quiet()) {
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
        grid.receptor_count = receptor_product(grid.columns, grid.rows);
        out << "Receptorpontok száma: "_w << grid.receptor_count;
        end_line(out);
    } else {
        const auto rows_of_run = static_cast<std::uint64_t>(options.row_last - options.row_first) + 1;
        grid.receptor_count = receptor_product(rows_of_run, grid.columns);
    }

    if (options.run_mode == RunMode::vip) {
        if (!counts.has_source) stop_for_missing_data(out, "forrás"_w);
        if (!counts.has_observation_point) stop_for_missing_data(out, "vizsgálati pont"_w);
        if (!session.quiet()) {
            out << "Viszgálati pont zajszámításhoz minden adat rendelkezésre áll. OK"_w;
            end_line(out);
        }
    } else {
        if (!counts.has_source) stop_for_missing_data(out, "forrás"_w);
        if (!counts.has_grid) stop_for_missing_data(out, "receptorháló"_w);
        if (!session.quiet()) {
            out << "Receptorháló zajszámításhoz minden adat rendelkezésre áll. OK"_w;
            end_line(out);
        }
    }
}

void execute_line(InputSession& session, const InputFile& file, std::string_view line) {
    std::vector<std::string> tokens = split_tokens(line);
    const std::string name = tokens.front();
    try {
        const CommandHandler handler = find_command(name);
        if (handler == nullptr) {
            throw VLError(cat({"Hibás parancsnév"_w, file.context, " (", name,
                               "), kérem javítsa!"_w}));
        }
        tokens.erase(tokens.begin());
        FieldReader fields(std::move(tokens),
                           cat({" a(z) ", name, " parancsban", file.context}),
                           session.quiet() ? nullptr : &session.out);
        CommandLine command{session, file, name, fields};
        handler(command);
        // Included lines count too: a resumed run must not mix results of
        // two different sets of buildings.
        if (name != "ZINC") session.hash_text.append(line);
    } catch (const std::exception& error) {
        throw VLError(cat({"##bemenet  parancs=", name, " : ", error.what()}));
    }
}

}  // namespace

std::vector<std::string> split_tokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    // A separator at the very start yields an empty first token; separators
    // at the end yield nothing.
    if (!line.empty() && is_token_separator(line.front())) tokens.emplace_back();
    while (at < line.size()) {
        while (at < line.size() && is_token_separator(line[at])) ++at;
        if (at == line.size()) break;
        const std::size_t start = at;
        while (at < line.size() && !is_token_separator(line[at])) ++at;
        tokens.emplace_back(line.substr(start, at - start));
    }
    return tokens;
}

std::uint64_t fnv1a_64(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::vector<std::string> read_input_lines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string content;
    if (file) {
        std::ostringstream buffer;
        buffer << file.rdbuf();
        content = buffer.str();
    }
    if (!file) throw VLError(cat({"Nem elérhető a '"_w, path, "'  bemeneti fájl."_w}));

    return split_lines(to_output_code_page(content, file_name_part(path)));
}

void parse_input(InputSession& session, const std::vector<std::string>& lines,
                 const std::string& path, bool included) {
    session.model.input_files.push_back(path);
    InputFile file;
    file.path = path;
    file.name = std::string(file_name_part(path));
    file.included = included;
    if (included) file.context = cat({", a(z) ", file.name, " fájlban"_w});

    std::ostream& out = session.out;
    if (!session.quiet()) {
        out << file.name << " FÁJL FELDOLGOZÁSA"_w;
        end_line(out);
        out << rule_line;
        end_line(out);
    }

    for (const std::string& raw_line : lines) {
        const std::string_view line = trim_line(raw_line);
        if (line.empty() || line.front() == '#') continue;
        execute_line(session, file, line);
    }

    if (!session.quiet()) {
        out << rule_line;
        end_line(out);
    }
    if (included) return;

    print_counts_and_check(session);
    session.model.input_hash = fnv1a_64(session.hash_text);
}

void read_input_as_grid_band(Model& model, const std::string& path, std::ostream& out) {
    RunOptions options;
    options.input_path = path;
    options.run_mode = RunMode::rech;
    // A band run is quiet, and every grid has a row 0 for it.
    options.row_range_given = true;
    InputCounts counts;
    InputSession session{model, counts, options, out, {}};
    parse_input(session, read_input_lines(path), path, false);
}

}  // namespace velora
