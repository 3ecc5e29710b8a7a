// Registering gadgets, finding the one under the pointer, following it with the highlight,
// and clicks of the left mouse button.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/device/DirtyRectList.h"
#include "app/device/RenderBindings.h"
#include "app/input/KeyState.h"
#include "platform/VirtualKeys.h"
#include "toolkit/Gadget.h"
#include "toolkit/MenuPointer.h"

namespace
{
// Cursor position that the Cursor callback reports; tests set it before calling
// MenuPointer::Update.
int32_t g_cursorX = 0;
int32_t g_cursorY = 0;

// Installed as the render library's cursor query by MenuPointerTest; it copies the two globals
// into out[0] and out[1] and always writes 1 into out[2].
void Cursor(int32_t* out)
{
    out[0] = g_cursorX;
    out[1] = g_cursorY;
    out[2] = 1;
}

// Only position, size and the visible flag are set; every other field keeps Gadget's default
// value.
Gadget VisibleGadget(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    Gadget gadget;
    gadget.screenX = x;
    gadget.screenY = y;
    gadget.width = width;
    gadget.height = height;
    gadget.visible = 1;
    return gadget;
}

// Each registration goes to the head of the list, so the last one added is found first;
// AddPlainGadget gives kind 0, and registering resets hover and pressed.
TEST(GadgetTest, RegistrationPushesNewestFirstAndClearsTheStates)
{
    Gadget first = VisibleGadget(0, 0, 10, 10);
    Gadget second = VisibleGadget(0, 0, 10, 10);
    // Set before registration so the test can see AddPlainGadget clear them.
    second.hover = 1;
    second.pressed = 1;
    GadgetList owner;
    AddGadget(owner, first, 3);
    AddPlainGadget(owner, second);
    EXPECT_EQ(owner.head, &second);
    EXPECT_EQ(second.next, &first);
    EXPECT_EQ(first.next, nullptr);
    EXPECT_EQ(first.kind, 3);
    EXPECT_EQ(second.kind, 0);
    EXPECT_EQ(second.hover, 0);
    EXPECT_EQ(second.pressed, 0);
}

// A gadget at 100,50 with size 20x10 covers x from 100 to 119 and y from 50 to 59; 120 and 60
// already lie outside.
TEST(GadgetTest, TheRectangleHoldsItsLeftAndTopEdgesButNotItsRightAndBottom)
{
    const Gadget gadget = VisibleGadget(100, 50, 20, 10);
    const struct
    {
        int32_t x;
        int32_t y;
        bool hit;
    } cases[] = {
        {100, 50, true},  {119, 59, true},  {110, 55, true},  {99, 55, false},
        {120, 55, false}, {110, 49, false}, {110, 60, false}, {-1, -1, false},
    };
    GadgetList owner;
    // A registered copy, so FindGadgetAt is checked against the same rectangle that ContainsPoint
    // tests directly.
    Gadget registered = gadget;
    AddGadget(owner, registered, 0);
    for (const auto& test : cases)
    {
        EXPECT_EQ(ContainsPoint(gadget, test.x, test.y), test.hit) << test.x << ", " << test.y;
        EXPECT_EQ(FindGadgetAt(owner, test.x, test.y) != nullptr, test.hit)
            << test.x << ", " << test.y;
    }
}

// The point 60,60 lies in both older (0..99) and newer (50..149); newer is nearer the head and
// wins, and hidden covers 180,180 alone but is skipped because it is not visible.
TEST(GadgetTest, OfOverlappingGadgetsTheNewestVisibleOneIsHit)
{
    Gadget older = VisibleGadget(0, 0, 100, 100);
    Gadget newer = VisibleGadget(50, 50, 100, 100);
    Gadget hidden = VisibleGadget(0, 0, 200, 200);
    hidden.visible = 0;
    GadgetList owner;
    AddGadget(owner, older, 0);
    AddGadget(owner, newer, 0);
    AddGadget(owner, hidden, 0);
    EXPECT_EQ(FindGadgetAt(owner, 60, 60), &newer);
    EXPECT_EQ(FindGadgetAt(owner, 10, 10), &older);
    EXPECT_EQ(FindGadgetAt(owner, 180, 180), nullptr);
    // An empty list finds nothing.
    EXPECT_EQ(FindGadgetAt(GadgetList{}, 10, 10), nullptr);
}

// UpdateGadgetHover returns the gadget that has just lit up, or nullptr when nothing newly lit,
// and marks the changed area in both dirty lists.
TEST(GadgetTest, TheHighlightFollowsThePointerAndRepaintsWhereItChanges)
{
    Gadget lit = VisibleGadget(0, 0, 10, 10);
    Gadget plain = VisibleGadget(20, 0, 10, 10);
    Gadget other = VisibleGadget(40, 0, 10, 10);
    GadgetList owner;
    AddGadget(owner, lit, kGadgetHighlight);
    AddPlainGadget(owner, plain);
    AddGadget(owner, other, 3);
    DirtyRectList first;
    DirtyRectList second;

    // The first entry lights lit and marks one rectangle in each list.
    EXPECT_EQ(UpdateGadgetHover(owner, &lit, first, second), &lit);
    EXPECT_EQ(lit.hover, 1);
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(second.Count(), 1);

    // Staying over it neither repaints nor sounds again.
    EXPECT_EQ(UpdateGadgetHover(owner, &lit, first, second), nullptr);
    EXPECT_EQ(first.Count(), 1);

    // A gadget without the highlight bit never lights; leaving lights the old one down.
    EXPECT_EQ(UpdateGadgetHover(owner, &plain, first, second), nullptr);
    EXPECT_EQ(plain.hover, 0);
    EXPECT_EQ(lit.hover, 0);

    // Emptied so that the rectangle read back next belongs only to the change to other.
    first.Clear();
    second.Clear();
    // Registered with kind 3, other is expected to light up like a highlight gadget.
    EXPECT_EQ(UpdateGadgetHover(owner, &other, first, second), &other);
    ScreenRect marked;
    int32_t index = 0;
    ASSERT_TRUE(second.GetNext(&marked, &index));
    // The marked right and bottom edges are x+width and y+height: 40+10 and 0+10.
    EXPECT_EQ(marked, (ScreenRect{40, 0, 50, 10}));
}

// Each test starts with no keys down and with Cursor installed as the cursor source; the
// destructor clears the keys again so no press carries over into the next test.
class MenuPointerTest : public testing::Test
{
protected:
    MenuPointerTest()
    {
        ClearAllKeys();
        g_renderSlots.rdll_GetCursorData = Cursor;
    }
    ~MenuPointerTest() override
    {
        ClearAllKeys();
        ClearRenderDll();
    }

