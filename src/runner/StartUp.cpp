// The start-up sequence of a pass and its shutdown. Every step prints its
// trace line on the trace console, which shows nothing unless
// "-debugoutput" was given.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "builtins/FileFamily.h"
#include "builtins/MotionGrid.h"
#include "net/AsyncRequest.h"
#include "net/ReliableUdp.h"
#include "net/SocketSlots.h"
#include "builtins/ExternalCalls.h"
#include "builtins/Highscores.h"
#include "builtins/InputDialogs.h"
#include "builtins/ServiceBuiltins.h"
#include "runner/Extensions.h"
#include "runner/RunnerDialogsInstall.h"
#include "core/Console.h"
#include "core/DsTables.h"
#include "core/Error.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "gfx/Graphics.h"
#include "gfx/Primitives.h"
#include "gfx/TextureRegistry.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "buffers/BufferTable.h"
#include "files/FileSystem.h"
#include "input/Gamepads.h"
#include "input/InputState.h"
#include "platform/PlatformWindow.h"
#include "resources/BackgroundTable.h"
#include "resources/FontTable.h"
#include "resources/Particles.h"
#include "resources/PathTable.h"
#include "resources/Timeline.h"
#include "resources/SpriteTable.h"
#include "builtins/GraphicsBuiltins.h"
#include "builtins/Debug.h"
#include "runner/DebugOverlay.h"
#include "runner/Layer.h"
#include "runner/ObjectModelLoad.h"
#include "runner/AreaWiring.h"
#include "runner/ChunkDispatch.h"
#include "runner/CommandLine.h"
#include "runner/DataFile.h"
#include "runner/FrameServices.h"
#include "runner/FrameTick.h"
#include "runner/GameHeader.h"
#include "runner/Language.h"
#include "runner/ObjectChunk.h"
#include "runner/Options.h"
#include "runner/ProfilerDump.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "runner/RunState.h"
#include "runner/Runner.h"
#include "runner/RunnerErrors.h"
#include "runner/SaveGame.h"
#include "runner/ScriptTable.h"
#include "files/FileLocations.h"
#include "runner/Splash.h"
#include "vm/Profiler.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Code.h"
#include "vm/Constants.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"

bool Runner_StartUpFailed = false;

void Runner_FreeLoadState();

namespace {
constexpr int RUNNER_BUILD_REVISION = 1;

// Stops the start-up: the message in a box, then the pass shuts down.
bool StepFailed(const char* message) {
    g_RunnerDialogs.showMessage(message);
    return false;
}
}  // namespace

bool Runtime_Initialise() {
    IO_Clear();
    File_StartUp();
    Draw_SetCirclePrecision(24);
    Constant_RegisterBuiltins();
    ViewPort_ResetAll();
    Run_State = 0;
    Run_Paused = 0;
    Run_QuitReceived = 0;
    Run_StepCount = 0;
    Run_DrawEnabled = 1;
    GameGlobals_Reset();
    Builtin_InitVariables();
    Step_ClearDeferredLists();
    Run_ProcessMessages();
    return true;
}

bool Runner_InitGraphics() {
    if (g_Options.changeDisplayMode) {
        const int bits = g_Options.colourDepthCode == 1 ? 16 : g_Options.colourDepthCode == 2 ? 32 : 0;
        static const int sizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
        const int r = g_Options.resolutionCode;
        static const int rates[] = {60, 70, 85, 100, 120};
        const int f = g_Options.frequencyCode;
        Display_SetMode(r >= 1 && r <= 6 ? sizes[r - 1][0] : -1, r >= 1 && r <= 6 ? sizes[r - 1][1] : -1,
                        f >= 1 && f <= 5 ? rates[f - 1] : 0, bits);
    }
    g_TraceConsole->Output("GR_D3D_Init()\n");
    const int w = g_GameHeader.hasWindow ? static_cast<int>(g_GameHeader.windowWidth) : 640;
    const int h = g_GameHeader.hasWindow ? static_cast<int>(g_GameHeader.windowHeight) : 480;
    if (!Graphics_Init(g_WindowState.window, w, h, g_GameHeader.infoFlags)) return false;
    DebugOverlay_Reset();
    g_DebugSwitches.displayFlags |= g_CommandLine.debugOverlayFlags;
    g_TraceConsole->Output("Background_InitTextures()\n");
    Background_InitTextures();
    g_TraceConsole->Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    g_TraceConsole->Output("Font_InitTextures()\n");
    Font_InitTextures();
    return true;
}

