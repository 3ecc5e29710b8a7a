#pragma once

// A race that nobody watches (benchmarks, tests, the kit's own races): no animation, crews,
// camera, network or effects. A race is given it explicitly where it starts.

#include <cstdint>

#include "race/RaceServices.h"

class HeadlessRaceServices : public RaceServices
{
public:
    void AnimateRider(uint32_t /*rider*/, float /*dt*/) override {}
    void StartPitCrew(uint32_t /*slot*/, uint32_t /*rider*/, float /*x*/, float /*z*/) override {}
    void PitCrewToFirstPhase(uint32_t /*slot*/) override {}
    void StopPitCrew(uint32_t /*slot*/) override {}
    void RequestRaceMenu() override {}
    void ViewNeighbourRiders() override {}
    void SetTvView(uint32_t /*camera*/) override {}
    void StartCelebration(uint32_t /*rider*/, uint32_t /*clip*/) override {}
    void AddStateCheckRider(uint32_t /*step*/, uint32_t /*rider*/, uint32_t /*n*/) override {}
    void SendStateCheck() override {}
    void EmitParticle(RaceParticle /*kind*/, uint32_t /*rider*/, float /*x*/, float /*y*/,
                      float /*z*/, float /*size*/) override
    {
    }
    void ShowWheelFrames(uint32_t /*rider*/, const WheelFrames& /*frames*/) override {}
};
