// The entry panel in a real window (SDL's offscreen driver, Mesa): the
// modal form driven by window events pushed before it runs, and the
// asynchronous form answered through the frame, its panel read back from
// the window.
#include <GL/glcorearb.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/DialogProvider.h"
#include "platform/EntryPanel.h"
#include "platform/GraphicsDevice.h"
#include "platform/PlatformWindow.h"
#include "platform/sdl/SdlEntryDialog.h"
#include "support/WindowInput.h"

namespace {
constexpr int WIDTH = 480, HEIGHT = 320;

class EntryDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        window = Platform_CreateWindow({WIDTH, HEIGHT, WINDOW_STYLE_FIXED, true, false});
        if (window) device = Platform_CreateGLDevice(window);
    }
    // The window and its device live until the process ends, as the shared
    // test device does: the GL driver's libraries are unloaded with the last
    // window, and the leak checker could no longer tell their blocks apart.
    void SetUp() override {
        if (!device) GTEST_SKIP() << "no OpenGL context could be made (offscreen driver and Mesa missing?)";
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // What the game sees of the window's events.
    static std::vector<WindowEventKind> GameEvents() {
        std::vector<WindowEventKind> kinds;
        WindowEvent e;
        while (window->PollEvent(&e)) kinds.push_back(e.kind);
        return kinds;
    }
    static IPlatformWindow* window;
    static IGraphicsDevice* device;
};
IPlatformWindow* EntryDialogTest::window = nullptr;
IGraphicsDevice* EntryDialogTest::device = nullptr;

TEST_F(EntryDialogTest, ModalTextTakesTypingBackspaceAndEnter) {
    WindowInput_Type("hel");
    WindowInput_Type("lo w");
    WindowInput_Key(SDLK_BACKSPACE);
    WindowInput_Key(SDLK_BACKSPACE);
    WindowInput_Key(SDLK_RETURN);
    std::string answer = "old";
    EXPECT_TRUE(Platform_WindowDialogs().input("Name", "Your name?", "", &answer));
    EXPECT_EQ(answer, "hello");
    // The releases reach the game; the presses and the typing do not.
    EXPECT_EQ(GameEvents(), std::vector<WindowEventKind>(3, WEV_KEYUP));
}

TEST_F(EntryDialogTest, ModalTextEscapeCancelsAndKeepsTheAnswer) {
    WindowInput_Type("abc");
    WindowInput_Key(SDLK_ESCAPE);
    std::string answer = "old";
    EXPECT_FALSE(Platform_WindowDialogs().input("Name", "Your name?", "x", &answer));
    EXPECT_EQ(answer, "old");
}

// Typed while the modal loop shows the panel, from another thread as the
// window system would.
TEST_F(EntryDialogTest, ModalLoginTabsToThePassword) {
    std::thread player([] {
        while (!EntryDialog_IsOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        WindowInput_Type("a");
        WindowInput_Key(SDLK_TAB);
        WindowInput_Type("pw");
        WindowInput_Key(SDLK_BACKSPACE);
        WindowInput_Type("ss");
        WindowInput_Key(SDLK_KP_ENTER);
    });
    std::string user, password;
    EXPECT_TRUE(Platform_WindowDialogs().login("ad", "ad", "", &user, &password));
    player.join();
    EXPECT_EQ(user, "ada");
    EXPECT_EQ(password, "pss");

    WindowInput_Type("x");
    WindowInput_Key(SDLK_ESCAPE);
    EXPECT_FALSE(Platform_WindowDialogs().login("u", "u", "p", &user, &password));
}

TEST_F(EntryDialogTest, ClosingTheWindowCancelsAndTheGameStillSeesIt) {
    WindowInput_Type("abc");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::string answer;
    EXPECT_FALSE(EntryDialog_Ask("c", "p", "", nullptr, false, &answer, nullptr));
    EXPECT_EQ(GameEvents(), std::vector<WindowEventKind>{WEV_QUIT});
}

TEST_F(EntryDialogTest, AnotherThreadIsAnsweredThroughTheFrame) {
    std::atomic<bool> done{false};
    bool ok = false;
    std::string answer;
    std::thread asker([&] {
        ok = EntryDialog_Ask("Quest", "Where to?", "n", nullptr, false, &answer, nullptr);
        done = true;
    });
    while (!EntryDialog_IsOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The frame lays the panel over what the game drew, right side up.
    device->SetViewport(0, 0, WIDTH, HEIGHT);
    device->Clear(0xFF00FF00, 1.0f, 0, 7);
    ASSERT_TRUE(device->Present());
    auto readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(SDL_GL_GetProcAddress("glReadPixels"));
    auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    const TEntryPanel same("Quest", "Where to?", "n", nullptr, false);
    const int left = (WIDTH - same.Width()) / 2, top = (HEIGHT - same.Height()) / 2;
    auto pixel = [&](int x, int y) {
        uint8_t p[4] = {};
        bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        readPixels(x, HEIGHT - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    };
    EXPECT_EQ(pixel(left + 3, top + 10), 0x2F4F7Fu);  // the caption bar
    EXPECT_EQ(pixel(left + 3, top + same.Height() - 3), 0xE8E8E8u);
    EXPECT_EQ(pixel(left - 3, top + 10), 0x00FF00u);  // the game's frame around it

    WindowInput_Type("orth");
    WindowInput_Key(SDLK_RETURN);
    std::vector<WindowEventKind> seen;
    for (int i = 0; i < 2000 && !done; ++i) {
        for (WindowEventKind k : GameEvents()) seen.push_back(k);
        ASSERT_TRUE(device->Present());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    asker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(answer, "north");
    EXPECT_EQ(seen, std::vector<WindowEventKind>(1, WEV_KEYUP));
    EXPECT_FALSE(EntryDialog_IsOpen());
}

TEST_F(EntryDialogTest, WithoutAWindowTheEntryCountsAsCancelled) {
    std::string answer = "old";
    std::thread asker([&] { EXPECT_FALSE(EntryDialog_Ask("c", "p", "", nullptr, false, &answer, nullptr)); });
    while (!EntryDialog_IsOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    delete device;  // the window's device goes: the waiting asker is let go
    asker.join();
    EXPECT_EQ(answer, "old");
    EXPECT_FALSE(EntryDialog_Ask("c", "p", "", nullptr, false, &answer, nullptr));
    device = Platform_CreateGLDevice(window);
}
}  // namespace
