// The presenter a machine with a graphics card gets, through SDL's OpenGL renderer, on an X
// server of the test's own (Xvfb on a display it finds free, with Mesa's OpenGL): what the
// window shows is the frame drawn, pixel for pixel where the picture fills the window, scaled
// into the middle of a wider one with black beside it, and once more after the window asks for
// it again.

#include "platform/sdl/RendererPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// SDL's session bus connection keeps a buffer of the bus library's own for the process's life.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace
{
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

// An X server of the test program's own, on the first free display it finds. It is ended when
// the object goes, and ends itself when its last client leaves, so that it does not outlive a
// test program that crashes.
class OwnXServer
{
public:
    OwnXServer()
    {
        int number[2];
        if (pipe(number) != 0)
        {
            error_ = "no pipe for the display number";
            return;
        }
        const std::string descriptor = std::to_string(number[1]);
        std::string program = "Xvfb";
        std::array<std::string, 9> words = {program,     "-displayfd", descriptor,
                                            "-screen",   "0",          "1024x768x24",
                                            "-nolisten", "tcp",        "-terminate"};
        std::vector<char*> arguments;
        for (std::string& word : words)
        {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        // Its messages go nowhere: a test's output ends with the test, not with the server.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&server_, program.c_str(), &actions, nullptr, arguments.data(), environ) !=
            0)
        {
            server_ = 0;
            error_ = "Xvfb cannot be started (is it installed?)";
        }
        posix_spawn_file_actions_destroy(&actions);
        close(number[1]);
        std::string text;
        while (server_ != 0 && text.find('\n') == std::string::npos)
        {
            pollfd watched{number[0], POLLIN, 0};
            const int ready = poll(&watched, 1, 30000);
            char buffer[16];
            const ssize_t read = ready > 0 ? ::read(number[0], buffer, sizeof buffer) : -1;
            if (read <= 0 && !(read < 0 && errno == EINTR))
            {
                error_ = "Xvfb gave no display number";
                break;
            }
            if (read > 0)
            {
                text.append(buffer, static_cast<size_t>(read));
            }
        }
        close(number[0]);
        if (error_.empty())
        {
            display_ = ":" + text.substr(0, text.find('\n'));
        }
    }
    ~OwnXServer()
    {
        if (server_ != 0)
        {
            kill(server_, SIGTERM);
            int status = 0;
            while (waitpid(server_, &status, 0) < 0 && errno == EINTR)
            {
            }
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    pid_t server_ = 0;
    std::string display_;
    std::string error_;
};

uint16_t Rgb565(uint32_t red, uint32_t green, uint32_t blue)
{
    return static_cast<uint16_t>((red & 0x1F) << 11 | (green & 0x3F) << 5 | (blue & 0x1F));
}

// The window's pixels as the X server shows them, each turned back into 5-6-5 (any widening
// of the channels rounds back to the same value).
std::vector<uint16_t> ShownPixels(SDL_Window* window, int width, int height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return {};
    }
    ::Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
    {
        return {};
    }
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            const auto channel = [pixel](unsigned long mask)
            {
                const unsigned long value = pixel & mask;
                const int shift = __builtin_ctzl(mask);
                return static_cast<uint32_t>(value >> shift);
            };
            pixels.push_back(Rgb565(channel(image->red_mask) >> 3, channel(image->green_mask) >> 2,
                                    channel(image->blue_mask) >> 3));
        }
    }
    XDestroyImage(image);
    return pixels;
}

