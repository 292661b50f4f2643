#include "TestGame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/Time.h"
#include "runner/Runner.h"
#include "vm/GameLink.h"
#include "vm/Instance.h"

namespace TestGame {

std::vector<std::string> g_Log;
std::map<std::string, std::function<void(CInstance* self)>> g_Actions;

namespace {
constexpr int MAX_ROUTINES = 64;
std::vector<std::string> s_Names;
CodeTableEntry s_Table[MAX_ROUTINES];
std::string s_Path, s_Directory;

void Run(int slot, CInstance* self) {
    const std::string& name = s_Names[slot];
    g_Log.push_back(self && self->id >= 100000 ? name + "@" + std::to_string(self->id) : name);
    auto it = g_Actions.find(name);
    if (it != g_Actions.end()) it->second(self);
}

template <int N>
void Routine(CInstance* self, CInstance*) {
    Run(N, self);
}

template <int N>
RValue* ScriptRoutine(CInstance* self, CInstance*, RValue* result, int32_t, RValue**) {
    Run(N, self);
    return result;
}

template <int... N>
void Bind(std::integer_sequence<int, N...>, const std::vector<bool>& isScript) {
    ((N < static_cast<int>(s_Names.size())
          ? (s_Table[N] = isScript[N] ? CodeTableEntry(s_Names[N].c_str(), &ScriptRoutine<N>)
                                      : CodeTableEntry(s_Names[N].c_str(), &Routine<N>),
             0)
          : 0),
     ...);
}

GameLink* Fill(GameLink* link) {
    static VariableRecord* variables[] = {nullptr};
    static BuiltinReference* builtins[] = {nullptr};
    link->codeCount = static_cast<int32_t>(s_Names.size());
    link->codeTable = s_Table;
    link->variables = variables;
    link->builtins = builtins;
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}

// A clock that moves one millisecond per reading and never sleeps.
int64_t s_Now = 0;
int64_t FakeNow() { return s_Now += 1000; }
void FakeSleep(int64_t ms) { s_Now += ms * 1000; }
const TimeSource FAKE_CLOCK = {FakeNow, FakeSleep};
}  // namespace

const std::string& DataPath() { return s_Path; }
const std::string& Directory() { return s_Directory; }

std::vector<std::string> Matching(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& s : g_Log)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

int Play(const GameDescription& description, const std::vector<std::string>& extra) {
    return PlayBytes(Builder_Build(description), extra);
}

namespace {
GameLink* FillEmpty(GameLink* link) {
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}

int PlayWith(const BuildResult& built, const std::vector<std::string>& extra, GameLinkFill fill);
}  // namespace

int PlayBytes(const BuildResult& built, const std::vector<std::string>& extra) {
    if (built.codeNames.size() > MAX_ROUTINES) std::abort();
    s_Names = built.codeNames;
    Bind(std::make_integer_sequence<int, MAX_ROUTINES>{}, built.codeIsScript);
    return PlayWith(built, extra, Fill);
}

int PlayByteCode(const BuildResult& built, const std::vector<std::string>& extra) {
    return PlayWith(built, extra, FillEmpty);
}

namespace {
int PlayWith(const BuildResult& built, const std::vector<std::string>& extra, GameLinkFill fill) {

    namespace fs = std::filesystem;
    if (s_Directory.empty())
        s_Directory = (fs::temp_directory_path() / ("marrowen-test-" + std::to_string(std::random_device{}()))).string();
    fs::create_directories(s_Directory);
    s_Path = s_Directory + "/game.win";
    std::ofstream(s_Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()), static_cast<std::streamsize>(built.bytes.size()));
    for (const auto& [name, bytes] : built.files) {  // audio groups and streamed sounds
        fs::create_directories(fs::path(s_Directory + "/" + name).parent_path());
        std::ofstream(s_Directory + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string debugPath = s_Directory + "/game.zvdebug";
    if (built.debugFile.empty()) {
        std::remove(debugPath.c_str());
    } else {
        std::ofstream(debugPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(built.debugFile.data()), static_cast<std::streamsize>(built.debugFile.size()));
    }

    std::vector<std::string> words = {"marrowen-runner", "-game", s_Path};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Time_SetSource(&FAKE_CLOCK);
    const int code = Runner_Main(static_cast<int>(argv.size()), argv.data(), fill);
    Time_SetSource(nullptr);
    return code;
}
}  // namespace

}  // namespace TestGame

std::string TestGame::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
