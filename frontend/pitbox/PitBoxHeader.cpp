/*
 * Loads, holds and draws the parts every pit box page shares: button sheets, headline and
 * highlight pictures, which are loaded into slots on demand and freed together. It draws the
 * gadgets, with greyed pictures for hidden buttons, and the header with the rider names, class
 * strip and circuit texts. BeginPictures must run before a page loads its pictures: when the page
 * or the language changed, it frees every picture, so loaders that skip filled slots load afresh.
 * The pitbox helpers are free functions that the pages' draw code calls with the race and
 * settings.
 */
#include "frontend/pitbox/PitBoxHeader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "framework/MenuFlag.h"
#include "race/RaceContext.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr uint32_t kShadowColour = 0x101010;
constexpr uint32_t kLitCaptionColour = 0x282828;
constexpr int32_t kClassStripX = 403;
constexpr int32_t kClassStripY = 56;
constexpr int32_t kClassStripHeight = 31;
constexpr int32_t kHeaderGap = 8;
constexpr int32_t kHeaderBottom = 91;  // where the heading line of the results starts

void LoadPicture(Texture*& slot, const char* name)
{
    // A filled slot is left as it is, so repeated loads on the same page keep the first picture.
    if (slot == nullptr)
    {
        g_renderDevice.LoadMemoryTexture(name, &slot);
    }
}

void FreePicture(Texture*& slot)
{
    if (slot != nullptr)
    {
        g_renderDevice.FreeMemoryTexture(&slot);
    }
}
}  // namespace

void PitBoxHeader::BeginPictures(int32_t page)
{
    // Pictures belong to one page and one language; any change frees them all.
    if (picturesPage_ != page || picturesLanguage_ != g_language)
    {
        FreePictures();
        picturesPage_ = page;
        picturesLanguage_ = g_language;
    }
}

// Sheets take consecutive slots from first: lit, then active, then inactive, which is the order
// DrawGadgets relies on when it looks one slot past the active picture.
void PitBoxHeader::LoadSheets(const char* lit, const char* active, const char* inactive,
                              size_t first)
{
    LoadPicture(buttonPictures_[first], lit);
    LoadPicture(buttonPictures_[first + 1], active);
    if (inactive != nullptr)
    {
        LoadPicture(buttonPictures_[first + 2], inactive);
    }
}

void PitBoxHeader::LoadButtonPicture(size_t slot, const char* name)
{
    LoadPicture(buttonPictures_[slot], name);
}

void PitBoxHeader::LoadHeadline(const char* name)
{
    LoadPicture(headline_, name);
}

void PitBoxHeader::LoadHighlight(const char* name)
{
    LoadPicture(highlight_, name);
}

void PitBoxHeader::FreePictures()
{
    FreePicture(headline_);
    FreePicture(highlight_);
    for (Texture*& picture : buttonPictures_)
    {
        FreePicture(picture);
    }
}

void PitBoxHeader::DrawGadgets(const PitBoxPageState& state,
                               std::span<const Gadget> greyedToo) const
{
    DrawGadgetList(state.gadgets, buttonPictures_);
    const auto greyed = [this](const Gadget& button)
    {
        // Each sheet's inactive picture follows its active one.
        const int32_t picture = button.normalPicture + 1;
        // Visible buttons are already drawn by DrawGadgetList; a hidden one is greyed only when
        // its picture index is valid and the next slot is loaded.
        if (button.visible != 0 || button.normalPicture < 0 ||
            picture >= static_cast<int32_t>(buttonPictures_.size()) ||
            buttonPictures_[static_cast<size_t>(picture)] == nullptr)
        {
            return;
        }
        DrawBitmapClipped(buttonPictures_[static_cast<size_t>(picture)], button.sourceX,
                          button.sourceY, button.screenX, button.screenY, button.width,
                          button.height, button.drawFlag);
    };
    // Only page buttons the page offers (bit n of offeredButtons) are shown greyed when hidden;
    // the others stay invisible.
    for (uint32_t index = 0; index < kPageButtonCount; ++index)
    {
        if ((state.offeredButtons >> index & 1u) != 0)
        {
            greyed(state.pageButtons[index]);
        }
    }
    for (const Gadget& button : greyedToo)
    {
        greyed(button);
    }
}

