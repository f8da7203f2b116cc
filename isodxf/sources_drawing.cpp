/*
 * Writes the sources drawing: the common header with one layer, then a polyline and a TEXT label
 * with its id for each recognised source line, plus a console line per source. One handle counter
 * starts at 2, after the layer's handle 1. It is passed by reference through every draw function
 * and goes up by one for each POLYLINE, VERTEX, SEQEND and TEXT, so handles stay unique and follow
 * the writing order. The first token of a line picks the kind and the second is the id; lines with
 * any other command are passed over without a message.
 */
#include "sources_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "bad_conversion.hpp"
#include "console.hpp"
#include "dxf_groups.hpp"
#include "numbers.hpp"
#include "text_lines.hpp"
#include "texts.hpp"

namespace isodxf {
namespace {

constexpr std::string_view layer = "forrasok";
constexpr long layer_colour = 2;  // yellow
constexpr double pi = 3.14159265359;
// The circle is drawn as 16 vertices 22.5 degrees apart, which together make a full turn.
constexpr int circle_vertices = 16;

using Tokens = std::vector<std::string_view>;

struct Corner {
    double x = 0;
    double y = 0;
};

BadConversion bad_line(std::string_view line) {
    return BadConversion(std::string(texts::bad_line_start) + std::string(line) + "'");
}

// The point source's sound power stands for its size: a circle of that
// radius, at least 1 m so that a quiet source stays visible.
void draw_point_source(const Tokens& tokens, std::ostream& drawing, std::ostream& console,
                       long& handle) {
    // Tokens: command, id, x, y, tokens[4], then the radius value; draw_line has already made sure
    // there are at least six.
    const double x = number_of(tokens[2]);
    const double y = number_of(tokens[3]);
    const double r = number_of(tokens[5]);
    console << texts::point_source << tokens[1] << " X=" << real_text(x) << " Y=" << real_text(y)
            << " R=" << real_text(r);
    // For example, r = 0.3 draws a circle of radius 1, while the console still shows R=0.3.
    const double radius = std::max(1.0, r);
    write_polyline_start(drawing, layer, handle++, true);
    for (int i = 0; i < circle_vertices; ++i) {
        // i = 4 gives 90 degrees, which puts the vertex at (x, y + radius).
        const double angle = i * 22.5 * pi / 180.0;
        write_vertex(drawing, layer, handle++, x + std::cos(angle) * radius,
                     y + std::sin(angle) * radius);
    }
    write_seqend(drawing, layer, handle++);
    write_label(drawing, handle++, layer, x, y, tokens[1]);
    end_line(console);
}

// The label sits 1 m north-east of the first corner, off the outline.
void draw_area_source(const Tokens& tokens, long corner_count, std::ostream& drawing,
                      std::ostream& console, long& handle) {
    std::vector<Corner> corners;
    // Corners start at token 3 as x, y pairs: corner i reads tokens 3+2i and 4+2i, so three
    // corners use tokens up to 8.
    for (long i = 0; i < corner_count; ++i) {
        corners.push_back({number_of(tokens[3 + 2 * i]), number_of(tokens[4 + 2 * i])});
    }
    console << texts::area_source << tokens[1] << " ";
    write_polyline_start(drawing, layer, handle++, true);
    for (const Corner& corner : corners) {
        console << "  X=" << real_text(corner.x) << " Y=" << real_text(corner.y);
        end_line(console);
        write_vertex(drawing, layer, handle++, corner.x, corner.y);
    }
    write_seqend(drawing, layer, handle++);
    // corners is never empty here, because draw_line refuses a corner count below 1.
    write_label(drawing, handle++, layer, corners.front().x + 1, corners.front().y + 1, tokens[1]);
    end_line(console);
}

void draw_line_source(const Tokens& tokens, bool facade, std::ostream& drawing,
                      std::ostream& console, long& handle) {
    const double x1 = number_of(tokens[2]);
    const double y1 = number_of(tokens[3]);
    const double x2 = number_of(tokens[4]);
    const double y2 = number_of(tokens[5]);
    // FFF only changes the console text; the drawing is the same open polyline with two vertices.
    console << (facade ? texts::facade_source : texts::line_source) << tokens[1]
            << " X1=" << real_text(x1) << " Y1=" << real_text(y1) << " X2=" << real_text(x2)
            << " Y2=" << real_text(y2);
    write_polyline_start(drawing, layer, handle++, false);
    write_vertex(drawing, layer, handle++, x1, y1);
    write_vertex(drawing, layer, handle++, x2, y2);
    write_seqend(drawing, layer, handle++);
    write_label(drawing, handle++, layer, x1, y1, tokens[1]);
    end_line(console);
}

// The old command names (POF, VFF, VOF, FFF) come from input files written
// before the current format and are drawn like their successors.
void draw_line(std::string_view line, std::ostream& drawing, std::ostream& console, long& handle) {
    const Tokens tokens = split_tokens(line);
    // Each recognised command needs at least the id after it.
    if (tokens.size() < 2) throw bad_line(line);
    const std::string_view command = tokens[0];
    if (command == "POF" || command == "ZPOF") {
        if (tokens.size() < 6) throw bad_line(line);
        draw_point_source(tokens, drawing, console, handle);
    } else if (command == "VFF" || command == "ZVFF") {
        if (tokens.size() < 3) throw bad_line(line);
        const long corner_count = integer_of(tokens[2]);
        // Counts the complete pairs after the count token: 9 tokens give (9 - 3) / 2 = 3, so a
        // stated count of 4 is refused.
        const long corners_given = static_cast<long>((tokens.size() - 3) / 2);
        // A count of 0, a negative count, an unreadable count (integer_of then gives 0) and a
        // count above the pairs given all refuse the line.
        if (corner_count < 1 || corner_count > corners_given) throw bad_line(line);
        draw_area_source(tokens, corner_count, drawing, console, handle);
    } else if (command == "FFF" || command == "VOF" || command == "ZVOF") {
        if (tokens.size() < 6) throw bad_line(line);
        // Only FFF gets the facade text on the console; VOF and ZVOF are reported as line sources.
        draw_line_source(tokens, command == "FFF", drawing, console, handle);
    }
}

}  // namespace

void write_sources_drawing(const std::vector<std::string>& input_lines, std::ostream& drawing,
                           std::ostream& console) {
    write_common_header(drawing);
    write_layer_record(drawing, 1, layer, layer_colour);
    write_tables_end(drawing);
    console << texts::searching_sources;
    end_line(console);

    // Handle 1 belongs to the layer record written above.
    long handle = 2;
    for (const std::string& line : input_lines) {
        // A line of one byte cannot hold a command; blank lines are layout.
        if (line.size() < 2 || is_blank(line) || is_comment(line)) continue;
        draw_line(line, drawing, console, handle);
    }
    write_drawing_end(drawing);
}

}  // namespace isodxf
