/*
 * Maps control codes to their places in the assignable list and to display names, and assigns keys
 * or joystick codes to control rows. Taking a code that another row holds is a swap: that row gets
 * the waiting row's old code. The clutch row takes only joystick axes, and an axis direction is
 * handled together with its opposite, which differs in the lowest bit. JoystickCodeReader turns
 * the joystick's state into one code for each new press or deflection.
 */
#include "frontend/mainmenu/ControlAssignment.h"

#include "app/input/ControlMap.h"

namespace
{
// Codes 4 to 11 are axis directions, two for each axis: Read gives axis a the code 4 + 2a for plus
// and 4 + 2a + 1 for minus.
constexpr uint8_t kFirstAxisCode = 4;
constexpr uint8_t kLastAxisCode = 11;
// The name table has one more entry than kAssignableCodes: entry 0 is the name that codes with no
// place get.
constexpr size_t kNameCount = 64;

// The codes rows can take, in the order of their names (a code's name is at its place + 1).
constexpr std::array<uint8_t, kNameCount - 1> kAssignableCodes = {'A',
                                                                  'B',
                                                                  'C',
                                                                  'D',
                                                                  'E',
                                                                  'F',
                                                                  'G',
                                                                  'H',
                                                                  'I',
                                                                  'J',
                                                                  'K',
                                                                  'L',
                                                                  'M',
                                                                  'N',
                                                                  'O',
                                                                  'P',
                                                                  'Q',
                                                                  'R',
                                                                  'S',
                                                                  'T',
                                                                  'U',
                                                                  'V',
                                                                  'W',
                                                                  'X',
                                                                  'Y',
                                                                  'Z',
                                                                  0x60,
                                                                  0x61,
                                                                  0x62,
                                                                  0x63,
                                                                  0x64,
                                                                  0x65,
                                                                  0x66,
                                                                  0x67,
                                                                  0x68,
                                                                  0x69,
                                                                  vk::Left,
                                                                  vk::Up,
                                                                  vk::Right,
                                                                  vk::Down,
                                                                  vk::Shift,
                                                                  vk::LeftShift,
                                                                  vk::RightShift,
                                                                  vk::Control,
                                                                  vk::LeftControl,
                                                                  vk::RightControl,
                                                                  vk::Menu,
                                                                  vk::LeftMenu,
                                                                  vk::RightMenu,
                                                                  vk::Space,
                                                                  vk::Return,
                                                                  0,
                                                                  1,
                                                                  2,
                                                                  3,
                                                                  4,
                                                                  5,
                                                                  6,
                                                                  7,
                                                                  8,
                                                                  9,
                                                                  10,
                                                                  11};

using NameTable = std::array<const char*, kNameCount>;
// The first 37 names serve both languages; entries 37 to 63 are filled for the language. Entry n
// names the code at place n - 1 of kAssignableCodes, e.g. entry 27 names the code at place 26.
constexpr NameTable Names(bool english)
{
    NameTable names{"A",    "A",    "B",    "C",    "D",    "E",    "F",   "G",    "H",    "I",
                    "J",    "K",    "L",    "M",    "N",    "O",    "P",   "Q",    "R",    "S",
                    "T",    "U",    "V",    "W",    "X",    "Y",    "Z",   "Num0", "Num1", "Num2",
                    "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9"};
    const std::array<const char*, 27> german = {
        "links",    "hoch",     "rechts",   "runter",   "Umsch.",   "L-Umsch.", "R-Umsch.",
        "Strg",     "L-Strg",   "R-Strg",   "Alt",      "L-Alt",    "R-Alt",    "Space",
        "Return",   "Button 1", "Button 2", "Button 3", "Button 4", "Joy 1 X",  "Joy 1 X-",
        "Joy 1 Y-", "Joy 1 Y",  "Joy 2 X",  "Joy 2 X-", "Joy 2 Y-", "Joy 2 Y"};
    const std::array<const char*, 27> englishNames = {
        "left",     "up",       "right",    "down",     "Shift",    "L-Shift",  "R-Shift",
        "Ctrl",     "L-Ctrl",   "R-Ctrl",   "Alt",      "L-Alt",    "R-Alt",    "Space",
        "Return",   "Button 1", "Button 2", "Button 3", "Button 4", "Joy 1 X+", "Joy 1 X-",
        "Joy 1 Y+", "Joy 1 Y-", "Joy 2 X+", "Joy 2 X-", "Joy 2 Y+", "Joy 2 Y-"};
    // Starts at 37, just past the shared names, and fills the remaining 27 entries of the 64.
    for (size_t name = 0; name < german.size(); ++name)
    {
        names[37 + name] = english ? englishNames[name] : german[name];
    }
    return names;
}
constexpr NameTable kGermanNames = Names(false);
constexpr NameTable kEnglishNames = Names(true);

constexpr std::array<uint8_t, 256> PermissionTable()
{
    // Codes missing from the list keep 0; a code listed twice would keep its later place.
    std::array<uint8_t, 256> table{};
    for (size_t place = 0; place < kAssignableCodes.size(); ++place)
    {
        table[kAssignableCodes[place]] = static_cast<uint8_t>(place + 1);
    }
    return table;
}
constexpr std::array<uint8_t, 256> kPermissions = PermissionTable();

bool IsAxisCode(uint8_t code)
{
    return code >= kFirstAxisCode && code <= kLastAxisCode;
}

uint8_t Opposite(uint8_t code)
{
    // On axis codes it swaps the two directions of one axis: 4 with 5, 6 with 7.
    return code ^ 1;
}

// The first row from the last one down, other than the waiting one, that holds the code.
std::optional<size_t> RowHolding(ControlCodes codes, size_t waiting, uint8_t code)
{
    // row-- > 0 runs from kControlRows - 1 down to 0 without wrapping below zero.
    for (size_t row = kControlRows; row-- > 0;)
    {
        if (row != waiting && codes[row] == code)
        {
            return row;
        }
    }
    return std::nullopt;
}

// Unlike RowHolding, it searches upwards, so the lowest matching row wins.
std::optional<size_t> LowestRowHolding(ControlCodes codes, size_t waiting, uint8_t code)
{
    for (size_t row = 0; row < kControlRows; ++row)
    {
        if (row != waiting && codes[row] == code)
        {
            return row;
        }
    }
    return std::nullopt;
}

// With no holder the codes stay as they are.
void GiveIfHeld(ControlCodes codes, std::optional<size_t> row, uint8_t code)
{
    if (row)
    {
        codes[*row] = code;
    }
}
}  // namespace

