// What a frame costs when there is nothing to draw, side by side with LOVE
// 11.4 in the same run, both on Mesa's software rasteriser under Xvfb.
//
// - BM_EmptyRoomFrame: the runner's frame tick in an empty 1280 x 720 room
//   (clear display and room colour on, no instances), unpaced: the whole
//   frame with its clears, the application surface pass and the present.
//   BM_LoveEmptyFrame: the LOVE bunnymark with no sprites (a clear and a
//   present a frame), as its mean_ms.
// - BM_GameMenuIdleCpu: the game itself (the `marrowen` program) at its
//   menu, paced at its own frame rate: the share of one processor the whole
//   process takes (every thread, the rasteriser's included), sampled for 10
//   s once the boot is over. BM_LoveIdleCpu: an empty LOVE game paced at 60
//   frames a second (bench/love-idle), sampled the same way.
//
// Each pair runs twice, ours first, so that both meet the same load;
// others_busy is how many processors other work kept busy meanwhile.
// Without a DISPLAY the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DisplayBenchMain.h"
#include "LoveAnchor.h"
#include "MachineLoad.h"
#include "builder/Builder.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "runner/AreaWiring.h"
#include "runner/CommandLine.h"
#include "runner/FrameTick.h"
#include "runner/Runner.h"
#include "vm/GameLink.h"

namespace {

using Clock = std::chrono::steady_clock;

GameLink* NoModule(GameLink* link) {
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}

const std::string& EmptyRoomFile() {
    static std::string path;
    if (!path.empty()) return path;
    GameDescription d;
    d.general.windowWidth = 1280;
    d.general.windowHeight = 720;
    d.rooms.resize(1);
    d.rooms[0].name = "Empty";
    d.rooms[0].width = 1280;
    d.rooms[0].height = 720;
    d.rooms[0].speed = 60;
    BuildResult built = Builder_Build(d);
    path = (std::filesystem::temp_directory_path() / "marrowen-bench-idle-room.win").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()), static_cast<std::streamsize>(built.bytes.size()));
    return path;
}

// The runner started once on the empty room, its frames left unpaced.
bool StartRunner() {
    static int state = 0;
    if (state) return state == 1;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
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
    state = Runner_StartUpFailed ? 2 : 1;
    return state == 1;
}

void BM_EmptyRoomFrame(benchmark::State& state) {
    if (!StartRunner()) {
        state.SkipWithError("the runner could not start on the empty room");
        return;
    }
    bench::MachineLoad load;
    for (int i = 0; i < 60; ++i) Frame_Tick();
    for (auto _ : state) {
        auto t0 = Clock::now();
        Frame_Tick();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["others_busy"] = load.OthersBusy();
}

void BM_LoveEmptyFrame(benchmark::State& state) {
    bench::MachineLoad load;
    double mean = -1;
    for (auto _ : state) {
        if (LoveAnchor_Find().directory.empty() ||
            !LoveGame_Read(LoveAnchor_Command("BUNNY_FRAMES=600 BUNNY_WARMUP=60", "0 draw"), "BUNNYMARK",
                           {{" mean_ms=", &mean}})) {
            state.SkipWithError("LOVE anchor not run (love or the anchors folder missing)");
            return;
        }
        state.SetIterationTime(mean / 1000.0);
    }
    state.counters["mean_ms"] = mean;
    state.counters["others_busy"] = load.OthersBusy();
}

// Seconds of processor time a process (every thread) has taken, from
// /proc; negative once it has gone.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Fields after the name: state is the 3rd; utime and stime the 14th and 15th.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i >= 14) ticks += std::atof(field.c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs `argv` with `env` added, waits `settle` seconds, then measures the
// process's share of one processor over `seconds`; stops it. Negative when
// it could not run or ended early.
double IdleCpuShare(std::vector<std::string> argv, const std::vector<std::string>& env, double settle,
                    double seconds) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const double a = ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double b = ProcessCpuSeconds(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (a < 0 || b < 0) return -1;
    return (b - a) / seconds * 100.0;
}

void BM_GameMenuIdleCpu(benchmark::State& state) {
    bench::MachineLoad load;
    double share = -1;
    for (auto _ : state)
        share = IdleCpuShare({MARROWEN_GAME_BINARY}, {"SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"}, 8, 10);
    if (share < 0) {
        state.SkipWithError("the game did not run for the whole sample");
        return;
    }
    state.counters["cpu_percent_of_a_core"] = share;
    state.counters["others_busy"] = load.OthersBusy();
}

void BM_LoveIdleCpu(benchmark::State& state) {
    bench::MachineLoad load;
    double share = -1;
    if (!LoveGame_Installed()) {
        state.SkipWithError("love is not installed (apt-get install love)");
        return;
    }
    for (auto _ : state)
        share = IdleCpuShare({"love", LoveGame_Beside("love-idle")}, {"IDLE_SECONDS=30", "LIBGL_ALWAYS_SOFTWARE=1"}, 3,
                             10);
    if (share < 0) {
        state.SkipWithError("the LOVE idle game did not run for the whole sample");
        return;
    }
    state.counters["cpu_percent_of_a_core"] = share;
    state.counters["others_busy"] = load.OthersBusy();
}

const bool kRegistered = [] {
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("BM_EmptyRoomFrame", BM_EmptyRoomFrame)
            ->Iterations(600)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_LoveEmptyFrame", BM_LoveEmptyFrame)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("BM_GameMenuIdleCpu", BM_GameMenuIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("BM_LoveIdleCpu", BM_LoveIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    // A screen larger than the windows, so that both keep their 1280 x 720.
    return DisplayBench_Main(argc, argv, "1920x1080x24");
}
