/*
 * Edits the player's bike set-up page by page without drawing anything. Open must run first: it
 * fills the sliders, the gearbox table and the summary from m_player.setup and recomputes the
 * torque curve. OpenPage commits the page being left through LeavePage before reading the new
 * page's values. Tyres, brakes and suspension are edited in member copies that only LeavePage
 * writes back, while cooling, ignition and gearing change the record at once. Cancel first reloads
 * or restores the page's values, so the LeavePage it ends with writes back no edits to the pages
 * it handles. BuildSummary reruns after a tyre category, cooling, language or record change and
 * whenever a page is left.
 */
#include "setup/SetupPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "setup/SetupFiles.h"
#include "setup/SetupTexts.h"

namespace
{
// Brake steps are one hundredth; kBrakeMinimum is also the floor that Open raises record values
// to, and an ignition step is one hundredth too.
constexpr float kBrakeStep = 0.01f;
constexpr float kBrakeMinimum = 0.01f;
constexpr float kBrakeMaximumA = 1.0f;
constexpr float kBrakeMaximumB = 2.0f;
constexpr float kIgnitionStep = 0.01f;

// Tyre bytes: the compound index plus the category's base.
constexpr std::array<int, 3> kTyreBase = {0, 4, 7};
// Any front byte above this marks the automatic choice; with the bases above, slicks use bytes
// 0..4, intermediates 5..7 and rain tyres 8..10.
constexpr uint8_t kHighestTyreByte = 10;

// Sliders on the page pictures: track start, row and length; knobs 56 pixels wide.
Slider MakeSlider(uint16_t x, uint16_t y, uint16_t track, uint16_t knobHeight, float minimum,
                  float maximum)
{
    Slider slider;
    slider.x = x;
    slider.y = y;
    slider.width = track;
    slider.height = 6;
    slider.knobWidth = 56;
    slider.knobHeight = knobHeight;
    slider.minimum = minimum;
    slider.maximum = maximum;
    // Starts at the minimum; the real value arrives from the record when a page is read.
    slider.value = minimum;
    return slider;
}

// Position and range of one suspension slider. Each track starts 16 pixels further left and is 16
// longer than the one above, so all four end at x 526 (374 + 152). The first two hold levels 0..4,
// the last two clicks 1..19.
struct SuspensionSliderPlace
{
    uint16_t x;
    uint16_t y;
    uint16_t track;
    float minimum;
    float maximum;
};
constexpr std::array<SuspensionSliderPlace, SetupPages::kSuspensionSliders> kSuspensionPlaces = {{
    {374, 245, 152, 0.0f, 4.0f},
    {358, 290, 168, 0.0f, 4.0f},
    {342, 336, 184, 1.0f, 19.0f},
    {326, 382, 200, 1.0f, 19.0f},
}};

int Truncated(float value)
{
    // Toward zero, so 3.7 becomes 3 and -0.5 becomes 0.
    return static_cast<int>(std::trunc(value));
}

std::string Formatted(std::string_view format, int value)
{
    // The format is copied into a std::string because a string_view need not end in a null; output
    // longer than 63 characters is cut off by snprintf.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), std::string(format).c_str(), value);
    return text.data();
}
}  // namespace

SetupPages::SetupPages(BikeRecord& player, CurrentRace& race, float topSpeedReference)
    : m_player(player), m_race(race), m_topSpeedReference(topSpeedReference)
{
    // Cooling runs 0..10 in tenths of the opening; the three ignition factors below run
    // 0.95..1.05.
    m_coolingSlider = MakeSlider(118, 388, 401, 5, 0.0f, 10.0f);
    for (int i = 0; i < kSuspensionSliders; ++i)
    {
        const SuspensionSliderPlace& place = kSuspensionPlaces[static_cast<size_t>(i)];
        m_suspensionSliders[static_cast<size_t>(i)] =
            MakeSlider(place.x, place.y, place.track, 6, place.minimum, place.maximum);
    }
    m_ignitionSliders = {MakeSlider(103, 388, 166, 6, 0.95f, 1.05f),
                         MakeSlider(353, 388, 166, 6, 0.95f, 1.05f),
                         MakeSlider(353, 126, 166, 6, 0.95f, 1.05f)};
}

