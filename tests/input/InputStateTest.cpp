#include "input/InputState.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/FileSandbox.h"
#include "files/IniFile.h"
#include "files/IoHooks.h"
#include "gfx/ViewArea.h"
#include "platform/PlatformWindow.h"
#include "vm/Services.h"

namespace {
bool s_ShiftDown[2];
bool FakePoll(int vk) { return vk == 0xA0 ? s_ShiftDown[0] : vk == 0xA1 ? s_ShiftDown[1] : false; }

class InputState : public ::testing::Test {
protected:
    void SetUp() override {
        g_IoPollKeyDown = FakePoll;
        s_ShiftDown[0] = s_ShiftDown[1] = false;
        IO_Init(nullptr, nullptr);
        IO_Update();
    }
    void TearDown() override { IO_End(); }
    static void Step() {
        PointerSlots_CopyToStep();
        IO_Update();
    }
};
}  // namespace

TEST_F(InputState, KeyPressedAndReleasedBetweenStepsShowsBothEdges) {
    Input_OnKeyDown('A', false);
    Input_OnKeyUp('A');
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed('A'), 1);
    EXPECT_EQ(Keyboard_IsKeyReleased('A'), 1);
    EXPECT_EQ(Keyboard_IsKeyDown('A'), 0);
    EXPECT_EQ(Keyboard_GetLastKey(), 'A');
    EXPECT_EQ(Keyboard_GetKey(), 0);
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed('A'), 0);
    EXPECT_EQ(Keyboard_IsKeyReleased('A'), 0);
}

TEST_F(InputState, CurrentKeyFallsBackToTheStillHeldKey) {
    Input_OnKeyDown('A', false);
    Input_OnKeyDown('B', false);
    Input_OnKeyUp('B');
    Step();
    EXPECT_EQ(Keyboard_GetKey(), 'A');
    Input_OnKeyUp('A');
    Step();
    EXPECT_EQ(Keyboard_GetKey(), 0);
}

TEST_F(InputState, AutoRepeatNeverMakesAPressEdge) {
    Input_OnKeyDown('X', true);
    Step();
    EXPECT_EQ(Keyboard_IsKeyDown('X'), 1);
    EXPECT_EQ(Keyboard_IsKeyPressed('X'), 0);
    Input_OnKeyDown('Y', false);
    Input_OnKeyDown('Y', true);
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed('Y'), 1);
    Input_OnKeyDown('Y', true);
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed('Y'), 0);
    EXPECT_EQ(Keyboard_GetLastKey(), 'Y');
}

TEST_F(InputState, KeyMapAndPseudoKeys) {
    EXPECT_TRUE(Keyboard_Check(0));
    EXPECT_FALSE(Keyboard_Check(1));
    Keyboard_SetMap(65, 66);
    Input_OnKeyDown(65, false);
    Step();
    EXPECT_EQ(Keyboard_IsKeyDown(66), 1);
    EXPECT_EQ(Keyboard_IsKeyDown(65), 0);
    EXPECT_FALSE(Keyboard_Check(0));
    EXPECT_TRUE(Keyboard_Check(1));
    EXPECT_FALSE(Keyboard_Check(300));
    EXPECT_FALSE(Keyboard_Check(-5));
    Keyboard_SetMap(67, 300);
    Input_OnKeyDown(67, false);
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed(67), 0);
    EXPECT_EQ(Keyboard_GetMap(300), 300);
    Keyboard_SetMap(300, 1);
    Keyboard_UnsetMap();
    EXPECT_EQ(Keyboard_GetMap(65), 65);
}

TEST_F(InputState, TypedTextLimitsAndBackspace) {
    Input_OnChar(8);
    Step();
    EXPECT_STREQ(Keyboard_GetString(), "");
    EXPECT_EQ(Keyboard_GetLastChar(), 8);
    for (int i = 0; i < 1023; ++i) Input_OnChar(static_cast<uint16_t>('a' + i % 26));
    Input_OnChar('Z');
    Step();
    // 'a' + 1022 % 26 is 'i': the last character is kept before the new one.
    EXPECT_STREQ(Keyboard_GetString(), "iZ");
    Input_OnChar(0x20AC);
    Input_OnChar(13);
    Step();
    EXPECT_STREQ(Keyboard_GetString(), "iZ\xE2\x82\xAC");
    Keyboard_SetString("h\xC3\xA9llo");
    EXPECT_STREQ(Keyboard_GetString(), "h\xC3\xA9llo");
    Input_OnChar(8);
    Step();
    EXPECT_STREQ(Keyboard_GetString(), "h\xC3\xA9ll");
    Keyboard_SetLastChar("\xC3");
    EXPECT_EQ(Keyboard_GetLastChar(), 0xFFC3);
}

