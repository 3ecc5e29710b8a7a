/*
 * Draws the main menu's option panels from the state an OptionTrees holds. DrawOptionPanels paints
 * the six top panels, then the one open realism sub-panel. DrawOptionPanel paints one panel's
 * frame, row captions and values, slider tracks and knobs, and buttons. OptionValue turns a row's
 * stored byte, word or float into the text shown at its right. Values come from the trees' working
 * copies of the menu state and config, except the intro flag, which comes from the context's kept
 * state. A panel with a visible sub-panel linked to it shows only its frame outside the
 * sub-panel's cover.
 */
#include "frontend/mainmenu/OptionTreesView.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/config/ConfigFile.h"
#include "app/game/CurrentRace.h"
#include "framework/RepaintCut.h"
#include "frontend/mainmenu/MainMenuCommon.h"
#include "frontend/mainmenu/MainMenuLayout.h"
#include "frontend/mainmenu/OptionTexts.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/MenuFonts.h"

namespace
{
using main_menu::kDimColour;
using main_menu::kHighlightColour;
using main_menu::kTextColour;
// Grey of the 2-pixel slider track drawn under each knob.
constexpr uint32_t kTrackColour = 0xA0A0A0;
// Left edge of the knob bitmap in the button sheet.
constexpr uint16_t kKnobSheetX = 1216;

// Looks up a text by a stored value and clamps out-of-range values to the last entry: with three
// texts, a value of 7 yields texts[2], so a stray setting never indexes past the table.
template <size_t N>
const char* Pick(const std::array<const char*, N>& texts, uint32_t value)
{
    return texts[std::min<size_t>(value, N - 1)];
}

// Formats one integer with a printf format that takes a long long; the value is widened first so
// %lld always matches. The 24-byte buffer holds any 64-bit value plus a short suffix such as "m"
// or "%", and snprintf cuts any longer output.
std::string Number(int64_t value, const char* format = "%lld")
{
    char text[24];
    std::snprintf(text, sizeof(text), format, static_cast<long long>(value));
    return text;
}
}  // namespace

