// The site's layers as one reading of the input gave them, stamped with the
// engine's hash of what the grid run reads, so that the noise map draws the
// site its results were made from and not the text as it is today.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "core/site_plan.h"

struct StampedPlan {
    std::optional<std::uint64_t> gridHash;
    std::shared_ptr<const SitePlan> plan;
};

// The layers of the reading among `readings` whose hash is `resultsHash`
// (the first such). None when the results' input is unknown (found on disk
// after their input changed) or no reading is of it: a map then shows its
// levels without a site rather than with a site they were not made from.
std::shared_ptr<const SitePlan> planOfResults(std::optional<std::uint64_t> resultsHash,
                                              std::initializer_list<StampedPlan> readings);
