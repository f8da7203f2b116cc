#include "contour_drawing.hpp"

#include <optional>

#include "bad_conversion.hpp"
#include "console.hpp"
#include "dxf_groups.hpp"
#include "numbers.hpp"
#include "text_lines.hpp"
#include "texts.hpp"

namespace isodxf {
namespace {

using Tokens = std::vector<std::string_view>;

enum class LineKind { empty, header, comment, data };

struct TableLine {
    LineKind kind = LineKind::empty;
    Tokens tokens;
    std::string layer;  // of a header
};

// gnuplot writes "# Contour 0, label:       45" before the curves of a level.
bool is_contour_header(const Tokens& tokens) {
    return tokens.size() >= 5 && tokens[0] == "#" && tokens[1] == "Contour";
}

// A line of blanks ends a curve like an empty one, and a lone "#" is a
// comment like any line starting with "#".
TableLine classify(std::string_view line, std::string_view unit) {
    TableLine result;
    result.tokens = split_tokens(line);
    if (result.tokens.empty()) return result;
    if (is_comment(line)) {
        result.kind = LineKind::comment;
        if (is_contour_header(result.tokens)) {
            const std::optional<double> level = whole_number_of(result.tokens[4]);
            if (!level) {
                throw BadConversion(std::string(texts::bad_level) + "\"" +
                                    std::string(result.tokens[4]) + "\"");
            }
            result.kind = LineKind::header;
            result.layer = layer_name(*level, unit);
        }
        return result;
    }
    if (result.tokens.size() < 3) {
        throw BadConversion(std::string(texts::bad_line_start) + std::string(line) + "'");
    }
    result.kind = LineKind::data;
    return result;
}

void print_layer(std::ostream& console, std::string_view name) {
    console << '\t' << name;
    end_line(console);
}

}  // namespace

std::string layer_name(double level, std::string_view unit) {
    std::string name = level_text(level) + "_" + std::string(unit);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name[dot] = '_';
    return name;
}

// The layer table has to be complete before the entities, so the table is
// read twice: once for the layers, once for the curves. Layer records and
// entity handles form one running sequence.
void write_contour_drawing(const std::vector<std::string>& table_lines, std::string_view unit,
                           std::ostream& drawing, std::ostream& console) {
    write_common_header(drawing);
    console << texts::searching_layers;
    end_line(console);
    long handle = 1;
    std::string layer = "0";  // DXF's own layer, for data before any header
    for (const std::string& line : table_lines) {
        const TableLine table_line = classify(line, unit);
        if (table_line.kind != LineKind::header) continue;
        write_layer_record(drawing, handle, table_line.layer, handle + 1);
        ++handle;
        layer = table_line.layer;
        print_layer(console, table_line.layer);
    }
    console << texts::done;
    end_line(console);
    write_tables_end(drawing);

    console << texts::converting_curves;
    end_line(console);
    bool polyline_open = false;
    for (const std::string& line : table_lines) {
        const TableLine table_line = classify(line, unit);
        switch (table_line.kind) {
            case LineKind::empty:
                if (polyline_open) write_seqend(drawing, layer, handle++);
                polyline_open = false;
                break;
            case LineKind::header:
                layer = table_line.layer;
                print_layer(console, layer);
                break;
            case LineKind::comment:
                break;
            case LineKind::data:
                if (!polyline_open) write_polyline_start(drawing, layer, handle++, false);
                polyline_open = true;
                write_vertex(drawing, layer, handle++, table_line.tokens[0], table_line.tokens[1]);
                break;
        }
    }
    write_drawing_end(drawing);
}

}  // namespace isodxf
