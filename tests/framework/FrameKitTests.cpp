// The frame kit and the background picture load only what is not loaded already.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FrameKit.h"
#include "tests/framework/RecordingRenderer.h"
#include "toolkit/MenuBackground.h"

// Selecting 0 twice records one load, and switching to look 2 records a reload of another file.
// Selecting 3 or -1 adds nothing to the list, so an index outside the kit leaves look 2 in place.
TEST(FrameKit, LoadsALookOnceAndReplacesItForAnother)
{
    // Must be built before the kit is used: its constructor empties Calls and Missing and binds
    // the recording entry points, and its destructor unbinds them when the test ends.
    const RecordingRenderer renderer;
    FrameKit kit;
    kit.Select(0);
    kit.Select(0);
    kit.Select(2);
    kit.Select(3);  // no such look
    kit.Select(-1);
    EXPECT_EQ(kit.Look(), 2);
    kit.Free();
    const std::vector<std::string> expected = {"load MainMenu/rahmenbausatz.bmp",
                                               "reload MainMenu/rahmenbausatz3.bmp", "free"};
    EXPECT_EQ(RecordingRenderer::Calls(), expected);
}

TEST(FrameKit, AMissingPictureLeavesNoLookSoTheNextSelectTriesAgain)
{
    const RecordingRenderer renderer;
    // Pushed after the renderer is built, because its constructor empties Missing. The loader then
    // returns nullptr for look 1's picture.
    RecordingRenderer::Missing().push_back("MainMenu/rahmenbausatz2.bmp");
    FrameKit kit;
    kit.Select(1);
    EXPECT_EQ(kit.Picture(), nullptr);
    kit.Select(1);
    // Two recorded calls show that the second Select tried the load again rather than taking look
    // 1 as already loaded.
    EXPECT_EQ(RecordingRenderer::Calls().size(), 2u);
}

TEST(MenuBackground, TheSamePictureUnderAnotherSpellingIsNotLoadedAgain)
{
    const RecordingRenderer renderer;
    MenuBackground background;
    background.Set("MainMenu/startscreen.jpg");
    // Records nothing, so names that differ only in case count as the same picture.
    background.Set("mainmenu/STARTSCREEN.JPG");
    background.Set("MainMenu/hintergrund.jpg");
    EXPECT_EQ(background.Name(), "MainMenu/hintergrund.jpg");
    background.Free();
    // Free clears the name, so setting the same picture again records a plain "load" rather than a
    // "reload".
    EXPECT_EQ(background.Name(), "");
    background.Set("MainMenu/hintergrund.jpg");
    background.Free();
    const std::vector<std::string> expected = {"load MainMenu/startscreen.jpg",
                                               "reload MainMenu/hintergrund.jpg", "free",
                                               "load MainMenu/hintergrund.jpg", "free"};
    EXPECT_EQ(RecordingRenderer::Calls(), expected);
}
