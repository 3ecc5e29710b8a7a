/*
 * Builds the demo race archives once per test program, mounts them into the global archive
 * pointers, and sets up the render device, the race and its content for each test. Mount either
 * points every slot at the shared archive or, for the one archive a MemberChange names, repacks
 * that archive with the member dropped or replaced into the test's own folder and mounts that
 * copy. Load, AimCamera and DrawFrame all reach through content_, so PrepareRace must come first.
 * DumpScene turns the scene tree, riders, weather tuning and a sample of the racing line into
 * text, and HashText reduces that text to one number.
 */
#include "tests/content/ContentFixture.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "app/archive/ArchiveSet.h"
#include "app/device/RenderDevice.h"
#include "app/game/RiderLiveries.h"
#include "core/archive/DAFile.h"
#include "core/world/Region.h"
#include "core/world/WorldObject.h"
#include "kit/CprWriter.h"
#include "sound/SoundManager.h"
#include "tests/content/DemoRaceStage.h"

namespace
{
namespace fs = std::filesystem;

// A member's name and its bytes as a reader gets them.
using Members = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Ties an archive kind to its file name and to the global pointer that Mount sets for it.
struct ArchiveSlot
{
    ContentArchive kind;
    const char* file;
    CprArchive** slot;
};

// Path and the per-kind arrays index this table by the enum's value, so the entries must stay in
// ContentArchive's order.
constexpr ArchiveSlot kArchiveSlots[] = {
    {ContentArchive::Objects, "objects.cpr", &g_archiveObjects},
    {ContentArchive::Textures, "textures.cpr", &g_archiveTextures},
    {ContentArchive::Menu, "menu.cpr", &g_archiveMenu},
    {ContentArchive::Data, "data.cpr", &g_archiveData},
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

// The demo archives, built, written and mounted once per test program: a test mounts only an
// archive it changes, written into its own folder.
class BuiltArchives
{
public:
    // mkdtemp replaces the XXXXXX in place, so the pattern string itself becomes the folder's
    // name; failures are only reported through EXPECT and do not stop the build.
    explicit BuiltArchives(const std::string& scratch)
    {
        std::string error;
        const DemoRaceArchives built = BuildDemoRaceArchives(scratch, error);
        EXPECT_TRUE(error.empty()) << error;
        std::string pattern = (fs::temp_directory_path() / "zarvo-race-archives-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        WriteBytes(Path(ContentArchive::Objects), built.objects);
        WriteBytes(Path(ContentArchive::Textures), built.textures);
        WriteBytes(Path(ContentArchive::Menu), built.menu);
        WriteBytes(Path(ContentArchive::Data), built.data);
    }
    // As the single instance lives in a function-local static, this runs at program exit and
    // removes every archive written here, ignoring any error.
    ~BuiltArchives()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    BuiltArchives(const BuiltArchives&) = delete;
    BuiltArchives& operator=(const BuiltArchives&) = delete;

    std::string Path(ContentArchive kind) const
    {
        return folder_ + "/" + kArchiveSlots[static_cast<size_t>(kind)].file;
    }

    // The archive as every test that leaves it unchanged mounts it.
    CprArchive& Unchanged(ContentArchive kind)
    {
        // Opened on first use and kept, so every test that leaves this kind unchanged shares one
        // open archive.
        std::unique_ptr<CprArchive>& archive = unchanged_[static_cast<size_t>(kind)];
        if (!archive)
        {
            archive = std::make_unique<CprArchive>();
            EXPECT_TRUE(archive->Open(Path(kind), true));
        }
        return *archive;
    }

    // The archive's members, read once.
    const Members& MembersOf(ContentArchive kind)
    {
        // An empty list means not yet read; an archive with no members would be read again on each
        // call.
        Members& members = members_[static_cast<size_t>(kind)];
        if (!members.empty())
        {
            return members;
        }
        CprArchive archive;
        EXPECT_TRUE(archive.Open(Path(kind), true));
        for (const CprEntry& entry : archive.GetEntryList())
        {
            DAFile file(&archive);
            EXPECT_TRUE(file.Open(entry.name));
            std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
            file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
            members.emplace_back(entry.name, std::move(bytes));
        }
        return members;
    }

private:
    std::string folder_;
    std::unique_ptr<CprArchive> unchanged_[std::size(kArchiveSlots)];
    Members members_[std::size(kArchiveSlots)];
};

BuiltArchives& Built(const std::string& scratch)
{
    // Built on the first call with that test's scratch path; the path passed by any later call is
    // ignored.
    static BuiltArchives built(scratch);
    return built;
}

// Lower-cases ASCII letters only, so member names match without regard to case: "Track.DAT" and
// "track.dat" compare equal.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c + 32);
        }
    }
    return folded;
}

