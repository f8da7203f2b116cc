// ZREC and ZVIP: the receptor grid and the observation points.
#include "common/number_text.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/commands.hpp"
#include "model/grid_size.hpp"

namespace velora {
using namespace literals;

namespace {

// Largest grid extent along X or Y, in metres; the open range also refuses 0.
constexpr double max_extent_m = 1000000.0;
constexpr double max_spacing_m = 1000.0;
constexpr double max_height_m = 10000.0;

}  // namespace

void command_zrec(CommandLine& line) {
    InputCounts& counts = line.session.counts;
    if (counts.has_grid) return;  // only the first grid of the input counts

    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    ReceptorGrid& grid = line.model().grid;
    grid.origin = line.location();
    // The extents are read as integers in the open range (0, 1000000), so the cast to unsigned
    // never sees a negative value.
    grid.x_extent = static_cast<std::uint64_t>(
        fields.read_integer_in("X-kiterjedés"_w, 0, max_extent_m, RangeKind::open));
    grid.y_extent = static_cast<std::uint64_t>(
        fields.read_integer_in("Y-kiterjedés"_w, 0, max_extent_m, RangeKind::open));
    grid.dx = fields.read_number_in("X-rec.ponttávolság"_w, 0, max_spacing_m, RangeKind::open);
    grid.dy = fields.read_number_in("Y-rec.ponttávolság"_w, 0, max_spacing_m, RangeKind::open);
    // Receptor counts per axis follow from extent and spacing; rows are needed at once for the
    // row-range check below.
    grid.columns = receptors_along(static_cast<double>(grid.x_extent), grid.dx);
    grid.rows = receptors_along(static_cast<double>(grid.y_extent), grid.dy);

    const RunOptions& options = line.session.options;
    // Rows are numbered from 0: with 11 rows the last row an option may name is 10, and naming 11
    // stops the run with 10 in the message.
    if (options.row_range_given && static_cast<std::uint64_t>(options.row_last) > grid.rows - 1) {
        throw VLError(cat({"STOP: A legnagyobb megadható receptorháló sorszám elosztott számításhoz: "_w,
                           std::to_string(grid.rows - 1)}));
    }
    grid.receptor_height =
        fields.read_number_in("észlelési magasság"_w, 0, max_height_m, RangeKind::closed);
    // The centre is optional: it is read only if the line has words left.
    grid.centre_given = fields.has_tokens();
    if (grid.centre_given) {
        grid.centre = fields.read_point("középpont X-koordinátája"_w, "középpont Y-koordinátája"_w);
    }
    fields.echo_ok();
    counts.has_grid = true;
}

void command_zvip(CommandLine& line) {
    line.echo(line.name, " -> ");
    InputCounts& counts = line.session.counts;
    FieldReader& fields = line.fields;
    // The counter grows before any field is read, but the '#n' echo is printed only after all
    // fields have been read.
    counts.observation_point_count += 1;
    const std::string id = fields.read_text("vizsgálatipont-azonosító"_w);
    ObservationPoint& point = line.model().observation_points.emplace_back();
    point.id = id;
    point.origin = line.location();
    fields.msg_context = line.element_context(id, "vizsgálati pontnál"_w);
    point.position = fields.read_point("X-koordináta"_w, "Y-koordináta"_w);
    point.rel_height =
        fields.read_number_in("relatív magasság"_w, 0, max_height_m, RangeKind::closed);
    line.echo("#", counts.observation_point_count, " ", id, " -> ");
    fields.echo_ok();
    // Set only once the whole line has been read.
    counts.has_observation_point = true;
}

}  // namespace velora
