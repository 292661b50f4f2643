// The runner's start-up and frame cost.
//
// Start-up to the first frame: a builder-made data file of about 50 MB with
// 5,000 objects and 2,000 rooms of instances, played headless (the process
// would end once the first room has been entered); argument 1 gives the
// objects a 12-deep inheritance tree. Where the time goes: the
// same file read from disk, the pre-pass over the header and strings, and the
// chunk dispatch, each on its own. Reference: reading the same bytes with
// fread, the floor any loader pays.
//
// Per-frame overhead: one Frame_Tick of an empty room, no pacing wait, on
// the null graphics device; reference: an empty function call loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builder/Builder.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "files/FileLocations.h"
#include "runner/AreaWiring.h"
#include "runner/ChunkDispatch.h"
#include "runner/CommandLine.h"
#include "runner/DataFile.h"
#include "runner/FrameTick.h"
#include "runner/ObjectChunk.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "runner/RunState.h"
#include "runner/Runner.h"
#include "runner/ScriptTable.h"
#include "vm/Code.h"
#include "vm/GameLink.h"
#include "vm/Instance.h"

namespace {
constexpr int OBJECTS = 5000;
constexpr int ROOMS = 2000;
constexpr int INSTANCES_PER_ROOM = 620;

GameLink* NoModule(GameLink* link) {
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}

// With `parents`, object i's parent is object i / 2 (an inheritance tree 12
// deep); without, every object stands alone.
const std::string& BigFile(bool parents = false) {
    static std::string paths[2];
    std::string& path = paths[parents];
    if (!path.empty()) return path;
    GameDescription d;
    d.objects.resize(OBJECTS);
    for (int i = 0; i < OBJECTS; ++i) {
        ObjectDesc& o = d.objects[i];
        o.name = "obj" + std::to_string(i);
        o.depth = i % 100;
        if (parents && i > 0) o.parent = ResourceRef::Index(i / 2);
        o.events = {{0, 0, {}, ""}, {3, 0, {}, ""}, {2, i % 12, {}, ""}};
    }
    d.rooms.resize(ROOMS);
    for (int r = 0; r < ROOMS; ++r) {
        RoomDesc& room = d.rooms[r];
        room.name = "room" + std::to_string(r);
        room.width = room.height = 2368;
        room.speed = 60;
        room.instances.resize(INSTANCES_PER_ROOM);
        for (int k = 0; k < INSTANCES_PER_ROOM; ++k) {
            RoomInstanceDesc& in = room.instances[k];
            in.object = ResourceRef::Index((r * 7 + k) % OBJECTS);
            in.x = (k * 37) % 2368;
            in.y = (k * 91) % 2368;
        }
    }
    BuildResult built = Builder_Build(d);
    path = (std::filesystem::temp_directory_path() / (parents ? "marrowen-bench-50mb-tree.win" : "marrowen-bench-50mb.win"))
               .string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()), static_cast<std::streamsize>(built.bytes.size()));
    return path;
}

const std::string& EmptyRoomFile() {
    static std::string path;
    if (!path.empty()) return path;
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "Empty";
    d.rooms[0].speed = 60;
    BuildResult built = Builder_Build(d);
    path = (std::filesystem::temp_directory_path() / "marrowen-bench-empty.win").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()), static_cast<std::streamsize>(built.bytes.size()));
    return path;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::string path = BigFile(state.range(0) != 0);
    std::vector<std::string> words = {"marrowen-runner", "-game", path, "-headless"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    for (auto _ : state) benchmark::DoNotOptimize(Runner_Main(static_cast<int>(argv.size()), argv.data(), NoModule));
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_ReadFileWithFread(benchmark::State& state) {
    const std::string path = BigFile();
    const size_t size = std::filesystem::file_size(path);
    std::vector<uint8_t> bytes(size);
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, size, f));
        std::fclose(f);
    }
}

void BM_ReadFileThroughTheLoader(benchmark::State& state) {
    const std::string path = BigFile();
    for (auto _ : state) {
        int32_t size = 0;
        uint8_t* bytes = File_ReadWhole(path.c_str(), &size);
        benchmark::DoNotOptimize(bytes);
        Memory_Free(bytes);
    }
}

// The pre-pass and the chunk dispatch over the file in memory.
struct LoadedImage {
    std::vector<uint8_t> original;
    LoadedImage() {
        const std::string path = BigFile();
        original.resize(std::filesystem::file_size(path));
        std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(original.data()),
                                                   static_cast<std::streamsize>(original.size()));
    }
};

void BM_PrePass(benchmark::State& state) {
    static LoadedImage file;
    DataImage image{file.original.data(), static_cast<uint32_t>(file.original.size())};
    for (auto _ : state) Code_Load(image);
}

void BM_ChunkDispatch(benchmark::State& state) {
    static LoadedImage file;
    std::vector<uint8_t> copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy = file.original;  // the loader rewrites the image: a fresh copy each time
        DataImage image{copy.data(), static_cast<uint32_t>(copy.size())};
        g_GameData = image;
        Code_Load(image);
        state.ResumeTiming();
        Chunk_Dispatch(image);
        state.PauseTiming();
        Room_ResetTables();
        Object_ResetTable();
        Script_FreeTable();
        Code_FreeList();
        g_GameData = DataImage{};
        state.ResumeTiming();
    }
}

void BM_FrameTickEmptyRoom(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<std::string> words = {"marrowen-runner", "-game", EmptyRoomFile()};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    char* line = CommandLine_Join(static_cast<int>(argv.size()), argv.data());
    Runner_ConnectAreas();
    Time_Init();
    Runner_LinkFill = NoModule;
    Runner_ParseCommandLine(line);
    Memory_Free(line);
    Runtime_Initialise();
    Runner_StartUp();
    g_FrameTiming.waitEnabled = false;
    for (auto _ : state) Frame_Tick();
    Game_End();
    Runner_Shutdown();
    Runner_ResetGameGlobals();
    CommandLine_FreeAll();
}

__attribute__((noinline)) void Nothing(int* n) { benchmark::DoNotOptimize(++*n); }

void BM_EmptyCall(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) Nothing(&n);
}
}  // namespace

BENCHMARK(BM_StartupToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadFileWithFread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileThroughTheLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunkDispatch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameTickEmptyRoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyCall);

int main(int argc, char** argv) {
    Globals_StartUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
