/*
 * Flags the coarse draft cells that an obstacle edge, a vegetation block edge or a radiating
 * source touches in plan. Plan points become fractional receptor rows and columns. A segment's
 * bounding box picks candidate cells by binary search over the coarse lines. Each candidate is
 * then tested exactly by clipping the segment against its widened rectangle. CellMarker carries
 * the grid and the flags through every ring and source.
 */
#include "draft/cell_content.hpp"

#include <algorithm>
#include <cmath>

#include "runs/radiating_sources.hpp"

namespace velora {

namespace {

// Added on both sides of every range below, so a point on a coarse line, or one rounded just past
// it, counts for the cells on both sides.
constexpr double border_widening = 1e-6;  // in receptor spacings

// Plan position in receptor units: column along x, row down from the top.
struct GridPoint {
    double column = 0.0;
    double row = 0.0;
};

// Example: x_west_m 100, dx_m 10 and x 125 give column 2.5; rows grow southward because y is taken
// from the top edge.
GridPoint to_grid(const ReceptorLayout& layout, Point p) {
    return {(p.x - layout.x_west_m) / layout.dx_m, (layout.y_top_m - p.y) / layout.dy_m};
}

// Liang-Barsky: clips the parameter range [0, 1] of a + t·d against
// low <= coordinate <= high; false once nothing is left.
bool clip(double start, double delta, double low, double high, double& t_in, double& t_out) {
    // A segment parallel to this axis lies either wholly inside the slab, leaving the range
    // untouched, or wholly outside it.
    if (delta == 0.0) return start >= low && start <= high;
    double t_low = (low - start) / delta;
    double t_high = (high - start) / delta;
    // Example: start 0, delta 4, low 1 and high 2 give t from 0.25 to 0.5; a negative delta would
    // make these come out reversed, hence the swap.
    if (t_low > t_high) std::swap(t_low, t_high);
    t_in = std::max(t_in, t_low);
    t_out = std::min(t_out, t_high);
    return t_in <= t_out;
}

bool grid_segment_touches(GridPoint a, GridPoint b, double row_first, double row_last,
                          double column_first, double column_last) {
    double t_in = 0.0;
    double t_out = 1.0;
    // Both axes narrow the same t range, so one stretch of the segment must lie in both slabs at
    // once; a failed column clip skips the row clip.
    return clip(a.column, b.column - a.column, column_first - border_widening,
                column_last + border_widening, t_in, t_out) &&
           clip(a.row, b.row - a.row, row_first - border_widening, row_last + border_widening,
                t_in, t_out);
}

// The cells whose span along one axis meets [low, high] (receptor units):
// [first, last], empty when first > last.
std::pair<std::size_t, std::size_t> cells_meeting(const std::vector<std::uint64_t>& lines,
                                                  double low, double high) {
    if (lines.empty()) return {1, 0};
    low -= border_widening;
    high += border_widening;
    // A single line is one cell of no width, met only when the line lies inside [low, high].
    if (lines.size() == 1) {
        const auto line = static_cast<double>(lines[0]);
        return low <= line && line <= high ? std::pair<std::size_t, std::size_t>{0, 0}
                                           : std::pair<std::size_t, std::size_t>{1, 0};
    }
    // First cell whose far line reaches low; last cell whose near line is <= high.
    const auto far = std::lower_bound(lines.begin() + 1, lines.end(), low,
                                      [](std::uint64_t line, double v) { return static_cast<double>(line) < v; });
    // Example: lines {0, 4, 8}, low 5, high 6: 8 is the first far line at or past 5, so first is
    // 1; no near line exceeds 6, so last is 1, the cell 4..8.
    const std::size_t first = static_cast<std::size_t>(far - (lines.begin() + 1));
    const auto near = std::upper_bound(lines.begin(), lines.end() - 1, high,
                                       [](double v, std::uint64_t line) { return v < static_cast<double>(line); });
    if (near == lines.begin()) return {1, 0};
    const std::size_t last = static_cast<std::size_t>(near - lines.begin()) - 1;
    return {first, last};
}

struct CellMarker {
    const CoarseCells& cells;
    std::vector<bool>& flags;

    void mark_segment(Point a_plan, Point b_plan) {
        const GridPoint a = to_grid(cells.layout, a_plan);
        const GridPoint b = to_grid(cells.layout, b_plan);
        const auto [row_first, row_last] =
            cells_meeting(cells.row_lines, std::min(a.row, b.row), std::max(a.row, b.row));
        const auto [column_first, column_last] = cells_meeting(
            cells.column_lines, std::min(a.column, b.column), std::max(a.column, b.column));
        // The count bound stops a first index equal to the cell count, as when low lies past every
        // line.
        for (std::size_t r = row_first; r <= row_last && r < cells.row_count(); ++r) {
            for (std::size_t c = column_first; c <= column_last && c < cells.column_count(); ++c) {
                const std::size_t cell = r * cells.column_count() + c;
                // Skipping flagged cells saves the test and keeps the plain assignment from
                // turning an earlier true back to false.
                if (flags[cell]) continue;
                flags[cell] = grid_segment_touches(
                    a, b, static_cast<double>(cells.row_lines[r]),
                    static_cast<double>(cells.row_last(r)),
                    static_cast<double>(cells.column_lines[c]),
                    static_cast<double>(cells.column_last(c)));
            }
        }
    }

    void mark_ring(const std::vector<Point>& corners) {
        // An empty ring marks nothing; edges join consecutive corners in their stored order.
        if (corners.size() == 1) mark_segment(corners[0], corners[0]);
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) mark_segment(corners[i], corners[i + 1]);
    }
};

}  // namespace

bool segment_touches_cell(const ReceptorLayout& layout, Point a, Point b, double row_first,
                          double row_last, double column_first, double column_last) {
    return grid_segment_touches(to_grid(layout, a), to_grid(layout, b), row_first, row_last,
                                column_first, column_last);
}

std::vector<bool> cells_holding_obstacles_or_sources(const Model& model, const CoarseCells& cells,
                                                     std::size_t source_records) {
    std::vector<bool> flags(cells.row_count() * cells.column_count(), false);
    if (flags.empty()) return flags;
    CellMarker marker{cells, flags};
    for (const Obstacle& obstacle : model.obstacles) marker.mark_ring(obstacle.corners);
    for (const Obstacle& block : model.vegetation_blocks) marker.mark_ring(block.corners);
    for (std::size_t k = 0; k < source_records && k < model.sources.size(); ++k) {
        const Source& source = model.sources[k];
        if (!is_evaluated(source)) continue;
        if (source.kind == SourceKind::line_element) {
            // Besides its segment, a line element, like every evaluated source, also has its
            // position marked as a point below.
            marker.mark_segment(source.end1, source.end2);
        }
        marker.mark_segment(source.position, source.position);
    }
    return flags;
}

}  // namespace velora
