#include "runner/CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/Memory.h"

CommandLineSwitches g_CommandLine;
char* Runner_GameFile = nullptr;

namespace {
char s_Word[COMMAND_LINE_WORD_BYTES];
char* s_Arguments[COMMAND_LINE_MAX_WORDS];
int s_ArgumentCount = 0;

char* CopyText(const char* text) {
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Memory_Alloc(n, __FILE__, __LINE__, false));
    std::memcpy(copy, text, n);
    return copy;
}

void ClearArguments() {
    for (int i = 0; i < s_ArgumentCount; ++i) Memory_Free(s_Arguments[i]);
    s_ArgumentCount = 0;
}
}  // namespace

void CommandLine_SetText(char** slot, const char* text) {
    Memory_Free(*slot);
    *slot = text ? CopyText(text) : nullptr;
}

const char* CommandLine_NextWord(const char* position, const char* text) {
    (void)text;
    const char* p = position;
    while (*p && static_cast<unsigned char>(*p) < '!') ++p;
    size_t n = 0;
    bool quoted = false;
    // Words past the buffer are cut at 4095 characters; the rest is skipped.
    for (; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '"') {
            quoted = !quoted;
            continue;
        }
        if (ch < '!' && !quoted) break;
        if (n < sizeof s_Word - 1) s_Word[n++] = *p;
    }
    s_Word[n] = 0;
    // More than 100 words: the excess is parsed but not kept in the list.
    if (s_ArgumentCount < COMMAND_LINE_MAX_WORDS) s_Arguments[s_ArgumentCount++] = CopyText(s_Word);
    return p;
}

void CommandLine_FreeAll() {
    ClearArguments();
    CommandLineSwitches& s = g_CommandLine;
    for (char** slot : {&s.exitFile, &s.directory, &s.inputFile, &s.outputFile, &s.debugOutputFile,
                        &s.profileDumpFile, &s.launchArgs})
        CommandLine_SetText(slot, nullptr);
    s = CommandLineSwitches{};
}

int CommandLine_ArgumentCount() { return s_ArgumentCount; }

const char* CommandLine_Argument(int index) {
    return index >= 0 && index < s_ArgumentCount ? s_Arguments[index] : nullptr;
}

uint8_t Runner_ParseCommandLine(const char* text) {
    CommandLineSwitches& s = g_CommandLine;
    s.externalCallsSkipped = false;
    s.recording = s.playback = false;
    s.executionOn = true;
    s.audioOn = true;
    s.inAWindow = false;
    s.debugOverlayFlags = 0;
    ClearArguments();
    if (!text) return 1;

    const char* p = text;
    // The value of an option is the next word (kept in the list too); at the
    // end of the text it is empty.
    auto value = [&]() -> const char* {
        p = CommandLine_NextWord(p, text);
        return s_Word;
    };
    while (true) {
        while (*p && static_cast<unsigned char>(*p) < '!') ++p;
        if (!*p) break;
        p = CommandLine_NextWord(p, text);
        const char* w = s_Word;
        if (!std::strcmp(w, "-debug")) {
            if (!Runner_GameFile) {
                s.debugOverlayFlags = 2;
                s.physicsAssertHook = true;
            }
        } else if (!std::strcmp(w, "-trace")) {
            s.trace = true;
        } else if (!std::strcmp(w, "-vmtrace")) {
            s.vmTrace = true;
        } else if (!std::strcmp(w, "-ext")) {
            s.externalCallsSkipped = true;
        } else if (!std::strcmp(w, "-noerrors")) {
            s.noErrors = true;
        } else if (!std::strcmp(w, "-oldexec")) {
            s.executionOn = false;
        } else if (!std::strcmp(w, "-noaudio")) {
            s.audioOn = false;
        } else if (!std::strcmp(w, "-inawindow")) {
            s.inAWindow = true;
        } else if (!std::strcmp(w, "-game")) {
            CommandLine_SetText(&Runner_GameFile, value());
        } else if (!std::strcmp(w, "-exit")) {
            CommandLine_SetText(&s.exitFile, value());
        } else if (!std::strcmp(w, "-dir")) {
            CommandLine_SetText(&s.directory, value());
        } else if (!std::strcmp(w, "-record")) {
            s.recording = true;
            CommandLine_SetText(&s.inputFile, value());
        } else if (!std::strcmp(w, "-playback")) {
            s.playback = true;
            CommandLine_SetText(&s.inputFile, value());
        } else if (!std::strcmp(w, "-steam")) {
            s.steam = true;
        } else if (!std::strcmp(w, "-software")) {
            s.software = true;
        } else if (!std::strcmp(w, "-intel")) {
            s.intel = true;
        } else if (!std::strcmp(w, "-audiodebug")) {
            s.debugOverlayFlags |= 0x10;
        } else if (!std::strcmp(w, "-networkdebug")) {
            s.networkDebug = true;
        } else if (!std::strcmp(w, "-vanillaGFX")) {
            s.vanillaGraphics = true;
        } else if (!std::strcmp(w, "-output")) {
            CommandLine_SetText(&s.outputFile, value());
        } else if (!std::strcmp(w, "-debugoutput")) {
            CommandLine_SetText(&s.debugOutputFile, value());
        } else if (!std::strcmp(w, "-headless")) {
            s.headless = true;
        } else if (!std::strcmp(w, "-debugport")) {
            const int port = std::atoi(value());
            s.debugPort = port >= 0 && port <= 65535 ? port : -1;
        } else if (!std::strcmp(w, "-debugwait")) {
            s.debugWait = true;
        } else if (!std::strcmp(w, "-profiledump")) {
            CommandLine_SetText(&s.profileDumpFile, value());
            s.profileDumpFrames = std::atoi(value());
        } else if (!std::strncmp(w, "dudurode:", 9)) {
            char args[COMMAND_LINE_WORD_BYTES];
            std::strcpy(args, w + (std::strncmp(w, "dudurode://", 11) ? 9 : 11));
            size_t n = std::strlen(args);
            if (n && args[n - 1] == '/') args[n - 1] = 0;
            CommandLine_SetText(&s.launchArgs, args);
        } else if (!std::strcmp(w, "-sleepmargin")) {
            s.sleepMargin = std::atoi(value());
            s.sleepMarginGiven = true;
        } else if (!std::strcmp(w, "-multivb")) {
            s.vertexBufferMethod = 1;
            s.vertexBufferMethodGiven = true;
        } else if (!std::strcmp(w, "-novb")) {
            s.vertexBufferMethod = 2;
            s.vertexBufferMethodGiven = true;
        } else if (!std::strcmp(w, "-compresstextures")) {
            s.compressTextures = true;
        } else if (!std::strcmp(w, "-manualvsync")) {
            s.manualVsync = true;
        } else if (!std::strcmp(w, "-nodirectinput")) {
            s.noDirectInput = true;
        }
    }
    return 1;
}

char* CommandLine_Join(int argc, const char* const* argv) {
    size_t n = 1;
    for (int i = 0; i < argc; ++i) n += std::strlen(argv[i]) + 3;
    auto* text = static_cast<char*>(Memory_Alloc(n, __FILE__, __LINE__, true));
    char* out = text;
    for (int i = 0; i < argc; ++i) {
        bool quote = argv[i][0] == 0;
        for (const char* c = argv[i]; *c; ++c) quote |= static_cast<unsigned char>(*c) < '!';
        if (i) *out++ = ' ';
        if (quote) *out++ = '"';
        for (const char* c = argv[i]; *c; ++c)
            if (*c != '"') *out++ = *c;
        if (quote) *out++ = '"';
    }
    *out = 0;
    return text;
}
