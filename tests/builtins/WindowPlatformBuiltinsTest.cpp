// The window and platform built-ins of the misc family: clipboard round
// trips, the title bar text, the raw handles and the process priority.
#include <sys/resource.h>

#include <thread>

#include "BuiltinTest.h"
#include "gfx/Graphics.h"
#include "gfx/Window.h"
#include "support/GfxTestEnv.h"

namespace {

using WindowPlatformBuiltins = BuiltinTest;

TEST_F(WindowPlatformBuiltins, ClipboardRoundTripsTextAndRefusesNonText) {
    GfxTest_HasGL();  // starts SDL's video subsystem, which owns the clipboard
    Call("clipboard_set_text", {Held("dungeon \xC3\xA9 map")});
    EXPECT_EQ(Real("clipboard_has_text"), 1);
    EXPECT_EQ(Call("clipboard_get_text").Text(), "dungeon \xC3\xA9 map");

    Held refused = Call("clipboard_set_text", {Held(42)});
    EXPECT_EQ(refused.Kind(), VALUE_REAL);
    EXPECT_EQ(refused.Real(), 0);
    EXPECT_EQ(Call("clipboard_get_text").Text(), "dungeon \xC3\xA9 map");

    EXPECT_EQ(Call("clipboard_set_text", {Held("")}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Real("clipboard_has_text"), 0);
    Held empty = Call("clipboard_get_text");
    EXPECT_EQ(empty.Kind(), VALUE_STRING);
    EXPECT_EQ(empty.Text(), "");
}

TEST_F(WindowPlatformBuiltins, TitleAndHandles) {
    const bool gl = GfxTest_HasGL();
    const std::string before = Window_GetCaption();
    Call("set_application_title", {Held("Depth 3")});
    EXPECT_STREQ(Window_GetCaption(), "Depth 3");
    Call("set_application_title", {Held(7)});
    EXPECT_STREQ(Window_GetCaption(), "7");
    Window_SetCaption(before.c_str());

    Held window = Call("window_handle");
    Held device = Call("window_device");
    EXPECT_EQ(window.Kind(), VALUE_PTR);
    EXPECT_EQ(device.Kind(), VALUE_PTR);
    EXPECT_EQ(device.v.ptr, static_cast<void*>(g_GraphicsDevice));
    if (gl) EXPECT_NE(window.v.ptr, nullptr);
}

TEST_F(WindowPlatformBuiltins, ProgramPriorityLowersTheCallingThread) {
    // On a thread of its own, so that the test process keeps its priority;
    // only lowering is asked for, which needs no privilege.
    std::thread([&] {
        const struct { int level, nice; } cases[] = {{1, 0}, {9, 0}, {-1, 5}, {-2, 10}, {-3, 19}};
        const int start = getpriority(PRIO_PROCESS, 0);
        for (auto c : cases) {
            if (c.nice < start) continue;  // raising needs privilege
            Call("set_program_priority", {Held(c.level)});
            EXPECT_EQ(getpriority(PRIO_PROCESS, 0), c.nice) << c.level;
        }
    }).join();
}

}  // namespace
