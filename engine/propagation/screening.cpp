#include "propagation/screening.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

namespace {

// 10·lg 3: the barrier term of a path that only grazes an edge.
const double grazing_ke_db = 10.0 * std::log10(3.0);

}  // namespace

ScreeningContext& thread_screening_context() {
    thread_local ScreeningContext context;
    return context;
}

ScreeningResult screening(const Model& model, ScreeningContext& context, const PathPoint& source,
                          const PathPoint& receiver, const ScreeningRequest& request) {
    ScreeningResult result;
    const double plan_distance_m =
        std::hypot(receiver.plan.x - source.plan.x, receiver.plan.y - source.plan.y);
    if (plan_distance_m < 1e-9) return result;
    // Obstacles between the ends are not looked for yet: the direct line is
    // taken as free.
    if (request.want_kn && model.settings.vegetation_present) {
        result.kn_500_db = vegetation_kn500(
            model.settings,
            vegetation_length(model, source, receiver, context.vegetation_crossings));
    }
    return result;
}

double ke_at(double ke_500_db, double frequency_hz) {
    if (ke_500_db < grazing_ke_db) return ke_500_db;
    return 10.0 * std::log10(3.0 + std::max((std::pow(10.0, ke_500_db / 10.0) - 3.0) *
                                                frequency_hz / 500.0,
                                            -2.0));
}

}  // namespace velora
