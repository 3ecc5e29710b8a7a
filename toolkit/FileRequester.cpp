/*
 * Runs the one file window for picking a listed file or typing a name, drawn at (x_, y_) over the
 * menu screen. Open clears the state and routes key events to the window through the global
 * listener. The caller then sets the folder, scans it and sets the repaint lists. OnMouse and
 * OnKey change the selection, the typed name, the scroll and the delete question, marking each
 * changed area in both repaint lists. The caller polls GetResult until it is no longer kPending,
 * and Draw paints the window from the same state.
 */
#include "toolkit/FileRequester.h"

#include <algorithm>

#include "app/device/RenderDevice.h"
#include "app/window/KeyListeners.h"
#include "core/files/FileSystem.h"
#include "platform/VirtualKeys.h"
#include "render/RenderApi.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
// Window-relative areas, right and bottom exclusive.
constexpr ScreenRect kListArea{176, 43, 278, 186};
// The first row's top. It lies two pixels below the list area, so scrolling by up to two pixels
// keeps row 0 whole.
constexpr int32_t kFirstRowY = 45;
constexpr ScreenRect kUpArrow{282, 41, 290, 49};
constexpr ScreenRect kDownArrow{282, 180, 290, 188};
constexpr ScreenRect kNameField{8, 224, 288, 242};
constexpr ScreenRect kOkButton{12, 266, 60, 284};
// Delete and cancel are as wide as the faces of their pictures, which leave room on both sides
// of the German words: in the requester's font those are wider than the buttons' first places.
constexpr ScreenRect kDeleteButton{110, 266, 179, 284};
constexpr ScreenRect kCancelButton{220, 266, 288, 284};
constexpr ScreenRect kYesButton{48, 149, 88, 168};
constexpr ScreenRect kNoButton{202, 149, 245, 168};
constexpr ScreenRect kQuestionBox{30, 100, 262, 176};
// The pixels one arrow click or repeat moves the list.
constexpr int32_t kScrollStep = 4;
// How long a scroll arrow must be held before it repeats.
constexpr uint32_t kRepeatAfterMs = 600;
constexpr uint32_t kSelectedBar = 0xB07058;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr int32_t kFallbackWidth = 296;
constexpr int32_t kFallbackHeight = 296;

// The requester the plain-function key listener forwards to; Open and Close keep it set only while
// one is open.
FileRequester* g_listening = nullptr;

int32_t ListenToKeys(uint32_t kind, uint32_t key)
{
    return g_listening != nullptr ? g_listening->OnKey(kind, key) : 0;
}

bool Inside(const ScreenRect& rect, int32_t x, int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// A name wider than the list shows as many characters as fit, and ".." after them.
std::string ListLabel(const std::string& name)
{
    // Two pixels are taken off for the left text inset used in Draw: 278 - 176 - 2 = 100 pixels
    // for the label.
    constexpr int32_t kWidth = kListArea.right - kListArea.left - 2;
    if (g_renderDevice.StrLen(name.c_str()) <= kWidth)
    {
        return name;
    }
    std::string label = name;
    // Characters come off the end until the name with ".." appended fits in 100 pixels; an empty
    // result still gets "..".
    while (!label.empty() && g_renderDevice.StrLen((label + "..").c_str()) > kWidth)
    {
        label.pop_back();
    }
    return label + "..";
}

bool IsPlainFileName(const std::string& name)
{
    // Rejects ".", ".." and anything holding a path or drive separator, so the joined path stays
    // inside the folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos;
}
}  // namespace

FileRequester g_fileRequester;

std::array<std::string, FileRequester::kLabelCount> FileRequester::LanguageLabels(int32_t language)
{
    if (language == 1)
    {
        return {"", "OK", "Delete", "Cancel", "Delete", "?", "Yes", "No", "cannot be loaded"};
    }
    return {"",        "OK",   "L\xF6schen",
            "Abbruch", "",     "wirklich l\xF6schen?",
            "Ja",      "Nein", "kann nicht geladen werden"};
}

