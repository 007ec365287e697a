#include "mailbox/worker_pool.h"

#include <atomic>
#include <new>
#include <system_error>
#ifdef __linux__
#include <sched.h>
#endif

WorkerPool::WorkerPool(unsigned workers) {
    threads_.reserve(workers);
    try {
        for (unsigned i = 0; i < workers; ++i) {
            threads_.emplace_back([this, i] { work(i); });
        }
    } catch (const std::system_error&) {
        // The threads that could be started do the work; with none the caller does it.
    } catch (const std::bad_alloc&) {
        // The same when there was no memory for a thread's state: the threads already started
        // must not be left joinable.
    }
}

WorkerPool::~WorkerPool() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void WorkerPool::submit(Task task) {
    if (threads_.empty()) {
        task(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void WorkerPool::forEach(std::size_t count,
                         const std::function<void(std::size_t index, unsigned worker)>& body) {
    if (threads_.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            body(i, 0);
        }
        return;
    }
    std::atomic<std::size_t> next{0};
    auto drain = [&next, count, &body](unsigned worker) {
        for (std::size_t i = next++; i < count; i = next++) {
            body(i, worker);
        }
    };
    std::exception_ptr failure;
    // Handing out may fail for want of memory; the tasks already out use this frame's state,
    // so they are stopped and waited for before anything leaves it.
    try {
        for (std::size_t t = 0; t < threads_.size() && t < count; ++t) {
            submit(drain);
        }
        drain(threads());
    } catch (...) {
        failure = std::current_exception();
        next = count; // the others stop at their next index
    }
    wait();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

unsigned WorkerPool::availableCores() {
#ifdef __linux__
    // A process bound to some cores (taskset, a container's share) may use only those.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int count = CPU_COUNT(&set);
        return count > 0 ? static_cast<unsigned>(count) : 1;
    }
#endif
    unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

void WorkerPool::work(unsigned worker) {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
            ++running_;
        }
        try {
            task(worker);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}
