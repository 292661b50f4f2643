// The command line: split into words, kept as the program's argument list
// (`parameter_count`, `parameter_string`), and turned into the switches and
// file names below. Every option is recorded here whether or not the
// subsystem that acts on it is running.
#pragma once

#include <cstdint>

constexpr int COMMAND_LINE_MAX_WORDS = 100;
constexpr int COMMAND_LINE_WORD_BYTES = 4096;

struct CommandLineSwitches {
    // Reset by every parse.
    bool externalCallsSkipped = false;  // "-ext"
    bool recording = false;             // "-record"
    bool playback = false;              // "-playback"
    bool executionOn = true;            // cleared by "-oldexec"
    bool audioOn = true;                // cleared by "-noaudio"
    bool inAWindow = false;             // "-inawindow"
    uint32_t debugOverlayFlags = 0;     // "-debug" 2, "-audiodebug" 0x10

    // Kept from pass to pass unless the new command line sets them.
    bool trace = false;            // "-trace"
    bool vmTrace = false;          // "-vmtrace"
    bool noErrors = false;         // "-noerrors"
    bool steam = false;            // "-steam"
    bool software = false;         // "-software"
    bool intel = false;            // "-intel"
    bool networkDebug = false;     // "-networkdebug"
    bool vanillaGraphics = false;  // "-vanillaGFX"
    bool headless = false;         // "-headless"
    bool physicsAssertHook = false;
    bool compressTextures = false;  // "-compresstextures"
    bool manualVsync = false;       // "-manualvsync"
    bool noDirectInput = false;     // "-nodirectinput"
    int32_t vertexBufferMethod = 0;  // "-multivb" 1, "-novb" 2
    bool vertexBufferMethodGiven = false;
    int32_t sleepMargin = 10;  // milliseconds; "-sleepmargin"
    bool sleepMarginGiven = false;
    int32_t profileDumpFrames = 0;

    // File names (memory-manager copies, or null).
    char* exitFile = nullptr;         // "-exit"
    char* directory = nullptr;        // "-dir": taken, no further effect
    char* inputFile = nullptr;        // "-record" and "-playback" share it
    char* outputFile = nullptr;       // "-output"
    char* debugOutputFile = nullptr;  // "-debugoutput"
    char* profileDumpFile = nullptr;  // "-profiledump"
    int32_t debugPort = -1;           // "-debugport N": the debugger link's port (0 any free one), -1 none
    bool debugWait = false;           // "-debugwait": hold the first room until the debugger resumes
    char* launchArgs = nullptr;       // "dudurode:" words
};

extern CommandLineSwitches g_CommandLine;

// The game data file: absolute UTF-8 path, or null (a memory-manager copy).
extern char* Runner_GameFile;

// Parses the whole text (null: nothing). Returns 1.
uint8_t Runner_ParseCommandLine(const char* text);

// Reads the next word at `position` into the word buffer, appends a copy to
// the argument list and returns the position after it.
const char* CommandLine_NextWord(const char* position, const char* text);

int CommandLine_ArgumentCount();
const char* CommandLine_Argument(int index);  // null outside the list

// The text of an argument vector as one command line: words holding a
// character below '!' are put in double quotes.
char* CommandLine_Join(int argc, const char* const* argv);

// Frees the argument list and every file name, and gives every switch its
// start value (process end, tests).
void CommandLine_FreeAll();

// Replaces a copied text slot (frees the old copy).
void CommandLine_SetText(char** slot, const char* text);