// The archive's members again, the changed one left out or replaced.
std::vector<uint8_t> Repack(const Members& members, const MemberChange& change)
{
    // Every member is written back stored, not compressed. A change with no bytes drops the
    // member; otherwise its bytes replace the original. Each member whose folded name matches is
    // affected, and a name that matches none fails the test.
    kit::CprWriter writer;
    std::string error;
    bool found = false;
    for (const auto& [name, original] : members)
    {
        const std::vector<uint8_t>* bytes = &original;
        if (Folded(name) == Folded(change.name))
        {
            found = true;
            if (!change.bytes)
            {
                continue;
            }
            bytes = &*change.bytes;
        }
        EXPECT_TRUE(writer.Add(name, *bytes, kit::MemberStorage::Stored, error)) << error;
    }
    EXPECT_TRUE(found) << change.name;
    return writer.Build();
}

// Writes one line per node (depth, user value, flags, fog colour, placement, texture numbers, then
// each level's distance key), then its children and after them its sub-objects, each one level
// deeper, depth first.
void AppendNode(std::string& out, const WorldObject& node, int depth)
{
    char line[160];
    std::snprintf(line, sizeof line, "%d %u %04x %06x %.3f %.3f %.3f |", depth, node.userValue,
                  node.flags, node.fogColour, node.placement.x, node.placement.y, node.placement.z);
    out += line;
    if (const uint32_t* list = node.textureList.get())
    {
        // The list is read only while the next four bytes lie inside the region, so a list without
        // its end marker stops at the region's edge.
        for (size_t i = 0; region::Contains(list + i, 4) && list[i] != kTextureListEnd; ++i)
        {
            out += " " + std::to_string(list[i]);
        }
    }
    out += " | lod";
    for (const LevelOfDetail* level = &node.firstLevel; level != nullptr; level = level->next.get())
    {
        std::snprintf(line, sizeof line, " %.4g", level->maxDistanceKey);
        out += line;
    }
    out += "\n";
    for (const WorldObject* child = node.firstChild.get(); child != nullptr;
         child = child->nextSibling.get())
    {
        AppendNode(out, *child, depth + 1);
    }
    for (const WorldObject* sub = node.firstSubObject.get(); sub != nullptr;
         sub = sub->nextSibling.get())
    {
        AppendNode(out, *sub, depth + 1);
    }
}
}  // namespace

// Sound is switched off before anything loads, and the render device is brought up on a 640 by
// 480, 16-bit window, which InitScreen must accept with 1.
ContentTest::ContentTest()
{
    g_soundEnabled.store(false);
    FillDefaultLiveries();
    EXPECT_TRUE(window_.Create(640, 480));
    EXPECT_TRUE(g_renderDevice.InitHardware(ZARVO_RENDER_LIBRARY));
    const ScreenMode mode{640, 480, 16, 60, 0};
    EXPECT_EQ(g_renderDevice.InitScreen(window_.RenderTarget(), 0, "", &mode), 1);
    g_renderDevice.SetScreenSize(640, 480);
}

ContentTest::~ContentTest()
{
    // Content is unloaded while the render device still exists, before CleanUp and ShotDown.
    if (content_)
    {
        content_->Unload();
    }
    g_renderDevice.CleanUp();
    g_renderDevice.ShotDown();
    // The archives a changed mount opened die with this fixture, so the globals are cleared to
    // leave no pointer into them for the next test.
    g_archiveObjects = nullptr;
    g_archiveTextures = nullptr;
    g_archiveMenu = nullptr;
    g_archiveData = nullptr;
}

// With no change, or for every kind other than the changed one, the shared archive is mounted.
void ContentTest::Mount(const std::optional<MemberChange>& change)
{
    BuiltArchives& built = Built(directory_.path() + "/scratch");
    for (const ArchiveSlot& archive : kArchiveSlots)
    {
        if (!change || change->archive != archive.kind)
        {
            *archive.slot = &built.Unchanged(archive.kind);
            continue;
        }
        const std::string path = directory_.path() + "/" + archive.file;
        WriteBytes(path, Repack(built.MembersOf(archive.kind), *change));
        archives_.push_back(std::make_unique<CprArchive>());
        // A failed open returns from Mount at once, leaving any later slots unset.
        ASSERT_TRUE(archives_.back()->Open(path, true));
        *archive.slot = archives_.back().get();
    }
}

