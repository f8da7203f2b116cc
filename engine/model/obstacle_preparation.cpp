/*
 * Puts each obstacle ring in counter-clockwise order and derives its box, edge lines, ground level
 * and absolute top, and turns a wall's links into obstacle positions. Linked walls are then walked
 * into wall systems: extra obstacles appended to the same list, whose ring runs out along the
 * chain and back, with akadaly_index naming the wall behind each edge. Every obstacle is prepared
 * before any chain is walked, since the walk reads the links and edge lines that preparation sets.
 */
#include "model/obstacle_preparation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/windows1250.hpp"
#include "diagnostics/check.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/plan_geometry.hpp"

namespace velora {

// Shoelace sum over corners 0 to corner_count - 1; the modulo pairs the last corner with corner 0,
// so the closing copy is not needed. The square (0,0), (1,0), (1,1), (0,1) gives 2.
double ring_signed_area(const std::vector<Point>& corners, std::uint64_t corner_count) {
    double twice_area = 0.0;
    for (std::uint64_t i = 0; i < corner_count; ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corner_count];
        twice_area += a.x * b.y - b.x * a.y;
    }
    return twice_area;
}

void prepare_obstacle(Model& model, Obstacle& obstacle) {
    const std::uint64_t m = obstacle.corner_count;
    if (m == 0) throw located("Akadaly sarokszam nem lehet 0: " + obstacle.id, obstacle.origin);
    // The reader closes every ring with a copy of its first corner.
    VELORA_CHECK(obstacle.corners.size() >= m + 1);
    std::vector<Point>& ring = obstacle.corners;
    // Reversing the first m + 1 entries keeps the closing copy last, since it equals corner 0 and
    // lands in its place.
    if (ring_signed_area(ring, m) < 0.0) std::reverse(ring.begin(), ring.begin() + m + 1);

    obstacle.bbox = {ring[0].x, ring[0].x, ring[0].y, ring[0].y};
    if (!obstacle.is_terrain) {
        // Infinite seeds let the first corner's ground height set both the lowest and the highest
        // level; a terrain level keeps its entered terrain_level.
        obstacle.terrain_level = std::numeric_limits<double>::infinity();
        obstacle.terrain_max = -std::numeric_limits<double>::infinity();
    }
    obstacle.edge_data.assign(m + 1, EdgeLine{});
    for (std::uint64_t i = 1; i <= m; ++i) {
        obstacle.edge_data[i] = make_edge_line(ring[i - 1], ring[i]);
        BoundingBox& box = obstacle.bbox;
        box.x_min = std::min(box.x_min, ring[i].x);
        box.x_max = std::max(box.x_max, ring[i].x);
        box.y_min = std::min(box.y_min, ring[i].y);
        box.y_max = std::max(box.y_max, ring[i].y);
        if (!obstacle.is_terrain) {
            const double level_m = terrain_height(model, ring[i]);
            obstacle.terrain_level = std::min(obstacle.terrain_level, level_m);
            obstacle.terrain_max = std::max(obstacle.terrain_max, level_m);
        }
    }
    // Trees stand where their block is, not on the lowest corner.
    if (obstacle.is_vegetation) obstacle.terrain_level = terrain_height(model, interior_point(ring));
    obstacle.top = obstacle.terrain_level + obstacle.height;

    obstacle.fal_egyikszd = -1;
    obstacle.fal_masikszd = -1;
    if (obstacle.is_wall) {
        obstacle.length = std::hypot(ring[1].x - ring[0].x, ring[1].y - ring[0].y);
        obstacle.bottom = obstacle.terrain_level + obstacle.lower_height;
        // fal_egyikszd becomes the position of the first obstacle entered with the id this wall
        // names, and fal_masikszd that of the first wall naming this one; an id found nowhere
        // leaves -1.
        if (!obstacle.linked_wall_id.empty()) {
            if (const auto linked = model.obstacle_index.find(obstacle.linked_wall_id)) {
                obstacle.fal_egyikszd = static_cast<std::int64_t>(*linked);
            }
        }
        if (const auto linking = model.wall_links.find(obstacle.id)) {
            obstacle.fal_masikszd = static_cast<std::int64_t>(*linking);
        }
        // Cleared so that build_wall_systems, which passes over walls already holding a system,
        // takes up every wall.
        obstacle.system_index = -1;
    }
}

