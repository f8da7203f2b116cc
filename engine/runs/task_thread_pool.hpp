// A fixed set of worker threads sharing one first-in first-out task queue.
//
// submit() returns a future that carries the task's result or exception.
// After the first task that throws, the tasks still queued are dropped: their
// futures carry that first exception, so an error ends a long grid run within
// about one task's time. The destructor waits for the queue to drain and
// joins the workers; a running task always finishes.
//
// A task that takes a std::size_t is given the index of the worker running
// it, 0 to thread_count() - 1, so that it can use what the caller keeps for
// that worker: a worker runs one task at a time, so that needs no lock.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace TTP {

// What a task returns, whether or not it takes the worker index.
template <typename Callable>
using task_result_t =
    typename std::conditional_t<std::is_invocable_v<Callable, std::size_t>,
                                std::invoke_result<Callable, std::size_t>,
                                std::invoke_result<Callable>>::type;

class task_thread_pool {
public:
    // 0 threads means the hardware thread count, at least 1.
    explicit task_thread_pool(unsigned thread_count);
    ~task_thread_pool();
    task_thread_pool(const task_thread_pool&) = delete;
    task_thread_pool& operator=(const task_thread_pool&) = delete;

    template <typename Callable>
    auto submit(Callable&& callable) -> std::future<task_result_t<Callable>>;

    // Blocks until the queue is empty and no task is running.
    void wait_until_idle();

    std::size_t thread_count() const { return workers_.size(); }

private:
    struct Task {
        // Runs the task on the given worker; returns the exception it
        // threw, if any.
        std::function<std::exception_ptr(std::size_t)> run;
        // Completes the task's future with an exception without running it.
        std::function<void(std::exception_ptr)> drop;
    };

    void enqueue(Task task);
    void work(std::size_t worker);

    std::mutex mutex_;
    std::condition_variable task_added_;
    std::condition_variable task_finished_;
    std::deque<Task> queue_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::exception_ptr first_failure_;
    std::vector<std::thread> workers_;
};

template <typename Callable>
auto task_thread_pool::submit(Callable&& callable) -> std::future<task_result_t<Callable>> {
    using Result = task_result_t<Callable>;
    constexpr bool takes_worker = std::is_invocable_v<Callable, std::size_t>;
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    Task task;
    task.run = [promise, work = std::forward<Callable>(callable)](
                   [[maybe_unused]] std::size_t worker) mutable -> std::exception_ptr {
        try {
            if constexpr (std::is_void_v<Result>) {
                if constexpr (takes_worker) {
                    work(worker);
                } else {
                    work();
                }
                promise->set_value();
            } else if constexpr (takes_worker) {
                promise->set_value(work(worker));
            } else {
                promise->set_value(work());
            }
            return nullptr;
        } catch (...) {
            std::exception_ptr failure = std::current_exception();
            promise->set_exception(failure);
            return failure;
        }
    };
    task.drop = [promise](std::exception_ptr failure) { promise->set_exception(failure); };
    enqueue(std::move(task));
    return future;
}

}  // namespace TTP
