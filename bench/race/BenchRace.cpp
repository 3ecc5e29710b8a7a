// The race simulation on one core: whole races of computer riders on the longest circuit of the
// demo installation (simulated seconds per wall second, median of five, with the end checksum
// that a valid run must repeat), clean and with falls and attrition, over 1, 8, 16 and 26
// riders of the 500 class, and 26 of each class; beside the checksum the field's share of its
// racing time in each gear past the start phase, the top speed reached and the fastest lap. The
// same race on the same circuit with its ground cut twenty times finer (about 49,000
// triangles). Every circuit and class with 26 riders over two laps, at the middle and the
// hardest level: the field's and the worst rider's share of first gear, and the fastest
// rider's top speed against the circuit's reference. And the time of one step on a flat ground
// meshed coarse (about 500 triangles) and fine (about 49,000): the step time must not grow with the
// mesh. And the cost of falls: the field crashing and sliding against the clean race. Each of these
// two comparisons also runs with its sides taking turns (FineOverCoarse, FallsOverClean), whose
// counter B/A is the median ratio of the turns' times with its spread q1-q3 beside it (cpuB/A and
// cpu_q1-cpu_q3 the same by processor time).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/AlternatingRounds.h"
#include "kit/race/DemoCircuits.h"
#include "kit/race/HeadlessRace.h"
#include "tests/race/support/TestRace.h"

namespace
{
// "checksum ... gears % ... top ... km/h lap m:ss.mmm".
std::string Label(kit::HeadlessRace& race, bool finished)
{
    const kit::FieldFigures field = race.Field();
    const uint32_t lapMs = race.Race().standings.fastestLapMs;
    char text[160];
    std::snprintf(text, sizeof text,
                  "checksum %016" PRIx64
                  "%s gears%% %.1f %.1f %.1f %.1f %.1f %.1f top %.1f km/h "
                  "lap %u:%06.3f",
                  race.Checksum(), finished ? "" : " UNFINISHED", 100 * field.gearShare[0],
                  100 * field.gearShare[1], 100 * field.gearShare[2], 100 * field.gearShare[3],
                  100 * field.gearShare[4], 100 * field.gearShare[5], field.topSpeedKmh,
                  lapMs / 60000, (lapMs % 60000) / 1000.0);
    return text;
}

// The demo installation's longest circuit.
const kit::DemoCircuit& LongestCircuit()
{
    const auto circuits = kit::DemoCircuits();
    return *std::max_element(circuits.begin(), circuits.end(),
                             [](const kit::DemoCircuit& a, const kit::DemoCircuit& b)
                             { return a.shape.lapLengthMetres < b.shape.lapLengthMetres; });
}

constexpr uint32_t kStepsPerFrame = 50;  // 2 s of race time per call
constexpr uint32_t kRestartSteps = 20000;

void RaceField(benchmark::State& state, float cellSize, bool falls = false,
               uint32_t restartSteps = kRestartSteps)
{
    const auto riders = static_cast<uint32_t>(state.range(0));
    TestRace race(riders, cellSize, falls);
    uint64_t steps = 0;
    for (auto _ : state)
    {
        if (race.Sim().TicksDone() >= restartSteps)
        {
            state.PauseTiming();
            race.Restart();
            state.ResumeTiming();
        }
        race.TickSteps(kStepsPerFrame);
        steps += kStepsPerFrame;
    }
    // Race seconds per wall second.
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(steps) * 0.04, benchmark::Counter::kIsRate);
    state.counters["triangles"] = race.Ground().Count();
    state.counters["fallbacks"] = race.Sim().GroundFallbacks();
    state.counters["crashed"] = race.Sim().Collisions().CrashedCount();
}

void CoarseGround(benchmark::State& state)
{
    RaceField(state, 57.0f);
}
void FineGround(benchmark::State& state)
{
    RaceField(state, 5.7f);
}
// The first 24 s of the race again and again, without and with falls: with falls contacts
// bring riders down, and the field spiralling off the ground crashes, slides and tumbles
// (from about 11 s on).
constexpr uint32_t kOpeningSteps = 600;
void OpeningClean(benchmark::State& state)
{
    RaceField(state, 57.0f, false, kOpeningSteps);
}
void OpeningWithFalls(benchmark::State& state)
{
    RaceField(state, 57.0f, true, kOpeningSteps);
}

// Two races of the given riders in turns of kStepsPerFrame steps each (A B, then B A), each
// restarted after its given steps outside the timing.
void Alternate(benchmark::State& state, float cellA, bool fallsA, uint32_t restartA, float cellB,
               bool fallsB, uint32_t restartB)
{
    const auto riders = static_cast<uint32_t>(state.range(0));
    TestRace a(riders, cellA, fallsA);
    TestRace b(riders, cellB, fallsB);
    const auto turn = [](TestRace& race, uint32_t restartSteps)
    {
        if (race.Sim().TicksDone() >= restartSteps)
        {
            race.Restart();
        }
        return TimeTurn([&race] { race.TickSteps(kStepsPerFrame); });
    };
    AlternatingRounds rounds;
    for (auto _ : state)
    {
        rounds.Round([&] { return turn(a, restartA); }, [&] { return turn(b, restartB); });
    }
    const auto count = [&state](const char* name, const RatioSpread& ratio)
    {
        const std::string prefix = name;
        state.counters[prefix + "B/A"] = ratio.median;
        state.counters[prefix + "q1"] = ratio.low;
        state.counters[prefix + "q3"] = ratio.high;
    };
    // Turn time of B over that of A: the rate of A over the rate of B.
    count("", rounds.WallRatio());
    // By processor time, which the machine's other loads do not reach.
    count("cpu_", rounds.ProcessorRatio());
}

