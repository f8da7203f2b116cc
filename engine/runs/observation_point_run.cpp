/*
 * Calculates the level at each observation point from every evaluated source, printing one console
 * line per source or element group and, when a detail table stream is given, matching
 * semicolon-separated rows plus a total row per point. run_observation_points sets up one
 * evaluation context with its screening scratch and runs calculate_point for each point in input
 * order under an error tag. It then prints a summary of all the point totals. calculate_point
 * keeps two sums: the point's total, and a group sum that collects the elements of one parent and
 * is shown once, at the last element. An observer, when present, sees the whole run as one task on
 * worker 0.
 */
#include "runs/observation_point_run.hpp"

#include <cmath>
#include <iomanip>
#include <string_view>

#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/plan_geometry.hpp"
#include "propagation/detail_table.hpp"
#include "propagation/evaluate_pair.hpp"
#include "runs/radiating_sources.hpp"
#include "runs/run_observer.hpp"

namespace velora {
using namespace literals;

namespace {

// Prints the band slots from 1 upwards and skips slot 0, which holds the overall level. With
// use_level_of false the plain logarithm is taken, as in the final summary; the per-source lines
// pass true.
void print_band_levels(std::ostream& out, const EnergyVector& energy, bool use_level_of) {
    out << "  (";
    for (std::size_t k = 1; k < energy.slot_count; ++k) {
        out << " " << (use_level_of ? level_of(energy.slots[k]) : 10.0 * std::log10(energy.slots[k]))
            << ";";
    }
    out << " )";
}

// Slot 0 with the zero guard, further slots as plain logarithms.
void write_csv_levels(std::ostream& csv, const EnergyVector& energy) {
    csv << level_of(energy.slots[0]) << ';';
    for (std::size_t k = 1; k < energy.slot_count; ++k) csv << 10.0 * std::log10(energy.slots[k]) << ';';
}

void calculate_point(const Model& model, EvaluationContext& context, const ObservationPoint& point,
                     std::size_t point_index, EnergyVector& result, EnergyVector& group,
                     std::ostream& out, std::ostream* csv, RunObserver* observer) {
    const bool band_mode = model.settings.band_mode;
    out << std::setprecision(1);
    // Ends the previous point's header line, which was left open, or the line that came before the
    // first point.
    end_line(out);
    // The header line stays open: the first detail or source line of the
    // point follows on it or ends it.
    out << point.id << "\t(" << std::setprecision(1) << point.abs_height << "m) : ";
    // Reset before the obstacle check, so a covered point returns all zero and gets no source
    // lines, no receiver_done call and no total row in the table.
    result = zero_energy(band_mode);
    if (covering_obstacles(model, point.position, point.abs_height)) return;

    for (std::size_t s = 0; s < model.sources.size(); ++s) {
        const Source& source = model.sources[s];
        if (!is_evaluated(source)) continue;
        // group is reset only at a first element and is shared across points by the caller, so its
        // value means something only from a first element up to its last.
        if (source.first_element) group = zero_energy(band_mode);
        // Elements stand for their parent: their paths carry no receiver
        // name, so they print no console detail of their own.
        const bool anonymous = source.kind == SourceKind::line_element || is_element(source);
        const Receiver receiver{point.position, point.abs_height, point.rel_height,
                                anonymous ? std::string_view() : std::string_view(point.id)};
        const EnergyVector energy = evaluate_pair(context, source, receiver);
        // Worker is always 0 here; s is the position in the model's full source list, which counts
        // the sources skipped above.
        if (observer != nullptr) observer->pair(0, s, energy);
        group += energy;
        result += energy;

        // Elements report once, as one group under their parent's id.
        if (is_element(source) && !source.last_element) continue;
        // At a last element the accumulated group is shown under its parent's id; any other source
        // shows its own energy under its own id.
        const bool as_group = source.last_element;
        const EnergyVector& shown = as_group ? group : energy;
        const std::string& name = as_group ? parent_id(model, source) : source.id;
        out << "\tforrás: "_w << name << "\tLp = " << std::setprecision(1)
            << level_of(shown.slots[0]) << " dB(A)";
        if (band_mode) print_band_levels(out, shown, true);
        end_line(out);
        // Each row holds the point id and the shown name, empty fields, then the name again as a
        // quoted label, then the levels.
        if (csv != nullptr) {
            *csv << std::fixed << std::setprecision(1) << point.id << ';' << name << ";;;;;;;;;;;;'"
                 << name << ":';";
            write_csv_levels(*csv, shown);
            *csv << file_line_end;
        }
    }
    // Reached only for points that are not covered; here the receiver's name is left empty.
    if (observer != nullptr) {
        const Receiver where{point.position, point.abs_height, point.rel_height, {}};
        observer->receiver_done(0, 0, point_index, where, result);
    }
    // The point's total row is labelled LAM, and an extra row holding a single ';' separates this
    // point's block from the next.
    if (csv != nullptr) {
        *csv << std::fixed << std::setprecision(1) << point.id << ";;;;;;;;;;;;;'LAM:';";
        write_csv_levels(*csv, result);
        *csv << file_line_end << ';' << file_line_end;
    }
}

}  // namespace

std::vector<EnergyVector> run_observation_points(const Model& model, bool debug_detail,
                                                 std::ostream& out, std::ostream* csv,
                                                 RunObserver* observer) {
    const bool band_mode = model.settings.band_mode;
    end_line(out);
    out << "     ZAJSZÁMÍTÁS VIZSGÁLATI PONTOKRA"_w;
    end_line(out);
    out << "------------------------------------------";
    end_line(out);

    // context refers to the local scratch, so both last exactly as long as this run; one context
    // serves every point in turn.
    ScreeningContext scratch = reserved_screening_context();
    EvaluationContext context(model, scratch);
    context.debug_detail = debug_detail;
    context.console = &out;
    context.csv = csv;
    EnergyVector group = zero_energy(band_mode);
    // Pre-filled with zeros, so a covered point, which returns before any summing, still has a
    // zero entry.
    std::vector<EnergyVector> results(model.observation_points.size(), zero_energy(band_mode));
    if (observer != nullptr) {
        // The observation run reports itself as one task covering receivers [0, n) on one worker.
        observer->run_starts(model.observation_points.size(), 1, 1);
        observer->task_starts(0, 0, model.observation_points.size());
    }
    for (std::size_t i = 0; i < model.observation_points.size(); ++i) {
        // An error raised inside a point comes out carrying the "##14" calculation-error tag.
        with_error_tag("##14: Számítási hiba: "_w, [&] {
            calculate_point(model, context, model.observation_points[i], i, results[i], group, out,
                            csv, observer);
        });
    }
    if (observer != nullptr) observer->task_final(0);

    end_line(out);
    out << "Számított zajterhelési értékek: "_w;
    end_line(out);
    for (std::size_t i = 0; i < model.observation_points.size(); ++i) {
        const ObservationPoint& point = model.observation_points[i];
        // Slot 0 goes through level_of here, while the bands below pass false and use the plain
        // logarithm.
        out << point.id << " : \tLp = " << std::setprecision(1) << level_of(results[i].slots[0])
            << " dB(A)";
        // The real receiver height is added only when the model has terrain.
        if (model.settings.terrain_present) {
            out << "\t\tvalós észl.magasság = "_w << point.abs_height << " m";
        }
        if (band_mode) print_band_levels(out, results[i], false);
        end_line(out);
    }
    end_line(out);
    return results;
}

}  // namespace velora
