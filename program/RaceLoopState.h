#pragma once

// The race loop's state of one race: the pause menu and its requests, the start's restart, the
// kind of start, the race's end and what it leaves for the results. Each race's load sets it
// afresh; main thread only.

struct RaceLoopState
{
    bool drawScene = true;
    bool menuOpen = false;
    bool menuRequest = false;
    bool resumeAsRider = false;
    bool escapeBeforeStart = false;
    bool startRestarted = false;
    bool standingStart = true;
    bool isRaceSession = true;
    bool raceOver = false;
    bool playerClassified = false;
    bool ran = false;  // the loop ran: the race may be scored
    float framesPerSecond = 0.0f;
};
