#pragma once

// A fixed set of threads that run one job at a time together with the calling thread.

#include <atomic>
#include <cstdint>
#include <functional>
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

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Runs job(thread) on the calling thread (thread 0) and on each worker (1 to Threads() - 1)
    // that wakes while the caller's run of it lasts; returns when every run of it has returned.
    // A job shares its work out among whoever runs it, so a worker that the machine's load
    // keeps asleep holds nothing up: it skips a job that is over. Not re-entrant.
    void Run(const std::function<void(int thread)>& job);

private:
    void Work(int thread);

    // One word for the whole hand-over, so that starting, joining and finishing a job take no
    // lock: the job's number in the high half, kClosed once the caller's run has returned,
    // and the workers inside it in the low bits.
    static constexpr uint32_t kJobStep = 1u << 16;
    static constexpr uint32_t kClosed = 1u << 15;
    static constexpr uint32_t kRunningMask = kClosed - 1;
    static constexpr uint32_t kStopping = kClosed | kRunningMask;  // no job runs with it

    std::vector<std::thread> workers_;
    std::atomic<uint32_t> state_{kClosed};
    const std::function<void(int)>* job_ = nullptr;  // published by a new job number
};

}  // namespace glide
