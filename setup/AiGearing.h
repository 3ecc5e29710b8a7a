#pragma once

// The field's gearing fitted to the circuit as a race is set up: the computer riders get the
// gearing the class's gearbox table picks for the circuit's top speed (shorter at the hardest
// level), a player's own gearing is only brought into the class's ranges. The gears' reserves
// against over-revving are the grid's preparation's (RaceAi::FillGearReserves). Main thread.

class RaceContext;

void SetupAiGearing(RaceContext& race);
