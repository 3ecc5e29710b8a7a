/*
 * Draws the reference scene through the board API. The constructor opens the board and sets the
 * whole render state: a W-buffer depth test, the texture combined with the vertex colour, alpha
 * blending, 4x4 dithering and table fog. It then downloads the scene's texture and turns each quad
 * into board vertices once. DrawFrame clears, draws the stored quads and swaps, and Pixels reads
 * the front buffer that the swap has just shown. The renderer's lifetime brackets grGlideInit and
 * grGlideShutdown, and it keeps the scene by reference, so the scene must outlive it.
 */
#include "tests/glide/support/GlideSceneRenderer.h"

#include <cstdio>
#include <vector>

#include "glide/Glide.h"

namespace
{

// Puts alpha in the top byte, blue in bits 16-23, green in bits 8-15 and red in the low byte,
// which matches the Abgr format the window is opened with: {20, 30, 60} gives 0xFF3C1E14.
GrColor Abgr(const uint8_t rgb[3])
{
    return 0xFF000000u | static_cast<GrColor>(rgb[2]) << 16 | static_cast<GrColor>(rgb[1]) << 8 |
           rgb[0];
}

class GlideSceneRenderer final : public SceneRenderer
{
public:
    explicit GlideSceneRenderer(const ReferenceScene& scene) : scene_(scene)
    {
        grGlideInit();
        // A failed open is only reported; the constructor still sets all the state below.
        if (!grSstWinOpen(nullptr, GrScreenResolution::Res640x480, GrScreenRefresh::Rate60Hz,
                          GrColorFormat::Abgr, GrOriginLocation::UpperLeft, 2, 1))
        {
            std::fprintf(stderr, "cannot open the board\n");
        }
        grDepthBufferMode(GrDepthBufferMode::WBuffer);
        grDepthBufferFunction(GrCmpFunction::LEqual);
        grDepthMask(true);
        grColorMask(true, false);
        // Colour is the texel scaled by the iterated per-vertex shade; alpha is the texel's alpha
        // scaled by the constant colour, whose alpha byte is set to 0xFF just below.
        grColorCombine(GrCombineFunction::ScaleOther, GrCombineFactor::Local,
                       GrCombineLocal::Iterated, GrCombineOther::Texture, false);
        grAlphaCombine(GrCombineFunction::ScaleOther, GrCombineFactor::Local,
                       GrCombineLocal::Constant, GrCombineOther::Texture, false);
        grConstantColorValue(0xFF000000u);
        grAlphaBlendFunction(GrBlendFactor::SrcAlpha, GrBlendFactor::OneMinusSrcAlpha,
                             GrBlendFactor::One, GrBlendFactor::Zero);
        // Unit 0 passes its own texel through unchanged for both colour and alpha.
        grTexCombine(GrChipId::Tmu0, GrCombineFunction::Local, GrCombineFactor::None,
                     GrCombineFunction::Local, GrCombineFactor::None, false, false);
        const GrTextureFilterMode filter =
            scene.bilinear ? GrTextureFilterMode::Bilinear : GrTextureFilterMode::PointSampled;
        grTexFilterMode(GrChipId::Tmu0, filter, filter);
        grTexClampMode(GrChipId::Tmu0, GrTextureClampMode::Wrap, GrTextureClampMode::Wrap);
        grDitherMode(GrDitherMode::Dither4x4);

        // One 256 x 256 level (Lod256 to Lod256) is loaded at the unit's lowest address and then
        // selected as the source.
        const uint32_t address = grTexMinAddress(GrChipId::Tmu0);
        GrTexInfo info{GrLod::Lod256, GrLod::Lod256, GrAspectRatio::Aspect1x1,
                       GrTextureFormat::Rgb565, const_cast<uint16_t*>(scene.texture.data())};
        grTexDownloadMipMap(GrChipId::Tmu0, address, GrMipMapLevelMask::Both, &info);
        grTexSource(GrChipId::Tmu0, address, GrMipMapLevelMask::Both, &info);

        GrFog fog[kGrFogTableSize];
        // The fog table ramps linearly between the scene's fogNear and fogFar W values, and the
        // Abgr fog colour below is blended in by that table.
        guFogGenerateLinear(fog, scene.fogNear, scene.fogFar);
        grFogTable(fog);
        grFogColorValue(Abgr(scene.fogColour));
        grFogMode(GrFogMode::WithTable);

        // The texture spans 0..256 in s and t, one unit a texel.
        for (const auto& quad : scene.quads)
        {
            // Value-initialised, so every vertex field not set below is zero.
            std::array<GrVertex, 4> vertices{};
            for (size_t i = 0; i < quad.size(); ++i)
            {
                const SceneVertex& v = quad[i];
                GrVertex& g = vertices[i];
                g.x = v.x;
                g.y = v.y;
                g.r = v.r;
                g.g = v.g;
                g.b = v.b;
                g.a = 255.0f;
                // 1/W drives both the W-buffer depth and perspective correction. s and t are
                // premultiplied by it so that the board interpolates s/W and t/W linearly and
                // divides back per pixel: w = 200 gives oow 0.005, and s = 64 becomes sow 0.32.
                g.oow = 1.0f / v.w;
                g.tmuvtx[0].oow = g.oow;
                g.tmuvtx[0].sow = v.s * g.oow;
                g.tmuvtx[0].tow = v.t * g.oow;
            }
            // The vertices are converted once here, and each DrawFrame reuses them unchanged.
            quads_.push_back(vertices);
        }
    }

    ~GlideSceneRenderer() override { grGlideShutdown(); }

    const char* Name() const override { return "glide"; }

    void DrawFrame() override
    {
        // Depth is cleared to 0xFFFF, the largest value, so the first layer drawn passes the
        // LEqual test everywhere.
        grBufferClear(Abgr(scene_.clearColour), 0, 0xFFFF);
        for (const auto& quad : quads_)
        {
            grDrawPolygonVertexList(static_cast<int>(quad.size()), quad.data());
        }
        // After the swap the front buffer holds this frame, which is the buffer Pixels reads.
        grBufferSwap(1);
    }

    const uint16_t* Pixels(int& pitchPixels) override
    {
        GrLfbInfo info{};
        grLfbLock(GrLock::ReadOnly, GrBuffer::FrontBuffer, GrLfbWriteMode::Rgb565,
                  GrOriginLocation::UpperLeft, false, &info);
        grLfbUnlock(GrLock::ReadOnly, GrBuffer::FrontBuffer);
        // The stride is in bytes and pixels are 16-bit, so a 1280-byte stride gives a pitch of
        // 640.
        pitchPixels = static_cast<int>(info.strideInBytes / 2);
        return static_cast<const uint16_t*>(info.lfbPtr);
    }

private:
    // Only clearColour is read from it after construction.
    const ReferenceScene& scene_;
    std::vector<std::array<GrVertex, 4>> quads_;
};

}  // namespace

// Returns the base type, so callers see only the SceneRenderer interface.
std::unique_ptr<SceneRenderer> MakeGlideRenderer(const ReferenceScene& scene)
{
    return std::make_unique<GlideSceneRenderer>(scene);
}