    // Drains the list through GetNext, which advances index, and returns the rectangles in the
    // order the list gives them.
    std::vector<ScreenRect> Rects(const DirtyRectList& list) const
    {
        std::vector<ScreenRect> rects;
        ScreenRect rect;
        int32_t index = 0;
        while (list.GetNext(&rect, &index))
        {
            rects.push_back(rect);
        }
        return rects;
    }

    MenuPointer pointer_;
    DirtyRectList first_;
    DirtyRectList second_;
};

// The pointer starts at 0,0, so the first move marks the old 32x32 area {0,0,32,32} and the new
// one {100,200,132,232} in both lists.
TEST_F(MenuPointerTest, AMovedPointerRepaintsItsOldAndNewPlacesInBothLists)
{
    g_cursorX = 100;
    g_cursorY = 200;
    pointer_.Update(32, 32, true, first_, second_);
    EXPECT_EQ(pointer_.X(), 100);
    EXPECT_EQ(pointer_.Y(), 200);
    const std::vector<ScreenRect> expected = {{0, 0, 32, 32}, {100, 200, 132, 232}};
    EXPECT_EQ(Rects(first_), expected);
    EXPECT_EQ(Rects(second_), expected);

    first_.Clear();
    pointer_.Update(32, 32, true, first_, second_);  // not moved
    EXPECT_TRUE(Rects(first_).empty());

    g_cursorX = 110;
    // The position is still tracked while the pointer is hidden, but no area is marked.
    pointer_.Update(32, 32, false, first_, second_);  // moved, but not shown
    EXPECT_TRUE(Rects(first_).empty());
    EXPECT_EQ(pointer_.X(), 110);
}

// TakeClick reports true once per press; it stays false while the button is held and returns true
// again only after a release and a new press.
TEST_F(MenuPointerTest, APressIsOneClickHoweverLongTheButtonIsHeld)
{
    EXPECT_FALSE(pointer_.TakeClick());
    PressKey(vk::LeftButton);
    EXPECT_TRUE(pointer_.TakeClick());
    EXPECT_TRUE(pointer_.IsHeld());
    EXPECT_FALSE(pointer_.TakeClick());
    ReleaseKey(vk::LeftButton);
    EXPECT_FALSE(pointer_.TakeClick());
    EXPECT_FALSE(pointer_.IsHeld());
    PressKey(vk::LeftButton);
    EXPECT_TRUE(pointer_.TakeClick());
}

// A press and release that both happen before TakeClick is called still count as a click, and
// IsHeld is already false.
TEST_F(MenuPointerTest, APressAndReleaseBetweenFramesStillClicks)
{
    PressKey(vk::LeftButton);
    ReleaseKey(vk::LeftButton);
    EXPECT_TRUE(pointer_.TakeClick());
    EXPECT_FALSE(pointer_.IsHeld());
}

// The press is already consumed, and no release was seen before the second press arrives.
TEST_F(MenuPointerTest, APressWhileTheButtonWasHeldIsNoClick)
{
    PressKey(vk::LeftButton);
    ASSERT_TRUE(pointer_.TakeClick());
    // A second press reported while the first was never seen released.
    PressKey(vk::LeftButton);
    EXPECT_FALSE(pointer_.TakeClick());
}
}  // namespace
