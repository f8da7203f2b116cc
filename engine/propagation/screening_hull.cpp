// The candidate hulls: a taut string from source to receiver rests only on
// the points of the upper hull, so points below it are dropped as they come.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "propagation/screening_steps.hpp"

namespace velora {

namespace {

// Whether `point` lies strictly below the line through `from` and `to` in the
// (s, y) plane. Two ends at one s give no slope; the line is then taken as
// y = 0.
bool below_line(const Candidate& from, const Candidate& to, const Candidate& point) {
    const double ds = to.s_m - from.s_m;
    if (std::abs(ds) < 1e-9) return point.y_m < 0.0;
    return point.y_m < from.y_m + (to.y_m - from.y_m) * (point.s_m - from.s_m) / ds;
}

// Drops the points between the first point and the new one that sag below
// the line joining them, and likewise between the new one and the last.
void prune(CandidateHull& hull, std::size_t inserted) {
    if (hull.size() < 3) return;
    const Candidate first = hull.front();
    const Candidate added = hull[inserted];
    const Candidate last = hull.back();
    const std::size_t last_index = hull.size() - 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const bool sags = (i > 0 && i < inserted && below_line(first, added, hull[i])) ||
                          (i > inserted && i < last_index && below_line(added, last, hull[i]));
        if (!sags) hull[kept++] = hull[i];
    }
    hull.resize(kept);
}

}  // namespace

void hull_insert(CandidateHull& hull, const Candidate& candidate) {
    const auto at =
        std::lower_bound(hull.begin(), hull.end(), candidate.s_m,
                         [](const Candidate& held, double s_m) { return held.s_m < s_m; });
    if (at != hull.end() && at->s_m == candidate.s_m) {
        if (at->y_m >= candidate.y_m) return;
        // The higher of two points at one s is the one the path rests on.
        at->y_m = candidate.y_m;
        at->z_m = candidate.z_m;
        at->plan = candidate.plan;
        prune(hull, static_cast<std::size_t>(at - hull.begin()));
        return;
    }
    if (hull.size() < 2) {
        hull.insert(at, candidate);
        return;
    }
    if (at != hull.begin() && at != hull.end()) {
        const Candidate& before = *(at - 1);
        const double t = (candidate.s_m - before.s_m) / (at->s_m - before.s_m);
        if (before.y_m + t * (at->y_m - before.y_m) >= candidate.y_m) return;
    }
    const auto inserted = hull.insert(at, candidate);
    prune(hull, static_cast<std::size_t>(inserted - hull.begin()));
}

}  // namespace velora