// A: the coarse ground, B: the fine one.
void FineOverCoarse(benchmark::State& state)
{
    Alternate(state, 57.0f, false, kRestartSteps, 5.7f, false, kRestartSteps);
}
// A: the clean opening, B: the one with falls.
void FallsOverClean(benchmark::State& state)
{
    Alternate(state, 57.0f, false, kOpeningSteps, 57.0f, true, kOpeningSteps);
}

// A whole race on the longest circuit: args riders, falls and attrition (0/1), class.
constexpr uint32_t kRaceLaps = 12;
constexpr uint32_t kRaceStepLimit = kRaceLaps * 5 * 60 * 25;
// Races the options' race once per iteration; the race as it ended. The label starts with the
// name given.
std::unique_ptr<kit::HeadlessRace> RunWholeRace(benchmark::State& state,
                                                const kit::HeadlessRaceOptions& options,
                                                const std::string& name = {})
{
    auto race = std::make_unique<kit::HeadlessRace>(options);
    double simulated = 0.0;
    bool finished = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        race->Restart();
        state.ResumeTiming();
        finished = race->RunToEnd(kRaceStepLimit) && finished;
        simulated += race->RaceSeconds();
    }
    state.counters["realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["race_s"] = race->RaceSeconds();
    state.counters["crashed"] = race->Sim().Collisions().CrashedCount();
    state.counters["out"] = race->RidersOut();
    state.counters["triangles"] = race->Ground().Count();
    state.SetLabel(name + Label(*race, finished));
    return race;
}

kit::HeadlessRaceOptions LongestCircuitRace(uint32_t riders, bool falls, int64_t bikeClass)
{
    kit::HeadlessRaceOptions options;
    options.riders = riders;
    options.laps = kRaceLaps;
    options.fallsAndAttrition = falls;
    options.bikeClass = static_cast<BikeClass>(bikeClass);
    options.shape = LongestCircuit().shape;
    return options;
}

void WholeRace(benchmark::State& state)
{
    RunWholeRace(state, LongestCircuitRace(static_cast<uint32_t>(state.range(0)),
                                           state.range(1) != 0, state.range(2)));
}

// The same circuit on a ground of about 49,000 triangles: its quads cut 4 x 5.
void WholeRaceFineGround(benchmark::State& state)
{
    kit::HeadlessRaceOptions options =
        LongestCircuitRace(static_cast<uint32_t>(state.range(0)), false, 2);
    options.shape->groundCutsAlong = 4;
    options.shape->groundCutsAcross = 5;
    RunWholeRace(state, options);
}

// Two laps of 26 riders on each circuit in each class at a level (args circuit, class,
// level): the field's share of first gear (first%), the worst rider's (worst_first%), and the
// fastest's top speed against the circuit's reference (top/ref%).
void EveryCircuit(benchmark::State& state)
{
    kit::HeadlessRaceOptions options;
    options.riders = 26;
    options.laps = 2;
    options.bikeClass = static_cast<BikeClass>(state.range(1));
    options.difficulty = static_cast<uint32_t>(state.range(2));
    const kit::DemoCircuit& circuit = kit::DemoCircuits()[static_cast<size_t>(state.range(0))];
    options.shape = circuit.shape;
    const std::unique_ptr<kit::HeadlessRace> race =
        RunWholeRace(state, options, std::string(circuit.key) + " ");
    const kit::FieldFigures field = race->Field();
    state.counters["first%"] = 100 * field.gearShare[0];
    state.counters["worst_first%"] = 100 * field.worstFirstGear;
    state.counters["top/ref%"] = 100 * field.topSpeedKmh / race->Line().telemetryLimit;
    state.counters["ref"] = race->Line().telemetryLimit;
}
}  // namespace

BENCHMARK(WholeRace)
    ->ArgsProduct({{1, 8, 16, 26}, {0, 1}, {2}})
    ->Args({26, 0, 0})
    ->Args({26, 0, 1})
    ->ArgNames({"riders", "falls", "class"})
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(WholeRaceFineGround)
    ->Arg(26)
    ->ArgName("riders")
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(EveryCircuit)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 17, 1), {0, 1, 2}, {1, 2}})
    ->ArgNames({"circuit", "class", "level"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CoarseGround)->Arg(1)->Arg(8)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(FineGround)->Arg(1)->Arg(8)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpeningClean)->Arg(8)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpeningWithFalls)->Arg(8)->Arg(26)->Unit(benchmark::kMicrosecond);
BENCHMARK(FineOverCoarse)->Arg(1)->Arg(8)->Arg(26)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(FallsOverClean)->Arg(8)->Arg(26)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