void SetupPages::Open()
{
    m_race.engineConditions = 1;
    m_page = SetupPage::Main;
    SetSliderValue(m_coolingSlider, m_player.setup.coolingOpening * 10.0f);
    BikeSetup& setup = m_player.setup;
    // Brake values below 0.01, a zero for instance, are raised to the floor that the step
    // functions keep.
    setup.brakeValueA = std::max(setup.brakeValueA, kBrakeMinimum);
    setup.brakeValueB = std::max(setup.brakeValueB, kBrakeMinimum);
    m_gearbox.InitForPlayer(m_race.bikeClass, setup, m_topSpeedReference);
    ReapplyRecord();
}

// The controls from the record after an opening or a load: gearing, cooling, ignition and
// tyres; the ignition values go back through their sliders, and the engine curve follows.
void SetupPages::ReapplyRecord()
{
    m_gearbox.ReapplyGearing();
    SetSliderValue(m_coolingSlider, m_player.setup.coolingOpening * 10.0f);
    // ReadIgnition followed by WriteIgnition sends the record's ignition values through the
    // sliders and back, so the record ends up holding what the sliders hold and the torque curve
    // is computed from them.
    ReadIgnition();
    ReadTyres();
    BuildSummary();
    WriteIgnition();
}

void SetupPages::SetSliderValue(Slider& slider, float value)
{
    // A NaN or infinite value falls back to the slider's minimum, so a NaN cooling opening shows
    // as 0.
    slider.value = std::isfinite(value) ? value : slider.minimum;
    slider.UpdateKnob();
}

void SetupPages::OpenPage(SetupPage page)
{
    // Coming from a sub-page, its edits are committed first; LeavePage also resets m_page, which
    // the next line overwrites.
    if (m_page != SetupPage::Main)
    {
        LeavePage();
    }
    m_page = page;
    switch (page)
    {
        case SetupPage::Tyres:
            ReadTyres();
            break;
        case SetupPage::Brakes:
            ReadBrakes();
            break;
        case SetupPage::Cooling:
            SetSliderValue(m_coolingSlider, m_player.setup.coolingOpening * 10.0f);
            break;
        case SetupPage::FrontSuspension:
        case SetupPage::RearSuspension:
            ReadSuspension(page == SetupPage::RearSuspension);
            break;
        case SetupPage::Ignition:
            // Ignition edits go straight into the record, so the values at opening are kept for
            // Cancel to put back.
            m_savedIgnition = {m_player.setup.ignitionA, m_player.setup.ignitionB,
                               m_player.setup.ignitionC};
            ReadIgnition();
            break;
        case SetupPage::Gearbox:
            // Likewise the gearing is saved for Cancel; the selection returns to the first gear
            // and the curve is built from the record.
            m_gearbox.SaveGearing();
            m_selectedGear = 0;
            m_gearCurve = RebuildGearboxCurve(m_player.setup);
            break;
        default:
            break;
    }
}

void SetupPages::LeavePage()
{
    BikeSetup& setup = m_player.setup;
    switch (m_page)
    {
        case SetupPage::Tyres:
            // Without a choice on the page the bytes stay, which keeps an automatic byte above 10
            // intact. Otherwise byte = compound + base: Intermediate compound 2 becomes 4 + 2 = 6,
            // which ReadTyres reads back as Intermediate 2.
            if (m_tyresChosen)
            {
                const int base = kTyreBase[static_cast<size_t>(m_tyreCategory)];
                setup.frontTyre = static_cast<uint8_t>(m_frontCompound + base);
                setup.rearTyre = static_cast<uint8_t>(m_rearCompound + base);
            }
            break;
        case SetupPage::Brakes:
            setup.brakeCharacteristic = static_cast<uint8_t>(m_brakeCharacteristic);
            setup.brakeValueB = m_brakeValueB;
            setup.brakeValueA = m_brakeValueA;
            break;
        case SetupPage::FrontSuspension:
        case SetupPage::RearSuspension:
        {
            const bool rear = m_page == SetupPage::RearSuspension;
            // Slider values are truncated toward zero: a level slider at 2.9 commits 2, a click
            // slider at 12.5 commits 12.0.
            const auto level = [&](int slider)
            { return static_cast<uint8_t>(Truncated(m_suspensionSliders[slider].value)); };
            const auto clicks = [&](int slider)
            { return static_cast<float>(Truncated(m_suspensionSliders[slider].value)); };
            (rear ? setup.rearLevelA : setup.frontLevelA) = level(0);
            (rear ? setup.rearLevelB : setup.frontLevelB) = level(1);
            (rear ? setup.rearCompression : setup.frontCompression) = clicks(2);
            (rear ? setup.rearRebound : setup.frontRebound) = clicks(3);
            break;
        }
        default:
            break;
    }
    // Cooling, ignition and gearing need no commit here, as their pages write the record while
    // editing.
    m_page = SetupPage::Main;
    BuildSummary();
}

