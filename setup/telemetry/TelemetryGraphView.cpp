/*
 * Runs the telemetry screen's graph view, which has four slots, each with a channel and an offered
 * lap. Layout recomputes the horizontal range from the slots' laps and lays out each slot's graph
 * columns over the current window. Every change to a channel, lap, zoom, axis or pan runs Layout,
 * which marks the whole screen for redraw. HandleInput reads hover, pull-downs, zoom drags and
 * pans, and returns a request that can carry the centre position into the 3D view. Draw paints the
 * readouts, controls, graphs, centre lines, map section, axes, the open list and the title.
 */
#include "setup/telemetry/TelemetryGraphView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "app/device/RenderDevice.h"
#include "app/input/KeyState.h"
#include "app/settings/MenuState.h"
#include "framework/MenuSounds.h"
#include "setup/telemetry/MapDrawing.h"
#include "setup/telemetry/TelemetryFiles.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "setup/telemetry/TelemetryRecording.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"

namespace
{
namespace tc = telemetry_controls;

constexpr uint32_t kLabelColour = 0xE0E0E0;
// The slots' colours, 0x00BBGGRR.
constexpr std::array<uint32_t, TelemetryGraphView::kSlots> kSlotColours = {0x00C8C8, 0xC8C800,
                                                                           0x00C800, 0xC80000};
// Under each slot's texts a shadow one pixel down and right, of black or white, whichever sets
// the slot's colour off: the dark blue stands out on no dark ground of its own.
constexpr std::array<uint32_t, TelemetryGraphView::kSlots> kSlotShadows = {0x101010, 0x101010,
                                                                           0x101010, 0xF0F0F0};
constexpr int32_t kReadoutTop = 342;
constexpr int32_t kReadoutRow = 16;
constexpr uint32_t kHoverColour = 0x80FFFF;
// For lap entries that were not recorded; they can be seen but not chosen.
constexpr uint32_t kUnavailableColour = 0x909090;  // dimmer than the offered, still legible
constexpr uint32_t kTrackColourRgb = 0x8098A0;
constexpr int32_t kKnobTexture = 50;
// The vertical zoom slider's range and start value; SetZoomSlider turns a value into yZoom.
constexpr float kVerticalZoomMinimum = 0.02f;
constexpr float kVerticalZoomMaximum = 0.15f;
constexpr float kVerticalZoomStart = 0.076f;
constexpr int32_t kAxisLabelY = 304;
constexpr int32_t kLabelSpacing = 11;
constexpr int32_t kLabelColumn = 42;
// The hovered channel icon's animation speed, in frames per phase second.
constexpr float kIconFramesPerSecond = 8.0f;
constexpr uint32_t kChannelChosenSound = 63;
constexpr uint32_t kLapChosenSound = 64;

// The shadow goes first, one pixel down and right, so the coloured text lies on top.
void DrawSlotText(int32_t x, int32_t y, int slot, const char* text)
{
    const auto index = static_cast<size_t>(slot);
    DrawColorTextClipped(x + 1, y + 1, kSlotShadows[index], text, kAlignLeft);
    DrawColorTextClipped(x, y, kSlotColours[index], text, kAlignLeft);
}

std::string LapLabel(int32_t lap)
{
    std::array<char, 16> text{};
    // Two digits at least: lap 5 reads "05".
    std::snprintf(text.data(), text.size(), "%.2d", static_cast<int>(lap));
    return text.data();
}
}  // namespace

void TelemetryGraphView::LoadPictures()
{
    g_renderDevice.LoadMemoryTexture(telemetry_files::kSlotLabels, &m_slotLabels);
    g_renderDevice.LoadMemoryTexture(telemetry_files::kChannelIcons, &m_channelIcons);
    g_renderDevice.LoadMemoryTexture(telemetry_files::kPulldowns, &m_pulldowns);
}

void TelemetryGraphView::FreePictures()
{
    for (Texture** picture : {&m_slotLabels, &m_channelIcons, &m_pulldowns})
    {
        if (*picture != nullptr)
        {
            // Only loaded pictures are freed.
            g_renderDevice.FreeMemoryTexture(picture);
        }
    }
}

