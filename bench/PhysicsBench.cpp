// Physics step time: a pyramid of 20 rows (210 boxes of 1 m) on static
// ground, and a pile of 2,000 circles (radius 0.25 m) dropped into a
// walled box, each made through the physics built-ins on instances of
// objects with collision events between them (so contacts become events, as
// in a game), then stepped 1,000 times at 1/60 s with 10 velocity and 10
// position iterations. Side by side in the same run with love.physics
// (LOVE 11.4, also Box2D) doing the same scenes (bench/physics-love).
//
// Counter: ms_per_step, the wall time of the 1,000 steps divided by 1,000
// (the world step, the synchronisation of the instances and the collision
// events included).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "builtins/PhysicsFamily.h"
#include "core/Globals.h"
#include "physics/PhysicsServices.h"
#include "physics/PhysicsWorld.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Event.h"
#include "vm/GameApi.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr int32_t STEPS = 1000;
constexpr float SCALE = 0.1f;  // metres per pixel: 1 m is 10 px
constexpr int32_t OBJ_BOX = 0, OBJ_GROUND = 1, OBJ_BALL = 2;

int64_t g_Events = 0;
void tsl_Object_Any_Collision(CInstance*, CInstance*) {
    ++g_Events;
}
const CodeTableEntry CODE[] = {{"tsl_Object_Any_Collision", tsl_Object_Any_Collision}};
VariableRecord* VARIABLES[] = {nullptr};
BuiltinReference* BUILTINS[] = {nullptr};

bool SpriteInfoOf(int32_t, SpriteInfo* out) {
    *out = SpriteInfo{1, 16, 16, 0, 0, false};
    return true;
}

RValue Call(const char* name, std::initializer_list<double> args, CInstance* self = nullptr) {
    int32_t id = -1;
    Builtin_FindFunction(name, &id);
    RValue values[8];
    RValue* argv[9];
    int32_t n = 0;
    for (double a : args) {
        values[n] = Value_Real(a);
        argv[n] = &values[n];
        ++n;
    }
    argv[n] = nullptr;
    RValue result = Value_Undefined();
    Builtin_CallByIndex(self, nullptr, &result, n, id, argv);
    return result;
}

struct Scene {
    CRoom room;
    int32_t nextId = INSTANCE_ID_FIRST;
    int32_t bodies = 0;

    Scene() {
        Globals_StartUp();
        GameGlobals_Reset();
        Builtin_InitVariables();
        Builtin_Clear();
        Physics_RegisterBuiltins();
        GameLink link{};
        link.codeCount = 1;
        link.variables = VARIABLES;
        link.builtins = BUILTINS;
        link.codeTable = CODE;
        link.stackTraceHead = &g_StackTraceHead;
        GameLink_BindBeforeChunks(&link);
        Object_CreateTable();
        const char* names[] = {"Box", "Ground", "Ball"};
        for (int32_t i = 0; i < 3; ++i) {
            auto* object = new CObject(i);
            object->SetName(names[i]);
            Object_Insert(object);
        }
        // Boxes and balls touch each other and the ground.
        for (int32_t o : {OBJ_BOX, OBJ_BALL}) {
            Object_FindByIndex(o)->SetEvent(EVENT_COLLISION, o, 0);
            Object_FindByIndex(o)->SetEvent(EVENT_COLLISION, OBJ_GROUND, 0);
        }
        Object_SetCount(3);
        GameLink_BindAfterChunks(&link);
        Object_BuildEventLists();
        g_ResourceServices.spriteInfo = SpriteInfoOf;
        Physics_InstallServices();
        room.speed = 60;
        g_CurrentRoom = &room;
        Call("physics_world_create", {SCALE});
        room.physicsWorld->SetGravity(0, 10);
    }

    ~Scene() {
        Instance_DeleteAll();
        room.active = InstanceList{};
        delete room.physicsWorld;
        room.physicsWorld = nullptr;
        Object_FreeTable();
        Builtin_FreeVariables();
        Builtin_Clear();
        g_CurrentRoom = nullptr;
    }