void SetupPages::Cancel()
{
    switch (m_page)
    {
        // Brakes and suspension are reloaded from the record so that the LeavePage below writes
        // back the unchanged values instead of the edits.
        case SetupPage::Brakes:
            ReadBrakes();
            break;
        case SetupPage::FrontSuspension:
        case SetupPage::RearSuspension:
            ReadSuspension(m_page == SetupPage::RearSuspension);
            break;
        case SetupPage::Ignition:
            // Ignition restores the values saved by OpenPage, moves the sliders to them and
            // recomputes the torque curve they changed.
            m_player.setup.ignitionA = m_savedIgnition[0];
            m_player.setup.ignitionB = m_savedIgnition[1];
            m_player.setup.ignitionC = m_savedIgnition[2];
            ReadIgnition();
            m_player.ComputeTorqueCurve(m_race);
            break;
        case SetupPage::Gearbox:
            // The gearing saved by OpenPage goes back before the ratios are formatted from the
            // record again.
            m_gearbox.RestoreGearing();
            m_gearbox.FormatRatios(m_player.setup);
            break;
        default:
            break;
    }
    LeavePage();
}

int SetupPages::FirstCompound(TyreCategory category)
{
    return category == TyreCategory::Slick ? 0 : 1;
}

int SetupPages::LastCompound(TyreCategory category)
{
    return category == TyreCategory::Slick ? 4 : 3;
}

void SetupPages::ReadTyres()
{
    const int front = m_player.setup.frontTyre;
    const int rear = m_player.setup.rearTyre;
    // A fresh read drops any earlier choice; only a Choose call sets it again, and only then does
    // LeavePage write the bytes.
    m_tyresChosen = false;
    // The category is decided by the front byte alone; the rear byte is clamped into that
    // category's range. Example: front 9, rear 2 gives Rain with front 9 - 7 = 2 and rear
    // clamp(-5, 1, 3) = 1.
    if (front > kHighestTyreByte)
    {
        // The automatic choice: the session's start takes a compound of its weather's
        // category, and the bytes stay as they are until the player picks.
        m_tyreCategory = static_cast<TyreCategory>(std::min<uint32_t>(ToIndex(m_race.weather), 2));
        // Weather indices above 2 map to Rain; compound 3 lies inside every category's range.
        m_frontCompound = m_rearCompound = 3;
    }
    else if (front > 7)
    {
        m_tyreCategory = TyreCategory::Rain;
        m_frontCompound = std::clamp(front - 7, 1, 3);
        m_rearCompound = std::clamp(rear - 7, 1, 3);
    }
    else if (front > 4)
    {
        m_tyreCategory = TyreCategory::Intermediate;
        m_frontCompound = std::clamp(front - 4, 1, 3);
        m_rearCompound = std::clamp(rear - 4, 1, 3);
    }
    else
    {
        m_tyreCategory = TyreCategory::Slick;
        m_frontCompound = std::min(front, 4);
        m_rearCompound = std::clamp(rear, 0, 4);
    }
    m_shownCategory = m_tyreCategory;
}

bool SetupPages::TyresAutomatic() const
{
    // Automatic only while the record's front byte is above 10 and nothing has been picked since
    // the last read.
    return !m_tyresChosen && m_player.setup.frontTyre > kHighestTyreByte;
}

void SetupPages::ChooseTyreCategory(TyreCategory category)
{
    m_tyreCategory = category;
    // Compounds are clamped into the new range: switching from slick 0 or 4 to Intermediate gives
    // 1 or 3. The summary shows the category, so it is rebuilt here.
    m_frontCompound = std::clamp(m_frontCompound, FirstCompound(category), LastCompound(category));
    m_rearCompound = std::clamp(m_rearCompound, FirstCompound(category), LastCompound(category));
    m_shownCategory = category;
    m_tyresChosen = true;
    BuildSummary();
}