void TelemetryGraphView::Start()
{
    const MenuState* settings = m_recording.Context().settings;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        // The stored channel per slot comes from the settings and is clamped to kNoChannel, so
        // out-of-range bytes mean no channel. Without settings, every slot starts empty.
        const uint8_t stored = settings != nullptr
                                   ? settings->U8At(MenuState::kTelemetrySlotsOffset + slot)
                                   : kNoChannel;
        m_slots[static_cast<size_t>(slot)].channel = std::min(stored, kNoChannel);
    }
    m_window = GraphWindow{};
    // Vertical zoom runs 0.02–0.15 from 0.076; horizontal runs 0–1 from 0, the widest window.
    m_zoomSliders = {tc::TrackSlider(tc::kZoomTracks[0], kVerticalZoomMinimum, kVerticalZoomMaximum,
                                     kVerticalZoomStart),
                     tc::TrackSlider(tc::kZoomTracks[1], 0.0f, 1.0f, 0.0f)};
    m_draggedSlider = -1;
    m_openPulldown = -1;
    m_hoverEntry = -1;
    m_activeSlot = 0;
    m_panX = m_panY = false;
    // The window, sliders and columns are consistent only after this Layout.
    Layout();
}

const LapRecord* TelemetryGraphView::LapOf(const Slot& slot) const
{
    return m_recording.Lap(slot.entry);
}

void TelemetryGraphView::SetSlotChannel(int slot, uint8_t channel)
{
    // The clamped channel is what gets stored, so the settings never hold an out-of-range channel.
    m_slots[static_cast<size_t>(slot)].channel = std::min(channel, kNoChannel);
    if (MenuState* settings = m_recording.Context().settings)
    {
        settings->SetU8At(MenuState::kTelemetrySlotsOffset + slot,
                          m_slots[static_cast<size_t>(slot)].channel);
    }
    Layout();
}

void TelemetryGraphView::SetSlotLap(int slot, int32_t entry)
{
    m_slots[static_cast<size_t>(slot)].entry = entry;
    Layout();
}

// The horizontal zoom keeps the centre column's axis value where it is.
void TelemetryGraphView::SetZoomSlider(int slider, float value)
{
    Slider& zoom = m_zoomSliders[static_cast<size_t>(slider)];
    zoom.value = value;
    zoom.UpdateKnob();
    if (slider == 0)
    {
        // For example, the start value 0.076 gives yZoom 0.86.
        m_window.yZoom = zoom.value * 10.0f + 0.1f;
    }
    else
    {
        // Value 0 gives xZoom 1, the whole range; value 1 gives 0.02.
        const float xZoom = 1.0f - zoom.value * 0.98f;
        const float perColumn = (m_window.rangeMax - m_window.rangeMin) / GraphWindow::kColumns;
        // The offset moves by the change in zoom times the column width at the centre column,
        // keeping that column's axis value where it was.
        m_window.panOffsetX -=
            perColumn * (xZoom - m_window.xZoom) * static_cast<float>(GraphWindow::kCentreColumn);
        m_window.xZoom = xZoom;
    }
    Layout();
}

void TelemetryGraphView::SetDistanceAxis(bool distance)
{
    m_distanceAxis = distance;
    // Time and distance values are not comparable, so the pan starts over on the new axis.
    m_window.panOffsetX = 0.0f;
    Layout();
}

void TelemetryGraphView::Layout()
{
    float rangeMax = 0.0f;
    for (const Slot& slot : m_slots)
    {
        if (const LapRecord* lap = LapOf(slot))
        {
            // The range runs to the longest chosen lap on the current axis; with no lap in any
            // slot it collapses to 0..0.
            rangeMax = std::max(rangeMax, m_distanceAxis ? LapLength(*lap) : LapDuration(*lap));
        }
    }
    m_window.rangeMin = 0.0f;
    m_window.rangeMax = rangeMax;
    m_window.Pan(0, 0);
    for (Slot& slot : m_slots)
    {
        slot.columns = GraphColumns{};
        if (const LapRecord* lap = LapOf(slot))
        {
            const auto& axis = m_distanceAxis ? lap->distance : lap->raceTime;
            // Only the lap's first sampleCount axis values are laid out; each slot's columns are
            // cleared first, so a slot without a lap keeps empty columns.
            slot.columns = LayoutColumns(
                m_window, std::span(axis).first(static_cast<size_t>(lap->sampleCount)));
        }
    }
    m_frame.Marks().MarkAll();
}

