/*
 * Writes DXF R12 text groups: each writer is a fixed sequence of write_group calls, and each call
 * puts the code and the value on two lines. Doubles are written through real_text, with 8
 * significant digits, and longs in decimal. A drawing is built by calling the writers in order:
 * write_common_header, one write_layer_record per layer, write_tables_end, then the entities
 * (polyline start, vertices and seqend, or labels), and write_drawing_end last. The callers pass
 * in every handle.
 */
#include "dxf_groups.hpp"

#include <string>

#include "numbers.hpp"

namespace isodxf {
namespace {

constexpr std::string_view line_end = "\r\n";
// Written as a 999 comment group at the very start of each drawing.
constexpr std::string_view program_comment = "VELORA-4 isodxf";
// Handle 0 means "no handle" in DXF and readers refuse it. A handle with a
// letter can never meet the entities' handles, which count in decimal.
constexpr std::string_view layer_table_handle = "A";

void write_line(std::ostream& out, std::string_view text) { out << text << line_end; }

}  // namespace

void write_group(std::ostream& out, std::string_view code, std::string_view value) {
    write_line(out, code);
    write_line(out, value);
}

// For example, 650123.456 gives "650123.46" with 8 significant digits.
void write_group(std::ostream& out, std::string_view code, double value) {
    write_group(out, code, real_text(value));
}

// Handles and colours come in as longs; std::to_string writes them in decimal digits only, so they
// can never equal the letter handle of the layer table.
void write_group(std::ostream& out, std::string_view code, long value) {
    write_group(out, code, std::to_string(value));
}

void write_common_header(std::ostream& out) {
    write_group(out, " 999", program_comment);
    write_group(out, "  0", "SECTION");
    write_group(out, "  2", "HEADER");
    write_group(out, "  9", "$ACADVER");
    write_group(out, "  1", "AC1009");
    write_group(out, "  9", "$DWGCODEPAGE");
    write_group(out, "  3", "WIN1250");
    write_group(out, "  0", "ENDSEC");
    write_group(out, "  0", "SECTION");
    write_group(out, "  2", "TABLES");
    write_group(out, "  0", "TABLE");
    write_group(out, "  2", "LAYER");
    write_group(out, "  5", layer_table_handle);
    write_group(out, " 100", "AcDbSymbolTable");
    // Group 70 of a table holds its maximum number of entries, fixed at 10.
    write_group(out, " 70", "10");
}

void write_layer_record(std::ostream& out, long handle, std::string_view name, long colour) {
    write_group(out, "  0", "LAYER");
    // The caller supplies the layer's handle; the sources drawing passes 1, and its entity handles
    // count on from 2.
    write_group(out, "  5", handle);
    write_group(out, " 100", "AcDbSymbolTableRecord");
    write_group(out, " 100", "AcDbLayerTableRecord");
    write_group(out, "  2", name);
    write_group(out, " 70", "0");
    write_group(out, " 62", colour);
    write_group(out, "  6", "CONTINUOUS");
}

void write_tables_end(std::ostream& out) {
    write_group(out, "  0", "ENDTAB");
    write_group(out, "  0", "ENDSEC");
    write_group(out, "  0", "SECTION");
    write_group(out, "  2", "BLOCKS");
    write_group(out, "  0", "ENDSEC");
    write_group(out, "  0", "SECTION");
    write_group(out, "  2", "ENTITIES");
}

void write_polyline_start(std::ostream& out, std::string_view layer, long handle, bool closed) {
    write_group(out, "  0", "POLYLINE");
    write_group(out, "  8", layer);
    write_group(out, "  5", handle);
    // Group 66 set to 1 announces that VERTEX entities follow, up to a SEQEND. The POLYLINE's own
    // 10/20/30 point carries no position and is written as zero.
    write_group(out, " 66", "1");
    write_group(out, " 10", "0.0");
    write_group(out, " 20", "0.0");
    write_group(out, " 30", "0.0");
    // Flag 1 joins the last vertex back to the first; point and area sources are drawn closed,
    // line sources open.
    write_group(out, " 70", closed ? "1" : "0");
}

// The coordinate texts are written unchanged; the double overload below formats its numbers with
// real_text first.
void write_vertex(std::ostream& out, std::string_view layer, long handle, std::string_view x,
                  std::string_view y) {
    write_group(out, "  0", "VERTEX");
    write_group(out, "  8", layer);
    write_group(out, "  5", handle);
    write_group(out, " 10", x);
    write_group(out, " 20", y);
    write_group(out, " 30", "0.0");
}

void write_vertex(std::ostream& out, std::string_view layer, long handle, double x, double y) {
    write_vertex(out, layer, handle, real_text(x), real_text(y));
}

void write_seqend(std::ostream& out, std::string_view layer, long handle) {
    write_group(out, "  0", "SEQEND");
    write_group(out, "  8", layer);
    write_group(out, "  5", handle);
}

void write_label(std::ostream& out, long handle, std::string_view layer, double x, double y,
                 std::string_view text) {
    write_group(out, "  0", "TEXT");
    write_group(out, "  5", handle);
    // The owner handle is the fixed text 1F in every label.
    write_group(out, "330", "1F");
    write_group(out, "100", "AcDbEntity");
    write_group(out, "  8", layer);
    write_group(out, "100", "AcDbText");
    write_group(out, " 10", x);
    write_group(out, " 20", y);
    write_group(out, " 30", "0.0");
    // Height 2, rotation 0 and the ROMANS text style are the same for every label.
    write_group(out, " 40", "2");
    write_group(out, "  1", text);
    write_group(out, " 50", "0");
    write_group(out, "  7", "ROMANS");
    write_group(out, "100", "AcDbText");
}

// Must come after the last entity, because it closes the ENTITIES section that write_tables_end
// opened.
void write_drawing_end(std::ostream& out) {
    write_group(out, "  0", "ENDSEC");
    write_group(out, "  0", "EOF");
}

}  // namespace isodxf
