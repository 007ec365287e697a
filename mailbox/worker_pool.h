#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run the tasks handed to them, so that opening a large mailbox can use
// the machine's cores. Each task learns the number of the worker that runs it, below slots(),
// so that it can use that worker's own buffers; the caller of forEach works along under the
// last number. With no threads every task runs in the caller at once, as worker 0.
class WorkerPool {
public:
    using Task = std::function<void(unsigned worker)>;

    explicit WorkerPool(unsigned workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }
    // The worker numbers a task may be given: one per thread and one for the caller.
    unsigned slots() const { return threads() + 1; }
    void submit(Task task);
    // Returns once every task handed in so far has run; rethrows the first exception a task
    // threw since the last wait.
    void wait();
    // Runs body(i) for every i below count on the workers and returns when all have run.
    void forEach(std::size_t count,
                 const std::function<void(std::size_t index, unsigned worker)>& body);

    // The cores this process may run on.
    static unsigned availableCores();

private:
    void work(unsigned worker);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};
