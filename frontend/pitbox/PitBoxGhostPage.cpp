/*
 * Runs the ghost page: it lists the ghost files of the chosen bike class, lets the player pick one
 * by click, scroll arrows or a dragged knob, delete it, or type the name laps are saved under, and
 * loads the chosen one on OK. Build lists the files and sets the page buttons. OnGhostListClick
 * and StepGhostNameEntry change selection and scroll each frame and mark what DrawGhostPage must
 * repaint. Row 0 is treated as no ghost: loading and deleting need index 1 or more. The static key
 * listener reaches the name entry through three file-level pointers, set while one page owns the
 * entry.
 */
#include "frontend/pitbox/PitBoxGhostPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "app/window/KeyListeners.h"
#include "framework/MenuFlag.h"
#include "framework/MenuSounds.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "view/titles/EventTitles.h"

namespace
{
// Rows are 19 pixels apart, hit-tested from y 145 and drawn from y 150, with 12 rows shown at
// once.
constexpr int32_t kGhostRowHeight = 19;
constexpr int32_t kGhostRowsShown = 12;
constexpr uint32_t kGhostRepeatMs = 300;
// The knob's place when a freshly listed set needs scrolling; a knob value of 0 means no knob is
// drawn.
constexpr int32_t kKnobWithList = 160;
constexpr int32_t kKnobHeight = 64;
// Where the knob's top may go: from the pointer on the bar's top, to the list's bottom.
constexpr int32_t kKnobTop = 162;
constexpr int32_t kKnobBottom = 308;
constexpr int32_t kTrackTop = 191;  // the scroll bar below its arrows
constexpr int32_t kTrackBottom = 420;
constexpr const char* kBackground = "ghost/ghostinfo.jpg";

using pitbox::kPlayerColour;
using pitbox::kTextColour;

// These are set only while a page runs its name entry, because the static key listener gets no
// page pointer; EndNameEntry clears all three together.
PitBoxGhostPage* g_ghostNamePage = nullptr;
std::string* g_ghostName = nullptr;
GhostNameEntry* g_ghostNameEntry = nullptr;

uint32_t NowMs()
{
    return CurrentPlatform().NowMs();
}

// These are the callbacks ListGhosts uses to turn ids into shown text: a circuit title joined to
// its second part by a space, and the rider's name for the class, which is empty for an index of
// kRiderCount or more.
GhostWords WordsOf(const RaceContext& race)
{
    GhostWords words;
    words.language = g_language;
    words.circuitTitle = [](CircuitId circuit)
    {
        const CircuitTitleWords title = CircuitTitle(g_language, circuit);
        std::string text = title.first != nullptr ? title.first : "";
        if (title.second != nullptr && title.second[0] != '\0')
        {
            text += std::string(" ") + title.second;
        }
        return text;
    };
    // The rider lambda keeps a pointer to the race, so the returned words must not outlive it.
    const RaceContext* context = &race;
    words.riderName = [context](BikeClass bikeClass, uint32_t rider)
    {
        if (rider >= kRiderCount)
        {
            return std::string();
        }
        return context->riderProfiles[rider].displayNames[static_cast<size_t>(bikeClass)];
    };
    return words;
}
}  // namespace

std::string_view PitBoxGhostPage::Build()
{
    // The listing reads from the patch archive; Build does not switch back to the menu archive,
    // while LoadPictures does.
    g_renderDevice.SetArchive(g_archivePatch);
    ListGhostFiles();
    for (Gadget& button : state_.pageButtons)
    {
        button.visible = 0;
    }
    state_.pageButtons[kLeaveButton].visible = 1;
    // Delete (the setup button) is offered only for a selection of 1 or more; listing resets the
    // selection to 0, so it starts hidden.
    state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 ? 1 : 0;
    state_.pageButtons[kContinueButton].visible = 1;
    // These bits let DrawGadgets show these three greyed whenever they are hidden.
    state_.offeredButtons = 1u << kLeaveButton | 1u << kSetupButton | 1u << kContinueButton;
    return kBackground;
}