    // A body through the built-ins: a description, bound to a new instance
    // at (x, y) metres, deleted.
    void Body(int32_t object, float x, float y, float halfWidth, float halfHeight, bool circle,
              float density) {
        auto* inst = new CInstance(x / SCALE, y / SCALE, nextId++, object, true);
        Instance_AddToIdTable(inst);
        InstanceList_InsertByDepth(&room.active, inst);
        const double f = Call("physics_fixture_create", {}).real;
        if (circle)
            Call("physics_fixture_set_circle_shape", {f, halfWidth / SCALE});
        else
            Call("physics_fixture_set_box_shape", {f, halfWidth / SCALE, halfHeight / SCALE});
        Call("physics_fixture_set_density", {f, density});
        Call("physics_fixture_bind", {f, static_cast<double>(inst->id)});
        Call("physics_fixture_delete", {f});
        if (density > 0) ++bodies;
    }

    void Pyramid() {
        Body(OBJ_GROUND, 20, 40.5f, 40, 0.5f, false, 0);
        for (int row = 0; row < 20; ++row)
            for (int i = 0; i < 20 - row; ++i)
                Body(OBJ_BOX, 10 + row * 0.5f + i * 1.0f, 39.5f - row * 1.0f, 0.5f, 0.5f, false, 1);
    }

    void Pile() {
        Body(OBJ_GROUND, 15, 40.5f, 16, 0.5f, false, 0);
        Body(OBJ_GROUND, -0.5f, 20, 0.5f, 21, false, 0);
        Body(OBJ_GROUND, 30.5f, 20, 0.5f, 21, false, 0);
        for (int row = 0; row < 40; ++row)
            for (int col = 0; col < 50; ++col)
                Body(OBJ_BALL, 0.5f + col * 0.58f + (row % 2) * 0.1f, 38 - row * 0.6f, 0.25f, 0.25f, true, 1);
    }
};

void Run(benchmark::State& state, void (Scene::*build)()) {
    for (auto _ : state) {
        Scene scene;
        (scene.*build)();
        g_Events = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < STEPS; ++i) scene.room.physicsWorld->Step(60, false);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["ms_per_step"] = ms / STEPS;
        state.counters["bodies"] = scene.bodies;
        state.counters["events_per_step"] = static_cast<double>(g_Events) / STEPS;
        int32_t awake = 0;
        for (const b2Body* b = scene.room.physicsWorld->world->GetBodyList(); b; b = b->GetNext())
            awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
        state.counters["awake_at_end"] = awake;
    }
}

void BM_PhysicsPyramid(benchmark::State& state) {
    Run(state, &Scene::Pyramid);
}
BENCHMARK(BM_PhysicsPyramid)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PhysicsPile(benchmark::State& state) {
    Run(state, &Scene::Pile);
}
BENCHMARK(BM_PhysicsPile)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same scenes with love.physics, in this run.
// The LOVE scenes' folder: MARROWEN_PHYSICS_LOVE when set, else
// bench/physics-love found from the working folder or from the folders
// above this program. Empty when none holds main.lua (LOVE would otherwise
// wait on its no-game screen).
std::string LoveScenes() {
    auto holdsMain = [](const std::string& dir) { return std::ifstream(dir + "/main.lua").good(); };
    if (const char* env = std::getenv("MARROWEN_PHYSICS_LOVE"); env && *env) return holdsMain(env) ? env : "";
    std::string dir = std::filesystem::current_path().string();
    if (holdsMain(dir + "/bench/physics-love")) return dir + "/bench/physics-love";
    std::error_code error;
    dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
    for (int up = 0; up < 6 && dir.rfind('/') != std::string::npos; ++up) {
        if (holdsMain(dir + "/bench/physics-love")) return dir + "/bench/physics-love";
        dir.resize(dir.rfind('/'));
    }
    return "";
}

void BM_LovePhysics(benchmark::State& state) {
    const std::string dir = LoveScenes();
    if (dir.empty()) {
        state.SkipWithError("bench/physics-love not found (set MARROWEN_PHYSICS_LOVE)");
        return;
    }
    if (std::system("command -v love >/dev/null 2>&1") != 0) {
        state.SkipWithError("love is not installed (scripts/deps.sh bench)");
        return;
    }
    for (auto _ : state) {
        const std::string command = "timeout 900 love '" + dir + "' 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            state.SkipWithError("love could not be started");
            return;
        }
        char name[32];
        double ms = 0;
        int bodies = 0, awake = 0;
        while (std::fscanf(out, "%31s %lf %d %d", name, &ms, &bodies, &awake) == 4) {
            state.counters[std::string(name) + "_ms_per_step"] = ms;
            state.counters[std::string(name) + "_bodies"] = bodies;
            state.counters[std::string(name) + "_awake_at_end"] = awake;
        }
        pclose(out);
    }
}
BENCHMARK(BM_LovePhysics)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
