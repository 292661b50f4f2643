// The profiler's text report ("-profiledump FILE N") and its set-up at the
// start of a run: a flat profile in which every function reached by several
// call paths becomes one row, largest total time first.
#include "runner/ProfilerDump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Console.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "files/PlatformServices.h"
#include "core/Memory.h"
#include "runner/CommandLine.h"
#include "runner/GameHeader.h"
#include "vm/BuiltinFunction.h"
#include "vm/Code.h"
#include "vm/Profiler.h"

namespace {

constexpr const char* PLATFORM_NAMES[] = {
    "Win32",   "MacOSX", "PSP",  "iOS",   "Android", "Symbian", "Linux",   "WindowsPhone", "Tizen", "Windows8Native",
    "WiiU",    "3DS",    "PSVita", "BB10", "PS4",   "XboxOne", "PS3",     "Xbox360",      "Windows UWP",
};

// One line of at most 1022 characters and its newline.
void WriteLine(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteLine(FILE* f, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, 1023, format, args);
    va_end(args);
    std::strcat(line, "\n");
    std::fputs(line, f);
}

struct Row {
    uint32_t key;
    uint64_t calls;
    uint64_t time;
};

// The names of the code objects by their list index, looked up afresh for
// every report so that code added since the last one has its name too.
std::vector<const char*> CodeNames() {
    std::vector<const char*> names(static_cast<size_t>(std::max(Code_ChainCount(), 0)), nullptr);
    for (CCode* c = Code_ChainHead(); c; c = c->next)
        if (c->codeIndex >= 0 && static_cast<size_t>(c->codeIndex) < names.size()) names[size_t(c->codeIndex)] = c->name;
    return names;
}

void RowName(char* out, size_t size, uint32_t key, const std::vector<const char*>& codeNames) {
    const uint32_t kind = key >> 28;
    const int32_t id = static_cast<int32_t>(key & 0x0FFFFFFF);
    const char* name = nullptr;
    if (kind == PROFILER_SECTION) {
        const char* section = Profiler_SectionName(id);
        if (section) {
            std::snprintf(out, size, "[%s]", section);
            return;
        }
    } else if (kind == PROFILER_CODE) {
        if (static_cast<size_t>(id) < codeNames.size()) name = codeNames[size_t(id)];
    } else if (kind == PROFILER_BUILTIN) {
        if (id < Builtin_FunctionCount()) {
            const BuiltinFunction* f = Builtin_GetRecord(id);
            if (f) name = f->longName ? f->longName : f->name;
        }
    }
    std::snprintf(out, size, "%s", name ? name : "<?>");
}

}  // namespace

void Profiler_Dump() {
    const ProfilerState& s = Profiler_State();
    if (!s.initialised || !s.dumpPath) return;
    FILE* f = File_OpenUTF8(s.dumpPath, "w");
    g_OutputConsole->Output("Dumping profile data to %s\n", s.dumpPath);
    if (!f) {
        g_OutputConsole->Output("...FAILED to open file\n");
        return;
    }
    // Rows keep the order in which their keys first appear, then sort by
    // time; equal times keep that order.
    std::vector<Row> rows;
    const ProfilerNode* nodes = Profiler_Nodes();
    for (int32_t i = 1; i < Profiler_NodeCount(); ++i) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.key == nodes[i].key; });
        if (it == rows.end()) rows.push_back({nodes[i].key, nodes[i].calls, nodes[i].totalTime});
        else {
            it->calls += nodes[i].calls;
            it->time += nodes[i].totalTime;
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.time > b.time; });

    const int os = static_cast<int>(Platform_GetOSType());
    const char* platform = os >= 0 && os < 19 ? PLATFORM_NAMES[os] : "?";
    WriteLine(f, "%s (%s)\n", Runner_GameFile ? Runner_GameFile : "", platform);
    const int32_t frames = s.frameCount;
    const float frameMs = static_cast<float>(static_cast<double>(s.totalFrameTime) / 1000.0);
    const float stepMs = static_cast<float>(static_cast<double>(s.totalStepTime) / 1000.0);
    WriteLine(f, "%-30s %d", "Frame Count:", frames);
    WriteLine(f, "%-30s %d", "Frame total ms:", static_cast<int>(frameMs));
    WriteLine(f, "%-30s %.2f", "Average frame time(ms):", static_cast<double>(frameMs / static_cast<float>(frames)));
    WriteLine(f, "%-30s %.2f", "Average step time(ms):", static_cast<double>(stepMs / static_cast<float>(frames)));
    WriteLine(f, "%s", "");
    WriteLine(f, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    const std::vector<const char*> codeNames = CodeNames();
    for (const Row& r : rows) {
        char name[256];
        RowName(name, sizeof name, r.key, codeNames);
        const auto perFrame = static_cast<float>(static_cast<long double>(r.time) / frames / 1000);
        const auto perCall = static_cast<float>(static_cast<long double>(r.time) / static_cast<long double>(r.calls) / 1000);
        const auto callsPerFrame = static_cast<float>(static_cast<long double>(r.calls) / frames);
        WriteLine(f, "%-50s %-12.3f %-12.3f %.3f", name, static_cast<double>(perFrame), static_cast<double>(perCall),
                  static_cast<double>(callsPerFrame));
    }
    std::fclose(f);
}

void Profiler_FinalDump() {
    const ProfilerState& s = Profiler_State();
    if (s.initialised && s.dumpMode && s.dumpPath) Profiler_Dump();
}

void Profiler_StartRun() {
    const char* file = g_CommandLine.profileDumpFile;
    if (!file || !*file) {
        Profiler_Init(nullptr, 0, g_GameHeader.majorVersion);
        return;
    }
    // A bare file name goes into the save area; a path is used as given.
    char* directory = File_GetDirectory(file);
    const bool bare = !directory || !*directory;
    Memory_Free(directory);
    char path[1024];
    if (bare) File_ResolveSavePath(path, sizeof path, file);
    else std::snprintf(path, sizeof path, "%s", file);
    Profiler_Init(path, g_CommandLine.profileDumpFrames, g_GameHeader.majorVersion);
}