void SetupPages::ChooseFrontCompound(int index)
{
    // An index outside the category is clamped, so 0 on Intermediate becomes 1; the summary shows
    // no compounds and is not rebuilt.
    m_frontCompound =
        std::clamp(index, FirstCompound(m_tyreCategory), LastCompound(m_tyreCategory));
    m_shownCategory = m_tyreCategory;
    m_tyresChosen = true;
}

void SetupPages::ChooseRearCompound(int index)
{
    m_rearCompound = std::clamp(index, FirstCompound(m_tyreCategory), LastCompound(m_tyreCategory));
    m_shownCategory = m_tyreCategory;
    m_tyresChosen = true;
}

void SetupPages::ReadBrakes()
{
    const BikeSetup& setup = m_player.setup;
    // Characteristics above 2 read as 2, the highest ChooseBrakeCharacteristic allows.
    m_brakeCharacteristic = std::min<int>(setup.brakeCharacteristic, 2);
    m_brakeValueA = setup.brakeValueA;
    m_brakeValueB = setup.brakeValueB;
}

void SetupPages::ChooseBrakeCharacteristic(int characteristic)
{
    m_brakeCharacteristic = std::clamp(characteristic, 0, 2);
}

void SetupPages::StepBrakeValueA(int direction)
{
    // The upper bound is applied first, then the lower: 0.01 stepped down gives 0.0 and is raised
    // back to 0.01. The direction multiplies the step, so -3 moves three steps.
    m_brakeValueA = std::max(
        std::min(m_brakeValueA + kBrakeStep * static_cast<float>(direction), kBrakeMaximumA),
        kBrakeMinimum);
}

void SetupPages::StepBrakeValueB(int direction)
{
    m_brakeValueB = std::max(
        std::min(m_brakeValueB + kBrakeStep * static_cast<float>(direction), kBrakeMaximumB),
        kBrakeMinimum);
}

void SetupPages::SetCoolingSlider(float value)
{
    SetSliderValue(m_coolingSlider, value);
    // The record keeps whole tenths: a slider at 7.6 stores 7 * 0.1 = 0.7.
    m_player.setup.coolingOpening = static_cast<float>(Truncated(m_coolingSlider.value)) * 0.1f;
    BuildSummary();
}

std::string SetupPages::CoolingLabel() const
{
    // The percentage is the truncated slider value times ten: 7.6 shows as 70.
    return Formatted(SetupTextsOf(m_language).coolingLabel, Truncated(m_coolingSlider.value) * 10);
}

void SetupPages::ReadSuspension(bool rear)
{
    // The rear page's picture has its lower three tracks one pixel further down.
    for (size_t i = 0; i < m_suspensionSliders.size(); ++i)
    {
        m_suspensionSliders[i].y =
            static_cast<uint16_t>(kSuspensionPlaces[i].y + (rear && i > 0 ? 1 : 0));
    }
    // Values come from the record, so slider edits not yet committed by LeavePage are dropped,
    // which Cancel relies on.
    const BikeSetup& setup = m_player.setup;
    SetSliderValue(m_suspensionSliders[0], rear ? setup.rearLevelA : setup.frontLevelA);
    SetSliderValue(m_suspensionSliders[1], rear ? setup.rearLevelB : setup.frontLevelB);
    SetSliderValue(m_suspensionSliders[2], rear ? setup.rearCompression : setup.frontCompression);
    SetSliderValue(m_suspensionSliders[3], rear ? setup.rearRebound : setup.frontRebound);
}

void SetupPages::SetSuspensionSlider(int slider, float value)
{
    // Only the slider changes; the record receives the value, truncated, when the page is left.
    SetSliderValue(m_suspensionSliders[static_cast<size_t>(slider)], value);
}

void SetupPages::StepSuspensionSlider(int slider, int direction)
{
    const Slider& s = m_suspensionSliders[static_cast<size_t>(slider)];
    // One whole unit per step, a level or a click.
    SetSuspensionSlider(slider, s.value + static_cast<float>(direction));
}

