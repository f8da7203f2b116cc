/*
 * Builds the draft level map in three passes over the receptor grid. The coarse pass computes
 * every crossing of a coarse row line and column line. Each coarse cell is then judged by
 * cell_needs_exact from its four corner levels, the threshold, and whether it holds an obstacle or
 * a source. Cells so judged have all their receptors computed in a second pass. The remaining
 * cells are filled by interpolating their corners' energies, except where a receptor is covered or
 * already computed. Work lists are built in grid order, so they do not depend on the worker count.
 */
#include "draft/draft_map.hpp"

#include <array>

#include "acoustics/bands.hpp"
#include "draft/cell_content.hpp"
#include "draft/refinement.hpp"
#include "model/receptor_layout.hpp"
#include "runs/receptor_cover.hpp"

namespace velora {

namespace {

// Every crossing of a row line with a column line, row by row; this is ascending grid order when
// the lines ascend, as compute_receptors expects.
std::vector<std::size_t> coarse_receptors(const CoarseCells& cells, std::uint64_t columns) {
    std::vector<std::size_t> which;
    which.reserve(cells.row_lines.size() * cells.column_lines.size());
    for (const std::uint64_t row : cells.row_lines) {
        for (const std::uint64_t column : cells.column_lines) {
            which.push_back(static_cast<std::size_t>(row * columns + column));
        }
    }
    return which;
}

// Inclusive receptor rows and columns of one coarse cell; first and last are equal along an axis
// of a single line.
struct Cell {
    std::uint64_t row_first, row_last, column_first, column_last;
};

Cell cell_at(const CoarseCells& cells, std::size_t r, std::size_t c) {
    return {cells.row_lines[r], cells.row_last(r), cells.column_lines[c], cells.column_last(c)};
}

// Order: first row with first then last column, then last row likewise; rows count down from the
// top, as in the layout.
std::array<std::size_t, 4> corner_indexes(const Cell& cell, std::uint64_t columns) {
    return {static_cast<std::size_t>(cell.row_first * columns + cell.column_first),
            static_cast<std::size_t>(cell.row_first * columns + cell.column_last),
            static_cast<std::size_t>(cell.row_last * columns + cell.column_first),
            static_cast<std::size_t>(cell.row_last * columns + cell.column_last)};
}

CellCorners corners_of(const DraftReceptors& receptors, const std::array<std::size_t, 4>& corners) {
    CellCorners result;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t i = corners[k];
        // A covered corner, or one that received no energy, is marked as having no level.
        result.has_level[k] = receptors.covered[i] == 0 && receptors.energies[i] > 0.0;
        result.level_db[k] = level_of(receptors.energies[i]);
    }
    return result;
}

}  // namespace

double draft_level_db(const DraftReceptors& receptors, std::size_t i) {
    // Covered receptors read 0, as the result file holds for them.
    return receptors.covered[i] != 0 ? 0.0 : level_of(receptors.energies[i]);
}

DraftMap compute_draft_map(const Model& model, const DraftSettings& settings,
                           const DraftMethod& method, const DraftProgress& progress) {
    // Tags the caller's progress with its pass; with no callback given, the passes report nothing.
    const auto pass_progress = [&progress](DraftPass pass) -> TaskProgress {
        if (!progress) return {};
        return [&progress, pass](std::size_t done, std::size_t tasks) { progress(pass, done, tasks); };
    };
    const std::uint64_t columns = model.grid.columns;
    DraftMap map;
    map.receptors = lay_out_draft_receptors(model);
    DraftReceptors& receptors = map.receptors;
    if (receptors.positions.empty()) return map;

    const CoarseCells cells{receptor_layout(model.grid), coarse_lines(model.grid.rows, settings.step),
                            coarse_lines(columns, settings.step)};
    // Coarse corners come first, because every cell's decision below needs all four.
    map.counts += compute_receptors(model, method, receptors, coarse_receptors(cells, columns),
                                    settings.worker_count, pass_progress(DraftPass::coarse));

    // Cells to compute receptor by receptor; their shared borders only once,
    // in grid order, so the work list is the same for every thread count.
    const std::vector<bool> holding =
        cells_holding_obstacles_or_sources(model, cells, exact_record_count(model, method));
    // One mark per receptor; a border shared by two exact cells is marked twice but listed once
    // below.
    std::vector<std::uint8_t> wanted(receptors.positions.size(), 0);
    std::vector<bool> interpolated_cell(holding.size(), false);
    for (std::size_t r = 0; r < cells.row_count(); ++r) {
        for (std::size_t c = 0; c < cells.column_count(); ++c) {
            const std::size_t cell_index = r * cells.column_count() + c;
            const Cell cell = cell_at(cells, r, c);
            const CellCorners corners = corners_of(receptors, corner_indexes(cell, columns));
            if (!cell_needs_exact(corners, settings.threshold_db, holding[cell_index])) {
                interpolated_cell[cell_index] = true;
                continue;
            }
            for (std::uint64_t row = cell.row_first; row <= cell.row_last; ++row) {
                for (std::uint64_t column = cell.column_first; column <= cell.column_last; ++column) {
                    wanted[static_cast<std::size_t>(row * columns + column)] = 1;
                }
            }
        }
    }
    std::vector<std::size_t> fine;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // Coarse corners already computed are left out, so no receptor is computed twice and fine
        // stays ascending.
        if (wanted[i] != 0 && receptors.computed[i] == 0) fine.push_back(i);
    }
    map.counts += compute_receptors(model, method, receptors, fine, settings.worker_count,
                                    pass_progress(DraftPass::refinement));

    // A receptor on the border of an interpolated cell gets the same value
    // from either neighbour: along a border only its two corners count.
    for (std::size_t r = 0; r < cells.row_count(); ++r) {
        for (std::size_t c = 0; c < cells.column_count(); ++c) {
            // Only cells judged smooth get here; every receptor of an exact cell was computed
            // above.
            if (!interpolated_cell[r * cells.column_count() + c]) continue;
            const Cell cell = cell_at(cells, r, c);
            const std::array<std::size_t, 4> corners = corner_indexes(cell, columns);
            const std::array<double, 4> corner_energy = {
                receptors.energies[corners[0]], receptors.energies[corners[1]],
                receptors.energies[corners[2]], receptors.energies[corners[3]]};
            // A cell one line thick is interpolated along that line only.
            const auto fraction = [](std::uint64_t offset, std::uint64_t length) {
                // Example: a cell over columns 4..8 puts column 6 at 0.5; a length of 0 gives 0,
                // so only the other axis varies.
                return length == 0 ? 0.0 : static_cast<double>(offset) / static_cast<double>(length);
            };
            for (std::uint64_t row = cell.row_first; row <= cell.row_last; ++row) {
                for (std::uint64_t column = cell.column_first; column <= cell.column_last; ++column) {
                    const std::size_t i = static_cast<std::size_t>(row * columns + column);
                    // Receptors computed by either pass keep their values, including border
                    // receptors shared with an exact cell and covered coarse corners.
                    if (receptors.computed[i] != 0) continue;
                    // Covered exactly as the exact run finds it, whatever the corners say.
                    if (receptor_is_covered(model, receptors.positions[i], receptors.abs_heights_m[i])) {
                        receptors.covered[i] = 1;
                        continue;
                    }
                    // Interpolation works on the corner energies, not on their decibel levels.
                    receptors.energies[i] = interpolate_energy(
                        corner_energy,
                        fraction(column - cell.column_first, cell.column_last - cell.column_first),
                        fraction(row - cell.row_first, cell.row_last - cell.row_first));
                }
            }
        }
    }
    return map;
}

}  // namespace velora
