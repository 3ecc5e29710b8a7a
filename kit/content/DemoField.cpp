// The field of the demo installation: each class's machines at every model detail (wheels,
// bodies, cockpits), the rider figure's parts at every detail, the collision body every
// machine carries, in their shape, the marshals' parts and the classes' livery pictures.

#include <algorithm>
#include <array>
#include <string>

#include "content/EffectTables.h"
#include "content/FieldTables.h"
#include "kit/content/CockpitMesh.h"
#include "kit/content/ContentMeshes.h"
#include "kit/content/ContentPictures.h"
#include "kit/content/ContentWriter.h"
#include "kit/content/DemoContent.h"
#include "kit/content/MachineMeasures.h"

namespace kit
{
namespace
{
// Texture entries the loader writes into each node's list.
constexpr uint32_t kWheelSlots = 7;
constexpr uint32_t kBodySlots = 13;

// The level digit of a model file: finer levels get rounder wheels.
int LevelDigit(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 ? name[dot - 1] - '0' : 1;
}

Mesh WheelMesh(const std::string& name, bool rear)
{
    ShapeBuilder wheel(std::vector<uint32_t>(kWheelSlots, 0));
    const int sides = LevelDigit(name) <= 1 ? 12 : LevelDigit(name) == 2 ? 8 : 6;
    const MeshPoint centre = {0.0f, machine::kWheelRadius,
                              rear ? machine::kRearAxleZ : machine::kFrontAxleZ};
    wheel.Wheel(centre, machine::kWheelRadius,
                rear ? machine::kRearWheelWidth : machine::kFrontWheelWidth, sides, {0, 3, 4, 5, 6},
                {1, 2});
    return wheel.Finish();
}

// A fairing, a tank and seat, a tail; the coarsest levels one box.
Mesh BodyMesh(const std::string& name, BikeClass bikeClass)
{
    using machine::Extent;
    const float grow = bikeClass == BikeClass::Class500 ? machine::kLargeClassGrowth : 1.0f;
    ShapeBuilder body(std::vector<uint32_t>(kBodySlots, 0));
    if (LevelDigit(name) >= 4)
    {
        const Extent& box = machine::kCoarseBody;
        body.Box(box.low, {box.high.x, box.high.y * grow, box.high.z}, {5, 5, 0, 0, 1, 2});
        return body.Finish();
    }
    const Extent& fairing = machine::kFairing;
    const Extent& tank = machine::kTank;
    const Extent& tail = machine::kTail;
    body.Box({fairing.low.x * grow, fairing.low.y, fairing.low.z},
             {fairing.high.x * grow, fairing.high.y * grow, fairing.high.z}, {5, 7, 6, 6, 8, 9});
    body.Box({tank.low.x, tank.low.y * grow, tank.low.z},
             {tank.high.x, tank.high.y * grow, tank.high.z}, {10, 11, 0, 0, 12, 3});
    body.Box(tail.low, {tail.high.x, tail.high.y * grow, tail.high.z}, {1, 4, 2, 2, 11, 3});
    return body.Finish();
}

// A part of a figure hanging from its joint: slots as many as the loader paints.
Mesh FigurePartMesh(content::FigurePart part, uint32_t slots)
{
    using namespace content;
    switch (part)
    {
        case kHip:
            return PaintedBox({-0.15f, -0.06f, -0.12f}, {0.15f, 0.12f, 0.1f}, slots);
        case kTorso:
            return PaintedBox({-0.17f, 0.0f, -0.1f}, {0.17f, 0.5f, 0.13f}, slots);
        case kHelmet:
            return PaintedBox({-0.13f, -0.04f, -0.13f}, {0.13f, 0.22f, 0.15f}, slots);
        case kLeftThigh:
        case kRightThigh:
            return PaintedBox({-0.07f, -0.36f, -0.06f}, {0.07f, 0.02f, 0.13f}, slots);
        case kLeftShin:
        case kRightShin:
            return PaintedBox({-0.06f, -0.42f, -0.06f}, {0.06f, 0.0f, 0.08f}, slots);
        case kLeftHand:
        case kRightHand:
            return PaintedBox({-0.04f, -0.1f, -0.04f}, {0.04f, 0.0f, 0.05f}, slots);
        default:  // upper arms and forearms
            return PaintedBox({-0.05f, -0.27f, -0.05f}, {0.05f, 0.0f, 0.05f}, slots);
    }
}

uint32_t RiderPartSlots(content::FigurePart part)
{
    using namespace content;
    switch (part)
    {
        case kHip:
            return 2;
        case kTorso:
        case kHelmet:
        case kLeftThigh:
        case kRightThigh:
            return 3;
        case kLeftShin:
        case kRightShin:
            return 4;
        default:
            return 1;
    }
}

// The box round a set of points.
struct Extent
{
    MeshPoint low{1e9f, 1e9f, 1e9f};
    MeshPoint high{-1e9f, -1e9f, -1e9f};

