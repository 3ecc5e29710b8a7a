/*
 * Draws the top strip's game-mode headline and the class picture with the circuit name, and runs
 * their animations. The headline cross-fade keeps four texture halves in device slots starting at
 * kFirstFadeSlot. BuildHeadlineFade fills them for a from/to pair. StepHeadlineFade counts
 * fadeTime_ down each frame and turns it into fadeAlpha_. DrawHeadlineFade draws the old headline
 * opaque with the new one over it at a rising alpha. The fade follows g_gameMode; FadeToMode and
 * ShowMode set the mode shown and restart the one-second timer, and a ClassPictureSlide holds the
 * class picture's position.
 */
#include "frontend/mainmenu/PageHeader.h"

#include <algorithm>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "render/RenderApi.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"
#include "view/titles/EventTitles.h"

namespace
{
// Width marked for repaint during a fade, and the sheet width assumed when no sheet is loaded.
constexpr int32_t kFadeWidth = 512;
constexpr int32_t kFadeHalf = 256;
// Height of each half texture; a headline fills only kHeadlineHeight of its rows, so v spans
// kHeadlineHeight / 64.
constexpr int32_t kFadeTextureHeight = 64;
constexpr int32_t kFirstFadeSlot = 102;  // previous left and right, new left and right

// Top of the class picture and the height of one class's row in the picture sheet.
constexpr int32_t kClassPictureY = 56;
constexpr int32_t kClassRowHeight = 31;
constexpr int32_t kCircuitNameX = 568;
// Below the waving flag, which reaches down to about y 64.
constexpr std::array<int32_t, 2> kCircuitNameY = {66, 80};
}  // namespace

using main_menu::ChosenClass;
using main_menu::kHeadlineHeight;
using main_menu::kHeadlineWidth;
using main_menu::Shadowed;

void PageHeader::ShowMode(uint32_t mode)
{
    shownMode_ = mode;
    // Alpha 0 hides the fade so the plain headline shows at once; building for the same mode twice
    // makes fadeModes_ match the pair.
    fadeTime_ = 1.0f;
    fadeAlpha_ = 0;
    BuildHeadlineFade(mode, mode);
}

void PageHeader::FadeToMode(uint32_t from, uint32_t to)
{
    // The from headline stays the one shown until the step finds the fade done; fadeAlpha_ is left
    // for StepHeadlineFade to set.
    shownMode_ = from;
    fadeTime_ = 1.0f;
    BuildHeadlineFade(from, to);
    // Marks the headline area so the first faded frame is drawn.
    context_.marks.Mark(0, 0, kHeadlineWidth, kHeadlineHeight);
}

void PageHeader::BuildHeadlineFade(uint32_t from, uint32_t to)
{
    // Entry 0 is the headline faded from and entry 1 the one faded to; they fill slots 102 + 2 *
    // which + half.
    const std::array<uint32_t, 2> modes = {from, to};
    for (size_t which = 0; which < modes.size(); ++which)
    {
        // Ghost-race headlines sit on their own sheet, one row per language; every other mode has
        // its row on the main sheet by mode number.
        const bool ghost = modes[which] == static_cast<uint32_t>(GameMode::GhostRace);
        Texture* sheet = ghost ? context_.ghostHeadlines : context_.headlines;
        const int32_t row =
            static_cast<int32_t>(ghost ? static_cast<uint32_t>(g_language) : modes[which]);
        for (int32_t half = 0; half < 2; ++half)
        {
            const int32_t slot = kFirstFadeSlot + 2 * static_cast<int32_t>(which) + half;
            Texture* texture = g_renderDevice.GetTexture(slot);
            // A missing slot texture is created once and then kept; if creation fails, that half
            // is skipped.
            if (texture == nullptr)
            {
                texture = g_renderDevice.CreateTexture(kFadeHalf, kFadeTextureHeight, slot,
                                                       kTextureFormatRgb565);
            }
            if (texture == nullptr)
            {
                continue;
            }
            // The texture is filled before the copy, since the copy covers only kHeadlineHeight of
            // its 64 rows and, for a right half, may stop short of 256 columns.
            g_renderDevice.FillBitmap(texture);
            // The copy stops at the sheet's right edge: a right half is what the row has.
            g_renderDevice.CopyBitmap(texture, 0, 0, sheet, half * kFadeHalf, row * kHeadlineHeight,
                                      kFadeHalf, kHeadlineHeight);
            g_renderDevice.DownLoadTexture(texture, 1);
        }
    }
    fadeModes_ = modes;
}

void PageHeader::StepHeadlineFade(float frameSeconds)
{
    const auto mode = static_cast<uint32_t>(g_gameMode);
    if (shownMode_ == mode)
    {
        return;
    }
    // The textures are rebuilt only when they hold another pair, for example when g_gameMode
    // changes again mid-fade.
    if (fadeModes_ != std::array<uint32_t, 2>{shownMode_, mode})
    {
        BuildHeadlineFade(shownMode_, mode);
    }
    fadeTime_ -= frameSeconds;
    if (fadeTime_ >= 0.0f)
    {
        // fadeAlpha_ falls with the time left: after 0.25 s of a one-second fade it is 0.75 * 255
        // = 191.
        fadeAlpha_ = static_cast<int32_t>(fadeTime_ * 255.0f);
    }
    else
    {
        // Once time runs out, the new mode becomes the shown one and alpha 0 ends the fade; the
        // next step returns at once.
        shownMode_ = mode;
        fadeAlpha_ = 0;
    }
    // The whole fade width is marked each frame, the last included, so the final frame repaints
    // without the overlay.
    context_.marks.Mark(0, 0, kFadeWidth, kHeadlineHeight);
}