void PitBoxGhostPage::LoadPictures(PitBoxHeader& header) const
{
    g_renderDevice.SetArchive(g_archivePatch);
    header.LoadSheets("ghost/LeisteH.bmp", "ghost/LeisteA.bmp", "ghost/LeisteI.bmp", kButtonLit);
    char name[48];
    // The headline file is chosen by the language's number, e.g. value 1 gives
    // ghost/Headline1.bmp.
    std::snprintf(name, sizeof(name), "ghost/Headline%u.bmp", static_cast<uint32_t>(g_language));
    header.LoadHeadline(name);
    header.LoadHighlight("ghost/highlight.bmp");
    // Texture slot 51 holds the vertical knob that DrawGhostPage draws; it is loaded once and
    // kept.
    if (g_renderDevice.GetTexture(51) == nullptr)
    {
        g_renderDevice.LoadTexture("ghost/sliderV.bmp", 51, 0, 0);
    }
    SetMenuBackground(kBackground);
    g_renderDevice.SetArchive(g_archiveMenu);
}

void PitBoxGhostPage::Leave()
{
    EndNameEntry();
    ghosts_.clear();
}

PitBoxGhostPage::Choice PitBoxGhostPage::OnPageButton(uint32_t button)
{
    if (button == kLeaveButton)
    {
        state_.context.ghost->Clear(state_.context.race->race);
        return Choice::Back;
    }
    if (button == kContinueButton)
    {
        // Row 0 rides without a ghost; any other row rides only if its file loads, otherwise the
        // page stays.
        if (selectedGhost_ < 1)
        {
            state_.context.ghost->Clear(state_.context.race->race);
            return Choice::Ride;
        }
        return LoadGhost() ? Choice::Ride : Choice::None;
    }
    if (button == kSetupButton)
    {
        DeleteGhost();
    }
    return Choice::None;
}

void PitBoxGhostPage::ListGhostFiles()
{
    state_.context.ghost->Clear(state_.context.race->race);
    EndNameEntry();
    nameEntry_ = GhostNameEntry{};
    // The stored class word is clamped to 0..2, so a stored 5 lists class 2.
    const BikeClass bikeClass = static_cast<BikeClass>(
        std::min<uint32_t>(state_.context.settings->U32At(MenuState::kBikeClassOffset), 2));
    ghosts_ = ListGhosts(bikeClass, *state_.context.settings, WordsOf(*state_.context.race));
    selectedGhost_ = 0;
    ghostScroll_ = 0;
    // The knob appears only with 13 or more files, that is, more than the 12 rows shown.
    ghostScrollKnob_ = ghosts_.size() < 13 ? 0 : kKnobWithList;
}

bool PitBoxGhostPage::LoadGhost()
{
    if (selectedGhost_ < 1 || selectedGhost_ >= static_cast<int32_t>(ghosts_.size()))
    {
        return false;
    }
    // bikeClass goes to Load as a variable and is written to the settings only when loading
    // succeeds.
    BikeClass bikeClass = state_.context.race->current.bikeClass;
    const GhostListEntry& entry = ghosts_[static_cast<size_t>(selectedGhost_)];
    if (!state_.context.ghost->Load(GhostFilePath(entry.fileTitle), state_.context.race->race,
                                    *state_.context.settings, bikeClass))
    {
        return false;
    }
    state_.context.settings->SetU32At(MenuState::kBikeClassOffset,
                                      static_cast<uint32_t>(bikeClass));
    return true;
}

