#include "runs/barrier_loads.hpp"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/plan_geometry.hpp"
#include "propagation/evaluate_pair.hpp"

namespace velora {
using namespace literals;

namespace {

// The receiver in front of a patch and the radiating element behind it sit
// this far from the wall's axis.
constexpr double wall_offset_m = 0.05;

std::vector<std::string> named_ids(const std::string& text) {
    std::vector<std::string> ids;
    std::istringstream stream(text);
    for (std::string id; std::getline(stream, id, ';');) ids.push_back(id);
    return ids;
}

// Copies, since the barrier's own elements are appended to the same list.
// A name picks the source of that id and every element split from it.
// `positions` receives where each one stands in the model's sources.
std::vector<Source> selected_sources(const Model& model, const Obstacle& barrier,
                                     std::vector<std::size_t>& positions) {
    std::vector<Source> selected;
    for (const std::string& name : named_ids(barrier.load_source_id)) {
        bool found = false;
        for (std::size_t s = 0; s < model.sources.size(); ++s) {
            const Source& source = model.sources[s];
            if (source.id == name || parent_id(model, source) == name) {
                selected.push_back(source);
                positions.push_back(s);
                found = true;
            }
        }
        if (!found) {
            throw located(cat({"A(z) \"", barrier.id, "\" zajgátló falnál megadott \""_w, name,
                               "\" zajforrás nem található! \"\n"_w}),
                          barrier.origin);
        }
    }
    return selected;
}

// The plan point the incident sound comes from: the first selected source
// that radiates itself (parents of elements have no position of their own).
const Source* first_radiating(const std::vector<Source>& selected) {
    for (const Source& source : selected) {
        if (source.kind == SourceKind::point || source.kind == SourceKind::line_element) return &source;
    }
    return nullptr;
}

double part_size(double size_m, std::size_t index, std::size_t count) {
    const double rest_m = size_m - std::floor(size_m);
    return (index == count - 1 && rest_m > 0.0) ? rest_m : 1.0;
}

// Unit vector from the patch centre towards the source; the wall's normal on
// the source's side when the two coincide in plan.
Point towards_source(const Point& centre, const Point& source, const Point& axis) {
    const double dx = source.x - centre.x;
    const double dy = source.y - centre.y;
    const double distance = std::hypot(dx, dy);
    if (distance > 1e-9) return {dx / distance, dy / distance};
    const double axis_length = std::hypot(axis.x, axis.y);
    if (axis_length == 0.0) return {1.0, 0.0};
    return {-axis.y / axis_length, axis.x / axis_length};
}

void radiate_barrier(Model& model, std::size_t barrier_position, const RunOptions& options,
                     ScreeningContext& scratch, std::ostream& out, BarrierLoadObserver* observer) {
    const Obstacle barrier = model.obstacles[barrier_position];
    const bool quiet = options.quiet();
    if (!quiet) {
        out << barrier.id << ":  ";
        out.flush();
    }
    std::vector<std::size_t> positions;
    const std::vector<Source> selected = selected_sources(model, barrier, positions);
    const Source* incident_from = first_radiating(selected);
    if (incident_from == nullptr) {
        if (!quiet) {
            out << "nincs megadva zajforrás, a fal nem sugároz"_w;
            end_line(out);
        }
        return;
    }

    const bool band_mode = model.settings.band_mode;
    const Point p0 = barrier.corners[0];
    const Point axis = {barrier.corners[1].x - p0.x, barrier.corners[1].y - p0.y};
    const auto columns = static_cast<std::size_t>(std::ceil(barrier.length));
    const auto rows = static_cast<std::size_t>(std::ceil(barrier.top));
    double e_max = 0.0;
    double e_min = std::numeric_limits<double>::infinity();
    // A context per barrier: each barrier adds sources to the model that the
    // next one is loaded from.
    EvaluationContext context(model, scratch);
    context.debug_detail = options.debug_detail;
    context.console = &out;
    bool first = true;
    std::size_t made = 0;
    for (std::size_t i = 0; i < columns; ++i) {
        const double width_m = part_size(barrier.length, i, columns);
        const double along = (static_cast<double>(i) + width_m / 2.0) / barrier.length;
        const Point centre = {p0.x + along * axis.x, p0.y + along * axis.y};
        const Point unit = towards_source(centre, incident_from->position, axis);
        const Point in_front = {centre.x + wall_offset_m * unit.x, centre.y + wall_offset_m * unit.y};
        const Point behind = {centre.x - wall_offset_m * unit.x, centre.y - wall_offset_m * unit.y};
        for (std::size_t j = 0; j < rows; ++j) {
            const double height_m = part_size(barrier.top, j, rows);
            const double z_m = static_cast<double>(j) + height_m / 2.0;
            if (covering_obstacles(model, in_front, z_m)) continue;
            // Heights above the wall's ground, so the ground term sees them.
            const double above_ground_m = z_m - barrier.terrain_level;
            const Receiver receiver{in_front, z_m, above_ground_m, {}};
            EnergyVector incident = zero_energy(band_mode);
            if (observer == nullptr) {
                for (const Source& source : selected) incident += evaluate_pair(context, source, receiver);
            } else {
                for (std::size_t n = 0; n < selected.size(); ++n) {
                    const EnergyVector energy = evaluate_pair(context, selected[n], receiver);
                    incident += energy;
                    observer->incident(positions[n], energy);
                }
            }
            e_max = std::max(e_max, incident.slots[0]);
            e_min = std::min(e_min, incident.slots[0]);
            // A patch no sound reaches has nothing to let through.
            if (!(incident.slots[0] > 0.0)) {
                if (observer != nullptr) observer->patch_dropped();
                continue;
            }

            const double patch_db = 10.0 * std::log10(width_m * height_m);
            Source element;
            element.id = barrier.id + "@e" + std::to_string(rows * i + j + 1);
            element.kind = SourceKind::point;
            element.position = behind;
            element.abs_z = z_m;
            element.rel_height = above_ground_m;
            element.lw = patch_db + 10.0 * std::log10(incident.slots[0]) - barrier.reduction;
            if (band_mode) {
                element.has_bands = true;
                element.band_lw.resize(31);
                for (std::size_t k = 0; k < 31; ++k) {
                    const double reduction_db =
                        k < barrier.band_reduction.size() ? barrier.band_reduction[k] : barrier.reduction;
                    element.band_lw[k] = 10.0 * std::log10(incident.slots[k + 1]) - reduction_db + patch_db;
                }
            }
            element.building_id = barrier.id;
            element.building_side = 1;
            element.parent = barrier_position;
            element.parent_is_barrier = true;
            element.origin = barrier.origin;
            element.first_element = first;
            first = false;
            model.sources.push_back(std::move(element));
            if (observer != nullptr) observer->patch_made(model, model.sources.size() - 1, receiver);
            ++made;
        }
    }
    if (made > 0) model.sources.back().last_element = true;
    if (!quiet) {
        out << 10.0 * std::log10(e_min) << " - " << 10.0 * std::log10(e_max) << " dB(A)";
        end_line(out);
    }
}

}  // namespace

void report_barrier_loads(Model& model, const RunOptions& options, std::ostream& out,
                          BarrierLoadObserver* observer) {
    const bool quiet = options.quiet();
    if (!quiet) {
        end_line(out);
        out << "ZAJGÁTLÓ FALAKAT ÉRŐ ZAJTERHELÉSEK"_w;
        end_line(out);
        out << "----------------------------------";
        end_line(out);
    }
    // The step's own work area, one for all its barriers.
    ScreeningContext scratch = reserved_screening_context();
    for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
        if (model.obstacles[i].reduction > 0.0) radiate_barrier(model, i, options, scratch, out, observer);
    }
    if (!quiet) end_line(out);
}

}  // namespace velora
