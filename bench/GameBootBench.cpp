// The game's boot: the data initialiser's create event (every table and
// global), then its begin steps, which cache one room template or race
// sprite per frame through a surface, up to the hand-off to the menu.
//
// Figures per boot: the frames to the hand-off (fixed by the loading
// stages), the CPU time of the whole process from its start to the
// hand-off (each boot runs in a process of its own), of the create event,
// and per begin step of the template stages (2 to 19) and the race stages
// (20 to 52). Argument 0 plays on the null
// graphics device (surfaces are memory, nothing is rasterised: the cost of
// our own code); argument 1 on Mesa under SDL's offscreen driver (the
// sprites are drawn and read back as in the game). The goal is the whole
// loading stage under 1 s of CPU.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/Time.h"
#include "runner/Runner.h"
#include "vm/Code.h"
#include "vm/DirectCalls.h"
#include "vm/GameLink.h"

namespace {
double CpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing {
    int frames = 0;
    double start = 0, handOff = 0, create = 0, templateFrames = 0, raceFrames = 0;
};
Timing s_T;
std::vector<CodeTableEntry> s_Table;
EventRoutine s_Create = nullptr, s_BeginStep = nullptr;
ScriptRoutine s_MenuStart = nullptr;

void Create(CInstance* self, CInstance* other) {
    const double t0 = CpuMs();
    s_Create(self, other);
    s_T.create += CpuMs() - t0;
}
void BeginStep(CInstance* self, CInstance* other) {
    const double t0 = CpuMs();
    s_BeginStep(self, other);
    const double spent = CpuMs() - t0;
    ++s_T.frames;
    if (s_T.frames >= 2 && s_T.frames <= 19) s_T.templateFrames += spent;
    if (s_T.frames >= 20) s_T.raceFrames += spent;
}
RValue* MenuStart(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    s_T.handOff = CpuMs();  // the process's CPU time since it started
    Run_RequestGameEnd();
    return s_MenuStart ? s_MenuStart(self, other, result, argc, args) : result;
}

GameLink* Fill(GameLink* link) {
    GameLink_Fill(link);
    s_Table.assign(link->codeTable, link->codeTable + link->codeCount);
    for (CodeTableEntry& e : s_Table) {
        if (!e.name) continue;
        const std::string name = e.name;
        if (name == "tsl_Object_DataInitialiser_Create_0") s_Create = e.event, e.event = Create;
        if (name == "tsl_Object_DataInitialiser_Step_1") s_BeginStep = e.event, e.event = BeginStep;
        if (name == "tsl_Script_MenuStart") s_MenuStart = e.script, e.script = MenuStart;
    }
    link->codeTable = s_Table.data();
    return link;
}

int64_t s_Now = 0;
int64_t FakeNow() { return s_Now += 1000; }
void FakeSleep(int64_t ms) { s_Now += ms * 1000; }
const TimeSource FAKE_CLOCK = {FakeNow, FakeSleep};

void BM_BootToMenuHandOff(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", state.range(0) ? "offscreen" : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    Timing total;
    for (auto _ : state) {
        // Each boot in a process of its own, as the game starts: the video
        // subsystem takes one driver per process, and the CPU time counted
        // from the process's start includes the whole start-up.
        int fds[2];
        if (pipe(fds) != 0) return state.SkipWithError("no pipe");
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            s_T = Timing();
            char arg0[] = "marrowen";
            char* argv[] = {arg0, nullptr};
            Time_SetSource(&FAKE_CLOCK);
            Runner_Main(1, argv, Fill);
            if (write(fds[1], &s_T, sizeof s_T) != sizeof s_T) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        s_T = Timing();
        const bool got = read(fds[0], &s_T, sizeof s_T) == sizeof s_T;
        close(fds[0]);
        waitpid(child, nullptr, 0);
        if (!got || s_T.frames == 0) return state.SkipWithError("the boot did not reach the menu hand-off");
        total.frames = s_T.frames;
        total.handOff += s_T.handOff - s_T.start;
        total.create += s_T.create;
        total.templateFrames += s_T.templateFrames;
        total.raceFrames += s_T.raceFrames;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = total.frames;
    state.counters["cpu_ms_to_hand_off"] = total.handOff / n;
    state.counters["create_ms"] = total.create / n;
    state.counters["template_frame_ms"] = total.templateFrames / n / 18;
    state.counters["race_frame_ms"] = total.raceFrames / n / 33;
}
BENCHMARK(BM_BootToMenuHandOff)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
