// The demo installation's race files through the game's own readers: every file read as the
// game reads it and written back by the game's layouts gives the kit's bytes again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/RiderLiveries.h"
#include "app/world/ObjectFileImage.h"
#include "content/FieldTables.h"
#include "core/archive/CprArchive.h"
#include "core/archive/DAFile.h"
#include "core/files/FileSystem.h"
#include "core/util/LittleEndian.h"
#include "core/world/MeshRecords.h"
#include "core/world/Region.h"
#include "frontend/season/CircuitStems.h"
#include "kit/race/CircuitGenerator.h"
#include "kit/race/ClassSetups.h"
#include "kit/race/DemoRace.h"
#include "kit/race/DemoRiders.h"
#include "race/BikeSetupImage.h"
#include "race/RaceContext.h"
#include "race/RacingLineFile.h"
#include "race/RiderProfileFile.h"
#include "race/collision/CollisionModel.h"
#include "setup/GearboxTable.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"
#include "toolkit/CircuitTexts.h"

namespace
{
// The three classes every class loop below walks, in this order; ToIndex of each picks the class's
// entry in per-class tables and file names.
constexpr BikeClass kClasses[] = {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500};

// Each test gets its own copy of the demo installation and opens its three archives by paths
// relative to the working directory, so the copy must be where those paths lead.
class DemoRaceFilesTest : public ::testing::Test
{
protected:
    // The copy must come first: the archives opened next are read from it. A failed ASSERT here
    // ends SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CopyDemoInstallation(directory_.path(), error)) << error;
        ASSERT_TRUE(data_.Open("archives/data.cpr", false));
        ASSERT_TRUE(objects_.Open("archives/objects.cpr", false));
        ASSERT_TRUE(menu_.Open("archives/english/menu.cpr", false));
        context_->current.circuitName = kit::kDemoRaceCircuitName;
    }

    // A missing member gives an empty vector instead of stopping the test, so byte comparisons
    // against it fail and callers can check for empty themselves.
    static std::vector<uint8_t> Member(CprArchive& archive, const std::string& name)
    {
        return ReadWholeIfPresent(&archive, name).value_or(std::vector<uint8_t>());
    }

    // Declared before the archives and the context, so it is built first and, as members are
    // destroyed in reverse order, torn down after everything that reads from its copy.
    TestDirectory directory_;
    CprArchive data_;
    CprArchive objects_;
    CprArchive menu_;
    // The record table path is relative, so SaveRecords in the record table test writes into the
    // copy's tempdaten folder.
    std::unique_ptr<RaceContext> context_ = std::make_unique<RaceContext>("tempdaten/system.cpr");
};

// Each class is loaded at levels 0 and 2; the line is re-encoded and compared with the archive
// member it came from.
TEST_F(DemoRaceFilesTest, EveryClassAndLevelLoadsItsLineByteForByte)
{
    for (const BikeClass bikeClass : kClasses)
    {
        for (const uint32_t difficulty : {0u, 2u})
        {
            context_->current.bikeClass = bikeClass;
            context_->current.difficulty = difficulty;
            ASSERT_TRUE(context_->LoadRacingLine(&data_));
            // The file number is the class index, plus 3 at level 2. For example, index 1 at level
            // 2 reads ShahAlam4.wgf.
            const std::string name =
                "Streckendaten/ShahAlam" +
                std::to_string(ToIndex(bikeClass) + (difficulty == 2 ? 3 : 0)) + ".wgf";
            // Vector equality compares both size and every byte, so a longer or shorter encoding
            // fails too.
            EXPECT_TRUE(EncodeRacingLineFile(context_->race, context_->standings.head) ==
                        Member(data_, name))
                << name;
        }
    }
    // Only the last load is checked here: it shows the comparison above ran on a line with nodes
    // rather than on an empty one.
    EXPECT_GT(context_->race.nodeCount, 0);
}

