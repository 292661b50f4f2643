// The runner's entry: the restart loop, the start-up sequence and the
// shutdown, and the few process-wide facts every pass shares.
//
// Each pass of the restart loop looks for "data.win" beside the executable,
// parses the command line, initialises the runtime, runs the start-up
// sequence (which loads the data file and starts the first room), runs the
// main loop while the run state is 1, then ends the game and shuts down. A
// pass is followed by another when a game launched another game or returns
// to the one that launched it.
#pragma once

#include <cstdint>

struct GameLink;
struct BuiltinFamilies;

// The game module's link routine (GameLink_Fill of the module).
using GameLinkFill = GameLink* (*)(GameLink*);

// Runs the program: the restart loop until no restart is asked for. Returns
// the process's exit code: 0 after a normal end, 1 when the data file could
// not be loaded or the start-up failed, or the code a fatal error ended with.
int Runner_Main(int argc, char** argv, GameLinkFill fill);

// Ends the process with `code` from anywhere inside Runner_Main: the pass is
// abandoned, the runtime is shut down and Runner_Main returns the code.
// Outside Runner_Main the process exits at once.
[[noreturn]] void Runner_Exit(int code);

// The game module's link routine given to Runner_Main.
extern GameLinkFill Runner_LinkFill;

// The registrars of the built-in families, filled by their owners before
// Runner_Main (InitTSLFunctions runs them during the start-up).
extern BuiltinFamilies g_BuiltinFamilies;

extern char* Runner_CommandLine;
extern bool Runner_RestartRequested;
extern bool Runner_ChildGame;
extern bool Runner_FirstPass;
// The link record of the running pass (null outside a pass).
extern GameLink* Runner_Link;

// Paths (cached, with a trailing separator for directories).
const char* File_GetGameDirectory();
const char* File_GetSavePrePend();
const char* File_GetExecutablePath();
// Files shipped flat, with '@' for '/', are moved into their folders: every
// writable one of the game's own directory (where the data file is), once,
// after the data file was read. The folder a user starts the runner from is
// never touched.
void File_UnflattenGameDirectory(const char* directory);

// A launch request of zvg_player_run: the frame tick ends this game, and
// the next pass of the restart loop plays `gameFile` (save area
// `saveArea`, or the default), returning here when it ends.
void Runner_RequestLaunch(const char* gameFile, const char* saveArea);
bool Runner_LaunchPending();

void Runner_PrepareRestart();
void Runner_ResetGameGlobals();

// Start-up and shutdown.
bool Runtime_Initialise();
void Runner_StartUp();
bool PrepareGame();
bool Runner_PrepareResources();
bool Runner_InitGraphics();
void Run_Start();
void Run_EnterMainLoop();
void Runner_EndOfRun();
void Runner_Shutdown();
void Runner_FreeGameData();

// Loading the data file.
void RunnerLoadGame(GameLinkFill fill);
bool LoadGameData();
// Ends the load with "Error loading the game data file <file>: <problem>",
// shown and printed (also with -headless): the process with exit code 1, or
// only the game when another game launched it.
void Runner_LoadFailed(const char* problem);
// Whether the start-up reached the main loop (false: a step failed).
extern bool Runner_StartUpFailed;