// 0 means no row may take the code; any other value is its place in kAssignableCodes plus one.
uint8_t ControlCodePermission(uint8_t code)
{
    return kPermissions[code];
}

const char* ControlCodeName(uint8_t code, Language language)
{
    const NameTable& names = language == Language::English ? kEnglishNames : kGermanNames;
    // A code with no place gets entry 0 of the table.
    return names[kPermissions[code]];
}

// Refuses an out-of-range row, the clutch row, a code with no place and anything IsKeyboardControl
// rejects, returning false with nothing changed.
bool AssignKey(ControlCodes codes, size_t waiting, uint8_t key)
{
    // Mouse buttons, Backspace and Tab share their numbers with joystick codes: only a real
    // key may land in a row through the keyboard.
    if (waiting >= kControlRows || waiting == kClutchRow || ControlCodePermission(key) == 0 ||
        !IsKeyboardControl(key))
    {
        return false;
    }
    const std::optional<size_t> holder = RowHolding(codes, waiting, key);
    // A key the clutch row holds stays there, and the waiting row keeps its code.
    if (holder == kClutchRow)
    {
        return false;
    }
    // Swap, done before the waiting row is overwritten so that its old code is still there to
    // give: if row 2 holds 'A' and row 5 waits with 'B', row 5 takes 'A' and row 2 gets 'B'.
    GiveIfHeld(codes, holder, codes[waiting]);
    codes[waiting] = key;
    return true;
}

