/*
 * Builds the span hierarchy. It scans the exact run's records for each line source's run of
 * evaluated elements, then appends span records level by level after all of them and regroups the
 * appended records for reflections. append_spans_of uses LineSpans' index arithmetic to pick each
 * span's first and last element, and make_span turns the pair into one record. The exact records
 * are only read; new records are only pushed onto the end of model.sources.
 */
#include "draft/line_spans.hpp"

#include <cmath>
#include <string>

#include "model/plan_geometry.hpp"
#include "propagation/reflection_candidates.hpp"
#include "runs/radiating_sources.hpp"

namespace velora {

namespace {

// Whether records[position] starts the elements of a line source (not of a
// facade, an area or a loaded barrier, whose elements are points).
bool starts_line_elements(const std::vector<Source>& records, std::size_t position) {
    const Source& element = records[position];
    return element.kind == SourceKind::line_element && element.first_element &&
           !element.parent_is_barrier && element.parent < records.size() && is_evaluated(element);
}

std::size_t count_elements_from(const std::vector<Source>& records, std::size_t first) {
    std::size_t end = first;
    // Stops at a record of another kind or parent, or just after the one flagged last: elements at
    // 10..14 with 14 flagged last count 5 even if 15 shares the parent.
    while (end < records.size() && records[end].kind == SourceKind::line_element &&
           records[end].parent == records[first].parent && !records[end].parent_is_barrier) {
        const bool last = records[end].last_element;
        ++end;
        if (last) break;
    }
    return end - first;
}

// One span record: the stretch from `first`'s start to `last`'s end, radiating
// the power of `count` elements from its middle.
Source make_span(const Model& model, const Source& first, const Source& last, std::size_t count,
                 std::size_t level, std::size_t j) {
    Source span;
    span.id = model.sources[first.parent].id + "@s" + std::to_string(level) + "." + std::to_string(j + 1);
    span.kind = SourceKind::line_element;
    span.origin = first.origin;
    span.parent = first.parent;
    span.silent = first.silent;
    span.end1 = first.end1;
    span.end2 = last.end2;
    span.position = {(span.end1.x + span.end2.x) / 2.0, (span.end1.y + span.end2.y) / 2.0};
    span.rel_height = first.rel_height;
    // The height is the ground at the middle plus the first element's height, so on a slope it can
    // differ from every element's.
    span.abs_z = terrain_height(model, span.position) + span.rel_height;
    // The code takes the first element's levels as each element's: count equal powers add
    // 10·log10(count) dB, so 4 elements add 6.02 dB.
    const double power_db = 10.0 * std::log10(static_cast<double>(count));
    span.lw = first.lw + power_db;
    span.band_lw = first.band_lw;
    for (double& level_db : span.band_lw) level_db += power_db;
    span.has_bands = first.has_bands;
    span.multi_reflection = first.multi_reflection;
    return span;
}

void append_spans_of(Model& model, LineSpans& line) {
    // A level is built only while the level below has more than one span: 5 elements give levels 1
    // to 3 with 3, 2 and 1 spans, then level 4 stops.
    for (std::size_t level = 1; level <= max_span_level; ++level) {
        if (line.span_count(level - 1) <= 1) break;
        line.level_first.push_back(model.sources.size());
        for (std::size_t j = 0; j < line.span_count(level); ++j) {
            // With 5 elements, span 1 of level 2 covers element 4 alone; its record still exists,
            // at 0 dB added.
            const std::size_t first = line.first_element + line.first_of(level, j);
            const std::size_t last = line.first_element + line.end_of(level, j) - 1;
            // Copies: the list may grow under references into it.
            const Source first_element = model.sources[first];
            const Source last_element = model.sources[last];
            model.sources.push_back(make_span(model, first_element, last_element,
                                              last - first + 1, level, j));
        }
    }
}

}  // namespace

// t is the projection of `from` onto a-b, clamped to its ends; a zero-length segment gives the
// distance to a. From (5,5) to (0,0)-(10,0): t = 0.5, distance 5.
double plan_distance_to_segment_m(Point from, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0) {
        t = ((from.x - a.x) * dx + (from.y - a.y) * dy) / length2;
        t = std::clamp(t, 0.0, 1.0);
    }
    return std::hypot(a.x + t * dx - from.x, a.y + t * dy - from.y);
}

SpanHierarchy build_span_hierarchy(Model& model, std::size_t exact_record_count) {
    SpanHierarchy hierarchy;
    hierarchy.exact_record_count = exact_record_count;
    hierarchy.line_of_parent.assign(exact_record_count, SpanHierarchy::no_line);
    for (std::size_t position = 0; position < hierarchy.exact_record_count; ++position) {
        if (!starts_line_elements(model.sources, position)) continue;
        LineSpans line;
        line.parent = model.sources[position].parent;
        line.first_element = position;
        line.element_count = count_elements_from(model.sources, position);
        if (line.element_count < 2) continue;
        hierarchy.line_of_parent[line.parent] = hierarchy.lines.size();
        hierarchy.lines.push_back(line);
    }
    // Run after the scan, so hierarchy.lines no longer grows while append_spans_of fills in its
    // entries.
    for (LineSpans& line : hierarchy.lines) append_spans_of(model, line);
    // Also regroups records appended before this call, such as clusters, even when no line got
    // spans.
    if (model.sources.size() > exact_record_count) group_added_sources(model, exact_record_count);
    return hierarchy;
}

}  // namespace velora
