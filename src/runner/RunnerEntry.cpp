// The entry point's part: the restart loop, the paths it caches, the
// unflattening of "a@b@c.txt" files at process start, and the report of a
// fatal signal in headless mode.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Console.h"
#include "core/Error.h"
#include "core/ErrorReport.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "gfx/Window.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "input/InputState.h"
#include "platform/Executable.h"
#include "runner/AreaWiring.h"
#include "runner/CommandLine.h"
#include "runner/DataFile.h"
#include "runner/FrameTick.h"
#include "runner/GameHeader.h"
#include "runner/RoomState.h"
#include "runner/RunState.h"
#include "runner/Runner.h"
#include "runner/RunnerErrors.h"
#include "runner/StackOverflow.h"
#include "runner/ProfilerDump.h"
#include "vm/BuiltinFunction.h"
#include "vm/Room.h"
#include "vm/ScriptObject.h"

BuiltinFamilies g_BuiltinFamilies = {};
char* Runner_CommandLine = nullptr;
bool Runner_RestartRequested = false;
bool Runner_ChildGame = false;
bool Runner_FirstPass = true;
GameLinkFill Runner_LinkFill = nullptr;

const char* Runner_RunningGameFile();
void Runner_FreeLoadState();

namespace {
// Thrown by Runner_Exit, caught by Runner_Main.
struct RunnerExitRequest {
    int code;
};

bool s_InMain = false;
std::string s_GameDirectory, s_SavePrePend, s_ExecutablePath;
bool s_GameDirectoryKnown = false, s_ExecutableKnown = false;

// A launch request of zvg_player_run.
struct LaunchRequest {
    char* gameFile = nullptr;
    char* saveArea = nullptr;
};
LaunchRequest s_Launch;

void ReportError(const char* message, bool abort) { Runner_ReportError(message, abort); }
void RequestGameEnd() { g_PendingRoom = ROOM_END_GAME; }
[[noreturn]] void ExitProcess(int code) { Runner_Exit(code); }

// The report of a fatal signal in headless mode: what the script stack
// holds, then the fatal runtime error that ends the process.
void HeadlessFatalSignal(int signal) {
    std::signal(signal, SIG_DFL);
    g_OutputConsole->Output("\n");
    g_OutputConsole->Output("Exception detected during headless!\n");
    g_OutputConsole->Output("TSL stack frame is!\n");
    for (StackTraceRecord* r = g_StackTraceHead; r; r = r->previous)
        g_OutputConsole->Output("%s\n", r->name ? r->name : "");
    if (g_StackTraceHead && g_StackTraceHead->name) {
        g_OutputConsole->Output("Failing function is\n");
        g_OutputConsole->Output("%s", g_StackTraceHead->name);
    }
    std::fprintf(stderr, "Exception happened code=%08x address=%p\n", static_cast<unsigned>(signal), nullptr);
    std::fflush(nullptr);
    std::_Exit(1);
}

void InstallHeadlessHandlers() {
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(s, HeadlessFatalSignal);
}

// data.win beside the executable.
void FindDataWinBesideExecutable() {
    const std::string exe = File_GetExecutablePath();
    const size_t cut = exe.find_last_of('/');
    if (cut == std::string::npos) return;
    const std::string path = exe.substr(0, cut + 1) + "data.win";
    if (File_CanOpenForReading(path.c_str())) CommandLine_SetText(&Runner_GameFile, path.c_str());
}

void RunPass() {
    Runner_RestartRequested = false;
    FindDataWinBesideExecutable();
    Runner_ParseCommandLine(Runner_CommandLine);
    Console_SetOutputFile(g_CommandLine.outputFile);
    Console_SetDebugOutputFile(g_CommandLine.debugOutputFile);
    if (g_CommandLine.debugOutputFile) Console_EnableTrace();
    Console_SetSilent(g_CommandLine.headless);
    if (g_CommandLine.headless) InstallHeadlessHandlers();
    Runner_InstallStackOverflowGuard();
    if (Runner_GameFile) CommandLine_SetText(&Runner_GameFile, File_AbsolutePath(Runner_GameFile).c_str());
    s_GameDirectoryKnown = false;

    Runtime_Initialise();
    Runner_StartUp();
    while (Run_State == 1) {
        PointerSlots_CopyToStep();
        Frame_Tick();
        Run_ProcessMessages();
    }
    Profiler_FinalDump();
    if (Run_State == 0) Game_End();
    Runner_EndOfRun();
    Run_PostQuit();
    Runner_Shutdown();
    Runner_PrepareRestart();
    Runner_ResetGameGlobals();
    Runner_FirstPass = false;
}
}  // namespace

void Runner_Exit(int code) {
    if (s_InMain) throw RunnerExitRequest{code};
    std::fflush(nullptr);
    std::exit(code);
}

