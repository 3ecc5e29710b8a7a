#include "glide/WorkerPool.h"

#include <sched.h>

#include <algorithm>

namespace glide
{

int UsableProcessors()
{
    // The machine's count ignores a mask set by taskset or a container: threads beyond the
    // mask's processors only take turns on them.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0)
    {
        return std::max(1, CPU_COUNT(&mask));
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(int threads)
{
    for (int i = 1; i < threads; ++i)
    {
        workers_.emplace_back([this, i] { Work(i); });
    }
}

WorkerPool::~WorkerPool()
{
    state_.store((state_.load(std::memory_order_relaxed) + kJobStep) | kStopping,
                 std::memory_order_release);
    state_.notify_all();
    for (std::thread& worker : workers_)
    {
        worker.join();
    }
}

void WorkerPool::Run(const std::function<void(int)>& job)
{
    if (workers_.empty())
    {
        job(0);
        return;
    }
    job_ = &job;
    // The previous job is closed with nobody inside: a new number opens this one.
    const uint32_t opened = (state_.load(std::memory_order_relaxed) & ~(kJobStep - 1)) + kJobStep;
    state_.store(opened, std::memory_order_release);
    state_.notify_all();
    job(0);
    // Workers still asleep skip it; those inside are waited for.
    uint32_t state = state_.fetch_or(kClosed, std::memory_order_acq_rel) | kClosed;
    while ((state & kRunningMask) != 0)
    {
        state_.wait(state, std::memory_order_acquire);
        state = state_.load(std::memory_order_acquire);
    }
}

void WorkerPool::Work(int thread)
{
    uint32_t seen = 0;  // the number of the state the pool starts with
    for (;;)
    {
        uint32_t state = state_.load(std::memory_order_acquire);
        if ((state & kRunningMask) == kRunningMask)
        {
            return;
        }
        if ((state & ~(kJobStep - 1)) == seen)
        {
            state_.wait(state, std::memory_order_acquire);
            continue;
        }
        seen = state & ~(kJobStep - 1);
        // Join unless the caller has closed the job meanwhile.
        bool joined = false;
        while ((state & kClosed) == 0 && (state & ~(kJobStep - 1)) == seen)
        {
            if (state_.compare_exchange_weak(state, state + 1, std::memory_order_acquire))
            {
                joined = true;
                break;
            }
        }
        if (!joined)
        {
            continue;
        }
        (*job_)(thread);
        const uint32_t left = state_.fetch_sub(1, std::memory_order_release) - 1;
        if ((left & kClosed) != 0 && (left & kRunningMask) == 0)
        {
            state_.notify_all();
        }
    }
}

}  // namespace glide