void Runner_StartUp() {
    Runner_StartUpFailed = true;
    OutOfMemory_Install();
    g_TraceConsole->Output("Create Error Form\n");
    g_TraceConsole->Output(
        "\n***************************************\n*     Zuvo Games Runner v%d.%d(%d)[r%d]    *\n"
        "***************************************\t \n",
        1, 0, 999, RUNNER_BUILD_REVISION);
    Run_SetMainThread();
    RunnerLoadGame(Runner_LinkFill);
    if (!g_GameData.bytes) return;

    g_TraceConsole->Output("Get Resolution\n");
    Code_Load(g_GameData);
    if (!g_GameHeaderRead) return Runner_LoadFailed("it has no header (its GEN8 chunk is missing or empty)");
    // Every format has a number from 1 on: 0 is a damaged header, whose
    // fields (the room order first) would be read from the wrong places.
    if (g_GameHeader.formatVersion == 0) return Runner_LoadFailed("the header's format version is 0");
    Runner_PublishGameInfo();
    Console_SetVersion2(g_GameHeader.Version2());
    if (g_GameHeader.projectName && *g_GameHeader.projectName) File_SetSaveArea(File_GetSavePrePend());
    InitTSLFunctions(g_BuiltinFamilies);

    g_TraceConsole->Output("Create Window\n");
    if (g_GameHeader.hasWindow && (g_GameHeader.windowWidth < 1 || g_GameHeader.windowHeight < 1 ||
                                   g_GameHeader.windowWidth > WINDOW_MAX_SIDE ||
                                   g_GameHeader.windowHeight > WINDOW_MAX_SIDE)) {
        char problem[160];
        std::snprintf(problem, sizeof problem,
                      "the header asks for a window of %d x %d pixels; a window is 1 to %d pixels each way",
                      static_cast<int32_t>(g_GameHeader.windowWidth), static_cast<int32_t>(g_GameHeader.windowHeight),
                      WINDOW_MAX_SIDE);
        return Runner_LoadFailed(problem);
    }
    const int w = g_GameHeader.hasWindow ? static_cast<int>(g_GameHeader.windowWidth) : 640;
    const int h = g_GameHeader.hasWindow ? static_cast<int>(g_GameHeader.windowHeight) : 480;
    g_WindowConfig.infoFlags = g_GameHeader.infoFlags;
    g_WindowConfig.childGame = Runner_ChildGame;
    g_WindowConfig.headless = g_CommandLine.headless;
    g_WindowConfig.caption = g_GameHeader.displayName ? g_GameHeader.displayName : "";
    g_GraphicsSettings.headless = g_CommandLine.headless;
    g_GraphicsSettings.version2 = g_GameHeader.Version2();
    Window_Create(w, h);
    if (!g_WindowState.window && !g_CommandLine.headless && Display_NullRequested()) {
        // The environment asked for no display: run on the null window and device.
        g_OutputConsole->Output("No display is requested: running without a window (null graphics device)\n");
        g_WindowConfig.headless = true;
        g_GraphicsSettings.headless = true;
        Window_Create(w, h);
    }
    if (!g_WindowState.window) {
        StepFailed(g_CommandLine.headless ? "Failed to create the main window."
                                          : "Failed to create the main window: no display is available (run with "
                                            "-headless to play without one).");
        return;
    }

    // Dialogs on the desktop for a game with a window; the headless answers
    // otherwise.
    Runner_InstallDialogs(!g_WindowConfig.headless);
    g_TraceConsole->Output("Init Graphics\n");
    if (!Runner_InitGraphics()) return;
    g_TraceConsole->Output("IO Init\n");
    IO_Init(g_CommandLine.recording ? g_CommandLine.inputFile : nullptr,
            g_CommandLine.playback ? g_CommandLine.inputFile : nullptr);
    Gamepads_Init(g_CommandLine.noDirectInput);
    g_TraceConsole->Output("Process Messages\n");
    Run_ProcessMessages();
    g_TraceConsole->Output("Splash!\n");
    Runner_ShowSplash();
    g_TraceConsole->Output("Start Frame\n");
    Graphics_StartFrame();
    g_TraceConsole->Output("Part Create Textures\n");
    g_TraceConsole->Output("Debug Init Remote Interface\n");
    g_TraceConsole->Output("VM Init\n");
    g_TraceConsole->Output("Create Score Form\n");
    g_TraceConsole->Output("Create Load Form\n");
    g_TraceConsole->Output("Do The Work\n");
    if (PrepareGame()) Runner_StartUpFailed = false;
}

bool PrepareGame() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const bool loaded = LoadGameData();
    Runner_PublishGameInfo();
    if (!loaded) {
        g_DebugConsole->Output("Failed to load the game\n");
        return false;
    }
    g_TraceConsole->Output("PrepareGame()\n");
    if (!Runner_PrepareResources()) return false;
    const int32_t first = Room_GetFirst();
    if (!Room_Exists(first)) {
        char problem[160];
        if (Room_GetCount() == 0)
            std::snprintf(problem, sizeof problem, "it has no rooms (its ROOM chunk is missing or empty)");
        else if (RoomOrder_GetCount() == 0)
            std::snprintf(problem, sizeof problem, "the room order is empty");
        else
            std::snprintf(problem, sizeof problem,
                          "the first room of the room order, %d, does not exist (the file has rooms 0 to %d)",
                          static_cast<int>(first), static_cast<int>(Room_GetCount() - 1));
        Runner_LoadFailed(problem);
        return false;
    }
    g_TraceConsole->Output("Debug Init Remote Interface\n");
    if (g_FrameServices.debugStart) g_FrameServices.debugStart();
    g_TraceConsole->Output("Run_Start\n");
    Run_Start();
    return true;
}

