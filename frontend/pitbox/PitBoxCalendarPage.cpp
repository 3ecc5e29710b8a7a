/*
 * Builds and runs the pit box calendar page, which has six session buttons (two per day over three
 * days) enabled by CalendarButtons, three strip buttons for abort, load and save, and an OK/Cancel
 * abort question frame. Act turns gadget presses into CalendarChoice results. Load and save go
 * through the shared file requester, which hides all nine page buttons until FinishRequester,
 * polled while the requester is pending, restores them and reports a loaded championship. Drawing
 * cuts the repaint around the see-through question frame so that the calendar's buttons and labels
 * do not show through it.
 */
#include "frontend/pitbox/PitBoxCalendarPage.h"

#include <string>

#include "app/device/RenderDevice.h"
#include "app/game/CurrentRace.h"
#include "core/files/FileSystem.h"
#include "framework/FrameKit.h"
#include "framework/RepaintCut.h"
#include "frontend/season/ChampionshipSave.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/FileRequester.h"
#include "toolkit/GadgetDrawing.h"
#include "toolkit/MenuBackground.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr std::string_view kBackground = "boxenmenu/training1.jpg";
constexpr std::string_view kSaveFolder = "save/wm";
constexpr int32_t kLoadChampionship = 1;
constexpr int32_t kSaveChampionship = 2;

using pitbox::kPlayerColour;
using pitbox::kTextColour;
}  // namespace

void PitBoxCalendarPage::ResetConfirmation()
{
    MenuFrame::Reset(confirmFrame_);
    confirmFrame_.centreX = 400;
    confirmFrame_.centreY = 220;
    confirmFrame_.width = 20;
    confirmFrame_.height = 10;
    confirmFrame_.title = PitBoxTextsOf(g_language).quitCaption.data();
    confirmFrame_.titleLength = 6;
    confirmFrame_.gadgets = {};
    // As wide as its word, so that it stays inside the frame.
    SetPitBoxGadget(confirmOk_, kOkActive, kOkLit, 0, 0, 64, 24, 512, 246);
    SetPitBoxGadget(confirmCancel_, kOkActive, kOkLit, 96, 0, 96, 24, 230, 246);
    // Both answers must be visible for the frame's gadget list to show them.
    confirmOk_.visible = confirmCancel_.visible = 1;
    AddGadget(confirmFrame_.gadgets, confirmOk_, kGadgetHighlight);
    AddGadget(confirmFrame_.gadgets, confirmCancel_, kGadgetHighlight);
}

bool PitBoxCalendarPage::IsSessionButtonEnabled(uint32_t button) const
{
    // Button numbers are 1-based, matching the session numbers Act returns; 0 or any number past
    // the last button gives false.
    return button >= 1 && button <= sessionButtons_.size() &&
           sessionButtons_[button - 1].visible != 0;
}

std::string_view PitBoxCalendarPage::Build()
{
    const std::array<bool, 6> enabled = CalendarButtons(state_.words);
    // English takes the second row of the button sheet, 40 pixels down.
    const uint16_t language = g_language == Language::English ? 1 : 0;
    for (size_t index = 0; index < sessionButtons_.size(); ++index)
    {
        // Three days side by side, the earlier session of a day above.
        const auto day = static_cast<uint16_t>(index / 2);
        const auto row = static_cast<uint16_t>(index % 2);
        Gadget& button = sessionButtons_[index];
        // For example, index 3 is day 1, row 1, which gives source x 480 and screen position 240,
        // 270.
        SetPitBoxGadget(button, kButtonActive, kButtonLit, static_cast<uint16_t>(index * 160),
                        static_cast<uint16_t>(language * 40), 160, 40,
                        static_cast<uint16_t>(60 + day * 180),
                        static_cast<uint16_t>(200 + row * 70));
        button.visible = enabled[index] ? 1 : 0;
        AddGadget(state_.gadgets, button, kGadgetHighlight);
    }
    for (size_t index = 0; index < calendarButtons_.size(); ++index)
    {
        Gadget& button = calendarButtons_[index];
        // The three strips sit at x 20, 240 and 460, all on y 444.
        SetPitBoxGadget(button, kStripActive, kStripLit, static_cast<uint16_t>(index * 120), 0, 120,
                        36, static_cast<uint16_t>(20 + index * 220), 444);
        button.visible = 1;
        AddGadget(state_.gadgets, button, kGadgetHighlight);
    }
    return kBackground;
}

