// The DXF R12 groups both drawings are made of. A group is two lines, its
// code text and its value, each ended by CR LF. The code texts keep the
// exact widths CAD programs of the time wrote (" 100" inside the table
// section, "100" inside text entities).
#pragma once

#include <ostream>
#include <string_view>

namespace isodxf {

void write_group(std::ostream& out, std::string_view code, std::string_view value);
void write_group(std::ostream& out, std::string_view code, double value);
void write_group(std::ostream& out, std::string_view code, long value);

// The comment naming the program, the header section (R12, Windows-1250) and
// the opening of the layer table.
void write_common_header(std::ostream& out);

void write_layer_record(std::ostream& out, long handle, std::string_view name, long colour);

// Closes the layer table and the tables section, writes an empty blocks
// section and opens the entities section.
void write_tables_end(std::ostream& out);

void write_polyline_start(std::ostream& out, std::string_view layer, long handle, bool closed);
void write_vertex(std::ostream& out, std::string_view layer, long handle, std::string_view x,
                  std::string_view y);
void write_vertex(std::ostream& out, std::string_view layer, long handle, double x, double y);
void write_seqend(std::ostream& out, std::string_view layer, long handle);

// A text of height 2 with its insertion point at (x, y).
void write_label(std::ostream& out, long handle, std::string_view layer, double x, double y,
                 std::string_view text);

// Closes the entities section and the drawing.
void write_drawing_end(std::ostream& out);

}  // namespace isodxf
