// The draft's test for a screening change along a span: whether every point
// of a plan stretch a-b is seen from the receiver past the same obstacle
// edges, so that merging the stretch's elements cannot hide the edge of a
// shadow. Plan geometry only; heights, ground and reflections are left to
// the angle limit. Nothing here throws except on allocation failure, and
// only the constructor allocates.
#pragma once

#include <vector>

#include "model/model.hpp"
#include "model/plan_types.hpp"

namespace velora {

// The test, exactly: the stretch a-b is clear for receiver r when no corner
// of any obstacle ring (buildings, barriers, wall systems, terrain lines and
// plateaus; a plain wall's corners are its system's) and no corner of a
// vegetation block lies in the closed plan triangle r-a-b, and no edge of
// those rings crosses or touches the stretch a-b itself. Then every edge
// that meets the triangle enters it through one of the sides r-a, r-b and
// leaves through the other, so every line of sight from r to the stretch
// crosses the same edges in the same order: the set of screening edges does
// not change along it, only where they are crossed.
class SpanViewTest {
public:
    explicit SpanViewTest(const Model& model);

    // Collects the rings whose boxes meet the triangle r-a-b: enough for
    // every stretch inside a-b, which `clear` then tests.
    void gather(Point receiver, Point a, Point b);
    // The same for every stretch whose triangle with the receiver lies in `area`.
    void gather(const BoundingBox& area);

    // The test for a stretch of the gathered one, seen from the same receiver.
    bool clear(Point receiver, Point a, Point b) const;

private:
    struct Candidate {
        const std::vector<Point>* corners = nullptr;
        BoundingBox box;
    };
    void consider(const std::vector<Point>& corners, const BoundingBox& box,
                  const BoundingBox& triangle_box);

    const Model& model_;
    std::vector<BoundingBox> vegetation_boxes_;
    std::vector<Candidate> candidates_;
};

}  // namespace velora
