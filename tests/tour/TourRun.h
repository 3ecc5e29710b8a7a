#pragma once

// One walk of the tour: the game's main routine on a fresh copy of the demo installation under
// the scripted platform, its drawing recorded, the script's steps fed to it as input, and each
// page handed over with what the screen shows and the frame presented.

#include <functional>
#include <string>
#include <vector>

#include "app/settings/MenuState.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "tests/support/TestDirectory.h"
#include "tests/tour/DrawRecording.h"
#include "tests/tour/TourScript.h"

class TourRun
{
public:
    using OnPage = std::function<void(const std::string& page, const VisibleItems& items,
                                      const CapturedFrame& frame)>;

    // The game starts with these settings in its installation.
    explicit TourRun(const MenuState& settings);

    // False with the reason when the game ended before the script did, or a step waited in vain.
    bool Walk(const TourScript& script, const OnPage& onPage, std::string& error);

    ScriptedPlatform& Platform() { return platform_; }

private:
    void TakeSteps(const TourScript& script, const OnPage& onPage);
    std::string MissingPages(const TourStep& step) const;

    TestDirectory directory_;
    ScriptedPlatform platform_;
    ScopedPlatform installed_;
    DrawRecording recording_;
    size_t next_ = 0;
    uint32_t dueFrame_ = 0;
    uint32_t waitedFrom_ = 0;
    std::vector<bool> collected_;  // of the Collect step under way
    std::string error_;
};