// Every circuit of the calendar and the network list, as the game loads it: a lap as long as
// its information page says, a pit lane with its entry and a box per rider, trackside cameras
// near every stretch of the lap and of the pit lane, a top-speed reference that a 500 passes
// 250 km/h towards, and the computer riders' gearing fitted to it.
TEST_F(DemoRaceFilesTest, EveryCircuitHasItsLengthPitLaneCamerasAndTopSpeedReference)
{
    std::vector<uint8_t> texts = Member(data_, "MainMenu/streckendaten.txt");
    ASSERT_FALSE(texts.empty());
    // A terminating zero is appended but left outside the range handed to the parser, which stops
    // at the byte before it.
    texts.push_back(0);
    auto table = std::make_unique<CircuitTextTable>();
    auto* begin = reinterpret_cast<char*>(texts.data());
    ParseCircuitTexts(begin, begin + texts.size() - 1, *table);
    // Squared reach of 250 m, so the check compares squared distances and needs no square root.
    constexpr float kCameraReachSq = 250.0f * 250.0f;
    // For each class, the number of circuits on which the fitted gearing ends in the Normal
    // top-speed state.
    std::array<uint32_t, kBikeClassCount> normal{};
    for (size_t circuit = 0; circuit < kCircuitCount; ++circuit)
    {
        const std::string name(CircuitStem(static_cast<CircuitId>(circuit)));
        context_->current.circuitName = name;
        for (const BikeClass bikeClass : kClasses)
        {
            SCOPED_TRACE(name + " class " + std::to_string(ToIndex(bikeClass)));
            context_->current.bikeClass = bikeClass;
            ASSERT_TRUE(context_->LoadRacingLine(&data_));
            const RacingLine& line = context_->race;
            // Nodes below the pit lane's first node form the lap; from it up to pitLaneEndNode
            // lies the pit lane.
            const uint16_t lap = line.pitLaneFirstNode;
            // Every node a rider's progress can stand on, the lap's and the pit lane's, has a
            // trackside camera near it.
            double length = 0.0;
            // Cameras are checked on every node, but length is summed only over lap nodes. Each
            // lap node adds the flat x-z distance to its next node, so height is ignored.
            for (uint16_t node = 0; node < line.pitLaneEndNode; ++node)
            {
                const RacingLineNode& a = line.nodes[node];
                const uint8_t camera = line.tvCameraByNode[node];
                // Asserted before tvCameras is indexed, so a bad camera index stops this class
                // before anything is read past the camera table.
                ASSERT_LT(camera, line.tvCameraCount) << "node " << node;
                const float dx = line.tvCameras[camera].x - a.x;
                const float dz = line.tvCameras[camera].z - a.z;
                EXPECT_LT(dx * dx + dz * dz, kCameraReachSq) << "node " << node;
                if (node < lap)
                {
                    const RacingLineNode& b = line.nodes[a.next];
                    length += std::hypot(b.x - a.x, b.z - a.z);
                }
            }
            // Allowed 1% off the information page; a 4423 m lap may be off by about 44 m.
            EXPECT_NEAR(length, table->at(circuit).lengthMetres, 0.01 * length);

            EXPECT_LT(lap, line.pitLaneEndNode);
            // The first timing node must lie on the lap, not in the pit lane.
            EXPECT_LT(line.timingNodes[0], lap);
            const StartSlots& slots = line.startSlots;
            // The slots from firstPracticeSlot to the end give one pit box per rider, and each one
            // must stand on a pit lane node.
            EXPECT_EQ(slots.count - slots.firstPracticeSlot, kRiderCount);
            for (uint16_t slot = slots.firstPracticeSlot; slot < slots.count; ++slot)
            {
                EXPECT_GE(slots.node[slot], lap);
                EXPECT_LT(slots.node[slot], line.pitLaneEndNode);
            }
            EXPECT_EQ(line.lineConstant, 65.0f);
            if (bikeClass == BikeClass::Class500)
            {
                EXPECT_GT(line.telemetryLimit, 250.0f);
            }
            // The computer riders' gearing fitted to the circuit meets its reference.
            BikeSetup fitted = kit::ClassStandardSetup(bikeClass);
            GearboxTable gearbox;
            gearbox.Init(bikeClass, line.telemetryLimit, line.lineConstant);
            gearbox.AutoSelectGearing(fitted);
            gearbox.InitForPlayer(bikeClass, fitted, line.telemetryLimit);
            normal[ToIndex(bikeClass)] += gearbox.topSpeedState() == TopSpeedState::Normal ? 1 : 0;
        }
    }
    for (const BikeClass bikeClass : kClasses)
    {
        std::printf("class %zu: fitted gearing normal on %u of %zu circuits\n", ToIndex(bikeClass),
                    normal[ToIndex(bikeClass)], kCircuitCount);
        // At least three quarters, rounded down by integer division: with 16 circuits, 12 must be
        // Normal.
        EXPECT_GE(normal[ToIndex(bikeClass)], kCircuitCount * 3 / 4) << ToIndex(bikeClass);
    }
}

