/*
 * Draws the demo installation's head-up display pictures on a MenuCanvas out of discs, bevels,
 * fills and labels, and stores each one as a 24-bit BMP member of the texture archive. Disc and
 * Dial are the shared drawing steps. StartLightsPanel draws the whole lamp panel at one light
 * state, and DemoStartLightsPicture cuts each state's piece out of its own panel into one strip.
 * AddDemoHudPictures adds the pictures in a fixed order and stops at the first member that fails,
 * leaving that member's reason in error. The portraits also go into the menu archive under the
 * same name.
 */
#include "kit/hud/HudPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "kit/menu/MenuCanvas.h"
#include "kit/picture/BmpWriter.h"
#include "view/hud/HudResources.h"
#include "view/hud/StartLightPieces.h"

namespace kit
{
namespace
{
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDial = 0x181C24;
constexpr uint32_t kRim = 0x8C96AA;
constexpr uint32_t kHousing = 0x303846;

// Fills every pixel whose squared integer distance from (cx, cy) is at most radius squared. Radius
// 0 sets the centre pixel alone. Radius 2 reaches (cx+2, cy) but not (cx+2, cy+1), whose squared
// distance is 5.
void Disc(MenuCanvas& canvas, int cx, int cy, int radius, uint32_t colour)
{
    for (int y = cy - radius; y <= cy + radius; ++y)
    {
        for (int x = cx - radius; x <= cx + radius; ++x)
        {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
            {
                canvas.SetPixel(x, y, colour);
            }
        }
    }
}

// A dial with ticks every `step` radians from `from` to `to` (the needle's angles).
void Dial(MenuCanvas& canvas, int cx, int cy, int radius, float from, float to)
{
    // The rim is the larger disc and is painted first, so the dial face drawn over it leaves a
    // three-pixel ring.
    Disc(canvas, cx, cy, radius + 3, kRim);
    Disc(canvas, cx, cy, radius, kDial);
    // Angle 0 points straight up: x grows with the sine and y shrinks with the cosine, since
    // picture rows run down. Ticks are 0.35 radians apart starting at from, so the speed dial's
    // span of -4.08 to 1.2 gets 16 ticks, the last at about 1.17. The angle to is only ticked when
    // a step lands on it.
    for (float angle = from; angle <= to; angle += 0.35f)
    {
        // Each tick is six pixels long, from radius - 6 out to radius - 1, so it stays inside the
        // face.
        for (int r = radius - 6; r < radius; ++r)
        {
            canvas.SetPixel(cx + static_cast<int>(std::sin(angle) * static_cast<float>(r)),
                            cy - static_cast<int>(std::cos(angle) * static_cast<float>(r)), kWhite);
        }
    }
}

// The start lights' panel at a light state: a housing with three lamps one over another, each
// glowing for a moment before it is lit, the top one first; at the start (7) all three fade
// and then (8) are out.
enum class Lamp
{
    Off,
    Glowing,
    Lit,
    Fading,
};

// Lamp n glows at state 2n+1 and is lit from state 2n+2 to state 6. The top lamp (0) glows at
// state 1 and is lit from state 2, and the bottom lamp (2) glows at state 5 and is lit only at
// state 6. State 0 leaves all three lamps off.
Lamp LampAt(int state, int lamp)
{
    if (state == 7)
    {
        return Lamp::Fading;
    }
    // State 7 is handled above, so this test turns off every lamp after the start and every lamp
    // not yet reached.
    if (state > 7 || state < 2 * lamp + 1)
    {
        return Lamp::Off;
    }
    return state == 2 * lamp + 1 ? Lamp::Glowing : Lamp::Lit;
}

RgbaPicture StartLightsPanel(int state)
{
    constexpr int kLampX = 50;
    constexpr std::array<int, 3> kLampY = {28, 64, 100};
    constexpr int kLampRadius = 15;
    // The panel takes the first piece's size, so every piece is cut from a picture of that size.
    MenuCanvas canvas(kStartLightPieces[0].width, kStartLightPieces[0].height, kBlack);
    canvas.Bevel({0, 0, kStartLightPieces[0].width, kStartLightPieces[0].height}, kHousing, false);
    canvas.Label({0, 124, 100, 150}, "START", 1, kRim);
    for (int lamp = 0; lamp < 3; ++lamp)
    {
        const int y = kLampY[static_cast<size_t>(lamp)];
        // A dark ring two pixels wider than the lamp is drawn under the lamp at every state.
        Disc(canvas, kLampX, y, kLampRadius + 2, 0x101418);
        switch (LampAt(state, lamp))
        {
            case Lamp::Off:
                Disc(canvas, kLampX, y, kLampRadius, 0x3A1010);
                break;
            case Lamp::Glowing:
                Disc(canvas, kLampX, y, kLampRadius, 0xA02818);
                break;
            case Lamp::Lit:
                Disc(canvas, kLampX, y, kLampRadius, 0xFF3020);
                // Only lit lamps get a small light spot up and to the left of centre.
                Disc(canvas, kLampX - 5, y - 5, 4, 0xFFB090);
                break;
            case Lamp::Fading:
                Disc(canvas, kLampX, y, kLampRadius, 0x702018);
                break;
        }
    }
    return canvas.Picture();
}

// Encodes the picture as a 24-bit BMP and adds it under name; the result and the error text come
// from the archive's Add.
bool AddBmp(CprWriter& archive, std::string_view name, const RgbaPicture& picture,
            std::string& error)
{
    return archive.Add(name, WriteBmp24(picture), MemberStorage::Smaller, error);
}
}  // namespace

RgbaPicture DemoLogoPicture()
{
    MenuCanvas canvas(96, 32, 0x1030A0);
    canvas.Bevel({0, 0, 96, 32}, 0x1030A0, false);
    canvas.Label({0, 0, 96, 32}, "QIM LIVE", 1, kWhite);
    return canvas.Picture();
}

RgbaPicture DemoInstrumentPicture(bool atLimit)
{
    constexpr int kWidth = 216;
    constexpr int kHeight = 142;
    MenuCanvas canvas(kWidth, kHeight, kBlack);
    // The housing leaves the top 30 rows and the left 8 columns black.
    canvas.Fill({8, 30, kWidth - 4, kHeight - 4}, kHousing);
    // The needles turn round (45, 92) and (144, 70): the panel's speed and engine dials.
    Dial(canvas, 45, 92, 36, -4.08f, 1.2f);
    Dial(canvas, 144, 70, 52, -3.19f, 0.6f);
    canvas.Fill({150, 64, 210, 86}, kDial);  // behind the speed digits
    // The lamp colour and the label are the only parts that differ between the two instrument
    // pictures.
    Disc(canvas, 196, 112, 7, atLimit ? 0xF02018 : 0x402020);
    canvas.Label({120, 120, 190, 138}, atLimit ? "LIMIT" : "RPM", 1, atLimit ? 0xF02018 : kRim);
    return canvas.Picture();
}

RgbaPicture DemoStartLightsPicture()
{
    // Each piece is the panel at its own state, where that state changes the panel: drawn in
    // order up to a state, the pieces show the panel at that state.
    RgbaPicture strip{kStartLightPieces[0].width, kStartLightStripHeight, {}};
    // The strip starts fully zero, so any strip rows that no piece covers stay black with zero
    // alpha.
    strip.rgba.assign(static_cast<size_t>(strip.width) * strip.height * 4, 0);
    // Each state's panel is drawn in full and only its piece is kept, so no piece depends on
    // another.
    for (size_t state = 0; state < kStartLightPieces.size(); ++state)
    {
        const StartLightPiece& piece = kStartLightPieces[state];
        const RgbaPicture panel = StartLightsPanel(static_cast<int>(state));
        for (int row = 0; row < piece.height; ++row)
        {
            // The piece's top-left corner in the panel is (dx, dy), and panel rows are width * 4
            // bytes apart.
            const auto from =
                panel.rgba.begin() +
                ((static_cast<ptrdiff_t>(piece.dy) + row) * panel.width + piece.dx) * 4;
            // Pieces land at the strip's left edge starting at row piece.top. Each piece's width
            // must not exceed the first piece's width, and each piece must lie within the panel.
            std::copy_n(
                from, piece.width * 4,
                strip.rgba.begin() + static_cast<ptrdiff_t>(piece.top + row) * strip.width * 4);
        }
    }
    return strip;
}

RgbaPicture DemoCurveSignPicture(int sign)
{
    constexpr int kSize = 64;
    // Sign 5, for example, bends right with severity 2 and so gets three chevrons.
    const bool right = sign % 2 == 1;
    const int severity = sign / 2;
    MenuCanvas canvas(kSize, kSize, kBlack);
    canvas.Bevel({2, 2, kSize - 2, kSize - 2}, 0xF0C020, false);
    // One chevron per step of severity, pointing into the bend.
    for (int chevron = 0; chevron <= severity; ++chevron)
    {
        // Chevrons are 10 columns apart, starting at column 10.
        const int offset = 10 + chevron * 10;
        for (int y = 14; y < 50; ++y)
        {
            // reach is 0 at row 14, peaks at 18 at row 32 and falls to 1 at row 49. Each
            // five-pixel stroke therefore bends out by 9 columns at the middle row, which puts the
            // chevron's point at column offset + 9. For a left sign the columns are mirrored as
            // kSize - 1 - x.
            const int reach = 18 - std::abs(y - 32);
            for (int thickness = 0; thickness < 5; ++thickness)
            {
                const int x = offset + reach / 2 + thickness;
                canvas.SetPixel(right ? x : kSize - 1 - x, y, 0x181818);
            }
        }
    }
    return canvas.Picture();
}

RgbaPicture DemoKeyLampsPicture()
{
    // Each entry gives a key's left column and width. The four keys sit side by side and fill the
    // 54 columns exactly: 0+13, 13+14, 27+14 and 41+13.
    constexpr std::array<std::array<int, 2>, 4> kKeys = {{{0, 13}, {13, 14}, {27, 14}, {41, 13}}};
    constexpr std::array<std::string_view, 4> kLabels = {"G", "S", "L", "K"};
    MenuCanvas canvas(54, 24, kBlack);
    for (size_t key = 0; key < kKeys.size(); ++key)
    {
        const auto [x, width] = kKeys[key];
        // Row 0 is the key's unlit face; row 1, covering rows 12 to 23, is the lit face and is
        // drawn with Bevel's last argument true.
        for (int row = 0; row < 2; ++row)
        {
            const uint32_t face = row == 0 ? 0x404850 : 0x40E060;
            canvas.Bevel({x, row * 12, x + width, row * 12 + 12}, face, row == 1);
            canvas.Label({x, row * 12, x + width, row * 12 + 12}, kLabels[key], 1,
                         row == 0 ? 0x909898 : 0x103010);
        }
    }
    return canvas.Picture();
}

RgbaPicture DemoPortraitPicture(BikeClass bikeClass, int rider)
{
    constexpr int kWidth = 104;
    constexpr int kHeight = 83;
    // Each rider and class adds to the packed 0xRRGGBB value, so the portraits differ in colour.
    // For example, rider 2 of class index 1 gives 0x283C78 + 0x0A060E + 0x300000 = 0x624286.
    const uint32_t background = 0x283C78 + static_cast<uint32_t>(rider * 0x050307) +
                                static_cast<uint32_t>(ToIndex(bikeClass)) * 0x300000;
    MenuCanvas canvas(kWidth, kHeight, background);
    canvas.Bevel({0, 0, kWidth, kHeight}, background, false);
    Disc(canvas, 36, 40, 24, 0xE8B890);  // the face
    Disc(canvas, 28, 34, 3, 0x202020);
    Disc(canvas, 44, 34, 3, 0x202020);
    canvas.Fill({28, 50, 45, 53}, 0x803030);
    // Riders are counted from 0 but labelled from 1, with 2 as Label's size argument.
    const std::string number = std::to_string(rider + 1);
    canvas.Label({64, 24, 100, 60}, number, 2, kWhite);
    return canvas.Picture();
}

bool AddDemoHudPictures(DemoArchives& archives, std::string& error)
{
    CprWriter& textures = archives.textures;
    // The && chain adds nothing after the first failure, and the loops below test added before
    // each step for the same reason.
    bool added =
        AddBmp(textures, "texturen/spezial/QimLive.bmp", DemoLogoPicture(), error) &&
        AddBmp(textures, "texturen/spezial/a1.bmp", DemoInstrumentPicture(false), error) &&
        AddBmp(textures, "texturen/spezial/a2.bmp", DemoInstrumentPicture(true), error) &&
        AddBmp(textures, "texturen/spezial/amblneu.bmp", DemoStartLightsPicture(), error) &&
        AddBmp(textures, "texturen/spezial/tasten.bmp", DemoKeyLampsPicture(), error);
    constexpr std::array<std::string_view, 8> kSigns = {
        "Kurve_li0", "Kurve_re0", "Kurve_li1", "Kurve_re1",
        "Kurve_li2", "Kurve_re2", "Kurve_li3", "Kurve_re3",
    };
    for (int sign = 0; added && sign < 8; ++sign)
    {
        added = AddBmp(textures, "texturen/spezial/" + std::string(kSigns[sign]) + ".bmp",
                       DemoCurveSignPicture(sign), error);
    }
    for (size_t bikeClass = 0; added && bikeClass < kBikeClassCount; ++bikeClass)
    {
        for (size_t rider = 0; added && rider < kPortraitCount; ++rider)
        {
            const auto classId = static_cast<BikeClass>(bikeClass);
            // The portrait is encoded once, and the same bytes are added to both archives.
            const std::vector<uint8_t> bmp =
                WriteBmp24(DemoPortraitPicture(classId, static_cast<int>(rider)));
            std::string name = PortraitName(classId, rider).data();
            // The backslash separators from PortraitName become slashes, the form that every other
            // member name here uses.
            std::replace(name.begin(), name.end(), '\\', '/');
            // The menu archive is only written when the texture archive has taken the member.
            added = textures.Add(name, bmp, MemberStorage::Smaller, error) &&
                    archives.menu.Add(name, bmp, MemberStorage::Smaller, error);
        }
    }
    return added;
}

}  // namespace kit
