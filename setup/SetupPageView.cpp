/*
 * Draws the set-up screen's current page. LoadPictures fetches each page's picture and the summary
 * and tyre strips for a bike class, and FreePictures releases them; every draw skips a picture
 * whose handle is null. DrawPage lays down the picture, the panels, the rider, the page's content,
 * the summary, the icons, the diagrams and the file requester, then the countdown, class strip and
 * circuit title. The scene and pointer are drawn only when first is set. Values come from m_pages
 * and m_context. The diagrams are drawn straight into the locked 16-bit frame buffer, once per
 * dirty rectangle.
 */
#include "setup/SetupPageView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/device/RenderDevice.h"
#include "app/settings/MenuState.h"
#include "framework/MenuFlag.h"
#include "setup/CircuitTitleLines.h"
#include "setup/SetupDiagrams.h"
#include "setup/SetupIconBar.h"
#include "setup/SetupPanels.h"
#include "setup/SetupScreenContext.h"
#include "setup/SetupScreenLayout.h"
#include "setup/SetupTexts.h"
#include "toolkit/CircuitInfoScreen.h"
#include "toolkit/ClippedDrawing.h"
#include "toolkit/FileRequester.h"
#include "toolkit/KnobDrawing.h"
#include "toolkit/MenuClip.h"
#include "toolkit/MenuFonts.h"
#include "toolkit/MenuPointer.h"