bool Runner_PrepareResources() {
    g_TraceConsole->Output("Extension_Prepare() \n");
    if (g_FrameServices.extensionsPrepare && !g_FrameServices.extensionsPrepare())
        return StepFailed("Failed to prepare extension packages.");
    g_TraceConsole->Output("Code_Constant_Prepare() \n");
    if (!Constant_AddOptionConstants(g_Options.constantNames, g_Options.constantValues, g_Options.constantCount))
        return StepFailed("Failed to define the constants.");
    g_TraceConsole->Output("Script_Prepare() \n");
    if (!Script_Prepare()) return StepFailed("Failed to compile the scripts.");
    g_TraceConsole->Output("TimeLine_Prepare() \n");
    if (!Timeline_CheckAll()) return StepFailed("Failed to compile the actions in the time lines.");
    g_TraceConsole->Output("Object_Prepare() \n");
    if (!Object_Prepare()) return StepFailed("Failed to compile the actions in the objects.");
    g_TraceConsole->Output("Room_Prepare() \n");
    Room_Prepare();
    g_TraceConsole->Output("Sound_Prepare() \n");
    if (g_FrameServices.audioPrepare && !g_FrameServices.audioPrepare())
        return StepFailed("Failed to prepare the sounds.");
    if (g_CommandLine.audioOn && g_Options.newAudioEngine && g_FrameServices.audioPrepareGroups)
        g_FrameServices.audioPrepareGroups();
    g_TraceConsole->Output("InitGraphics() \n");
    g_TraceConsole->Output("Finished PrepareGame() \n");
    return true;
}

void Run_Start() {
    if (Run_State == 0) {
        Run_State = 1;
        Game_Start();
    }
    Run_State = 1;
    Run_Paused = 0;
    Run_EnterMainLoop();
    if (g_GameHeader.debuggerDisabled == 0) Profiler_StartRun();
    if (Run_DebuggerWait) {
        Run_Paused = 1;
        g_OutputConsole->Output("...Waiting for debugger to connect...\n");
    }
}

void Run_EnterMainLoop() {
    Frame_ResetTiming();
    Run_ProcessMessages();
    g_TraceConsole->Output("**********************************.\n");
    g_TraceConsole->Output("Entering main loop.\n");
    g_TraceConsole->Output("**********************************.\n");
    g_FrameTiming.stepStart = Time_GetMicroseconds();
}

void Runner_EndOfRun() {
    IO_End();
    if (g_FrameServices.audioStopAll) g_FrameServices.audioStopAll();
}

void Runner_Shutdown() {
    Profiler_Shutdown();
    if (g_FrameServices.debugStop) g_FrameServices.debugStop();
    IO_End();
    FileFunctions_Shutdown();
    Score_SaveIfChanged();
    Achievement_WriteCache();
    Dialog_Shutdown();
    Async_DropAll();
    Network_DestroyAll();
    Rely_Reset();
    if (g_FrameServices.steamShutdown) g_FrameServices.steamShutdown();
    SaveGame_Forget();
    Buffer_DeleteAll();
    Constant_FreeAll();
    Builtin_Clear();
    Room_FreeAll();
    Code_FreeList();
    Instance_DeleteAll();
    Carried_DestroyAll();
    Layer_ReleasePools();
    ModelBuiltins_FreeAll();
    DS_DestroyAll();
    MotionGrid_FreeAll();
    Object_FreeTable();
    Timeline_FreeTable();
    Path_FreeTable();
    Particle_Shutdown();
    // The resources go while the data image and the device they point into
    // still exist.
    Sprite_FreeTable();
    Background_FreeTable();
    Texture_Shutdown();
    Script_FreeTable();
    Builtin_FreeVariables();
    Font_FreeTable();
    Options_SetDefaults();
    Language_Free();
    Extension_Reset();
    DLL_SetTableCapacity(0);
    // The sound system goes before the data file: its stream threads may
    // still be decoding sounds held in the file's audio chunk.
    if (g_FrameServices.audioShutdown) g_FrameServices.audioShutdown();
    Runner_FreeGameData();
    DebugOverlay_PrintStats();
    DebugOverlay_Shutdown();
    Graphics_Shutdown();
    Window_Destroy();
    Runner_StopObjectModel();
}