void PitBoxGhostPage::DeleteGhost()
{
    // The entry leaves the list only when its file was actually deleted.
    if (selectedGhost_ < 1 || selectedGhost_ >= static_cast<int32_t>(ghosts_.size()) ||
        !DeleteGhostFile(ghosts_[static_cast<size_t>(selectedGhost_)]))
    {
        return;
    }
    ghosts_.erase(ghosts_.begin() + selectedGhost_);
    // The selection keeps its index or moves to the new last row: deleting row 5 of 6 entries
    // leaves 5 and selects row 4.
    selectedGhost_ = std::min(selectedGhost_, static_cast<int32_t>(ghosts_.size()) - 1);
    state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 ? 1 : 0;
    // The scroll stays within 0..size−12: with 20 entries and scroll 8, deleting one leaves 19 and
    // scroll min(8, 7) = 7.
    ghostScroll_ =
        std::min(ghostScroll_, std::max(0, static_cast<int32_t>(ghosts_.size()) - kGhostRowsShown));
    ghostScrollKnob_ = ghosts_.size() < 13 ? 0 : ghostScrollKnob_;
    state_.Mark(0, 100, 640, 400);
}

void PitBoxGhostPage::MarkGhostList()
{
    // Marks the scroll track, the rows, the title line above them and a strip of the button row.
    state_.Mark(624, 191, 633, 480);
    state_.Mark(20, 144, 620, 373);
    state_.Mark(153, 112, 620, 132);
    state_.Mark(320, 444, 392, 480);
    // Delete is hidden while a name is being typed.
    state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 && !nameEntry_.IsActive() ? 1 : 0;
}

void PitBoxGhostPage::OnGhostListClick(int32_t x, int32_t y, bool newPress)
{
    const int32_t count = static_cast<int32_t>(ghosts_.size());
    // This is the highest first row that still fills all 12 rows: 20 entries give 8, and 12 or
    // fewer give 0.
    const int32_t lastScroll = std::max(0, count - kGhostRowsShown);
    if (newPress)
    {
        repeatTimeMs_ = 0;
        // A new press on x 600..633, y 193..372 takes the knob, but only when the list scrolls;
        // the grab holds until the button is let go.
        knobHeld_ = count > kGhostRowsShown && x >= 600 && x <= 633 && y >= 193 && y <= 372;
    }
    if (knobHeld_)
    {
        // A knob taken follows the pointer until it is let go, also past the bar's ends.
        ScrollFromPointer(y, lastScroll);
        ShowScroll(lastScroll);
        return;
    }
    // Outside the rows vertically, only a new press on the name field (x 150..569, y 390..407)
    // does anything: it starts typing, unless typing is already running.
    if (y < 145 || y > 372)
    {
        repeatTimeMs_ = 0;
        if (newPress && x >= 150 && x <= 569 && y >= 390 && y <= 407 && !nameEntry_.IsActive())
        {
            PlayMenuSound(0, 1);
            nameEntry_.Start();
            g_ghostNamePage = this;
            g_ghostName = &state_.context.race->race.ghostFileName;
            g_ghostNameEntry = &nameEntry_;
            AddKeyListener(&PitBoxGhostPage::OnGhostNameKey);
            // Back and OK are hidden while typing; StepGhostNameEntry shows them again when the
            // entry ends.
            state_.pageButtons[kLeaveButton].visible = 0;
            state_.pageButtons[kContinueButton].visible = 0;
            state_.Mark(0, 444, 639, 480);
            state_.Mark(150, 390, 569, 407);
        }
        return;
    }
    if (x < 20 || x > 633)
    {
        repeatTimeMs_ = 0;
        return;
    }
    // The row comes from y: y 200 with scroll 3 gives (200−145)/19+3 = 5, capped at the last
    // entry.
    if (x < 600)
    {
        const int32_t row = std::min((y - 145) / kGhostRowHeight + ghostScroll_, count - 1);
        if (row != selectedGhost_)
        {
            PlayMenuSound(0, 1);
        }
        selectedGhost_ = row;
        repeatTimeMs_ = 0;
    }
    else
    {
        // The arrows sit at x 600..633, up above y 168 and down from 168 to 192. Because a new
        // press resets repeatTimeMs_ to 0, a held arrow steps at once and then once every 300 ms.
        const uint32_t now = NowMs();
        const bool repeatDue = repeatTimeMs_ == 0 || now - repeatTimeMs_ >= kGhostRepeatMs;
        if (y < 168)
        {
            if (repeatDue && selectedGhost_ > 0)
            {
                --selectedGhost_;
                // The scroll follows the selection so that it stays among the shown rows.
                ghostScroll_ = std::min(ghostScroll_, selectedGhost_);
                repeatTimeMs_ = now;
            }
        }
        else if (y < 193)
        {
            if (repeatDue && selectedGhost_ < count - 1)
            {
                ++selectedGhost_;
                // Stepping down to 15 from scroll 0 moves the first row to 15−11 = 4.
                ghostScroll_ = std::max(ghostScroll_, selectedGhost_ - (kGhostRowsShown - 1));
                repeatTimeMs_ = now;
            }
        }
        else if (count > kGhostRowsShown)
        {
            // A click on the track below the arrows jumps the list to the pointer without taking
            // the knob.
            ScrollFromPointer(y, lastScroll);
        }
    }
    ShowScroll(lastScroll);
}

