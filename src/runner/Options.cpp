#include "runner/Options.h"

#include <cstdlib>
#include <cstring>

#include "core/Memory.h"
#include "runner/ChunkDispatch.h"

GameOptions g_Options;

namespace {
constexpr const char* OPTION_FILE = "Files/Option/Option_Main";

char* Copy(const char* text) {
    if (!text) text = "";
    const size_t n = std::strlen(text) + 1;
    auto* c = static_cast<char*>(Memory_Alloc(n, OPTION_FILE, __LINE__, false));
    std::memcpy(c, text, n);
    return c;
}

void FreeConstants() {
    for (int32_t i = 0; i < g_Options.constantCount; ++i) {
        Memory_Free(g_Options.constantNames[i]);
        Memory_Free(g_Options.constantValues[i]);
    }
    Memory_Free(g_Options.constantNames);
    Memory_Free(g_Options.constantValues);
    g_Options.constantNames = g_Options.constantValues = nullptr;
    g_Options.constantCount = 0;
}

bool Same(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

void SetWindowColour(uint32_t colour) { g_Options.windowColour = (colour & 0xFFFFFF) | 0xFF000000u; }
}  // namespace

void Options_SetDefaults() {
    FreeConstants();
    g_Options = GameOptions{};
}

bool Options_LoadChunk(const ChunkBody& chunk, uint32_t formatVersion, bool version2, bool inAWindow) {
    const DataReader r = chunk.Reader();
    const uint32_t body = chunk.body;
    GameOptions& o = g_Options;
    uint32_t constantsAt;
    if (r.I32(body, "form marker") < 0) {
        if (r.U32(body + 4, "form version") != 2) return false;
        const uint64_t flags = r.U64(body + 8, "option flags");
        auto bit = [&](int b) { return ((flags >> b) & 1) != 0; };
        o.flags = flags;
        o.fullScreenAtStart = bit(0);
        o.newAudioEngine = bit(2);
        o.showCursor = bit(4);
        o.changeDisplayMode = bit(7);
        o.altEnterFullScreen = bit(9);
        o.freezeWhenInactive = bit(15);
        o.everyErrorAborts = bit(21);
        o.collisionTree = bit(26);
        o.collisionTreeBounding = bit(27);
        (void)formatVersion;  // bit 23 (format 5 and above) has no effect
        o.scale = r.I32(body + 16, "scale");
        SetWindowColour(r.U32(body + 20, "window colour"));
        o.colourDepthCode = r.I32(body + 24, "colour depth");
        o.resolutionCode = r.I32(body + 28, "resolution");
        o.frequencyCode = r.I32(body + 32, "frequency");
        o.vsync = r.I32(body + 36, "vertex synchronisation");
        o.priority = r.I32(body + 40, "priority");
        constantsAt = body + 60;
    } else {
        auto flag = [&](uint32_t at, const char* what) { return r.U32(body + at, what) != 0; };
        o.fullScreenAtStart = flag(0, "full screen");
        o.newAudioEngine = flag(8, "audio engine");
        o.showCursor = flag(16, "cursor");
        o.scale = r.I32(body + 20, "scale");
        SetWindowColour(r.U32(body + 32, "window colour"));
        o.changeDisplayMode = flag(36, "display mode change");
        o.colourDepthCode = r.I32(body + 40, "colour depth");
        o.resolutionCode = r.I32(body + 44, "resolution");
        o.frequencyCode = r.I32(body + 48, "frequency");
        o.vsync = r.I32(body + 56, "vertex synchronisation");
        o.altEnterFullScreen = flag(60, "Alt+Enter");
        o.priority = r.I32(body + 84, "priority");
        o.freezeWhenInactive = flag(88, "freeze");
        o.everyErrorAborts = flag(128, "error abort");
        constantsAt = body + 140;
    }
    if (version2) o.collisionTree = o.collisionTreeBounding = true;
    if (inAWindow) o.fullScreenAtStart = false;

    const uint32_t count = r.U32(constantsAt, "constant count");
    r.Need(static_cast<uint64_t>(constantsAt) + 4, static_cast<uint64_t>(count) * 8, "constants");
    auto name = [&](uint32_t i) { return r.StringField(constantsAt + 4 + 8 * i, "constant name"); };
    auto value = [&](uint32_t i) { return r.StringField(constantsAt + 8 + 8 * i, "constant value"); };

    uint32_t kept = count;
    for (uint32_t i = 0; i < count; ++i) {
        const char* v = value(i);
        if (Same(name(i), "@@SleepMargin")) {
            o.sleepMargin = std::atoi(v ? v : "");
            o.sleepMarginSet = true;
            --kept;
        } else if (Same(name(i), "@@DrawColour")) {
            o.drawColour = static_cast<uint32_t>(std::strtoul(v ? v : "", nullptr, 0));
            --kept;
        }
    }
    FreeConstants();
    if (kept > 0) {
        const uint32_t bytes = kept * static_cast<uint32_t>(sizeof(char*));
        o.constantNames = static_cast<char**>(Memory_Alloc(bytes, OPTION_FILE, __LINE__, true));
        o.constantValues = static_cast<char**>(Memory_Alloc(bytes, OPTION_FILE, __LINE__, true));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const char* n = name(i);
        if (Same(n, "@@SleepMargin") || Same(n, "@@DrawColour")) continue;
        const char* v = value(i);
        o.constantNames[o.constantCount] = Copy(n);
        o.constantValues[o.constantCount] = Copy(v);
        ++o.constantCount;
        if (Same(n, "VersionMajor")) o.versionMajor = std::atoi(v ? v : "");
        if (Same(n, "VersionMinor")) o.versionMinor = std::atoi(v ? v : "");
    }
    return true;
}
