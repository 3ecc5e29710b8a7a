#pragma once

// A fixed set of threads that run one job at a time together with the calling thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glide
{

// The processors this process may run on (its CPU affinity mask), at least 1.
int UsableProcessors();

class WorkerPool
{
public:
    // threads counts the calling thread: 1 starts no thread.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs job on the calling thread and on each worker that wakes while the caller's run of
    // it lasts; returns when every run of it has returned. A job shares its work out among
    // whoever runs it, so a worker that the machine's load keeps asleep holds nothing up: it
    // skips a job that is over. Not re-entrant.
    void Run(const std::function<void()>& job);

private:
    void Work();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable finished_;
    const std::function<void()>* job_ = nullptr;  // guarded by mutex_; null when none is open
    uint64_t generation_ = 0;                     // guarded by mutex_
    int running_ = 0;                             // workers inside the job; guarded by mutex_
    bool stopping_ = false;                       // guarded by mutex_
};

}  // namespace glide
