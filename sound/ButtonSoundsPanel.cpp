/*
 * Shows a modal editor panel for a button's menu sounds, and turns pointer clicks and key presses
 * into edits on a MenuSoundEditor, which owns the values, the list of entries and saving. The
 * constructor lays out the controls in controls_, registers them in gadgets_ and collects the .wav
 * files of the "sound" folder for the file choice. Each Step repaints the whole screen, passes a
 * click to Click, and then redraws through Draw, DrawList, DrawChoices and DrawButtons until Close
 * has saved and set closed_. Keys arrive only between Enter and Leave, through the static
 * ListenToKeys and the g_listeningPanel pointer, which holds one panel at a time.
 */
#include "sound/ButtonSoundsPanel.h"

#include <algorithm>

#include "app/device/RenderDevice.h"
#include "app/window/KeyListeners.h"
#include "core/files/FileSystem.h"
#include "platform/VirtualKeys.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
constexpr int32_t kLeft = 60;
constexpr int32_t kTop = 40;
constexpr int32_t kRight = 580;
constexpr int32_t kBottom = 440;
constexpr int32_t kRowHeight = 18;
// The list starts 16 px in from the panel's left edge and 60 px below its top, at (76, 100), and
// the first choice row uses the same y.
constexpr int32_t kListX = kLeft + 16;
constexpr int32_t kListY = kTop + 60;
constexpr int32_t kListWidth = 180;
constexpr int32_t kChoiceX = 300;
constexpr uint32_t kPanelColour = 0x00302010;
constexpr uint32_t kFieldColour = 0x00100800;
constexpr uint32_t kButtonColour = 0x00604020;
constexpr uint32_t kSelectedColour = 0x00A06030;
constexpr uint32_t kTextColour = 0x00FFFFFF;
constexpr uint32_t kFocusColour = 0x0040C0FF;
// ChosenFile returns this when no .wav file was found, so it can always hand back a reference.
const std::string kNoFile;

// ListenToKeys forwards keys to this panel. Enter sets it and Leave clears it, so at most one
// panel receives keys.
ButtonSoundsPanel* g_listeningPanel = nullptr;

// Fills the gadget's whole screen rectangle, as the background of buttons and fields.
void Fill(const Gadget& gadget, uint32_t colour)
{
    FillRectClipped(gadget.screenX, gadget.screenY, gadget.screenX + gadget.width,
                    gadget.screenY + gadget.height, colour);
}

// Centres the text horizontally on the gadget, 3 px below its top.
void Label(const Gadget& gadget, const char* text, uint32_t colour = kTextColour)
{
    DrawColorTextClipped(gadget.screenX + gadget.width / 2, gadget.screenY + 3, colour, text,
                         kAlignCentre);
}

// Maps a virtual key to the character a number field would receive: digits from either key row, a
// point from either decimal key, backspace as '\b', and any other key as its own code cast to
// char, which IsNumberKey is left to refuse. For example, Numpad0 + 3 gives '0' + 3, that is '3'.
char TypedCharacter(uint8_t virtualKey)
{
    if (virtualKey >= '0' && virtualKey <= '9')
    {
        return static_cast<char>(virtualKey);
    }
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9)
    {
        return static_cast<char>('0' + virtualKey - vk::Numpad0);
    }
    if (virtualKey == vk::Decimal || virtualKey == vk::OemPeriod)
    {
        return '.';
    }
    return virtualKey == vk::Back ? '\b' : static_cast<char>(virtualKey);
}
}  // namespace

