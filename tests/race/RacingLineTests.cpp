// The racing line: its node forms, the file image, the checks that keep a damaged file out and
// the loading of the current circuit's line.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/util/LittleEndian.h"
#include "core/util/Message.h"
#include "race/RaceContext.h"
#include "race/RacingLine.h"
#include "race/RacingLineFile.h"
#include "tests/race/RingLine.h"
#include "tests/support/TestDirectory.h"

namespace
{
// Copies the bytes into a std::string so they can be passed to TestDirectory::WriteFile.
std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A 10-node ring plus nodes 10..15, whose links start empty. Node 11 reaches main node 5 in one
// step and node 13 in two, through 11. Node 14's link points back up to 15, so from 15 the walk
// stops at 14. kNoNode maps to itself.
TEST(RacingLineTest, CanonicalNodeFollowsTheSideLinksDownToTheMainLine)
{
    const auto line = MakeRingLine(10);
    line->nodeCount = 16;
    line->linkLimit = 16;
    line->pitLaneEndNode = 10;
    for (uint16_t i = 10; i < 16; ++i)
    {
        line->nodes[i].sideLink0 = line->nodes[i].sideLink1 = RacingLine::kNoNode;
    }
    // Side-0 lane 10..12 beside 4..6; a node of a lane further out beside it.
    for (uint16_t i = 0; i < 3; ++i)
    {
        line->nodes[4 + i].sideLink0 = static_cast<uint16_t>(10 + i);
        line->nodes[10 + i].sideLink1 = static_cast<uint16_t>(4 + i);
    }
    line->nodes[13].sideLink1 = 11;
    line->nodes[14].sideLink1 = 15;  // a link upwards is no way down
    line->nodes[15].sideLink0 = 14;

    EXPECT_EQ(line->CanonicalNode(4), 4);
    EXPECT_EQ(line->CanonicalNode(11), 5);
    EXPECT_EQ(line->CanonicalNode(13), 5);
    EXPECT_EQ(line->CanonicalNode(15), 14);
    EXPECT_EQ(line->CanonicalNode(RacingLine::kNoNode), RacingLine::kNoNode);
}

// Class 1 keeps its digit, while 3 is written as 2 and 4 as 0.
TEST(RacingLineTest, FileNamesTakeTheClassAtMostTwo)
{
    EXPECT_EQ(RacingLine::MakeFileName("Jerez", 1), "Streckendaten/Jerez1.wgf");
    EXPECT_EQ(RacingLine::MakeFileName("Jerez", 3), "Streckendaten/Jerez2.wgf");
    EXPECT_EQ(RacingLine::MakeFileName("Jerez", 4), "Streckendaten/Jerez0.wgf");
}

// After Reset the counts are 0, the lap length is back to its default and the timing nodes read
// kNoNode.
TEST(RacingLineTest, ResetEmptiesTheCountsAndTheTimingNodes)
{
    const auto line = MakeRingLine(10);
    line->timingNodes[2] = 4;
    line->Reset();
    EXPECT_EQ(line->nodeCount, 0);
    EXPECT_EQ(line->linkLimit, 0);
    EXPECT_EQ(line->lapLengthUnits, RacingLine::kDefaultLapLengthUnits);
    EXPECT_EQ(line->timingNodes[2], RacingLine::kNoNode);
}

// Every field differs and the two side links are distinct, so a swapped or dropped field shows up
// in the checks.
RacingLineNode SampleNode()
{
    return {.x = -12.34f,
            .y = 5.0f,
            .z = 100.5f,
            .speedFactor = 31.25f,
            .slope = 0.1f,
            .heading = 1.5f,
            .edgeA = 0.6f,
            .edgeB = -0.8f,
            .edgeC = 2.0f,
            .next = 8,
            .previous = 6,
            .section = 7,
            .sideLink0 = 1000,
            .sideLink1 = 2000,
            .stepLength = 3,
            .runAhead = 255,
            .padding = 0};
}

// Loading into a SampleNode copy shows that y, slope and edgeC come back as 0 rather than keeping
// their earlier values. A 29-byte span is refused, and CopyFrom matches the source byte for byte,
// padding included.
TEST(RacingLineNodeTest, TheArchiveFormCarriesPositionSpeedHeadingAndLinks)
{
    const RacingLineNode node = SampleNode();
    std::vector<uint8_t> bytes;
    node.Store(bytes);
    ASSERT_EQ(bytes.size(), RacingLineNode::kArchiveSize);
    EXPECT_EQ(std::bit_cast<float>(LoadLe32(&bytes[4])), 100.5f) << "z second";
    EXPECT_EQ(LoadLe16(&bytes[22]), 2000) << "side link 1 before side link 0";
    EXPECT_EQ(LoadLe16(&bytes[24]), 1000);

    RacingLineNode loaded = SampleNode();
    ASSERT_TRUE(loaded.Load(bytes));
    EXPECT_EQ(loaded.x, node.x);
    EXPECT_EQ(loaded.heading, node.heading);
    EXPECT_EQ(loaded.sideLink0, 1000);
    EXPECT_EQ(loaded.runAhead, 255);
    EXPECT_EQ(loaded.y, 0.0f);
    EXPECT_EQ(loaded.slope, 0.0f);
    EXPECT_EQ(loaded.edgeC, 0.0f);
    EXPECT_FALSE(loaded.Load(std::span(bytes).first(29)));

    RacingLineNode copy{};
    copy.CopyFrom(node);
    EXPECT_EQ(std::memcmp(&copy, &node, sizeof node), 0);
}

// Truncation toward zero turns -308.5 into -308, where rounding down would give -309. The heading
// is 1.5 × 4096 / 2π ≈ 977.8, stored as 977.
TEST(RacingLineNodeTest, TheCompactFormTruncatesTowardZero)
{
    std::vector<uint8_t> bytes;
    SampleNode().StoreCompact(bytes);
    ASSERT_EQ(bytes.size(), RacingLineNode::kCompactSize);
    EXPECT_EQ(static_cast<int16_t>(LoadLe16(&bytes[0])), -308) << "-12.34 x 25 = -308.5";
    EXPECT_EQ(LoadLe16(&bytes[2]), 2512) << "100.5 x 25";
    EXPECT_EQ(LoadLe16(&bytes[4]), 977) << "1.5 rad in 4096ths of a turn";
    EXPECT_EQ(LoadLe16(&bytes[6]), 8000) << "31.25 x 256";
    EXPECT_EQ(LoadLe16(&bytes[8]), 8) << "then the links";
    EXPECT_EQ(LoadLe16(&bytes[20]), 255);
}

// Random bytes still decode. The offsets: linkLimit at 6; 52-byte nodes from 552, with runAhead 48
// bytes into each; two-byte start slot nodes from 249780; and the head from 249920, with
// lineOffset[2] 72 bytes into it.
TEST(RacingLineFileTest, AnyImageReadsAndWritesBackByteForByte)
{
    std::vector<uint8_t> file(kRacingLineFileSize + 9);
    std::mt19937 random(7);
    for (uint8_t& byte : file)
    {
        byte = static_cast<uint8_t>(random());
    }
    const auto line = std::make_unique<RacingLine>();
    StandingsHeadRecord head;
    ASSERT_TRUE(DecodeRacingLineFile(file, *line, head));
    file.resize(kRacingLineFileSize);
    EXPECT_TRUE(EncodeRacingLineFile(*line, head) == file) << "bytes after the image are dropped";

    // The fields land at the image's offsets.
    EXPECT_EQ(line->linkLimit, LoadLe16(&file[6]));
    EXPECT_EQ(line->nodes[4749].runAhead, LoadLe16(&file[552 + 4749 * 52 + 48]));
    EXPECT_EQ(line->startSlots.node[69], LoadLe16(&file[249780 + 2 * 69]));
    EXPECT_EQ(std::bit_cast<uint32_t>(head.lineOffset[2]), LoadLe32(&file[249920 + 72]));
}

// Dropping the last byte makes the decode fail and leaves the 5-node line as it was.
TEST(RacingLineFileTest, AShortFileChangesNothing)
{
    const auto ring = MakeRingLine(12);
    StandingsHeadRecord head;
    std::vector<uint8_t> file = EncodeRacingLineFile(*ring, head);
    file.pop_back();
    const auto line = MakeRingLine(5);
    EXPECT_FALSE(DecodeRacingLineFile(file, *line, head));
    EXPECT_EQ(line->nodeCount, 5);
}

// Names the test and holds the single change that turns a usable ring line unusable.
struct Damage
{
    const char* name;
    std::function<void(RacingLine&, StandingsHeadRecord&)> apply;
};

class UnusableLineTest : public ::testing::TestWithParam<Damage>
{
};

// The undamaged 40-node ring must pass first, so each refusal comes from its damage alone.
TEST_P(UnusableLineTest, IsRefused)
{
    const auto line = MakeRingLine(40);
    StandingsHeadRecord head;
    ASSERT_TRUE(IsUsableRacingLine(*line, head));
    GetParam().apply(*line, head);
    EXPECT_FALSE(IsUsableRacingLine(*line, head));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, UnusableLineTest,
    ::testing::Values(
        Damage{"MoreNodesThanTheLineHolds",
               [](RacingLine& l, StandingsHeadRecord&) { l.nodeCount = l.linkLimit = 4751; }},
        Damage{"NoMainLap", [](RacingLine& l, StandingsHeadRecord&) { l.pitLaneFirstNode = 0; }},
        Damage{"PitLaneEndsBeforeItBegins",
               [](RacingLine& l, StandingsHeadRecord&) { l.pitLaneEndNode = 39; }},
        Damage{"LinkLimitBeyondTheNodes",
               [](RacingLine& l, StandingsHeadRecord&) { l.linkLimit = 41; }},
        Damage{"MainLapLongerThanTheAidTable", [](RacingLine& l, StandingsHeadRecord&)
               { l.nodeCount = l.linkLimit = l.pitLaneEndNode = l.pitLaneFirstNode = 801; }},
        Damage{"NextLinkOutsideTheLine",
               [](RacingLine& l, StandingsHeadRecord&) { l.nodes[7].next = 40; }},
        Damage{"MainLapLinkToNowhere", [](RacingLine& l, StandingsHeadRecord&)
               { l.nodes[3].previous = RacingLine::kNoNode; }},
        Damage{"NoGripFactor", [](RacingLine& l, StandingsHeadRecord&) { l.gripFactor = 0.0f; }},
        Damage{"TooManyCameras", [](RacingLine& l, StandingsHeadRecord&) { l.tvCameraCount = 41; }},
        Damage{"TooManyStartSlots",
               [](RacingLine& l, StandingsHeadRecord&) { l.startSlots.count = 71; }},
        Damage{"StartSlotOffTheLine",
               [](RacingLine& l, StandingsHeadRecord&) { l.startSlots.node[2] = 40; }},
        Damage{"PracticeSlotBeyondTheSlots",
               [](RacingLine& l, StandingsHeadRecord&) { l.startSlots.firstPracticeSlot = 3; }},
        Damage{"TimingNodeOffTheLine",
               [](RacingLine& l, StandingsHeadRecord&) { l.timingNodes[1] = 40; }},
        Damage{"FinishZoneOffTheMainLap",
               [](RacingLine& l, StandingsHeadRecord&) { l.finishZoneLast = 40; }},
        Damage{"NoSuchSpeedTrapLine",
               [](RacingLine&, StandingsHeadRecord& h) { h.speedTrapLine = 3; }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

// Four extra nodes: 41 has no next and 42 no previous, which are branches that may end. A side
// link of 60000, beyond the limit of 44, is accepted as no link.
TEST(UsableLineTest, BranchesMayEndAndLinksOutsideTheLimitAreNoLinks)
{
    const auto line = MakeRingLine(40);
    line->nodeCount = 44;
    line->linkLimit = 44;
    line->pitLaneEndNode = 42;
    line->nodes[41].next = RacingLine::kNoNode;
    line->nodes[42].previous = RacingLine::kNoNode;
    line->nodes[5].sideLink1 = 60000;
    EXPECT_TRUE(IsUsableRacingLine(*line, StandingsHeadRecord{}));
}

// Loading the current circuit's line from plain files (no data archive), with the messages the
// player is shown.
class LoadRacingLineTest : public ::testing::Test
{
protected:
    // Collect is a static function, so the messages land in a static vector. The destructor puts
    // back the earlier sink and empties the vector for the next test.
    LoadRacingLineTest() { previousSink_ = SetMessageSink(&Collect); }
    ~LoadRacingLineTest() override
    {
        SetMessageSink(previousSink_);
        messages_.clear();
    }
    static void Collect(std::string_view text) { messages_.emplace_back(text); }

    void WriteLine(const std::string& name, const RacingLine& line, float lineZ = 0.0f)
    {
        StandingsHeadRecord head;
        head.lineZ[0] = {lineZ, lineZ};
        directory_.WriteFile(name, AsString(EncodeRacingLineFile(line, head)));
    }

    TestDirectory directory_;
    std::unique_ptr<RaceContext> context_ = std::make_unique<RaceContext>("records.cpr");
    static inline std::vector<std::string> messages_;
    MessageSink previousSink_ = nullptr;
};

TEST_F(LoadRacingLineTest, ReadsTheClassFileItsTimingLinesAndTheNodesPerUnitOfItsLap)
{
    auto ring = MakeRingLine(24);
    for (RacingLineNode& node : ring->nodes)
    {
        node.stepLength = 3;  // four line units from node to node
    }
    WriteLine("Streckendaten/Oval1.wgf", *ring, 7.0f);
    context_->current.circuitName = "Oval";
    context_->current.bikeClass = BikeClass::Class250;
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(context_->race.nodeCount, 24);
    EXPECT_EQ(context_->standings.head.lineZ[0][1], 7.0f);
    EXPECT_EQ(context_->attrition.Pace().NodeScale(), 0.25f)
        << "the pace's node gaps scaled to the lap";
}

// Difficulty 2 reads digit 4, so the 30-node Oval4 is chosen over the 24-node Oval1.
TEST_F(LoadRacingLineTest, TheHardestLevelRidesLinesOfItsOwn)
{
    WriteLine("Streckendaten/Oval1.wgf", *MakeRingLine(24));
    WriteLine("Streckendaten/Oval4.wgf", *MakeRingLine(30));
    context_->current.circuitName = "Oval";
    context_->current.bikeClass = BikeClass::Class250;
    context_->current.difficulty = 2;
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(context_->race.nodeCount, 30);
}

// Class 3 reads file digit 2, and afterwards the context's class is stored as Class500.
TEST_F(LoadRacingLineTest, ClassThreeIsReadAsTwoAndKeptSo)
{
    WriteLine("Streckendaten/Oval2.wgf", *MakeRingLine(26));
    context_->current.circuitName = "Oval";
    context_->current.bikeClass = static_cast<BikeClass>(3);
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(context_->race.nodeCount, 26);
    EXPECT_EQ(context_->current.bikeClass, BikeClass::Class500);
}

// With no .wgf file, Streckendaten/Oval/Oval1.weg is read; its name carries the class digit 1, not
// the difficulty's 4.
TEST_F(LoadRacingLineTest, TheCircuitFolderStandsInWithoutTheDifficulty)
{
    WriteLine("Streckendaten/Oval/Oval1.weg", *MakeRingLine(28));
    context_->current.circuitName = "Oval";
    context_->current.bikeClass = BikeClass::Class250;
    context_->current.difficulty = 2;
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(context_->race.nodeCount, 28);
}

// The context's starting class reads digit 0. next = 500 leads off the 24-node line, so the file
// is refused as if absent and the load fails. A usable Oval0.weg in the circuit folder then loads.
TEST_F(LoadRacingLineTest, ADamagedFileCountsAsMissing)
{
    auto damaged = MakeRingLine(24);
    damaged->nodes[3].next = 500;
    WriteLine("Streckendaten/Oval0.wgf", *damaged);
    context_->current.circuitName = "Oval";
    ASSERT_FALSE(context_->LoadRacingLine(nullptr));

    WriteLine("Streckendaten/Oval/Oval0.weg", *MakeRingLine(22));
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(context_->race.nodeCount, 22);
}

// A good load comes first, then gripFactor is set by hand to 2. A 5-byte file and an unknown
// circuit each fail with one message naming the .wgf path. The line, its 0 grip offset and the
// head's 3 all stay as they were.
TEST_F(LoadRacingLineTest, WithoutAUsableFileTheLineStaysAsItWas)
{
    WriteLine("Streckendaten/Oval0.wgf", *MakeRingLine(24), 3.0f);
    context_->current.circuitName = "Oval";
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    context_->race.gripFactor = 2.0f;

    EXPECT_TRUE(messages_.empty());
    directory_.WriteFile("Streckendaten/Oval0.wgf", "short");
    EXPECT_FALSE(context_->LoadRacingLine(nullptr));
    context_->current.circuitName = "Elsewhere";
    EXPECT_FALSE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(messages_,
              (std::vector<std::string>{"DAFile -> Unable to open Streckendaten/Oval0.wgf",
                                        "DAFile -> Unable to open Streckendaten/Elsewhere0.wgf"}))
        << "the circuit is refused aloud";
    EXPECT_EQ(context_->race.nodeCount, 24);
    EXPECT_EQ(context_->race.gripOffset, 0.0f) << "not derived again";
    EXPECT_EQ(context_->standings.head.lineZ[0][0], 3.0f);
}

TEST_F(LoadRacingLineTest, GripFactorGivesTheGripOffset)
{
    context_->current.circuitName = "Oval";
    for (const auto& [factor, offset] :
         {std::pair{1.0f, 0.0f}, std::pair{1.2f, 0.1f}, std::pair{0.8f, -0.125f}})
    {
        auto line = MakeRingLine(24);
        line->gripFactor = factor;
        WriteLine("Streckendaten/Oval0.wgf", *line);
        ASSERT_TRUE(context_->LoadRacingLine(nullptr));
        EXPECT_NEAR(context_->race.gripOffset, offset, 1e-6f) << "grip factor " << factor;
    }
}

// The file holds y = 4 for camera 19 and each load reads it afresh, so two loads in a row both
// give 5.
TEST_F(LoadRacingLineTest, OneCircuitRaisesItsLowCamera)
{
    auto line = MakeRingLine(24);
    line->tvCameras[19].y = 4.0f;
    WriteLine("Streckendaten/Sentul0.wgf", *line);
    context_->current.circuitName = "Sentul";
    context_->current.circuitIndex = CircuitId::Sentul;
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(context_->race.tvCameras[19].y, 5.0f);
    ASSERT_TRUE(context_->LoadRacingLine(nullptr));
    EXPECT_EQ(context_->race.tvCameras[19].y, 5.0f) << "raised once per load";
}
}  // namespace