int Runner_Main(int argc, char** argv, GameLinkFill fill) {
    Run_SetMainThread();
    Runner_ConnectAreas();
    Runner_LinkFill = fill;
    Time_Init();
    Time_SetMessagePump([] { Run_ProcessMessages(); });
    static const ErrorHooks hooks = {ReportError, RequestGameEnd, ExitProcess};
    Error_SetHooks(&hooks);
    CommandLine_SetText(&Runner_CommandLine, nullptr);
    Runner_CommandLine = CommandLine_Join(argc, argv);

    int code = 0;
    s_InMain = true;
    do {
        try {
            RunPass();
            if (Runner_StartUpFailed && !Runner_RestartRequested) code = 1;
        } catch (const RunnerExitRequest& e) {
            code = e.code;
            Runner_Shutdown();
            Runner_ResetGameGlobals();
            Runner_RestartRequested = false;
        } catch (const DataFileError& e) {
            g_OutputConsole->Output("Error loading the game data file %s: %s\n",
                                    Runner_GameFile ? Runner_GameFile : "", e.what());
            g_RunnerDialogs.showMessage(e.what());
            code = 1;
            Runner_Shutdown();
            Runner_ResetGameGlobals();
            Runner_RestartRequested = false;
        }
    } while (Runner_RestartRequested);
    s_InMain = false;
    Runner_FreeLoadState();
    Error_SetHooks(nullptr);
    Time_SetMessagePump(nullptr);
    CommandLine_SetText(&Runner_CommandLine, nullptr);
    CommandLine_FreeAll();
    Runner_FreeErrorForm();
    return code;
}

void Runner_RequestLaunch(const char* gameFile, const char* saveArea) {
    CommandLine_SetText(&s_Launch.gameFile, gameFile);
    CommandLine_SetText(&s_Launch.saveArea, saveArea);
}

bool Runner_LaunchPending() { return s_Launch.gameFile != nullptr; }

void Runner_PrepareRestart() {
    char text[4096];
    const char* exitTo = g_CommandLine.exitFile;
    if (s_Launch.gameFile) {
        const char* running = Runner_RunningGameFile();
        if (running)
            std::snprintf(text, sizeof text, "-game \"%s\" -exit \"%s\"", s_Launch.gameFile, running);
        else
            std::snprintf(text, sizeof text, "-game \"%s\"", s_Launch.gameFile);
        std::printf("%s\n", text);
        CommandLine_SetText(&Runner_CommandLine, text);
        Runner_ChildGame = true;
        Runner_RestartRequested = true;
        CommandLine_SetText(&s_Launch.gameFile, nullptr);
        s_SavePrePend = s_Launch.saveArea ? s_Launch.saveArea : "";
        CommandLine_SetText(&s_Launch.saveArea, nullptr);
    } else if (exitTo && *exitTo) {
        g_ErrorAbort = false;
        std::snprintf(text, sizeof text, "-game \"%s\"", exitTo);
        CommandLine_SetText(&Runner_CommandLine, text);
        Runner_ChildGame = false;
        Runner_RestartRequested = true;
        CommandLine_SetText(&g_CommandLine.exitFile, nullptr);
        s_SavePrePend.clear();
    }
    g_RunGameChanged = Runner_ChildGame;
}

void Runner_ResetGameGlobals() {
    CommandLine_SetText(&Runner_GameFile, nullptr);
    s_GameDirectoryKnown = false;
    s_GameDirectory.clear();
    g_GameHeaderRead = false;
    g_GameHeader = GameHeader{};
    if (g_GlobalObject) ZVObject_Dispose(g_GlobalObject);
    g_GlobalObject = nullptr;
}

const char* File_GetExecutablePath() {
    if (!s_ExecutableKnown) {
        s_ExecutablePath = Platform_ExecutablePath();
        s_ExecutableKnown = true;
    }
    return s_ExecutablePath.c_str();
}

const char* File_GetGameDirectory() {
    if (!s_GameDirectoryKnown && Runner_GameFile) {
        const std::string file = Runner_GameFile;
        const size_t cut = file.find_last_of("/\\");
        s_GameDirectory = (cut == std::string::npos ? std::string(".") : file.substr(0, cut)) + "/";
        s_GameDirectoryKnown = true;
    }
    return s_GameDirectory.c_str();
}

const char* File_GetSavePrePend() {
    if (!s_SavePrePend.empty()) return s_SavePrePend.c_str();
    const char* project = g_GameHeader.projectName;
    if (!project || !*project) return s_SavePrePend.c_str();
    s_SavePrePend = File_DefaultSaveArea(project);
    g_TraceConsole->Output("SavePrePend = %s\n", s_SavePrePend.c_str());
    return s_SavePrePend.c_str();
}

namespace {
void UnflattenPath(const std::string& folder, const char* name) {
    std::string path;
    bool any = false;
    for (const char* c = name; *c && path.size() < 2047; ++c) {
        if (*c == '@') {
            File_CreateDirectory((folder + path).c_str());
            path += '/';
            any = true;
        } else {
            path += *c;
        }
    }
    if (any) std::rename((folder + name).c_str(), (folder + path).c_str());
}
}  // namespace

void File_UnflattenGameDirectory(const char* directory) {
    namespace fs = std::filesystem;
    if (!directory || !*directory) return;
    std::string folder = directory;
    if (folder.back() != '/') folder += '/';
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || !entry.is_regular_file(error)) continue;
        // Read-only files stay where they are.
        if ((entry.status(error).permissions() & fs::perms::owner_write) == fs::perms::none) continue;
        if (name.find('@') != std::string::npos) names.push_back(name);
    }
    for (const std::string& n : names) UnflattenPath(folder, n.c_str());
}