void PitBoxGhostPage::ScrollFromPointer(int32_t pointerY, int32_t lastScroll)
{
    // The knob's top sits 31 pixels above the pointer, clamped to 162..308, and maps linearly onto
    // scroll 0..lastScroll: pointer y 266 gives top 235 and, with lastScroll 8, scroll 73*8/146 =
    // 4.
    const int32_t knob = std::clamp(pointerY - 31, kKnobTop, kKnobBottom);
    ghostScroll_ = (knob - kKnobTop) * lastScroll / (kKnobBottom - kKnobTop);
}

void PitBoxGhostPage::ShowScroll(int32_t lastScroll)
{
    if (static_cast<int32_t>(ghosts_.size()) > kGhostRowsShown && lastScroll > 0)
    {
        // This is the inverse mapping, so the knob snaps to the row the scroll settled on: scroll
        // 4 of 8 gives 162+4*146/8 = 235.
        ghostScrollKnob_ = kKnobTop + ghostScroll_ * (kKnobBottom - kKnobTop) / lastScroll;
    }
    MarkGhostList();
}

// Passes each key to the running entry with the shift state and whether the event is other than a
// key-down. It returns 1 only when the entry took the key, and 0 when no entry runs.
int32_t PitBoxGhostPage::OnGhostNameKey(uint32_t kind, uint32_t key)
{
    if (g_ghostNameEntry == nullptr || g_ghostName == nullptr)
    {
        return 0;
    }
    const bool shift = (ReadKey(vk::Shift) & kKeyHeld) != 0;
    if (g_ghostNameEntry->OnKey(*g_ghostName, kind != kKeyWentDown, key, shift))
    {
        return 1;
    }
    return 0;
}

void PitBoxGhostPage::StepGhostNameEntry()
{
    // When nothing was typed, only the cursor is repainted, and only when its blink, which flips
    // every 128 ms, changes.
    if (!nameEntry_.TakeTyped())
    {
        const bool blink = ((NowMs() >> 7) & 1u) != 0;
        if (nameEntry_.IsActive() && blink != cursorBlink_)
        {
            cursorBlink_ = blink;
            state_.Mark(150, 390, 569, 407);
        }
        return;
    }
    // When typing has ended, the listener is removed and back, delete and OK come back.
    if (!nameEntry_.IsActive() && g_ghostNamePage == this)
    {
        EndNameEntry();
        state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 ? 1 : 0;
        state_.pageButtons[kLeaveButton].visible = 1;
        state_.pageButtons[kContinueButton].visible = 1;
        state_.Mark(0, 444, 639, 480);
    }
    state_.Mark(150, 390, 569, 407);
}

void PitBoxGhostPage::EndNameEntry()
{
    // Only the page that owns the globals removes the listener, so another page's call leaves a
    // running entry alone.
    if (g_ghostNamePage == this)
    {
        RemoveKeyListener(&PitBoxGhostPage::OnGhostNameKey);
        g_ghostNamePage = nullptr;
        g_ghostName = nullptr;
        g_ghostNameEntry = nullptr;
    }
}