void FileRequester::Open(int32_t mode)
{
    // Reset also drops the folder and the repaint lists, so SetDirectory, ScanDirectory and
    // SetDirtyLists must follow Open. The position and labels survive.
    Reset();
    names_.clear();
    result_ = kPending;
    hoverRow_ = -1;
    shift_ = false;
    questionShown_ = false;
    questionName_.clear();
    loadFailure_.clear();
    arrowHeld_ = false;
    mode_ = mode == kTypeName ? kTypeName : kPickFile;
    // Dropping an earlier registration first keeps the listener registered once when Open is
    // called again without Close.
    if (g_listening != nullptr)
    {
        RemoveKeyListener(ListenToKeys);
    }
    g_listening = this;
    AddKeyListener(ListenToKeys);
    open_ = true;
}

void FileRequester::Close()
{
    // Another requester may have taken the listener since, and only the owner unregisters it.
    if (g_listening == this)
    {
        RemoveKeyListener(ListenToKeys);
        g_listening = nullptr;
    }
    open_ = false;
    ClearList();
}

void FileRequester::Reset()
{
    scroll_ = 0;
    secondScroll_ = 0;
    selected_ = -1;
    typed_.clear();
    directory_.clear();
    first_ = nullptr;
    second_ = nullptr;
}

bool FileRequester::SetDirectory(const std::string& path)
{
    if (!files::IsDirectory(path))
    {
        Beep();
        return false;
    }
    directory_ = path;
    return true;
}

bool FileRequester::ScanDirectory(const std::string& extension)
{
    names_.clear();
    extension_ = extension;
    // extension_ is stored even on failure, so a later rescan after a delete uses the same filter.
    if (directory_.empty() || !files::IsDirectory(directory_))
    {
        Beep();
        return false;
    }
    for (const files::DirectoryEntry& entry : files::List(directory_))
    {
        // With ".sav", "a.sav" is kept, while ".sav" (no longer than the extension), "a.SAV" and
        // sub-folders are skipped.
        if (entry.isDirectory || files::IsTemporaryName(entry.name) ||
            entry.name.size() <= extension.size() || !entry.name.ends_with(extension))
        {
            continue;
        }
        names_.push_back(entry.name);
    }
    return true;
}

void FileRequester::ClearList()
{
    names_.clear();
    selected_ = -1;
    hoverRow_ = -1;
}

int32_t FileRequester::GetResult(std::string* name) const
{
    // The name is filled in only for kAccepted. In pick mode Accept has ensured that selected_ is
    // at least 0.
    if (result_ == kAccepted && name != nullptr)
    {
        *name = mode_ == kTypeName ? typed_ : names_.at(static_cast<size_t>(selected_));
    }
    return result_;
}

const std::string* FileRequester::GetEntry(int32_t index) const
{
    if (index < 0 || index >= EntryCount())
    {
        return nullptr;
    }
    return &names_[static_cast<size_t>(index)];
}

ScreenRect FileRequester::GetRect() const
{
    const Texture* picture = GetMenuPicture(MenuPicture::FileRequester);
    // Without the window picture, hit testing and repainting use a 296 by 296 window.
    const int32_t width = picture != nullptr ? picture->width : kFallbackWidth;
    const int32_t height = picture != nullptr ? picture->height : kFallbackHeight;
    return {x_, y_, x_ + width, y_ + height};
}

void FileRequester::SetDirtyLists(DirtyRectList* first, DirtyRectList* second)
{
    first_ = first;
    second_ = second;
}

void FileRequester::SetScroll(int32_t which, int32_t value)
{
    (which == 0 ? scroll_ : secondScroll_) = value;
}

void FileRequester::MoveTo(int32_t x, int32_t y)
{
    const ScreenRect old = GetRect();
    x_ = x;
    y_ = y;
    const ScreenRect moved = GetRect();
    // Both the old and the new rectangle are marked, so the old spot is repainted and the new one
    // drawn.
    for (DirtyRectList* list : {first_, second_})
    {
        if (list != nullptr)
        {
            list->AddRect(old);
            list->AddRect(moved);
        }
    }
}

void FileRequester::SetLabels(const std::array<std::string, kLabelCount>& labels)
{
    labels_ = labels;
}

void FileRequester::SetTitle(const std::string& title)
{
    labels_[kTitle] = title;
}

