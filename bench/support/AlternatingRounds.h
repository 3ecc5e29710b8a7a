#pragma once

// Two sides of a comparison timed in alternating rounds (A B, then B A, ...), so that a change of
// the machine's load or clock falls on both alike. The ratio is the median of the rounds' own
// ratios; the spread is how far the middle half of those ratios lies from it.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

inline double Median(std::vector<double> values)
{
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The value at fraction 0..1 of the sorted values.
inline double Quantile(std::vector<double> values, double fraction)
{
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

// A ratio as the median of the rounds' and the middle half of them around it.
struct RatioSpread
{
    double median = 0.0;
    double low = 0.0;   // first quartile
    double high = 0.0;  // third quartile
    int rounds = 0;

    static RatioSpread Of(const std::vector<double>& ratios)
    {
        return {Median(ratios), Quantile(ratios, 0.25), Quantile(ratios, 0.75),
                static_cast<int>(ratios.size())};
    }

    // "1.42 (middle half -1.4 % +2.1 %, 120 rounds)"
    void Print() const
    {
        std::printf("%.2f (middle half %+.1f %% %+.1f %%, %d rounds)", median,
                    100.0 * (low / median - 1.0), 100.0 * (high / median - 1.0), rounds);
    }
};

inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Per round and side: seconds of wall time and of the process's processor time.
struct AlternatingRounds
{
    std::vector<double> wallA, wallB, processorA, processorB;

    // Rate of A over rate of B, per round, for a units of work on side A and b on side B.
    RatioSpread WallRatio(double unitsA = 1.0, double unitsB = 1.0) const
    {
        return Ratio(wallA, wallB, unitsA, unitsB);
    }
    RatioSpread ProcessorRatio(double unitsA = 1.0, double unitsB = 1.0) const
    {
        return Ratio(processorA, processorB, unitsA, unitsB);
    }

private:
    static RatioSpread Ratio(const std::vector<double>& a, const std::vector<double>& b,
                             double unitsA, double unitsB)
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < a.size(); ++i)
        {
            ratios.push_back(unitsA * b[i] / (unitsB * a[i]));
        }
        return RatioSpread::Of(ratios);
    }
};

// Runs sideA and sideB (each one unit of its work) in alternating order until both together
// have had 2 x seconds and at least minRounds rounds are done.
inline AlternatingRounds TimeAlternately(const std::function<void()>& sideA,
                                         const std::function<void()>& sideB, double seconds,
                                         int minRounds)
{
    using Clock = std::chrono::steady_clock;
    AlternatingRounds rounds;
    const auto time = [](const std::function<void()>& side, std::vector<double>& wall,
                         std::vector<double>& processor)
    {
        const double processorStart = ProcessCpuSeconds();
        const Clock::time_point start = Clock::now();
        side();
        wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        processor.push_back(ProcessCpuSeconds() - processorStart);
        return wall.back();
    };
    double total = 0.0;
    for (int round = 0; round < minRounds || total < 2.0 * seconds; ++round)
    {
        if (round % 2 == 0)
        {
            total += time(sideA, rounds.wallA, rounds.processorA);
            total += time(sideB, rounds.wallB, rounds.processorB);
        }
        else
        {
            total += time(sideB, rounds.wallB, rounds.processorB);
            total += time(sideA, rounds.wallA, rounds.processorA);
        }
    }
    return rounds;
}
