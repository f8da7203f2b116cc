#include "resum/source_factors.hpp"

#include <cmath>
#include <string_view>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/operating_ratio.hpp"

namespace velora {
using namespace literals;

namespace {

// A source at 0 % does not run: it gets no share at all.
double running_share(double ratio_pct) {
    return ratio_pct == 0.0 ? 0.0 : operating_ratio_share(ratio_pct);
}

// Position of the one stored source carrying `id`; refuses an id no entered
// source or more than one carries, since a change must mean one source.
std::size_t source_position(const std::vector<StoredSource>& sources, const std::string& id) {
    std::size_t found = sources.size();
    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (sources[s].id != id) continue;
        if (found != sources.size()) {
            throw VLError(cat({"a(z) '", id,
                               "' azonosítót több forrás is viseli, a változtatás nem egyértelmű"_w}));
        }
        found = s;
    }
    if (found == sources.size()) {
        throw VLError(cat({"a(z) '", id, "' forrás nem szerepel a bemenetben"_w}));
    }
    return found;
}

void check_change(const SourceChange& change) {
    if (change.ratio_pct && !operating_ratio_accepted(*change.ratio_pct)) {
        throw VLError(cat({"a(z) '", change.source_id,
                           "' forrás működési aránya 0 és 100 % között lehet"_w}));
    }
    if (change.level_change_db && !std::isfinite(*change.level_change_db)) {
        throw VLError(cat({"a(z) '", change.source_id, "' forrás szintváltozása nem szám"_w}));
    }
}

double changed_factor(const StoredSource& source, const SourceChange& change) {
    if (change.switched_off) return 0.0;
    const double ratio_pct = change.ratio_pct.value_or(source.entered_ratio_pct);
    // A skipped source with a ratio above 0 was skipped for its level of
    // 0: a new ratio alone leaves it unheard, as the engine would.
    if (source.skipped_by_run && source.entered_ratio_pct > 0.0f &&
        change.level_change_db.value_or(0.0) == 0.0) {
        return 0.0;
    }
    return std::pow(10.0, change.level_change_db.value_or(0.0) / 10.0) * running_share(ratio_pct);
}

}  // namespace

double entered_factor(const StoredSource& source) {
    return source.skipped_by_run ? 0.0 : running_share(source.entered_ratio_pct);
}

std::vector<double> entered_factors(const std::vector<StoredSource>& sources) {
    std::vector<double> factors(sources.size(), 0.0);
    for (std::size_t s = 0; s < sources.size(); ++s) {
        factors[s] = entered_factor(sources[s]);
    }
    return factors;
}

SourceFactors source_factors(const std::vector<StoredSource>& sources,
                             const std::vector<SourceChange>& changes) {
    SourceFactors factors{entered_factors(sources), false};
    std::vector<bool> listed(sources.size(), false);
    for (const SourceChange& change : changes) {
        check_change(change);
        const std::size_t s = source_position(sources, change.source_id);
        if (listed[s]) {
            throw VLError(cat({"a(z) '", change.source_id, "' forrás többször szerepel"_w}));
        }
        listed[s] = true;
        const double factor = changed_factor(sources[s], change);
        if (factor != factors.per_source[s]) factors.changed = true;
        factors.per_source[s] = factor;
    }
    return factors;
}

}  // namespace velora