void FileRequester::SetLoadFailure(const std::string& name)
{
    loadFailure_ = name;
    // The player picks again or cancels.
    result_ = kPending;
    // The whole window, in window-relative coordinates, is marked dirty.
    MarkDirty(0, 0, GetRect().right - x_, GetRect().bottom - y_);
}

void FileRequester::Beep()
{
    // The count rises even with no sound set.
    ++beeps_;
    if (beepSound_ != nullptr)
    {
        beepSound_();
    }
}

bool FileRequester::DeleteFileAndRescan(const std::string& name)
{
    if (directory_.empty() || !IsPlainFileName(name))
    {
        return false;
    }
    const bool deleted = files::Remove(directory_ + "/" + name);
    // The list is rescanned whether or not the removal succeeded. The selection is dropped because
    // the indices may have shifted.
    ScanDirectory(extension_);
    selected_ = -1;
    MarkDirty(kListArea.left, kListArea.top, kListArea.right, kListArea.bottom);
    MarkDirty(kNameField.left, kNameField.top, kNameField.right, kNameField.bottom);
    return deleted;
}

void FileRequester::MarkDirty(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    for (DirtyRectList* list : {first_, second_})
    {
        if (list != nullptr)
        {
            // The arguments are window-relative; the window position turns them into screen
            // coordinates.
            list->Add(x_ + left, y_ + top, x_ + right, y_ + bottom);
        }
    }
}

void FileRequester::MarkRow(int32_t row)
{
    if (row < 0)
    {
        return;
    }
    // With scroll_ 4, row 0 has a top of 45 - 4 = 41, so the marked band is clipped to 43..53
    // inside the list area.
    const int32_t top = kFirstRowY + row * kRowHeight - scroll_;
    MarkDirty(kListArea.left, std::max(top, kListArea.top), kListArea.right,
              std::min(top + kRowHeight, kListArea.bottom));
}

int32_t FileRequester::RowAt(int32_t windowY) const
{
    // With scroll_ 0, windowY 60 gives an offset of 15 and so row 1. With scroll_ 84, it gives
    // offset 99 and row 8.
    const int32_t offset = windowY + scroll_ - kFirstRowY;
    if (offset < 0)
    {
        return -1;
    }
    const int32_t row = offset / kRowHeight;
    return row < EntryCount() ? row : -1;
}

void FileRequester::ScrollBy(int32_t pixels)
{
    // The last scroll shows the final 13 rows. With 20 entries, the end is (20 - 13) * 12 = 84;
    // with 13 or fewer entries, it is 0.
    const int32_t end = std::max(0, EntryCount() * kRowHeight - kRowsShown * kRowHeight);
    const int32_t scrolled = std::clamp(scroll_ + pixels, 0, end);
    if (scrolled != scroll_)
    {
        scroll_ = scrolled;
        MarkDirty(kListArea.left, kListArea.top, kListArea.right, kListArea.bottom);
    }
}

void FileRequester::Accept(bool fromEnter)
{
    // typed_ is checked in either mode, since OnKey edits it whatever the mode.
    const bool full = static_cast<int32_t>(typed_.size()) >= kMaxNameLength;
    // Pick mode needs a selected row, and type mode needs a non-empty name.
    const bool ready = mode_ == kPickFile ? selected_ >= 0 : !typed_.empty();
    // A full name takes no more keys, Enter included: only the OK button accepts it.
    if (!ready || (fromEnter && full))
    {
        Beep();
        return;
    }
    result_ = kAccepted;
}

void FileRequester::AskDelete()
{
    if (mode_ == kPickFile && selected_ >= 0)
    {
        // The question's name is copied, so the later delete uses it even if the selection
        // changes.
        questionName_ = names_[static_cast<size_t>(selected_)];
    }
    else if (mode_ == kTypeName && !typed_.empty())
    {
        questionName_ = typed_;
    }
    else
    {
        Beep();
        return;
    }
    questionShown_ = true;
    MarkDirty(kQuestionBox.left, kQuestionBox.top, kQuestionBox.right, kQuestionBox.bottom);
}