void PitBoxCalendarPage::LoadPictures(PitBoxHeader& header) const
{
    header.LoadSheets("boxenmenu/KalenderLeisteH.bmp", "boxenmenu/KalenderLeisteA.bmp",
                      "boxenmenu/KalenderLeisteI.bmp", kStripLit);
    header.LoadButtonPicture(kOkActive, "boxenmenu/OkAbbruchA.bmp");
    header.LoadButtonPicture(kOkInactive, "boxenmenu/OkAbbruchI.bmp");
    header.LoadSheets("boxenmenu/Training1Buttons_H.bmp", "boxenmenu/Training1Buttons_A.bmp",
                      "boxenmenu/Training1Buttons_I.bmp", kButtonLit);
    // The abort question's frame is built from the menus' frame kit.
    SelectFrameKit(0);
}

void PitBoxCalendarPage::FreePictures()
{
    g_frameKit.Free();
}

CalendarChoice PitBoxCalendarPage::Act(const Gadget& gadget)
{
    // While the question is open, only its two answers do anything.
    if (confirmFrame_.open)
    {
        if (&gadget == &confirmOk_)
        {
            // The time limit is switched off before the abort is reported.
            state_.context.settings->SetU8At(MenuState::kTimeLimitOnOffset, 0);
            return {.kind = CalendarChoice::Kind::Abort};
        }
        if (&gadget == &confirmCancel_)
        {
            MenuFrame::Close(confirmFrame_);
        }
        return {};
    }
    for (size_t index = 0; index < sessionButtons_.size(); ++index)
    {
        if (&gadget == &sessionButtons_[index])
        {
            // Sessions are numbered 1 to 6, in button order.
            return {.kind = CalendarChoice::Kind::Session,
                    .session = static_cast<int32_t>(index + 1)};
        }
    }
    if (&gadget == &calendarButtons_[0])
    {
        confirmFrame_.speed = 3.0f;
        MenuFrame::Open(confirmFrame_, nullptr);
    }
    else if (&gadget == &calendarButtons_[1])
    {
        OpenRequester(kLoadChampionship);
    }
    else if (&gadget == &calendarButtons_[2])
    {
        OpenRequester(kSaveChampionship);
    }
    return {};
}

void PitBoxCalendarPage::OpenRequester(int32_t purpose)
{
    const PitBoxTexts& texts = pitbox::Texts();
    const bool load = purpose == kLoadChampionship;
    g_fileRequester.Open(load ? FileRequester::kPickFile : FileRequester::kTypeName);
    g_fileRequester.MoveTo(FileRequester::kDefaultX, FileRequester::kDefaultY);
    g_fileRequester.SetDirtyLists(&state_.lists[0], &state_.lists[1]);
    g_fileRequester.SetLabels(FileRequester::LanguageLabels(static_cast<int32_t>(g_language)));
    g_fileRequester.SetTitle(std::string(load ? texts.loadGame : texts.saveGame));
    // If the folder cannot be created, set or scanned, the requester is closed and the page is
    // left untouched.
    if (!files::MakeDirectories(kSaveFolder) ||
        !g_fileRequester.SetDirectory(std::string(kSaveFolder)) ||
        !g_fileRequester.ScanDirectory(""))
    {
        g_fileRequester.Close();
        return;
    }
    // Stored only on success, so FinishRequester knows whether to load or save.
    requesterPurpose_ = static_cast<uint8_t>(purpose);
    for (Gadget* gadget : {&sessionButtons_[0], &sessionButtons_[1], &sessionButtons_[2],
                           &sessionButtons_[3], &sessionButtons_[4], &sessionButtons_[5],
                           &calendarButtons_[0], &calendarButtons_[1], &calendarButtons_[2]})
    {
        gadget->visible = 0;
    }
    // Two full redraws, so the hidden buttons disappear from the whole screen.
    state_.fullRedraws = 2;
}

CalendarChoice PitBoxCalendarPage::FinishRequester()
{
    std::string name;
    const int32_t outcome = g_fileRequester.GetResult(&name);
    if (outcome == FileRequester::kPending)
    {
        // While pending, the requester stays open and the buttons stay hidden.
        return {};
    }
    CalendarChoice choice;
    // Cancelling or accepting an empty name only closes the requester.
    if (outcome == FileRequester::kAccepted && !name.empty())
    {
        const std::string path = std::string(kSaveFolder) + "/" + name;
        if (requesterPurpose_ == kLoadChampionship)
        {
            // The choice reports a load only when it succeeded; a save reports nothing.
            if (LoadChampionship(path))
            {
                choice.kind = CalendarChoice::Kind::ChampionshipLoaded;
            }
        }
        else if (requesterPurpose_ == kSaveChampionship)
        {
            SaveChampionship(path);
        }
    }
    g_fileRequester.Close();
    for (Gadget& button : calendarButtons_)
    {
        button.visible = 1;
    }
    // Re-enabled from the current state, which a load may just have changed.
    const std::array<bool, 6> enabled = CalendarButtons(state_.words);
    for (size_t index = 0; index < sessionButtons_.size(); ++index)
    {
        sessionButtons_[index].visible = enabled[index] ? 1 : 0;
    }
    state_.fullRedraws = 2;
    return choice;
}

