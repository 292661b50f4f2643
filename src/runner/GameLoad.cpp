// Finding and reading the data file, "options.ini" beside it and the debug
// file, and the chunk pass with the binding of the game module's names.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "files/IniFile.h"
#include "input/InputState.h"
#include "runner/ByteCodeChunks.h"
#include "runner/ChunkDispatch.h"
#include "runner/CommandLine.h"
#include "runner/DataFile.h"
#include "runner/DebugFile.h"
#include "runner/GameHeader.h"
#include "runner/Language.h"
#include "runner/ObjectModelLoad.h"
#include "runner/Options.h"
#include "runner/RoomState.h"
#include "runner/Runner.h"
#include "runner/RunnerErrors.h"
#include "vm/GameGlobals.h"
#include "vm/GameLink.h"
#include "vm/Room.h"

namespace {
IniFile* s_OptionsFile = nullptr;
char* s_RunningGameFile = nullptr;  // the first game of the process (exit-to file of a launch)

bool Truth(const char* value) {
    if (!value) return false;
    if (!std::strcmp(value, "True")) return true;
    if (!std::strcmp(value, "False")) return false;
    return std::atoi(value) != 0;
}

// Ends the load: the process with exit code 1, or only the game when it was
// launched by another game.
void LoadFailed(const char* message) {
    g_RunnerDialogs.showMessage(message);
    g_OutputConsole->Output("%s\n", message);
    if (Runner_ChildGame) {
        g_PendingRoom = ROOM_END_GAME;
        return;
    }
    Runner_Exit(1);
}

// Why a data file that exists cannot be read: a folder, no permission.
std::string Unreadable(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) return "there is no such file";
    if (std::filesystem::is_directory(status)) return "it is a folder, not a data file";
    return std::string("it cannot be read (") + std::strerror(errno) + ")";
}

// A game description (JSON) given where a built data file belongs.
bool LooksLikeDescription(const uint8_t* bytes, uint32_t size) {
    uint32_t i = 0;
    while (i < size && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    return i < size && bytes[i] == '{';
}

void DebugFile_Scan(const uint8_t* data, int32_t size) {
    DataImage image{const_cast<uint8_t*>(data), static_cast<uint32_t>(size)};
    if (!Form_Check(image).empty()) return;
    Form_ForEachChunk(image, [](const ChunkHead& head) {
        g_TraceConsole->Output("Process Chunk: %s   %d\n", head.tag, static_cast<int>(head.length));
    });
}
}  // namespace

GameLink* Runner_Link = nullptr;

void Runner_LoadFailed(const char* problem) {
    const std::string message = std::string("Error loading the game data file ") +
                                (Runner_GameFile ? Runner_GameFile : "") + ": " + problem;
    LoadFailed(message.c_str());
}

void Options_ReadIni(const IniFile* ini) {
    for (const char* key : {"OrientLandscape", "OrientLandscapeFlipped", "OrientPortrait", "OrientPortraitFlipped"})
        (void)Truth(ini->ReadString("DEFAULT", key, "1"));
    if (ini->ReadInt("DEFAULT", "Debug", 0) != 0) {
        g_CommandLine.debugOverlayFlags = 2;
        g_CommandLine.physicsAssertHook = true;
    }
    if (ini->ReadInt("DEFAULT", "Trace", 0) != 0) g_CommandLine.trace = true;
}

