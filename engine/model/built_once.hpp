// A value made on first need, possibly by several grid workers asking at
// once, and never changed afterwards: what many paths need (the obstacles
// holding a source, the reflection wedges of a group of sources).
//
// The one lock of the calculation sits here: it is taken only while the value
// is still unmade, so once every value exists no worker waits on another. Copies and moves carry the built state; they happen while the
// model is prepared, before any worker reads it.
#pragma once

#include <atomic>
#include <mutex>
#include <utility>

namespace velora {

template <class Value>
class BuiltOnce {
public:
    BuiltOnce() = default;

    BuiltOnce(const BuiltOnce& other)
        : built_(other.built_.load(std::memory_order_acquire)), value_(other.value_) {}

    // Sources are moved around while preparation appends elements; keeping
    // the move noexcept lets the source list move them instead of copying.
    BuiltOnce(BuiltOnce&& other) noexcept
        : built_(other.built_.load(std::memory_order_acquire)),
          value_(std::move(other.value_)) {}

    BuiltOnce& operator=(const BuiltOnce& other) {
        if (this != &other) {
            value_ = other.value_;
            built_.store(other.built_.load(std::memory_order_acquire), std::memory_order_release);
        }
        return *this;
    }

    BuiltOnce& operator=(BuiltOnce&& other) noexcept {
        if (this != &other) {
            value_ = std::move(other.value_);
            built_.store(other.built_.load(std::memory_order_acquire), std::memory_order_release);
        }
        return *this;
    }

    // The value, made by `fill(Value&)` the first time anyone asks. Check,
    // lock, check again: the common case after the first call is one atomic
    // load.
    template <class Fill>
    const Value& get(Fill&& fill) const {
        if (!built_.load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!built_.load(std::memory_order_relaxed)) {
                std::forward<Fill>(fill)(value_);
                built_.store(true, std::memory_order_release);
            }
        }
        return value_;
    }

    bool built() const { return built_.load(std::memory_order_acquire); }

private:
    mutable std::atomic<bool> built_{false};
    mutable std::mutex mutex_;
    mutable Value value_{};
};

}  // namespace velora