// mouse_x and mouse_y (and the mouse events) ask the input area for the
// pointer in the room: the pointer through the views, as Mouse_GetRoomX/Y.
TEST_F(InputState, TheRoomPositionOfThePointerIsServedForMouseXAndY) {
    ASSERT_NE(g_GraphicsServices.mouseRoomPosition, nullptr);
    Input_OnMouseMove(37, 54);
    Step();
    double x = -1, y = -1;
    EXPECT_TRUE(g_GraphicsServices.mouseRoomPosition(0, &x, &y));
    EXPECT_EQ(x, Mouse_GetRoomX(0));
    EXPECT_EQ(y, Mouse_GetRoomY(0));
}

TEST_F(InputState, MouseClickWithinOneStepIsAReleaseOnly) {
    Input_OnMouseDown(1, 10, 20);
    Input_OnMouseUp(1, 10, 20);
    Step();
    EXPECT_EQ(Mouse_IsButtonReleased(1, 0), 1);
    EXPECT_EQ(Mouse_IsButtonPressed(1, 0), 0);
    EXPECT_EQ(Mouse_IsButtonDown(1, 0), 0);
    Input_OnMouseDown(3, 0, 0);
    Step();
    EXPECT_EQ(Mouse_CheckButton(-1, 0), 1);
    EXPECT_EQ(Mouse_CheckButton(0, 0), 0);
    EXPECT_EQ(Mouse_CheckButton(4, 0), 0);
    EXPECT_EQ(Mouse_CheckButtonPressed(3, 0), 1);
    Step();
    EXPECT_EQ(Mouse_CheckButtonPressed(0, 0), 1);
    EXPECT_EQ(Mouse_CheckButton(0, 12), 1);
    EXPECT_EQ(Mouse_GetRawX(10), 0);
    Mouse_ClearButton(3, 0);
    Step();
    EXPECT_EQ(Mouse_CheckButton(3, 0), 0);
}

TEST_F(InputState, ShiftSidesComeFromPolling) {
    s_ShiftDown[1] = true;
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed(0xA1), 1);
    EXPECT_EQ(Keyboard_IsKeyDown(0xA1), 1);
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed(0xA1), 0);
    s_ShiftDown[1] = false;
    Step();
    EXPECT_EQ(Keyboard_IsKeyReleased(0xA1), 1);
    EXPECT_EQ(Keyboard_IsKeyDown(0xA1), 0);
}

TEST_F(InputState, ClearEmptiesBothCopies) {
    Input_OnKeyDown('Q', false);
    Input_OnChar('q');
    Input_OnMouseDown(2, 0, 0);
    Step();
    Input_OnKeyDown('W', false);
    IO_Clear();
    EXPECT_EQ(Keyboard_IsKeyDown('Q'), 0);
    EXPECT_EQ(Mouse_GetLastButton(0), 0);
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed('W'), 0);
    EXPECT_STREQ(Keyboard_GetString(), "");
}

TEST_F(InputState, VirtualButtonsDriveKeysAndMouseButtons) {
    VirtualButton* key = VirtualButton_FindFree();
    *key = VirtualButton{1, key->index, 0, 0, 100, 100, 100, 100, 0, 0, 'K', 0};
    VirtualButton* mouse = VirtualButton_FindFree();
    *mouse = VirtualButton{1, mouse->index, 200, 0, 300, 100, 100, 100, 0, 0, 0, 2};
    // The slot follows the mouse position of the step, not the click's.
    Input_OnMouseMove(50, 50);
    Input_OnMouseDown(1, 50, 50);
    Step();
    EXPECT_EQ(Keyboard_IsKeyPressed('K'), 1);
    EXPECT_EQ(Keyboard_IsKeyDown('K'), 0);
    Step();  // still touched: held from this step on
    EXPECT_EQ(Keyboard_IsKeyPressed('K'), 0);
    EXPECT_EQ(Keyboard_IsKeyDown('K'), 1);
    Input_OnMouseUp(1, 50, 50);
    Input_OnMouseMove(250, 50);
    Input_OnMouseDown(1, 250, 50);
    Step();
    EXPECT_EQ(Mouse_CheckButtonPressed(2, 0), 1);
    EXPECT_EQ(Keyboard_IsKeyReleased('K'), 1);
    VirtualButton_Delete(mouse->index);
    EXPECT_EQ(mouse->flags, 0);
}

