// A timed start of the game ends by itself after its first frame, also when the process that
// starts it ignores SIGINT, as a background job of a script does; one that never gets there is
// ended at the deadline.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/settings/MenuState.h"
#include "bench/startup/FirstFrameRun.h"
#include "kit/settings/MenuStateWriter.h"
#include "tests/support/DemoInstallationCopy.h"
#include "tests/support/TestDirectory.h"

namespace
{
// SIGINT ignored while it lives, as it is in a background job of a script.
class IgnoredInterrupt
{
public:
    IgnoredInterrupt()
    {
        struct sigaction ignore
        {
        };
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &before_);
    }
    ~IgnoredInterrupt() { sigaction(SIGINT, &before_, nullptr); }
    IgnoredInterrupt(const IgnoredInterrupt&) = delete;
    IgnoredInterrupt& operator=(const IgnoredInterrupt&) = delete;

private:
    struct sigaction before_
    {
    };
};

TEST(FirstFrameRunTest, TheGameEndsAfterItsFirstFrameWhenSigintIsIgnored)
{
    TestDirectory directory;
    std::string error;
    ASSERT_TRUE(CopyDemoInstallation(directory.path(), error)) << error;
    MenuState settings;
    settings.SetU8At(MenuState::kIntroOffset, 1);
    ASSERT_TRUE(kit::WriteMenuState(directory.path() + "/menustate.dat", settings, error)) << error;

    const IgnoredInterrupt ignored;
    const std::optional<FirstFrame> frame =
        TimeToFirstFrame({ZARVO_GAME, ZARVO_FIRST_FRAME_SHIM, directory.path()});
    ASSERT_TRUE(frame.has_value());
    EXPECT_GT(frame->wallMs, 0.0);
    EXPECT_GT(frame->sharedObjects, 0);
}

TEST(FirstFrameRunTest, AGameNotDoneByTheDeadlineIsEndedAndCountsAsNoFrame)
{
    TestDirectory directory;
    directory.WriteFile("never-shows", "#!/bin/sh\nexec sleep 600\n");
    const std::string game = directory.path() + "/never-shows";
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
    const FirstFrameRun run{game, ZARVO_FIRST_FRAME_SHIM, directory.path(),
                            std::chrono::milliseconds(200)};
    EXPECT_FALSE(TimeToFirstFrame(run).has_value());
}
}  // namespace
