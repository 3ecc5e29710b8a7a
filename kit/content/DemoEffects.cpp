// What every race of the demo installation loads besides circuit and field: the machine's
// shadow, needle and spray, the smoke cloud, the test collision bodies, the shared race
// pictures and the cockpit pictures in the sizes the cockpit display draws them at.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "content/EffectTables.h"
#include "content/FieldTables.h"
#include "kit/content/CockpitMesh.h"
#include "kit/content/CockpitPictures.h"
#include "kit/content/ContentMeshes.h"
#include "kit/content/ContentPictures.h"
#include "kit/content/ContentWriter.h"
#include "kit/content/DemoContent.h"
#include "kit/content/FlarePictures.h"
#include "kit/content/MachineMeasures.h"

namespace kit
{
namespace
{
// The picture the race draws the make's needle into.
constexpr uint32_t kNeedleTexture = 1182;
// The wet spray of the front wheel, of the rear wheel and the rear wheel's high spray.
constexpr uint32_t kFrontSprayTexture = 1040;
constexpr uint32_t kRearSprayTexture = 1041;
constexpr uint32_t kHighSprayTexture = 1042;

struct Size
{
    int width;
    int height;
};

// The machine's shadow: the race moves its left corners (vertices 0 and 2) and its right ones
// (4 and 5) sideways as the rider leans, so it keeps that vertex order; 1 and 3 on the centre
// line carry no corner. The shadow heads the rider's tree, and the engine walks what hangs below
// it only when it sees the shadow's sphere: a seventh vertex, which no polygon uses, stretches
// that sphere over the rider's head, so that the rider's own eye on board sees his cockpit.
Mesh ShadowQuad(float halfX, float z0, float z1, float y, uint32_t texture)
{
    ShapeBuilder shadow({texture});
    const std::array<MeshPoint, 6> vertices = {{{-halfX, y, z1},
                                                {0.0f, y, z1},
                                                {-halfX, y, z0},
                                                {0.0f, y, z0},
                                                {halfX, y, z1},
                                                {halfX, y, z0}}};
    shadow.QuadOnVertices(vertices, {0, 4, 5, 2}, {0, y + 5, 0}, 0);
    Mesh mesh = shadow.Finish();
    mesh.vertices.push_back({0.0f, machine::kRiderHeight, 0.0f});
    return mesh;
}

// The water or dirt a wheel throws up: a wedge from the tyre on the ground at zNear, widening
// and rising back to zFar, with its back, its sides and its top to be seen from behind, beside
// and above. The race grows its width and height with the speed.
struct Plume
{
    float zNear;
    float zFar;
    float halfWidthNear;
    float halfWidthFar;
    float heightNear;
    float heightFar;
};

Mesh PlumeMesh(const Plume& p, uint32_t texture)
{
    ShapeBuilder plume({texture});
    const MeshPoint nearLeft = {-p.halfWidthNear, p.heightNear, p.zNear};
    const MeshPoint nearRight = {p.halfWidthNear, p.heightNear, p.zNear};
    const MeshPoint farLeft = {-p.halfWidthFar, p.heightFar, p.zFar};
    const MeshPoint farRight = {p.halfWidthFar, p.heightFar, p.zFar};
    const MeshPoint nearLeftLow = {-p.halfWidthNear, 0.0f, p.zNear};
    const MeshPoint nearRightLow = {p.halfWidthNear, 0.0f, p.zNear};
    const MeshPoint farLeftLow = {-p.halfWidthFar, 0.0f, p.zFar};
    const MeshPoint farRightLow = {p.halfWidthFar, 0.0f, p.zFar};
    plume.Quad(farLeft, farRight, farRightLow, farLeftLow, {0.0f, 0.0f, p.zFar - 5.0f}, 0, 1.0f,
               1.0f, false);
    plume.Quad(nearLeft, farLeft, farLeftLow, nearLeftLow, {-5.0f, 0.0f, p.zNear}, 0, 1.0f, 1.0f,
               false);
    plume.Quad(farRight, nearRight, nearRightLow, farRightLow, {5.0f, 0.0f, p.zNear}, 0, 1.0f, 1.0f,
               false);
    // The top thickest at the tyre.
    plume.Quad(farLeft, farRight, nearRight, nearLeft, {0.0f, 5.0f, p.zNear}, 0, 1.0f, 1.0f, false);
    return plume.Finish();
}

// The smoke cloud as the race's particles reshape it: its vertices bottom left, top right,
// bottom right, top left.
Mesh SmokeQuad(float half, uint32_t texture)
{
    ShapeBuilder quad({texture});
    quad.QuadOnVertices({{{-half, 0.0f, 0.0f},
                          {half, 2 * half, 0.0f},
                          {half, 0.0f, 0.0f},
                          {-half, 2 * half, 0.0f}}},
                        {3, 1, 2, 0}, {0.0f, half, -5.0f}, 0);
    return quad.Finish();
}

Mesh TestBody(float half)
{
    return PaintedBox({-half, 0.0f, -half}, {half, 2 * half, half}, 1);
}

// The cockpit display's sizes by texture number, and of the pictures by index.
Size SharedPictureSize(int32_t number)
{
    switch (number)
    {
        case 1171:
            return {128, 128};
        case 1172:
            return {32, 16};
        case 1173:
        case 1175:
            return {32, 32};
        case 1182:
            return {4, 4};
        case 1030:
        case kFrontSprayTexture:
        case kRearSprayTexture:
        case kHighSprayTexture:
            return {32, 32};
        default:
            return {16, 16};
    }
}

Size CockpitPictureSize(size_t index)
{
    if (index >= 2 && index <= 9)
    {
        return {128, 128};
    }
    if (index >= 10 && index <= 15)
    {
        return {32, 16};
    }
    if ((index >= 16 && index <= 18) || (index >= 25 && index <= 28))
    {
        return {32, 32};
    }
    if (index >= 39 && index <= 41)
    {
        return {4, 4};
    }
    return {16, 16};
}

// Water thrown up in the rain: a speckle of drops, densest where the water is thickest. A cloud
// (the spray that drifts behind a machine) is thickest in its middle; a plume (the sheet a
// wheel throws) low down at its middle, thinning upwards and to the sides.
RgbaPicture WaterPicture(Size size, bool plume)
{
    RgbaPicture picture =
        MakePicture(size.width, size.height, 0xD8E0E8, 0xFFFFFF, PicturePattern::Speckle);
    for (int y = 0; y < size.height; ++y)
    {
        for (int x = 0; x < size.width; ++x)
        {
            const float across = (static_cast<float>(x) + 0.5f) / static_cast<float>(size.width);
            const float down = (static_cast<float>(y) + 0.5f) / static_cast<float>(size.height);
            const float side = 2.0f * across - 1.0f;
            const float thickness =
                plume ? (0.3f + 0.7f * down) * (1.0f - side * side)
                      : std::max(0.0f,
                                 1.0f - side * side - (2.0f * down - 1.0f) * (2.0f * down - 1.0f));
            const size_t pixel =
                static_cast<size_t>(y) * static_cast<size_t>(size.width) + static_cast<size_t>(x);
            picture.rgba[pixel * 4 + 3] =
                static_cast<uint8_t>(std::lround(std::min(1.0f, thickness * 1.2f) * 220.0f));
        }
    }
    return picture;
}

RgbaPicture SharedPicture(const std::string& name, Size size)
{
    const uint32_t colour = ColourOfName(name);
    const bool soft = name.find("Rauch") != std::string::npos ||
                      name.find("qualm") != std::string::npos ||
                      name.find("schatten") != std::string::npos;
    if (name.find("Gicht") != std::string::npos || name.find("nass") != std::string::npos)
    {
        return WaterPicture(size, name.find("nass") != std::string::npos);
    }
    if (std::optional<RgbaPicture> instrument = InstrumentPicture(name, size.width, size.height))
    {
        return *std::move(instrument);
    }
    if (std::optional<RgbaPicture> flare = LensFlarePicture(name))
    {
        return *std::move(flare);
    }
    if (name.find("schatten") != std::string::npos)
    {
        return MakePicture(size.width, size.height, 0x101010, 0x101010, PicturePattern::Plain, 140);
    }
    // The ideal line lays the picture once along each stretch between two nodes of the line:
    // a frame across its ends would mark every joint, a dashed line from afar.
    if (name.find("IdealLinie") != std::string::npos)
    {
        return MakePicture(size.width, size.height, colour, colour, PicturePattern::Band);
    }
    return MakePicture(size.width, size.height, colour, 0x202020, PicturePattern::Plain,
                       soft ? 110 : 255);
}

// The marshal's seven flags, in their slot order: white, yellow, green, blue, black, black
// and white, red.
void AddMarshalFlagPictures(ContentWriter& writer)
{
    struct Flag
    {
        const char* name;
        uint32_t colour;
        uint32_t accent;
        PicturePattern pattern;
    };
    static constexpr Flag kFlags[] = {
        {"texturen/spezial/Fahne_ws.bmp", 0xF4F4F4, 0xF4F4F4, PicturePattern::Plain},
        {"texturen/spezial/Fahne_gb.bmp", 0xF0D020, 0xF0D020, PicturePattern::Plain},
        {"texturen/spezial/Fahne_gr.bmp", 0x20A040, 0x20A040, PicturePattern::Plain},
        {"texturen/spezial/Fahne_bl.bmp", 0x2040C0, 0xF0D020, PicturePattern::Stripes},
        {"texturen/spezial/Fahne_sw.bmp", 0x101010, 0x101010, PicturePattern::Plain},
        {"texturen/spezial/Fahne_sz.bmp", 0x101010, 0xF4F4F4, PicturePattern::Stripes},
        {"texturen/spezial/Fahne_10.bmp", 0xC02020, 0xF0D020, PicturePattern::Stripes},
    };
    for (const Flag& flag : kFlags)
    {
        writer.Picture(flag.name, MakePicture(64, 64, flag.colour, flag.accent, flag.pattern));
    }
}

}  // namespace

bool AddDemoEffects(ContentWriter& writer)
{
    AddMarshalFlagPictures(writer);
    writer.Object(content::kShadowModel, ShadowQuad(0.35f, -0.95f, 0.95f, 0.01f, 1002));
    writer.Object(content::kNeedleModel, NeedleMesh(kNeedleTexture));
    writer.Object(
        content::kFrontSprayModel,
        PlumeMesh({machine::kFrontAxleZ, 0.1f, 0.06f, 0.45f, 0.05f, 0.35f}, kFrontSprayTexture));
    writer.Object(
        content::kRearSprayModel,
        PlumeMesh({machine::kRearAxleZ, -1.6f, 0.08f, 0.5f, 0.1f, 0.6f}, kRearSprayTexture));
    writer.Object(
        content::kSecondRearSprayModel,
        PlumeMesh({machine::kRearAxleZ - 0.1f, -2.2f, 0.1f, 0.6f, 0.15f, 0.9f}, kHighSprayTexture));
    writer.Object(content::kSmokeCloudModel, SmokeQuad(0.8f, 1019));
    writer.Object(content::kTestBody, TestBody(0.5f));
    writer.Object(content::kTestBody2, TestBody(0.4f));
    for (const content::NumberedPicture& picture : content::SharedRacePictures())
    {
        writer.Picture(picture.name,
                       SharedPicture(picture.name, SharedPictureSize(picture.number)));
    }
    const auto& names = content::CockpitPictureNames();
    for (size_t index = 0; index < names.size(); ++index)
    {
        writer.Picture(names[index], SharedPicture(names[index], CockpitPictureSize(index)));
    }
    return writer.Ok();
}

bool AddDemoContent(DemoArchives& archives, std::string& error)
{
    ContentWriter writer(archives, error);
    return AddDemoScenery(writer, error) && AddDemoField(writer) && AddDemoEffects(writer);
}
}  // namespace kit
