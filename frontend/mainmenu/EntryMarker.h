#pragma once

// The glow that pulses beside the selected main entry. Main thread only.

#include <cstdint>

#include "frontend/mainmenu/MainMenuContext.h"

class EntryMarker
{
public:
    explicit EntryMarker(MainMenuContext& context) : context_(context) {}

    void LoadMarker();
    void Animate(float frameSeconds) { animationTime_ += frameSeconds; }
    // The marker pulses every frame; a marker that moved leaves its old place to repaint.
    void MarkForRepaint();
    void DrawSelectionMarker() const;

private:
    MainMenuContext& context_;
    float animationTime_ = 0.0f;
    int32_t markedEntry_ = kNoEntry;  // where the marker was drawn
};