void PitBoxHeader::DrawHeader(const PitBoxPageState& state, std::span<const Gadget> greyedToo) const
{
    g_menuBackground.Draw();
    // The flag waves behind the header's texts.
    DrawMenuScene();
    DrawGadgets(state, greyedToo);
    const RaceContext& race = *state.context.race;
    pitbox::DrawClassAndCircuit(race, *state.context.settings, pitbox::DrawRiderNames(race, 60));
}

namespace pitbox
{
const PitBoxTexts& Texts()
{
    return PitBoxTextsOf(g_language);
}

uint32_t CaptionColour(const Gadget& button, bool chosen)
{
    if (button.hover != 0)
    {
        return kLitCaptionColour;
    }
    // Hover wins over chosen, and a hidden button's caption is dim.
    return chosen ? kPlayerColour : button.visible != 0 ? kTextColour : kDimColour;
}

void Shadowed(int32_t x, int32_t y, uint32_t colour, const std::string& text, int32_t alignment)
{
    // The shadow is drawn first, one pixel right and down, so the text covers it.
    DrawColorTextClipped(x + 1, y + 1, kShadowColour, text.c_str(), alignment);
    DrawColorTextClipped(x, y, colour, text.c_str(), alignment);
}

int32_t DrawRiderNames(const RaceContext& race, int32_t top)
{
    // The player index is wrapped into the rider range before indexing.
    const RiderProfile& profile = race.riderProfiles[race.playerRider.load() % kRiderCount];
    SetTextFont(GetRaceFont(RaceFont::Balmoral));
    const int32_t nameWidth =
        DrawColorTextClipped(50, top, kTextColour, profile.ShownName().c_str(), kAlignLeft);
    // infoText may fill its array without a terminator, so its length is bounded by the array
    // size.
    const std::string second(profile.infoText.data(),
                             strnlen(profile.infoText.data(), profile.infoText.size()));
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    const int32_t secondWidth =
        DrawColorTextClipped(50, top + 20, kTextColour, second.c_str(), kAlignLeft);
    // Returns the right edge of the wider line, which DrawClassAndCircuit uses as the left clip
    // edge for the circuit texts.
    return 50 + std::max(nameWidth, secondWidth);
}

void DrawClassAndCircuit(const RaceContext& race, const MenuState& settings, int32_t nameRight)
{
    const int32_t bikeClass =
        static_cast<int32_t>(std::min<uint32_t>(settings.U32At(MenuState::kBikeClassOffset), 2));
    if (Texture* strip = GetMenuPicture(MenuPicture::ClassPicture))
    {
        // The strip holds one 31-pixel row per class, so class 2 starts at source y 62.
        DrawBitmapClipped(strip, 0, bikeClass * kClassStripHeight, kClassStripX, kClassStripY,
                          strip->width, kClassStripHeight, 1);
    }
    const size_t circuit =
        std::min<size_t>(static_cast<size_t>(race.current.circuitIndex), kCircuitCount - 1);
    const CircuitTextRecord& record = CircuitTexts()[circuit];
    const size_t slot = static_cast<size_t>(g_language);
    constexpr int32_t kTitleRight = kClassStripX - kHeaderGap;
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // Title and name are right-aligned at x 395 and clipped from 8 pixels past the rider names to
    // the strip, so a long text is cut off rather than overlapping: names ending at 200 leave x
    // 208..395.
    SetExtraClipRect(nameRight + kHeaderGap, 0, kTitleRight + 1, kHeaderBottom);
    for (const auto& [text, y] : {std::pair{record.titles[slot], 65}, {record.names[slot], 78}})
    {
        if (text != nullptr)
        {
            DrawColorTextClipped(kTitleRight, y, kTextColour, text, kAlignRight);
        }
    }
    ClearExtraClipRect();
}
}  // namespace pitbox
