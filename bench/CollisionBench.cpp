// The collision pass and the hottest queries over 10,000 instances.
//
// Scene: a 4000 x 4000 room, 10,000 instances of four objects with 16 x 16
// rectangle masks, 2,500 of each; object A has a collision event with
// object B. Every step every instance moves by its own speed (bouncing off
// the walls), then the pass runs: through the R-tree (tree mode) and by the
// pair list, every A against every B (brute force), in the same run.
// Beside them, the same moves with a uniform grid finding the same pairs:
// the reference the pass is measured against.
// Queries: instance_exists, instance_place and collision_rectangle through
// their built-ins, with and without the tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "builtins/Registrars.h"
#include "core/Globals.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/CollisionMask.h"
#include "vm/CollisionTree.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/GameApi.h"
#include "vm/GameGlobals.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {

constexpr int32_t INSTANCES = 10000;
constexpr int32_t OBJECTS = 4;
constexpr float ROOM_SIZE = 4000;
constexpr int32_t OBJ_A = 0, OBJ_B = 1;

int64_t g_Hits = 0;

void tsl_Object_A_Collision_B(CInstance*, CInstance*) { ++g_Hits; }

const CodeTableEntry CODE[] = {{"tsl_Object_A_Collision_B", tsl_Object_A_Collision_B}};
VariableRecord* VARIABLES[] = {nullptr};

uint64_t g_Seed = 88172645463325252ull;
float Uniform(float lo, float hi) {
    g_Seed ^= g_Seed << 13;
    g_Seed ^= g_Seed >> 7;
    g_Seed ^= g_Seed << 17;
    return lo + (hi - lo) * static_cast<float>((g_Seed >> 40) * (1.0 / 16777216.0));
}

bool Block16(int32_t index, MaskSprite* out) {
    if (index != 0) return false;
    *out = MaskSprite{{0, 0, 15, 15}, 0, 0, 1, false, false};
    return true;
}

bool Block16Info(int32_t index, SpriteInfo* out) {
    if (index != 0) return false;
    *out = SpriteInfo{1, 16, 16, 0, 0, false};
    return true;
}

struct Mover {
    CInstance* inst;
    float vx, vy;
};

struct Scene {
    CRoom room;
    std::vector<Mover> movers;
    int32_t nextId = INSTANCE_ID_FIRST;

    explicit Scene(bool tree) {
        Globals_StartUp();
        GameGlobals_Reset();
        Builtin_InitVariables();
        GameLink link{};
        link.codeCount = 1;
        link.variables = VARIABLES;
        link.codeTable = CODE;
        link.stackTraceHead = &g_StackTraceHead;
        GameLink_BindBeforeChunks(&link);
        Object_CreateTable();
        for (int32_t i = 0; i < OBJECTS; ++i) {
            auto* object = new CObject(i);
            object->SetName(i == OBJ_A ? "A" : i == OBJ_B ? "B" : "Other");
            Object_Insert(object);
        }
        Object_FindByIndex(OBJ_A)->SetEvent(EVENT_COLLISION, OBJ_B, 0);
        Object_SetCount(OBJECTS);
        GameLink_BindAfterChunks(&link);
        g_GameInfo.collisionTree = tree;
        g_CollisionIntegerMode = true;
        Object_BuildEventLists();
        Commands_InstallServices();
        g_CollisionMaskServices = CollisionMaskServices{};
        g_CollisionMaskServices.sprite = Block16;
        g_ResourceServices.spriteInfo = Block16Info;
        room.width = room.height = static_cast<int32_t>(ROOM_SIZE);
        g_CurrentRoom = &room;
        if (tree) Collision_ResetTree();
        g_Seed = 88172645463325252ull;
        for (int32_t i = 0; i < INSTANCES; ++i) {
            auto* inst = new CInstance(Uniform(0, ROOM_SIZE), Uniform(0, ROOM_SIZE), nextId++, i % OBJECTS, true);
            Instance_AddToIdTable(inst);
            InstanceList_InsertByDepth(&room.active, inst);
            inst->SetSpriteIndex(0);
            Collision_AddInstance(inst);
            movers.push_back({inst, Uniform(-2, 2), Uniform(-2, 2)});
        }
        Collision_Pass();
    }

    ~Scene() {
        Instance_DeleteAll();
        room.active = InstanceList{};
        Collision_DeleteTree();
        Object_FreeTable();
        Builtin_FreeVariables();
        g_GameInfo.collisionTree = false;
        g_CurrentRoom = nullptr;
    }

    void Move() {
        for (Mover& m : movers) {
            CInstance* i = m.inst;
            i->xprevious = i->x;
            i->yprevious = i->y;
            float x = i->x + m.vx, y = i->y + m.vy;
            if (x < 0 || x > ROOM_SIZE) m.vx = -m.vx, x = i->x;
            if (y < 0 || y > ROOM_SIZE) m.vy = -m.vy, y = i->y;
            i->SetPosition(x, y);
        }
    }
};