void RunnerLoadGame(GameLinkFill fill) {
    g_TraceConsole->Output("RunnerLoadGame: %s\n", Runner_GameFile ? Runner_GameFile : "(null)");
    Runner_Link = new GameLink{};
    if (fill) fill(Runner_Link);

    std::string path;
    const bool builtIn = Runner_Link->dataFile && Runner_Link->dataFileSize > 0;
    if (builtIn) {
        CommandLine_SetText(&Runner_GameFile, File_GetExecutablePath());
        path = Runner_GameFile;
    } else if (Runner_GameFile && *Runner_GameFile) {
        path = Runner_GameFile;
    } else {
        char* chosen = g_CommandLine.headless ? nullptr : File_ChooseGameFile();
        if (!chosen) {
            LoadFailed("Unable to find game!!: no data file (none built in, no -game, no data.win)");
            return;
        }
        path = File_AbsolutePath(chosen);
        Memory_Free(chosen);
        CommandLine_SetText(&Runner_GameFile, path.c_str());
    }
    g_TraceConsole->Output("RunnerLoadGame() - %s\n", path.c_str());
    File_SetGameDirectory(File_GetGameDirectory());
    Variable_InitWorkingDirectory(path.c_str());

    g_TraceConsole->Output("ZVG Game launching. Game file: %s\n", path.c_str());
    const size_t cut = path.find_last_of("/\\");
    const std::string ini = (cut == std::string::npos ? std::string(".") : path.substr(0, cut)) + "/options.ini";
    g_TraceConsole->Output("Checking if INIFile exists at %s\n", ini.c_str());
    if (File_IsFile(ini.c_str())) {
        g_TraceConsole->Output("INIFile %s Exists, loading....\n", ini.c_str());
        auto* loaded = new IniFile();
        int32_t size = 0;
        if (uint8_t* text = File_ReadWhole(ini.c_str(), &size)) {
            loaded->LoadFromString(reinterpret_cast<const char*>(text), size);
            Memory_Free(text);
        }
        if (Runner_ChildGame && s_OptionsFile) {
            delete loaded;
        } else {
            delete s_OptionsFile;
            s_OptionsFile = loaded;
        }
        IO_LoadOptions(s_OptionsFile);
        WindowsSettings settings;
        settings.commandLineVertexBuffer = g_CommandLine.vertexBufferMethodGiven;
        settings.commandLineSleepMargin = g_CommandLine.sleepMarginGiven;
        settings.manualVsync = g_CommandLine.manualVsync;
        Options_ReadWindowsSettings(s_OptionsFile, &settings);
        if (!settings.commandLineSleepMargin) g_CommandLine.sleepMargin = settings.sleepMargin;
        if (!settings.commandLineVertexBuffer)
            g_CommandLine.vertexBufferMethod = settings.noVertexBuffer       ? 2
                                               : settings.singleVertexBuffer ? 0
                                                                             : 1;
        g_CommandLine.manualVsync = settings.manualVsync;
        DeviceTexture_OnDemand = settings.createTexturesOnDemand;
        Options_ReadIni(s_OptionsFile);
    }
    // The frame pacing and the device take the switches as the command line
    // and "options.ini" left them.
    Time_SetSleepMargin(g_CommandLine.sleepMargin);
    VertexBufferMethod = g_CommandLine.vertexBufferMethod;
    Graphics_BufferRestart = g_CommandLine.intel;

    const size_t dot = path.find_last_of('.');
    const std::string debugName =
        (dot == std::string::npos || (cut != std::string::npos && dot < cut) ? path : path.substr(0, dot)) +
        ".zvdebug";
    int32_t debugSize = 0;
    uint8_t* debugFile = File_IsFile(debugName.c_str()) ? File_ReadWhole(debugName.c_str(), &debugSize) : nullptr;
    if (debugFile) DebugFile_Scan(debugFile, debugSize);
    DebugFile_Set(debugFile, debugSize);

    g_TraceConsole->Output("Reading File %s\n", path.c_str());
    Memory_Free(g_GameData.bytes);
    g_GameData = DataImage{};
    if (builtIn) {
        // The loader rewrites words of the image, so every pass reads a fresh
        // writable copy of the built-in file.
        g_GameData.bytes =
            static_cast<uint8_t*>(Memory_Alloc(Runner_Link->dataFileSize, __FILE__, __LINE__, false));
        std::memcpy(g_GameData.bytes, Runner_Link->dataFile, Runner_Link->dataFileSize);
        g_GameData.size = Runner_Link->dataFileSize;
    } else {
        int32_t size = 0;
        errno = 0;
        g_GameData.bytes = File_IsFile(path.c_str()) ? File_ReadWhole(path.c_str(), &size) : nullptr;
        g_GameData.size = g_GameData.bytes ? static_cast<uint32_t>(size) : 0;
    }
    if (!g_GameData.bytes) {
        g_OutputConsole->Output("FAILED to load File %s\n", path.c_str());
        LoadFailed(("Unable to find game!!: " + path + ": " + Unreadable(path)).c_str());
        return;
    }
    g_TraceConsole->Output("Loaded File %s(%d)\n", path.c_str(), static_cast<int>(g_GameData.size));
    const std::string problem = Form_Check(g_GameData);
    if (!problem.empty()) {
        if (LooksLikeDescription(g_GameData.bytes, g_GameData.size))
            LoadFailed(("Error loading the game data file " + path +
                        ": it is a game description, not a built data file (build it with marrowen-build)")
                           .c_str());
        else
            LoadFailed(("Error loading the game data file " + path + ": " + problem).c_str());
        return;
    }
    g_TraceConsole->Output("IFF wad found\n");
    if (!s_RunningGameFile) {
        CommandLine_SetText(&s_RunningGameFile, path.c_str());
        File_UnflattenGameDirectory(File_GetGameDirectory());
    }
}

bool LoadGameData() {
    g_TraceConsole->Output("LoadGameData()\n");
    GameLink_BindBeforeChunks(Runner_Link);
    // The object runtime's intrinsics are registered before any code is
    // verified: the verifier looks for the try built-in's calls.
    Runner_StartObjectModel();
    const bool ok = Chunk_Dispatch(g_GameData);
    Runner_CreateResourceObject();
    GameLink_BindAfterChunks(Runner_Link);
    // Every fix-up has been written: the byte code is now what will run.
    Code_VerifyEntries();
    return ok;
}

const char* Runner_RunningGameFile() { return s_RunningGameFile; }

void Runner_FreeLoadState() {
    CommandLine_SetText(&s_RunningGameFile, nullptr);
    delete s_OptionsFile;
    s_OptionsFile = nullptr;
    DebugFile_Free();
}

void Runner_FreeGameData() {
    Language_Free();
    Memory_Free(g_GameData.bytes);
    g_GameData = DataImage{};
    delete Runner_Link;
    Runner_Link = nullptr;
    DebugFile_Free();
}