int32_t FileRequester::OnKey(uint32_t kind, uint32_t key)
{
    if (key == vk::Shift || key == vk::LeftShift || key == vk::RightShift)
    {
        // Shift is tracked on both press and release, since it chooses between upper and lower
        // case.
        shift_ = kind == kKeyWentDown;
        return 1;
    }
    // Releases, and any key after a result has been set, change nothing but are still taken.
    if (kind != kKeyWentDown || result_ != kPending)
    {
        return 1;
    }
    const bool full = static_cast<int32_t>(typed_.size()) >= kMaxNameLength;
    const bool letter = key >= vk::LetterA && key <= vk::LetterA + 25;
    const bool digit = key >= vk::Digit0 && key <= vk::Digit0 + 9;
    if (key == vk::Back)
    {
        // Backspace still works on a full name, so the player can shorten it.
        if (!typed_.empty())
        {
            typed_.pop_back();
        }
    }
    else if (full && (letter || digit || key == vk::Space || key == vk::Return))
    {
        Beep();
        return 1;
    }
    else if (letter)
    {
        // Without Shift, the offset from LetterA is added to 'a', so LetterA + 2 becomes 'c'. With
        // Shift, the key code itself is stored.
        typed_ += static_cast<char>(shift_ ? key : key - vk::LetterA + 'a');
    }
    else if (digit || key == vk::Space)
    {
        // Digit and space key codes are stored as they are.
        typed_ += static_cast<char>(key);
    }
    else if (key == vk::Return)
    {
        Accept(true);
        return 1;
    }
    else
    {
        // Other keys are taken without repainting.
        return 1;
    }
    MarkDirty(kNameField.left, kNameField.top, kNameField.right, kNameField.bottom);
    return 1;
}

int32_t FileRequester::OnMouse(int32_t x, int32_t y, bool click, bool held, uint32_t nowMs)
{
    if (!open_)
    {
        return 1;
    }
    const int32_t wx = x - x_;
    const int32_t wy = y - y_;
    const ScreenRect window = GetRect();
    // Outside the window a held arrow stops repeating and the event is left to the caller.
    if (!Inside({0, 0, window.right - x_, window.bottom - y_}, wx, wy))
    {
        arrowHeld_ = false;
        return 1;
    }
    // While the question shows, only Yes and No react and every other click inside the window is
    // swallowed.
    if (questionShown_)
    {
        if (click && Inside(kYesButton, wx, wy))
        {
            questionShown_ = false;
            DeleteFileAndRescan(questionName_);
            // The whole window is repainted because the question box covers the list and buttons.
            MarkDirty(0, 0, window.right - x_, window.bottom - y_);
        }
        else if (click && Inside(kNoButton, wx, wy))
        {
            questionShown_ = false;
            MarkDirty(0, 0, window.right - x_, window.bottom - y_);
        }
        return 0;
    }

    const int32_t row = Inside(kListArea, wx, wy) ? RowAt(wy) : -1;
    // The old and new hover rows are both marked so the highlight moves without leftovers.
    if (row != hoverRow_)
    {
        MarkRow(hoverRow_);
        MarkRow(row);
        hoverRow_ = row;
    }
    // A scroll arrow held past the delay repeats on every event.
    const bool onArrow = Inside(kUpArrow, wx, wy) || Inside(kDownArrow, wx, wy);
    if (click && onArrow)
    {
        arrowHeld_ = true;
        pressMs_ = nowMs;
    }
    if (!held)
    {
        arrowHeld_ = false;
    }
    // If the arrow was pressed at 1000 ms, an event at 1601 ms scrolls and one at 1600 ms does
    // not. The unsigned subtraction stays right across a clock wrap.
    const bool repeat =
        !click && held && arrowHeld_ && onArrow && nowMs - pressMs_ > kRepeatAfterMs;
    if (!click && !repeat)
    {
        return 0;
    }
    // A click is checked against the arrows first, then a list row, then the OK, Delete and Cancel
    // buttons.
    if (Inside(kUpArrow, wx, wy))
    {
        ScrollBy(-kScrollStep);
    }
    else if (Inside(kDownArrow, wx, wy))
    {
        ScrollBy(kScrollStep);
    }
    else if (row >= 0)
    {
        // The old and new selected rows and the name field are marked, since the field shows the
        // selected name.
        MarkRow(selected_);
        selected_ = row;
        MarkRow(row);
        MarkDirty(kNameField.left, kNameField.top, kNameField.right, kNameField.bottom);
    }
    else if (Inside(kOkButton, wx, wy))
    {
        Accept(false);
    }
    else if (Inside(kDeleteButton, wx, wy))
    {
        AskDelete();
    }
    else if (Inside(kCancelButton, wx, wy))
    {
        result_ = kCancelled;
    }
    return 0;
}