std::string TelemetryGraphView::Readout(int slot) const
{
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    const LapRecord* lap = LapOf(s);
    const GraphColumn& centre = s.columns[GraphWindow::kCentreColumn];
    // Empty when the slot has no lap, has no channel, or has no sample under the centre column.
    if (lap == nullptr || s.channel >= kTelemetryChannels || centre.sample < 0)
    {
        return {};
    }
    return FormatReadout(s.channel, InterpolatedSample(*lap, s.channel, centre),
                         m_recording.Context().language);
}

float TelemetryGraphView::CentrePosition() const
{
    const LapRecord* lap = ActiveLap();
    const int32_t centre = ActiveColumns()[GraphWindow::kCentreColumn].sample;
    if (lap != nullptr && lap->sampleCount > 0 && centre >= 0)
    {
        // The centre sample as a share of the lap: sample 250 of 1000 gives 0.25, which the 3D
        // view's PositionSample turns back into sample 250.
        return static_cast<float>(centre) / static_cast<float>(lap->sampleCount);
    }
    return 0.0f;
}

void TelemetryGraphView::CentreOn(const LapRecord& lap, int32_t sample)
{
    const float axis = m_distanceAxis ? lap.distance[static_cast<size_t>(sample)]
                                      : lap.raceTime[static_cast<size_t>(sample)];
    // The offset is set from the sample's axis value less 280.5 window steps, measured from
    // rangeMin; the sample index must lie within the lap.
    m_window.panOffsetX = axis - m_window.Step() * 280.5f - m_window.rangeMin;
    Layout();
}

void TelemetryGraphView::Leave()
{
    m_openPulldown = -1;
    m_draggedSlider = -1;
    m_panX = m_panY = false;
}

TelemetryGraphView::Request TelemetryGraphView::HandleInput(const TelemetryPointer& pointer)
{
    const TelemetryHit hit = tc::HitAt(pointer.x, pointer.y, m_openPulldown);
    // When the lit button changes, only the three buttons are marked for redraw.
    if (m_frame.TrackHover(hit.control))
    {
        for (const ScreenRect& button : {tc::kAxisSwitch, tc::kView3dButton, tc::kExitButton})
        {
            m_frame.Marks().Mark(button);
        }
    }

    if (m_openPulldown >= 0)
    {
        // The list box is redrawn only when the hovered entry changes.
        const int32_t hover = hit.control == TelemetryControl::PulldownEntry ? hit.index : -1;
        if (hover != m_hoverEntry)
        {
            m_hoverEntry = hover;
            m_frame.Marks().Mark(tc::ListBox(m_openPulldown));
        }
    }
    if ((pointer.left & kKeyHeld) == 0)
    {
        // Releasing a button ends its slider drag or pan.
        m_draggedSlider = -1;
        m_panX = false;
    }
    if ((pointer.right & kKeyHeld) == 0)
    {
        m_panY = false;
    }
    // A drag moves the graphs from the frame after its press on.
    const bool panX = m_panX;
    const bool panY = m_panY;
    Request request;
    if ((pointer.left & kKeyPressed) != 0)
    {
        Press(hit, &request);
    }
    if ((pointer.right & kKeyPressed) != 0 && hit.control == TelemetryControl::Graph)
    {
        // A right press on the graph arms the vertical pan.
        m_panY = true;
    }
    if (m_draggedSlider >= 0)
    {
        // The slider is copied and moved by the pointer, then applied through SetZoomSlider so the
        // window's zoom and columns follow.
        Slider zoom = m_zoomSliders[static_cast<size_t>(m_draggedSlider)];
        zoom.SetFromMouse(pointer.x);
        SetZoomSlider(m_draggedSlider, zoom.value);
    }
    else if ((panX || panY) && (pointer.dx != 0 || pointer.dy != 0))
    {
        // Only the armed directions move: a left drag pans along the axis only, and a right drag
        // vertically only.
        m_window.Pan(panX ? pointer.dx : 0, panY ? pointer.dy : 0);
        Layout();
    }
    return request;
}