// SDL's video stays up after the tests: shut down, it would unload Mesa, whose allocations the
// leak check at the end could then no longer place. The server goes after the tests.
class RendererPresenterTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server_ = new OwnXServer;
        if (!server_->Error().empty())
        {
            return;
        }
        setenv("DISPLAY", server_->Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        videoError_ = SDL_GetError();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server_->Error().empty()) << server_->Error();
        ASSERT_TRUE(videoUp_) << videoError_;
    }
    void TearDown() override
    {
        presenter_.reset();
        if (window_ != nullptr)
        {
            SDL_DestroyWindow(window_);
        }
    }

    // A window of that size with the presenter on SDL's OpenGL renderer.
    void Open(int width, int height)
    {
        window_ = SDL_CreateWindow("presenter", 0, 0, width, height, SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, 0);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
        EXPECT_EQ(std::string(info.name), "opengl");
        EXPECT_EQ(info.flags & SDL_RENDERER_SOFTWARE, 0u);
        presenter_ = std::make_unique<RendererPresenter>(renderer);
        presenter_->SetPictureSize(kPictureWidth, kPictureHeight);
    }

    static OwnXServer* server_;
    static bool videoUp_;
    static std::string videoError_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<RendererPresenter> presenter_;
};

OwnXServer* RendererPresenterTest::server_ = nullptr;
bool RendererPresenterTest::videoUp_ = false;
std::string RendererPresenterTest::videoError_;

TEST_F(RendererPresenterTest, AWindowOfThePicturesSizeShowsItPixelForPixel)
{
    // Every pixel its own colour, so that a shift, a flip or swapped channels show.
    std::vector<uint16_t> frame(kPictureWidth * kPictureHeight);
    for (size_t i = 0; i < frame.size(); ++i)
    {
        frame[i] = static_cast<uint16_t>((i * 2654435761u) >> 7);
    }
    Open(kPictureWidth, kPictureHeight);
    const FrameView picture{frame.data(), kPictureWidth, kPictureHeight, kPictureWidth * 2};
    ASSERT_TRUE(presenter_->Show(picture, {}));
    EXPECT_EQ(ShownPixels(window_, kPictureWidth, kPictureHeight), frame);

    presenter_->ShowAgain(picture);
    EXPECT_EQ(ShownPixels(window_, kPictureWidth, kPictureHeight), frame);
}

TEST_F(RendererPresenterTest, AWiderWindowShowsThePictureScaledInItsMiddleWithBlackBeside)
{
    // Blocks of 16 x 16 pixels, each of one colour, become blocks of 32 x 32 in 640 x 480
    // at x 80 of 800 x 480.
    constexpr int kBlock = 16;
    constexpr int kWidth = 800;
    constexpr int kHeight = 480;
    constexpr int kLeft = 80;
    std::vector<uint16_t> frame(kPictureWidth * kPictureHeight);
    const auto blockColour = [](int column, int row)
    {
        return Rgb565(static_cast<uint32_t>(column * 3 + 1), static_cast<uint32_t>(row * 4 + 2),
                      static_cast<uint32_t>((column + row) % 32));
    };
    for (int y = 0; y < kPictureHeight; ++y)
    {
        for (int x = 0; x < kPictureWidth; ++x)
        {
            frame[static_cast<size_t>(y * kPictureWidth + x)] = blockColour(x / kBlock, y / kBlock);
        }
    }
    Open(kWidth, kHeight);
    ASSERT_TRUE(
        presenter_->Show({frame.data(), kPictureWidth, kPictureHeight, kPictureWidth * 2}, {}));
    const std::vector<uint16_t> shown = ShownPixels(window_, kWidth, kHeight);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kWidth * kHeight));
    const auto at = [&](int x, int y) { return shown[static_cast<size_t>(y * kWidth + x)]; };
    for (int row = 0; row < kPictureHeight / kBlock; ++row)
    {
        for (int column = 0; column < kPictureWidth / kBlock; ++column)
        {
            EXPECT_EQ(at(kLeft + column * 2 * kBlock + kBlock, row * 2 * kBlock + kBlock),
                      blockColour(column, row))
                << "block " << column << ", " << row;
        }
    }
    for (int y = 0; y < kHeight; y += 7)
    {
        for (const int x : {0, kLeft - 1, kWidth - kLeft, kWidth - 1})
        {
            EXPECT_EQ(at(x, y), 0) << x << ", " << y;
        }
    }
}
}  // namespace
