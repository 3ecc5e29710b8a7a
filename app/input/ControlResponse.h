#pragma once

// How the input step turns the pressed controls into the throttle/brake and steer of the
// player's input frame: each follows what is pressed at the rate its sensitivity gives, the
// steering the more slowly the faster the bike goes. Pure functions.

#include <cstdint>

#include "app/input/ControlMap.h"

// The new throttle/brake value from the old one and how far throttle and brake are pressed
// (0..127): never beyond what is pressed.
int8_t NextThrottleBrake(int old, int throttle, int brake, const ControlMap& map);

// How far the steer may move in one input step on a bike of the steering rate at the speed
// (m/s); 0 once the speed has used the whole rate up.
float SteeringChangeLimit(const ControlMap& map, float steeringRate, float speed);

// The new steer from the old one and how far right and left are pressed (0..127): a squared
// response, small deflections steering finely. With nothing pressed it returns towards the
// centre, or holds where it is when holdReleasedKeys.
int8_t NextSteer(int old, int right, int left, bool holdReleasedKeys, float maxChange);
