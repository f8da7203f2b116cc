/*
 * Picks, among the readings, the first one holding a plan whose grid hash equals the results'
 * hash, or none.
 */
#include "core/stamped_plan.h"

std::shared_ptr<const SitePlan> planOfResults(std::optional<std::uint64_t> resultsHash,
                                              std::initializer_list<StampedPlan> readings)
{
    if (!resultsHash)
        return {};
    for (const StampedPlan &reading : readings)
        if (reading.plan && reading.gridHash == resultsHash)
            return reading.plan;
    return {};
}
