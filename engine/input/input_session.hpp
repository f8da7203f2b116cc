// What every executed input line may read or change: the model being filled,
// the counters of the run, the command-line options and the console.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "model/model.hpp"
#include "model/run_options.hpp"

namespace velora {

struct InputCounts {
    bool has_source = false;
    bool has_grid = false;
    bool has_observation_point = false;
    std::int32_t source_count = 0;
    std::int32_t obstacle_count = 0;
    std::int32_t vegetation_count = 0;
    std::int32_t reflector_count = 0;
    std::int32_t observation_point_count = 0;
};

struct InputSession {
    Model& model;
    InputCounts& counts;
    const RunOptions& options;
    std::ostream& out;
    // Trimmed executed lines of the main file and its includes, in the order
    // they ran: the input of input_hash.
    std::string hash_text;
    // The same lines with source levels and operating ratios masked, each
    // ended by a line feed: the input of geometry_hash.
    std::string geometry_text{};
    // The code-page warning promises to be the only one of its kind.
    bool unmappable_warned = false;

    bool quiet() const { return options.quiet(); }
};

}  // namespace velora
