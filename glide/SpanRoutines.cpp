// Which span routines this build and processor offer, and the choice between them.

#include "glide/GlideOptions.h"
#include "glide/Pipeline.h"

// Fastest and OnePixel are available in every build; FourWide only where the compiler targets
// SSE2; EightWide only in x86-64 builds, and there only when glide::EightWideSpansRun agrees at
// run time.
bool SpanRoutinesAvailable(GlideSpanRoutines routines)
{
    switch (routines)
    {
        case GlideSpanRoutines::Fastest:
        case GlideSpanRoutines::OnePixel:
            return true;
        case GlideSpanRoutines::FourWide:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case GlideSpanRoutines::EightWide:
#if defined(__x86_64__)
            return glide::EightWideSpansRun();
#else
            return false;
#endif
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

namespace glide
{

RowsFunction ChooseVectorRowsFunction(GlideSpanRoutines routines, [[maybe_unused]] TexelKind texel,
                                      [[maybe_unused]] bool fog, [[maybe_unused]] BlendKind blend)
{
    // Fastest resolves to the widest family available, trying EightWide, then FourWide, then
    // OnePixel.
    if (routines == GlideSpanRoutines::Fastest)
    {
        routines =
            SpanRoutinesAvailable(GlideSpanRoutines::EightWide)  ? GlideSpanRoutines::EightWide
            : SpanRoutinesAvailable(GlideSpanRoutines::FourWide) ? GlideSpanRoutines::FourWide
                                                                 : GlideSpanRoutines::OnePixel;
    }
    if (!SpanRoutinesAvailable(routines))
    {
        // An explicitly requested family that cannot run here gives null.
        return nullptr;
    }
    switch (routines)
    {
        case GlideSpanRoutines::EightWide:
#if defined(__x86_64__)
            return ChooseEightWideRowsFunction(texel, fog, blend);
#else
            return nullptr;
#endif
        case GlideSpanRoutines::FourWide:
#if defined(__SSE2__)
            return ChooseFourWideRowsFunction(texel, fog, blend);
#else
            return nullptr;
#endif
        // OnePixel has no vector rows routine, so it gives null, the same as an unavailable
        // family.
        default:
            return nullptr;
    }
}

}  // namespace glide
