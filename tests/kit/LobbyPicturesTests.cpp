// The lobby's pictures carry the captions of the fields the pages draw over them.

#include <gtest/gtest.h>

#include "frontend/netlobby/LobbyPageLayout.h"
#include "kit/menu/LobbyPictures.h"

namespace
{
// The caption's light ink on the line above the field, where the dark page is otherwise.
int CaptionPixelsOver(const kit::RgbaPicture& picture, const ScreenRect& field)
{
    int light = 0;
    for (int y = field.top - 18; y < field.top - 2; ++y)
    {
        for (int x = field.left; x < field.left + 160; ++x)
        {
            const uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            light += pixel[0] > 0xA0 && pixel[1] > 0xA0 && pixel[2] > 0xA0 ? 1 : 0;
        }
    }
    return light;
}
}  // namespace

TEST(LobbyPicturesTest, ThePlayerPageNamesEveryFieldItShows)
{
    for (const Language language : {Language::German, Language::English})
    {
        SCOPED_TRACE(static_cast<int>(language));
        const kit::RgbaPicture page = kit::PlayerPageBackground(language);
        for (const ScreenRect& field :
             {kPlayerNameArea, kRiderChoiceArea, kRiderListArea, kRideAidArea})
        {
            EXPECT_GT(CaptionPixelsOver(page, field), 20) << field.top;
        }
    }
}
