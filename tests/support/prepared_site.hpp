// A site read from input text and made ready for a grid run, as the draft
// gets it from the engine's own steps.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runs/site_preparation.hpp"
#include "support/read_input.hpp"

namespace velora::testing {

inline Model prepared_grid_site(const std::string& input, ObstacleSearch search = ObstacleSearch::indexed) {
    ReadInput read = read_input_text(input, RunMode::rech);
    EXPECT_EQ(read.error, "");
    std::ostringstream ignored;
    prepare_site(read.model, search, ignored);
    RunOptions options;
    options.run_mode = RunMode::rech;
    prepare_for_runs(read.model, options, ignored);
    return std::move(read.model);
}

}  // namespace velora::testing