void PitBoxGhostPage::DrawGhostPage(const PitBoxHeader& header) const
{
    g_menuBackground.Draw();
    DrawMenuScene();
    const PitBoxTexts& texts = pitbox::Texts();
    if (g_language == Language::English && header.Headline() != nullptr)
    {
        DrawBitmapClipped(header.Headline(), 0, 0, 0, 0, 400, 50, 1);
    }
    header.DrawGadgets(state_, {});
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    pitbox::Shadowed(20, 128, kTextColour, std::string(texts.chooseGhost), kAlignLeft);
    pitbox::Shadowed(135, 396, kTextColour, std::string(texts.newGhost), kAlignRight);
    RaceContext& race = *state_.context.race;
    pitbox::DrawClassAndCircuit(race, *state_.context.settings, pitbox::DrawRiderNames(race, 52));
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    const std::string& name = race.race.ghostFileName;
    // The drawn name's width places the cursor bar just after its last letter.
    const int32_t width = DrawColorTextClipped(158, 396, kTextColour, name.c_str(), kAlignLeft);
    if (nameEntry_.IsActive() && cursorBlink_)
    {
        FillRectClipped(159 + width, 403, 159 + width + 8, 407, kPlayerColour);
    }
    // The selected entry's title is repeated above the list.
    if (selectedGhost_ >= 0 && selectedGhost_ < static_cast<int32_t>(ghosts_.size()))
    {
        DrawColorTextClipped(158, 112, kPlayerColour,
                             ghosts_[static_cast<size_t>(selectedGhost_)].ShownTitle().c_str(),
                             kAlignLeft);
    }
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    for (int32_t shown = 0; shown < 12; ++shown)
    {
        const int32_t index = ghostScroll_ + shown;
        if (index >= static_cast<int32_t>(ghosts_.size()))
        {
            break;
        }
        const GhostListEntry& entry = ghosts_[static_cast<size_t>(index)];
        const int32_t y = 150 + shown * 19;
        const uint32_t colour = index == selectedGhost_ ? kPlayerColour : kTextColour;
        if (index == selectedGhost_)
        {
            if (header.Highlight() != nullptr)
            {
                DrawBitmapClipped(header.Highlight(), 0, 0, 20, y - 2, 600, 18, 0);
            }
            else
            {
                FillRectClipped(20, y - 2, 620, y + 16, 0x503020);
            }
        }
        // Each column is clipped to its own band, so a long text is cut off instead of running
        // into the next column.
        const auto clipped =
            [&](int32_t left, int32_t right, const std::string& text, int32_t x, int32_t alignment)
        {
            SetExtraClipRect(left, y - 2, right, y + 17);
            DrawColorTextClipped(x, y, colour, text.c_str(), alignment);
            ClearExtraClipRect();
        };
        clipped(20, 210, entry.rider, 24, kAlignLeft);
        clipped(210, 295, entry.difficulty, 210, kAlignLeft);
        clipped(295, 460, entry.circuit, 295, kAlignLeft);
        clipped(460, 532, entry.weather, 460, kAlignLeft);
        SetTextFont(GetMenuFont(MenuFont::Menu12Fixed));
        clipped(533, 620, entry.lapTime, 616, kAlignRight);
        SetTextFont(GetMenuFont(MenuFont::Menu12));
    }
    // The knob shows only where it lies on the track below the arrows: a textured rectangle
    // knows no extra clip, so its visible part is cut out here.
    const int32_t knobTop = std::max(ghostScrollKnob_, kTrackTop);
    const int32_t knobBottom = std::min(ghostScrollKnob_ + kKnobHeight, kTrackBottom);
    if (ghostScrollKnob_ > 0 && knobTop < knobBottom)
    {
        // The texture's v range covers only the visible part: a knob top of 170 shows v from
        // (191−170)/64 ≈ 0.33 over dv (234−191)/64 ≈ 0.67.
        const TextureArea visible{.v = static_cast<float>(knobTop - ghostScrollKnob_) / kKnobHeight,
                                  .dv = static_cast<float>(knobBottom - knobTop) / kKnobHeight};
        DrawTextureRectClipped(51, {624, knobTop, 632, knobBottom}, visible, 255, 0.0f);
    }
}
