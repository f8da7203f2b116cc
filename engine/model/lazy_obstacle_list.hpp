// A list of obstacle positions that is filled on first need, possibly by
// several grid workers asking at once, and never changes afterwards.
//
// The one lock of the calculation sits here: it is taken only while the list
// is still unbuilt, so once every source's list exists no worker waits on
// another. Copies and moves carry the built state; they happen while the
// model is prepared, before any worker reads it.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace velora {

class LazyObstacleList {
public:
    LazyObstacleList() = default;

    LazyObstacleList(const LazyObstacleList& other)
        : built_(other.built_.load(std::memory_order_acquire)), positions_(other.positions_) {}

    // Sources are moved around while preparation appends elements; keeping
    // the move noexcept lets the source list move them instead of copying.
    LazyObstacleList(LazyObstacleList&& other) noexcept
        : built_(other.built_.load(std::memory_order_acquire)),
          positions_(std::move(other.positions_)) {}

    LazyObstacleList& operator=(const LazyObstacleList& other) {
        if (this != &other) {
            positions_ = other.positions_;
            built_.store(other.built_.load(std::memory_order_acquire), std::memory_order_release);
        }
        return *this;
    }

    LazyObstacleList& operator=(LazyObstacleList&& other) noexcept {
        if (this != &other) {
            positions_ = std::move(other.positions_);
            built_.store(other.built_.load(std::memory_order_acquire), std::memory_order_release);
        }
        return *this;
    }

    // The list, made by `fill(std::vector<std::size_t>&)` the first time
    // anyone asks. Check, lock, check again: the common case after the first
    // call is one atomic load.
    template <class Fill>
    const std::vector<std::size_t>& get(Fill&& fill) const {
        if (!built_.load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!built_.load(std::memory_order_relaxed)) {
                std::forward<Fill>(fill)(positions_);
                built_.store(true, std::memory_order_release);
            }
        }
        return positions_;
    }

    bool built() const { return built_.load(std::memory_order_acquire); }

private:
    mutable std::atomic<bool> built_{false};
    mutable std::mutex mutex_;
    mutable std::vector<std::size_t> positions_;
};

}  // namespace velora
