#pragma once

// The texts of the main menu's panels in German and English, Windows-1252 bytes.

#include <array>
#include <cstddef>

#include "core/game/GameEnums.h"

struct PanelTitle
{
    const char* text;
    int32_t tiles;  // the title bar's length in 16-pixel tiles
};

struct MainMenuTexts
{
    PanelTitle modeTitle;
    PanelTitle levelTitle;
    PanelTitle quitTitle;
    PanelTitle infoTitle;
    std::array<const char*, 6> modeRows;  // game modes 0, 1, 2, 3, 5, 6
    std::array<const char*, 3> levelRows;
    std::array<const char*, 2> quitLines;
    std::array<const char*, 2> networkErrorLines;
    const char* yes;
    const char* no;
    const char* ok;
    const char* loadGameTitle;

    // The rider page.
    const char* birthDate;
    const char* birthPlace;
    const char* career;
    // First race, world titles, first Grand Prix, wins, fastest laps, poles, podiums.
    std::array<const char*, 7> careerRows;

    // The circuit page.
    const char* weather;
    std::array<const char*, 3> weathers;
    const char* temperature;
    const char* length;
    const char* surface;
    std::array<const char*, 3> grips;  // by grip class
    const char* lapRecords;
    std::array<const char*, 3> classes;
};

const MainMenuTexts& MainMenuTextsFor(Language language);
