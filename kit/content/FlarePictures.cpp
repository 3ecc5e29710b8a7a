#include "kit/content/FlarePictures.h"

#include <algorithm>
#include <cmath>

namespace kit
{
namespace
{
// The library samples texels bilinearly and wraps: a picture as large as the board takes keeps
// the sprite's centre texels from bleeding into its outer edge and its edge texels into the centre.
constexpr int kSide = 256;

float SmoothStep(float from, float to, float x)
{
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The light of a sprite at distance d from its centre, d = 1 at its edge; every profile is
// dark from d = 0.92 on, so that no filtered texel carries light to the edge.
using Profile = float (*)(float);

// A disc a little brighter towards its soft rim.
float Disc(float d)
{
    return (0.75f + 0.25f * SmoothStep(0.2f, 0.7f, d)) * (1.0f - SmoothStep(0.6f, 0.92f, d));
}

float RingAround(float d, float radius, float halfWidth)
{
    return SmoothStep(halfWidth, 0.0f, std::abs(d - radius));
}

float Ring(float d)
{
    return RingAround(d, 0.7f, 0.2f);
}

// A faint veil inside a wide ring.
float Halo(float d)
{
    return std::max(0.3f * (1.0f - SmoothStep(0.0f, 0.9f, d)), RingAround(d, 0.58f, 0.32f));
}

float Glow(float d)
{
    const float rest = std::max(0.0f, 1.0f - d / 0.92f);
    return rest * rest;
}

float Core(float d)
{
    return 1.0f - SmoothStep(0.15f, 0.7f, d);
}

struct FlareSprite
{
    std::string_view file;
    Profile profile;
};

constexpr FlareSprite kSprites[] = {
    {"ref1.tga", Disc}, {"ref2.tga", Ring}, {"ref3.tga", Halo},
    {"ref4.tga", Glow}, {"sun.tga", Core},
};

// The flare adds the picture's light weighted by its alpha: both carry the square root, so that
// what reaches the screen follows the profile and still fades in the library's 4-bit steps.
RgbaPicture QuarterSprite(Profile profile)
{
    RgbaPicture picture{kSide, kSide, std::vector<uint8_t>(static_cast<size_t>(kSide) * kSide * 4)};
    const float centre = kSide - 1;
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            const float d =
                std::hypot(centre - static_cast<float>(x), centre - static_cast<float>(y)) / centre;
            const auto level = static_cast<uint8_t>(
                std::lround(255.0f * std::sqrt(std::clamp(profile(d), 0.0f, 1.0f))));
            uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            std::fill_n(pixel, 4, level);
        }
    }
    return picture;
}
}  // namespace

std::optional<RgbaPicture> LensFlarePicture(std::string_view name)
{
    const std::string_view file = name.substr(name.find_last_of("/\\") + 1);
    for (const FlareSprite& sprite : kSprites)
    {
        if (file == sprite.file)
        {
            return QuarterSprite(sprite.profile);
        }
    }
    return std::nullopt;
}
}  // namespace kit
