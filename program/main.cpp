// The game. It reads no command-line options: everything it needs is in its working directory.

#include "platform/ProcessHeap.h"
#include "platform/sdl/SdlPlatform.h"
#include "program/GameApp.h"
#include "program/GameWindow.h"

namespace
{
// Before every other object of the program, so that the tables they make come from it.
const ProcessHeap g_processHeap __attribute__((init_priority(101)));
}  // namespace

int main()
{
    SdlPlatform platform;
    const ScopedPlatform installed(platform);
    GameApp app;
    return app.InitInstance() == GameWindow::kRunEnded ? 0 : 1;
}
