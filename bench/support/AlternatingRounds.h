#pragma once

// Two sides of a comparison timed in alternating rounds (A B, then B A, ...), so that a change of
// the machine's load or clock falls on both alike. A ratio is the median of the rounds' own
// ratios, printed with the middle half of them as its spread. Three ratios are kept: by wall
// time over every round; by wall time over the rounds in which the machine took the processor
// from neither turn (the ratio a quiet machine would show, for sides that run on the timing
// thread alone and do the same work every turn: where turns differ, the longer are more often
// disturbed, and leaving them out would favour the shorter); and by the process's processor
// time, which other loads do not reach.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/CpuSeconds.h"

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

    // "1.42 (middle half -1.4 % +2.1 %, 120 rounds)", or "- (no round)".
    std::string Text() const
    {
        if (rounds == 0)
        {
            return "- (no round)";
        }
        char text[80];
        std::snprintf(text, sizeof text, "%.2f (middle half %+.1f %% %+.1f %%, %d rounds)", median,
                      100.0 * (low / median - 1.0), 100.0 * (high / median - 1.0), rounds);
        return text;
    }
    void Print() const { std::fputs(Text().c_str(), stdout); }
};

// How often the machine has taken the processor from the calling thread.
inline long InvoluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

// One side's turn.
struct Turn
{
    double wall = 0.0;       // seconds
    double processor = 0.0;  // seconds of the whole process
    bool disturbed = false;  // the timing thread lost its processor meanwhile
};

// Times work (one turn of a side) on the calling thread.
template <class Work>
Turn TimeTurn(Work&& work)
{
    using Clock = std::chrono::steady_clock;
    const long switches = InvoluntarySwitches();
    const double processorStart = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    work();
    Turn turn;
    turn.wall = std::chrono::duration<double>(Clock::now() - start).count();
    turn.processor = ProcessCpuSeconds() - processorStart;
    turn.disturbed = InvoluntarySwitches() != switches;
    return turn;
}

class AlternatingRounds
{
public:
    // One round: each callable runs its side's turn through TimeTurn and returns it, so that
    // what it does around the timing (a restart, say) stays outside it.
    template <class TurnA, class TurnB>
    void Round(TurnA&& turnA, TurnB&& turnB)
    {
        if (a_.size() % 2 == 0)
        {
            a_.push_back(turnA());
            b_.push_back(turnB());
        }
        else
        {
            b_.push_back(turnB());
            a_.push_back(turnA());
        }
        seconds_ += a_.back().wall + b_.back().wall;
    }

    int Rounds() const { return static_cast<int>(a_.size()); }
    double Seconds() const { return seconds_; }

    // Rate of A over rate of B, per round, for unitsA of work in a turn of A and unitsB in one
    // of B.
    RatioSpread WallRatio(double unitsA = 1.0, double unitsB = 1.0) const
    {
        return Ratio(&Turn::wall, false, unitsA, unitsB);
    }
    RatioSpread UndisturbedWallRatio(double unitsA = 1.0, double unitsB = 1.0) const
    {
        return Ratio(&Turn::wall, true, unitsA, unitsB);
    }
    RatioSpread ProcessorRatio(double unitsA = 1.0, double unitsB = 1.0) const
    {
        return Ratio(&Turn::processor, false, unitsA, unitsB);
    }

    // Median seconds of a side's turns.
    double MedianWallA() const { return MedianOf(a_, &Turn::wall); }
    double MedianWallB() const { return MedianOf(b_, &Turn::wall); }
    double MedianProcessorA() const { return MedianOf(a_, &Turn::processor); }
    double MedianProcessorB() const { return MedianOf(b_, &Turn::processor); }

    // The ratios under a heading, a line each. The ratio of the undisturbed rounds only where
    // both sides run on the timing thread alone: it sees no other thread lose its processor.
    void PrintRatios(const char* heading, bool onTimingThreadAlone, double unitsA = 1.0,
                     double unitsB = 1.0) const
    {
        std::printf("%s\n  by wall time         %s\n", heading,
                    WallRatio(unitsA, unitsB).Text().c_str());
        if (onTimingThreadAlone)
        {
            std::printf("  undisturbed rounds   %s\n",
                        UndisturbedWallRatio(unitsA, unitsB).Text().c_str());
        }
        std::printf("  by processor time    %s\n", ProcessorRatio(unitsA, unitsB).Text().c_str());
    }

private:
    RatioSpread Ratio(double Turn::*time, bool undisturbedOnly, double unitsA, double unitsB) const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < a_.size(); ++i)
        {
            if (!undisturbedOnly || (!a_[i].disturbed && !b_[i].disturbed))
            {
                ratios.push_back(unitsA * (b_[i].*time) / (unitsB * (a_[i].*time)));
            }
        }
        return RatioSpread::Of(ratios);
    }

    static double MedianOf(const std::vector<Turn>& turns, double Turn::*time)
    {
        std::vector<double> values;
        for (const Turn& turn : turns)
        {
            values.push_back(turn.*time);
        }
        return Median(values);
    }

    std::vector<Turn> a_;
    std::vector<Turn> b_;
    double seconds_ = 0.0;
};

// Runs sideA and sideB (each one turn of its work) in alternating order until both together
// have had 2 x seconds and at least minRounds rounds are done.
inline AlternatingRounds TimeAlternately(const std::function<void()>& sideA,
                                         const std::function<void()>& sideB, double seconds,
                                         int minRounds)
{
    AlternatingRounds rounds;
    while (rounds.Rounds() < minRounds || rounds.Seconds() < 2.0 * seconds)
    {
        rounds.Round([&] { return TimeTurn(sideA); }, [&] { return TimeTurn(sideB); });
    }
    return rounds;
}
