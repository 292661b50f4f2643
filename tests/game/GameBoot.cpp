#include "GameBoot.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "core/Time.h"
#include "runner/Runner.h"
#include "vm/Code.h"
#include "vm/DirectCalls.h"
#include "vm/GameLink.h"

namespace GameBoot {
namespace {
constexpr int MAX_HOOKS = 16;
constexpr const char* FRAME_ROUTINE = "tsl_Object_DataInitialiser_Step_1";

struct Hook {
    std::string name;
    EventRoutine event = nullptr;
    ScriptRoutine script = nullptr;
    Action action;
    Action before;
    ScriptWatch watch;
};
Hook s_Hooks[MAX_HOOKS];
int s_HookCount = 0;
int s_Frames = 0;
int s_MaxFrames = 0;
std::vector<CodeTableEntry> s_Table;

void After(int n, CInstance* self) {
    if (s_Hooks[n].name == FRAME_ROUTINE && ++s_Frames >= s_MaxFrames) Run_RequestGameEnd();
    if (s_Hooks[n].action) s_Hooks[n].action(self);
}
std::map<std::string, Action> s_Before;
std::map<std::string, ScriptWatch> s_Watch;

template <int N>
void EventHook(CInstance* self, CInstance* other) {
    if (s_Hooks[N].before) s_Hooks[N].before(self);
    if (s_Hooks[N].event) s_Hooks[N].event(self, other);
    After(N, self);
}
template <int N>
RValue* ScriptHook(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    if (s_Hooks[N].before) s_Hooks[N].before(self);
    if (s_Hooks[N].script) s_Hooks[N].script(self, other, result, argc, args);
    if (s_Hooks[N].watch) s_Hooks[N].watch(self, argc, args, result);
    After(N, self);
    return result;
}
template <int... N>
std::array<EventRoutine, MAX_HOOKS> EventHooks(std::integer_sequence<int, N...>) {
    return {&EventHook<N>...};
}
template <int... N>
std::array<ScriptRoutine, MAX_HOOKS> ScriptHooks(std::integer_sequence<int, N...>) {
    return {&ScriptHook<N>...};
}

// Puts the hooks in place of the routines they watch, which they then call.
void Patch() {
    static const auto events = EventHooks(std::make_integer_sequence<int, MAX_HOOKS>{});
    static const auto scripts = ScriptHooks(std::make_integer_sequence<int, MAX_HOOKS>{});
    for (int n = 0; n < s_HookCount; ++n)
        for (CodeTableEntry& e : s_Table)
            if (e.name && s_Hooks[n].name == e.name) {
                s_Hooks[n].event = e.event;
                s_Hooks[n].script = e.script;
                if (s_Hooks[n].name.rfind("tsl_Script_", 0) == 0)
                    e.script = scripts[n];
                else
                    e.event = events[n];
            }
}

GameLink* Fill(GameLink* link) {
    GameLink_Fill(link);
    s_Table.assign(link->codeTable, link->codeTable + link->codeCount);
    Patch();
    link->codeTable = s_Table.data();
    return link;
}

int64_t s_Now = 0;
int64_t FakeNow() { return s_Now += 1000; }
void FakeSleep(int64_t ms) { s_Now += ms * 1000; }
const TimeSource FAKE_CLOCK = {FakeNow, FakeSleep};

// The software GL driver keeps a few blocks past the end of a run; once its
// libraries are unloaded with the window the leak checker can no longer tell
// them from ours. Kept loaded, they are named, and the suppressions of the
// test support leave them alone.
void KeepGlDriverLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libGL.so.1", "libEGL.so.1",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
}

// One data home for the whole test process: the runner keeps the save area
// it found first.
const std::string& DataHome() {
    static const std::string home = [] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("marrowen-game-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        KeepGlDriverLoaded();
        return dir.string();
    }();
    return home;
}
}  // namespace

int Run(const std::map<std::string, Action>& after, int maxFrames, bool drawn, const char* driver) {
    DataHome();
    s_HookCount = 0;
    std::map<std::string, Action> hooks = after;
    hooks.emplace(FRAME_ROUTINE, Action());
    for (const auto& [name, action] : s_Before) hooks.emplace(name, Action());
    for (const auto& [name, watch] : s_Watch) hooks.emplace(name, Action());
    for (auto& [name, action] : hooks) {
        if (s_HookCount == MAX_HOOKS) std::abort();
        auto before = s_Before.find(name);
        auto watch = s_Watch.find(name);
        s_Hooks[s_HookCount++] = Hook{name, nullptr, nullptr, action, before == s_Before.end() ? Action() : before->second,
                                      watch == s_Watch.end() ? ScriptWatch() : watch->second};
    }
    s_Before.clear();
    s_Watch.clear();
    s_Frames = 0;
    s_MaxFrames = maxFrames;
    std::vector<std::string> words = {"marrowen"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // Under the dummy driver no window carries a device and the runner falls
    // back to the null device, which draws nothing.
    setenv("SDL_VIDEODRIVER", drawn ? driver : "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Time_SetSource(&FAKE_CLOCK);
    const int code = Runner_Main(static_cast<int>(argv.size()), argv.data(), Fill);
    Time_SetSource(nullptr);
    return code;
}

void WatchScripts(const std::map<std::string, ScriptWatch>& watches) { s_Watch = watches; }

void RunBefore(const std::map<std::string, Action>& before) { s_Before = before; }

int Frames() { return s_Frames; }

std::string SaveArea() { return DataHome() + "/Marrowen"; }
std::string SettingsPath() { return SaveArea() + "/settings.ini"; }
void RemoveSettings() { std::filesystem::remove(SettingsPath()); }
void WriteSettings(const std::string& bytes) {
    std::filesystem::create_directories(SaveArea());
    std::ofstream(SettingsPath(), std::ios::binary) << bytes;
}
std::string ReadSettings() {
    std::ifstream in(SettingsPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace GameBoot