std::string OptionTreesView::OptionValue(OptionPanelId id, size_t row) const
{
    const OptionValueTexts& texts = OptionValueTextsFor(g_language);
    const MenuState& working = trees_.Working();
    const ConfigBlock& workingConfig = trees_.WorkingConfig();
    // Any nonzero byte counts as on (index 1); only zero is off.
    const auto onOff = [&texts](const MenuState& settings, size_t offset)
    { return std::string(Pick(texts.onOff, settings.U8At(offset) != 0 ? 1 : 0)); };
    switch (id)
    {
        case OptionPanelId::RideAids:
            // Rows past the ride aids' own rows show no value.
            return row < kRideAidOptionRows ? onOff(working, RideAidOffset(row)) : "";
        case OptionPanelId::Damage:
            // Damage flags lie one byte per row from kDamageOffset; the row kDamageAllRow and any
            // row after it show no value.
            return row < kDamageAllRow ? onOff(working, MenuState::kDamageOffset + row) : "";
        case OptionPanelId::Weather:
            return row == 0 ? Pick(texts.weather, working.U8At(MenuState::kWeatherOffset))
                            : Pick(texts.persistency,
                                   working.U8At(MenuState::kWeatherPersistencyOffset));
        case OptionPanelId::Opposition:
            return row == 0
                       ? Pick(texts.opponentLevel, working.U8At(MenuState::kOpponentLevelOffset))
                       : Pick(texts.opponentBehaviour,
                              working.U8At(MenuState::kOpponentBehaviourOffset));
        case OptionPanelId::Settings:
            switch (row)
            {
                case 0:
                {
                    const uint32_t laps = working.U32At(MenuState::kRaceLapsOffset);
                    // Lap counts from 21 up show the real-distance text instead of a number: 20
                    // shows "20", while 21 shows texts.realDistance.
                    return laps >= 21 ? texts.realDistance : Number(laps);
                }
                case 1:
                    return Number(working.U32At(MenuState::kOpponentsOffset));
                case 2:
                    return Number(working.U32At(MenuState::kGridPositionOffset));
                case 3:
                    // Any nonzero training length shows as the second text; the length itself is
                    // not shown.
                    return Pick(texts.training,
                                working.U32At(MenuState::kTrainingLengthOffset) != 0 ? 1 : 0);
                case 4:
                    return Pick(texts.startPoint, working.U8At(MenuState::kStartPointOffset));
                case 5:
                    return onOff(working, MenuState::kEngineFailureOffset);
                case 6:
                    return onOff(working, MenuState::kEngineTuningOffset);
                default:
                    // Row 7 and any later row show the time-penalty flag.
                    return onOff(working, MenuState::kTimePenaltyOffset);
            }
        case OptionPanelId::Options:
            // Only row 3 has a value, and it reads the context's kept state rather than the trees'
            // working copy.
            return row == 3 ? onOff(context_.kept, MenuState::kIntroOffset) : "";
        case OptionPanelId::Graphics:
            if (row == 0)
            {
                // The view distance gets a metre suffix: 300 shows as "300m".
                return Number(working.U32At(MenuState::kViewDistanceOffset), "%lldm");
            }
            // Row 1 shows the model detail; row 2 and any later row show the transparency flag.
            return row == 1 ? Pick(texts.detail, working.U8At(MenuState::kModelDetailOffset))
                            : onOff(working, MenuState::kTransparencyOffset);
        case OptionPanelId::Sound:
            switch (row)
            {
                case 0:
                    // Volume is a float scaled by 100 and cut toward zero, so 0.755 shows as
                    // "75%"; the doubled percent sign prints one.
                    return Number(
                        static_cast<int64_t>(working.F32At(MenuState::kVolumeOffset) * 100.0f),
                        "%lld%%");
                case 1:
                    return onOff(working, MenuState::kMenuMusicOffOffset);
                case 2:
                    return onOff(working, MenuState::kRaceMusicOffOffset);
                case 3:
                    // Sample rate, buffer size and voice count come from the working config block,
                    // not the menu state.
                    return Number(SampleRateOf(workingConfig));
                case 4:
                    return Number(BufferSizeOf(workingConfig));
                case 5:
                    return Number(VoicesShownOf(workingConfig));
                default:
                    // The flag set means interpolated: "on".
                    return Pick(texts.onOff,
                                workingConfig.U8At(ConfigBlock::kSampleOptionOffset) != 0 ? 0 : 1);
            }
        case OptionPanelId::Controls:
            if (row < kControlRows)
            {
                // A control row the trees report as blinked out shows no text, which makes the
                // blink; otherwise the row shows the mapped code's name in the current language.
                return trees_.IsBlinkedOut(row)
                           ? ""
                           : ControlCodeName(working.U8At(MenuState::kControlMapOffset + row),
                                             g_language);
            }
            // Rows from kFirstSensitivityRow on read one sensitivity byte each: the first such row
            // reads kSensitivityOffset, and the next reads the byte after it.
            return Number(working.U8At(OptionTrees::kSensitivityOffset + row -
                                       OptionTrees::kFirstSensitivityRow));
        default:
            return "";
    }
}

void OptionTreesView::DrawOptionPanels() const
{
    // The six top panels are drawn in this order, so a later one paints over an earlier one where
    // they overlap.
    for (const OptionPanelId id :
         {OptionPanelId::Network, OptionPanelId::Realism, OptionPanelId::Options,
          OptionPanelId::Graphics, OptionPanelId::Sound, OptionPanelId::Controls})
    {
        DrawOptionPanel(id);
    }
    // One sub-panel of the realism tree is open at a time; it lies on top.
    for (const OptionPanelId id : OptionTrees::kRealismSubPanels)
    {
        // Only the first visible sub-panel in kRealismSubPanels is drawn, and it is drawn last so
        // it covers the realism panel beneath it.
        if (trees_.Panel(id).frame.visible)
        {
            DrawOptionPanel(id);
            return;
        }
    }
}

bool OptionTreesView::IsAnyPanelOver(const ScreenRect& area) const
{
    // Walks every panel id from 0 to kOptionPanelCount - 1, sub-panels included, and stops at the
    // first one IsFrameOver reports.
    for (size_t index = 0; index < kOptionPanelCount; ++index)
    {
        if (IsFrameOver(trees_.Panel(static_cast<OptionPanelId>(index)).frame, area))
        {
            return true;
        }
    }
    return false;
}

