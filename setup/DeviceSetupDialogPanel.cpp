/*
 * Shows the device set-up dialog as a modal panel whose state lives in m_controls and whose
 * decisions belong to m_dialog. Enter opens one list per entry of kListPlaces, each sized to the
 * rows its box fits, and then lets the dialog fill them through OnInitDialog. Each Step turns a
 * fresh press of the left button into Click and treats Escape as Cancel while the result is still
 * Open. Click scrolls or chooses in a list, toggles a check box, or sends OK or Cancel to the
 * dialog. The panel is then redrawn from m_controls and the result returned. Click and Draw both
 * index Lists() by a kListPlaces position, so the two orders must match.
 */
#include "setup/DeviceSetupDialogPanel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/device/RenderDevice.h"
#include "app/input/KeyState.h"
#include "platform/VirtualKeys.h"
#include "setup/PanelDrawing.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuClip.h"

namespace
{
using D = DeviceSetupControls;

constexpr ScreenRect kPanel{40, 20, 600, 460};
constexpr ScreenRect kSoundGroup{336, 84, 584, 396};
constexpr ScreenRect kOkButton{200, 420, 280, 444};
constexpr ScreenRect kCancelButton{360, 420, 440, 444};
// The height of one list row in pixels, shared by RowsShown, Click's row arithmetic and DrawList's
// row layout, so all three agree on where a row lies.
constexpr int32_t kRow = 13;
constexpr int32_t kArrowWidth = 12;
constexpr uint32_t kListFace = 0xF0F0F0;
constexpr uint32_t kSelectedRow = 0x783C28;
constexpr uint32_t kArrowFace = 0xC0C0C0;

// Ties a list control to the screen box it is drawn in and clicked in.
struct ListPlace
{
    int32_t control;
    ScreenRect box;
    int32_t labelControl;  // the text the dialog sets above the list; -1 none
};

// Enter opens the lists in this order, and Click and Draw use the same index i into Lists(), so
// reordering here moves every list together.
constexpr std::array<ListPlace, 7> kListPlaces = {{
    {D::kLibraries, {56, 56, 316, 108}, -1},
    {D::kDevices, {56, 126, 316, 178}, -1},
    {D::kModes, {56, 196, 316, 300}, -1},
    {D::kRefreshRates, {56, 318, 316, 397}, -1},
    {D::kFrequencies, {352, 126, 464, 166}, D::kFrequencyLabel},
    {D::kBufferSizes, {352, 200, 464, 266}, D::kBufferLabel},
    {D::kVoices, {352, 300, 464, 340}, D::kVoicesLabel},
}};
// All check boxes share this x; only their y differs, and Click and Draw use the same three y
// values.
constexpr int32_t kCheckX = 352;
constexpr int32_t kFullScreenY = 56;
constexpr int32_t kSoundOffY = 350;
constexpr int32_t kInterpolatedY = 368;

// The box's inner height, less its two frame pixels, in whole rows; for example, the modes box
// from 196 to 300 gives (104 - 2) / 13 = 7 rows.
int32_t RowsShown(const ScreenRect& box)
{
    return (box.bottom - box.top - 2) / kRow;
}

// A kArrowWidth square in the box's top-right corner; DownArrow is the same square in the
// bottom-right corner.
ScreenRect UpArrow(const ScreenRect& box)
{
    return {box.right - kArrowWidth, box.top, box.right, box.top + kArrowWidth};
}

ScreenRect DownArrow(const ScreenRect& box)
{
    return {box.right - kArrowWidth, box.bottom - kArrowWidth, box.right, box.bottom};
}

// The hit area of a check box takes in its label: 160 pixels wide and one row plus a pixel high.
ScreenRect CheckRect(int32_t y)
{
    return {kCheckX, y, kCheckX + 160, y + kRow + 1};
}
}  // namespace

void DeviceSetupDialogPanel::Enter()
{
    std::array<std::pair<int32_t, int32_t>, kListPlaces.size()> listRows{};
    for (size_t i = 0; i < kListPlaces.size(); ++i)
    {
        listRows[i] = {kListPlaces[i].control, RowsShown(kListPlaces[i].box)};
    }
    // Open empties the lists and checks but keeps the texts, and it must run before OnInitDialog
    // so that the dialog fills fresh lists.
    m_controls.Open(listRows);
    m_dialog.OnInitDialog(m_controls);
    // Both keys are cleared before the first Step reads them.
    ClearKey(vk::LeftButton);
    ClearKey(vk::Escape);
}

void DeviceSetupDialogPanel::Choose(ListDialogControls::List& list, int32_t row)
{
    // A row past the last item (a click below the entries) or the row already chosen is ignored,
    // so OnSelChange is sent only on a real change.
    if (row < 0 || row >= static_cast<int32_t>(list.items.size()) || row == list.selected)
    {
        return;
    }
    list.selected = row;
    m_dialog.OnSelChange(m_controls, list.control);
}