TEST_F(InputState, VirtualButtonBlockRoundTripsAndRejectsWrongVersion) {
    VirtualButton* b = VirtualButton_FindFree();
    b->flags = 3;
    b->x = 7;
    b->key = 65;
    std::vector<std::pair<int, double>> block;
    VirtualButton_Save([](void* ctx, int type, double v) {
        static_cast<std::vector<std::pair<int, double>>*>(ctx)->push_back({type, v});
    }, &block);
    ASSERT_EQ(block.size(), 2u + 128u * 12u);
    EXPECT_EQ(block[0], (std::pair<int, double>{6, 851}));
    EXPECT_EQ(block[2].first, 4);
    VirtualButton_DeleteAll();
    struct Cursor {
        std::vector<std::pair<int, double>>* items;
        size_t at;
    } cursor{&block, 0};
    auto read = [](void* ctx, int type, double* v) {
        auto* c = static_cast<Cursor*>(ctx);
        if (c->at >= c->items->size()) return false;
        *v = (*c->items)[c->at++].second;
        return true;
    };
    ASSERT_TRUE(VirtualButton_Load(read, &cursor));
    EXPECT_EQ(g_VirtualButtons[0].flags, 3);
    EXPECT_EQ(g_VirtualButtons[0].x, 7);
    EXPECT_EQ(g_VirtualButtons[0].key, 65);
    block[0].second = 850;
    g_VirtualButtons[0].x = 99;
    cursor.at = 0;
    EXPECT_FALSE(VirtualButton_Load(read, &cursor));
    EXPECT_EQ(cursor.at, 1u);
    EXPECT_EQ(g_VirtualButtons[0].x, 99);

    // A block that ends inside its records changes nothing either.
    block[0].second = 851;
    block.resize(2 + 12 * 3 + 5);
    const int32_t countBefore = g_VirtualButtonCount;
    cursor.at = 0;
    EXPECT_FALSE(VirtualButton_Load(read, &cursor));
    EXPECT_EQ(g_VirtualButtons[0].x, 99);
    EXPECT_EQ(g_VirtualButtonCount, countBefore);
}

TEST_F(InputState, VirtualButtonsFromOptionsAndDrawing) {
    IniFile options;
    options.LoadFromString(
        "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=3\n"
        "[IO_BUTTON_0]\nX=10\nY=20\nW=30\nH=40\nKEY=VK_SPACE\n"
        "[IO_BUTTON_1]\nKEY=A\n"
        "[IO_BUTTON_2]\nKEY=MB_LEFT\nBUTTON=MB_RIGHT\n");
    auto saved = g_IoLookupConstant;
    g_IoLookupConstant = [](const char* name, double* v) {
        *v = std::strcmp(name, "VK_SPACE") == 0 ? 32 : std::strcmp(name, "MB_RIGHT") == 0 ? 2 : 0;
        return *v != 0;
    };
    IO_LoadOptions(&options);
    g_IoLookupConstant = saved;
    EXPECT_EQ(g_VirtualButtons[0].key, 32);
    EXPECT_EQ(g_VirtualButtons[0].right, 40);
    EXPECT_EQ(g_VirtualButtons[0].bottom, 60);
    EXPECT_EQ(g_VirtualButtons[1].key, 'A');
    EXPECT_EQ(g_VirtualButtons[2].key, 0);
    EXPECT_EQ(g_VirtualButtons[2].button, 2);
    EXPECT_EQ(g_VirtualButtons[2].flags, 1);

    static std::vector<IoVertex> drawn;
    drawn.clear();
    auto savedDraw = g_IoDrawScreenTriangles;
    auto savedMetrics = g_IoGetDisplayMetrics;
    g_IoDrawScreenTriangles = [](const IoVertex* v, int n) { drawn.assign(v, v + n); };
    g_IoGetDisplayMetrics = [](IoDisplayMetrics* m) { *m = IoDisplayMetrics{200, 100, 100, -1, 0, 0}; };
    VirtualButton_Draw();
    EXPECT_TRUE(drawn.empty());
    g_VirtualButtons[0].flags |= 2;
    VirtualButton_Draw();
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_FLOAT_EQ(drawn[0].x, 20.0f);
    EXPECT_FLOAT_EQ(drawn[2].x, 80.0f);
    EXPECT_FLOAT_EQ(drawn[2].y, 60.0f);
    EXPECT_EQ(drawn[0].colour, 0xFFFFFFFFu);
    g_IoDrawScreenTriangles = savedDraw;
    g_IoGetDisplayMetrics = savedMetrics;
}

