// The engine's one in-memory form of an input file and its includes.
//
// The input reader fills the entered fields; obstacle and source preparation
// complete the working fields; the runs only read the model. Nothing here
// throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "acoustics/directivity.hpp"
#include "diagnostics/input_location.hpp"
#include "model/built_once.hpp"
#include "model/plan_types.hpp"
#include "model/spatial_index.hpp"

namespace velora {

// The numeric values are part of the engine's interface (reports print them).
enum class SourceKind : std::int32_t {
    point = 1,
    line = 2,
    line_element = 4,
    facade = 8,
    area = 16,
};

// A corner ring holds `corner_count` distinct corners followed by a copy of
// the first one, so edge i always runs from corners[i] to corners[i + 1].
// A wall is the ring [end 1, end 2, end 1].
struct CornerRing {
    std::uint64_t corner_count = 0;
    std::vector<Point> corners;
};

struct Source {
    std::string id;
    SourceKind kind = SourceKind::point;
    // Elements carry their parent's: the line the user wrote.
    InputLocation origin;
    Point position;
    Point end1;
    Point end2;
    double abs_z = 0.0;
    double rel_height = 0.0;
    double lw = 0.0;  // dB(A): per metre for lines, whole surface for areas
    std::vector<double> band_lw;  // empty or one value per band
    bool has_bands = false;

    std::string building_id;
    std::uint64_t building_side = 0;
    double reduction = 0.0;
    std::vector<double> band_reduction;
    double facade_x = 0.0;
    double facade_y = 0.0;
    double facade_width = 0.0;
    double facade_height = 0.0;

    std::uint64_t corner_count = 0;  // outline of an area source
    std::vector<Point> corners;

    double multi_reflection = 0.0;
    double element_size = 0.0;

    bool has_directivity = false;
    double orientation = 0.0;
    std::vector<DirectivityPair> directivity_pairs;
    std::vector<double> directivity_table;

    float operating_ratio = 100.0f;

    // Where the input wrote this source's sound power and operating ratio, so
    // that a tool can change those numbers in place: token indexes in the
    // source's line (origin), the command name being token 0.
    struct EnteredNumbers {
        std::vector<std::uint16_t> level_tokens;   // the value, or every band value of a spectrum
        std::optional<std::uint16_t> ratio_token;  // the operating ratio as written
        bool ratio_left_out = false;               // the line ended before the ratio
    };
    // Empty for elements, and for a line too long for its indexes to fit.
    EnteredNumbers entered_numbers;

    // Set by source preparation on the elements it makes from one parent.
    bool first_element = false;
    bool last_element = false;
    // A source that never runs (operating ratio 0), and its elements: listed
    // in reports, but they radiate nothing in either calculation mode.
    bool silent = false;

    // The obstacles whose ring holds the source's plan point: sound cannot be
    // led around them, and they reflect nothing of this source. Built on
    // first need by whichever worker comes first.
    BuiltOnce<std::vector<std::size_t>> containing_obstacles;
    // Its group in the spatial index's source groups; none before a run
    // groups the sources.
    std::size_t reflection_group = no_group;
    static constexpr std::size_t no_group = static_cast<std::size_t>(-1);
    // An element's parent: its position in the model's sources, or in its
    // obstacles for the patches a loaded barrier radiates. Both lists only
    // grow at their end, so the position holds for the whole run. The "@e"
    // in an element's id proves nothing: users may type it into their own.
    std::size_t parent = no_parent;
    bool parent_is_barrier = false;
    static constexpr std::size_t no_parent = static_cast<std::size_t>(-1);
};

struct Obstacle {
    std::string id;
    // A wall system carries the origin of the wall it starts from.
    InputLocation origin;
    bool is_wall = false;
    bool is_terrain = false;
    bool is_vegetation = false;
    std::uint64_t corner_count = 0;
    std::vector<Point> corners;
    std::vector<EdgeLine> edge_data;  // entry i for edge i; entry 0 carries no edge
    double height = 0.0;
    double lower_height = 0.0;
    bool has_lower_height = false;
    double terrain_level = 0.0;
    double absorption = 0.0;
    std::string linked_wall_id;
    double reduction = 0.0;
    std::vector<double> band_reduction;
    std::string load_source_id;

