#include "program/GameApp.h"

#include <memory>

#include "app/window/OutputWindow.h"
#include "platform/Platform.h"
#include "program/GameWindow.h"

uint32_t GameApp::InitInstance()
{
    // Over a megabyte with the race's tables: on the heap, whose pages come in large.
    const auto window = std::make_unique<GameWindow>();
    Platform& platform = CurrentPlatform();
    const bool screenSaverWasOn = platform.IsScreenSaverEnabled();
    if (screenSaverWasOn)
    {
        platform.SetScreenSaverEnabled(false);
    }
    SetMainWindow(window.get());
    const uint32_t result = window->Run();
    SetMainWindow(nullptr);
    if (screenSaverWasOn)
    {
        platform.SetScreenSaverEnabled(true);
    }
    return result;
}
