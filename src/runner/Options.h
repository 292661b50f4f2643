// The options of the OPTN chunk: a flags word, a few numeric settings and
// named constants. Two constants carry runtime settings (the sleep margin
// and the initial draw colour) and are not kept as constants.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

struct GameOptions {
    bool fullScreenAtStart = false;  // recorded; nothing acts on it
    bool newAudioEngine = false;
    bool showCursor = true;
    bool changeDisplayMode = false;
    int32_t colourDepthCode = 0;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    uint32_t windowColour = 0xFFFFFFFF;  // alpha 255 over colour & 0xFFFFFF
    bool altEnterFullScreen = true;
    bool freezeWhenInactive = false;
    bool everyErrorAborts = false;
    bool collisionTree = false;
    bool collisionTreeBounding = false;
    bool showErrorDialogs = true;  // not set by the chunk
    int32_t sleepMargin = 10;
    bool sleepMarginSet = false;  // "@@SleepMargin" was given
    uint32_t drawColour = 0xFFFFFFFF;
    int32_t versionMajor = 0, versionMinor = 0;
    // Settings that are recorded and have no effect.
    uint64_t flags = 0;
    int32_t scale = 100;
    int32_t vsync = 0, priority = 0;
    // The game's named constants, in chunk order: owned copies.
    int32_t constantCount = 0;
    char** constantNames = nullptr;
    char** constantValues = nullptr;
};

extern GameOptions g_Options;

struct ChunkBody;

// Every option to its default; frees the constants of an earlier load.
void Options_SetDefaults();
// The OPTN reader. False for a new-form chunk whose form version is not 2
// (nothing is changed then). `formatVersion` is the header's; `version2`
// marks a version-2 project, `inAWindow` the "-inawindow" option.
bool Options_LoadChunk(const ChunkBody& chunk, uint32_t formatVersion, bool version2,
                       bool inAWindow);