namespace {

using namespace literals;

std::string quoted_id(const Obstacle& obstacle) { return "\"" + obstacle.id + "\""; }

// Follows one chain of walls out along the walls that name each other and
// back along the links each wall makes: a closed two-way ring whose edge i
// lies on the wall akadaly_index[i].
void build_one_system(Model& model, std::size_t first_wall) {
    std::vector<Obstacle>& obstacles = model.obstacles;
    const InputLocation first_origin = obstacles[first_wall].origin;
    // A wall that names another but is named by none cannot open a chain.
    if (obstacles[first_wall].fal_egyikszd != -1 && obstacles[first_wall].fal_masikszd == -1) {
        throw located("Rosszul megadott kapcsolódó fal!"_w, first_origin);
    }
    const std::string system_id = obstacles[first_wall].id + "-szerelt";
    {
        // Walls are reached by position from here on, since this append may move the whole list.
        Obstacle& system = obstacles.emplace_back();
        system.id = system_id;
        system.is_wall_system = true;
        system.origin = first_origin;
    }
    const std::size_t system_position = obstacles.size() - 1;

    // Example: A named by B and B named by C gives corners A0, A1, B1, C1, then C0, B0, A0 on the
    // way back, and walls A, A, B, C, C, B, A; entry i is the wall under edge i, and entry 0 is
    // unused, as in edge_data.
    std::vector<Point> corners = {obstacles[first_wall].corners[0], obstacles[first_wall].corners[1]};
    std::vector<std::uint64_t> walls = {first_wall, first_wall};
    double height_sum_m = obstacles[first_wall].height;
    double absorption_sum_db = obstacles[first_wall].absorption;
    obstacles[first_wall].system_index = static_cast<std::int64_t>(system_position);

    // A wall needs enough corners and at least one prepared edge line; only walls on the way out
    // have corners[1] read, so the last and backward walls need one corner.
    const auto invalid_geometry = [&](std::size_t wall, std::size_t min_points, const char* suffix) {
        const Obstacle& o = obstacles[wall];
        if (o.corners.size() < min_points || o.edge_data.size() < 2) {
            throw located(cat({"Hibás falgeometria a(z) "_w, quoted_id(o), " falnál"_w, suffix}),
                          o.origin);
        }
    };

    std::size_t forward_steps = 0;
    std::size_t current = first_wall;
    while (obstacles[current].fal_masikszd != -1) {
        // A loop of links would otherwise never end; a chain cannot take more steps than there are
        // obstacles.
        if (++forward_steps > obstacles.size()) {
            throw located(cat({"Körkörös fal hivatkozás észlelve a falrendszernél: "_w, system_id}),
                          first_origin);
        }
        const auto next = static_cast<std::uint64_t>(obstacles[current].fal_masikszd);
        if (next >= obstacles.size()) {
            throw located(cat({"Érvénytelen fal index (fal_masikszd): "_w, std::to_string(next),
                               " a(z) ", quoted_id(obstacles[current]), " falnál"_w}),
                          obstacles[current].origin);
        }
        walls.push_back(next);
        current = next;
        invalid_geometry(current, 2, "");
        corners.push_back(obstacles[current].corners[1]);
        height_sum_m += obstacles[current].height;
        absorption_sum_db += obstacles[current].absorption;
        obstacles[current].system_index = static_cast<std::int64_t>(system_position);
    }
    invalid_geometry(current, 1, " (utolsó elem)"_w.data());

    // The turn at the far end: the last wall's first corner, with that wall repeated for the edge
    // crossing back over it.
    corners.push_back(obstacles[current].corners[0]);
    walls.push_back(walls.back());

    // The way back is counted apart: the means below are over the forward
    // chain only.
    std::size_t backward_steps = 0;
    while (obstacles[current].fal_egyikszd != -1) {
        if (++backward_steps > obstacles.size()) {
            throw located(cat({"Körkörös fal hivatkozás észlelve a falrendszernél (hátrafelé): "_w,
                               system_id}),
                          first_origin);
        }
        const auto previous = static_cast<std::uint64_t>(obstacles[current].fal_egyikszd);
        if (previous >= obstacles.size()) {
            throw located(cat({"Érvénytelen fal index (fal_egyikszd): "_w, std::to_string(previous),
                               " a(z) ", quoted_id(obstacles[current]), " falnál"_w}),
                          obstacles[current].origin);
        }
        walls.push_back(previous);
        current = previous;
        invalid_geometry(current, 1, " (hátrafelé)"_w.data());
        corners.push_back(obstacles[current].corners[0]);
    }

    Obstacle& system = obstacles[system_position];
    system.corner_count = corners.size() - 1;
    system.corners = std::move(corners);
    system.akadaly_index = std::move(walls);
    // Only the forward chain counts, the first wall included: three walls of 2, 3 and 4 m give a 3
    // m system.
    const double wall_count = static_cast<double>(forward_steps + 1);
    system.height = height_sum_m / wall_count;
    system.absorption = absorption_sum_db / wall_count;
    system.lower_height = 0.0;
    prepare_obstacle(model, system);
}

}  // namespace

void build_wall_systems(Model& model) {
    // Systems appended on the way are not walls and are passed over.
    for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
        const Obstacle& obstacle = model.obstacles[i];
        // A wall already drawn into an earlier chain holds its system's position and starts no
        // chain of its own.
        if (obstacle.is_wall && obstacle.system_index == -1) build_one_system(model, i);
    }
}

void prepare_obstacles(Model& model) {
    with_error_tag("##8: ", [&] {
        // Every obstacle first, so each wall has its links and edge lines before any chain is
        // walked.
        for (Obstacle& obstacle : model.obstacles) prepare_obstacle(model, obstacle);
        build_wall_systems(model);
        // Vegetation blocks stay apart from the obstacle list and form no systems; the setting
        // records that some were entered.
        if (!model.vegetation_blocks.empty()) {
            model.settings.vegetation_present = true;
            for (Obstacle& block : model.vegetation_blocks) prepare_obstacle(model, block);
        }
    });
}

}  // namespace velora