void BM_CollisionStep(benchmark::State& state) {
    const bool tree = state.range(0) != 0;
    Scene scene(tree);
    g_Hits = 0;
    for (auto _ : state) {
        scene.Move();
        Collision_Pass();
    }
    state.counters["ms_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["events_per_step"] = static_cast<double>(g_Hits) / static_cast<double>(state.iterations());
    state.SetLabel(tree ? "R-tree" : "brute force (pair list)");
}
BENCHMARK(BM_CollisionStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The reference: a uniform grid of 32-pixel cells, rebuilt every step from
// the same boxes after the same moves, finding every overlapping pair of an
// A and a B (the pairs whose events the pass raises). The B instances are
// filed by cell with a counting sort; each A tests the B's of the cells its
// box touches, a pair counted once from the cell of its boxes' overlap's
// top-left corner.
void BM_CollisionGridReference(benchmark::State& state) {
    Scene scene(false);
    constexpr int32_t CELL = 32, SIDE = static_cast<int32_t>(ROOM_SIZE) / CELL + 2;
    struct Box {
        int32_t left, top, right, bottom;
    };
    std::vector<Box> as, bs;
    std::vector<int32_t> start(SIDE * SIDE + 1), order;
    auto cellOf = [&](int32_t v) { return v < 0 ? 0 : v / CELL >= SIDE ? SIDE - 1 : v / CELL; };
    int64_t pairs = 0;
    for (auto _ : state) {
        scene.Move();
        as.clear();
        bs.clear();
        for (const Mover& m : scene.movers) {
            const CInstance* i = m.inst;
            if (i->objectIndex != OBJ_A && i->objectIndex != OBJ_B) continue;
            const int32_t x = static_cast<int32_t>(std::nearbyint(i->x)), y = static_cast<int32_t>(std::nearbyint(i->y));
            (i->objectIndex == OBJ_A ? as : bs).push_back({x, y, x + 15, y + 15});
        }
        std::fill(start.begin(), start.end(), 0);
        for (const Box& b : bs) ++start[cellOf(b.top) * SIDE + cellOf(b.left) + 1];
        for (int32_t c = 0; c < SIDE * SIDE; ++c) start[c + 1] += start[c];
        order.resize(bs.size());
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (int32_t k = 0; k < static_cast<int32_t>(bs.size()); ++k)
            order[fill[cellOf(bs[k].top) * SIDE + cellOf(bs[k].left)]++] = k;
        for (const Box& a : as) {
            // A box of a B that overlaps `a` starts at most 15 pixels up or
            // left of it: its top-left cell is one of these.
            for (int32_t cy = cellOf(a.top - 15); cy <= cellOf(a.bottom); ++cy)
                for (int32_t cx = cellOf(a.left - 15); cx <= cellOf(a.right); ++cx)
                    for (int32_t at = start[cy * SIDE + cx]; at < start[cy * SIDE + cx + 1]; ++at) {
                        const Box& b = bs[order[at]];
                        pairs += a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
                    }
        }
    }
    state.counters["ms_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pairs_per_step"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
    state.SetLabel("uniform 32-pixel grid (reference)");
}
BENCHMARK(BM_CollisionGridReference)->Unit(benchmark::kMillisecond);

// Calls a registered built-in by name in a loop.
struct Caller {
    int32_t index = -1;
    explicit Caller(const char* name) {
        Builtin_Clear();
        Game_RegisterBuiltins();
        g_CollisionMaskServices.sprite = Block16;
        Builtin_FindFunction(name, &index);
    }
    ~Caller() { Builtin_Clear(); }
};

void CallLoop(benchmark::State& state, const char* name, CInstance* self, std::vector<RValue> args) {
    Caller caller(name);
    std::vector<RValue*> argv;
    for (RValue& a : args) argv.push_back(&a);
    RValue result = Value_Undefined();
    for (auto _ : state) {
        Builtin_CallByIndex(self, nullptr, &result, static_cast<int32_t>(argv.size()), caller.index, argv.data());
        benchmark::DoNotOptimize(result);
    }
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_InstanceExists(benchmark::State& state) {
    Scene scene(true);
    // The last instance of object 3: the direct entry walks the object's list
    // only until the first live one.
    CallLoop(state, "instance_exists", nullptr, {Value_Real(3)});
}
BENCHMARK(BM_InstanceExists);

void BM_InstanceExistsDirect(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) benchmark::DoNotOptimize(Instance_Exists(nullptr, nullptr, 3));
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstanceExistsDirect);

void BM_InstancePlace(benchmark::State& state) {
    const bool tree = state.range(0) != 0;
    Scene scene(tree);
    CInstance* self = scene.movers[0].inst;
    CallLoop(state, "instance_place", self, {Value_Real(2000), Value_Real(2000), Value_Real(OBJ_B)});
    state.SetLabel(tree ? "R-tree" : "walk");
}
BENCHMARK(BM_InstancePlace)->Arg(1)->Arg(0);

void BM_CollisionRectangle(benchmark::State& state) {
    const bool tree = state.range(0) != 0;
    Scene scene(tree);
    CallLoop(state, "collision_rectangle",
             nullptr, {Value_Real(1000), Value_Real(1000), Value_Real(1064), Value_Real(1064), Value_Real(-3),
                       Value_Real(0), Value_Real(0)});
    state.SetLabel(tree ? "R-tree" : "walk");
}
BENCHMARK(BM_CollisionRectangle)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
