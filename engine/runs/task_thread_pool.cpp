/*
 * Runs queued tasks on a fixed set of worker threads that share one mutex, two condition
 * variables, the queue, a running count and the first failure. Workers take tasks in queue order,
 * and once any task has failed, each task taken later is completed with that failure instead of
 * being run.
 */
#include "runs/task_thread_pool.hpp"

#include <algorithm>

namespace TTP {

task_thread_pool::task_thread_pool(unsigned thread_count) {
    // hardware_concurrency may report 0, so max keeps at least one worker.
    if (thread_count == 0) thread_count = std::max(1u, std::thread::hardware_concurrency());
    workers_.reserve(thread_count);
    for (std::size_t i = 0; i < thread_count; ++i) workers_.emplace_back([this, i] { work(i); });
}

task_thread_pool::~task_thread_pool() {
    {
        std::unique_lock lock(mutex_);
        // Setting stopping_ only once the queue is empty lets every queued task be run or dropped
        // first, because workers return only when stopping and the queue is empty.
        task_finished_.wait(lock, [this] { return queue_.empty(); });
        stopping_ = true;
    }
    task_added_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void task_thread_pool::enqueue(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    task_added_.notify_one();
}

void task_thread_pool::wait_until_idle() {
    std::unique_lock lock(mutex_);
    task_finished_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void task_thread_pool::work(std::size_t worker) {
    for (;;) {
        Task task;
        std::exception_ptr earlier_failure;
        {
            std::unique_lock lock(mutex_);
            task_added_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, nothing left
            task = std::move(queue_.front());
            queue_.pop_front();
            earlier_failure = first_failure_;
            // A dropped task never enters running_, so wait_until_idle counts only tasks actually
            // run.
            if (!earlier_failure) ++running_;
        }
        if (earlier_failure) {
            task.drop(earlier_failure);
            // notify_all, because the destructor and wait_until_idle wait on task_finished_ for
            // different conditions.
            task_finished_.notify_all();
            continue;
        }
        const std::exception_ptr failure = task.run(worker);
        {
            std::lock_guard lock(mutex_);
            --running_;
            if (failure && !first_failure_) first_failure_ = failure;
        }
        task_finished_.notify_all();
    }
}

}  // namespace TTP
