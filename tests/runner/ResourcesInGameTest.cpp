// Paths, timelines and scripts from a builder-made data file in a running
// game: timeline moments fire in step order (also when a moment moves the
// timeline's position), instances follow a path to its end, and
// script_execute hands its arguments over, and particle systems are
// updated with the frame; the legacy particle and effect actions make real
// particles.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "core/RValue.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/ParticleEffects.h"
#include "resources/Particles.h"
#include "resources/PathTable.h"
#include "resources/Timeline.h"
#include "runner/RoomState.h"
#include "vm/BuiltinFunction.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/ScriptCall.h"

using TestGame::g_Actions;

namespace {
GameDescription Game() {
    GameDescription d;
    d.scripts = {{"Helper", ""}};
    PathDesc p;
    p.name = "pth_line";
    p.closed = false;
    p.points = {{0, 0, 100}, {100, 0, 100}};
    d.paths = {p};
    TimelineDesc t;
    t.name = "tl_clock";
    t.moments = {{3, true, ""}, {1, true, ""}};
    d.timelines = {t};
    d.objects.resize(2);
    d.objects[0].name = "Clock";
    d.objects[0].events = {{0, 0, {}, ""}, {3, 0, {}, ""}};
    d.objects[1].name = "Walker";
    d.objects[1].events = {{0, 0, {}, ""}, {7, 8, {}, ""}};
    d.rooms.resize(1);
    d.rooms[0].name = "First";
    d.rooms[0].instances.resize(2);
    d.rooms[0].instances[0].object = ResourceRef::Named("Clock");
    d.rooms[0].instances[1].object = ResourceRef::Named("Walker");
    return d;
}

RValue Call(CInstance* self, const char* name, std::vector<RValue> args) {
    int32_t id = -1;
    RValue result = Value_Undefined();
    if (!Builtin_FindFunction(name, &id) || id >= 100000) return result;
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    Builtin_CallByIndex(self, self, &result, static_cast<int32_t>(args.size()), id, pointers.data());
    return result;
}
}  // namespace

TEST(ResourcesInGame, TimelinesPathsAndScripts) {
    g_Actions.clear();
    TestGame::g_Log.clear();
    int32_t steps = 0;
    std::vector<std::string> seen;
    std::vector<float> walkerX;
    int32_t scriptArguments = -1, argumentCountAfter = -1;
    std::string secondArgument;

    std::vector<int32_t> particles;
    g_Actions["tsl_Object_Clock_Create_0"] = [&](CInstance* self) {
        const RValue system = Call(self, "part_system_create", {});
        const RValue type = Call(self, "part_type_create", {});
        Call(self, "part_type_life", {type, Value_Real(3), Value_Real(3)});
        Call(self, "part_particles_create", {system, Value_Real(1), Value_Real(1), type, Value_Real(5)});
        self->timelineIndex = Timeline_FindByName("tl_clock");
        self->timelineRunning = 1;
        self->timelineSpeed = 1;
        RValue text = Value_Undefined();
        Value_SetString(&text, "two");
        RValue r = Call(self, "script_execute", {Value_Real(0), Value_Real(7), text});
        Value_Release(&r);
        Value_Release(&text);
        argumentCountAfter = g_ScriptArgumentCount;
    };
    g_Actions["tsl_Script_Helper"] = [&](CInstance*) {
        scriptArguments = g_ScriptArgumentCount;
        const char* t = Value_GetStringText(&g_ScriptArguments[1]);
        secondArgument = t ? t : "";
    };
    auto moment = [&](CInstance* self) {
        seen.push_back(std::to_string(steps) + ":" + std::to_string(g_CurrentEventNumber) + "/" +
                       std::to_string(g_CurrentEventKind));
        // The moment at step 3 sends the timeline back to 1 the first time.
        if (g_CurrentEventNumber == 3 && seen.size() < 3) self->timelinePosition = 1;
    };
    g_Actions["tsl_Timeline_tl_clock_1"] = moment;
    g_Actions["tsl_Timeline_tl_clock_3"] = moment;
    g_Actions["tsl_Object_Clock_Step_0"] = [&](CInstance* self) {
        const RValue count = Call(self, "part_particles_count", {Value_Real(0)});
        particles.push_back(static_cast<int32_t>(count.real));
        if (++steps == 9) g_PendingRoom = ROOM_END_GAME;
    };
    g_Actions["tsl_Object_Walker_Create_0"] = [&](CInstance* self) {
        RValue r = Call(self, "path_start",
                        {Value_Real(Path_FindByName("pth_line")), Value_Real(25), Value_Real(0), Value_Real(1)});
        Value_Release(&r);
    };
    g_Actions["tsl_Object_Walker_Other_8"] = [&](CInstance* self) { walkerX.push_back(self->x); };

    EXPECT_EQ(TestGame::Play(Game()), 0);
    EXPECT_EQ(scriptArguments, 2);
    EXPECT_EQ(secondArgument, "two");
    EXPECT_EQ(argumentCountAfter, 0);
    // The timelines run before the step event counts the step: moment 1
    // fires in step 2, 3 in step 4 (sending the position back to 1), 1
    // again in step 5 and 3 in step 7; the timeline does not loop, so
    // nothing fires after.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1/100000", "3:3/100000", "4:1/100000", "6:3/100000"}));
    // The automatic update after each step's End Step ages the particles:
    // they die in the third.
    EXPECT_EQ(particles, (std::vector<int32_t>{5, 5, 5, 0, 0, 0, 0, 0, 0}));
    // The walker ends its path once, at its far end.
    EXPECT_EQ(walkerX, (std::vector<float>{100}));
    g_Actions.clear();
}

