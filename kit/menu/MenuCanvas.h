#pragma once

// Painting the menu pictures of the demo installation: panels, raised and sunken boxes and
// labels in the kit's glyphs, on an RGBA picture. Black is what the game's keyed drawing
// leaves out, so painted parts that must show are never pure black.

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/font/FontPicture.h"
#include "kit/picture/Picture.h"

namespace kit
{

struct Box
{
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;
};

struct Point
{
    double x = 0.0;
    double y = 0.0;
};

enum class ArrowDirection
{
    Left,
    Right,
    Up,
    Down,
};

class MenuCanvas
{
public:
    MenuCanvas(int width, int height, uint32_t colour);  // colours 0xRRGGBB
    // A canvas shading from the top colour to the bottom one.
    static MenuCanvas Gradient(int width, int height, uint32_t top, uint32_t bottom);

    void Fill(const Box& box, uint32_t colour);
    // A box with a light edge at the top and left and a dark one at the bottom and right;
    // sunken swaps the two.
    void Bevel(const Box& box, uint32_t face, bool sunken);
    // A label in the kit's glyphs, scaled, centred in the box or at one of its sides; lines
    // split at '\n' are stacked and centred together.
    void Label(const Box& box, std::string_view text, int scale, uint32_t colour,
               LabelPlace place = LabelPlace::Centre);
    // Lights every black pixel of the box that touches a painted one, across, down or
    // diagonally, in the colour: a rim that sets the painted shapes off from whatever a keyed
    // picture is drawn over.
    void Rim(const Box& box, uint32_t colour);
    // Shapes whose edges pass through pixel centres: a pixel is painted when its centre lies
    // inside.
    void Line(Point from, Point to, double width, uint32_t colour);
    void Disc(Point centre, double radius, uint32_t colour);
    void Polygon(std::span<const Point> corners, uint32_t colour);
    // A solid triangle pointing its way, filling the middle of the box.
    void Arrow(const Box& box, ArrowDirection direction, uint32_t colour);
    // Every pixel of the picture, its top left corner at (x, y).
    void Paste(const RgbaPicture& picture, int x, int y);
    void SetPixel(int x, int y, uint32_t colour);

    const RgbaPicture& Picture() const { return picture_; }

private:
    RgbaPicture picture_;
};

}  // namespace kit
