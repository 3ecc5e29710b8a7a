#pragma once

// The strip atop the start, rider and circuit pages: at the left the game mode's headline,
// which cross-fades into a newly chosen mode, and at the right the class picture over the
// circuit's name; the picture slides out and back on a change of class. Main thread only.

#include <array>
#include <cstdint>

#include "frontend/mainmenu/ClassPictureSlide.h"
#include "frontend/mainmenu/MainMenuContext.h"

class PageHeader
{
public:
    explicit PageHeader(MainMenuContext& context) : context_(context) {}

    // The mode's headline without a fade, as on entering the menu.
    void ShowMode(uint32_t mode);
    // From the headline of one mode to the other's within a second.
    void FadeToMode(uint32_t from, uint32_t to);
    void StepHeadlineFade(float frameSeconds);
    // The fade shows only in the buffer being drawn now.
    void DrawHeadline(bool drawnNow) const;

    // The class shown without a slide.
    void ShowClass(uint32_t bikeClass) { classSlide_.Show(bikeClass); }
    void StartClassSlide() { classSlide_.Start(); }
    // Starts the slide when the class shown is not the one chosen and none runs.
    void FollowChosenClass();
    void SlideClassPicture(uint32_t ms);
    // The class picture, top right, and the circuit's name, each unless a panel lies over it.
    void DrawCircuitNameBox(bool withClassPicture, bool withName) const;

private:
    // The four halves of the two headlines in their texture slots.
    void BuildHeadlineFade(uint32_t from, uint32_t to);
    void DrawHeadlineFade() const;

    MainMenuContext& context_;
    uint32_t shownMode_ = 0;
    float fadeTime_ = 1.0f;
    int32_t fadeAlpha_ = 0;
    std::array<uint32_t, 2> fadeModes_{};  // the headlines the fade's textures hold
    ClassPictureSlide classSlide_;
};
