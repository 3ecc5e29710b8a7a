// The game. It reads no command-line options: everything it needs is in its working directory.

#include <malloc.h>

#include "platform/sdl/SdlPlatform.h"
#include "program/GameApp.h"
#include "program/GameWindow.h"

int main()
{
    // The game reads its pictures one after another through large buffers that it frees at
    // once: kept in the heap, that memory serves the next picture, where the allocator would
    // otherwise map it afresh for each and the machine fault every page in again.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    SdlPlatform platform;
    const ScopedPlatform installed(platform);
    GameApp app;
    return app.InitInstance() == GameWindow::kRunEnded ? 0 : 1;
}
