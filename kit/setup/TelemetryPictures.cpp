/*
 * Builds the telemetry screen's pictures on MenuCanvas and adds each one to a menu archive under
 * its name from telemetry_files. The two backgrounds go in as JPEGs through AddJpeg, the knob as a
 * 32-bit TGA with MemberStorage::Stored, and the rest as 24-bit BMPs with MemberStorage::Smaller.
 * Sizes and places come from telemetry_controls, so the pictures line up with where the screen
 * draws on them. Each Add function returns false with the message left in error, and each && chain
 * stops at the first step that fails.
 */
#include "kit/setup/TelemetryPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "kit/menu/MenuCanvas.h"
#include "kit/picture/BmpWriter.h"
#include "kit/picture/TgaWriter.h"
#include "kit/startup/JpegWriter.h"
#include "setup/telemetry/TelemetryControls.h"
#include "setup/telemetry/TelemetryFiles.h"
#include "setup/telemetry/TelemetryGraphs.h"

namespace kit
{
namespace
{
namespace tc = telemetry_controls;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint32_t kFrame = 0x182840;
constexpr uint32_t kPanel = 0x405868;
constexpr uint32_t kDeep = 0x081020;
constexpr uint32_t kMapGround = 0x587850;
constexpr uint32_t kLabel = 0xC8D8E0;
constexpr uint32_t kSlotLit = 0xF0C850;
constexpr uint32_t kLitFace = 0x90B8D0;
constexpr uint32_t kListFace = 0x283848;
constexpr int kSlotCount = 4;

// Widens the rectangle by grow on every side, so a bevel frames an area from just outside it. For
// example, {10, 20, 30, 40} with grow 2 gives {8, 18, 32, 42}.
Box BoxOf(const ScreenRect& rect, int grow = 0)
{
    return {rect.left - grow, rect.top - grow, rect.right + grow, rect.bottom + grow};
}

// The graphs, the read-out and the map below them.
RgbaPicture GraphBackground()
{
    MenuCanvas canvas(kScreenWidth, kScreenHeight, kFrame);
    // The bevel is grown by 2 so its edge sits outside the area where the graphs are drawn. Going
    // by the Pulldowns comment, a last argument of true draws the bevel sunken.
    canvas.Bevel(BoxOf(tc::kGraphArea, 2), kDeep, true);
    canvas.Bevel({28, 336, 296, 476}, kPanel, true);  // the read-out
    canvas.Bevel({300, 336, 636, 476}, kMapGround, true);
    for (const ScreenRect& track : tc::kZoomTracks)
    {
        canvas.Bevel(BoxOf(track, 1), kPanel, true);
    }
    return canvas.Picture();
}

// The scene over the top, the lap table and the map below it.
RgbaPicture SceneBackground()
{
    MenuCanvas canvas(kScreenWidth, kScreenHeight, kFrame);
    // Only the top kSceneHeight rows are filled, which leaves the frame colour below for the lap
    // table and map panels.
    canvas.Fill({0, 0, kScreenWidth, tc::kSceneHeight}, kDeep);
    canvas.Bevel({40, 340, 206, 440}, kPanel, true);  // the lap table
    canvas.Bevel(BoxOf(tc::kMapArea), kMapGround, true);
    return canvas.Picture();
}

// A column per active slot, each a cell per slot with the active one lit.
RgbaPicture SlotLabels()
{
    const ScreenRect strip = tc::kSlotSelector;
    const int width = strip.right - strip.left;
    const int height = strip.bottom - strip.top;
    // Integer division drops any remainder: a strip 50 high gives rows of 12, and the bottom 2
    // pixels keep the frame colour.
    const int row = height / kSlotCount;
    // There is one column per possible active slot, each as wide as the selector, so the screen
    // can show the column whose lit cell matches the active slot.
    MenuCanvas canvas(width * kSlotCount, height, kFrame);
    for (int active = 0; active < kSlotCount; ++active)
    {
        for (int slot = 0; slot < kSlotCount; ++slot)
        {
            const Box cell{active * width, slot * row, (active + 1) * width, (slot + 1) * row};
            // The lit cell is drawn raised and the other cells sunken.
            canvas.Bevel(cell, slot == active ? kSlotLit : kPanel, slot != active);
            // The labels count from 1, and the lit cell's text is dark to stand out against its
            // bright face.
            canvas.Label(cell, std::to_string(slot + 1), 2, slot == active ? kDeep : kLabel);
        }
    }
    return canvas.Picture();
}

// The thirteen channels' words and none.
constexpr std::array<std::array<std::string_view, kLanguageCount>, tc::kChannelEntries>
    kChannelWords = {{{"SCHUB", "THROT"},
                      {"LENK", "STEER"},
                      {"GANG", "GEAR"},
                      {"BREMSE", "BRAKE"},
                      {"TEMPO", "SPEED"},
                      {"DREHZ", "RPM"},
                      {"TEMP", "TEMP"},
                      {"FED V", "SUSP F"},
                      {"FED H", "SUSP R"},
                      {"KW", "POWER"},
                      {"BESCHL", "ACCEL"},
                      {"REIF V", "TYRE F"},
                      {"REIF H", "TYRE R"},
                      {"", ""}}};

// Each channel's word over a small wave that runs along as the frames go by.
RgbaPicture ChannelIcons(Language language)
{
    MenuCanvas canvas(tc::kIconWidth * tc::kIconFrames, tc::kIconHeight * tc::kChannelEntries,
                      kFrame);
    for (int entry = 0; entry < tc::kChannelEntries; ++entry)
    {
        for (int frame = 0; frame < tc::kIconFrames; ++frame)
        {
            const Box cell{frame * tc::kIconWidth, entry * tc::kIconHeight,
                           (frame + 1) * tc::kIconWidth, (entry + 1) * tc::kIconHeight};
            canvas.Bevel(cell, kPanel, false);
            const std::string_view word =
                kChannelWords[static_cast<size_t>(entry)][ToIndex(language)];
            // The last, empty "none" entry leaves a plain bevelled cell in every frame, with no
            // word and no wave.
            if (word.empty())
            {
                continue;
            }
            canvas.Label({cell.left, cell.top + 3, cell.right, cell.top + 17}, word, 1, kLabel);
            for (int x = 4; x < tc::kIconWidth - 4; ++x)
            {
                // Each frame moves the phase by 5 × 0.4 = 2 radians, so the wave runs along over
                // the frames. The entry index adds one radian per row, so the rows are not in
                // step.
                const double wave = std::sin((x + frame * 5) * 0.4 + entry);
                // The sine is scaled by 5 and rounded, so the wave stays within rows 22 to 32 of
                // the 30-pixel-down cell, below the word band (rows 3 to 17).
                canvas.SetPixel(cell.left + x,
                                cell.top + 27 + static_cast<int>(std::lround(wave * 5)), kSlotLit);
            }
        }
    }
    return canvas.Picture();
}

// A row per face: blank (the axis switch, whose unit word the screen writes), the 3D view, back
// to the graphs, leave.
constexpr std::array<std::array<std::string_view, tc::kButtonFaces>, kLanguageCount> kButtonWords =
    {{{"", "3D", "GRAFIK",
       "ZUR\xDC"
       "CK"},
      {"", "3D", "GRAPHS", "BACK"}}};

// The button faces, lit ones brighter.
RgbaPicture ButtonFaces(Language language, bool lit)
{
    // Each row of kButtonWords is one language, and ToIndex picks the row.
    const auto& captions = kButtonWords[ToIndex(language)];
    MenuCanvas canvas(tc::kButtonFaceWidth, tc::kButtonFaceHeight * tc::kButtonFaces, kFrame);
    for (int face = 0; face < tc::kButtonFaces; ++face)
    {
        const Box cell{0, face * tc::kButtonFaceHeight, tc::kButtonFaceWidth,
                       (face + 1) * tc::kButtonFaceHeight};
        // The lit set uses the brighter face with dark text; the plain set uses the panel colour
        // with light text.
        canvas.Bevel(cell, lit ? kLitFace : kPanel, false);
        canvas.Label(cell, captions[static_cast<size_t>(face)], 1, lit ? kDeep : kLabel);
    }
    return canvas.Picture();
}

// Each header raised, its list sunken below it, for both kinds of pull-down.
RgbaPicture Pulldowns()
{
    const ScreenRect channels = tc::ListBox(0);
    const ScreenRect laps = tc::ListBox(1);
    // The channel pull-down starts at x 0 and the lap pull-down at kPulldownLapColumnX. The width
    // ends at the lap list's right edge, and the height is the header plus the taller of the two
    // lists.
    const int width = tc::kPulldownLapColumnX + (laps.right - laps.left);
    const int height =
        tc::kHeaderHeight + std::max(channels.bottom - channels.top, laps.bottom - laps.top);
    MenuCanvas canvas(width, height, kFrame);
    for (const int32_t pulldown : {0, 1})
    {
        const ScreenRect header = tc::Header(pulldown);
        const ScreenRect list = tc::ListBox(pulldown);
        const int left = pulldown == 0 ? 0 : tc::kPulldownLapColumnX;
        // Each header is drawn as wide as its header rectangle and each list as wide as its list
        // box, both measured from the same left edge.
        canvas.Bevel({left, 0, left + header.right - header.left, tc::kHeaderHeight}, kPanel,
                     false);
        canvas.Bevel({left, tc::kHeaderHeight, left + list.right - list.left,
                      tc::kHeaderHeight + list.bottom - list.top},
                     kListFace, true);
    }
    return canvas.Picture();
}

}  // namespace

bool AddTelemetryBackgrounds(CprWriter& menuArchive, std::string_view circuit, std::string& error)
{
    // The scene background is encoded only after the graph background has been added.
    return AddJpeg(menuArchive, telemetry_files::GraphBackground(circuit), GraphBackground(),
                   error) &&
           AddJpeg(menuArchive, telemetry_files::SceneBackground(circuit), SceneBackground(),
                   error);
}

bool AddChannelIcons(CprWriter& menuArchive, Language language, std::string& error)
{
    return menuArchive.Add(telemetry_files::kChannelIcons, WriteBmp24(ChannelIcons(language)),
                           MemberStorage::Smaller, error);
}

bool AddButtonFaces(CprWriter& menuArchive, Language language, std::string& error)
{
    return menuArchive.Add(telemetry_files::kButtons, WriteBmp24(ButtonFaces(language, false)),
                           MemberStorage::Smaller, error) &&
           menuArchive.Add(telemetry_files::kLitButtons, WriteBmp24(ButtonFaces(language, true)),
                           MemberStorage::Smaller, error);
}

bool AddPulldowns(CprWriter& menuArchive, std::string& error)
{
    return menuArchive.Add(telemetry_files::kPulldowns, WriteBmp24(Pulldowns()),
                           MemberStorage::Smaller, error);
}

// Stretched over the sliders' 56 x 6 knobs, in one colour, so that a knob drawn in pieces (a
// repaint rectangle across it) looks as one drawn whole.
bool AddSliderKnob(CprWriter& menuArchive, std::string& error)
{
    const MenuCanvas knob(64, 8, kLitFace);
    // The knob is written as a 32-bit TGA and stored rather than compressed, unlike the BMPs.
    return menuArchive.Add(telemetry_files::kSliderKnob, WriteTga(knob.Picture(), 32),
                           MemberStorage::Stored, error);
}

bool AddSlotLabels(CprWriter& menuArchive, std::string& error)
{
    return menuArchive.Add(telemetry_files::kSlotLabels, WriteBmp24(SlotLabels()),
                           MemberStorage::Smaller, error);
}
}  // namespace kit
