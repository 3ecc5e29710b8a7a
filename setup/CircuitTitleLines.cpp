/*
 * Draws a circuit's localised title as two lines, the second 16 pixels below the first, in one
 * colour and alignment. A circuit index at or beyond kCircuitCount draws nothing.
 */
#include "setup/CircuitTitleLines.h"

#include "toolkit/ClippedDrawing.h"
#include "view/titles/EventTitles.h"

namespace
{
constexpr int32_t kLineSpacing = 16;
}  // namespace

void DrawCircuitTitleLines(Language language, uint32_t circuit, int32_t x, int32_t y,
                           uint32_t colour, int32_t alignment)
{
    if (circuit >= kCircuitCount)
    {
        return;
    }
    const CircuitTitleWords words = CircuitTitle(language, static_cast<CircuitId>(circuit));
    DrawColorTextClipped(x, y, colour, words.first, alignment);
    DrawColorTextClipped(x, y + kLineSpacing, colour, words.second, alignment);
}
