#pragma once

// One start of the game to its first real frame, as bench_startup times it: the game program in
// a new process in an installation's folder, on SDL's dummy video and audio drivers, with the
// first-frame shim preloaded. The shim notes the first frame that shows a picture and then asks
// the game to end as Ctrl+C does, through SDL's quit event, so that the game ends whether or not
// the process that starts it ignores SIGINT (a background job of a script does). A game not done
// by the deadline is killed.

#include <chrono>
#include <optional>
#include <string>

struct FirstFrameRun
{
    std::string game;    // the program
    std::string shim;    // the first-frame shim, preloaded into it
    std::string folder;  // the installation it starts in
    std::chrono::milliseconds deadline{60000};
};

struct FirstFrame
{
    double wallMs = 0.0;       // from the start of the process
    double processorMs = 0.0;  // the game's, all its threads, by that frame
    int sharedObjects = 0;     // mapped by that frame
};

// The frame as the shim saw it; nothing when the game could not be started, showed no frame,
// did not end cleanly, or was not done by the deadline.
std::optional<FirstFrame> TimeToFirstFrame(const FirstFrameRun& run);
