// Which coarse cells of the draft hold something that bends the level field
// sharply, so that their receptors are computed exactly rather than
// interpolated. Nothing here throws except on allocation failure.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.hpp"
#include "model/plan_types.hpp"
#include "model/receptor_layout.hpp"

namespace velora {

// The coarse cells of a grid: cell (r, c) spans receptor rows
// row_lines[r]..row_last(r) and columns column_lines[c]..column_last(c), its
// corners included; the last line of a cell is the next coarse line. Along
// an axis of a single receptor (a row of receptors along a road, say) there
// is one cell, that line itself.
struct CoarseCells {
    ReceptorLayout layout;
    std::vector<std::uint64_t> row_lines;
    std::vector<std::uint64_t> column_lines;

    std::size_t row_count() const { return cell_count(row_lines); }
    std::size_t column_count() const { return cell_count(column_lines); }
    std::uint64_t row_last(std::size_t r) const { return far_line(row_lines, r); }
    std::uint64_t column_last(std::size_t c) const { return far_line(column_lines, c); }

private:
    static std::size_t cell_count(const std::vector<std::uint64_t>& lines) {
        return lines.size() < 2 ? lines.size() : lines.size() - 1;
    }
    static std::uint64_t far_line(const std::vector<std::uint64_t>& lines, std::size_t k) {
        return lines[lines.size() < 2 ? k : k + 1];
    }
};

// Whether the plan segment a-b touches the closed rectangle of cell
// rows [row_first, row_last] and columns [column_first, column_last] of the
// layout; a point is the segment a-a.
bool segment_touches_cell(const ReceptorLayout& layout, Point a, Point b, double row_first,
                          double row_last, double column_first, double column_last);

// Row by row, one flag per cell: true when the cell holds an obstacle or a
// source. The test, in plan: an edge of any obstacle's ring (building, wall,
// barrier, terrain line or plateau) or of a vegetation block, or a
// radiating source (a point source's position, a
// line element's segment, a barrier's radiating patch), touches the closed
// rectangle spanned by the cell's corner receptors, widened by a millionth
// of a receptor spacing so that rounding never lets a thing on the border
// slip between two cells. A cell lying wholly inside a ring is not flagged
// by this: inside a building its corners are covered, which already forces
// it; on a plateau's top the field is as smooth as elsewhere. Horizontal
// reflectors do not count: over their edges the ground term changes with
// the path's share above them, gradually, and the corner levels show it.
// Only the first `source_records` sources count: the records a draft
// appends stand for elements already there, and a cluster's weighted
// middle may lie where no element is.
std::vector<bool> cells_holding_obstacles_or_sources(const Model& model, const CoarseCells& cells,
                                                     std::size_t source_records);

}  // namespace velora