// Returns true for a row out of range and for the code the row already holds, both with no change.
// It returns false only when the clutch row is offered a code that is no axis direction.
bool AssignJoystickCode(ControlCodes codes, size_t waiting, uint8_t code)
{
    if (waiting >= kControlRows)
    {
        return true;
    }
    const uint8_t old = codes[waiting];
    if (code == old)
    {
        return true;
    }
    if (waiting == kClutchRow)
    {
        if (!IsAxisCode(code))
        {
            return false;
        }
        // Both directions are cleared from the other rows. If the clutch holds 6 and takes 4, the
        // row that held 4 gets 6 and the row that held 5 gets 7.
        const std::optional<size_t> holder = LowestRowHolding(codes, waiting, code);
        const std::optional<size_t> oppositeHolder =
            LowestRowHolding(codes, waiting, Opposite(code));
        GiveIfHeld(codes, holder, old);
        // Only an axis has an opposite: a button or key the clutch held goes as it is.
        GiveIfHeld(codes, oppositeHolder, IsAxisCode(old) ? Opposite(old) : old);
        codes[kClutchRow] = code;
        return true;
    }
    // A code on the clutch's axis, in either direction, reaches a row only by swapping axes with
    // the clutch. If the row's old code is no axis, nothing changes, though true is returned.
    const uint8_t clutch = codes[kClutchRow];
    if (code == clutch || Opposite(code) == clutch)
    {
        if (IsAxisCode(old))
        {
            // The search runs before the clutch is overwritten. Example: clutch 8, row 1 waits
            // with 4, row 3 holds 5; choosing 9 leaves row 1 with 9, the clutch with 4 and row 3
            // with 8.
            const std::optional<size_t> oppositeHolder = RowHolding(codes, waiting, Opposite(old));
            codes[kClutchRow] = old;
            GiveIfHeld(codes, oppositeHolder, Opposite(code));
            codes[waiting] = code;
        }
        return true;
    }
    // Any other code swaps with the last row that holds it, as in AssignKey.
    GiveIfHeld(codes, RowHolding(codes, waiting, code), old);
    codes[waiting] = code;
    return true;
}

std::optional<uint8_t> JoystickCodeReader::Read(const JoystickBlock& joystick)
{
    // Buttons come first: the lowest of the four that is pressed gives code 0 to 3, on every call
    // while it is held.
    for (uint8_t button = 0; button < 4; ++button)
    {
        if ((joystick.buttons & (1u << button)) != 0)
        {
            return button;
        }
    }
    std::optional<uint8_t> found;
    int deflections = 0;
    for (size_t axis = 0; axis < kJoystickAxisCount; ++axis)
    {
        const AxisCalibration& range = joystick.calibration[axis];
        const int32_t position = joystick.axes[axis];
        // Deflected means more than half the way from the centre to the limit: with centre 100 and
        // maximum 200, plus needs a position above 150.
        const bool plus = position > range.centre + (range.maximum - range.centre) / 2;
        const bool minus = position < range.centre - (range.centre - range.minimum) / 2;
        if (!plus && !minus)
        {
            // Back inside the band, the axis is armed again, so a stick held out yields its code
            // only once.
            armed_[axis] = true;
            continue;
        }
        if (armed_[axis])
        {
            armed_[axis] = false;
            ++deflections;
            // Axis 1 deflected minus gives 4 + 2 + 1 = 7.
            found = static_cast<uint8_t>(kFirstAxisCode + 2 * axis + (plus ? 0 : 1));
        }
    }
    // Two axes newly deflected in one call give nothing, and both stay disarmed until they come
    // back to the centre.
    return deflections == 1 ? found : std::nullopt;
}
