// A static tree of bounding boxes: packed once, read by any number of threads.
//
// The boxes are ordered along a Hilbert curve through their centres and
// grouped eight at a time, level by level, so that neighbours on the site are
// neighbours in memory and the tree holds nothing but boxes and item ids:
// memory grows linearly with the items, whatever empty land lies between
// them (a far-away district costs its own boxes and nothing more). A query
// walks the tree with a test on each node's box and calls back for each item
// whose box passes; it never allocates, so it can run on the pair path.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/plan_types.hpp"

namespace velora {

class BoxTree {
public:
    static constexpr std::size_t node_size = 8;

    // Item i has box `boxes[i]` and is reported as id i.
    void build(const std::vector<BoundingBox>& boxes);

    bool empty() const { return item_count_ == 0; }
    std::size_t item_count() const { return item_count_; }

    // Calls `visit(id, box)` for every item below the nodes whose boxes pass
    // `may_hold(box)`; `visit` tests the item's own box. `may_hold` must pass
    // a box whenever some box inside it could hold an answer: the nodes are
    // the unions of what lies below them.
    template <class MayHold, class Visit>
    void query(const MayHold& may_hold, const Visit& visit) const;

private:
    std::size_t item_count_ = 0;
    // Items first (in curve order), then each level of nodes up to the root.
    std::vector<BoundingBox> boxes_;
    std::vector<std::uint32_t> item_ids_;
    // Where each level starts in `boxes_`; the last entry is the end.
    std::vector<std::size_t> level_starts_;
};

template <class MayHold, class Visit>
void BoxTree::query(const MayHold& may_hold, const Visit& visit) const {
    if (item_count_ == 0) return;
    // Depth-first with a stack on the call stack: a node leaves at most
    // node_size - 1 siblings behind per level, and no tree of items that fit
    // in memory is anywhere near 40 levels deep.
    std::array<std::size_t, 40 * node_size> pending;
    std::size_t depth = 0;
    const std::size_t root = boxes_.size() - 1;
    if (!may_hold(boxes_[root])) return;
    pending[depth++] = root;
    while (depth > 0) {
        const std::size_t node = pending[--depth];
        // The node's level, and so where its children start.
        std::size_t level = 1;
        while (node >= level_starts_[level + 1]) ++level;
        const std::size_t first_child =
            level_starts_[level - 1] + (node - level_starts_[level]) * node_size;
        const std::size_t child_end = std::min(first_child + node_size, level_starts_[level]);
        // Items are left to `visit`, which knows them better; visited here at
        // once, they come in the same curve order as through the stack.
        if (level == 1) {
            for (std::size_t child = first_child; child < child_end; ++child) {
                visit(item_ids_[child], boxes_[child]);
            }
            continue;
        }
        // Children are pushed last to first so that they come off in curve
        // order.
        for (std::size_t child = child_end; child-- > first_child;) {
            if (may_hold(boxes_[child])) pending[depth++] = child;
        }
    }
}

}  // namespace velora