// Profiles are loaded per class and re-encoded. They are compared with the installation copy's
// loose file, read by relative path rather than from an archive.
TEST_F(DemoRaceFilesTest, RiderDataLoadsByteForByte)
{
    for (const BikeClass bikeClass : kClasses)
    {
        context_->current.bikeClass = bikeClass;
        ASSERT_TRUE(context_->LoadRiderProfiles());
        EXPECT_EQ(context_->race.riderCount, 26);
        const std::optional<std::vector<uint8_t>> file =
            files::ReadAll("Bikedaten/Fahrerdaten" + std::to_string(ToIndex(bikeClass)) + ".tst");
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(EncodeRiderProfiles(context_->riderProfiles) == *file);
    }
}

TEST_F(DemoRaceFilesTest, ClassSetupsLoadByteForByte)
{
    const char* texts[] = {"125", "250", "500"};
    for (const BikeClass bikeClass : kClasses)
    {
        // The class set-ups come from the language menu archive. Bike 25, the last of 26, is the
        // one whose encoded set-up is compared.
        ASSERT_TRUE(context_->LoadClassBikeSetups(&menu_, bikeClass));
        const std::vector<uint8_t> file =
            Member(menu_, std::string("Raddaten/") + texts[ToIndex(bikeClass)] + "Std.rdf");
        const BikeSetupImage loaded = EncodeBikeSetup(context_->bikes[25].setup);
        // The four-iterator std::equal also fails when the lengths differ.
        EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), file.begin(), file.end()));
    }
}

TEST_F(DemoRaceFilesTest, TheRecordTableReadsAndWritesBackUnchanged)
{
    const std::string before = directory_.ReadFile("tempdaten/system.cpr");
    // The copied record table must have exactly the size the game expects before the save.
    ASSERT_EQ(before.size(), CircuitRecords::kFileSize);
    // Saving with nothing changed must leave the file byte-for-byte the same.
    EXPECT_TRUE(context_->race.SaveRecords());
    EXPECT_EQ(directory_.ReadFile("tempdaten/system.cpr"), before);
}

TEST_F(DemoRaceFilesTest, TheGroundModelLoadsWithTheGeneratedTriangles)
{
    std::vector<uint8_t> image = Member(objects_, "objekte/kolision/ShahAlam_Collision.4co");
    ASSERT_FALSE(image.empty());
    const TrackCollisionModel* model =
        RelocateTrackCollisionImage(image.data(), static_cast<uint32_t>(image.size()));
    ASSERT_NE(model, nullptr);

    std::string error;
    const auto circuit = kit::GenerateCircuit(kit::DemoCircuitShape(), BikeClass::Class125, error);
    ASSERT_TRUE(circuit.has_value()) << error;
    // The ground from the generator for the demo shape must match the archive's model one record
    // for one triangle.
    ASSERT_EQ(model->recordCount, circuit->ground.size());
    // Records follow a 4-byte head and take 56 bytes each. The surface sits at byte 0, the three
    // neighbour words at bytes 20, 24 and 28, and 24 bytes of corners at byte 32.
    const uint8_t* records = image.data() + 4;
    for (size_t t = 0; t < circuit->ground.size(); ++t)
    {
        const kit::TrackTriangle& triangle = circuit->ground[t];
        const uint8_t* record = records + 56 * t;
        ASSERT_EQ(LoadLe32(record), triangle.surface);
        for (size_t edge = 0; edge < 3; ++edge)
        {
            const int32_t neighbour = triangle.neighbours[edge];
            // A neighbour is stored as its record's offset from the image start, or 0 when there
            // is none. For example, neighbour 2 is 4 + 56 × 2 = 116.
            ASSERT_EQ(LoadLe32(record + 20 + 4 * edge),
                      neighbour < 0 ? 0u : 4 + 56 * static_cast<uint32_t>(neighbour));
        }
        ASSERT_EQ(std::memcmp(record + 32, triangle.corners.data(), 24), 0);
    }
}

