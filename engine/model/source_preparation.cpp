/*
 * Prepares each entered source: its absolute height, operating ratio, bands and directivity, and
 * for lines, facades and areas the elements they break into. Those elements are appended after the
 * entered sources. Each source is worked on as a copy and written back only at the end, so appends
 * can move the list and a skipped or failed source leaves its entry as read. Errors are thrown as
 * VLError and get the source's origin added on the way out. Element counts are checked against
 * their bounds before any element of a source is made.
 */
#include "model/source_preparation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "acoustics/spectrum.hpp"
#include "common/number_text.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/check.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/input_warnings.hpp"
#include "model/operating_ratio.hpp"
#include "model/plan_geometry.hpp"
#include "model/source_directivity.hpp"

namespace velora {
using namespace literals;

namespace {

// Facade elements radiate from just outside the wall (to the right of the
// side's direction, which is outside a counter-clockwise ring).
constexpr double facade_offset_m = 0.1;
// Cell size of an area source when neither it nor a grid gives one.
constexpr double fallback_cell_m = 1.0;

// Called here only with patch areas and element counts, both positive where it is used.
double db_of_ratio(double ratio) { return 10.0 * std::log10(ratio); }

// The elements follow the entered sources in the list, so those made so far
// are the ones past the first `entered`.
void refuse_if_too_many(const Model& model, std::size_t entered, const Source& source,
                        double element_count) {
    // The single source's bound is checked first, so that message names the source.
    if (element_count > max_elements_per_source) {
        throw VLError(cat({"A(z) \"", source.id, "\" forrás "_w, format_bound(element_count),
                           " elemre bomlana, ami több a kezelhető "_w,
                           format_bound(max_elements_per_source), " elemnél, kérem javítsa!"_w}));
    }
    // Many large sources together would exhaust memory just as one huge one.
    const double total = static_cast<double>(model.sources.size() - entered) + element_count;
    // Elements made so far are the records past `entered`: with 50 entered, 120 records in the
    // list and 30 new elements, the total is 70 + 30 = 100.
    if (total > max_elements_total) {
        throw VLError(cat({"A források együtt "_w, format_bound(total),
                           " elemre bomlanának, ami több a kezelhető "_w,
                           format_bound(max_elements_total), " elemnél, kérem javítsa!"_w}));
    }
}

// Room for `count` more elements without giving up the vector's doubling:
// an exact reserve per source would copy the whole list once per source.
// Never beyond what the bound on all elements lets the list hold.
void reserve_elements(Model& model, std::size_t entered, std::size_t count) {
    // Example: size 100, capacity 100, count 10 gives needed 110 and a reserve of max(110,
    // min(200, most)), so the list still roughly doubles.
    const std::size_t needed = model.sources.size() + count;
    if (needed <= model.sources.capacity()) return;
    const auto most = entered + static_cast<std::size_t>(max_elements_total);
    model.sources.reserve(std::max(needed, std::min(2 * model.sources.capacity(), most)));
}

// A fresh record rather than a copy of the parent, whose kind, outline and
// link are no element's; named by the parent's id and its running number.
Source& append_element(Model& model, const Source& parent, std::size_t parent_position,
                       std::size_t number) {
    // The parent passed in is the caller's copy, not an entry of the list, so a reallocation here
    // cannot leave it dangling.
    Source& element = model.sources.emplace_back();
    // Numbers run from 1, so the third element of "P" is "P@e3".
    element.id = parent.id + "@e" + std::to_string(number);
    element.parent = parent_position;
    element.origin = parent.origin;
    element.first_element = number == 1;
    element.silent = parent.silent;
    return element;
}

void mark_last_element(Model& model, std::size_t elements_made) {
    // Only the final record appended for this source gets the flag; with none made, no record is
    // touched.
    if (elements_made > 0) model.sources.back().last_element = true;
}

void prepare_point(Model& model, Source& source) {
    // Ground under the point plus the entered height.
    source.abs_z = terrain_height(model, source.position) + source.rel_height;
    if (source.has_directivity) build_directivity_table(source);
}

// Returns false for a line of zero length, which is skipped with a notice.
bool prepare_line(Model& model, Source& source, std::size_t source_position, std::size_t entered,
                  std::ostream& out) {
    const Point p1 = source.end1;
    const Point p2 = source.end2;
    // The line's own position is its midpoint, and its height is taken from the ground there.
    source.position = {(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
    source.abs_z = terrain_height(model, source.position) + source.rel_height;

    const double length_m = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // The length over the element size, with half a metre added, truncated: 10 m with 2 m elements
    // gives trunc(5.25) = 5, while 0.3 m with 1 m elements gives 0 and is refused.
    const double count = std::trunc((length_m + 0.5) / source.element_size);
    if (count < 1.0) {
        const std::string notice =
            cat({"Hibás adatbevitel: a(z) '"_w, source.id, "' vonalforrás hossza zérus!"_w});
        out << notice;
        end_line(out);
        // The notice goes both to the output stream and to the model's kept warnings.
        keep_warning(model, source.origin, notice);
        return false;
    }
    // Checked before reserving or appending, so a refused line adds nothing to the list.
    refuse_if_too_many(model, entered, source, count);
    const auto n = static_cast<std::size_t>(count);
    reserve_elements(model, entered, n);
    const auto along = [&](double fraction) {
        return Point{p1.x + fraction * (p2.x - p1.x), p1.y + fraction * (p2.y - p1.y)};
    };
    // Element i spans fractions (i - 1)/n to i/n of the line and radiates from its middle: with n
    // = 4, element 2 spans 0.25 to 0.5 and sits at 0.375.
    for (std::size_t i = 1; i <= n; ++i) {
        Source& element = append_element(model, source, source_position, i);
        element.kind = SourceKind::line_element;
        element.end1 = along(static_cast<double>(i - 1) / static_cast<double>(n));
        element.position = along((static_cast<double>(i) - 0.5) / static_cast<double>(n));
        element.end2 = along(static_cast<double>(i) / static_cast<double>(n));
        element.rel_height = source.rel_height;
        element.abs_z = terrain_height(model, element.position) + element.rel_height;
        // Each element carries the whole line's level, unchanged by the count.
        element.lw = source.lw;
        element.band_lw = source.band_lw;
        element.has_bands = source.has_bands;
        element.multi_reflection = source.multi_reflection;
    }
    mark_last_element(model, n);
    return true;
}

void prepare_facade(Model& model, Source& source, std::size_t source_position, std::size_t entered) {
    // An id that is not found is an input error; a found position beyond the obstacle list is an
    // internal one.
    const std::optional<std::size_t> building_position = model.obstacle_index.find(source.building_id);
    if (!building_position) {
        throw VLError(cat({"A(z) \"", source.id,
                           "\" homlokzati forrásnál hibás épületazonosító lett megadva: \""_w,
                           source.building_id, "\n"}));
    }
    if (*building_position >= model.obstacles.size()) {
        throw VLError(cat({"BELSŐ HIBA: épület index túlcsordult a(z) \""_w, source.id, "\" forrásnál"_w}));
    }
    const Obstacle& building = model.obstacles[*building_position];
    const std::uint64_t side = source.building_side;
    // The reader takes sides from 1 on.
    VELORA_CHECK(side >= 1);
    const std::string side_text = std::to_string(side);
    // A ring holds corner_count corners plus the closing copy, so after this test corners[side] is
    // always in range.
    if (side > building.corner_count) {
        throw VLError(cat({"A(z) \"", source.id, "\" homlokzati forrásnál a megadott \""_w,
                           building.id, "\" épület "_w, side_text, ". oldala nem létezik.\n"_w}));
    }
    // Side k runs from corner k - 1 to corner k, as every ring edge does.
    const Point from = building.corners[side - 1];
    const Point to = building.corners[side];
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double side_length_m = std::hypot(dx, dy);
    if (side_length_m == 0.0) {
        throw VLError(cat({"A(z) \"", building.id, "\" épület "_w, side_text,
                           ". oldalának hossza 0, "_w,
                           "ami azt jelenti, hogy van egy felesleges sarokpont: "_w,
                           std::to_string(side + 1), "\n"}));
    }
    // Every element stands on the building's terrain level, whatever the ground outside the wall.
    const double ground_m = building.terrain_level;
    source.abs_z = ground_m;

    // Whole metres per column and row, rounded up: a width of 2.5 m gives 3 columns.
    const double columns = std::ceil(source.facade_width);
    const double rows = std::ceil(source.facade_height);
    refuse_if_too_many(model, entered, source, columns * rows);
    const auto nw = static_cast<std::size_t>(columns);
    const auto nh = static_cast<std::size_t>(rows);
    // The last column and row take what is left of the width and height.
    const auto part = [](double size_m, std::size_t index, std::size_t count) {
        // With a width of 2.5 m the last column is 0.5 m wide and the others 1 m; a whole-number
        // width leaves every part at 1.
        const double rest_m = size_m - std::floor(size_m);
        return (index == count - 1 && rest_m > 0.0) ? rest_m : 1.0;
    };

    const bool band_mode = model.settings.band_mode;
    if (band_mode && source.band_reduction.empty()) {
        // In band mode, a source without per-band reductions uses its single reduction in all 31
        // bands.
        source.band_reduction.assign(31, source.reduction);
    }
    reserve_elements(model, entered, nw * nh);
    for (std::size_t i = 0; i < nw; ++i) {
        const double width_m = part(source.facade_width, i, nw);
        // t is the fraction along the side at the column's middle: the offset facade_x, plus the
        // whole columns before it, plus half this column.
        const double t = (source.facade_x + static_cast<double>(i) + width_m / 2.0) / side_length_m;
        // Adding (dy, -dx)·0.1/L moves the point 0.1 m to the right of the side's direction.
        const Point position = {from.x + t * dx + facade_offset_m / side_length_m * dy,
                                from.y + t * dy - facade_offset_m / side_length_m * dx};
        for (std::size_t j = 0; j < nh; ++j) {
            const double height_m = part(source.facade_height, j, nh);
            // Numbered column by column with rows fastest, so column i, row j is element i·nh + j
            // + 1.
            Source& element = append_element(model, source, source_position, i * nh + j + 1);
            element.kind = SourceKind::point;
            element.position = position;
            // The height above the building's ground, so the ground term sees
            // a patch up the wall where it is.
            element.rel_height = source.facade_y + static_cast<double>(j) + height_m / 2.0;
            element.abs_z = ground_m + element.rel_height;
            element.building_id = source.building_id;
            element.building_side = source.building_side;
            // The patch's area as a level: a 0.5 m × 1 m patch gives about -3 dB, a full 1 m²
            // patch 0 dB.
            const double patch_db = db_of_ratio(width_m * height_m);
            // The source's level less 6 dB and its reduction, plus 3 dB, shifted by the patch area
            // term.
            element.lw = patch_db + (source.lw - 6.0 - source.reduction) + 3.0;
            if (band_mode) {
                element.band_lw.resize(31);
                for (std::size_t k = 0; k < 31; ++k) {
                    element.band_lw[k] =
                        patch_db + (source.band_lw[k] - 6.0 - source.band_reduction[k]) + 3.0;
                }
                element.has_bands = true;
            }
        }
    }
    mark_last_element(model, nw * nh);
}

void prepare_area(Model& model, Source& source, std::size_t source_position, std::size_t entered,
                  std::ostream& out) {
    const std::vector<Point>& ring = source.corners;
    const std::uint64_t m = source.corner_count;
    // The box sets the cell grid; the ground under the m corners sets the source's own height.
    const BoundingBox box = bounding_box(ring);
    double lowest_m = std::numeric_limits<double>::infinity();
    double highest_m = -std::numeric_limits<double>::infinity();
    for (std::uint64_t i = 0; i < m; ++i) {
        const double level_m = terrain_height(model, ring[i]);
        lowest_m = std::min(lowest_m, level_m);
        highest_m = std::max(highest_m, level_m);
    }
    // The mean of the lowest and highest ground under the corners, plus the entered height.
    source.abs_z = (lowest_m + highest_m) / 2.0 + source.rel_height;

    double cell_x_m = source.element_size;
    double cell_y_m = source.element_size;
    // A zero element size borrows the grid's spacing.
    if (source.element_size == 0.0) {
        cell_x_m = model.grid.dx;
        cell_y_m = model.grid.dy;
    }
    if (!(cell_x_m > 0.0 && cell_y_m > 0.0)) {
        // Without a grid there is no spacing to borrow, and a zero cell would
        // never finish covering the surface.
        cell_x_m = cell_y_m = fallback_cell_m;
        const std::string warning =
            cat({"FIGYELEM: a(z) "_w, source.id,
                 " vízszintes felületi forrásnak nincs elemmérete és receptorháló sincs megadva, "
                 "ezért 1 m-es cellákra bontom."_w});
        out << warning;
        end_line(out);
        keep_warning(model, source.origin, warning);
    }
    // The cells cover the box widened by 1 m on each side and rounded up: a box 3.2 m wide gives a
    // 6 m span.
    const double span_x_m = std::ceil(box.x_max - box.x_min) + 2.0;
    const double span_y_m = std::ceil(box.y_max - box.y_min) + 2.0;
    // Used only for the bound check; the loops below decide how many elements are actually made.
    const double columns = std::ceil(span_x_m / cell_x_m);
    const double rows = std::ceil(span_y_m / cell_y_m);
    refuse_if_too_many(model, entered, source, columns * rows);

    // Elements are found again by index later, since appending can move the list.
    const std::size_t first_element = model.sources.size();
    std::size_t made = 0;
    // With a 6 m span and 2 m cells, columns start at x_min - 1 and their centres fall at x_min,
    // x_min + 2 and x_min + 4.
    for (double row = 0; row * cell_y_m < span_y_m; ++row) {
        for (double column = 0; column * cell_x_m < span_x_m; ++column) {
            const Point candidate = {box.x_min - 1.0 + column * cell_x_m + cell_x_m / 2.0,
                                     box.y_min - 1.0 + row * cell_y_m + cell_y_m / 2.0};
            // A cell makes no element when its centre lies outside the ring, or inside an obstacle
            // at the element's own height.
            if (!inside_ring(candidate, ring)) continue;
            const double z_m = terrain_height(model, candidate) + source.rel_height;
            if (covering_obstacles(model, candidate, z_m)) continue;
            Source& element = append_element(model, source, source_position, ++made);
            element.kind = SourceKind::point;
            element.position = candidate;
            element.rel_height = source.rel_height;
            element.abs_z = z_m;
        }
    }
    // An area with no cell inside gives no elements and sets no last-element flag.
    if (made == 0) return;
    // The level is shared evenly among the elements, with 3 dB added: 100 elements each get lw -
    // 20 + 3 = lw - 17 dB.
    const double share_db = -db_of_ratio(static_cast<double>(made)) + 3.0;
    const bool band_mode = model.settings.band_mode;
    for (std::size_t e = first_element; e < model.sources.size(); ++e) {
        Source& element = model.sources[e];
        element.lw = source.lw + share_db;
        if (band_mode) {
            element.band_lw.resize(31);
            for (std::size_t k = 0; k < 31; ++k) element.band_lw[k] = source.band_lw[k] + share_db;
            element.has_bands = true;
        }
    }
    mark_last_element(model, made);
}

// Errors name the source; prepare_source adds the line it was entered on.
void prepare_entered_source(Model& model, std::size_t position, std::size_t entered,
                            std::ostream& out) {
    // A copy, so elements appended to the list cannot invalidate the record being worked on, and a
    // skipped line leaves the entry as it was read.
    Source source = model.sources[position];
    // apply_operating_ratio changes only the levels and not the ratio, so this test sees the
    // entered value.
    source.silent = source.operating_ratio == 0.0f;
    // Applied before the spread to bands, so spread bands come from the corrected level.
    apply_operating_ratio(source);
    if (model.settings.band_mode && source.band_lw.empty()) {
        const Spectrum bands = spread_to_bands(source.lw);
        source.band_lw.assign(bands.begin(), bands.end());
        source.has_bands = true;
    }
    switch (source.kind) {
        case SourceKind::point:
            prepare_point(model, source);
            break;
        case SourceKind::line:
            // The local copy, with its ratio already applied, is dropped, and the entry keeps its
            // entered state.
            if (!prepare_line(model, source, position, entered, out)) return;  // left as it was read
            break;
        case SourceKind::facade:
            prepare_facade(model, source, position, entered);
            break;
        case SourceKind::area:
            prepare_area(model, source, position, entered, out);
            break;
        // line_element records get only the ratio and the bands.
        case SourceKind::line_element:
            break;
    }
    // Written back after the elements are appended, so this position holds the prepared parent.
    model.sources[position] = std::move(source);
}

}  // namespace

void prepare_source(Model& model, std::size_t position, std::size_t entered, std::ostream& out) {
    try {
        prepare_entered_source(model, position, entered, out);
    } catch (VLError& error) {
        // The entry at `position` is still the one read, because the copy is written back only on
        // success.
        error.locate(model.sources[position].origin);
        throw;
    }
}

void prepare_sources(Model& model, std::ostream& out) {
    // Taken before the loop, so only the entered sources are prepared and the elements appended
    // meanwhile are not visited. It is also the boundary from which the element bounds and
    // reserves count.
    const std::size_t entered = model.sources.size();
    for (std::size_t position = 0; position < entered; ++position) {
        prepare_source(model, position, entered, out);
    }
}

void apply_operating_ratio(Source& source) noexcept {
    const double ratio_percent = source.operating_ratio;
    // 100 % or more leaves the levels as they are.
    if (ratio_percent >= 100.0) return;
    if (ratio_percent == 0.0) {
        // A source that does not run gets level 0 in its total and in every band.
        source.lw = 0.0;
        for (double& level_db : source.band_lw) level_db = 0.0;
        return;
    }
    // The field reader keeps the ratio within 0..100; anything else below
    // 100 (a negative or NaN ratio) has no meaningful correction.
    if (!(ratio_percent > 0.0)) return;
    const double correction_db = operating_ratio_db(ratio_percent);
    source.lw += correction_db;
    // Bands are corrected only when there is a full set of them; a band list of any other size is
    // left as it is.
    if (source.band_lw.size() == band_count) {
        for (double& level_db : source.band_lw) level_db += correction_db;
    }
}

}  // namespace velora