class InputRecording : public FileSandbox {};

TEST_F(InputRecording, RecordedFramesPlayBack) {
    g_IoPollKeyDown = FakePoll;
    const std::string file = (root / "input.rec").string();
    IO_Init(file.c_str(), nullptr);
    Input_OnKeyDown('R', false);
    Input_OnChar('r');
    Input_OnMouseMove(12, 34);
    IO_Update();
    Input_OnKeyUp('R');
    IO_Update();
    IO_End();
    EXPECT_EQ(std::filesystem::file_size(file), 2u * INPUT_RECORD_FRAME_BYTES);

    IO_Init(nullptr, file.c_str());
    EXPECT_FALSE(IO_IsRecording());
    Input_OnKeyDown('Z', false);  // ignored during playback
    IO_Update();
    EXPECT_EQ(Keyboard_IsKeyPressed('R'), 1);
    EXPECT_EQ(Keyboard_IsKeyDown('Z'), 0);
    EXPECT_STREQ(Keyboard_GetString(), "r");
    EXPECT_EQ(g_InputStep.plainMouseX, 12);
    IO_Update();
    EXPECT_EQ(Keyboard_IsKeyReleased('R'), 1);
    IO_Update();  // the file is exhausted: the edges clear, the rest stays
    EXPECT_EQ(Keyboard_IsKeyReleased('R'), 0);
    EXPECT_EQ(Keyboard_GetLastKey(), 'R');
    IO_End();

    IO_Init(nullptr, (root / "missing.rec").c_str());
    EXPECT_TRUE(IO_IsPlayingBack());
    IO_Update();
    IO_End();
}

// The whole road: SDL events pushed into the queue of an offscreen window,
// taken by the window's pump and handed to the input handlers.
TEST(InputThroughSdl, InjectedEventsReachTheStepState) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowCreateParams params{64, 64, WINDOW_STYLE_FIXED, false, true};
    IPlatformWindow* window = Platform_CreateWindow(params);
    ASSERT_NE(window, nullptr);
    g_IoPollKeyDown = FakePoll;
    IO_Init(nullptr, nullptr);

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LALT;
    push(e);
    e.key.keysym.sym = SDLK_RCTRL;
    push(e);
    e.key.keysym.sym = SDLK_BACKSPACE;
    push(e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "\xC3\xA9");
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 40;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;
    push(e);

    WindowEvent we;
    while (window->PollEvent(&we)) Input_HandleWindowEvent(we, window);
    IO_Update();
    EXPECT_EQ(Keyboard_IsKeyPressed(0x12), 1);
    EXPECT_EQ(Keyboard_IsKeyPressed(0xA4), 1);
    EXPECT_EQ(Keyboard_IsKeyPressed(0x11), 1);
    EXPECT_EQ(Keyboard_IsKeyPressed(0xA3), 1);
    EXPECT_EQ(Keyboard_GetLastChar(), 0xE9);
    EXPECT_STREQ(Keyboard_GetString(), "\xC3\xA9");
    EXPECT_EQ(Mouse_GetRawX(0), 30);
    EXPECT_EQ(Mouse_GetRawY(0), 40);
    EXPECT_EQ(Mouse_IsButtonPressed(2, 0), 1);
    EXPECT_EQ(Mouse_IsWheelDown(0), 1);
    EXPECT_EQ(Mouse_IsWheelUp(0), 0);
    IO_End();
    delete window;
}
