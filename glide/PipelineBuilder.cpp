// Decoding the render state into the pipeline the span routines run.

#include "glide/Board.h"
#include "glide/Colour.h"

namespace glide
{
namespace
{

// Any local choice other than Constant reads the iterated colour.
CombineSource LocalSource(GrCombineLocal local)
{
    return local == GrCombineLocal::Constant ? CombineSource::Constant : CombineSource::Iterated;
}

// Other inputs that this decoder does not handle become Zero.
CombineSource OtherSource(GrCombineOther other)
{
    switch (other)
    {
        case GrCombineOther::Iterated:
            return CombineSource::Iterated;
        case GrCombineOther::Texture:
            return CombineSource::Texel;
        case GrCombineOther::Constant:
            return CombineSource::Constant;
        default:
            return CombineSource::Zero;
    }
}

struct CombineProduct
{
    CombineSource a = CombineSource::Zero;
    CombineSource b = CombineSource::Zero;
};

// Reduces a combine setting to a product a x b. Functions and factors outside the three handled
// forms give Zero x Zero, so that combine yields nothing.
CombineProduct Decode(const CombineSetting& setting)
{
    switch (setting.function)
    {
        case GrCombineFunction::Local:
            return {LocalSource(setting.local), CombineSource::One};
        case GrCombineFunction::ScaleOther:
            switch (setting.factor)
            {
                case GrCombineFactor::Local:
                    return {OtherSource(setting.other), LocalSource(setting.local)};
                case GrCombineFactor::One:
                    return {OtherSource(setting.other), CombineSource::One};
                default:
                    return {};
            }
        default:
            return {};
    }
}

// Picks out the two blend setups that have routines of their own; every other pair takes the
// general path.
BlendKind KindOf(GrBlendFactor source, GrBlendFactor destination)
{
    if (source == GrBlendFactor::One && destination == GrBlendFactor::Zero)
    {
        return BlendKind::Replace;
    }
    if (source == GrBlendFactor::SrcAlpha && destination == GrBlendFactor::OneMinusSrcAlpha)
    {
        return BlendKind::SourceOver;
    }
    return BlendKind::General;
}

Pipeline Build(Board& board)
{
    const RenderState& state = board.state;
    Pipeline p;
    p.colour = board.buffers.Back();
    p.colourStride = board.buffers.ColourStride();
    p.depth = board.buffers.Depth();
    // Depth rows use the buffer width as their stride, while colour rows have a stride of their
    // own.
    p.depthStride = board.buffers.Width();

    p.depthOn = state.depthMode == GrDepthBufferMode::WBuffer;
    // Only the low three bits select the comparison, so the value lies in 0-7.
    p.depthFunction = static_cast<uint32_t>(state.depthFunction) & 7u;
    p.depthWrite = state.depthWrite;

    p.sampler = board.textures.Sampler(p.texels);
    p.texelKeep = board.textures.OutputKeep();
    p.texelInvert = board.textures.OutputInvert();

    const CombineProduct colour = Decode(state.colourCombine);
    const CombineProduct alpha = Decode(state.alphaCombine);
    p.colourA = colour.a;
    p.colourB = colour.b;
    // Inverting the colour flips the three colour bytes and leaves alpha alone.
    p.colourInvert = state.colourCombine.invert ? 0x00FFFFFFu : 0u;
    p.alphaA = alpha.a;
    p.alphaB = alpha.b;
    p.alphaInvert = state.alphaCombine.invert ? 0xFF : 0;
    p.constant = AbgrToArgb(state.constant);

    p.fogOn = state.fogMode == GrFogMode::WithTable;
    if (p.fogOn)
    {
        // The per-depth table is made only when the board holds none, and is reused after that.
        // fogKeep shares ownership, so the table outlives a later replacement while queued work
        // still reads it.
        if (!board.fogByDepth)
        {
            board.fogByDepth = MakeFogByDepth(state.fogTable);
        }
        p.fogKeep = board.fogByDepth;
        p.fog = p.fogKeep->data();
    }
    const uint32_t fogColour = AbgrToArgb(state.fogColour);
    p.fogRed = Red(fogColour);
    p.fogGreen = Green(fogColour);
    p.fogBlue = Blue(fogColour);

    p.blendSource = state.blendSource;
    p.blendDestination = state.blendDestination;
    p.colourWrite = state.colourWrite;
    p.dither = state.dither == GrDitherMode::Dither4x4 ? &Dither4x4Table() : &TruncatingTable();
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const int threshold = p.dither->threshold[y][x];
            // The blue, green and red slots get t / 2, t / 4 and t / 2 for the 5-6-5 write; slot
            // 3, alpha, keeps the zero it started with.
            p.ditherAdds[y][x * 4 + 0] = static_cast<int16_t>(threshold / 2);
            p.ditherAdds[y][x * 4 + 1] = static_cast<int16_t>(threshold / 4);
            p.ditherAdds[y][x * 4 + 2] = static_cast<int16_t>(threshold / 2);
        }
    }