// The points of a ".4do" file of the objects archive, each moved by the offset, through the
// object world's own reading; ready is false when the file cannot be read.
struct ObjectPoints
{
    // False unless the member was read, region memory was reserved and the mesh relocated.
    bool ready = false;
    std::vector<Vector3> points;
    // Points into the region copy's vertices and BSP root, so the offset applied to points is not
    // applied to the body.
    CollisionBody body{};  // the file as a collision body
};

// The member is copied into memory allocated from the region and relocated there as a collision
// mesh. Its vertex positions are then collected with the offset added.
ObjectPoints ReadObjectPoints(CprArchive& archive, const std::string& name,
                              const Vector3& offset = {})
{
    ObjectPoints read;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeIfPresent(&archive, name);
    if (!bytes || !region::Reserve())
    {
        return read;
    }
    const auto size = static_cast<uint32_t>(bytes->size());
    auto* image = static_cast<uint8_t*>(region::Address(region::Allocate(size)));
    std::memcpy(image, bytes->data(), size);
    const std::optional<MeshImage> mesh = RelocateMeshImage(image, size, MeshUse::Collision);
    if (!mesh)
    {
        return read;
    }
    // The vertex count comes from the byte size of the vertex block.
    const uint32_t count = mesh->vertexBytes / sizeof(MeshVertex);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector3& p = mesh->vertices[i].position;
        read.points.push_back({p.x + offset.x, p.y + offset.y, p.z + offset.z});
    }
    read.body.vertexCount = static_cast<int32_t>(count);
    read.body.vertices.set(mesh->vertices);
    read.body.nodes.set(mesh->bspRoot);
    read.ready = true;
    return read;
}

