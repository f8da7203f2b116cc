// A small site for the terrain and covering rules: two nested plateaus
// (120 m inside 118 m), a 6 m building off them and a 5 m wall on open
// ground, read and with its obstacles prepared.
#pragma once

#include <gtest/gtest.h>

#include "model/model.hpp"
#include "model/obstacle_preparation.hpp"
#include "support/read_input.hpp"

namespace velora::testing {

inline Model plateau_site() {
    const ReadInput read = read_input_text(
        "ZMBF T120 120 4 0 0 10 0 10 10 0 10\n"
        "ZMBF T118 118 4 -20 -20 30 -20 30 30 -20 30\n"
        "ZEPT E1 6 4 100 100 110 100 110 110 100 110\n"
        "ZFAL W1 200 0 210 0 5 0\n"
        "ZPOF P1 0 0 1 90\nZVIP V1 1 1 1\n");
    EXPECT_EQ(read.error, "");
    Model model = read.model;
    prepare_obstacles(model);
    return model;
}

}  // namespace velora::testing