    const bool textureUsed = colour.a == CombineSource::Texel || colour.b == CombineSource::Texel ||
                             alpha.a == CombineSource::Texel || alpha.b == CombineSource::Texel;
    const TexelKind texel = !textureUsed                ? TexelKind::None
                            : board.textures.Bilinear() ? TexelKind::Bilinear
                                                        : TexelKind::Point;
    // The common combine is texel x iterated colour and texel x constant alpha, with no inversion
    // and the texture unit's output passed through unchanged; only this case can use the
    // multi-pixel routines.
    const bool commonCombine = textureUsed && colour.a == CombineSource::Texel &&
                               colour.b == CombineSource::Iterated && p.colourInvert == 0 &&
                               alpha.a == CombineSource::Texel &&
                               alpha.b == CombineSource::Constant && p.alphaInvert == 0 &&
                               p.texelKeep == 0xFFFFFFFFu && p.texelInvert == 0;
    const BlendKind blend = KindOf(p.blendSource, p.blendDestination);
    // Source-over of a surely opaque source is a replace, which need not read the stored pixel.
    const bool opaque = commonCombine && board.textures.OpaqueTexels() && Alpha(p.constant) == 255;
    // The blend is narrowed for triangles only: source-over with opaque texels and a constant
    // alpha of 255 draws as replace.
    const BlendKind triangleBlend =
        blend == BlendKind::SourceOver && opaque ? BlendKind::Replace : blend;
    const RowsFunction vectorRows =
        commonCombine ? ChooseVectorRowsFunction(board.spanRoutines, texel, p.fogOn, triangleBlend)
                      : nullptr;
    // Falls back to the generic rows routine when no multi-pixel routine exists for this
    // combination.
    p.triangleRows = vectorRows != nullptr
                         ? vectorRows
                         : ChooseRowsFunction(texel, commonCombine, p.fogOn, triangleBlend);
    // Lines keep the un-narrowed blend and never use the common combine, since their coverage
    // scales alpha.
    p.lineSpan = ChooseSpanFunction(texel, false, p.fogOn, blend);
    return p;
}

}  // namespace

// Queued triangles hold pointers into the pipeline list, so a state change appends a fresh
// pipeline instead of rebuilding the one in use.
const Pipeline& CurrentPipeline()
{
    Board& board = TheBoard();
    if (board.pipelineStale || board.pipelines.empty())
    {
        board.pipelines.push_back(Build(board));
        board.pipelineStale = false;
    }
    return board.pipelines.back();
}

// With nothing queued, the pipeline list is left as it is. After drawing, no queued triangle
// refers to the older pipelines, so every pipeline but the last is removed.
void FinishDrawing()
{
    Board& board = TheBoard();
    if (board.queue.Empty())
    {
        return;
    }
    board.queue.Draw();
    // Only the current pipeline can still be used.
    while (board.pipelines.size() > 1)
    {
        board.pipelines.pop_front();
    }
}

}  // namespace glide
