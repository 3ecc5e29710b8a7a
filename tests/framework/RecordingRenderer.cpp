#include "tests/framework/RecordingRenderer.h"

#include <algorithm>
#include <initializer_list>

#include "app/device/RenderBindings.h"
#include "app/device/RenderDevice.h"

namespace
{
// Never drawn from; only its address serves as the non-null texture that loads return.
Texture g_picture;

// Joins with single spaces and no leading space, so {44, 52, 112} gives "44 52 112"; an empty list
// gives "".
std::string Numbers(std::initializer_list<int32_t> numbers)
{
    std::string text;
    for (const int32_t number : numbers)
    {
        text += (text.empty() ? "" : " ") + std::to_string(number);
    }
    return text;
}

bool IsMissing(const char* name)
{
    const auto& missing = RecordingRenderer::Missing();
    return std::find(missing.begin(), missing.end(), name) != missing.end();
}

Texture* Load(const char* name, int32_t /*unused*/)
{
    // Recorded before the Missing check, so a failed load still shows in Calls.
    RecordingRenderer::Calls().push_back(std::string("load ") + name);
    return IsMissing(name) ? nullptr : &g_picture;
}

Texture* ReLoad(Texture* /*texture*/, const char* name, int32_t /*unused*/)
{
    RecordingRenderer::Calls().push_back(std::string("reload ") + name);
    return IsMissing(name) ? nullptr : &g_picture;
}

void Free(Texture* /*texture*/)
{
    RecordingRenderer::Calls().push_back("free");
}

void Clip(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    RecordingRenderer::Calls().push_back("clip " + Numbers({left, top, right, bottom}));
}

void Rect(int32_t /*texture*/, int32_t x, int32_t y, int32_t width, int32_t height, int32_t /*u*/,
          int32_t /*v*/, int32_t /*du*/, int32_t /*dv*/, int32_t alpha, float /*depth*/)
{
    // Keeps only position, size and alpha, as in "rect 44 52 112 80 170".
    RecordingRenderer::Calls().push_back("rect " + Numbers({x, y, width, height, alpha}));
}

int32_t Blit(Texture* /*source*/, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t width,
             int32_t height, int32_t /*keyed*/, int32_t /*unused*/, Texture* /*destination*/)
{
    RecordingRenderer::Calls().push_back("blit " + Numbers({sx, sy, dx, dy, width, height}));
    return 1;
}

void Text(int32_t x, int32_t y, const char* text, int32_t /*alignment*/, LfbInfo* /*target*/)
{
    RecordingRenderer::Calls().push_back("text " + Numbers({x, y}) + " " + text);
}

int32_t InitScreen(const RenderWindow* /*window*/, int32_t /*option*/, const char* /*text*/,
                   const ScreenMode* /*mode*/)
{
    // Records nothing, so screen setup adds no entry to Calls.
    return 1;
}
}  // namespace

RecordingRenderer::RecordingRenderer()
{
    // Emptied first because the static lists otherwise keep entries from earlier tests.
    Calls().clear();
    Missing().clear();
    g_renderSlots.rdll_InitScreen = InitScreen;
    g_renderSlots.rdll_LoadMemoryTexture = Load;
    g_renderSlots.rdll_ReLoadMemoryTexture = ReLoad;
    g_renderSlots.rdll_FreeMemoryTexture = Free;
    g_renderSlots.rdll_SetClipRect = Clip;
    g_renderSlots.rdll_DrawRect = Rect;
    g_renderSlots.rdll_DrawBitmapRect = Blit;
    g_renderSlots.rdll_DrawTextScreen = Text;
    const ScreenMode mode{640, 480, 16, 60, 0};
    // The 640 by 480 size is what later shows up as "clip 0 0 640 480".
    g_renderDevice.InitScreen(nullptr, 0, "", &mode);
}

RecordingRenderer::~RecordingRenderer()
{
    ClearRenderDll();
}

std::vector<std::string>& RecordingRenderer::Calls()
{
    // One list shared by every instance and by the tests reading it.
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string>& RecordingRenderer::Missing()
{
    static std::vector<std::string> missing;
    return missing;
}
