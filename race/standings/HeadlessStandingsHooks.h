#pragma once

// A race without a camera (benchmarks, tests, the kit's own races): the race's answers to the
// standings, and the finish view and the trackside cameras nobody's. A race is given it
// explicitly where it starts.

#include <cstdint>

#include "race/standings/RaceStandingsHooks.h"

class HeadlessStandingsHooks final : public RaceStandingsHooks
{
public:
    using RaceStandingsHooks::RaceStandingsHooks;

    void SetFinishView() override {}
    void SetTvView(uint32_t /*camera*/) override {}
};
