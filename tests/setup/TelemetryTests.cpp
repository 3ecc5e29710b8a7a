/*
 * Tests the telemetry's parts without a screen. CourseMaps projects ground x and z to map pixels,
 * either from a built-in table or from a 320-byte file, and keeps the table when the file is
 * damaged. The lap tests look at how session lap files are found, numbered and loaded. The graph
 * tests cover column layout, panning limits, mapping values to rows, interpolation, read-out text,
 * drawing into a 16-bit pixel buffer, grid steps and axis labels. RampLap builds laps whose
 * channels rise evenly, so the expected values can be worked out by hand, and WindowOver turns
 * slider positions into zooms the same way the screen does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/files/FileSystem.h"
#include "kit/menu/CircuitMapPicture.h"
#include "kit/race/DemoCircuits.h"
#include "kit/setup/CourseMapWriter.h"
#include "kit/setup/DemoTelemetry.h"
#include "race/laps/LapFile.h"
#include "setup/telemetry/CourseMaps.h"
#include "setup/telemetry/TelemetryChannels.h"
#include "setup/telemetry/TelemetryGraphs.h"
#include "setup/telemetry/TelemetryLaps.h"
#include "tests/support/TestDirectory.h"

namespace
{
TEST(CourseMaps, BuiltInTableAndProjection)
{
    const CourseMaps maps;
    // Only circuit 8 has a built-in map: (x cos a + z sin a) s + X, Y - (z cos a - x sin a) s.
    EXPECT_EQ(maps.Project(8, 0.0f, 0.0f).x, 475);
    EXPECT_EQ(maps.Project(8, 0.0f, 0.0f).y, 429);
    const MapPoint p = maps.Project(8, 100.0f, 200.0f);
    // Circuit 8's record has angle 0.58 and scale 0.16; the result is cut toward zero and then
    // taken as an int.
    const double c = std::cos(0.58);
    const double s = std::sin(0.58);
    EXPECT_EQ(p.x, static_cast<int>(std::trunc((100 * c + 200 * s) * 0.16 + 475)));
    EXPECT_EQ(p.y, static_cast<int>(std::trunc(429 - (200 * c - 100 * s) * 0.16)));
    // Circuits without a built-in record project every point to x 0.
    EXPECT_EQ(maps.Project(3, 1000.0f, -500.0f).x, 0);
    EXPECT_EQ(maps.Project(99, 1000.0f, -500.0f).x, 0);   // no such circuit
    // Coordinates far off the map are clamped to 1000000.
    EXPECT_EQ(maps.Project(8, 1e30f, 1e30f).x, 1000000);  // far off, never overflowing
}

TEST(CourseMaps, FileReplacesTheTableUnlessDamaged)
{
    std::array<CourseMapRecord, CourseMaps::kRecords> records{};
    // Record 2 has angle 0, scale 0.5, X 300 and Y 400. The point (10, 20) goes to x = 10 × 0.5 +
    // 300 = 305 and y = 400 − 20 × 0.5 = 390.
    records[2] = {0.0f, 0.5f, 300, 400};
    const std::vector<uint8_t> file = kit::StoreCourseMaps(records);
    ASSERT_EQ(file.size(), 320u);

    CourseMaps maps;
    ASSERT_TRUE(maps.Load(file));
    EXPECT_EQ(maps.Project(2, 10.0f, 20.0f).x, 305);
    EXPECT_EQ(maps.Project(2, 10.0f, 20.0f).y, 390);
    // Record 8 in the file is all zero, so a loaded file replaces the whole built-in table and not
    // just the records it sets.
    EXPECT_EQ(maps.Project(8, 0.0f, 0.0f).x, 0);  // the file's own record 8

    std::vector<uint8_t> nan = file;
    const uint32_t bits = std::bit_cast<uint32_t>(std::nanf(""));
    // A NaN float is written into the record bytes at offset 16 × 5 + 4.
    std::memcpy(&nan[16 * 5 + 4], &bits, 4);
    // The damaged files are one byte short, one byte too long, empty, and one that holds a NaN.
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(file.begin(), file.end() - 1),
        std::vector<uint8_t>(321, 0),
        {},
        nan,
    };
    // Each file goes into a new CourseMaps. A failed load leaves the built-in table in use, so
    // circuit 8 still gives 475.
    for (const auto& bytes : damaged)
    {
        CourseMaps builtIn;
        EXPECT_FALSE(builtIn.Load(bytes)) << bytes.size();
        EXPECT_EQ(builtIn.Project(8, 0.0f, 0.0f).x, 475);
    }
}

TEST(CourseMaps, FittedMapKeepsTheLineInsideTheMapArea)
{
    std::vector<kit::GroundPoint> points;
    for (int i = 0; i < 64; ++i)
    {
        // The 64 points lie on an ellipse with centre (3000, −700) and half-axes 1800 and 600.
        const float t = static_cast<float>(i) / 64.0f * 6.2831853f;
        points.push_back({3000.0f + 1800.0f * std::cos(t), -700.0f + 600.0f * std::sin(t)});
    }
    std::array<CourseMapRecord, CourseMaps::kRecords> records{};
    records[11] = kit::FitCourseMap(points, 0.3f);
    CourseMaps maps;
    ASSERT_TRUE(maps.Load(kit::StoreCourseMaps(records)));
    for (const auto& point : points)
    {
        const MapPoint p = maps.Project(11, point.x, point.z);
        // Each point of the line must land within x 214–639 and y 335–479.
        EXPECT_GE(p.x, 214);
        EXPECT_LE(p.x, 639);
        EXPECT_GE(p.y, 335);
        EXPECT_LE(p.y, 479);
    }
}

// The circuit page shows every circuit's plan with its longer side across; the telemetry's map
// of the same circuit lies the same way.
TEST(CourseMaps, DemoMapsLieAsTheCircuitPagesDo)
{
    const std::span<const kit::DemoCircuit> circuits = kit::DemoCircuits();
    std::array<CourseMapRecord, CourseMaps::kRecords> records{};
    std::vector<kit::CircuitOutline> outlines;
    for (size_t index = 0; index < circuits.size(); ++index)
    {
        std::string error;
        const std::optional<kit::GeneratedCircuit> circuit =
            kit::GenerateCircuitLine(circuits[index].shape, BikeClass::Class125, error);
        ASSERT_TRUE(circuit) << error;
        records[index] = kit::FittedCourseMap(*circuit);
        outlines.push_back(kit::OutlineOf(*circuit->line));
    }
    CourseMaps maps;
    ASSERT_TRUE(maps.Load(kit::StoreCourseMaps(records)));
    for (size_t index = 0; index < outlines.size(); ++index)
    {
        // The bounds start at the far ends of the int32 range, so the first projected point sets
        // all four.
        int32_t left = std::numeric_limits<int32_t>::max();
        int32_t right = std::numeric_limits<int32_t>::min();
        int32_t top = left;
        int32_t bottom = right;
        for (const kit::Point& point : outlines[index].lap)
        {
            const MapPoint p =
                maps.Project(static_cast<uint32_t>(index), static_cast<float>(point.x),
                             static_cast<float>(point.y));
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // The projected outline must be at least as wide as it is tall.
        EXPECT_GE(right - left, bottom - top) << circuits[index].key;
    }
}

// A lap of n samples 40 ms apart, going 10 units along x per sample, with ramps in every
// channel.
std::unique_ptr<LapRecord> RampLap(int32_t samples, float startTime)
{
    auto lap = std::make_unique<LapRecord>();
    lap->sampleCount = samples;
    lap->valid = 1;
    // Only the last of the four times follows the lap: samples × 40 ms.
    lap->times = {1000, 2000, 3000, samples * 40};
    for (int32_t i = 0; i < samples; ++i)
    {
        const auto s = static_cast<size_t>(i);
        // startTime puts the lap's clock at an offset; loading and PrepareLapAxes take it back to
        // zero, as the tests below check.
        lap->raceTime[s] = startTime + 0.04f * static_cast<float>(i);
        lap->groundX[s] = 10.0f * static_cast<float>(i);
        lap->groundZ[s] = 5.0f;
        lap->node[s] = static_cast<uint16_t>(i);
        lap->throttle[s] = static_cast<uint16_t>(i * 100);
        // Steering runs from −16000 up by 50 a sample and is stored as the uint16 bit pattern of
        // the signed value.
        lap->steering[s] = static_cast<uint16_t>(static_cast<int16_t>(i * 50 - 16000));
        lap->gear[s] = static_cast<uint8_t>(1 + i % 6);
        lap->speed[s] = static_cast<uint16_t>(i * 60);
        lap->rpm[s] = static_cast<uint16_t>(i * 90);
        lap->suspensionFront[s] = 0.001f * static_cast<float>(i % 80);
        lap->acceleration[s] = static_cast<float>(i % 20) - 10.0f;
        lap->tyreRear[s] = 100.0f - 0.01f * static_cast<float>(i);
    }
    return lap;
}

TEST(TelemetryLaps, OffersTheLast12OfTheLapsNumberedWithoutAGap)
{
    // Each case gives the lap numbers written, then the expected count, offset and number shown.
    const struct
    {
        std::vector<int> files;
        int count;
        int offset;
        int shown;
    } cases[] = {
        {{}, 0, 0, 0},
        {{2, 3}, 0, 0, 0},
        {{1, 2, 3}, 3, 0, 3},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}, 15, 3, 12},
    };
    const auto lap = RampLap(10, 0.0f);
    for (const auto& c : cases)
    {
        // Each case gets a new directory, so lap files do not carry over from the case before.
        TestDirectory directory;
        for (const int number : c.files)
        {
            ASSERT_TRUE(files::MakeDirectories("Tempdaten"));
            ASSERT_TRUE(WriteLapFile(SessionLapPath(static_cast<uint32_t>(number)), *lap));
        }
        const OfferedLaps offered = FindOfferedLaps();
        EXPECT_EQ(offered.count, c.count);
        EXPECT_EQ(offered.lapOffset, c.offset);
        EXPECT_EQ(offered.lapsShown, c.shown);
    }
}

TEST(TelemetryLaps, LoadedLapsStartAtZeroAndDamagedOnesAreLeftOut)
{
    TestDirectory directory;
    ASSERT_TRUE(files::MakeDirectories("Tempdaten"));
    // Lap 1 has 100 samples starting at 12.5 s; the lap 2 file holds text instead of a lap.
    ASSERT_TRUE(WriteLapFile(SessionLapPath(1), *RampLap(100, 12.5f)));
    directory.WriteFile("Tempdaten/Daten_Runde2.fhr", "not a lap");
    const OfferedLaps offered = FindOfferedLaps();
    // The damaged lap 2 is still counted, because its file exists.
    ASSERT_EQ(offered.lapsShown, 2);

    const auto lap = LoadOfferedLap(offered, 0);
    ASSERT_NE(lap, nullptr);
    // A loaded lap's time starts at zero whatever time it was recorded at.
    EXPECT_FLOAT_EQ(lap->raceTime[0], 0.0f);
    // The duration is 99 × 0.04 = 3.96 s and the length is 99 × 10 = 990 units.
    EXPECT_NEAR(LapDuration(*lap), 3.96f, 1e-4f);
    EXPECT_FLOAT_EQ(LapLength(*lap), 990.0f);
    // The damaged lap loads as null, and so do the entries past the end and below zero.
    EXPECT_EQ(LoadOfferedLap(offered, 1), nullptr);
    EXPECT_EQ(LoadOfferedLap(offered, 2), nullptr);
    EXPECT_EQ(LoadOfferedLap(offered, -1), nullptr);
}

// Slider 0 gives xZoom 1.0, the whole range. yZoom is 10 × slider + 0.1, so 0.076 gives 0.86 and
// 0.09 gives 1.0.
GraphWindow WindowOver(float rangeMax, float horizontalSlider = 0.0f, float verticalSlider = 0.076f)
{
    GraphWindow window;
    window.rangeMax = rangeMax;
    window.xZoom = 1.0f - horizontalSlider * 0.98f;
    window.yZoom = verticalSlider * 10.0f + 0.1f;
    return window;
}

// The axis copies only the first sampleCount values, the distances or the times.
std::vector<float> Axis(const LapRecord& lap, bool distance)
{
    const auto& values = distance ? lap.distance : lap.raceTime;
    return {values.begin(), values.begin() + lap.sampleCount};
}

TEST(TelemetryGraphs, FullZoomOutCoversTheWholeLongestLap)
{
    // The longest lap has 500 samples over 19.96 s; the shorter has 300 samples whose clock starts
    // at 7 s.
    auto longest = RampLap(500, 0.0f);
    auto shorter = RampLap(300, 7.0f);
    PrepareLapAxes(*longest);
    PrepareLapAxes(*shorter);
    const GraphWindow window = WindowOver(LapDuration(*longest));
    const GraphColumns longColumns = LayoutColumns(window, Axis(*longest, false));
    const GraphColumns shortColumns = LayoutColumns(window, Axis(*shorter, false));
    EXPECT_EQ(longColumns.front().sample, 0);
    // The last column, 559, reaches sample 497 or later of the 500.
    EXPECT_GE(longColumns[559].sample, 497);
    // 336 x 19.96 / 561 = 11.955 s lies in the shorter lap's last pair; 337 lies past it.
    EXPECT_EQ(longColumns[336].sample, 298);
    // Column 336 is sample 298 in both laps, so the shorter lap's start at 7 s does not shift its
    // axis once PrepareLapAxes has run.
    EXPECT_EQ(shortColumns[336].sample, 298);
    EXPECT_EQ(shortColumns[337].sample, -1);
    // Samples never go backwards from one column to the next.
    for (size_t column = 1; column < 559; ++column)
    {
        EXPECT_GE(longColumns[column].sample, longColumns[column - 1].sample);
    }
}

TEST(TelemetryGraphs, PanningStopsAtTheEndsOfTheData)
{
    GraphWindow window = WindowOver(100.0f, 0.5f);  // about half the range in view
    const float step = window.Step();
    // Panning left stops with the range's start 278 steps to the right of panOffsetX. Panning
    // right stops with the range's end 280 steps to the right of it.
    window.Pan(-100000, 0);
    EXPECT_NEAR(window.panOffsetX / step, -278.0f, 1e-3f);
    window.Pan(+100000, 0);
    EXPECT_NEAR((window.rangeMax - window.panOffsetX) / step, 280.0f, 1e-3f);
    const GraphColumns columns = LayoutColumns(window, std::vector<float>{0.0f, 50.0f, 100.0f});
    // With the end on column 280, the centre column still holds data, while two columns to the
    // right of it lie past the end.
    EXPECT_NE(columns[GraphWindow::kCentreColumn].sample, -1);
    EXPECT_EQ(columns[GraphWindow::kCentreColumn + 2].sample, -1);

    window.Pan(0, 100000);
    // Vertical panning stops at yZoom × 564, twice the 282 rows of the graph.
    EXPECT_FLOAT_EQ(window.panOffsetY, window.yZoom * 564.0f);

    // Without laps there is no range: nothing moves, nothing divides by zero.
    GraphWindow empty;
    // With rangeMax still zero, panning leaves the offset at zero and no column gets a sample.
    empty.Pan(50, 50);
    EXPECT_EQ(empty.panOffsetX, 0.0f);
    EXPECT_EQ(LayoutColumns(empty, std::vector<float>{}).front().sample, -1);
}

TEST(TelemetryGraphs, SignedChannelsHaveTheirZeroOnTheMiddleLineAtAnyZoom)
{
    for (const float slider : {0.02f, 0.076f, 0.15f})
    {
        // The three sliders give yZoom 0.3, 0.86 and 1.6.
        const GraphWindow window = WindowOver(10.0f, 0.0f, slider);
        // Row 0 is the top and row 282 the bottom; the zero of a signed channel stays on row 141
        // at every zoom.
        EXPECT_EQ(GraphRow(window, 1, 0.0f), 141) << slider;    // steering
        EXPECT_EQ(GraphRow(window, 10, 0.0f), 141) << slider;   // acceleration
        EXPECT_EQ(GraphRow(window, 10, 1000.0f), 0) << slider;  // beyond the top: clamped
        EXPECT_EQ(GraphRow(window, 10, -1000.0f), 282) << slider;
        // A damaged lap's samples: no number lies on the bottom line, infinities on the edges.
        EXPECT_EQ(GraphRow(window, 10, std::numeric_limits<float>::quiet_NaN()), 282) << slider;
        EXPECT_EQ(GraphRow(window, 7, std::numeric_limits<float>::infinity()), 0) << slider;
        EXPECT_EQ(GraphRow(window, 1, -std::numeric_limits<float>::infinity()), 282) << slider;
    }
    const GraphWindow unzoomed = WindowOver(10.0f, 0.0f, 0.09f);  // yZoom 1
    // With yZoom 1, fifth gear rises 5 × 28.2 = 141 rows from the bottom, and 65000 throttle
    // reaches the top.
    EXPECT_EQ(GraphRow(unzoomed, 2, 5.0f), 282 - 141);            // fifth gear: 5 x 28.2
    EXPECT_EQ(GraphRow(unzoomed, 0, 65000.0f), 0);                // full throttle: 282 pixels
}

TEST(TelemetryGraphs, ReadoutAtChosenSamplesEqualsTheRecord)
{
    auto lap = RampLap(200, 3.0f);
    PrepareLapAxes(*lap);
    // A GraphColumn holds a sample and a fraction toward the next one: 0 is the sample itself and
    // 0.5 lies halfway.
    const GraphColumn atSample{120, 0.0f};
    const GraphColumn halfway{120, 0.5f};
    EXPECT_EQ(InterpolatedSample(*lap, 0, atSample), lap->throttle[120]);
    // Steering comes back signed, not as its uint16 bit pattern.
    EXPECT_EQ(InterpolatedSample(*lap, 1, atSample), static_cast<int16_t>(lap->steering[120]));
    EXPECT_EQ(InterpolatedSample(*lap, 12, atSample), lap->tyreRear[120]);
    // Halfway between speed[120] = 7200 and speed[121] = 7260 gives 7230.
    EXPECT_FLOAT_EQ(InterpolatedSample(*lap, 4, halfway),
                    (lap->speed[120] + lap->speed[121]) * 0.5f);

    const struct
    {
        uint8_t channel;
        float raw;
        Language language;
        const char* text;
    } cases[] = {
        {0, 40000.0f, Language::German, "61%"},
        {1, -16100.0f, Language::English, "-50%"},
        {2, 4.0f, Language::German, "4"},
        {3, 32500.0f, Language::German, "50.0"},
        {4, 30000.0f, Language::English, "166 km/h"},
        {5, 36001.0f, Language::German, "12000 U/min"},
        {5, 36001.0f, Language::English, "12000 RPM"},
        {6, 85.0f, Language::German,
         "85\xB0"
         "C"},
        {7, 0.0425f, Language::German, "4.25 mm"},
        {10, -7.5f, Language::English, "-7 m/s\xB2"},
        {12, 97.6f, Language::German, "97%"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatReadout(c.channel, c.raw, c.language), c.text) << int{c.channel};
    }
    // readoutLabel holds the German label at index 0 and the English one at index 1.
    EXPECT_EQ(TelemetryChannelOf(3).readoutLabel[0], "Bremshebelstellung");
    EXPECT_EQ(TelemetryChannelOf(8).readoutLabel[1], "Suspension Rear");
}

TEST(TelemetryGraphs, GraphRunsStayInTheGraphAreaAndFollowTheSamples)
{
    auto lap = RampLap(400, 0.0f);
    PrepareLapAxes(*lap);
    // The window spans the lap's whole length on the distance axis, with yZoom 1.
    const GraphWindow window = WindowOver(LapLength(*lap), 0.0f, 0.09f);
    const GraphColumns columns = LayoutColumns(window, Axis(*lap, true));
    constexpr int kStride = 640;
    std::vector<uint16_t> pixels(kStride * 480, 0);
    DrawGraph({pixels.data(), kStride}, {0, 0, 640, 480}, window, columns, *lap, 5, 0x07E0);
    int lit = 0;
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            if (pixels[static_cast<size_t>(y * kStride + x)] != 0)
            {
                ++lit;
                // Every lit pixel stays inside the graph area, whose top-left corner is at (73,
                // 34).
                EXPECT_GE(x, 73);
                EXPECT_LE(x, 633);
                EXPECT_GE(y, 34);
                EXPECT_LE(y, 316);
            }
        }
    }
    // More than 500 lit pixels shows that the graph really was drawn.
    EXPECT_GT(lit, 500);
    // Column 280: revolutions rise steadily, so its run ends at the interpolated value's row.
    const GraphColumn& at = columns[280];
    const int row = GraphRow(window, 5, InterpolatedSample(*lap, 5, at));
    // The colour is expected at the area's origin plus column 280 and the row of the interpolated
    // value.
    EXPECT_EQ(pixels[static_cast<size_t>((34 + row) * kStride + 73 + 280)], 0x07E0);

    // Nothing for "no channel".
    std::vector<uint16_t> none(kStride * 480, 0);
    // Drawing kNoChannel must leave the buffer without a single pixel of the given colour.
    DrawGraph({none.data(), kStride}, {0, 0, 640, 480}, window, columns, *lap, kNoChannel, 0xFFFF);
    EXPECT_EQ(std::count(none.begin(), none.end(), 0xFFFF), 0);
}
}  // namespace

TEST(TelemetryGraphs, GridStepFollowsTheVisibleRange)
{
    // Each pair is a visible range and its grid step: below 6 the step is 1, from 6 it is 2, and
    // from 1920 it is 640.
    const std::array<std::pair<float, float>, 12> cases = {{{0.5f, 1.0f},
                                                            {5.99f, 1.0f},
                                                            {6.0f, 2.0f},
                                                            {11.9f, 2.0f},
                                                            {29.0f, 5.0f},
                                                            {59.0f, 10.0f},
                                                            {119.0f, 20.0f},
                                                            {239.0f, 40.0f},
                                                            {479.0f, 80.0f},
                                                            {959.0f, 160.0f},
                                                            {1919.0f, 320.0f},
                                                            {1920.0f, 640.0f}}};
    for (const auto& [range, step] : cases)
    {
        EXPECT_EQ(GridStep(range), step) << range;
    }
}

TEST(TelemetryGraphs, AxisLabelsSitWhereTheirValuesArePlotted)
{
    GraphWindow window;
    // With yZoom 1, each label's row can be checked against GraphRow.
    window.yZoom = 1.0f;
    // Speed: 300 km/h at the top, 0 at the bottom, each label on the row of its raw value.
    const std::vector<AxisLabel> speed = ChannelAxisLabels(window, 4);
    // Speed gets 31 labels, one for each 10 km/h from 0 to 300; the top label's value is 30.
    ASSERT_EQ(speed.size(), 31u);
    EXPECT_EQ(speed.front().row, GraphWindow::kHeight);
    EXPECT_EQ(speed.back().row, 0);
    EXPECT_FLOAT_EQ(speed.back().text, 30.0f);
    // 150 km/h is a raw value of about 27083; the sixteenth label lies within one row of it.
    const float raw150 = 150.0f / 0.0055384613f;
    EXPECT_NEAR(speed[15].row, GraphRow(window, 4, raw150), 1);
    // Steering: zero on the middle line, the full lock near the edges; zoomed in, the outer
    // labels leave the graph.
    const std::vector<AxisLabel> steering = ChannelAxisLabels(window, 1);
    // Steering gets 21 labels, with the eleventh on the middle row 141 and the last near a raw
    // 32000.
    ASSERT_EQ(steering.size(), 21u);
    EXPECT_EQ(steering[10].row, 141);
    EXPECT_NEAR(steering.back().row, GraphRow(window, 1, 32000.0f), 1);
    // At yZoom 2 the outer steering labels fall outside the graph and are left out.
    window.yZoom = 2.0f;
    EXPECT_LT(ChannelAxisLabels(window, 1).size(), 21u);
    EXPECT_TRUE(ChannelAxisLabels(window, kNoChannel).empty());
}

TEST(CourseMaps, APointThatIsNoNumberLandsFarOffTheMap)
{
    const CourseMaps maps;
    const float nothing = std::numeric_limits<float>::quiet_NaN();
    // A NaN coordinate sends both x and y to 1000000, as a far-off point does.
    const MapPoint p = maps.Project(8, nothing, 1.0f);
    EXPECT_EQ(p.x, 1000000);
    EXPECT_EQ(p.y, 1000000);
    EXPECT_EQ(maps.Project(8, 1e30f, 0.0f).x, 1000000);
}