void TelemetryGraphView::Press(const TelemetryHit& hit, Request* request)
{
    const int32_t wasOpen = m_openPulldown;
    if (wasOpen >= 0 && hit.control != TelemetryControl::PulldownEntry)
    {
        // A click on a header closes the open list here before the switch below decides whether to
        // reopen it.
        m_openPulldown = -1;  // a click anywhere else closes the list
        m_frame.Marks().MarkAll();
    }
    switch (hit.control)
    {
        case TelemetryControl::Pulldown:
            // Clicking the open list's header closes it, and clicking another header opens that
            // one instead.
            m_openPulldown = hit.index == wasOpen ? -1 : hit.index;
            m_hoverEntry = -1;
            m_frame.Marks().MarkAll();
            break;
        case TelemetryControl::PulldownEntry:
            ChooseEntry(hit.index);
            break;
        case TelemetryControl::ZoomSlider:
            m_draggedSlider = hit.index;
            break;
        case TelemetryControl::SlotSelector:
            // Cycles slots 0, 1, 2, 3 and back to 0.
            m_activeSlot = (m_activeSlot + 1) % kSlots;
            m_frame.Marks().MarkAll();
            break;
        case TelemetryControl::AxisSwitch:
            SetDistanceAxis(!m_distanceAxis);
            break;
        case TelemetryControl::Exit:
            request->request = TelemetryRequest::Exit;
            break;
        case TelemetryControl::View3d:
            request->request = TelemetryRequest::OtherView;
            // The 3D view receives the centre column's share of the active lap, and this view's
            // list, drag and pans are cleared.
            request->position = CentrePosition();
            Leave();
            break;
        case TelemetryControl::Graph:
            // A click that only closes a list does not start a pan.
            m_panX = wasOpen < 0;
            break;
        default:
            break;
    }
}

// A channel list sets the slot's channel (the last entry is none); a lap list the slot's lap
// among those offered.
void TelemetryGraphView::ChooseEntry(int32_t entry)
{
    const int32_t pulldown = m_openPulldown;
    const int slot = tc::SlotOf(pulldown);
    if (tc::IsChannelList(pulldown))
    {
        // Entries map one-to-one to channels; the last entry (13) is the clamped none.
        SetSlotChannel(slot, static_cast<uint8_t>(entry));
        PlayMenuSound(kChannelChosenSound, 0);
    }
    else if (entry < m_recording.Offered().lapsShown)
    {
        SetSlotLap(slot, entry);
        PlayMenuSound(kLapChosenSound, 0);
    }
    else
    {
        // The list stays open after a click on an unrecorded lap.
        return;  // a lap that was not recorded
    }
    m_openPulldown = -1;
    m_hoverEntry = -1;
    m_frame.Marks().MarkAll();
}

void TelemetryGraphView::Draw(const DirtyRectList& list)
{
    SetActiveRectList(&list);
    m_frame.DrawBackground();
    SetTextFont(GetTelemetryFont(TelemetryFont::Small));
    const Language language = m_recording.Context().language;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        const Slot& s = m_slots[static_cast<size_t>(slot)];
        // One row per slot: slot 3 sits at 342 + 48 = 390.
        const int32_t y = kReadoutTop + kReadoutRow * slot;
        if (s.channel < kTelemetryChannels)
        {
            const std::string label(TelemetryChannelOf(s.channel).readoutLabel[ToIndex(language)]);
            DrawSlotText(32, y, slot, label.c_str());
        }
        const std::string value = Readout(slot);
        DrawColorTextClipped(202, y, kLabelColour, value.c_str(), kAlignLeft);
    }
    DrawControls();

    LfbInfo lock;
    if (g_renderDevice.LockLFB(&lock) == 0 || lock.address == nullptr)
    {
        return;
    }
    const FrameBuffer16 frame{static_cast<uint16_t*>(lock.address), lock.stride / 2};
    ScreenRect rect;
    int32_t index = 0;
    const uint16_t white = g_renderDevice.GetScreenColor(0xFFFFFF);
    while (list.GetNext(&rect, &index))
    {
        for (int slot = 0; slot < kSlots; ++slot)
        {
            const Slot& s = m_slots[static_cast<size_t>(slot)];
            if (const LapRecord* lap = LapOf(s))
            {
                DrawGraph(frame, rect, m_window, s.columns, *lap, s.channel,
                          g_renderDevice.GetScreenColor(kSlotColours[static_cast<size_t>(slot)]));
            }
        }
        // Two white lines at columns 351 and 353, running the graph area's full height, with
        // column 352 between them.
        for (const int32_t x : {351, 353})
        {
            for (int32_t y = GraphWindow::kTop; y <= GraphWindow::kTop + GraphWindow::kHeight; ++y)
            {
                PlotPixel(frame, rect, x, y, white);
            }
        }
        // The map: the part of the lap in the window and the marker at its centre column.
        if (const LapRecord* lap = ActiveLap())
        {
            // The active slot's lap on the map, drawn per dirty rectangle like the graphs.
            m_recording.DrawSection(frame, rect, *lap, ActiveColumns());
            m_recording.DrawMarker(frame, rect, *lap,
                                   ActiveColumns()[GraphWindow::kCentreColumn].sample,
                                   m_frame.Phase());
        }
    }
    g_renderDevice.UnlockLFB(&lock);
    // Text drawing follows the unlock: the axes go first and the open list after them, so the list
    // covers the graphs and labels.
    DrawAxes();
    // The open list lies over the graphs.
    if (m_openPulldown >= 0)
    {
        DrawPulldown(m_openPulldown);
    }
    m_frame.DrawTitle(m_recording.Context());
}