    // Working fields of obstacle preparation.
    bool is_wall_system = false;
    double terrain_max = 0.0;
    double top = 0.0;     // absolute top height
    double bottom = 0.0;  // walls: absolute height of the lower edge
    std::int64_t fal_egyikszd = -1;  // walls: the obstacle this wall is joined to
    std::int64_t fal_masikszd = -1;  // walls: the wall joined to this one
    std::int64_t system_index = -1;  // walls: the wall system holding the wall
    BoundingBox bbox;
    double length = 0.0;  // walls: plan length
    std::vector<std::uint64_t> akadaly_index;  // wall systems: the wall behind each edge
};

struct Reflector {
    std::string id;
    InputLocation origin;
    std::uint64_t corner_count = 0;
    std::vector<Point> corners;
    double level = 0.0;
    double absorption = 0.0;
    BoundingBox bbox;
    double abs_height = 0.0;
};

struct ObservationPoint {
    Point position;
    std::string id;
    InputLocation origin;
    double abs_height = 0.0;
    double rel_height = 0.0;
};

struct ReceptorGrid {
    std::uint64_t x_extent = 0;
    std::uint64_t y_extent = 0;
    double dx = 0.0;
    double dy = 0.0;
    std::uint64_t columns = 0;
    std::uint64_t rows = 0;
    std::uint64_t receptor_count = 0;
    double receptor_height = 0.0;
    bool centre_given = false;
    Point centre;
    InputLocation origin;  // of the ZREC line that counts
};

struct CalcSettings {
    bool ground_correction = false;
    double ground_factor = 0.0;
    bool wind_given = false;
    double wind_direction = 0.0;
    double wind_speed = 0.0;
    bool air_absorption = false;
    bool air_params_given = false;
    double temperature = 10.08142;  // with 70 % gives the tabulated 1.93 dB/km at 500 Hz
    double humidity = 70.0;
    double pressure = 1010.0;
    double c0 = 340.0;
    bool csv_detail = false;
    double coord_factor = 0.0;  // 0: not entered, outputs use 1
    int save_interval = 10;     // minutes
    double calc_radius = 100000.0;
    double vegetation_exponent = 0.5;
    bool band_mode = false;
    bool terrain_present = false;
    bool vegetation_present = false;
    bool barrier_loads = false;
};

// Maps an id to the position of the first element entered with it.
class IdIndex {
public:
    // Keeps an existing entry: the first definition of an id wins.
    void insert(const std::string& id, std::size_t position) {
        positions_.try_emplace(id, position);
    }
    std::optional<std::size_t> find(const std::string& id) const {
        auto it = positions_.find(id);
        if (it == positions_.end()) return std::nullopt;
        return it->second;
    }
    bool contains(const std::string& id) const { return positions_.count(id) != 0; }

private:
    std::unordered_map<std::string, std::size_t> positions_;
};

// Values derived once per run from the settings, read by every path.
struct AttenuationTables {
    double alpha_500 = 0.0;  // air absorption at 500 Hz, dB/m
    std::vector<double> alpha_band;  // per band centre, band mode only
    double w_500 = 0.0;  // ground parameter at 500 Hz
    std::vector<double> w_band;  // per band centre, band mode with ground correction
    // The test projects of the ground term run with a fixed share of
    // favourable conditions whatever the wind.
    bool fixed_favourable_share = false;
};

// A warning of the reader or of the preparation, with the line it belongs
// to. The engine prints each as it arises; programs that read in-process
// show them from here. The text is Windows-1250, as printed, without the
// line breaks and blanks around it.
struct InputWarning {
    InputLocation origin;
    std::string message;
};

struct Model {
    std::string project_name;
    std::vector<Source> sources;
    IdIndex source_index;    // point sources only
    std::vector<Obstacle> obstacles;
    IdIndex obstacle_index;  // walls, buildings and terrain levels
    IdIndex wall_links;      // linked id -> the first wall naming it
    std::vector<Obstacle> vegetation_blocks;
    std::vector<Reflector> reflectors;
    std::vector<ObservationPoint> observation_points;
    ReceptorGrid grid;
    CalcSettings settings;
    AttenuationTables tables;
    std::uint64_t input_hash = 0;
    // The same over the input with every source level and operating ratio
    // left out: what a variant of the same site may not change.
    std::uint64_t geometry_hash = 0;
    // The main file and every file it included, as the reader opened them:
    // what a split map checks for edits before merging its bands.
    // Element origins index it.
    std::vector<std::string> input_files;
    std::vector<InputWarning> warnings;
    SpatialIndex spatial;
};

inline bool is_element(const Source& source) { return source.parent != Source::no_parent; }

// Reports and barrier load lists know an element by its parent's id; any
// other source goes by its own.
inline const std::string& parent_id(const Model& model, const Source& source) {
    if (!is_element(source)) return source.id;
    return source.parent_is_barrier ? model.obstacles[source.parent].id
                                    : model.sources[source.parent].id;
}

}  // namespace velora
