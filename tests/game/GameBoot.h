// The real game module played in the test process: Runner_Main with the
// game's own link and its built-in data file, on a clock that never sleeps,
// with a save area of its own; on the null graphics device, or on Mesa under
// SDL's offscreen driver when the test needs what was drawn read back. Tests watch the game through actions run after routines
// of the code table; an action may end the game (Run_RequestGameEnd), and
// the game also ends after a number of frames.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CInstance;
struct RValue;

namespace GameBoot {

using Action = std::function<void(CInstance* self)>;

// Plays the game until an action ends it or `maxFrames` frames have run.
// `after` maps routine names (tsl_Script_MenuStart ...) to actions run after
// them. Returns Runner_Main's exit code.
// `drawn` runs it on Mesa, under SDL's `driver` (the offscreen one unless
// a benchmark asks for its X server's).
int Run(const std::map<std::string, Action>& after, int maxFrames, bool drawn = false,
        const char* driver = "offscreen");

// Actions run before routines (the routine's name to its action), for the
// next Run only: with an action after the same routine, they bracket it.
void RunBefore(const std::map<std::string, Action>& before);

// Watches calls of scripts (written or not) for the next Run only: the
// watcher sees each call's arguments and the result the script left.
using ScriptWatch = std::function<void(CInstance* self, int32_t argc, RValue** args, RValue* result)>;
void WatchScripts(const std::map<std::string, ScriptWatch>& watches);

// Frames (begin steps of the data initialiser) run so far in this run.
int Frames();

// The save area of the game's runs and the settings file in it.
std::string SaveArea();
std::string SettingsPath();
// Removes the settings file, or writes it with these bytes.
void RemoveSettings();
void WriteSettings(const std::string& bytes);
std::string ReadSettings();

}  // namespace GameBoot
