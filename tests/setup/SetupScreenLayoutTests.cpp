// The gadget sheets hold each gadget's pictures in one place: two gadgets that take them from
// places that overlap would show parts of each other's.

#include <gtest/gtest.h>

#include <vector>

#include "setup/SetupScreenLayout.h"

namespace
{
TEST(SetupScreenLayoutTest, NoTwoGadgetsTakeTheirPicturesFromPartlyOverlappingPlaces)
{
    struct Source
    {
        SetupPage page;
        SetupGadgetPlace place;
    };
    std::vector<Source> sources;
    for (int page = 0; page <= static_cast<int>(SetupPage::Gearbox); ++page)
    {
        for (const SetupGadgetPlace& place : PanelGadgets(static_cast<SetupPage>(page)))
        {
            // Slot 1 of the picture rows is the sheet; the others are no sheet's.
            if (place.normalPicture == 1 || place.litPicture == 1)
            {
                sources.push_back({static_cast<SetupPage>(page), place});
            }
        }
    }
    for (size_t a = 0; a < sources.size(); ++a)
    {
        for (size_t b = a + 1; b < sources.size(); ++b)
        {
            const SetupGadgetPlace& first = sources[a].place;
            const SetupGadgetPlace& second = sources[b].place;
            const bool overlap = first.sourceX < second.sourceX + second.width &&
                                 second.sourceX < first.sourceX + first.width &&
                                 first.sourceY < second.sourceY + second.height &&
                                 second.sourceY < first.sourceY + first.height;
            const bool same = first.sourceX == second.sourceX && first.sourceY == second.sourceY &&
                              first.width == second.width && first.height == second.height;
            EXPECT_TRUE(!overlap || same)
                << "page " << static_cast<int>(sources[a].page) << " gadget at " << first.x << ", "
                << first.y << " and page " << static_cast<int>(sources[b].page) << " gadget at "
                << second.x << ", " << second.y;
        }
    }
}
}  // namespace