// The action table's particle rows drive the particle engine: the action
// system, a type in slot 0, a burst from one emitter and a stream from
// another, all aged by the step's update; action_effect fills the effect
// system.
TEST(ResourcesInGame, ParticleActionsMakeParticles) {
    g_Actions.clear();
    GameDescription d;
    d.objects.resize(1);
    d.objects[0].name = "Sparks";
    d.objects[0].events = {{0, 0, {}, ""}, {3, 0, {}, ""}};
    d.rooms.resize(1);
    d.rooms[0].name = "First";
    d.rooms[0].instances.resize(1);
    d.rooms[0].instances[0].object = ResourceRef::Named("Sparks");

    // The one system holding particles apart from the effect systems.
    auto actionSystem = [] {
        for (int32_t s = 0; s < Particle_SystemCount(); ++s)
            if (Particle_SystemExists(s) && s != Effect_System(true) && s != Effect_System(false)) return s;
        return -1;
    };
    int32_t burst = -1, inRegion = 0, effectParticles = 0, steps = 0;
    std::vector<int32_t> counts;
    g_Actions["tsl_Object_Sparks_Create_0"] = [&](CInstance* self) {
        Call(self, "action_partsyst_create", {Value_Real(0)});
        Call(self, "action_parttype_create",
             {Value_Real(0), Value_Real(PT_SHAPE_DISK), Value_Real(-1), Value_Real(1), Value_Real(2), Value_Real(0)});
        Call(self, "action_parttype_life", {Value_Real(0), Value_Real(5), Value_Real(5)});
        Call(self, "action_partemit_create",
             {Value_Real(0), Value_Real(0), Value_Real(10), Value_Real(20), Value_Real(30), Value_Real(40)});
        Call(self, "action_partemit_burst", {Value_Real(0), Value_Real(0), Value_Real(7)});
        const ParticleSystem* system = Particle_GetSystem(actionSystem());
        if (!system) return;
        burst = system->particleCount;
        for (int32_t i = 0; i < system->particleCount; ++i) {
            const Particle& p = system->particles[i];
            inRegion += p.x >= 10 && p.x <= 20 && p.y >= 30 && p.y <= 40 && p.size >= 1 && p.size <= 2;
        }
        Call(self, "action_partemit_create",
             {Value_Real(1), Value_Real(0), Value_Real(50), Value_Real(60), Value_Real(50), Value_Real(60)});
        Call(self, "action_partemit_stream", {Value_Real(1), Value_Real(0), Value_Real(2)});
        Call(self, "action_effect",
             {Value_Real(0), Value_Real(200), Value_Real(200), Value_Real(1), Value_Real(0xFF), Value_Real(0)});
        effectParticles = Particle_Count(Effect_System(false));
    };
    g_Actions["tsl_Object_Sparks_Step_0"] = [&](CInstance*) {
        counts.push_back(Particle_Count(actionSystem()));
        if (++steps == 7) g_PendingRoom = ROOM_END_GAME;
    };

    EXPECT_EQ(TestGame::Play(d), 0);
    EXPECT_EQ(burst, 7);
    EXPECT_EQ(inRegion, 7);
    EXPECT_GT(effectParticles, 0);
    // The stream adds two a step from the first update on; the burst's
    // seven, made before the first update, die in the fifth, and the
    // stream's in the fifth update after theirs.
    EXPECT_EQ(counts, (std::vector<int32_t>{7, 9, 11, 13, 15, 10, 10}));
    g_Actions.clear();
}