void ContentTest::PrepareRace(BikeClass bikeClass, Weather weather, uint32_t riders,
                              std::string_view circuit)
{
    // The race reads its system archive from this test's folder.
    race_ = std::make_unique<RaceContext>(directory_.path() + "/system.cpr");
    ASSERT_TRUE(PrepareDemoRace(*race_, bikeClass, weather, riders, circuit)) << circuit;
    content_ = std::make_unique<RaceContent>(g_renderDevice, *race_);
}

bool ContentTest::Load(uint32_t detail)
{
    options_.modelDetail = detail;
    return content_->Load(options_, hooks_);
}

// Example: eye (3,0,0), target the origin: dx = -3, dz = 0, so pitch is 0 and heading is pi/2; x1
// = 0, z1 = -3 and the placement is (0,0,-3). The origin is then seen at Rx Ry (0 - eye) =
// (0,0,3), straight ahead at distance 3.
void ContentTest::AimCamera(const Vector3& eye, const Vector3& target)
{
    // The root (rotation order 2, no bank) turns the world by Rx(pitch) Ry(heading), then
    // takes the turned eye away: a point p is seen at Rx Ry (p - eye).
    WorldObject& root = *content_->Scene().root;
    const float dx = target.x - eye.x;
    const float dy = target.y - eye.y;
    const float dz = target.z - eye.z;
    const float pitch = std::atan2(dy, std::sqrt(dx * dx + dz * dz));
    const float heading = -std::atan2(dx, dz);
    root.angles[0] = pitch;
    root.angles[1] = heading;
    root.angles[2] = 0.0f;
    const float sa = std::sin(pitch);
    const float ca = std::cos(pitch);
    const float sb = std::sin(heading);
    const float cb = std::cos(heading);
    // Ry: x' = cb x + sb z, z' = -sb x + cb z; then Rx: y'' = ca y - sa z', z'' = sa y + ca z'.
    const float x1 = cb * eye.x + sb * eye.z;
    const float z1 = -sb * eye.x + cb * eye.z;
    root.placement = {x1, ca * eye.y - sa * z1, sa * eye.y + ca * z1};
}

FrameView565 ContentTest::DrawFrame()
{
    // Clears to opaque black, draws and flips; Flip hands the frame to the platform, whose last
    // capture is the frame just drawn.
    g_renderDevice.ClearBuffer(3, 0xFF000000);
    g_renderDevice.DrawScene(0);
    g_renderDevice.Flip();
    const CapturedFrame& captured = platform_.Frames().back();
    // The view points into the captured pixels, two bytes per pixel, so a row's stride is twice
    // its width.
    return {captured.pixels.data(), captured.width, captured.height, captured.width * 2};
}

std::string DumpScene(const RaceContent& content, const RaceContext& race)
{
    std::string out;
    if (content.Scene().root != nullptr)
    {
        AppendNode(out, *content.Scene().root, 0);
    }
    char line[160];
    // One line per rider in the current race, with its ground heights, reference triangles and
    // tyre heats.
    for (uint32_t rider = 0; rider < race.current.riderCount; ++rider)
    {
        const BikeRecord& bike = race.bikes[rider];
        std::snprintf(line, sizeof line, "rider %u %.4f %.4f %.4f %u %u %u %.4f %.4f\n", rider,
                      bike.groundHeight, bike.frontGroundHeight, bike.rearGroundHeight,
                      bike.referenceTriangle, bike.frontTriangle, bike.rearTriangle,
                      bike.frontTyreHeat, bike.rearTyreHeat);
        out += line;
    }
    const SurfaceTuning& tuning = content.Scene().parameters.surfaces;
    std::snprintf(line, sizeof line, "weather %.2f %.3f %.6f %.6f %.6f %.2f\n",
                  race.current.trackWetness, tuning.weatherFactor, tuning.class4[2],
                  tuning.class6[2], tuning.classOther[2], tuning.class2Fast[0]);
    out += line;
    const RacingLine& line0 = race.race;
    // Only every 37th node is written, starting at node 0; a node beyond the surface table shows
    // 999.
    for (uint32_t node = 0; node < line0.nodeCount; node += 37)
    {
        const RacingLineNode& n = line0.nodes[node];
        std::snprintf(line, sizeof line, "node %u %.4f %.5f %.5f %.5f %.5f %.3f %u\n", node, n.y,
                      n.slope, n.heading, n.edgeA, n.edgeB, n.edgeC,
                      node < content.Scene().surfaceByNode.size()
                          ? content.Scene().surfaceByNode[node]
                          : 999u);
        out += line;
    }
    return out;
}

// 64-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the FNV prime, starting
// from the offset basis.
uint64_t HashText(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text)
    {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return hash;
}
