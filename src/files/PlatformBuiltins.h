// The platform family: URLs, operating-system and display information, the
// GUI layer's size, hashes and Base64, the application surface switches,
// the launcher built-ins, the release-mode switch, and the per-device mouse
// and virtual-key built-ins under their own and their Zuvo_* names; with the
// platform's constants and read-only variables, the per-step platform update
// and the pause flag.
#pragma once

#include <cstdint>

#include "vm/ScriptObject.h"

// The GUI layer's settings. Unset offsets are 2147483648.0.
struct GuiLayerSettings {
    int32_t width = -1, height = -1;
    float xOffset = 2147483648.0f, yOffset = 2147483648.0f;
    float xScale = 1, yScale = 1;
    bool maximise = false;
};
extern GuiLayerSettings g_GuiLayer;
// Called after the built-ins change the GUI layer, so that the frame
// drawing recomputes its transform while the layer is active.
extern void (*g_GuiLayerChanged)();

// Whether the application surface is drawn to the window.
extern bool g_AppSurfaceDrawEnabled;

// What the launcher built-ins ask of the runner's restart loop.
struct PlatformRunnerServices {
    const char* (*configName)();  // the game data's configuration name
    bool (*restarted)();          // the loop has restarted the runtime before
    const char* (*launchArgs)();  // the launch-argument text, null when none
    // A launch of another game: its file, its folder in the save area, and
    // the current save area as the launched game's parent folder.
    void (*launchGame)(const char* game, const char* folder, const char* parentFolder);
};
extern PlatformRunnerServices g_PlatformRunner;

// The registrar ("Zuvo.."), the constants and variables registrars (run at
// the end of the core's own), the per-step update, and the window's report
// that it lost the activation to another application.
void Platform_RegisterBuiltins();
// The service families' rows (achievements, cloud, advertising, social,
// analytics, phone tiles, console stubs), block by block in their places:
// 0 before any row, then after the virtual keys, the URLs, the GUI size,
// the device queries, the orientation lock and the extension stubs.
// Installed by their owner; null while it is not built.
extern void (*g_PlatformServiceRows)(int32_t block);
void Platform_RegisterConstants();
void Platform_RegisterVariables();
void Platform_Update();
void Platform_MarkPause();
bool Platform_IsPaused();

// A built-in that tsl_release_mode switches: the checking routine while the
// checks are on, the unchecked one after tsl_release_mode(true). Their
// owners add them when they register.
void Platform_AddReleaseModeSwitch(const char* name, BuiltinRoutine checked, BuiltinRoutine unchecked);
