// The longer elements a draft may take instead of a line source's own: for
// every line source a fixed hierarchy of spans of 2, 4, 8 ... consecutive
// elements, prepared once per run as source records of their own after every
// record the exact run knows. Being records in the model's list, each span
// gets its own reflection group and its own list of containing obstacles,
// built around its own middle, so no reflection or screening is missed
// because a span's middle lies outside the boxes its elements were indexed
// with. The exact run's records keep their positions and contents.
//
// Which spans serve a receiver is chosen per receiver (choose_spans).
// Nothing here throws except on allocation failure.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/model.hpp"

namespace velora {

// Spans grow up to 2^9 = 512 elements: beyond that a span subtends more than
// any useful angle from every receiver within a calculation radius of a few
// kilometres, and the hierarchy would only add records.
inline constexpr std::size_t max_span_level = 9;

// One line source's elements and spans. Level 0 is the elements themselves,
// records first_element .. first_element + element_count - 1; span j of
// level L >= 1 covers elements j·2^L up to, not including,
// min((j + 1)·2^L, element_count) (the last one of a level may be shorter)
// and is the record level_first[L - 1] + j.
struct LineSpans {
    std::size_t parent = 0;
    std::size_t first_element = 0;
    std::size_t element_count = 0;
    std::vector<std::size_t> level_first;

    std::size_t top_level() const { return level_first.size(); }
    std::size_t span_count(std::size_t level) const {
        const std::size_t width = std::size_t{1} << level;
        return (element_count + width - 1) / width;
    }
    std::size_t record(std::size_t level, std::size_t j) const {
        return level == 0 ? first_element + j : level_first[level - 1] + j;
    }
    // Elements [first, end) of span j of `level`.
    std::size_t first_of(std::size_t level, std::size_t j) const { return j << level; }
    std::size_t end_of(std::size_t level, std::size_t j) const {
        const std::size_t end = (j + 1) << level;
        return end < element_count ? end : element_count;
    }
};

struct SpanHierarchy {
    // model.sources[0 .. exact_record_count) are the exact run's records.
    std::size_t exact_record_count = 0;
    std::vector<LineSpans> lines;
    // For each of the exact run's records that parents line elements, its
    // entry in `lines`; no_line for every other record.
    std::vector<std::size_t> line_of_parent;
    static constexpr std::size_t no_line = static_cast<std::size_t>(-1);

    const LineSpans* spans_of(std::size_t parent) const {
        if (parent >= line_of_parent.size() || line_of_parent[parent] == no_line) return nullptr;
        return &lines[line_of_parent[parent]];
    }
};

// Appends the spans of every line source with at least two evaluated
// elements to model.sources and forms the reflection groups again, now with
// every record appended since the exact run's `exact_record_count`, in groups
// of their own (the exact records keep theirs). Run
// after prepare_for_runs (barrier loads included), before any evaluation. A
// span radiates the summed power of its elements (every band too) from the
// middle of its stretch, at the ground's height there plus the line's height.
SpanHierarchy build_span_hierarchy(Model& model, std::size_t exact_record_count);

// What a span must satisfy to stand for its elements at one receiver.
struct SpanLimits {
    double max_angle_rad = 0.0;   // 0: never merge
    double calc_radius_m = 0.0;
};

// The nearest plan distance from `from` to the segment a-b.
double plan_distance_to_segment_m(Point from, Point a, Point b);

// Visits the records that stand for line `line` at the receiver: the
// hierarchy is walked from its top level down, and a span is taken whole
// when (1) its plan length is at most limits.max_angle_rad times its
// nearest plan distance from the receiver (the angle it would subtend
// standing across the line of sight at its nearest point, a bound of the
// angle it does subtend, which also bounds how much farther its far end is
// than its near end: a span pointing at the receiver subtends no angle at
// all, yet its elements lie at very different distances), (2) every point of it lies within the calculation radius (its far end's
// plan distance combined with the largest height difference between the
// receiver and the span's ends and middle), and (3) `clear_view(a, b)`
// says its plan stretch a-b shows no screening change from the receiver;
// otherwise its two halves are tried. A span wholly beyond the radius in
// plan is left out, since each of its elements would give nothing. An
// element (level 0) is always taken as it is. `visit(record, merged)` is
// called in element order; every element is stood for exactly once.
// `enter_top(a, b)` is called before the spans inside each top-level
// stretch a-b are tried, so that a view test can gather what lies there.
template <class EnterTop, class ClearView, class Visit>
void choose_spans(const std::vector<Source>& records, const LineSpans& line, Point receiver,
                  double receiver_abs_height_m, const SpanLimits& limits, const EnterTop& enter_top,
                  const ClearView& clear_view, const Visit& visit);

// ---------------------------------------------------------------------------

namespace span_detail {

template <class ClearView, class Visit>
void choose_below(const std::vector<Source>& records, const LineSpans& line, std::size_t level,
                  std::size_t j, Point receiver, double receiver_abs_height_m,
                  const SpanLimits& limits, const ClearView& clear_view, const Visit& visit) {
    const Source& first = records[line.first_element + line.first_of(level, j)];
    const Source& last = records[line.first_element + line.end_of(level, j) - 1];
    const Point a = first.end1;
    const Point b = last.end2;
    const double nearest_m = plan_distance_to_segment_m(receiver, a, b);
    if (nearest_m > limits.calc_radius_m) return;
    // A level's last span may hold a single element: that element stands for itself.
    if (level == 0 || line.end_of(level, j) - line.first_of(level, j) == 1) {
        visit(line.record(0, line.first_of(level, j)), false);
        return;
    }
    const Source& span = records[line.record(level, j)];
    const double far_plan_m = std::max(std::hypot(a.x - receiver.x, a.y - receiver.y),
                                       std::hypot(b.x - receiver.x, b.y - receiver.y));
    const double rise_m = std::max({std::abs(first.abs_z - receiver_abs_height_m),
                                    std::abs(last.abs_z - receiver_abs_height_m),
                                    std::abs(span.abs_z - receiver_abs_height_m)});
    const bool within_radius = std::hypot(far_plan_m, rise_m) <= limits.calc_radius_m;
    const double length_m = std::hypot(b.x - a.x, b.y - a.y);
    if (within_radius && length_m <= limits.max_angle_rad * nearest_m && clear_view(a, b)) {
        visit(line.record(level, j), true);
        return;
    }
    choose_below(records, line, level - 1, 2 * j, receiver, receiver_abs_height_m, limits,
                 clear_view, visit);
    if (line.first_of(level - 1, 2 * j + 1) < line.element_count) {
        choose_below(records, line, level - 1, 2 * j + 1, receiver, receiver_abs_height_m, limits,
                     clear_view, visit);
    }
}

}  // namespace span_detail

template <class EnterTop, class ClearView, class Visit>
void choose_spans(const std::vector<Source>& records, const LineSpans& line, Point receiver,
                  double receiver_abs_height_m, const SpanLimits& limits, const EnterTop& enter_top,
                  const ClearView& clear_view, const Visit& visit) {
    const std::size_t top = line.top_level();
    for (std::size_t j = 0; j < line.span_count(top); ++j) {
        enter_top(records[line.first_element + line.first_of(top, j)].end1,
                  records[line.first_element + line.end_of(top, j) - 1].end2);
        span_detail::choose_below(records, line, top, j, receiver, receiver_abs_height_m, limits,
                                  clear_view, visit);
    }
}

}  // namespace velora
