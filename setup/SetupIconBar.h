#pragma once

// The set-up screen's bar of eleven animated icons: the selected one (the open page's) runs
// through its animation, the one under the mouse is lit, and the disabled ones are greyed.

#include <array>
#include <cstdint>

#include "framework/RepaintMarks.h"
#include "setup/SetupScreenLayout.h"

struct Texture;

class SetupIconBar
{
public:
    // Played as an icon lights up (variant 1) and as it is pressed (variant 0).
    static constexpr uint32_t kSound = 45;

    explicit SetupIconBar(RepaintMarks& marks) : m_marks(marks) {}

    // Every icon plain and enabled but the two given.
    void Reset(bool telemetryDisabled, bool circuitDisabled);
    void LoadPicture();
    void FreePicture();

    bool Disabled(int icon) const { return m_icons[static_cast<size_t>(icon)].disabled; }
    // The icon of the open page is selected (-1: none); none stays lit.
    void Select(int icon);
    // Lights the enabled, unselected icon under the point, with a sound as it lights up;
    // returns it, or -1.
    int Hover(int32_t x, int32_t y);
    void Animate(uint32_t steps);
    void Draw() const;

private:
    struct Icon
    {
        uint8_t frame = 0;
        bool selected = false;
        bool underMouse = false;
        bool lit = false;
        bool disabled = false;
    };

    RepaintMarks& m_marks;
    std::array<Icon, kSetupIcons> m_icons{};
    Texture* m_strip = nullptr;
    uint32_t m_animationClock = 0;
};
