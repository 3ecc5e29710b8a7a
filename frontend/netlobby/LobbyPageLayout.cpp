/*
 * Turns the server page's command numbers and the lobby lists' indexes into screen rectangles.
 * kRowTop gives each command's text top. ServerCommandArea shapes that top into the button's hit
 * box for the command, and ServerRowArea into the band to repaint; both are empty for numbers
 * outside 0..24 or with a top of -1. The row functions place list entries inside the frames the
 * header declares, and Contains tests a point with the right and bottom edges excluded.
 */
#include "frontend/netlobby/LobbyPageLayout.h"

#include "toolkit/OverviewTiles.h"

namespace
{
constexpr int32_t kValueX = 282;
constexpr int32_t kLabelX = 150;
constexpr int32_t kRowHeight = 20;

// The top of each command's row; -1 for numbers that are no command.
constexpr std::array<int32_t, kServerCommandCount> kRowTop = {
    91,  114, -1,  -1,  196, 219, -1,  -1,  288, -1,  -1, 371, 401,
    440, 440, 160, 160, 325, 325, 348, 348, 138, 138, 91, 114};

ScreenRect Row(int32_t top, int32_t left, int32_t right)
{
    // A row starts 2 above its text and is 20 high: top 91 covers 89 up to 109.
    return {left, top - 2, right, top - 2 + kRowHeight};
}
}  // namespace

ScreenRect ServerCommandArea(int32_t command)
{
    if (command < 0 || command >= static_cast<int32_t>(kServerCommandCount) || kRowTop[command] < 0)
    {
        return {};
    }
    const int32_t top = kRowTop[command];
    switch (command)
    {
        case 0:
        case 1:
            return Row(top, kLabelX, kValueX - 4);  // the row's label
        case 12:
            return {kValueX, top - 2, kValueX + 9 * 32, top + 2 * 23};
        case 13:
            return {20, top, 100, top + 26};
        case 14:
            return {540, top, 620, top + 26};
        case 15:
        case 17:
        case 19:
        case 21:
            // Minus buttons span x 282 to 306 and plus buttons 378 to 402, around the value.
            return Row(top, kValueX, kValueX + 24);  // minus, left of the value
        case 16:
        case 18:
        case 20:
        case 22:
            return Row(top, kValueX + 96, kValueX + 120);  // plus, right of it
        default:
            return Row(top, kValueX, kValueX + 180);
    }
}

ScreenRect ServerRowArea(int32_t command)
{
    if (command < 0 || command >= static_cast<int32_t>(kServerCommandCount) || kRowTop[command] < 0)
    {
        return {};
    }
    // The band runs from the rider count's row (top 138) to the class's row (top 196): y 136 up to
    // 216.
    if (command == 4)
    {
        // A new class can lower the rider count above it.
        return {kLabelX, kRowTop[21] - 2, 640, kRowTop[4] + kRowHeight};
    }
    return Row(kRowTop[command], kLabelX, 640);
}

// The calendar and the rider choice show the overview pictures, and take their tiles.
ScreenRect CalendarCellArea(uint32_t circuit)
{
    return CircuitTile(circuit);
}

ScreenRect RiderCellArea(uint32_t rider, uint32_t riderCount)
{
    return rider < riderCount ? RiderNameBox(rider) : ScreenRect{};
}

ScreenRect ServerRowAt(uint32_t row)
{
    const int32_t top = kServerRowTop + static_cast<int32_t>(row) * kServerRowHeight;
    return {kServerFrameArea.left, top, kServerFrameArea.right, top + kServerRowHeight};
}

ScreenRect RiderListRowAt(uint32_t rider)
{
    // Thirteen riders per column: rider 15 is column 1, row 2, at x 152 and y 144.
    const int32_t column = static_cast<int32_t>(rider / 13);
    const int32_t row = static_cast<int32_t>(rider % 13);
    const int32_t left = kChoiceFrameArea.left + 4 + column * 138;
    const int32_t top = kChoiceFrameArea.top + 8 + row * 18;
    return {left, top, left + 134, top + 18};
}

ScreenRect RideAidRowAt(uint32_t aid)
{
    const int32_t top = kChoiceFrameArea.top + 8 + static_cast<int32_t>(aid) * 24;
    return {kChoiceFrameArea.left + 4, top, kChoiceFrameArea.right - 4, top + 24};
}

ScreenRect PlayerRowAt(uint32_t slot)
{
    // Slot 14 is column 1, row 1: x 465, y 198.
    const int32_t column = static_cast<int32_t>(slot / 13);
    const int32_t row = static_cast<int32_t>(slot % 13);
    const int32_t left = kWaitingFrameArea.left + column * 165;
    const int32_t top = kWaitingFrameArea.top + row * 18;
    return {left, top, left + 160, top + 18};
}

bool Contains(const ScreenRect& area, int32_t x, int32_t y)
{
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}
