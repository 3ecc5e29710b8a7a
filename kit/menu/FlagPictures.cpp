/*
 * Draws each nation's flag on a 320 by 192 design canvas and shrinks it into a 64 by 64 RGBA
 * picture for the menus. DrawFlag picks a drawing routine by nation number. The routines paint
 * with the canvas's fills, discs, polygons and lines in sequence, so later shapes cover earlier
 * ones. FlagPicture then averages each 5 by 3 block of design pixels into one texel and sets full
 * alpha.
 */
#include "kit/menu/FlagPictures.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "kit/menu/MenuCanvas.h"

namespace kit
{
namespace
{
// Flags are designed on a canvas of the cloth's proportions, five design pixels across and
// three down to a texel of the picture, which averages them.
constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 192;
// 320 and 192 both divide evenly by 64; a side that did not divide would leave its last columns or
// rows out of the average.
constexpr int kSide = 64;

constexpr uint32_t kWhite = 0xFFFFFF;
// The cloth's black stays clear of the black that drawing leaves out.
constexpr uint32_t kBlack = 0x181818;

// Splits the cloth into equal bands in the list's order, left to right when upright, else top to
// bottom; edges come from integer division so neighbouring bands meet with no gap, e.g. three
// upright bands span x 0–106, 106–213 and 213–320.
void Stripes(MenuCanvas& canvas, std::initializer_list<uint32_t> colours, bool upright)
{
    const int count = static_cast<int>(colours.size());
    int index = 0;
    for (const uint32_t colour : colours)
    {
        if (upright)
        {
            canvas.Fill({kDesignWidth * index / count, 0, kDesignWidth * (index + 1) / count,
                         kDesignHeight},
                        colour);
        }
        else
        {
            canvas.Fill({0, kDesignHeight * index / count, kDesignWidth,
                         kDesignHeight * (index + 1) / count},
                        colour);
        }
        ++index;
    }
}

// A star of the points' count, its first point straight up.
void Star(MenuCanvas& canvas, Point centre, double outer, double inner, int points, uint32_t colour)
{
    std::vector<Point> corners;
    // Corners alternate between the outer and inner radius, 2 * points of them, each pi / points
    // apart; k = 0 gives (centre.x, centre.y - outer), the top point.
    for (int k = 0; k < 2 * points; ++k)
    {
        const double angle = std::numbers::pi * k / points;
        const double radius = k % 2 == 0 ? outer : inner;
        corners.push_back(
            {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)});
    }
    canvas.Polygon(corners, colour);
}

// The union flag in the box: the crosses of the three saints on blue.
void UnionFlag(MenuCanvas& canvas, const Box& box)
{
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;
    // Maps fractions of the box to canvas points, so the diagonals run corner to corner for any
    // box size.
    const auto at = [&](double x, double y) {
        return Point{box.left + x * width, box.top + y * height};
    };
    canvas.Fill(box, 0x012169);
    // The diagonal crosses go first, white 0.2 of the height wide with thinner red inside, so the
    // straight cross painted afterwards covers them where they meet.
    for (const auto& [from, to] : {std::pair{at(0, 0), at(1, 1)}, std::pair{at(1, 0), at(0, 1)}})
    {
        canvas.Line(from, to, height * 0.2, kWhite);
        canvas.Line(from, to, height * 0.066, 0xC8102E);
    }
    // Half-widths of the straight cross: for the full 192-tall cloth, wide = 32 and narrow = 19, a
    // white band 64 across with red 38 across inside it.
    const int wide = static_cast<int>(height / 6.0);
    const int narrow = static_cast<int>(height / 10.0);
    const int middleX = box.left + static_cast<int>(width / 2);
    const int middleY = box.top + static_cast<int>(height / 2);
    canvas.Fill({middleX - wide, box.top, middleX + wide, box.bottom}, kWhite);
    canvas.Fill({box.left, middleY - wide, box.right, middleY + wide}, kWhite);
    canvas.Fill({middleX - narrow, box.top, middleX + narrow, box.bottom}, 0xC8102E);
    canvas.Fill({box.left, middleY - narrow, box.right, middleY + narrow}, 0xC8102E);
}

void Malaysia(MenuCanvas& canvas)
{
    // Fourteen bands from the top, even ones red, their edges found by integer division as in
    // Stripes.
    for (int stripe = 0; stripe < 14; ++stripe)
    {
        canvas.Fill(
            {0, kDesignHeight * stripe / 14, kDesignWidth, kDesignHeight * (stripe + 1) / 14},
            stripe % 2 == 0 ? 0xCC0001 : kWhite);
    }
    constexpr uint32_t kBlue = 0x010066;
    constexpr uint32_t kYellow = 0xFFCC00;
    // The blue canton covers the left half and the first eight bands, down to 192 * 8 / 14 = 109.
    canvas.Fill({0, 0, kDesignWidth / 2, kDesignHeight * 8 / 14}, kBlue);
    // A blue disc set to the right over the yellow one leaves a yellow crescent at its left.
    canvas.Disc({62, 55}, 38, kYellow);
    canvas.Disc({75, 55}, 32, kBlue);
    Star(canvas, {118, 55}, 30, 13, 14, kYellow);
}

void Brazil(MenuCanvas& canvas)
{
    canvas.Fill({0, 0, kDesignWidth, kDesignHeight}, 0x009C3B);
    // The diamond's corners sit 27 pixels in from each side and 16 from the top and bottom.
    const std::array<Point, 4> diamond = {{{27, 96}, {160, 16}, {293, 96}, {160, 176}}};
    canvas.Polygon(diamond, 0xFFDF00);
    canvas.Disc({160, 96}, 50, 0x002776);
    // The band across the globe, kept within it.
    for (double x = 112.0; x <= 208.0; x += 1.0)
    {
        // The band's centre line climbs 20 pixels across the globe's 96-pixel width, from y 84 at
        // x 112; only segments starting within radius 47 of the centre, inside the disc's 50, are
        // drawn.
        const double y = 84.0 + (x - 112.0) * 20.0 / 96.0;
        if (std::hypot(x - 160.0, y - 96.0) < 47.0)
        {
            canvas.Line({x, y}, {x + 1.0, y + 20.0 / 96.0}, 7, kWhite);
        }
    }
}

void Czechia(MenuCanvas& canvas)
{
    Stripes(canvas, {kWhite, 0xD7141A}, false);
    // The triangle reaches from both hoist corners to the cloth's centre and is drawn after the
    // stripes so it covers them.
    const std::array<Point, 3> wedge = {
        {{0, 0}, {kDesignWidth / 2.0, kDesignHeight / 2.0}, {0, kDesignHeight}}};
    canvas.Polygon(wedge, 0x11457E);
}

void Australia(MenuCanvas& canvas)
{
    // The union flag fills the top-left quarter, 160 by 96, over the blue ground, and the stars
    // come after it so they lie on top.
    canvas.Fill({0, 0, kDesignWidth, kDesignHeight}, 0x00008B);
    UnionFlag(canvas, {0, 0, kDesignWidth / 2, kDesignHeight / 2});
    Star(canvas, {80, 144}, 26, 12, 7, kWhite);
    for (const Point star : {Point{240, 36}, Point{240, 164}, Point{204, 92}, Point{276, 80}})
    {
        Star(canvas, star, 14, 6, 7, kWhite);
    }
    Star(canvas, {258, 114}, 8, 4, 5, kWhite);
}

void Chequered(MenuCanvas& canvas)
{
    constexpr int kSquare = 32;
    // Squares are 32 pixels, so the cloth holds 10 by 6 of them; (x + y) / 32 % 2 is the parity of
    // column plus row, so the top-left square is black.
    for (int y = 0; y < kDesignHeight; y += kSquare)
    {
        for (int x = 0; x < kDesignWidth; x += kSquare)
        {
            canvas.Fill({x, y, x + kSquare, y + kSquare},
                        (x + y) / kSquare % 2 == 0 ? kBlack : kWhite);
        }
    }
}

void DrawFlag(MenuCanvas& canvas, size_t nation)
{
    // Nations 0 to 14 have their own drawing; any larger number falls to the chequered flag.
    switch (nation)
    {
        case 0:
            Malaysia(canvas);
            break;
        case 1:
            canvas.Fill({0, 0, kDesignWidth, kDesignHeight}, kWhite);
            canvas.Disc({kDesignWidth / 2.0, kDesignHeight / 2.0}, kDesignHeight * 0.3, 0xBC002D);
            break;
        case 2:
            Stripes(canvas, {0xAA151B, 0xF1BF00, 0xF1BF00, 0xAA151B}, false);
            break;
        case 3:
            Stripes(canvas, {0x009246, kWhite, 0xCE2B37}, true);
            break;
        case 4:
            Stripes(canvas, {0xED2939, kWhite, 0xED2939}, false);
            break;
        case 5:
            Stripes(canvas, {0x0055A4, kWhite, 0xEF4135}, true);
            break;
        case 6:
            Stripes(canvas, {0xAE1C28, kWhite, 0x21468B}, false);
            break;
        case 7:
            Stripes(canvas, {kWhite, 0x5EB6E4}, false);
            break;
        case 8:
            Stripes(canvas, {kBlack, 0xDD0000, 0xFFCE00}, false);
            break;
        case 9:
            Brazil(canvas);
            break;
        case 10:
            UnionFlag(canvas, {0, 0, kDesignWidth, kDesignHeight});
            break;
        case 11:
            Czechia(canvas);
            break;
        case 12:
            Stripes(canvas,
                    {0xFCDD09, 0xDA121A, 0xFCDD09, 0xDA121A, 0xFCDD09, 0xDA121A, 0xFCDD09, 0xDA121A,
                     0xFCDD09},
                    false);
            break;
        case 13:
            Stripes(canvas, {0xCE1126, kWhite}, false);
            break;
        case 14:
            Australia(canvas);
            break;
        default:
            Chequered(canvas);
            break;
    }
}
}  // namespace

