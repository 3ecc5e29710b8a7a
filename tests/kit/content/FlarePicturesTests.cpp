// The lens flare's sprites as the demo installation holds them and the library loads them: glows
// that fade to nothing before the edges of the quarter each picture holds, so that the four quads
// of a sprite show no rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/EffectTables.h"
#include "kit/DemoInstallation.h"
#include "kit/content/ContentWriter.h"
#include "kit/content/DemoContent.h"
#include "render/RenderApi.h"
#include "tests/render/LibraryScreen.h"

namespace
{
constexpr int32_t kFirstFlareTexture = 1050;
constexpr int32_t kLastFlareTexture = 1054;  // the sun's core

// The four 4-bit channels of an ARGB 4444 pixel, alpha first.
int Nibble(const Texture& picture, int x, int y, int channel)
{
    const uint8_t* at = picture.pixels + y * picture.stride + x * 2;
    const int pixel = at[0] | at[1] << 8;
    return pixel >> (12 - 4 * channel) & 0xF;
}

using FlarePicturesTest = LibraryScreen;

TEST_F(FlarePicturesTest, EverySpriteFadesToNothingBeforeItsEdges)
{
    kit::DemoArchives archives;
    std::string error;
    kit::ContentWriter writer(archives, error);
    ASSERT_TRUE(kit::AddDemoEffects(writer)) << error;
    const LibraryArchive archive(archives.textures);
    int flares = 0;
    for (const content::NumberedPicture& numbered : content::SharedRacePictures())
    {
        if (numbered.number < kFirstFlareTexture || numbered.number > kLastFlareTexture)
        {
            continue;
        }
        ++flares;
        SCOPED_TRACE(numbered.name);
        Texture* picture = rdll_LoadMemoryTexture(numbered.name.c_str(), 0);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->format, kTextureFormatArgb4444);
        int brightest = 0;
        int steepest = 0;
        for (int y = 0; y < picture->height; ++y)
        {
            for (int x = 0; x < picture->width; ++x)
            {
                for (int channel = 0; channel < 4; ++channel)
                {
                    const int value = Nibble(*picture, x, y, channel);
                    // The top row and the left column are the sprite's outer edges.
                    if (x == 0 || y == 0)
                    {
                        EXPECT_EQ(value, 0) << "at " << x << ", " << y;
                    }
                    brightest = std::max(brightest, value);
                    const int left = x > 0 ? Nibble(*picture, x - 1, y, channel) : value;
                    const int above = y > 0 ? Nibble(*picture, x, y - 1, channel) : value;
                    steepest =
                        std::max({steepest, std::abs(value - left), std::abs(value - above)});
                }
            }
        }
        EXPECT_GE(brightest, 14) << "the sprite carries light";
        EXPECT_LE(steepest, 3) << "its light falls off softly";
        rdll_FreeMemoryTexture(picture);
    }
    EXPECT_EQ(flares, 5);
    EXPECT_TRUE(Messages().empty());
}
}  // namespace
