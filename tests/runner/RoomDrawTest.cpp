// Whole frames of a room made in code: the order of the draw passes, views
// following their targets, a view scaled into a larger port, the
// application surface letterboxed into the window and the GUI layer over
// it, read back and compared with images the tests compute.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Memory.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Primitives.h"
#include "gfx/Surface.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "input/InputState.h"
#include "files/IoHooks.h"
#include "files/PlatformBuiltins.h"
#include "runner/AppSurface.h"
#include "runner/CommandLine.h"
#include "runner/RoomDraw.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "support/GfxTestEnv.h"
#include "support/PixelCompare.h"
#include "vm/BuiltinVariable.h"
#include "vm/Code.h"
#include "vm/Constants.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/GameLink.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"
#include "vm/ScriptObject.h"
#include "vm/VariableNames.h"

namespace {

std::vector<std::string> s_Log;
std::map<int32_t, std::function<void(CInstance*)>> s_Draw;  // by draw sub-kind

template <int32_t Sub>
void Handler(CInstance* self, CInstance*) {
    s_Log.push_back(std::to_string(Sub) + ":" + std::to_string(self->id) + "@" +
                    std::to_string(g_RunState.currentView));
    auto f = s_Draw.find(Sub);
    if (f != s_Draw.end()) f->second(self);
}

constexpr int32_t kSubs[] = {DRAW_PRE, DRAW_BEGIN, DRAW_NORMAL, DRAW_END, DRAW_POST, DRAW_GUI_BEGIN, DRAW_GUI, DRAW_GUI_END};
const CodeTableEntry s_Code[] = {
    {"tsl_Object_Painter_Draw_76", Handler<DRAW_PRE>},      {"tsl_Object_Painter_Draw_72", Handler<DRAW_BEGIN>},
    {"tsl_Object_Painter_Draw_0", Handler<DRAW_NORMAL>},    {"tsl_Object_Painter_Draw_73", Handler<DRAW_END>},
    {"tsl_Object_Painter_Draw_77", Handler<DRAW_POST>},     {"tsl_Object_Painter_Draw_74", Handler<DRAW_GUI_BEGIN>},
    {"tsl_Object_Painter_Draw_64", Handler<DRAW_GUI>},      {"tsl_Object_Painter_Draw_75", Handler<DRAW_GUI_END>},
};
VariableRecord* s_Variables[] = {nullptr};
BuiltinReference* s_Builtins[] = {nullptr};

// Particle systems at fixed depths, drawn by logging.
std::vector<float> s_ParticleDepths;
float ParticleDepthBelow(float below) {
    float best = -1e9f;
    for (float d : s_ParticleDepths)
        if (d < below - 0.01f && d > best) best = d;
    return best;
}
void ParticlesDraw(float depth) { s_Log.push_back("particles:" + std::to_string(static_cast<int>(depth))); }

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;  // script colours
constexpr uint32_t kAny = kAnyPixel;

class RoomDraw : public ::testing::Test {
protected:
    void SetUp() override {
        GfxTest_HasGL();
        s_Log.clear();
        s_Draw.clear();
        s_ParticleDepths.clear();
        GameGlobals_Reset();
        Builtin_InitVariables();
        GameLink link{};
        link.codeCount = static_cast<int32_t>(std::size(s_Code));
        link.variables = s_Variables;
        link.builtins = s_Builtins;
        link.codeTable = s_Code;
        link.stackTraceHead = &g_StackTraceHead;
        GameLink_BindBeforeChunks(&link);
        Object_CreateTable();
        auto* painter = new CObject(0);
        painter->SetName("Painter");
        for (int32_t k = 0; k < static_cast<int32_t>(std::size(kSubs)); ++k) painter->SetEvent(EVENT_DRAW, kSubs[k], k);
        Object_Insert(painter);
        Object_SetCount(1);
        Object_LinkParents();
        GameLink_BindAfterChunks(&link);
        Object_BuildEventLists();

        room.width = 2000;
        room.height = 1000;
        room.clearDisplay = false;
        for (RoomView& v : room.views) v = RoomView{false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1};
        g_CurrentRoom = &room;
        g_PendingRoom = -1;
        g_RoomDrawServices = RoomDrawServices{};
        g_RoomDrawServices.particleDepthBelow = ParticleDepthBelow;
        g_RoomDrawServices.particlesDraw = ParticlesDraw;
        RoomDraw_Install();
        g_GraphicsSettings.keepAspect = true;
        g_AppSurface = AppSurfaceInfo{-1, -1, true, true};
        g_GuiLayer = GuiLayerSettings{};
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override {
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        Surface_FreeAll();
        g_AppSurfaceIds = AppSurfaceIds{SURFACE_NONE_ID, -1, -1, false, 0, 0};
        g_AppSurface = AppSurfaceInfo{0, 0, true, true};
        g_GraphicsSettings.keepAspect = false;
        Graphics_SetViewport(0, 0, 64, 64);
        Graphics_SetViewTransform(0, 0, 64, 64, 0);
        Instance_DeleteAll();
        room.active = InstanceList{};
        g_CurrentRoom = nullptr;
        g_RoomDrawServices = RoomDrawServices{};
        Object_FreeTable();
        Code_FreeList();
        Builtin_FreeVariables();
        Constant_FreeAll();
        Variable_FreeNames();
        if (g_GlobalObject) ZVObject_Dispose(g_GlobalObject);
        g_GlobalObject = nullptr;
        ZVObject_DeleteFreeList();
        Code_SetTable(nullptr, 0);
    }

    CInstance* Make(float x, float y, float depth, int32_t object = 0) {
        auto* inst = new CInstance(x, y, nextId++, object, true);
        inst->depth = depth;
        inst->visible = 1;
        Instance_AddToIdTable(inst);
        InstanceList_InsertByDepth(&room.active, inst);
        return inst;
    }
    RoomView& View(int n, float x, float y, float w, float h, int px, int py, int pw, int ph) {
        RoomView& v = room.views[n];
        v.visible = true;
        v.xview = x, v.yview = y, v.wview = w, v.hview = h;
        v.xport = px, v.yport = py, v.wport = pw, v.hport = ph;
        room.viewsEnabled = true;
        return v;
    }
    // Whether (x, y) lies within `tol` of the border of [l, r) x [t, b).
    static bool NearEdge(int x, int y, int l, int t, int r, int b, int tol) {
        const bool inX = x >= l - tol && x < r + tol, inY = y >= t - tol && y < b + tol;
        return (inX && inY) && !(x >= l + tol && x < r - tol && y >= t + tol && y < b - tol);
    }
    static bool Inside(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }

    CRoom room;
    int32_t nextId = 100000;
};

TEST_F(RoomDraw, PassesRunInFrameOrderWithViewsAndDepths) {
    CInstance* deep = Make(0, 0, 10);
    CInstance* shallow = Make(0, 0, -5);
    View(0, 0, 0, 100, 100, 0, 0, 32, 32);
    View(2, 0, 0, 100, 100, 32, 0, 32, 32);
    Room_DrawAll();
    const std::string d = std::to_string(deep->id), s = std::to_string(shallow->id);
    std::vector<std::string> expected = {"76:" + d + "@0", "76:" + s + "@0"};
    for (const char* view : {"@0", "@2"})
        for (const char* sub : {"72:", "0:", "73:"})
            for (const std::string& id : {d, s}) expected.push_back(sub + id + view);
    // The current view stays the last one drawn until the frame ends.
    for (const char* sub : {"77:", "74:", "64:", "75:"})
        for (const std::string& id : {d, s}) expected.push_back(sub + id + "@2");
    EXPECT_EQ(s_Log, expected);
    EXPECT_EQ(g_RunState.currentView, 0);
    // The placement of both views is kept for the mouse; view 1 is not shown.
    EXPECT_TRUE(g_ViewPorts[0].inUse && g_ViewPorts[2].inUse);
    EXPECT_FALSE(g_ViewPorts[1].inUse);
}

TEST_F(RoomDraw, InvisibleDeactivatedAndMarkedInstancesAreNotDrawn) {
    Make(0, 0, 0)->visible = 0;
    Make(0, 0, 0)->deactivated = 1;
    Make(0, 0, 0)->marked = 1;
    CInstance* shown = Make(0, 0, 0);
    Room_DrawAll();
    for (const std::string& entry : s_Log) EXPECT_EQ(entry.substr(entry.find(':') + 1, 6), std::to_string(shown->id));
    EXPECT_EQ(s_Log.size(), 8u);
}

TEST_F(RoomDraw, InstancesParticlesAndDepthTies) {
    // At equal depth an instance goes before a particle system; systems
    // at 5 and -5 go from the deepest.
    s_ParticleDepths = {5, -5};
    CInstance* at5 = Make(0, 0, 5);
    CInstance* at0 = Make(0, 0, 0);
    Room_DrawAll();
    std::vector<std::string> draws;
    for (const std::string& e : s_Log)
        if (e.rfind("0:", 0) == 0 || e.rfind("particles", 0) == 0) draws.push_back(e.substr(0, e.find('@')));
    EXPECT_EQ(draws, (std::vector<std::string>{"0:" + std::to_string(at5->id), "particles:5",
                                                "0:" + std::to_string(at0->id), "particles:-5"}));

    // Without instances only the particle systems are drawn, deepest first.
    Instance_DeleteAll();
    room.active = InstanceList{};
    s_Log.clear();
    Room_DrawAll();
    EXPECT_EQ(s_Log, (std::vector<std::string>{"particles:5", "particles:-5"}));
}

TEST_F(RoomDraw, ViewsFollowTheirTargetWithinBordersAndSpeeds) {
    const struct {
        float targetX, viewX;
        int border, speed, roomWidth;
        float expected;
    } cases[] = {
        {100.7f, 0, 32, -1, 2000, 0},     // inside the border: stays
        {300, 0, 32, -1, 2000, 12},       // 300 + 32 - 320
        {300, 0, 200, -1, 2000, 140},     // a border past half the view centres it
        {300, 0, 32, 4, 2000, 4},         // the speed limit, moving right
        {10, 100, 32, 4, 2000, 96},       // and left
        {100, 0, 32, -1, 200, -120},      // a room narrower than the view
    };
    for (const auto& c : cases) {
        Instance_DeleteAll();
        room.active = InstanceList{};
        room.width = c.roomWidth;
        CInstance* target = Make(c.targetX, 100, 0);
        RoomView& v = View(0, c.viewX, 0, 320, 240, 0, 0, 320, 240);
        v.hborder = v.vborder = c.border;
        v.hspeed = v.vspeed = c.speed;
        v.object = 0;  // the object: its first instance
        Room_UpdateViews();
        EXPECT_EQ(v.xview, c.expected) << c.targetX << " border " << c.border << " speed " << c.speed;
        v.object = target->id;  // the instance by id follows the same way
        v.xview = c.viewX;
        Room_UpdateViews();
        EXPECT_EQ(v.xview, c.expected) << "by id";
    }
}

TEST_F(RoomDraw, PortScalesFitThePortsToTheApplicationSurface) {
    View(0, 0, 0, 320, 240, 0, 0, 320, 240);
    View(1, 0, 0, 320, 240, 320, 0, 320, 240);
    g_AppSurface.width = 1280;
    g_AppSurface.height = 480;
    Room_UpdateViews();
    EXPECT_EQ(Graphics_PortScaleX, 2.0f);
    EXPECT_EQ(Graphics_PortScaleY, 2.0f);
    // Views switched off clear the placements.
    room.viewsEnabled = false;
    Room_UpdateViews();
    EXPECT_FALSE(g_ViewPorts[0].inUse || g_ViewPorts[1].inUse);
}

// The pointer (mouse_x, mouse_y) and room-to-window conversions go through
// the current room's visible views.
TEST_F(RoomDraw, ThePointerMapsThroughTheCurrentRoomsViews) {
    View(0, 100, 50, 640, 360, 0, 0, 1280, 720);
    g_AppSurface.width = 1280;
    g_AppSurface.height = 720;
    const int clientWidth = g_WindowState.clientWidth, clientHeight = g_WindowState.clientHeight;
    g_WindowState.clientWidth = 1280;
    g_WindowState.clientHeight = 720;
    Room_UpdateViews();
    int rx = 0, ry = 0, wx = 0, wy = 0;
    View_WindowToRoom(640, 360, &rx, &ry);
    EXPECT_EQ(rx, 420);
    EXPECT_EQ(ry, 230);
    View_RoomToWindow(0, 420, 230, &wx, &wy);
    EXPECT_EQ(wx, 640);
    EXPECT_EQ(wy, 360);
    g_WindowState.clientWidth = clientWidth;
    g_WindowState.clientHeight = clientHeight;
    room.viewsEnabled = false;
    Room_UpdateViews();
}

TEST_F(RoomDraw, AViewScalesIntoALargerPortAndTheSurfaceIsLetterboxed) {
    REQUIRE_GFX_GL();
    // A 640 x 360 view at (100, 50) shown in a 1280 x 720 port of a
    // 1280 x 720 application surface, presented into the 64 x 64 window.
    g_AppSurface.width = 1280;
    g_AppSurface.height = 720;
    View(0, 100, 50, 640, 360, 0, 0, 1280, 720);
    room.showColour = true;
    room.colour = static_cast<int32_t>(kBlue);
    Make(0, 0, 0);
    s_Draw[DRAW_NORMAL] = [](CInstance*) {
        Draw_SetColour(kRed);
        Draw_Rectangle(500, 90, 699, 169, false);  // room pixels 500..700 x 90..170
    };
    s_Draw[DRAW_GUI] = [](CInstance*) {
        Draw_SetColour(kGreen);
        Draw_Rectangle(0, 360, 639, 719, false);  // the GUI's lower left quarter
    };
    Draw_Clear(0xFF000000u);
    Room_DrawAll();
    Graphics_FlushBatch();
    ASSERT_TRUE(Surface_Exists(g_AppSurfaceIds.id));
    ASSERT_EQ(Surface_GetWidth(g_AppSurfaceIds.id), 1280);

    // In the surface: (500 - 100) x 2 = 800 to 1200, (90 - 50) x 2 = 80 to 240.
    uint8_t* app = Surface_ReadPixels(g_AppSurfaceIds.id, 0, 0, 1280, 720);
    ExpectPixels(app, 1280, 720, false, [](int x, int y) -> uint32_t {
        if (NearEdge(x, y, 800, 80, 1200, 240, 2)) return kAny;
        return 0xFF000000u | (Inside(x, y, 800, 80, 1200, 240) ? kRed : kBlue);
    });
    Memory_Free(app);

    // In the window: 1280 x 720 kept at its aspect in 64 x 64 is 64 x 36 at
    // top 14, a twentieth of the surface; the GUI spans the same area.
    int w = 0, h = 0;
    uint8_t* win = Graphics_ReadWindowPixels(&w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    ExpectPixels(win, 64, 64, true, [](int x, int y) -> uint32_t {
        if (y < 14 || y >= 50) return 0;
        if (NearEdge(x, y, 40, 18, 60, 26, 1) || NearEdge(x, y, 0, 32, 32, 50, 1)) return kAny;
        if (Inside(x, y, 40, 18, 60, 26)) return kRed;
        if (Inside(x, y, 0, 32, 32, 50)) return kGreen;
        return kBlue;
    });
    Memory_Free(win);
}

TEST_F(RoomDraw, TheApplicationSurfaceKeepsItsAspectWhenPresented) {
    REQUIRE_GFX_GL();
    // 640 x 480 into a 1280 x 720 target: 960 x 720 at left 160; without
    // keeping the aspect it fills the target.
    const int32_t source = Surface_Create(640, 480, -1);
    const int32_t target = Surface_Create(1280, 720, -1);
    ASSERT_TRUE(Surface_SetTarget(source));
    Draw_Clear(0xFF000000u | kRed);
    Surface_ResetTarget();
    for (bool keep : {true, false}) {
        ASSERT_TRUE(Surface_SetTarget(target));
        Draw_Clear(0xFF000000u);
        Graphics_DrawAppSurface(source, 0, 0, 1280, 720, keep, true);
        Surface_ResetTarget();
        uint8_t* px = Surface_ReadPixels(target, 0, 0, 1280, 720);
        ExpectPixels(px, 1280, 720, false, [keep](int x, int) -> uint32_t {
            return 0xFF000000u | (!keep || (x >= 160 && x < 1120) ? kRed : 0);
        });
        Memory_Free(px);
    }
}

TEST_F(RoomDraw, GuiBoundsAndTheWindowToGuiMapping) {
    // A 640 x 480 application surface letterboxed into a 1280 x 720 window.
    const int savedW = g_GraphicsSettings.backBufferWidth, savedH = g_GraphicsSettings.backBufferHeight;
    g_GraphicsSettings.backBufferWidth = 1280;
    g_GraphicsSettings.backBufferHeight = 720;
    g_AppSurface = AppSurfaceInfo{640, 480, true, true};
    Graphics_ComputeGuiBounds();
    const IntRect b = Graphics_ViewBounds;
    EXPECT_EQ(b.left, -107);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 747);
    EXPECT_EQ(b.bottom, 480);
    float m[4][4];
    g_IoGetWindowToGui(m);
    auto toGui = [&](float x, float y) {
        // To the nearest thousandth: single precision leaves a trace.
        return std::pair<float, float>{std::round((x * m[0][0] + y * m[1][0] + m[3][0]) * 1000) / 1000,
                                       std::round((x * m[0][1] + y * m[1][1] + m[3][1]) * 1000) / 1000};
    };
    EXPECT_EQ(toGui(160, 0), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(toGui(1120, 720), (std::pair<float, float>{640, 480}));

    // A GUI size of its own: 320 x 240 over the same area.
    g_GuiLayer.width = 320;
    g_GuiLayer.height = 240;
    g_IoGetWindowToGui(m);
    EXPECT_EQ(toGui(1120, 720), (std::pair<float, float>{320, 240}));
    // Maximised at scale 2: GUI (0, 0) is the window's top-left corner.
    g_GuiLayer = GuiLayerSettings{};
    g_GuiLayer.maximise = true;
    g_GuiLayer.xScale = g_GuiLayer.yScale = 2;
    g_IoGetWindowToGui(m);
    EXPECT_EQ(toGui(0, 0), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(toGui(200, 100), (std::pair<float, float>{100, 50}));
    g_GraphicsSettings.backBufferWidth = savedW;
    g_GraphicsSettings.backBufferHeight = savedH;
}

TEST_F(RoomDraw, DisablingFreesTheSurfaceAndEnablingRestoresItsSize) {
    REQUIRE_GFX_GL();
    g_AppSurface.width = 96;
    g_AppSurface.height = 48;
    AppSurface_Update();
    const int32_t first = g_AppSurfaceIds.id;
    ASSERT_TRUE(Surface_Exists(first));
    EXPECT_EQ(Surface_GetWidth(first), 96);
    g_AppSurface.enabled = false;
    AppSurface_Update();
    EXPECT_FALSE(Surface_Exists(first));
    EXPECT_EQ(g_AppSurfaceIds.id, SURFACE_NONE_ID);
    EXPECT_EQ(g_AppSurface.width, g_GraphicsSettings.backBufferWidth);
    g_AppSurface.enabled = true;
    AppSurface_Update();
    ASSERT_TRUE(Surface_Exists(g_AppSurfaceIds.id));
    EXPECT_EQ(Surface_GetWidth(g_AppSurfaceIds.id), 96);
    EXPECT_EQ(Surface_GetHeight(g_AppSurfaceIds.id), 48);
    // A resize asked by surface_resize is applied at the next frame.
    g_AppSurfaceIds.resizePending = true;
    g_AppSurfaceIds.newWidth = 40;
    g_AppSurfaceIds.newHeight = 30;
    AppSurface_Update();
    EXPECT_EQ(Surface_GetWidth(g_AppSurfaceIds.id), 40);
    EXPECT_EQ(g_AppSurface.height, 30);
}

TEST_F(RoomDraw, AnUnbalancedSurfaceStackEndsTheFrameBeforeTheGui) {
    REQUIRE_GFX_GL();
    const bool headless = g_CommandLine.headless;
    g_CommandLine.headless = true;  // no error dialog
    const int32_t s = Surface_Create(8, 8, -1);
    Make(0, 0, 0);
    s_Draw[DRAW_NORMAL] = [s](CInstance*) { Surface_SetTarget(s); };
    Room_DrawAll();
    g_CommandLine.headless = headless;
    for (const std::string& e : s_Log) EXPECT_NE(e.substr(0, 3), "64:") << "the GUI ran";
    ASSERT_NE(g_GameGlobals.errorLast, nullptr);
    EXPECT_TRUE(g_GameGlobals.errorOccurred);
    EXPECT_NE(std::string(g_GameGlobals.errorLast->text).find("Unbalanced surface stack"), std::string::npos);
}

TEST_F(RoomDraw, AViewWithItsOwnSurfaceDrawsThereAndTheCursorOverAll) {
    REQUIRE_GFX_GL();
    g_AppSurface.width = 64;
    g_AppSurface.height = 64;
    const int32_t own = Surface_Create(16, 16, -1);
    RoomView& v = View(0, 0, 0, 16, 16, 0, 0, 64, 64);
    v.surfaceId = own;
    room.showColour = true;
    room.colour = static_cast<int32_t>(kGreen);
    // A 4 x 4 red cursor at the mouse's window position (20, 30).
    std::vector<uint32_t> red(16, 0xFFFF0000u);
    const int32_t cursor = Sprite_AddNew();
    ASSERT_TRUE(Sprite_GetByIndex(cursor)->CreateFromPixels(red.data(), 4, 4, 1, false, false, false, 0, 0, true));
    g_GameGlobals.cursorSprite = cursor;
    g_InputStep.mouseX[0] = 20;
    g_InputStep.mouseY[0] = 30;
    Draw_Clear(0xFF000000u);
    Room_DrawAll();
    Graphics_FlushBatch();
    g_GameGlobals.cursorSprite = -1;

    // The view's room colour went to its own surface, not to the port.
    uint8_t* px = Surface_ReadPixels(own, 0, 0, 16, 16);
    ExpectPixels(px, 16, 16, false, [](int, int) -> uint32_t { return 0xFF000000u | kGreen; });
    Memory_Free(px);
    int w = 0, h = 0;
    uint8_t* win = Graphics_ReadWindowPixels(&w, &h);
    ExpectPixels(win, w, h, true, [](int x, int y) -> uint32_t {
        return Inside(x, y, 20, 30, 24, 34) ? kRed : 0;
    });
    Memory_Free(win);
    Sprite_Delete(cursor);
}


// The same frames drawn with the application surface drawn in the back
// buffer itself and without: every pixel read along the way is the same,
// whether the surface's pixels are needed during the views, after them
// (drawing over the back buffer, depth written), or between frames (read
// back from the frame shown, or drawn into another surface).
class AppSurfaceInBackBuffer : public RoomDraw {
protected:
    using Images = std::vector<std::vector<uint8_t>>;
    static void Keep(Images* out, uint8_t* px, int w, int h) {
        ASSERT_NE(px, nullptr);
        out->emplace_back(px, px + static_cast<size_t>(w) * h * 4);
        Memory_Free(px);
    }
    static void KeepSurface(Images* out, int32_t id) {
        const int w = Surface_GetWidth(id), h = Surface_GetHeight(id);
        Keep(out, Surface_ReadPixels(id, 0, 0, w, h), w, h);
    }
    // Three frames, each read back before its present; `between` reads
    // after each present. Returns the reads and how many frames were drawn
    // in the back buffer.
    Images Frames(AppSurfaceLend lend, const std::function<void(Images*)>& between, int64_t* lent) {
        AppSurface_Lend = lend;
        const int64_t before = AppSurface_FramesInBackBuffer;
        Images out;
        for (int f = 0; f < 3; ++f) {
            s_Frame = f;
            Room_DrawAll();
            Graphics_FlushBatch();
            int w = 0, h = 0;
            uint8_t* win = Graphics_ReadWindowPixels(&w, &h);
            Keep(&out, win, w, h);
            Graphics_EndFrame(true);
            Graphics_StartFrame();
            if (between) between(&out);
        }
        *lent = AppSurface_FramesInBackBuffer - before;
        AppSurface_Lend = APP_SURFACE_LEND_WHEN_LAST;
        return out;
    }
    void ExpectSame(const std::function<void(Images*)>& between, bool expectLent) {
        int64_t lentNever = 0, lentAlways = 0;
        const Images drawn = Frames(APP_SURFACE_LEND_NEVER, between, &lentNever);
        const Images lent = Frames(APP_SURFACE_LEND_ALWAYS, between, &lentAlways);
        EXPECT_EQ(lentNever, 0);
        if (expectLent) EXPECT_GT(lentAlways, 0) << "no frame was drawn in the back buffer";
        ASSERT_EQ(drawn.size(), lent.size());
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i] == lent[i]) << "read " << i << " differs";
    }
    void SetUp() override {
        RoomDraw::SetUp();
        if (!GfxTest_HasGL()) return;
        // An object that draws only in the Draw event (the Painter has every
        // draw event: its Pre-Draw clears the back buffer first).
        auto* plain = new CObject(1);
        plain->SetName("Plain");
        plain->SetEvent(EVENT_DRAW, DRAW_NORMAL, 2);
        Object_Insert(plain);
        // One that also draws after the views, but has no Pre-Draw.
        auto* late = new CObject(2);
        late->SetName("Late");
        for (int32_t k : {2, 3, 4, 6}) late->SetEvent(EVENT_DRAW, kSubs[k], k);
        Object_Insert(late);
        Object_SetCount(3);
        Object_LinkParents();
        Object_BuildEventLists();
        // A window-sized surface shown one to one, the room cleared to blue.
        g_AppSurface.width = 64;
        g_AppSurface.height = 64;
        room.width = 64;
        room.height = 64;
        room.clearDisplay = true;
        room.showColour = true;
        room.colour = static_cast<int32_t>(kBlue);
        other = Surface_Create(64, 64, -1);
        // A red square that moves a pixel a frame.
        s_Draw[DRAW_NORMAL] = [](CInstance*) {
            Draw_SetColour(kRed);
            Draw_Rectangle(8 + s_Frame, 8, 23 + s_Frame, 23, false);
        };
    }
    // The application surface drawn into another surface between frames.
    void DrawAppSurfaceInto(Images* out) {
        ASSERT_TRUE(Surface_SetTarget(other));
        Draw_Clear(0xFF000000u);
        Surface_Draw(g_AppSurfaceIds.id, 0, 0);
        Surface_ResetTarget();
        KeepSurface(out, other);
    }
    static inline int s_Frame = 0;
    int32_t other = -1;
};

TEST_F(AppSurfaceInBackBuffer, AnEmptyRoomAndOneThatDrawsLookTheSame) {
    REQUIRE_GFX_GL();
    ExpectSame(nullptr, true);  // no instance: only the room's colour
    CInstance* plain = Make(0, 0, 0, 1);
    ExpectSame(nullptr, true);
    // By default only when nothing is expected to draw after the views.
    int64_t lent = 0;
    Frames(APP_SURFACE_LEND_WHEN_LAST, nullptr, &lent);
    EXPECT_EQ(lent, 3);
    plain->visible = 0;
    Make(0, 0, 0);  // a Painter, with GUI events
    Frames(APP_SURFACE_LEND_WHEN_LAST, nullptr, &lent);
    EXPECT_EQ(lent, 0);
}

TEST_F(AppSurfaceInBackBuffer, BetweenFramesTheSurfaceHoldsTheLastFramesRoom) {
    REQUIRE_GFX_GL();
    Make(0, 0, 0, 1);
    ExpectSame([](Images* out) { KeepSurface(out, g_AppSurfaceIds.id); }, true);
    ExpectSame([this](Images* out) { DrawAppSurfaceInto(out); }, true);
}

TEST_F(AppSurfaceInBackBuffer, ReadDuringTheViewsAndDrawnOverAfterThem) {
    REQUIRE_GFX_GL();
    Make(0, 0, 0, 2);
    static Images* s_Out = nullptr;
    Images during;
    s_Out = &during;
    // Read while the view is drawn (the surface is the target); the back
    // buffer read in Post-Draw (cleared to the window colour) and drawn
    // over there and in the GUI.
    s_Draw[DRAW_END] = [](CInstance*) { KeepSurface(s_Out, g_AppSurfaceIds.id); };
    s_Draw[DRAW_POST] = [](CInstance*) {
        int w = 0, h = 0;
        uint8_t* win = Graphics_ReadWindowPixels(&w, &h);
        Keep(s_Out, win, w, h);
        Draw_SetColour(kGreen);
        Draw_Rectangle(0, 0, 63, 3, false);
    };
    s_Draw[DRAW_GUI] = [](CInstance*) {
        Draw_SetColour(kGreen);
        Draw_Rectangle(40, 40, 50, 50, false);
    };
    ExpectSame([](Images* out) { KeepSurface(out, g_AppSurfaceIds.id); }, false);
    ASSERT_EQ(during.size(), 12u);
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(during[i] == during[i + 6]) << "read during the frames, " << i;
}

TEST_F(AppSurfaceInBackBuffer, DepthWrittenByTheViewsIsTheSurfacesAfterwards) {
    REQUIRE_GFX_GL();
    Make(0, 0, 0, 1);
    // The square is drawn with the depth test on (writing depth); after
    // each frame a green square is drawn into the surface where the depth
    // is farther only (less-than test), so the depth the views left shows.
    s_Draw[DRAW_NORMAL] = [](CInstance*) {
        GPUState_SetRenderState(1, 1);
        GPUState_SetRenderState(9, 8);  // always
        Draw_SetColour(kRed);
        Draw_Rectangle(8 + s_Frame, 8, 23 + s_Frame, 23, false);
        GPUState_SetRenderState(1, 0);
    };
    ExpectSame(
        [](Images* out) {
            ASSERT_TRUE(Surface_SetTarget(g_AppSurfaceIds.id));
            GPUState_SetRenderState(1, 1);
            GPUState_SetRenderState(9, 2);  // less
            Draw_SetColour(kGreen);
            Draw_Rectangle(0, 0, 63, 63, false);
            GPUState_SetRenderState(1, 0);
            GPUState_SetRenderState(9, 4);
            Surface_ResetTarget();
            KeepSurface(out, g_AppSurfaceIds.id);
        },
        false);
}

}  // namespace
