// ZFAL, ZEPT, ZMBF, ZNOV and ZVIF: walls, buildings, terrain levels,
// vegetation blocks and horizontal reflecting surfaces.
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "input/commands.hpp"

namespace velora {
using namespace literals;

namespace {

// Upper limit for building, terrain and vegetation heights and reflector levels, in metres.
constexpr double max_height_m = 10000.0;
// Upper limit of the absorption of walls and reflectors, both read as closed ranges from 0.
constexpr double max_absorption_db = 20.0;

// Counts the element, reads its id, sets the message context and starts the
// echo line. The caller appends the element at once: a run that stops on a
// later field still reports what it had read.
std::string begin_element(CommandLine& line, std::int32_t& counter, std::string_view id_name,
                          std::string_view kind_word) {
    // The counter grows before the id is read, so the '#n' of the echo is this element's position
    // among its kind.
    counter += 1;
    const std::string id = line.fields.read_text(id_name);
    line.fields.msg_context = line.element_context(id, kind_word);
    line.echo("#", counter, " ", id, " -> ");
    return id;
}

void print_duplicate_notice(CommandLine& line, std::string_view first, std::string_view second) {
    // A duplicate id only prints this two-line notice, and quiet runs print nothing; the element
    // is still kept and indexed.
    if (line.quiet()) return;
    line.session.out << first;
    end_line(line.session.out);
    line.session.out << second;
    end_line(line.session.out);
}

template <typename Record>
void take_corners(Record& record, CornerRing ring) {
    // corner_count comes from the ring, and the corner vector is moved, not copied.
    record.corner_count = ring.corner_count;
    record.corners = std::move(ring.corners);
}

void read_wall_heights(FieldReader& fields, Obstacle& wall) {
    constexpr std::string_view height_name = "magasság"_w;
    const std::string token = fields.read_token();
    if (token.empty()) fields.fail_missing(height_name);
    // A dash splits the token into lower and upper height, so "2-5" sets lower_height 2 and height
    // 5. Without a dash the token is the height alone, and has_lower_height is not set here.
    const std::size_t dash = token.find('-');
    if (dash == std::string::npos) {
        wall.height = fields.number_from_text(height_name, token);
        return;
    }
    wall.lower_height = fields.number_from_text("alsó magasság"_w, token.substr(0, dash));
    wall.height = fields.number_from_text(height_name, token.substr(dash + 1));
    wall.has_lower_height = true;
}

// ZEPT and ZMBF share their fields; an id beginning "mBf" makes a terrain
// level whichever of the two defined it.
void building_or_terrain(CommandLine& line, bool is_terrain_command) {
    line.echo(line.name, " -> ");
    Model& model = line.model();
    FieldReader& fields = line.fields;
    const std::string id = begin_element(
        line, line.session.counts.obstacle_count,
        is_terrain_command ? "terepszint-azonosító"_w : "épületazonosító"_w,
        is_terrain_command ? "terepszintnél"_w : "épületnél"_w);
    Obstacle& obstacle = model.obstacles.emplace_back();
    obstacle.origin = line.location();
    obstacle.id = id;
    // The open range refuses both 0 and 10000 m.
    obstacle.height = fields.read_number_in("magasság"_w, 0.0, max_height_m, RangeKind::open);
    take_corners(obstacle, fields.read_corners(true));
    // Buildings and terrain levels get absorption 1.0 here; only ZFAL and ZVIF read it from the
    // line.
    obstacle.absorption = 1.0;
    // One edge entry per stored corner plus one, the same count as ZFAL's closed three-point ring
    // for two corners.
    obstacle.edge_data.resize(obstacle.corner_count + 1);

    // compare is case-sensitive: "mBf1" from ZEPT becomes a terrain level, while "MBF1" stays a
    // building.
    if (is_terrain_command || id.compare(0, 3, "mBf") == 0) {
        obstacle.is_terrain = true;
        // For a terrain level the height field is its level, so the value moves to terrain_level
        // and the height becomes 0.
        obstacle.terrain_level = obstacle.height;
        obstacle.height = 0.0;
        model.settings.terrain_present = true;
        line.echo("OK");
        line.end_echo();
    } else if (model.obstacle_index.contains(id)) {
        print_duplicate_notice(
            line, "Ilyen nevű épület már létezik!"_w,
            "Kérjük ellenőrizze, hogy biztos nem okoz-e gondot az esetleges homlokzati forrásoknál!"_w);
    } else {
        fields.echo_ok();
    }
    // Inserted for every building and terrain level, duplicates included, pointing at the element
    // just appended.
    model.obstacle_index.insert(id, model.obstacles.size() - 1);
}

}  // namespace

void command_zfal(CommandLine& line) {
    line.echo(line.name, " -> ");
    Model& model = line.model();
    FieldReader& fields = line.fields;
    const std::string id =
        begin_element(line, line.session.counts.obstacle_count, "falazonosító"_w, "falnál"_w);
    Obstacle& wall = model.obstacles.emplace_back();
    wall.origin = line.location();
    wall.id = id;
    wall.is_wall = true;
    const Point end1 = fields.read_point("1. végpont X-koordinátája"_w, "1. végpont Y-koordinátája"_w);
    const Point end2 = fields.read_point("2. végpont X-koordinátája"_w, "2. végpont Y-koordinátája"_w);
    // The first end point is repeated to close the ring, so corner_count 2 stores three points and
    // edge_data gets three entries.
    wall.corners = {end1, end2, end1};
    wall.corner_count = 2;
    wall.edge_data.resize(3);
    read_wall_heights(fields, wall);
    wall.absorption =
        fields.read_number_in("hangelnyelés"_w, 0.0, max_absorption_db, RangeKind::closed);
    // The linked wall id is an optional last field; an empty token means no link.
    wall.linked_wall_id = fields.read_token();

    if (model.obstacle_index.contains(id)) {
        print_duplicate_notice(
            line, "Ilyen nevű fal már létezik!"_w,
            "Kérem ellenőrizze, hogy biztos nem okoz-e gondot a kapcsolódó falaknál!"_w);
    } else {
        fields.echo_ok();
    }
    const std::string linked_id = wall.linked_wall_id;
    const std::size_t position = model.obstacles.size() - 1;
    // Indexing before the link check is what lets a wall name itself.
    model.obstacle_index.insert(id, position);
    if (!linked_id.empty()) {
        // Only an obstacle entered before, or this wall itself, can be named.
        if (!model.obstacle_index.contains(linked_id)) {
            fields.fail_bad("kapcsolódó falazonosító"_w, linked_id);
        }
        // Keyed by the linked id, with this wall's position in obstacles as the value.
        model.wall_links.insert(linked_id, position);
    }
}

void command_zept(CommandLine& line) { building_or_terrain(line, false); }

void command_zmbf(CommandLine& line) { building_or_terrain(line, true); }

void command_znov(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    const std::string id = begin_element(line, line.session.counts.vegetation_count,
                                         "növénytömb-azonosító"_w, "növénytömbnél"_w);
    // Vegetation blocks are not entered in obstacle_index, so their ids are never checked for
    // duplicates and cannot be named as linked walls.
    Obstacle& block = line.model().vegetation_blocks.emplace_back();
    block.origin = line.location();
    block.id = id;
    block.is_vegetation = true;
    block.height = fields.read_number_in("magasság"_w, 0.0, max_height_m, RangeKind::open);
    take_corners(block, fields.read_corners(true));
    block.edge_data.resize(block.corner_count + 1);
    fields.echo_ok();
}

void command_zvif(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    const std::string id = begin_element(line, line.session.counts.reflector_count,
                                         "felületazonosító"_w, "vízszintes visszaverő felületnél"_w);
    Reflector& reflector = line.model().reflectors.emplace_back();
    reflector.origin = line.location();
    reflector.id = id;
    // Unlike heights, a reflector level may be exactly 0 or 10000 m, since the range is closed.
    reflector.level =
        fields.read_number_in("magassági szint"_w, 0.0, max_height_m, RangeKind::closed);
    reflector.absorption =
        fields.read_number_in("hangelnyelés"_w, 0.0, max_absorption_db, RangeKind::closed);
    // Corners are read after level and absorption, whereas buildings read them right after the
    // height; reflectors get no edge_data.
    take_corners(reflector, fields.read_corners(true));
    fields.echo_ok();
}

}  // namespace velora
