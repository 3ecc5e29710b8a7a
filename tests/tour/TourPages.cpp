/*
 * Builds the whole tour as one script, each section appending its steps in turn, so the steps run
 * in the order of these calls.
 */
#include "tests/tour/TourPages.h"

#include "tests/tour/TourSections.h"

TourScript TourOfEveryPage()
{
    TourScript script;
    tour::MainMenuPages(script);
    tour::LobbyPages(script);
    tour::RacePages(script);
    tour::WatchedRacePages(script);
    tour::TestRidePages(script);
    tour::WeekendPages(script);
    tour::ChampionshipPages(script);
    tour::GhostRacePages(script);
    return script;
}
