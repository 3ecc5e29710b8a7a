#pragma once

// What the head-up display and its TV director ask of the parts around them: the marshal
// flags, the camera, the start schedule and the one rule the display itself decides. The game's
// race screens implement every call; HeadlessHudHooks is the display drawn with nothing around
// it.

#include <cstdint>

class HudHooks
{
public:
    virtual ~HudHooks() = default;

    virtual void ShowMarshalFlag(int32_t flag) = 0;
    virtual void HideMarshalFlag() = 0;
    // The viewed rider rode the wrong way too long: race state 7, final status -5, the
    // disqualified bit, and the TV view.
    virtual void DisqualifyRider(uint32_t rider) = 0;

    virtual void SetViewedRider(uint32_t rider) = 0;
    virtual void SetTvView() = 0;  // the nearest TV camera
    virtual void SetTrailView() = 0;
    virtual void SetCloseView() = 0;
    virtual void SetOnBoardView() = 0;
    virtual void SetFinishView() = 0;
    virtual void SetTvAutoSwitch() = 0;

    // The start clock's rate and the input tick of the start, from the grid's length.
    virtual void SetStartSchedule(float clockRate, int32_t startTick) = 0;
};

class HeadlessHudHooks : public HudHooks
{
public:
    void ShowMarshalFlag(int32_t /*flag*/) override {}
    void HideMarshalFlag() override {}
    void DisqualifyRider(uint32_t /*rider*/) override {}
    void SetViewedRider(uint32_t /*rider*/) override {}
    void SetTvView() override {}
    void SetTrailView() override {}
    void SetCloseView() override {}
    void SetOnBoardView() override {}
    void SetFinishView() override {}
    void SetTvAutoSwitch() override {}
    void SetStartSchedule(float /*clockRate*/, int32_t /*startTick*/) override {}
};
