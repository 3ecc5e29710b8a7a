// The span routines: one per combination of texel kind, combine shortcut, fog and blend, so
// that the per-pixel loop carries no branch on those. Depth, colour mask and dither stay run-time
// values; they are the same for every pixel of a span and cost the predictor nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "glide/Colour.h"
#include "glide/Depth.h"
#include "glide/Pipeline.h"

namespace glide
{
namespace
{

template <TexelKind kTexel>
[[gnu::always_inline]] inline uint32_t FetchTexel(const TexelSampler& sampler, float sow, float tow,
                                                  float tmuOow)
{
    // The unit's s/w and t/w are multiplied by coordinateScale / (1/w) to undo the perspective
    // division.
    const float perspective = sampler.coordinateScale / tmuOow;
    int32_t x256 = TexelCoordinate(sow * perspective);
    int32_t y256 = TexelCoordinate(tow * perspective);
    if constexpr (kTexel == TexelKind::Bilinear)
    {
        // x256 and y256 count 1/256 of a texel, so subtracting 128 moves half a texel back,
        // letting the bilinear footprint surround the sample point.
        return SampleBilinear(sampler, x256 - 128, y256 - 128);
    }
    else
    {
        return SamplePoint(sampler, x256, y256);
    }
}

// An iterated colour channel at a pixel: rounded and clamped to 0-255.
inline int IteratedChannel(float value)
{
    value = std::max(0.0f, value);  // also not a number
    value = std::min(255.0f, value);
    // Adding 0.5 before truncating rounds halves up, so 127.5 gives 128; the clamps keep the
    // result within 0-255.
    return static_cast<int>(value + 0.5f);
}

// Factors are on a 0-255 scale with 255 standing for one, which matches the Mul products they
// feed; any unlisted factor gives 0.
inline int BlendFactor(GrBlendFactor factor, int alpha)
{
    switch (factor)
    {
        case GrBlendFactor::Zero:
            return 0;
        case GrBlendFactor::One:
            return 255;
        case GrBlendFactor::SrcAlpha:
            return alpha;
        case GrBlendFactor::OneMinusSrcAlpha:
            return 255 - alpha;
    }
    return 0;
}

// Only the upper bound is clamped; the blend sums it receives add products of non-negative
// channels.
inline int Saturate(int value)
{
    return value < 255 ? value : 255;
}

// Draws columns [x0, x1) of row y, evaluating each attribute as base + step x (x - originX). Texel
// kind, combine shortcut, fog and blend are template parameters, so each combination is compiled
// without branches on them. The depth test runs before the texel fetch, so failing pixels are
// never sampled.
template <TexelKind kTexel, bool kCommonCombine, bool kFog, BlendKind kBlend>
void DrawSpan(const Pipeline& p, int y, int x0, int x1, const SpanPlanes& s, int coverage)
{
    uint16_t* const colourRow = p.colour + static_cast<std::ptrdiff_t>(y) * p.colourStride;
    uint16_t* const depthRow = p.depth + static_cast<std::ptrdiff_t>(y) * p.depthStride;
    const DitherRow dither(*p.dither, y);
    const bool needW = kFog || p.depthOn;  // the depth value also places the fog
    const int constantAlpha = Alpha(p.constant);

    for (int x = x0; x < x1; ++x)
    {
        const float column = static_cast<float>(x - s.originX);
        const float oow = s.oow + s.dOow * column;
        // Depth stays 0 only when fog and the depth test are both off, where nothing reads it.
        const uint32_t depth = needW ? EncodeDepth(1.0f / oow) : 0;
        if (p.depthOn && !DepthPasses(p.depthFunction, depth, depthRow[x]))
        {
            // A failing pixel keeps both its colour and its depth.
            continue;
        }

        uint32_t texel = 0;
        if constexpr (kTexel != TexelKind::None)
        {
            texel = FetchTexel<kTexel>(p.sampler, s.sow + s.dSow * column, s.tow + s.dTow * column,
                                       s.tmuOow + s.dTmuOow * column);
        }

        int r, g, b, a;
        if constexpr (kCommonCombine)
        {
            // Texel x iterated colour, texel alpha x constant alpha.
            r = Mul(Red(texel), IteratedChannel(s.r + s.dR * column));
            g = Mul(Green(texel), IteratedChannel(s.g + s.dG * column));
            b = Mul(Blue(texel), IteratedChannel(s.b + s.dB * column));
            a = Mul(Alpha(texel), constantAlpha);
        }
        else
        {
            // texelKeep masks and texelInvert flips texel bits before the texel becomes a source.
            texel = (texel & p.texelKeep) ^ p.texelInvert;
            const uint32_t iterated = PackArgb(
                IteratedChannel(s.a + s.dA * column), IteratedChannel(s.r + s.dR * column),
                IteratedChannel(s.g + s.dG * column), IteratedChannel(s.b + s.dB * column));
            // A selector's enumerator value indexes this array, so value k picks sources[k]: zero,
            // all ones, iterated, texel, then constant.
            const uint32_t sources[] = {0u, 0xFFFFFFFFu, iterated, texel, p.constant};
            const uint32_t colourA = sources[static_cast<int>(p.colourA)];
            const uint32_t colourB = sources[static_cast<int>(p.colourB)];
            // Each channel is the product of two sources; colourInvert then flips bits of the
            // packed result, whose alpha byte is packed as 0.
            const uint32_t rgb =
                PackArgb(0, Mul(Red(colourA), Red(colourB)), Mul(Green(colourA), Green(colourB)),
                         Mul(Blue(colourA), Blue(colourB))) ^
                p.colourInvert;
            r = Red(rgb);
            g = Green(rgb);
            b = Blue(rgb);
            a = Mul(Alpha(sources[static_cast<int>(p.alphaA)]),
                    Alpha(sources[static_cast<int>(p.alphaB)])) ^
                p.alphaInvert;
            // Coverage scales alpha only on this path; the common-combine path ignores it.
            a = Mul(a, coverage);
        }

        if constexpr (kFog)
        {
            // The fog table is indexed by the encoded depth, which is why needW includes kFog.
            const int fog = p.fog[depth];
            r = ApplyFog(r, p.fogRed, fog);
            g = ApplyFog(g, p.fogGreen, fog);
            b = ApplyFog(b, p.fogBlue, fog);
        }

        if (p.colourWrite)
        {
            if constexpr (kBlend == BlendKind::SourceOver)
            {
                // At alpha 255 the source passes through unchanged, so reading the stored pixel is
                // skipped.
                if (a != 255)
                {
                    const uint32_t stored = Expand565(colourRow[x]);
                    const int rest = 255 - a;
                    r = Saturate(Mul(r, a) + Mul(Red(stored), rest));
                    g = Saturate(Mul(g, a) + Mul(Green(stored), rest));
                    b = Saturate(Mul(b, a) + Mul(Blue(stored), rest));
                }
            }
            else if constexpr (kBlend == BlendKind::General)
            {
                const uint32_t stored = Expand565(colourRow[x]);
                const int source = BlendFactor(p.blendSource, a);
                const int destination = BlendFactor(p.blendDestination, a);
                r = Saturate(Mul(r, source) + Mul(Red(stored), destination));
                g = Saturate(Mul(g, source) + Mul(Green(stored), destination));
                b = Saturate(Mul(b, source) + Mul(Blue(stored), destination));
            }
            // The stored word is built from column x and the three channels; alpha is never
            // stored.
            colourRow[x] = dither.Pack(x, r, g, b);
        }
        if (p.depthOn && p.depthWrite)
        {
            // Depth is written only while the depth test is on.
            depthRow[x] = static_cast<uint16_t>(depth);
        }
    }
}

constexpr int kTexelKinds = static_cast<int>(TexelKind::Count);
constexpr int kBlendKinds = static_cast<int>(BlendKind::Count);

// A mixed-radix index, with texel most significant and blend least. With B blend kinds, texel 1,
// common combine, no fog and blend 2 give ((1*2+1)*2+0)*B+2 = 6B+2.
constexpr int TableIndex(int texel, bool commonCombine, bool fog, int blend)
{
    return ((texel * 2 + (commonCombine ? 1 : 0)) * 2 + (fog ? 1 : 0)) * kBlendKinds + blend;
}

template <int kIndex>
constexpr SpanFunction SpanAt()
{
    // The inverse of TableIndex: 6B+2 gives blend 2, fog 6%2 = 0, combine (6/2)%2 = 1 and texel
    // 6/4 = 1.
    constexpr int blend = kIndex % kBlendKinds;
    constexpr bool fog = (kIndex / kBlendKinds) % 2 != 0;
    constexpr bool commonCombine = (kIndex / kBlendKinds / 2) % 2 != 0;
    constexpr int texel = kIndex / kBlendKinds / 4;
    return &DrawSpan<static_cast<TexelKind>(texel), commonCombine, fog,
                     static_cast<BlendKind>(blend)>;
}

template <int... kIndices>
constexpr auto MakeSpanTable(std::integer_sequence<int, kIndices...>)
{
    return std::array<SpanFunction, sizeof...(kIndices)>{SpanAt<kIndices>()...};
}

template <int... kIndices>
constexpr auto MakeRowsTable(std::integer_sequence<int, kIndices...>)
{
    // Each span routine is wrapped in DrawRowsBySpans, so the same index picks the matching rows
    // routine from both tables.
    return std::array<RowsFunction, sizeof...(kIndices)>{&DrawRowsBySpans<SpanAt<kIndices>()>...};
}

// One entry for every combination, all instantiated at compile time.
constexpr auto kSpanIndices = std::make_integer_sequence<int, kTexelKinds * 2 * 2 * kBlendKinds>();
constexpr auto kSpanTable = MakeSpanTable(kSpanIndices);
constexpr auto kRowsTable = MakeRowsTable(kSpanIndices);

}  // namespace

// Expects texel below TexelKind::Count and blend below BlendKind::Count.
SpanFunction ChooseSpanFunction(TexelKind texel, bool commonCombine, bool fog, BlendKind blend)
{
    return kSpanTable[TableIndex(static_cast<int>(texel), commonCombine, fog,
                                 static_cast<int>(blend))];
}

// Uses the same index as ChooseSpanFunction, so the two functions return a matching pair.
RowsFunction ChooseRowsFunction(TexelKind texel, bool commonCombine, bool fog, BlendKind blend)
{
    return kRowsTable[TableIndex(static_cast<int>(texel), commonCombine, fog,
                                 static_cast<int>(blend))];
}

}  // namespace glide