// The time or distance under the graphs, and each slot's scale along the left of the graph in
// its colour; labels closer than a line to the one before are left out.
void TelemetryGraphView::DrawAxes()
{
    SetTextFont(GetTelemetryFont(TelemetryFont::Scale));
    if (m_window.HasRange())
    {
        const float first = m_window.AxisValue(0);
        const float last = m_window.AxisValue(GraphWindow::kColumns - 1);
        const float grid = GridStep((m_window.rangeMax - m_window.rangeMin) * m_window.xZoom);
        // Counted, not summed: a damaged lap's huge range must not stall the loop.
        const double start = std::ceil(static_cast<double>(first) / grid);
        for (int32_t k = 0; k < GraphWindow::kColumns; ++k)
        {
            const double value = (start + k) * grid;
            // The negated test also stops on NaN.
            if (!(value <= last))
            {
                break;
            }
            // The label's column within the window, counted in steps from the first column.
            const auto column = static_cast<int32_t>((value - first) / m_window.Step());
            std::array<char, 32> text{};
            std::snprintf(text.data(), text.size(), "%.0f", value);
            // Under its column, but a label at the graph's right end stays on the screen.
            const int32_t half = g_renderDevice.StrLen(text.data()) / 2;
            const int32_t x = std::min(GraphWindow::kLeft + column,
                                       GraphWindow::kLeft + GraphWindow::kColumns - half);
            DrawColorTextClipped(x, kAxisLabelY, kLabelColour, text.data(), kAlignCentre);
        }
    }
    for (int slot = 0; slot < kSlots; ++slot)
    {
        const Slot& s = m_slots[static_cast<size_t>(slot)];
        if (LapOf(s) == nullptr)
        {
            continue;
        }
        // Starting at −11 lets a label at row 0 through, since |0 − (−11)| is not under 11.
        int32_t lastRow = -kLabelSpacing;
        for (const AxisLabel& label : ChannelAxisLabels(m_window, s.channel))
        {
            if (std::abs(label.row - lastRow) < kLabelSpacing)
            {
                continue;
            }
            lastRow = label.row;
            std::array<char, 16> text{};
            std::snprintf(text.data(), text.size(), "%g", static_cast<double>(label.text));
            // Each slot's scale has its own column, 42 pixels apart: slot 2 starts at kLeft + 87.
            DrawSlotText(GraphWindow::kLeft + 3 + kLabelColumn * slot,
                         GraphWindow::kTop + label.row - 5, slot, text.data());
        }
    }
}

