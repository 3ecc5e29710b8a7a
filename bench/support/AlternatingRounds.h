#pragma once

// Two sides of a comparison timed in alternating rounds (A B, then B A, ...), so that a change of
// the machine's load or clock falls on both alike. The ratio is the median of the rounds' own
// ratios; the spread is how far the middle half of those ratios lies from it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

struct RoundRatios
{
    std::vector<double> ratios;    // per round: rate of A / rate of B
    std::vector<double> secondsA;  // per round
    std::vector<double> secondsB;
};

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

// Runs sideA and sideB (each one unit of the same work) in alternating order until both have had
// `seconds` of time in all and at least minRounds rounds are done.
inline RoundRatios TimeAlternately(const std::function<void()>& sideA,
                                   const std::function<void()>& sideB, double seconds,
                                   int minRounds)
{
    using Clock = std::chrono::steady_clock;
    const auto time = [](const std::function<void()>& side)
    {
        const Clock::time_point start = Clock::now();
        side();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    RoundRatios result;
    double total = 0.0;
    for (int round = 0; round < minRounds || total < 2.0 * seconds; ++round)
    {
        double a = 0.0;
        double b = 0.0;
        if (round % 2 == 0)
        {
            a = time(sideA);
            b = time(sideB);
        }
        else
        {
            b = time(sideB);
            a = time(sideA);
        }
        total += a + b;
        result.secondsA.push_back(a);
        result.secondsB.push_back(b);
        result.ratios.push_back(b / a);
    }
    return result;
}

// "1.42 (middle half 1.40-1.45, -1.4 % +2.1 %, 120 rounds)"
inline void PrintRatio(const RoundRatios& rounds)
{
    const double median = Median(rounds.ratios);
    const double low = Quantile(rounds.ratios, 0.25);
    const double high = Quantile(rounds.ratios, 0.75);
    std::printf("%.2f (middle half %.2f-%.2f, %+.1f %% %+.1f %%, %zu rounds)", median, low, high,
                100.0 * (low / median - 1.0), 100.0 * (high / median - 1.0), rounds.ratios.size());
}