RgbaPicture FlagPicture(size_t nation)
{
    // The design starts white, so anything a routine leaves unpainted shows white.
    MenuCanvas design(kDesignWidth, kDesignHeight, kWhite);
    DrawFlag(design, nation);
    const RgbaPicture& source = design.Picture();
    // 5 design columns and 3 rows per texel, so the 5:3 cloth is squeezed into a square picture.
    constexpr int kAcross = kDesignWidth / kSide;
    constexpr int kDown = kDesignHeight / kSide;
    RgbaPicture picture{kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4)};
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            for (int channel = 0; channel < 3; ++channel)
            {
                // Each channel is the truncated mean of the block's 15 pixels; the sum peaks at 15
                // * 255 = 3825, well within int.
                int sum = 0;
                for (int dy = 0; dy < kDown; ++dy)
                {
                    for (int dx = 0; dx < kAcross; ++dx)
                    {
                        // A design row holds kDesignWidth pixels of 4 bytes; texel (x = 1, y = 2),
                        // for example, reads design rows 6–8 and columns 5–9.
                        const size_t at = (static_cast<size_t>(y * kDown + dy) * kDesignWidth +
                                           static_cast<size_t>(x * kAcross + dx)) *
                                              4 +
                                          static_cast<size_t>(channel);
                        sum += source.rgba[at];
                    }
                }
                picture.rgba[(static_cast<size_t>(y) * kSide + x) * 4 + channel] =
                    static_cast<uint8_t>(sum / (kAcross * kDown));
            }
            // Alpha is set opaque on its own, since the average covers only the three colour
            // channels.
            picture.rgba[(static_cast<size_t>(y) * kSide + x) * 4 + 3] = 0xFF;
        }
    }
    return picture;
}
}  // namespace kit