// The collision body every machine carries holds every class's machine at every level of
// detail with the rider seated on it, as the loader hangs the figure's parts from the body.
TEST_F(DemoRaceFilesTest, TheBikeCollisionBodyHoldsEveryMachineWithItsRiderSeated)
{
    const ObjectPoints collision =
        ReadObjectPoints(objects_, std::string(content::kBikeCollisionBody));
    ASSERT_TRUE(collision.ready);
    const std::optional<BikeCollisionModel> model = BikeCollisionModel::FromBody(collision.body);
    ASSERT_TRUE(model.has_value());
    // A failed ASSERT inside the lambda only returns from the lambda, so the loops go on checking
    // the remaining parts after a failure.
    const auto expectHeld = [&](const std::string& name, const Vector3& offset = {})
    {
        const ObjectPoints part = ReadObjectPoints(objects_, name, offset);
        ASSERT_TRUE(part.ready) << name;
        for (const Vector3& p : part.points)
        {
            ASSERT_TRUE(model->Contains({p.x, p.y, p.z}))
                << name << " (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    };
    // For every class, make slot and detail level, the rear wheel, front wheel and body levels
    // must lie inside the body. The cockpit is checked once per slot.
    for (const BikeClass bikeClass : kClasses)
    {
        for (uint32_t slot = 0; slot < content::kMakeSlots; ++slot)
        {
            for (uint32_t detail = 0; detail < content::kModelDetails; ++detail)
            {
                for (const auto& levels : {content::RearWheelLevels(bikeClass, slot, detail),
                                           content::FrontWheelLevels(bikeClass, slot, detail),
                                           content::BodyLevels(bikeClass, slot, detail)})
                {
                    for (const content::ModelLevel& level : levels)
                    {
                        expectHeld(level.name);
                    }
                }
            }
            expectHeld(content::CockpitModel(bikeClass, slot).name);
        }
    }
    // Each figure part hangs at its parent's position plus its joint offset, and the hip hangs at
    // its offset from the origin. A parent's joint must come before its children's, or the child
    // reads the zero the array starts with.
    std::array<Vector3, content::kFigureParts> hung{};
    for (const content::FigureJoint& joint : content::FigureJoints())
    {
        const Vector3 from = joint.part == content::kHip ? Vector3{} : hung[joint.parent];
        hung[joint.part] = {from.x + joint.offset.x, from.y + joint.offset.y,
                            from.z + joint.offset.z};
        for (uint32_t detail = 0; detail < content::kModelDetails; ++detail)
        {
            expectHeld(content::FigureFirstLevel(joint.part, detail).name, hung[joint.part]);
        }
    }
}

// The class set-ups give believable machines whose engines pull from a low peak up to their
// limit, where sixth gear meets the top speed.
TEST(ClassSetupTest, EachClassReachesABelievableTopSpeedAtItsEnginesLimit)
{
    // Speeds from TopSpeed are multiplied by 3.6 before checking these km/h bounds; 80 m/s gives
    // 288 km/h, just under the 500's lowest bound.
    const struct
    {
        BikeClass bikeClass;
        double lowest, highest;  // km/h
    } cases[] = {{BikeClass::Class125, 195, 225},
                 {BikeClass::Class250, 240, 270},
                 {BikeClass::Class500, 290, 320}};
    for (const auto& c : cases)
    {
        const BikeSetup setup = kit::ClassStandardSetup(c.bikeClass);
        EXPECT_TRUE(IsRideableSetup(setup));
        const double top = kit::TopSpeed(setup);
        EXPECT_GE(top * 3.6, c.lowest);
        EXPECT_LE(top * 3.6, c.highest);
        // Gear index 5 is the sixth gear. At top speed it must turn within 5% of the engine's
        // limit.
        EXPECT_NEAR(kit::EngineSpeedInGear(setup, 5, top), setup.maxEngineSpeed,
                    0.05 * setup.maxEngineSpeed);

        auto bike = std::make_unique<BikeRecord>();
        bike->setup = setup;
        CurrentRace race;
        race.bikeClass = c.bikeClass;
        bike->InitPhysics(0, race);
        // The curve has one entry per 100 rpm: 12000 rpm reads entry 120.
        const auto power = [&](float rpm)
        { return bike->engineCurve[static_cast<size_t>(rpm / 100.0f)]; };
        EXPECT_LT(bike->peakTorqueRpm, 0.8f * setup.maxEngineSpeed);
        EXPECT_GT(power(setup.maxEngineSpeed), 0.85f * power(bike->peakTorqueRpm));
        EXPECT_LT(bike->engineCurve.back(), 0.0f) << "the curve turns negative";
        // √1.8 ≈ 1.342 times the scale must pass the engine's limit and stay under 19900. A scale
        // of 10000, for example, gives about 13416 rpm.
        EXPECT_GT(std::sqrt(1.8f) * setup.rpmScale, setup.maxEngineSpeed) << "revs to its limit";
        EXPECT_LT(std::sqrt(1.8f) * setup.rpmScale, 19900.0f) << "within the curve";
    }
}

TEST(DemoRiderTest, EveryClassHasTwentySixDistinctRidersWithinTheRanges)
{
    for (const BikeClass bikeClass : kClasses)
    {
        // Each profile must survive Store then Load unchanged in its pace, performance, launch and
        // range figures. Its shown name and number then go into lists that are sorted so
        // adjacent_find catches any duplicate.
        const std::vector<RiderProfile> riders = kit::DemoRiderProfiles(bikeClass);
        ASSERT_EQ(riders.size(), kRiderCount);
        std::vector<std::string> names;
        std::vector<uint8_t> numbers;
        for (const RiderProfile& rider : riders)
        {
            RiderProfile loaded;
            std::array<uint8_t, RiderProfile::kStoredSize> stored{};
            rider.Store(stored);
            loaded.Load(stored);
            EXPECT_EQ(loaded.paceBase, rider.paceBase) << "within the range, kept";
            EXPECT_EQ(loaded.performance, rider.performance);
            EXPECT_EQ(loaded.launchFactor, rider.launchFactor);
            EXPECT_EQ(loaded.rangeBase, rider.rangeBase);
            loaded.TakeStoredForClass(bikeClass);
            names.push_back(loaded.ShownName());
            numbers.push_back(rider.racingNumber);
        }
        std::sort(names.begin(), names.end());
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
        // The number a rider's default livery paints on his machine.
        FillDefaultLiveries();
        for (size_t rider = 0; rider < kDefaultLiveriesPerClass; ++rider)
        {
            EXPECT_EQ(riders[rider].racingNumber,
                      g_riderLiveries[ToIndex(bikeClass)][rider].startNumber);
        }
    }
}
}  // namespace