// With row = 100, the highlighted controls sit at y 100 to 148, the pressed ones at 190 to 238,
// the file arrows at 290 and the Add, Delete and Replace buttons at 320. The left and right arrows
// of each pair sit at x 390 and 550.
ButtonSoundsPanel::ButtonSoundsPanel(MenuSoundEditor& editor) : editor_(editor)
{
    const int32_t row = kListY;
    controls_[kHighlightedPrevious] = VisibleGadget(kChoiceX + 90, row, 20, 16);
    controls_[kHighlightedNext] = VisibleGadget(kChoiceX + 250, row, 20, 16);
    controls_[kHighlightedVolume] = VisibleGadget(kChoiceX + 90, row + 24, 120, 16);
    controls_[kHighlightedPitch] = VisibleGadget(kChoiceX + 90, row + 48, 120, 16);
    controls_[kPressedPrevious] = VisibleGadget(kChoiceX + 90, row + 90, 20, 16);
    controls_[kPressedNext] = VisibleGadget(kChoiceX + 250, row + 90, 20, 16);
    controls_[kPressedVolume] = VisibleGadget(kChoiceX + 90, row + 114, 120, 16);
    controls_[kPressedPitch] = VisibleGadget(kChoiceX + 90, row + 138, 120, 16);
    controls_[kFilePrevious] = VisibleGadget(kChoiceX + 90, row + 190, 20, 16);
    controls_[kFileNext] = VisibleGadget(kChoiceX + 250, row + 190, 20, 16);
    controls_[kAdd] = VisibleGadget(kChoiceX, row + 220, 80, 20);
    controls_[kDelete] = VisibleGadget(kChoiceX + 90, row + 220, 80, 20);
    controls_[kReplace] = VisibleGadget(kChoiceX + 180, row + 220, 80, 20);
    controls_[kOk] = VisibleGadget(kRight - 100, kBottom - 36, 80, 24);
    controls_[kListUp] = VisibleGadget(kListX + kListWidth + 4, kListY, 26, 16);
    // Down sits on the last visible row: 100 + 18 * 13 = 334.
    controls_[kListDown] =
        VisibleGadget(kListX + kListWidth + 4, kListY + kRowHeight * (kVisibleEntries - 1), 26, 16);
    controls_[kList] = VisibleGadget(kListX, kListY, kListWidth, kRowHeight * kVisibleEntries);
    for (Gadget& control : controls_)
    {
        AddPlainGadget(gadgets_, control);
    }
    // Only plain files whose name is longer than four characters and ends in ".wav", matched
    // case-sensitively, become file choices, in the order files::List returns them.
    for (const files::DirectoryEntry& entry : files::List("sound"))
    {
        const std::string& name = entry.name;
        if (!entry.isDirectory && name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
        {
            files_.push_back(name);
        }
    }
}

// Leaving in the destructor keeps g_listeningPanel from pointing at a destroyed panel.
ButtonSoundsPanel::~ButtonSoundsPanel()
{
    Leave();
}

// fileChoice_ stays inside files_ because the file arrows wrap it modulo the file count.
const std::string& ButtonSoundsPanel::ChosenFile() const
{
    return files_.empty() ? kNoFile : files_[static_cast<size_t>(fileChoice_)];
}

// Registers only if this panel has not already entered and no other panel holds the keys.
// Otherwise it does nothing, and this panel gets no keys.
void ButtonSoundsPanel::Enter()
{
    if (!entered_ && g_listeningPanel == nullptr)
    {
        g_listeningPanel = this;
        AddKeyListener(&ButtonSoundsPanel::ListenToKeys);
        entered_ = true;
    }
}

void ButtonSoundsPanel::Leave()
{
    // Does nothing unless Enter registered this panel, so the destructor's call after an explicit
    // Leave has no effect.
    if (entered_)
    {
        RemoveKeyListener(&ButtonSoundsPanel::ListenToKeys);
        g_listeningPanel = nullptr;
        entered_ = false;
    }
}

// Static so it can be registered as a plain listener. It passes key-down events to whichever panel
// entered and returns 1 for those, and 0 for any other kind of event or when no panel is
// listening.
int32_t ButtonSoundsPanel::ListenToKeys(uint32_t kind, uint32_t virtualKey)
{
    if (kind != kKeyWentDown || g_listeningPanel == nullptr)
    {
        return 0;
    }
    g_listeningPanel->Key(static_cast<uint8_t>(virtualKey));
    return 1;
}

int32_t ButtonSoundsPanel::Step()
{
    // The whole 640 by 480 screen is marked dirty every frame, so Draw repaints the panel
    // completely.
    repaint_.Clear();
    repaint_.Add(0, 0, 640, 480);
    pointer_.Update(1, 1, false, repaint_, repaint_);
    // The click is handled before drawing, so the frame already shows its effect. A click that
    // closes the panel skips the draw.
    if (pointer_.TakeClick())
    {
        Click(pointer_.X(), pointer_.Y());
    }
    if (!closed_)
    {
        Draw();
    }
    return closed_ ? kClosed : kStay;
}

// Maps a number field to the editor's text for it. Field::None gives nullptr, which Key treats as
// no focus.
std::string* ButtonSoundsPanel::FieldText(Field field)
{
    MenuSoundEditor::Fields& values = editor_.Values();
    switch (field)
    {
        case Field::HighlightedVolume:
            return &values.highlightedVolume;
        case Field::HighlightedPitch:
            return &values.highlightedPitch;
        case Field::PressedVolume:
            return &values.pressedVolume;
        case Field::PressedPitch:
            return &values.pressedPitch;
        case Field::None:
            break;
    }
    return nullptr;
}

void ButtonSoundsPanel::Key(uint8_t virtualKey)
{
    // Escape and Return close and save, whichever field has focus.
    if (virtualKey == vk::Escape || virtualKey == vk::Return)
    {
        Close();
        return;
    }
    std::string* text = FieldText(focus_);
    if (text == nullptr)
    {
        return;
    }
    // A key that does not map to an accepted character counts a beep and leaves the text
    // unchanged. Backspace deletes only because IsNumberKey accepts '\b'.
    const char typed = TypedCharacter(virtualKey);
    if (!MenuSoundEditor::IsNumberKey(typed))
    {
        ++beeps_;
    }
    else if (typed == '\b')
    {
        if (!text->empty())
        {
            text->pop_back();
        }
    }
    else
    {
        text->push_back(typed);
    }
}

void ButtonSoundsPanel::Close()
{
    // closed_ is set even when Save fails; saved_ keeps the result for Saved().
    saved_ = editor_.Save();
    closed_ = true;
}

// Steps a sound choice through None and the list, wrapping.
void ButtonSoundsPanel::Choose(int32_t& sound, int32_t direction)
{
    // choices counts the sounds plus one more value, so with 3 sounds the value runs from 0 to 3.
    // Adding choices before the second modulo makes C++'s negative remainder positive: 0 stepped
    // by -1 gives ((-1 % 4) + 4) % 4 = 3.
    const auto choices = static_cast<int32_t>(editor_.Table().SoundCount()) + 1;
    sound = ((sound + direction) % choices + choices) % choices;
}

void ButtonSoundsPanel::Click(int32_t x, int32_t y)
{
    const Gadget* hit = FindGadgetAt(gadgets_, x, y);
    if (hit == nullptr)
    {
        return;
    }
    // The control index is the hit gadget's offset within controls_. This relies on FindGadgetAt
    // returning the address of a controls_ element, whose position matches the Control enum.
    const auto control = static_cast<size_t>(hit - controls_.data());
    MenuSoundEditor::Fields& values = editor_.Values();
    const auto entries = static_cast<int32_t>(editor_.ListEntries().size());
    // At least 1, so the file arrows' modulo never divides by zero when the folder has no .wav
    // files.
    const auto files = static_cast<int32_t>(std::max<size_t>(files_.size(), 1));
    switch (control)
    {
        case kHighlightedPrevious:
        case kHighlightedNext:
            Choose(values.highlighted, control == kHighlightedNext ? 1 : -1);
            break;
        case kPressedPrevious:
        case kPressedNext:
            Choose(values.pressed, control == kPressedNext ? 1 : -1);
            break;
        case kHighlightedVolume:
        case kHighlightedPitch:
        case kPressedVolume:
        case kPressedPitch:
            // The four field controls run from kHighlightedVolume (4) to kPressedPitch (7) in the
            // order of Field. Subtracting 4 gives HighlightedVolume (0) to PressedPitch (3).
            focus_ = static_cast<Field>(control - kHighlightedVolume);
            break;
        case kFilePrevious:
        case kFileNext:
            // Stepping back adds files - 1 instead of subtracting 1, so the value stays
            // non-negative: with 5 files, choice 0 goes to (0 + 4) % 5 = 4.
            fileChoice_ = (fileChoice_ + (control == kFileNext ? 1 : files - 1)) % files;
            break;
        case kAdd:
            // A refused Add counts a beep.
            if (!editor_.Add(ChosenFile()))
            {
                ++beeps_;
            }
            break;
        case kDelete:
            editor_.Delete(selected_);
            // Clamps the selection against the sound count left after the deletion.
            selected_ = std::min(selected_, static_cast<int32_t>(editor_.Table().SoundCount()));
            break;
        case kReplace:
            editor_.Replace(selected_, ChosenFile());
            break;
        case kOk:
            Close();
            break;
        case kListUp:
            // firstShown_ stops at 0 going up. Going down it stops at entries - 14, so the last
            // page stays full: 20 entries allow at most 6, and fewer than 14 entries keep it at 0.
            firstShown_ = std::max(firstShown_ - 1, 0);
            break;
        case kListDown:
            firstShown_ = std::min(firstShown_ + 1, std::max(entries - kVisibleEntries, 0));
            break;
        case kList:
            // The clicked row lies (y - 100) / 18 rows below the first shown entry: y = 140 with
            // firstShown_ 3 gives 3 + 2 = 5, capped at the last entry.
            selected_ = std::min(firstShown_ + (y - kListY) / kRowHeight, entries - 1);
            break;
        default:
            break;
    }
}

void ButtonSoundsPanel::Draw()
{
    // A zero from BeginDraw skips the whole frame.
    if (g_renderDevice.BeginDraw() == 0)
    {
        return;
    }
    // Drawing is clipped to repaint_'s rectangles until the list is reset before presenting.
    SetActiveRectList(&repaint_);
    FillRectClipped(kLeft, kTop, kRight, kBottom, kPanelColour);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    DrawColorTextClipped((kLeft + kRight) / 2, kTop + 10, kTextColour,
                         editor_.Title("ButtonSounds").c_str(), kAlignCentre);
    DrawList();
    DrawChoices();
    DrawButtons();
    SetActiveRectList(nullptr);
    // Presents the finished frame, then ends the draw begun above.
    g_renderDevice.Wait(0);
    g_renderDevice.Flip();
    g_renderDevice.EndDraw();
}

void ButtonSoundsPanel::DrawList()
{
    DrawColorTextClipped(kListX, kListY - 20, kTextColour, "Overview:", kAlignLeft);
    Fill(controls_[kList], kFieldColour);
    // Copied once per draw. The rows stop at the last entry, so a short list leaves the rest of
    // the field empty.
    const std::vector<std::string> entries = editor_.ListEntries();
    for (int32_t row = 0; row < kVisibleEntries; ++row)
    {
        const int32_t entry = firstShown_ + row;
        if (entry >= static_cast<int32_t>(entries.size()))
        {
            break;
        }
        const int32_t y = kListY + row * kRowHeight;
        // The selected entry gets a highlight bar only while it is scrolled into view.
        if (entry == selected_)
        {
            FillRectClipped(kListX, y, kListX + kListWidth, y + kRowHeight, kSelectedColour);
        }
        DrawColorTextClipped(kListX + 4, y + 3, kTextColour, entries[entry].c_str(), kAlignLeft);
    }
    Fill(controls_[kListUp], kButtonColour);
    Label(controls_[kListUp], "Up");
    Fill(controls_[kListDown], kButtonColour);
    Label(controls_[kListDown], "Dn");
}

void ButtonSoundsPanel::DrawChoices()
{
    const std::vector<std::string> entries = editor_.ListEntries();
    const MenuSoundEditor::Fields& values = editor_.Values();
    const auto name = [&](int32_t sound)
    {
        // A sound index outside the entries shows as an empty name.
        return sound >= 0 && static_cast<size_t>(sound) < entries.size() ? entries[sound]
                                                                         : std::string();
    };
    const struct
    {
        const char* label;
        // Control index of the left arrow. The right arrow is the next index in Control, as
        // kHighlightedNext follows kHighlightedPrevious.
        size_t previous;
        std::string shown;
    } choices[] = {{"HighLighted:", kHighlightedPrevious, name(values.highlighted)},
                   {"Pressed:", kPressedPrevious, name(values.pressed)},
                   {"File:", kFilePrevious, ChosenFile()}};
    for (const auto& choice : choices)
    {
        const Gadget& previous = controls_[choice.previous];
        const Gadget& next = controls_[choice.previous + 1];
        DrawColorTextClipped(kChoiceX, previous.screenY + 3, kTextColour, choice.label, kAlignLeft);
        Fill(previous, kButtonColour);
        Label(previous, "(");
        Fill(next, kButtonColour);
        Label(next, ")");
        // Centred between the left arrow's left edge and the right arrow's right edge: (390 + 550
        // + 20) / 2 = 480.
        DrawColorTextClipped((previous.screenX + next.screenX + 20) / 2, previous.screenY + 3,
                             kTextColour, choice.shown.c_str(), kAlignCentre);
    }
    // Fields 0 to 3 match both Field and the offset from kHighlightedVolume, so even fields are
    // volumes and odd ones are pitches, and FieldText never returns null here.
    for (size_t field = 0; field < 4; ++field)
    {
        const Gadget& box = controls_[kHighlightedVolume + field];
        DrawColorTextClipped(kChoiceX, box.screenY + 3, kTextColour,
                             field % 2 == 0 ? "Volume:" : "Pitch:", kAlignLeft);
        Fill(box, kFieldColour);
        const bool focused = focus_ == static_cast<Field>(field);
        DrawColorTextClipped(box.screenX + 4, box.screenY + 3, focused ? kFocusColour : kTextColour,
                             FieldText(static_cast<Field>(field))->c_str(), kAlignLeft);
    }
}

// Draws the four action buttons, each a filled gadget with a centred label.
void ButtonSoundsPanel::DrawButtons()
{
    const struct
    {
        size_t control;
        const char* text;
    } buttons[] = {{kAdd, "Add"}, {kDelete, "Delete"}, {kReplace, "Replace"}, {kOk, "OK"}};
    for (const auto& button : buttons)
    {
        Fill(controls_[button.control], kButtonColour);
        Label(controls_[button.control], button.text);
    }
}