void PageHeader::DrawHeadline(bool drawnNow) const
{
    const bool ghost = g_gameMode == GameMode::GhostRace;
    const int32_t row = ghost ? static_cast<int32_t>(g_language) : static_cast<int32_t>(g_gameMode);
    // The plain headline for g_gameMode is always drawn; a running fade covers it only in the
    // buffer drawn now.
    DrawBitmapClipped(ghost ? context_.ghostHeadlines : context_.headlines, 0,
                      row * kHeadlineHeight, 0, 0, kHeadlineWidth, kHeadlineHeight, 1);
    if (drawnNow)
    {
        DrawHeadlineFade();
    }
}

void PageHeader::DrawHeadlineFade() const
{
    if (fadeAlpha_ <= 0)
    {
        return;
    }
    // Either sheet's width sizes the right halves; the main sheet is preferred.
    const Texture* sheet =
        context_.headlines != nullptr ? context_.headlines : context_.ghostHeadlines;
    // Right halves are as wide as the sheet beyond 256 px, clamped to 0..256: a 480-px sheet gives
    // 224 px, drawn with u spanning 224/256 of the texture.
    const int32_t rightWidth =
        std::clamp((sheet != nullptr ? sheet->width : kFadeWidth) - kFadeHalf, 0, kFadeHalf);
    const float rows = static_cast<float>(kHeadlineHeight) / kFadeTextureHeight;
    // The old headline (slots 102 and 103) is drawn opaque and the new one (104 and 105) over it
    // at 256 - fadeAlpha_: alpha 191 gives 65, and the value reaches 255 as fadeAlpha_ falls to 1.
    const std::array<int32_t, 2> alphas = {255, std::min(255, 256 - fadeAlpha_)};
    for (size_t which = 0; which < alphas.size(); ++which)
    {
        const int32_t slot = kFirstFadeSlot + 2 * static_cast<int32_t>(which);
        DrawTextureRectClipped(slot, {0, 0, kFadeHalf, kHeadlineHeight},
                               {.u = 0.0f, .v = 0.0f, .du = 1.0f, .dv = rows}, alphas[which], 0.0f);
        DrawTextureRectClipped(
            slot + 1, {kFadeHalf, 0, kFadeHalf + rightWidth, kHeadlineHeight},
            {.u = 0.0f, .v = 0.0f, .du = static_cast<float>(rightWidth) / kFadeHalf, .dv = rows},
            alphas[which], 0.0f);
    }
}

void PageHeader::FollowChosenClass()
{
    if (classSlide_.ShownClass() != ChosenClass() && !classSlide_.IsRunning())
    {
        classSlide_.Start();
    }
}

void PageHeader::SlideClassPicture(uint32_t ms)
{
    if (!classSlide_.IsRunning())
    {
        return;
    }
    const int32_t oldX = classSlide_.X();
    classSlide_.Step(ms, ChosenClass());
    const Texture* picture = GetMenuPicture(MenuPicture::ClassPicture);
    const int32_t width = picture != nullptr ? picture->width : 0;
    // The mark spans the leftmost to the rightmost of the old and new x, plus the picture's width,
    // so both spots repaint: a move from x 500 to 520 with width 90 marks 500 to 610.
    context_.marks.Mark(std::min(oldX, classSlide_.X()), kClassPictureY,
                        std::max(oldX, classSlide_.X()) + width, kClassPictureY + kClassRowHeight);
}

void PageHeader::DrawCircuitNameBox(bool withClassPicture, bool withName) const
{
    Texture* picture = GetMenuPicture(MenuPicture::ClassPicture);
    if (withClassPicture && picture != nullptr)
    {
        // The sheet has one 31-px row per class, picked by the class the slide shows, which can
        // lag the chosen class.
        DrawBitmapClipped(picture, 0,
                          static_cast<int32_t>(classSlide_.ShownClass()) * kClassRowHeight,
                          classSlide_.X(), kClassPictureY, picture->width, kClassRowHeight, 1);
    }
    if (!withName)
    {
        return;
    }
    // A stored circuit number past the table is clamped to the last circuit.
    const auto circuit = static_cast<CircuitId>(
        std::min<uint32_t>(g_menuState.U32At(MenuState::kCircuitOffset), kCircuitCount - 1));
    const CircuitTitleWords words = CircuitTitle(g_language, circuit);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    Shadowed(kCircuitNameX, kCircuitNameY[0], words.first, kAlignCentre);
    // The second line of the name is drawn only when it is present and nonempty.
    if (words.second != nullptr && words.second[0] != '\0')
    {
        Shadowed(kCircuitNameX, kCircuitNameY[1], words.second, kAlignCentre);
    }
}