namespace
{
constexpr uint32_t kSummaryColour = 0x412a12;
constexpr uint32_t kTitleColour = 0xFFFFFF;
constexpr uint32_t kNameColour = 0xFFFFFF;
constexpr int32_t kClassStripHeight = 31;
constexpr uint32_t kCoolingColour = 0x7bc3be;
constexpr uint32_t kAirColour = 0xffb26a;
constexpr uint32_t kScaleColour = 0x402911;
constexpr uint32_t kGearboxColour = 0x5f3d16;
constexpr std::array<uint32_t, 4> kFrontValueColours = {0x7bc3be, 0x7fb5ff, 0x8093ff, 0x7976fb};
constexpr std::array<uint32_t, 4> kRearValueColours = {0x53e5ff, 0x53b4fe, 0x608cff, 0x6a68ff};
// The text position of each suspension slider's value, indexed like the sliders.
constexpr std::array<int32_t, 4> kValueX = {363, 347, 332, 315};
constexpr std::array<int32_t, 4> kValueY = {229, 275, 321, 367};
constexpr std::array<int32_t, 6> kGearMarkerX = {222, 245, 270, 293, 319, 343};
constexpr std::array<int32_t, 3> kBrakeMarkerX = {351, 374, 397};
constexpr std::array<int32_t, 5> kSummaryY = {161, 199, 238, 276, 314};
// The air's three lines, ten pixels apart, fit between the panel's top edge and the engine
// diagram's, which starts at y 128.
constexpr int32_t kAirLineY = 95;
constexpr int32_t kAirLineSpacing = 10;
// Power scale labels listed bottom to top, from the lowest value at y 328 to the highest at y 146.
constexpr std::array<int32_t, 10> kPowerLabelY = {328, 308, 288, 267, 247, 227, 207, 187, 166, 146};
constexpr std::array<int32_t, 16> kRpmLabelX = {194, 218, 243, 267, 291, 315, 339, 363,
                                                388, 412, 436, 460, 484, 508, 532, 557};
// Indexed by bike class; label i shows (i + 1) times the step, so a step of 10 gives 10 to 100.
constexpr std::array<int32_t, 3> kPowerStep = {4, 10, 15};

std::string Format(const char* format, int value)
{
    // A 32-character buffer; snprintf truncates longer results.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

void Text(int32_t x, int32_t y, uint32_t colour, const std::string& text,
          int32_t alignment = kAlignLeft)
{
    DrawColorTextClipped(x, y, colour, text.c_str(), alignment);
}
void LoadPicture(std::string_view name, Texture** handle)
{
    g_renderDevice.LoadMemoryTexture(std::string(name).c_str(), handle);
}
}  // namespace

void SetupPageView::LoadPictures(BikeClass bikeClass)
{
    // Pages up to Gearbox have pictures of their own; later pages borrow Main's, as DrawPage
    // shows.
    for (int page = 0; page <= static_cast<int>(SetupPage::Gearbox); ++page)
    {
        LoadPicture(PagePicture(static_cast<SetupPage>(page), bikeClass),
                    &m_pagePictures[static_cast<size_t>(page)]);
    }
    LoadPicture(kSummaryBarsActive, &m_barsActive);
    LoadPicture(kSummaryBarsInactive, &m_barsInactive);
    LoadPicture(LargeTyrePicture(bikeClass), &m_largeTyres);
    LoadPicture(kTyreTexts, &m_tyreTexts);
}

void SetupPageView::FreePictures()
{
    for (Texture** picture : {&m_barsActive, &m_barsInactive, &m_largeTyres, &m_tyreTexts})
    {
        // Only loaded pictures are freed, so calling this twice, or after a failed load, skips the
        // empty handles.
        if (*picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(picture);
        }
    }
    for (Texture*& picture : m_pagePictures)
    {
        if (picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(&picture);
        }
    }
}

void SetupPageView::DrawPage(const DirtyRectList& list, bool first, int32_t cursorX,
                             int32_t cursorY) const
{
    // Set before any clipped drawing, so the whole page is clipped to the rectangles in list.
    SetActiveRectList(&list);
    const SetupPage page = m_pages.Page();
    if (page == SetupPage::CircuitInfo)
    {
        CircuitInfoScreen::Draw();
    }
    else
    {
        // The requester pages lie over the main picture.
        const SetupPage pictured = page > SetupPage::Gearbox ? SetupPage::Main : page;
        Texture* picture = m_pagePictures[static_cast<size_t>(pictured)];
        if (picture != nullptr)
        {
            // The page picture covers the whole 640 by 480 screen.
            DrawBitmapClipped(picture, 0, 0, 0, 0, 640, 480, 0);
        }
        // The Main panels underlie every page; DrawPageContent draws the page's own panels on top
        // at its end.
        m_panels.Draw(SetupPage::Main);
        SetTextFont(GetRaceFont(RaceFont::Balmoral));
        Text(18, 60, kNameColour, m_context.riderName);
        SetTextFont(GetMenuFont(MenuFont::Menu16));
        Text(18, 80, kNameColour, m_context.riderTeam);
        DrawPageContent();
        DrawSummary();
        m_icons.Draw();
        DrawDiagrams(list);
        if (page == SetupPage::LoadSetup || page == SetupPage::SaveSetup)
        {
            g_fileRequester.Draw();
        }
    }
    // The menu scene and the pointer are drawn only when first is set.
    if (first)
    {
        DrawMenuScene();
    }
    DrawCountdown();
    if (page != SetupPage::CircuitInfo)
    {
        const auto bikeClass = static_cast<int32_t>(ToIndex(m_context.race->bikeClass));
        if (Texture* classes = GetMenuPicture(MenuPicture::ClassPicture))
        {
            // The bike class's index picks a kClassStripHeight-pixel row of the class picture.
            DrawBitmapClipped(classes, 0, kClassStripHeight * bikeClass, 403, 56, classes->width,
                              kClassStripHeight, 1);
        }
        // The circuit title needs the settings, so it is skipped when they are absent.
        if (m_context.settings != nullptr)
        {
            SetTextFont(GetMenuFont(MenuFont::Menu16));
            DrawCircuitTitleLines(m_context.language,
                                  m_context.settings->U32At(MenuState::kCircuitOffset), 568, 56,
                                  kTitleColour, kAlignCentre);
        }
    }
    if (first)
    {
        DrawMenuPointer(cursorX, cursorY);
    }
}

void SetupPageView::DrawCountdown() const
{
    if (m_context.sessionCountdown.draw)
    {
        m_context.sessionCountdown.draw();
    }
}

void SetupPageView::DrawPageContent() const
{
    const SetupPage page = m_pages.Page();
    const BikeSetup& setup = m_pages.Player().setup;
    const SetupTexts& texts = SetupTextsOf(m_context.language);
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    switch (page)
    {
        case SetupPage::Tyres:
        {
            // The working tyre category picks a 171-pixel row in the large tyre picture, and two
            // parts of that row are drawn side by side.
            const int category = static_cast<int>(m_pages.WorkingTyreCategory());
            if (m_largeTyres != nullptr)
            {
                DrawBitmapClipped(m_largeTyres, 0, category * 171, 200, 238, 164, 171, 0);
                DrawBitmapClipped(m_largeTyres, 290, category * 171, 490, 238, 150, 171, 0);
            }
            if (m_tyreTexts != nullptr)
            {
                // The tyre text sheet has two 142-pixel rows: row 0 for category 0 and the second
                // row for every other category.
                DrawBitmapClipped(m_tyreTexts, 0, category == 0 ? 0 : 142, 356, 261, 138, 142, 0);
            }
            break;
        }
        case SetupPage::Brakes:
            // One brake characteristic index picks both the text and the x of its marker below.
            Text(
                237, 384, kSummaryColour,
                std::string(
                    texts.brakeCharacteristic[static_cast<size_t>(m_pages.BrakeCharacteristic())]));
            if (m_panels.GadgetSheet() != nullptr)
            {
                // The marker is a 17 by 13 cell taken from the gadget sheet at 78, 70.
                DrawBitmapClipped(m_panels.GadgetSheet(), 78, 70,
                                  kBrakeMarkerX[static_cast<size_t>(m_pages.BrakeCharacteristic())],
                                  380, 17, 13, 1);
            }
            break;
        case SetupPage::Cooling:
            DrawSpriteClipped(kKnobTexture, m_pages.CoolingSlider());
            Text(280, 369, kCoolingColour, m_pages.CoolingLabel());
            break;
        case SetupPage::FrontSuspension:
        case SetupPage::RearSuspension:
        {
            const auto& colours =
                page == SetupPage::FrontSuspension ? kFrontValueColours : kRearValueColours;
            for (int i = 0; i < SetupPages::kSuspensionSliders; ++i)
            {
                const Slider& slider = m_pages.SuspensionSlider(i);
                Text(kValueX[static_cast<size_t>(i)], kValueY[static_cast<size_t>(i)],
                     colours[static_cast<size_t>(i)],
                     Format("%d", static_cast<int>(std::trunc(slider.value))));
                DrawSpriteClipped(kKnobTexture, slider);
            }
            break;
        }
        case SetupPage::Ignition:
        {
            for (int i = 0; i < SetupPages::kIgnitionSliders; ++i)
            {
                DrawSpriteClipped(kKnobTexture, m_pages.IgnitionSlider(i));
            }
            const RaceConditions& air = m_context.race->conditions;
            const std::array<std::string, 3> values = {
                Format("%d hpa", static_cast<int>(air.pressureMmHg * 1.3332f)),
                Format("%d \xB0"
                       "C",
                       static_cast<int>(air.airTemperature)),
                Format("%d %%", static_cast<int>(air.humidity))};
            for (size_t row = 0; row < values.size(); ++row)
            {
                const int32_t y = kAirLineY + kAirLineSpacing * static_cast<int32_t>(row);
                // Labels end at x 263 and their values start at x 273, one line per
                // kAirLineSpacing.
                Text(263, y, kAirColour, std::string(texts.airLabels[row]), kAlignRight);
                Text(273, y, kAirColour, values[row]);
            }
            const int step = kPowerStep[ToIndex(m_context.race->bikeClass)];
            for (size_t i = 0; i < kPowerLabelY.size(); ++i)
            {
                Text(602, kPowerLabelY[i], kScaleColour,
                     Format("%d", static_cast<int>(i + 1) * step));
            }
            Text(572, 146, kScaleColour, std::string(texts.powerAxis));
            for (size_t i = 0; i < kRpmLabelX.size(); ++i)
            {
                // RPM labels 0 to 15 along the scale, one per kRpmLabelX position.
                Text(kRpmLabelX[i], 347, kScaleColour, Format("%d", static_cast<int>(i)));
            }
            Text(74, 347, kScaleColour, std::string(texts.revsAxis));
            break;
        }
        case SetupPage::Gearbox:
        {
            if (m_panels.GadgetSheet() != nullptr)
            {
                DrawBitmapClipped(m_panels.GadgetSheet(), 78, 70,
                                  kGearMarkerX[static_cast<size_t>(m_pages.SelectedGear())], 380,
                                  17, 13, 1);
            }
            Text(476, 366, kGearboxColour, Format("%d", setup.frontSprocket));
            Text(476, 380, kGearboxColour, Format("%d", setup.rearSprocket));
            Text(549, 105, kGearboxColour,
                 std::string(m_pages.Gearbox().RatioText(m_pages.SelectedGear())));
            break;
        }
        default:
            break;
    }
    // The page's own panels are drawn over its content.
    m_panels.Draw(page);
}

void SetupPageView::DrawSummary() const
{
    const int active = SummaryBarOf(m_pages.Page());
    for (int bar = 0; bar < static_cast<int>(kSummaryBars.size()); ++bar)
    {
        // Only the bar of the current page uses the active strip; each bar's picture is row bar of
        // its strip.
        Texture* strip = bar == active ? m_barsActive : m_barsInactive;
        if (strip != nullptr)
        {
            DrawBitmapClipped(strip, 0, kSummaryBarHeight * bar, kSummaryBarX,
                              kSummaryBars[static_cast<size_t>(bar)].y,
                              kSummaryBars[static_cast<size_t>(bar)].width, kSummaryBarHeight, 0);
        }
    }
    const SetupSummary& summary = m_pages.Summary();
    SetTextFont(GetMenuFont(MenuFont::Menu12));
    // The summary lines are drawn in this order, each at the kSummaryY of the same index.
    const std::array<const std::string*, 5> lines = {
        &summary.tyres, &summary.brakes, &summary.cooling, &summary.suspension, &summary.gearing};
    for (size_t i = 0; i < lines.size(); ++i)
    {
        Text(36, kSummaryY[i], kSummaryColour, *lines[i]);
    }
}

void SetupPageView::DrawDiagrams(const DirtyRectList& list) const
{
    const SetupPage page = m_pages.Page();
    // Only these three pages have diagrams, so the frame buffer is not locked for the others.
    if (page != SetupPage::Brakes && page != SetupPage::Ignition && page != SetupPage::Gearbox)
    {
        return;
    }
    LfbInfo lock;
    if (g_renderDevice.LockLFB(&lock) == 0 || lock.address == nullptr)
    {
        return;  // the rest of the page stands without its diagram
    }
    // The stride is halved to count 16-bit pixels instead of bytes.
    const FrameBuffer16 frame{static_cast<uint16_t*>(lock.address), lock.stride / 2};
    const BikeClass bikeClass = m_context.race->bikeClass;
    // The two curve colours are converted to the screen's format once, before the loop.
    const uint16_t selected = g_renderDevice.GetScreenColor(0x0000FF);
    const uint16_t others = g_renderDevice.GetScreenColor(0xFFFFFF);
    ScreenRect rect;
    int32_t index = 0;
    // Each dirty rectangle gets its own pass, with the diagram drawn clipped to that rectangle.
    while (list.GetNext(&rect, &index))
    {
        switch (page)
        {
            case SetupPage::Brakes:
                DrawBrakeDiagram(frame, rect, m_pages.BrakeValueA(), m_pages.BrakeValueB());
                break;
            case SetupPage::Ignition:
                DrawEngineCurve(frame, rect, m_pages.Player().engineCurve, bikeClass);
                break;
            default:
                DrawGearCurves(frame, rect, m_pages.GearCurve(), m_pages.Player().setup, bikeClass,
                               m_pages.SelectedGear(), selected, others);
                break;
        }
    }
    // Unlocked once, after every rectangle has been drawn.
    g_renderDevice.UnlockLFB(&lock);
}
