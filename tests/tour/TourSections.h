#pragma once

// The tour's walk in parts, each from the main menu's start page back to it (the set-up and
// telemetry screens from where the part that opens them stands).

#include <string>

#include "tests/tour/TourScript.h"

namespace tour
{
// The main menu's pages and panels.
void MainMenuPages(TourScript& tour);
// The network lobby's pages, the lone host's race and the series table.
void LobbyPages(TourScript& tour);
// The set-up screen's pages, named from prefix, and out of it.
void SetupPages(TourScript& tour, const std::string& prefix);
void LeaveSetup(TourScript& tour);
// The telemetry screen's views, named from prefix, and out of it.
void TelemetryPages(TourScript& tour, const std::string& prefix);
// A single race from its pre-race screen to its results.
void RacePages(TourScript& tour);
// The race the player watches as a broadcast.
void WatchedRacePages(TourScript& tour);
void TestRidePages(TourScript& tour);
void WeekendPages(TourScript& tour);
void ChampionshipPages(TourScript& tour);
void GhostRacePages(TourScript& tour);
}  // namespace tour