    void Take(const Mesh& mesh, const MeshPoint& at = {})
    {
        for (const MeshPoint& p : mesh.vertices)
        {
            low = {std::min(low.x, at.x + p.x), std::min(low.y, at.y + p.y),
                   std::min(low.z, at.z + p.z)};
            high = {std::max(high.x, at.x + p.x), std::max(high.y, at.y + p.y),
                    std::max(high.z, at.z + p.z)};
        }
    }
};

// Every class's machine at every level of detail, with the rider seated on it as the loader
// hangs the figure's parts from the body: where the parts hang.
Extent MachineWithRider()
{
    Extent extent;
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        for (uint32_t detail = 0; detail < content::kModelDetails; ++detail)
        {
            for (uint32_t slot = 0; slot < content::kMakeSlots; ++slot)
            {
                for (const content::ModelLevel& level :
                     content::RearWheelLevels(bikeClass, slot, detail))
                {
                    extent.Take(WheelMesh(level.name, true));
                }
                for (const content::ModelLevel& level :
                     content::FrontWheelLevels(bikeClass, slot, detail))
                {
                    extent.Take(WheelMesh(level.name, false));
                }
                for (const content::ModelLevel& level :
                     content::BodyLevels(bikeClass, slot, detail))
                {
                    extent.Take(BodyMesh(level.name, bikeClass));
                }
            }
        }
        for (uint32_t slot = 0; slot < content::kMakeSlots; ++slot)
        {
            const Vector3& pivot = content::CockpitOf(bikeClass, slot).needle;
            extent.Take(CockpitMesh({pivot.x, pivot.y, pivot.z}));
        }
    }
    std::array<MeshPoint, content::kFigureParts> hung{};
    for (const content::FigureJoint& joint : content::FigureJoints())
    {
        const MeshPoint from = joint.part == content::kHip ? MeshPoint{} : hung[joint.parent];
        hung[joint.part] = {from.x + joint.offset.x, from.y + joint.offset.y,
                            from.z + joint.offset.z};
        extent.Take(FigurePartMesh(joint.part, 1), hung[joint.part]);
    }
    return extent;
}

// The collision body every machine carries, the shape of the machine with its rider seated: a
// box round them with a centimetre to spare, its solid, and 117 points on its surface, nine
// rings of thirteen along it (the first and the last ring start at the box's corners).
Mesh BikeCollisionBody()
{
    constexpr float kSpare = 0.01f;
    constexpr int kRings = 9;
    constexpr int kRingPoints = 13;
    const Extent extent = MachineWithRider();
    const MeshPoint low = {extent.low.x - kSpare, extent.low.y - kSpare, extent.low.z - kSpare};
    const MeshPoint high = {extent.high.x + kSpare, extent.high.y + kSpare, extent.high.z + kSpare};
    // Round the cross-section: its four corners, then two points on the floor, three on the
    // top and two up each side.
    const auto across = [&](float share) { return low.x + share * (high.x - low.x); };
    const auto up = [&](float share) { return low.y + share * (high.y - low.y); };
    const std::array<std::array<float, 2>, kRingPoints> ring = {{
        {low.x, low.y},
        {high.x, low.y},
        {high.x, high.y},
        {low.x, high.y},
        {across(1 / 3.0f), low.y},
        {across(2 / 3.0f), low.y},
        {across(0.25f), high.y},
        {across(0.5f), high.y},
        {across(0.75f), high.y},
        {low.x, up(1 / 3.0f)},
        {low.x, up(2 / 3.0f)},
        {high.x, up(1 / 3.0f)},
        {high.x, up(2 / 3.0f)},
    }};
    Mesh body;
    body.textureNumbers = {0};
    for (int r = 0; r < kRings; ++r)
    {
        const float z = low.z + (high.z - low.z) * static_cast<float>(r) / (kRings - 1);
        for (const auto& [x, y] : ring)
        {
            body.vertices.push_back({x, y, z});
        }
    }
    static_assert(kRings * kRingPoints == 117);
    // The faces over the corners of the first ring (0..3) and of the last (104..107).
    constexpr uint32_t kBack = 0;
    constexpr uint32_t kFront = (kRings - 1) * kRingPoints;
    const std::array<std::array<uint32_t, 4>, 6> faces = {{
        {kBack, kBack + 1, kBack + 2, kBack + 3},
        {kFront, kFront + 1, kFront + 2, kFront + 3},
        {kBack, kBack + 3, kFront + 3, kFront},
        {kBack + 1, kBack + 2, kFront + 2, kFront + 1},
        {kBack, kBack + 1, kFront + 1, kFront},
        {kBack + 3, kBack + 2, kFront + 2, kFront + 3},
    }};
    const MeshPoint centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    for (const auto& face : faces)
    {
        MeshPolygon polygon;
        polygon.corners.assign(face.begin(), face.end());
        polygon.plane = PlaneFacingAway(body, polygon.corners, centre);
        polygon.textured.resize(polygon.corners.size());
        body.polygons.push_back(std::move(polygon));
    }
    ChainConvexNodes(body);
    return body;
}

void AddMachines(ContentWriter& writer, BikeClass bikeClass)
{
    for (uint32_t detail = 0; detail < content::kModelDetails; ++detail)
    {
        for (uint32_t slot = 0; slot < content::kMakeSlots; ++slot)
        {
            for (const content::ModelLevel& level :
                 content::RearWheelLevels(bikeClass, slot, detail))
            {
                writer.Object(level.name, WheelMesh(level.name, true));
            }
            for (const content::ModelLevel& level :
                 content::FrontWheelLevels(bikeClass, slot, detail))
            {
                writer.Object(level.name, WheelMesh(level.name, false));
            }
            for (const content::ModelLevel& level : content::BodyLevels(bikeClass, slot, detail))
            {
                writer.Object(level.name, BodyMesh(level.name, bikeClass));
            }
        }
    }
    for (uint32_t slot = 0; slot < content::kMakeSlots; ++slot)
    {
        const Vector3& pivot = content::CockpitOf(bikeClass, slot).needle;
        writer.Object(content::CockpitModel(bikeClass, slot).name,
                      CockpitMesh({pivot.x, pivot.y, pivot.z}));
    }
}

void AddFigures(ContentWriter& writer)
{
    for (uint32_t detail = 0; detail < content::kModelDetails; ++detail)
    {
        for (const content::FigureJoint& joint : content::FigureJoints())
        {
            const Mesh mesh = FigurePartMesh(joint.part, RiderPartSlots(joint.part));
            writer.Object(content::FigureFirstLevel(joint.part, detail).name, mesh);
            for (const content::ModelLevel& level :
                 content::FigureFurtherLevels(joint.part, detail))
            {
                writer.Object(level.name, mesh);
            }
        }
    }
    for (const content::MarshalPart& part : content::MarshalParts())
    {
        writer.Object(
            content::MarshalPartName(part),
            FigurePartMesh(part.part,
                           part.part == content::kHelmet ? 1 : RiderPartSlots(part.part)));
    }
}

// Every picture of a folder shares its colour: a suit, a machine's paint, a wheel set.
RgbaPicture LiveryPicture(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const std::string folder = name.substr(0, slash);
    const std::string file = name.substr(slash + 1);
    const bool shared = folder.ends_with("Alle") || folder.ends_with("Helme") ||
                        folder.ends_with("Nummern") || folder.find("figuren") != std::string::npos;
    const uint32_t colour = ColourOfName(shared ? file : folder);
    if (folder.ends_with("Nummern"))
    {
        return MakePicture(16, 16, 0xF0F0F0, colour, PicturePattern::Stripes);
    }
    return MakePicture(16, 16, colour, ColourOfName(file), PicturePattern::Plain);
}
}  // namespace

bool AddDemoField(ContentWriter& writer)
{
    writer.Object(content::kBikeCollisionBody, BikeCollisionBody());
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        AddMachines(writer, bikeClass);
        for (const content::NumberedPicture& picture : content::ClassLiveryPictures(bikeClass))
        {
            writer.Picture(picture.name, LiveryPicture(picture.name));
        }
    }
    AddFigures(writer);
    return writer.Ok();
}
}  // namespace kit