void TelemetryGraphView::DrawControls()
{
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    const Language language = m_recording.Context().language;
    const bool english = language == Language::English;
    for (int32_t pulldown = 0; pulldown < tc::kPulldowns; ++pulldown)
    {
        const ScreenRect header = tc::Header(pulldown);
        const Slot& slot = m_slots[static_cast<size_t>(tc::SlotOf(pulldown))];
        DrawPulldownPart(pulldown, header, 0);
        std::string label;
        if (tc::IsChannelList(pulldown) && slot.channel < kTelemetryChannels)
        {
            label = TelemetryChannelOf(slot.channel).name[ToIndex(language)];
        }
        else if (!tc::IsChannelList(pulldown) && slot.entry >= 0)
        {
            // Lap headers count from the offered offset: offset 4 with entry 0 reads "05". A slot
            // without a lap gets an empty label.
            label = LapLabel(m_recording.Offered().lapOffset + 1 + slot.entry);
        }
        DrawSlotText(header.left + 3, header.top + 3, tc::SlotOf(pulldown), label.c_str());
    }
    for (const Slider& zoom : m_zoomSliders)
    {
        FillRectClipped(zoom.x, zoom.y + zoom.height / 2 - 1, zoom.x + zoom.width,
                        zoom.y + zoom.height / 2 + 1, kTrackColourRgb);
        DrawSpriteClipped(kKnobTexture, zoom);
    }
    m_frame.DrawButton(tc::ButtonFace::Blank, tc::kAxisSwitch, TelemetryControl::AxisSwitch);
    m_frame.DrawButton(tc::ButtonFace::View3d, tc::kView3dButton, TelemetryControl::View3d);
    m_frame.DrawButton(tc::ButtonFace::Exit, tc::kExitButton, TelemetryControl::Exit);
    const char* unit = m_distanceAxis ? (english ? "Metres" : "Meter") : (english ? "Sec" : "Sek.");
    // The unit word is centred on the blank axis-switch face and lit with it.
    DrawColorTextClipped(
        (tc::kAxisSwitch.left + tc::kAxisSwitch.right) / 2, tc::kAxisSwitch.top + 3,
        m_frame.Hovered() == TelemetryControl::AxisSwitch ? kHoverColour : kLabelColour, unit,
        kAlignCentre);
    // The slot strip: the active slot's column of the picture.
    const ScreenRect strip = tc::kSlotSelector;
    const int32_t width = strip.right - strip.left;
    if (m_slotLabels != nullptr)
    {
        // The strip picture holds one column per slot: with a width of 26, slot 2 reads from x 52.
        DrawBitmapClipped(m_slotLabels, m_activeSlot * width, 0, strip.left, strip.top, width,
                          strip.bottom - strip.top, 0);
    }
}

void TelemetryGraphView::DrawPulldownPart(int32_t pulldown, const ScreenRect& rect,
                                          int32_t top) const
{
    if (m_pulldowns != nullptr)
    {
        // The picture's columns separate channel lists (x 0) from lap lists (x 120). Headers read
        // from row 0 and lists from kHeaderHeight down.
        const int32_t column = tc::IsChannelList(pulldown) ? 0 : tc::kPulldownLapColumnX;
        DrawBitmapClipped(m_pulldowns, column, top, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, 0);
    }
}

void TelemetryGraphView::DrawPulldown(int32_t pulldown)
{
    DrawPulldownPart(pulldown, tc::ListBox(pulldown), tc::kHeaderHeight);
    const bool channels = tc::IsChannelList(pulldown);
    const OfferedLaps& offered = m_recording.Offered();
    for (int32_t entry = 0; entry < tc::EntryCount(pulldown); ++entry)
    {
        const ScreenRect box = tc::Entry(pulldown, entry);
        const bool hovered = entry == m_hoverEntry;
        if (channels)
        {
            // The hovered icon runs through its animation.
            const int32_t frame =
                hovered
                    ? static_cast<int32_t>(m_frame.Phase() * kIconFramesPerSecond) % tc::kIconFrames
                    : 0;
            if (m_channelIcons != nullptr)
            {
                DrawBitmapClipped(m_channelIcons, frame * tc::kIconWidth, entry * tc::kIconHeight,
                                  box.left, box.top, tc::kIconWidth, tc::kIconHeight, 0);
            }
            if (hovered)
            {
                // A one-pixel outline around the hovered icon.
                FillRectClipped(box.left, box.top, box.right, box.top + 1, kHoverColour);
                FillRectClipped(box.left, box.bottom - 1, box.right, box.bottom, kHoverColour);
                FillRectClipped(box.left, box.top, box.left + 1, box.bottom, kHoverColour);
                FillRectClipped(box.right - 1, box.top, box.right, box.bottom, kHoverColour);
            }
            continue;
        }
        SetTextFont(GetTelemetryFont(TelemetryFont::Tiny));
        const bool isOffered = entry < offered.lapsShown;
        // Unrecorded laps are dimmed even under the pointer, matching ChooseEntry, which ignores
        // them.
        const uint32_t colour = !isOffered ? kUnavailableColour
                                : hovered  ? kHoverColour
                                           : kLabelColour;
        DrawColorTextClipped(box.left + 3, box.top + 5, colour,
                             LapLabel(offered.lapOffset + 1 + entry).c_str(), kAlignLeft);
    }
}
