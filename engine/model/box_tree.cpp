#include "model/box_tree.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/plan_math.hpp"

namespace velora {

namespace {

// Position of (x, y) on the Hilbert curve through a 2^16 x 2^16 lattice.
std::uint32_t hilbert_position(std::uint32_t x, std::uint32_t y) {
    std::uint32_t position = 0;
    for (std::uint32_t half = 1u << 15; half > 0; half >>= 1) {
        const std::uint32_t right = (x & half) != 0 ? 1 : 0;
        const std::uint32_t up = (y & half) != 0 ? 1 : 0;
        position += half * half * ((3 * right) ^ up);
        // Turn the quadrant so that the curve enters and leaves it where the
        // neighbouring quadrants expect.
        if (up == 0) {
            if (right == 1) {
                x = half - 1 - (x & (half - 1));
                y = half - 1 - (y & (half - 1));
            }
            std::swap(x, y);
        }
    }
    return position;
}

// Lattice coordinate of a centre: NaN or an empty extent lands on 0.
std::uint32_t lattice(double value, double low, double extent) {
    const double scaled = extent > 0.0 ? (value - low) / extent * 65535.0 : 0.0;
    if (!(scaled > 0.0)) return 0;
    return scaled >= 65535.0 ? 65535u : static_cast<std::uint32_t>(scaled);
}

}  // namespace

void BoxTree::build(const std::vector<BoundingBox>& boxes) {
    item_count_ = boxes.size();
    boxes_.clear();
    item_ids_.clear();
    level_starts_.clear();
    if (item_count_ == 0) return;

    BoundingBox extent = boxes.front();
    for (const BoundingBox& box : boxes) extent = joined(extent, box);
    std::vector<std::uint32_t> curve(item_count_);
    for (std::size_t i = 0; i < item_count_; ++i) {
        const BoundingBox& box = boxes[i];
        curve[i] = hilbert_position(
            lattice((box.x_min + box.x_max) / 2.0, extent.x_min, extent.x_max - extent.x_min),
            lattice((box.y_min + box.y_max) / 2.0, extent.y_min, extent.y_max - extent.y_min));
    }
    item_ids_.resize(item_count_);
    std::iota(item_ids_.begin(), item_ids_.end(), 0u);
    // Ties keep the input order, so the same boxes always give the same tree.
    std::stable_sort(item_ids_.begin(), item_ids_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return curve[a] < curve[b]; });

    boxes_.reserve(item_count_ + item_count_ / (node_size - 1) + 2);
    for (const std::uint32_t id : item_ids_) boxes_.push_back(boxes[id]);
    level_starts_.push_back(0);
    std::size_t level_begin = 0;
    std::size_t level_end = item_count_;
    // Every level above the items groups the one below, until one root is left.
    do {
        level_starts_.push_back(level_end);
        for (std::size_t first = level_begin; first < level_end; first += node_size) {
            BoundingBox node = boxes_[first];
            const std::size_t last = std::min(first + node_size, level_end);
            for (std::size_t child = first + 1; child < last; ++child) {
                node = joined(node, boxes_[child]);
            }
            boxes_.push_back(node);
        }
        level_begin = level_end;
        level_end = boxes_.size();
    } while (level_end - level_begin > 1);
    level_starts_.push_back(level_end);
}

}  // namespace velora
