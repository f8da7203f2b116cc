// The draft's test for a screening change along a span: whether every point
// of a plan stretch a-b is seen from the receiver past the same obstacles,
// crossed where their rings pass continuously, so that merging the
// stretch's elements cannot hide the edge of a shadow. Plan geometry only;
// heights, ground and reflections are left to the angle limit. Nothing here
// throws except on allocation failure, and only the constructor allocates.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.hpp"
#include "model/plan_types.hpp"

namespace velora {

// The test, exactly: the stretch a-b is clear for receiver r when
//   (1) no edge of any obstacle ring (buildings, wall systems, terrain
//       plateaus; a plain wall's edges are its system's) or of a vegetation
//       block crosses or touches the stretch a-b, and
//   (2) no corner of those rings lies in the closed plan triangle r-a-b,
//       except, for a ring with one top all round (a building, a plateau,
//       a wall system of walls of one top) a corner where the ring does not
//       turn back as seen from r: one whose two neighbours lie strictly on
//       opposite sides of the line through r and it.
// Then every piece of a ring inside the triangle enters it through one of
// the sides r-a, r-b and leaves through the other, turning nowhere in
// between, so every line of sight from r to the stretch crosses the same
// rings the same number of times, at points that move continuously along
// them; for every other ring the pieces hold no corner either, so the lines
// of sight cross the same edges in the same order. A ring of one top is the
// same height on either side of a corner it does not turn at, so its
// share of the screening (and of the ground's profile) changes continuously
// too. Where a ring turns back inside the triangle, the edge of its shadow
// falls on the stretch.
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
        bool single_top = false;
    };
    void consider(const std::vector<Point>& corners, const BoundingBox& box,
                  const BoundingBox& triangle_box, bool single_top);

    const Model& model_;
    std::vector<BoundingBox> vegetation_boxes_;
    // Per obstacle: whether only the corners its ring turns back at count.
    std::vector<std::uint8_t> single_top_;
    std::vector<Candidate> candidates_;
};

}  // namespace velora
