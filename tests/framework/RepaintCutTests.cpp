// The repaint list cut down to the part outside or inside an area while a cut lives, and given
// back whole afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "app/device/DirtyRectList.h"
#include "framework/RepaintCut.h"
#include "toolkit/MenuClip.h"

namespace
{
std::vector<ScreenRect> ActiveRects()
{
    std::vector<ScreenRect> rects;
    ScreenRect rect;
    int32_t index = 0;
    while (ActiveRectList()->GetNext(&rect, &index))
    {
        rects.push_back(rect);
    }
    return rects;
}

TEST(RepaintCutTest, KeepsThePiecesOutsideOrInsideTheAreaAndGivesTheListBack)
{
    constexpr ScreenRect kArea{100, 50, 300, 200};
    DirtyRectList list;
    list.Add(0, 0, 640, 240);
    list.Add(400, 300, 500, 400);  // clear of the area
    SetActiveRectList(&list);
    struct Case
    {
        RepaintCut::Keep keep;
        std::vector<ScreenRect> rects;
    };
    for (const Case& c : {Case{RepaintCut::Keep::Outside,
                               {{0, 0, 640, 50},
                                {0, 200, 640, 240},
                                {0, 50, 100, 200},
                                {300, 50, 640, 200},
                                {400, 300, 500, 400}}},
                          Case{RepaintCut::Keep::Inside, {{100, 50, 300, 200}}}})
    {
        {
            const RepaintCut cut(kArea, c.keep);
            EXPECT_EQ(ActiveRects(), c.rects);
        }
        EXPECT_EQ(ActiveRectList(), &list);
    }
    SetActiveRectList(nullptr);
}
}  // namespace