void DeviceSetupDialogPanel::Click(int32_t x, int32_t y)
{
    for (size_t i = 0; i < kListPlaces.size(); ++i)
    {
        const ScreenRect& box = kListPlaces[i].box;
        // The first box containing the point takes the click, and it returns without testing check
        // boxes or buttons.
        if (!Inside(box, x, y))
        {
            continue;
        }
        ListDialogControls::List& list = m_controls.Lists()[i];
        const auto count = static_cast<int32_t>(list.items.size());
        const int32_t rows = list.rows;
        // The arrows exist only while the list has more items than rows; otherwise a click in the
        // arrow column falls through to choosing a row.
        if (count > rows && Inside(UpArrow(box), x, y))
        {
            list.first = std::max(list.first - 1, 0);
        }
        else if (count > rows && Inside(DownArrow(box), x, y))
        {
            // The last page starts at count - rows; for example, 10 items in 7 rows let first
            // reach 3.
            list.first = std::min(list.first + 1, count - rows);
        }
        else
        {
            // The row under the point, skipping the one-pixel frame, plus the scroll; for example,
            // y 230 in the modes box gives (230 - 196 - 1) / 13 = 2, so with first 3 the click
            // chooses entry 5.
            Choose(list, list.first + (y - box.top - 1) / kRow);
        }
        return;
    }
    for (const auto& [control, top] :
         {std::pair{D::kFullScreen, kFullScreenY}, std::pair{D::kSoundOff, kSoundOffY},
          std::pair{D::kInterpolated, kInterpolatedY}})
    {
        if (Inside(CheckRect(top), x, y))
        {
            // Check boxes are toggled in the controls only; no message goes to the dialog, which
            // reads them with GetCheck when it needs them.
            m_controls.SetCheck(control, !m_controls.GetCheck(control));
            return;
        }
    }
    if (Inside(kOkButton, x, y))
    {
        // The dialog decides the result, and Result changes only if it calls End.
        m_dialog.OnOK(m_controls);
    }
    else if (Inside(kCancelButton, x, y))
    {
        m_dialog.OnCancel(m_controls);
    }
}

DialogResult DeviceSetupDialogPanel::Step(const DirtyRectList& list)
{
    std::array<int32_t, 3> cursor{};
    // Only the first two of the three values are used, as the cursor's x and y.
    g_renderDevice.GetCursorData(cursor.data());
    const bool held = (ReadKey(vk::LeftButton) & kKeyHeld) != 0;
    // Edge detection: only the step in which the button goes from up to held clicks, so holding it
    // does not repeat the click every frame.
    if (held && !m_buttonHeld)
    {
        Click(cursor[0], cursor[1]);
    }
    m_buttonHeld = held;
    // Tested only while the dialog is still open, so OnCancel is not sent again after it has
    // ended.
    if (m_controls.Result() == DialogResult::Open && (ReadKey(vk::Escape) & kKeyPressed) != 0)
    {
        m_dialog.OnCancel(m_controls);  // closing the window
    }
    // Drawn on every step, including the one that ends the dialog, so the last frame shows the
    // final state.
    Draw(list);
    return m_controls.Result();
}

void DeviceSetupDialogPanel::DrawList(const ListDialogControls::List& list,
                                      const ScreenRect& box) const
{
    DrawFrame(box, kListFace);
    const auto count = static_cast<int32_t>(list.items.size());
    const int32_t rows = list.rows;
    const bool scrolls = count > rows;
    // While the list scrolls, the highlight stops short of the arrow column; otherwise it runs to
    // the inner edge of the frame.
    const int32_t right = scrolls ? box.right - kArrowWidth : box.right - 1;
    // Stops at whichever comes first: the rows that fit or the end of the items, so a short list
    // leaves the face empty below its entries.
    for (int32_t row = 0; row < rows && list.first + row < count; ++row)
    {
        const int32_t entry = list.first + row;
        // The same layout Click inverts: one frame pixel, then kRow per row.
        const int32_t top = box.top + 1 + row * kRow;
        const bool chosen = entry == list.selected;
        if (chosen)
        {
            FillRectClipped(box.left + 1, top, right, top + kRow, kSelectedRow);
        }
        // The chosen row's text is drawn in a different colour so it reads over the kSelectedRow
        // fill.
        DrawColorTextClipped(box.left + 4, top, chosen ? 0xFFFFFF : kPanelText,
                             list.items[static_cast<size_t>(entry)].c_str(), kAlignLeft);
    }
    if (scrolls)
    {
        DrawArrowButton(UpArrow(box), ArrowDirection::Up, kArrowFace, kPanelText);
        DrawArrowButton(DownArrow(box), ArrowDirection::Down, kArrowFace, kPanelText);
    }
}

void DeviceSetupDialogPanel::Draw(const DirtyRectList& list)
{
    // Set before any clipped drawing, so everything below is clipped to the rectangles in list.
    SetActiveRectList(&list);
    // DrawPanelWithTitle leaves the Menu12 font selected, which all the later text uses.
    DrawPanelWithTitle(kPanel, m_controls.Text(D::kTitle).c_str());
    DrawFrame(kSoundGroup, 0xA0A8B4);
    DrawColorTextClipped(kSoundGroup.left + 8, kSoundGroup.top + 4, kPanelText,
                         m_controls.Text(D::kSoundGroup).c_str(), kAlignLeft);
    for (size_t i = 0; i < kListPlaces.size(); ++i)
    {
        const ListPlace& place = kListPlaces[i];
        if (place.labelControl >= 0)
        {
            // A list's label sits 15 pixels above its box; lists with -1 have none.
            DrawColorTextClipped(place.box.left, place.box.top - 15, kPanelText,
                                 m_controls.Text(place.labelControl).c_str(), kAlignLeft);
        }
        DrawList(m_controls.Lists()[i], place.box);
    }
    DrawCheckBox(kCheckX, kFullScreenY, m_controls.GetCheck(D::kFullScreen),
                 m_controls.Text(D::kFullScreen).c_str());
    DrawCheckBox(kCheckX, kSoundOffY, m_controls.GetCheck(D::kSoundOff),
                 m_controls.Text(D::kSoundOff).c_str());
    DrawCheckBox(kCheckX, kInterpolatedY, m_controls.GetCheck(D::kInterpolated),
                 m_controls.Text(D::kInterpolated).c_str());
    DrawButton(kOkButton, m_controls.Text(D::kOk).c_str());
    DrawButton(kCancelButton, m_controls.Text(D::kCancel).c_str());
}