void FileRequester::DrawLabel(int32_t x, int32_t y, const std::string& text,
                              int32_t alignment) const
{
    // A black copy one pixel right and down gives the white text a shadow.
    DrawColorTextClipped(x_ + x + 1, y_ + y + 1, kBlack, text.c_str(), alignment);
    DrawColorTextClipped(x_ + x, y_ + y, kWhite, text.c_str(), alignment);
}

void FileRequester::Draw() const
{
    if (!open_)
    {
        return;
    }
    const ScreenRect window = GetRect();
    Texture* background = GetMenuPicture(MenuPicture::FileRequester);
    DrawBitmapClipped(background, 0, 0, x_, y_, window.right - x_, window.bottom - y_, 0);

    SetTextFont(GetRaceFont(RaceFont::Requester));
    DrawLabel(12, 12, labels_[kTitle], kAlignLeft);

    // The extra clip keeps partly scrolled rows inside the list area.
    SetExtraClipRect(x_ + kListArea.left, y_ + kListArea.top, x_ + kListArea.right,
                     y_ + kListArea.bottom);
    for (int32_t row = 0; row < EntryCount(); ++row)
    {
        const int32_t top = y_ + kFirstRowY + row * kRowHeight - scroll_;
        // Rows lying wholly above or below the list area are skipped.
        if (top + kRowHeight <= y_ + kListArea.top || top >= y_ + kListArea.bottom)
        {
            continue;
        }
        if (row == selected_)
        {
            FillRectClipped(x_ + kListArea.left, top, x_ + kListArea.right, top + kRowHeight,
                            kSelectedBar);
        }
        const uint32_t colour = row == hoverRow_ ? 0x80FFFF : kWhite;
        DrawColorTextClipped(x_ + kListArea.left + 2, top, colour,
                             ListLabel(names_[static_cast<size_t>(row)]).c_str(), kAlignLeft);
    }
    ClearExtraClipRect();

    if (mode_ == kTypeName)
    {
        DrawLabel(kNameField.left + 4, kNameField.top + 3, typed_, kAlignLeft);
    }
    else if (selected_ >= 0 && selected_ < EntryCount())
    {
        // The chosen file's whole name, which the list may have shortened.
        DrawLabel(kNameField.left + 4, kNameField.top + 3, names_[static_cast<size_t>(selected_)],
                  kAlignLeft);
    }
    const auto centre = [](const ScreenRect& rect) { return (rect.left + rect.right) / 2; };
    DrawLabel(centre(kOkButton), kOkButton.top + 3, labels_[kOk], kAlignCentre);
    DrawLabel(centre(kDeleteButton), kDeleteButton.top + 3, labels_[kDelete], kAlignCentre);
    DrawLabel(centre(kCancelButton), kCancelButton.top + 3, labels_[kCancel], kAlignCentre);
    if (!loadFailure_.empty())
    {
        DrawLabel(kNameField.left + 4, kNameField.bottom + 4,
                  loadFailure_ + " " + labels_[kCannotLoad], kAlignLeft);
    }
    // The question is drawn last so it covers the list and buttons beneath it.
    if (questionShown_)
    {
        FillRectClipped(x_ + kQuestionBox.left, y_ + kQuestionBox.top, x_ + kQuestionBox.right,
                        y_ + kQuestionBox.bottom, 0x403020);
        const int32_t middle = centre(kQuestionBox);
        DrawLabel(middle, kQuestionBox.top + 6, labels_[kQuestionBefore], kAlignCentre);
        DrawLabel(middle, kQuestionBox.top + 20, questionName_, kAlignCentre);
        DrawLabel(middle, kQuestionBox.top + 34, labels_[kQuestionAfter], kAlignCentre);
        DrawLabel(centre(kYesButton), kYesButton.top + 3, labels_[kYes], kAlignCentre);
        DrawLabel(centre(kNoButton), kNoButton.top + 3, labels_[kNo], kAlignCentre);
    }
}
