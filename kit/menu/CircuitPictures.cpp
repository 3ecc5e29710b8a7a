#include "kit/menu/CircuitPictures.h"

#include <optional>
#include <string>
#include <vector>

#include "core/game/GameEnums.h"
#include "kit/menu/CircuitMapPicture.h"
#include "kit/startup/JpegWriter.h"
#include "toolkit/CircuitInfoScreen.h"

namespace kit
{
namespace
{
constexpr uint32_t kGrass = 0x3C7830;

// The circuit information page's background: the circuit on the left below the circuit's name,
// the right stays plain for the page's text column, the top left for its headline and the bottom
// right for its button.
RgbaPicture InfoBackground(const CircuitOutline& outline, int circuit)
{
    const auto shade = static_cast<uint32_t>(circuit) * 6;
    MenuCanvas canvas = MenuCanvas::Gradient(640, 480, 0x203048 + (shade << 16), 0x0C1420 + shade);
    canvas.Bevel({14, 110, 384, 444}, 0x284830, true);
    DrawCircuitMap(canvas, outline, {16, 112, 382, 442},
                   {.trackWidth = 11.0, .track = 0x787878, .kerb = 0xD8D8D0});
    return canvas.Picture();
}

// The circuit overview: for every circuit's tile its number and its map, above the lines of
// its name that the page writes at the tile's bottom right.
RgbaPicture OverviewBackground(const std::vector<CircuitOutline>& outlines)
{
    struct TileRow
    {
        int first;
        int count;
        int x;
        int y;
    };
    constexpr TileRow kRows[] = {
        {0, 5, 59, 102}, {5, 5, 59, 192}, {10, 5, 59, 282}, {15, 3, 173, 372}};
    constexpr int kPitch = 114;
    constexpr int kTileHeight = 90;
    MenuCanvas canvas = MenuCanvas::Gradient(640, 480, 0x284C30, 0x101C14);
    for (const TileRow& row : kRows)
    {
        for (int k = 0; k < row.count; ++k)
        {
            const int x = row.x + kPitch * k;
            const int y = row.y;
            canvas.Bevel({x + 2, y + 2, x + kPitch - 2, y + kTileHeight - 2}, 0x304050, true);
            canvas.Label({x + 5, y + 5, x + 29, y + 25}, std::to_string(row.first + k + 1), 2,
                         0xC8D8F0, LabelPlace::Left);
            DrawCircuitMap(canvas, outlines[static_cast<size_t>(row.first + k)],
                           {x + 30, y + 5, x + kPitch - 5, y + 60},
                           {.trackWidth = 3.0, .track = 0xA0A0A0, .kerb = 0, .pitLane = 0x687078});
        }
    }
    return canvas.Picture();
}

}  // namespace

// The circuit on grass, framed all round: the page puts it against the screen's right edge,
// where its own frame is the only border it has.
RgbaPicture CircuitPagePicture(const CircuitOutline& outline)
{
    constexpr int kWidth = 244;
    constexpr int kHeight = 219;
    constexpr int kFrame = 3;
    MenuCanvas canvas(kWidth, kHeight, kGrass);
    DrawCircuitMap(canvas, outline, {6, 8, kWidth - 6, kHeight - 8},
                   {.trackWidth = 7.0, .track = 0x606060, .kerb = 0xE8E8E0});
    for (const Box& side : {Box{0, 0, kWidth, kFrame}, Box{0, kHeight - kFrame, kWidth, kHeight},
                            Box{0, 0, kFrame, kHeight}, Box{kWidth - kFrame, 0, kWidth, kHeight}})
    {
        canvas.Bevel(side, 0x304050, false);
    }
    return canvas.Picture();
}

bool AddCircuitPictures(CprWriter& menuArchive, std::string& error)
{
    const std::vector<CircuitOutline> outlines = DemoCircuitOutlines(error);
    if (outlines.size() != kCircuitCount)
    {
        error = error.empty() ? "the demo circuits do not match the circuit table" : error;
        return false;
    }
    for (size_t circuit = 0; circuit < kCircuitCount; ++circuit)
    {
        const std::string name = CircuitInfoScreen::PictureName(static_cast<int32_t>(circuit));
        if (!AddJpeg(menuArchive, "streckeninfo/info" + name,
                     InfoBackground(outlines[circuit], static_cast<int>(circuit)), error) ||
            !AddJpeg(menuArchive, "strecken/" + name, CircuitPagePicture(outlines[circuit]), error))
        {
            return false;
        }
    }
    return AddJpeg(menuArchive, "strecken/uebersicht.jpg", OverviewBackground(outlines), error);
}
}  // namespace kit