const MenuFrame* OptionTreesView::PanelOver(const MenuFrame& frame) const
{
    for (size_t index = 0; index < kOptionPanelCount; ++index)
    {
        const MenuFrame& other = trees_.Panel(static_cast<OptionPanelId>(index)).frame;
        // A panel counts as over this frame only if it is visible and its linked pointer is this
        // very frame; the first such panel in id order wins.
        if (other.visible && other.linked == &frame)
        {
            return &other;
        }
    }
    return nullptr;
}

void OptionTreesView::DrawOptionPanel(OptionPanelId id) const
{
    const OptionPanel& panel = trees_.Panel(id);
    if (!panel.frame.visible)
    {
        return;
    }
    if (const MenuFrame* over = PanelOver(panel.frame))
    {
        // The sub-panel lies on top: of this one only its frame and title show where the
        // sub-panel leaves them uncovered, since its rows would stand beside the sub-panel's.
        const RepaintCut uncovered(MenuFrameCover(*over), RepaintCut::Keep::Outside);
        // Drawn while the cut above is alive, so only the parts outside the cover change; the cut
        // ends at the return.
        MenuFrame::Draw(panel.frame);
        return;
    }
    MenuFrame::Draw(panel.frame);
    // Rows, sliders and buttons appear only once the frame is fully open; while it grows, only the
    // frame is drawn.
    if (!panel.frame.fullyOpen)
    {
        return;
    }
    const OptionPanelTexts& texts = OptionPanelTextsFor(id, g_language);
    SetTextFont(GetMenuFont(MenuFont::Menu16));
    for (size_t row = 0; row < panel.rowCount; ++row)
    {
        const Gadget& gadget = panel.rows[row];
        // A slider's gadget follows the slider; its caption stays at the row's place.
        const bool slider =
            row >= panel.firstSliderRow && row < panel.firstSliderRow + panel.sliderCount;
        const Gadget place =
            slider ? PanelRowGadget(panel.frame, static_cast<int32_t>(row)) : gadget;
        // A row whose gadget is hidden or has kind 0 is drawn dim and never highlighted; otherwise
        // hover picks the highlight colour.
        const bool dim = gadget.visible == 0 || gadget.kind == 0;
        const uint32_t colour =
            dim ? kDimColour : (gadget.hover != 0 ? kHighlightColour : kTextColour);
        // The caption sits 4 px in and 2 px down from the row's place; the value is right-aligned
        // 8 px inside its value area on the same line.
        DrawColorTextClipped(place.screenX + 4, place.screenY + 2, colour, texts.captions[row],
                             kAlignLeft);
        const ValueArea value = RowValueArea(panel, row);
        DrawColorTextClipped(value.right - 8, place.screenY + 2, colour,
                             OptionValue(id, row).c_str(), kAlignRight);
    }
    for (size_t index = 0; index < panel.sliderCount; ++index)
    {
        const Slider& slider = panel.sliders[index];
        // The track runs from middle - 1 to middle + 1 and the knob is centred on it vertically: a
        // slider at y 100 of height 20 gives middle 110 and a track from 109 to 111.
        const int32_t middle = slider.y + slider.height / 2;
        FillRectClipped(slider.x, middle - 1, slider.x + slider.width, middle + 1, kTrackColour);
        DrawBitmapClipped(context_.pictures[kButtonSheetPicture], kKnobSheetX, 0,
                          slider.knobPosition, middle - slider.knobHeight / 2, slider.knobWidth,
                          slider.knobHeight, 1);
    }
    // The Network panel has no OK button; only Cancel is drawn for it.
    if (id != OptionPanelId::Network)
    {
        // Each button's bitmap comes from the lit sheet while hovered and from the plain sheet
        // otherwise, at the same source x.
        DrawBitmapClipped(
            context_.pictures[panel.ok.hover != 0 ? kLitButtonSheetPicture : kButtonSheetPicture],
            panel.ok.sourceX, 0, panel.ok.screenX, panel.ok.screenY, panel.ok.width,
            panel.ok.height, 1);
    }
    DrawBitmapClipped(
        context_.pictures[panel.cancel.hover != 0 ? kLitButtonSheetPicture : kButtonSheetPicture],
        panel.cancel.sourceX, 0, panel.cancel.screenX, panel.cancel.screenY, panel.cancel.width,
        panel.cancel.height, 1);
}
