// The plain plan-geometry records every layer of the model shares.
#pragma once

namespace velora {

// Plan coordinates in metres: x is the first value of every entered pair.
struct Point {
    double x = 0.0;
    double y = 0.0;
};

// The line through one edge of a ring: y = slope·x + intercept, or the
// vertical line at `x`.
struct EdgeLine {
    double slope = 0.0;
    double intercept = 0.0;
    bool vertical = false;
    double x = 0.0;
};

struct BoundingBox {
    double x_min = 0.0;
    double x_max = 0.0;
    double y_min = 0.0;
    double y_max = 0.0;
};

}  // namespace velora