void SetupPages::ReadIgnition()
{
    const BikeSetup& setup = m_player.setup;
    SetSliderValue(m_ignitionSliders[0], setup.ignitionA);
    SetSliderValue(m_ignitionSliders[1], setup.ignitionB);
    SetSliderValue(m_ignitionSliders[2], setup.ignitionC);
}

void SetupPages::WriteIgnition()
{
    // Every ignition change is written to the record at once and the torque curve recomputed;
    // Cancel undoes this with the values saved at opening.
    m_player.setup.ignitionA = m_ignitionSliders[0].value;
    m_player.setup.ignitionB = m_ignitionSliders[1].value;
    m_player.setup.ignitionC = m_ignitionSliders[2].value;
    m_player.ComputeTorqueCurve(m_race);
}

void SetupPages::SetIgnitionSlider(int slider, float value)
{
    SetSliderValue(m_ignitionSliders[static_cast<size_t>(slider)], value);
    WriteIgnition();
}

void SetupPages::StepIgnitionSlider(int slider, int direction)
{
    const Slider& s = m_ignitionSliders[static_cast<size_t>(slider)];
    // One hundredth per step, a tenth of the slider's 0.95..1.05 span.
    SetIgnitionSlider(slider, s.value + kIgnitionStep * static_cast<float>(direction));
}

void SetupPages::SelectGear(int gear)
{
    // Clamped to 0..kGears - 1, so the gearbox steps only receive indices inside that span.
    m_selectedGear = std::clamp(gear, 0, static_cast<int>(BikeSetup::kGears) - 1);
}

void SetupPages::StepGearShorter()
{
    m_gearbox.StepGearShorter(m_selectedGear);
    // The curve is rebuilt from the record after each step; the summary's gearing text waits for
    // LeavePage.
    m_gearCurve = RebuildGearboxCurve(m_player.setup);
}

void SetupPages::StepGearLonger()
{
    m_gearbox.StepGearLonger(m_selectedGear);
    m_gearCurve = RebuildGearboxCurve(m_player.setup);
}

void SetupPages::StepSecondaryDown()
{
    m_gearbox.StepSecondaryDown();
    m_gearCurve = RebuildGearboxCurve(m_player.setup);
}

void SetupPages::StepSecondaryUp()
{
    m_gearbox.StepSecondaryUp();
    m_gearCurve = RebuildGearboxCurve(m_player.setup);
}

bool SetupPages::LoadSetupFile(std::string_view path)
{
    const bool read = ReadSetupFile(path, m_player.setup);
    ReapplyRecord();
    return read;
}

bool SetupPages::SaveSetupFile(std::string_view path) const
{
    return WriteSetupFile(path, m_player.setup);
}

void SetupPages::SetLanguage(Language language)
{
    m_language = language;
    // Summary texts come from the language's text set, so they are rebuilt at once.
    BuildSummary();
}

void SetupPages::BuildSummary()
{
    const SetupTexts& texts = SetupTextsOf(m_language);
    const BikeSetup& setup = m_player.setup;
    m_summary.tyres = texts.tyreCategory[static_cast<size_t>(m_shownCategory)];
    // Characteristics above 2 use the last text, as in ReadBrakes.
    m_summary.brakes = texts.brakeCharacteristic[std::min<size_t>(setup.brakeCharacteristic, 2)];
    m_summary.cooling =
        Formatted(texts.coolingOpen, Truncated((setup.coolingOpening + 0.05f) * 10.0f) * 10);
    // In double: with single precision four clicks of 19 (76) would come out as "hard".
    const double clicks =
        std::trunc(static_cast<double>(setup.frontCompression) + setup.frontRebound +
                   setup.rearCompression + setup.rearRebound);
    // A non-finite sum gives 0. Example: four settings of 10 sum to 40, and 40 * 0.039473683 =
    // 1.58 truncates to 1; the lowest sum, 4, gives 0. The clamp keeps the index within 0..3.
    const double word = std::isfinite(clicks) ? std::trunc(clicks * 0.039473683) : 0.0;
    m_summary.suspension = texts.suspension[static_cast<size_t>(std::clamp(word, 0.0, 3.0))];
    m_summary.gearing = texts.gearing[static_cast<size_t>(m_gearbox.ClassifyTopSpeed())];
}
