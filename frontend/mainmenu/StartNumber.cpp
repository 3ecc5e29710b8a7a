/*
 * Draws the main menu's start-number oval: LoadOval loads its bitmap into oval_, DrawStartNumber
 * blits it and writes the chosen profile's racing number over it, and FreeOval releases it. Every
 * draw uses whatever LoadOval stored.
 */
#include "frontend/mainmenu/StartNumber.h"

#include <cstdint>
#include <string>

#include "app/device/RenderDevice.h"
#include "frontend/mainmenu/ChosenRider.h"
#include "race/RiderProfile.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr int32_t kOvalX = 22;
constexpr int32_t kOvalY = 113;
constexpr int32_t kOvalWidth = 56;
constexpr int32_t kOvalHeight = 45;
// The oval's horizontal middle, 22 + 56 / 2, so the centred number sits mid-oval.
constexpr int32_t kNumberX = 50;
// The number's cells lie inside the oval's rim, whatever the font puts where in them.
constexpr int32_t kNumberCellHeight = 25;
// Centres the number's cell in the oval vertically: 113 + (45 − 25) / 2 = 123.
constexpr int32_t kNumberY = kOvalY + (kOvalHeight - kNumberCellHeight) / 2;
constexpr uint32_t kNumberColour = 0x302020;
}  // namespace

void StartNumber::LoadOval()
{
    g_renderDevice.LoadMemoryTexture("MainMenu/oval.bmp", &oval_);
}

void StartNumber::FreeOval()
{
    if (oval_ != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&oval_);
    }
}

void StartNumber::DrawStartNumber() const
{
    DrawBitmapClipped(oval_, 0, 0, kOvalX, kOvalY, kOvalWidth, kOvalHeight, 1);
    SetTextFont(GetRaceFont(RaceFont::BigDigits));
    const std::string number = std::to_string(ChosenProfile().racingNumber);
    DrawColorTextClipped(kNumberX, kNumberY, kNumberColour, number.c_str(), kAlignCentre);
}
