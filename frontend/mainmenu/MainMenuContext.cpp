/*
 * Loads the menu's button sheets, the label pictures and the two headline pictures through the
 * render device into the shared table, and frees them again. Each load starts from null, and
 * FreePictures skips null slots, so it can run after a load that left some slots empty.
 */
#include "frontend/mainmenu/MainMenuContext.h"

#include <cstdio>

#include "app/device/RenderDevice.h"
#include "frontend/mainmenu/MainMenuLayout.h"

void MainMenuContext::LoadPictures()
{
    const auto load = [](const char* name)
    {
        Texture* picture = nullptr;
        g_renderDevice.LoadMemoryTexture(name, &picture);
        return picture;
    };
    pictures[kButtonSheetPicture] = load("MainMenu/ButtonsI.bmp");
    pictures[kLitButtonSheetPicture] = load("MainMenu/ButtonsA.bmp");
    // Label numbers start at 1, and %.2d pads them to two digits: label 3 reads LI03.bmp for the
    // plain picture and LA03.bmp for the lit one.
    for (int32_t label = 1; label <= kLabelPictureCount; ++label)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "mainmenu/LI%.2d.bmp", label);
        pictures[LabelPicture(label)] = load(name);
        std::snprintf(name, sizeof(name), "mainmenu/LA%.2d.bmp", label);
        pictures[LitLabelPicture(label)] = load(name);
    }
    headlines = load("MainMenu/Ueberschriften.bmp");
    ghostHeadlines = load("MainMenu/Ueberschrift.bmp");
}

void MainMenuContext::FreePictures()
{
    for (Texture*& picture : pictures)
    {
        if (picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(&picture);
        }
    }
    for (Texture** picture : {&headlines, &ghostHeadlines})
    {
        if (*picture != nullptr)
        {
            g_renderDevice.FreeMemoryTexture(picture);
        }
    }
}
