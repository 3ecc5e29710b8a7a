#pragma once

// The simplest player at the keyboard, for riding the kit's circuits headless: the throttle key
// held from the start and, when he steers at all, the steer key towards the racing line held
// whenever his bike is more than 2 m off it, none otherwise (a key is held or not). His keys
// reach the race as the game's input step turns a keyboard into input frames: the default
// controls, the steering returning to the centre once the keys are released.

#include "app/input/ControlMap.h"
#include "race/InputRing.h"

class RacingLine;
struct BikeRecord;

namespace kit
{
class KeyboardRider
{
public:
    static constexpr float kDeadBandMetres = 2.0f;

    explicit KeyboardRider(bool steers) : steers_(steers) {}

    // The frame of the coming step, from the bike as the last step left it.
    InputFrame NextFrame(const RacingLine& line, const BikeRecord& bike);

private:
    // Metres from the racing line, positive to its right.
    float OffLine(const RacingLine& line, const BikeRecord& bike);

    bool steers_;
    ControlMap controls_;
    uint32_t nearest_ = 0;  // the main-line node nearest the bike, followed round the lap
    InputFrame frame_;
};
}  // namespace kit
