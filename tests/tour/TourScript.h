#pragma once

// A walk through the game as a player makes it: clicks, keys and waits, one after the other,
// each taken once the game has presented enough frames since the one before, and the pages to
// check on the way.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/tour/VisibleItems.h"

struct TourStep
{
    enum class Kind : uint8_t
    {
        Click,
        RightClick,
        Drag,  // pressed at (x, y), moved down or up to toY frame by frame, let go
        Key,
        Hold,     // the key goes down and stays down
        Release,  // a held key goes up
        Wait,     // frames
        Until,    // the condition holds, within frames
        Page,     // the frame shown now is the page named
        Collect,  // each of the pages when its condition holds, in any order, within frames
        Call,     // the game's own classes, where input cannot get there in time
        Quantum,  // the virtual time a frame takes from now on
    };

    Kind kind = Kind::Wait;
    int32_t x = 0;
    int32_t y = 0;
    int32_t toY = 0;
    uint8_t key = 0;
    uint32_t frames = 0;  // waited after the step
    std::string page;
    std::function<bool(const VisibleItems&)> condition;  // on what the screen shows
    std::function<void()> call;
    struct Watched
    {
        std::string page;
        std::function<bool(const VisibleItems&)> shown;
    };
    std::vector<Watched> watched;
};

class TourScript
{
public:
    static constexpr uint32_t kMenuWait = 12;

    TourScript& Click(int32_t x, int32_t y, uint32_t wait = kMenuWait);
    TourScript& RightClick(int32_t x, int32_t y, uint32_t wait = kMenuWait);
    TourScript& Drag(int32_t x, int32_t y, int32_t toY, uint32_t wait = kMenuWait);
    TourScript& Key(uint8_t key, uint32_t wait = kMenuWait);
    TourScript& Hold(uint8_t key);
    TourScript& Release(uint8_t key);
    TourScript& Wait(uint32_t frames);
    TourScript& Until(std::string what, std::function<bool(const VisibleItems&)> condition,
                      uint32_t withinFrames);
    TourScript& Page(std::string name);
    TourScript& Collect(std::vector<TourStep::Watched> pages, uint32_t withinFrames);
    TourScript& Call(std::function<void()> call, uint32_t wait = kMenuWait);
    TourScript& Quantum(uint32_t ms);

    const std::vector<TourStep>& Steps() const { return steps_; }

private:
    std::vector<TourStep> steps_;
};
