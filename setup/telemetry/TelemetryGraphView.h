#pragma once

// The telemetry screen's graph view: up to four slots, each a channel from a chosen lap of the
// session plotted over the lap time or distance; the values at the centre cursor; the zoom
// sliders and the pull-downs; the part of the racing line in view on the circuit map.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/device/DirtyRectList.h"
#include "setup/telemetry/TelemetryChannels.h"
#include "setup/telemetry/TelemetryFrame.h"
#include "setup/telemetry/TelemetryGraphs.h"
#include "toolkit/Slider.h"

class TelemetryRecording;
struct LapRecord;
struct Texture;

class TelemetryGraphView
{
public:
    static constexpr int kSlots = 4;

    TelemetryGraphView(const TelemetryRecording& recording, TelemetryFrame& frame)
        : m_recording(recording), m_frame(frame)
    {
    }

    void LoadPictures();
    void FreePictures();
    // The slots' channels as the settings hold them, the lap unzoomed and unmoved.
    void Start();

    void SetSlotChannel(int slot, uint8_t channel);
    // Entry of the offered laps; -1 for none.
    void SetSlotLap(int slot, int32_t entry);
    void SetDistanceAxis(bool distance);
    bool DistanceAxis() const { return m_distanceAxis; }
    uint8_t SlotChannel(int slot) const { return m_slots[static_cast<size_t>(slot)].channel; }
    int32_t SlotLap(int slot) const { return m_slots[static_cast<size_t>(slot)].entry; }
    int32_t ActiveSlot() const { return m_activeSlot; }
    int32_t OpenPulldown() const { return m_openPulldown; }
    // 0 the vertical zoom (0.02..0.15), 1 the horizontal zoom (0..1).
    void SetZoomSlider(int slider, float value);
    const Slider& ZoomSlider(int slider) const
    {
        return m_zoomSliders[static_cast<size_t>(slider)];
    }
    GraphWindow& Window() { return m_window; }
    // The read-out of the slot at the centre column; empty without a value there.
    std::string Readout(int slot) const;

    // The active slot's lap (null without one) and its columns.
    const LapRecord* ActiveLap() const { return LapOf(m_slots[static_cast<size_t>(m_activeSlot)]); }
    const GraphColumns& ActiveColumns() const
    {
        return m_slots[static_cast<size_t>(m_activeSlot)].columns;
    }
    // Where the centre column lies along the active slot's lap, 0..1; 0 without a lap.
    float CentrePosition() const;
    // Brings the lap's sample to the centre column.
    void CentreOn(const LapRecord& lap, int32_t sample);
    // Closes the open list and ends every drag, as the 3D view takes over.
    void Leave();

    struct Request
    {
        TelemetryRequest request = TelemetryRequest::None;
        float position = 0.0f;  // of the centre column when the 3D view was asked for
    };
    Request HandleInput(const TelemetryPointer& pointer);
    void Draw(const DirtyRectList& list);

private:
    struct Slot
    {
        uint8_t channel = kNoChannel;
        int32_t entry = -1;
        GraphColumns columns{};
    };

    const LapRecord* LapOf(const Slot& slot) const;
    // The axis covers the longest lap in use; every slot's columns follow.
    void Layout();
    void Press(const TelemetryHit& hit, Request* request);
    void ChooseEntry(int32_t entry);
    void DrawControls();
    void DrawAxes();
    void DrawPulldown(int32_t pulldown);
    // The pull-down's header (or its open list) from the pull-downs' picture.
    void DrawPulldownPart(int32_t pulldown, const ScreenRect& rect, int32_t top) const;

    const TelemetryRecording& m_recording;
    TelemetryFrame& m_frame;
    Texture* m_slotLabels = nullptr;
    Texture* m_channelIcons = nullptr;
    Texture* m_pulldowns = nullptr;
    std::array<Slot, kSlots> m_slots{};
    GraphWindow m_window;
    bool m_distanceAxis = false;
    std::array<Slider, 2> m_zoomSliders{};
    int32_t m_draggedSlider = -1;
    int32_t m_openPulldown = -1;
    int32_t m_hoverEntry = -1;
    int32_t m_activeSlot = 0;
    bool m_panX = false;  // left button dragging the graph
    bool m_panY = false;  // right button
};