void PitBoxCalendarPage::DrawCalendarPage(const PitBoxHeader& header) const
{
    if (!confirmFrame_.visible)
    {
        DrawCalendar(header);
        return;
    }
    // The question's frame is see-through: under it the page shows its background alone, since
    // the calendar's buttons would stand around the question's.
    const ScreenRect cover = MenuFrameCover(confirmFrame_);
    {
        // The calendar is drawn only outside the frame's cover, and inside it only the background.
        const RepaintCut around(cover, RepaintCut::Keep::Outside);
        DrawCalendar(header);
    }
    const RepaintCut under(cover, RepaintCut::Keep::Inside);
    g_menuBackground.Draw();
}

void PitBoxCalendarPage::DrawCalendar(const PitBoxHeader& header) const
{
    header.DrawHeader(state_, sessionButtons_);
    const PitBoxTexts& texts = pitbox::Texts();
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    // The question's frame is see-through: labels under it would show through its words.
    const auto shown = [this](int32_t centreX, int32_t y, const std::string& label)
    {
        const int32_t half = g_renderDevice.StrLen(label.c_str()) / 2;
        return !IsFrameOver(confirmFrame_, {centreX - half, y, centreX + half, y + 20});
    };
    // Maps each button to its session tab: the first two days share tabs 0 and 1, and the third
    // day uses tabs 2 and 3.
    constexpr std::array<size_t, 6> kTabOfButton = {0, 1, 0, 1, 2, 3};
    for (size_t index = 0; index < sessionButtons_.size(); ++index)
    {
        const Gadget& button = sessionButtons_[index];
        const int32_t centreX = button.screenX + button.width / 2;
        const std::string day(texts.dayNames[index / 2]);
        // The day name is drawn once per day, above the upper button.
        if (index % 2 == 0 && shown(centreX, button.screenY - 26, day))
        {
            pitbox::Shadowed(centreX, button.screenY - 26, kTextColour, day, kAlignCentre);
        }
        const std::string caption(texts.sessionTabs[kTabOfButton[index]]);
        if (shown(centreX, button.screenY + 12, caption))
        {
            DrawColorTextClipped(centreX, button.screenY + 12, pitbox::CaptionColour(button, false),
                                 caption.c_str(), kAlignCentre);
        }
    }
}

void PitBoxCalendarPage::DrawConfirmation(const PitBoxHeader& header) const
{
    MenuFrame::Draw(confirmFrame_);
    // The question's lines and answers appear only once the frame has finished opening.
    if (!confirmFrame_.fullyOpen)
    {
        return;
    }
    const PitBoxTexts& texts = pitbox::Texts();
    const bool grandPrix = state_.Mode() == GameMode::GrandPrix;
    const auto& lines = grandPrix ? texts.quitGrandPrix : texts.quitChampionship;
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t line = 0; line < lines.size(); ++line)
    {
        // Lines start 92 pixels above the frame's centre, 20 pixels apart.
        DrawColorTextClipped(confirmFrame_.centreX,
                             confirmFrame_.centreY - 92 + static_cast<int32_t>(line) * 20,
                             kTextColour, std::string(lines[line]).c_str(), kAlignCentre);
    }
    DrawGadgetList(confirmFrame_.gadgets, header.ButtonPictures());
    DrawColorTextClipped(confirmOk_.screenX + confirmOk_.width / 2, confirmOk_.screenY + 4,
                         confirmOk_.hover != 0 ? kPlayerColour : kTextColour, "OK", kAlignCentre);
    DrawColorTextClipped(confirmCancel_.screenX + confirmCancel_.width / 2,
                         confirmCancel_.screenY + 4,
                         confirmCancel_.hover != 0 ? kPlayerColour : kTextColour,
                         g_language == Language::English ? "Cancel" : "Abbruch", kAlignCentre);
}
