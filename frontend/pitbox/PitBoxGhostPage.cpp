// The ghost laps of the pit box: keeping a lap of the session, using one as the ghost, and the
// ghost-file page with its list, its name entry and its buttons.

#include <algorithm>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "app/input/KeyState.h"
#include "app/window/KeyListeners.h"
#include "framework/MenuSounds.h"
#include "frontend/pitbox/PitBoxMenu.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "race/RaceContext.h"
#include "toolkit/MenuTexts.h"

namespace
{
constexpr int32_t kGhostRowHeight = 19;
constexpr int32_t kGhostRowsShown = 12;
constexpr uint32_t kGhostRepeatMs = 300;
constexpr int32_t kKnobWithList = 160;

PitBoxMenu* g_ghostNameMenu = nullptr;
std::string* g_ghostName = nullptr;
GhostNameEntry* g_ghostNameEntry = nullptr;

uint32_t NowMs()
{
    return CurrentPlatform().NowMs();
}

GhostWords WordsOf(const RaceContext& race)
{
    GhostWords words;
    words.language = g_language;
    words.circuitTitle = [](CircuitId circuit)
    {
        const CircuitTextRecord& record = CircuitTexts()[static_cast<size_t>(circuit)];
        const size_t slot = static_cast<size_t>(g_language);
        const char* title = record.titles[slot] != nullptr ? record.titles[slot] : "";
        const char* name = record.names[slot] != nullptr ? record.names[slot] : "";
        return std::string(title) + " " + name;
    };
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

void PitBoxMenu::ListGhostFiles()
{
    state_.context.ghost->Clear(state_.context.race->race);
    EndNameEntry();
    nameEntry_ = GhostNameEntry{};
    const BikeClass bikeClass = static_cast<BikeClass>(
        std::min<uint32_t>(state_.context.settings->U32At(MenuState::kBikeClassOffset), 2));
    ghosts_ = ListGhosts(bikeClass, *state_.context.settings, WordsOf(*state_.context.race));
    selectedGhost_ = 0;
    ghostScroll_ = 0;
    ghostScrollKnob_ = ghosts_.size() < 13 ? 0 : kKnobWithList;
}

bool PitBoxMenu::LoadGhost()
{
    if (selectedGhost_ < 1 || selectedGhost_ >= static_cast<int32_t>(ghosts_.size()))
    {
        return false;
    }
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

void PitBoxMenu::DeleteGhost()
{
    if (selectedGhost_ < 1 || selectedGhost_ >= static_cast<int32_t>(ghosts_.size()) ||
        !DeleteGhostFile(ghosts_[static_cast<size_t>(selectedGhost_)]))
    {
        return;
    }
    ghosts_.erase(ghosts_.begin() + selectedGhost_);
    selectedGhost_ = std::min(selectedGhost_, static_cast<int32_t>(ghosts_.size()) - 1);
    state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 ? 1 : 0;
    ghostScroll_ =
        std::min(ghostScroll_, std::max(0, static_cast<int32_t>(ghosts_.size()) - kGhostRowsShown));
    ghostScrollKnob_ = ghosts_.size() < 13 ? 0 : ghostScrollKnob_;
    state_.Mark(0, 100, 640, 400);
}

void PitBoxMenu::MarkGhostList()
{
    state_.Mark(624, 191, 633, 480);
    state_.Mark(20, 144, 620, 373);
    state_.Mark(153, 112, 620, 132);
    state_.Mark(320, 444, 392, 480);
    state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 && !nameEntry_.IsActive() ? 1 : 0;
}

void PitBoxMenu::OnGhostListClick(int32_t x, int32_t y)
{
    const int32_t count = static_cast<int32_t>(ghosts_.size());
    const int32_t lastScroll = std::max(0, count - kGhostRowsShown);
    if (y < 145 || y > 372)
    {
        repeatTimeMs_ = 0;
        if (x >= 150 && x <= 569 && y >= 390 && y <= 407 && !nameEntry_.IsActive())
        {
            PlayMenuSound(0, 1);
            nameEntry_.Start();
            g_ghostNameMenu = this;
            g_ghostName = &state_.context.race->race.ghostFileName;
            g_ghostNameEntry = &nameEntry_;
            AddKeyListener(&PitBoxMenu::OnGhostNameKey);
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
        const uint32_t now = NowMs();
        const bool repeatDue = repeatTimeMs_ == 0 || now - repeatTimeMs_ >= kGhostRepeatMs;
        if (y < 168)
        {
            if (repeatDue && selectedGhost_ > 0)
            {
                --selectedGhost_;
                ghostScroll_ = std::min(ghostScroll_, selectedGhost_);
                repeatTimeMs_ = now;
            }
        }
        else if (y < 193)
        {
            if (repeatDue && selectedGhost_ < count - 1)
            {
                ++selectedGhost_;
                ghostScroll_ = std::max(ghostScroll_, selectedGhost_ - (kGhostRowsShown - 1));
                repeatTimeMs_ = now;
            }
        }
        else if (count > kGhostRowsShown)
        {
            ghostScrollKnob_ = std::clamp(y - 31, 162, 308);
            ghostScroll_ = (ghostScrollKnob_ - 162) * lastScroll / (308 - 162);
        }
    }
    if (count > kGhostRowsShown && lastScroll > 0)
    {
        ghostScrollKnob_ = 162 + ghostScroll_ * (308 - 162) / lastScroll;
    }
    MarkGhostList();
}

int32_t PitBoxMenu::OnGhostNameKey(uint32_t kind, uint32_t key)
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

void PitBoxMenu::StepGhostNameEntry()
{
    if (page_ != kGhostPage)
    {
        return;
    }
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
    if (!nameEntry_.IsActive() && g_ghostNameMenu == this)
    {
        EndNameEntry();
        state_.pageButtons[kSetupButton].visible = selectedGhost_ > 0 ? 1 : 0;
        state_.pageButtons[kLeaveButton].visible = 1;
        state_.pageButtons[kContinueButton].visible = 1;
        state_.Mark(0, 444, 639, 480);
    }
    state_.Mark(150, 390, 569, 407);
}

void PitBoxMenu::EndNameEntry()
{
    if (g_ghostNameMenu == this)
    {
        RemoveKeyListener(&PitBoxMenu::OnGhostNameKey);
        g_ghostNameMenu = nullptr;
        g_ghostName = nullptr;
        g_ghostNameEntry = nullptr;
    }
}
