// A one-object game for the execution-core benchmarks: Bunny, whose step
// event is the classic bunnymark update (move, fall, bounce), written
// against the game-code helpers, with its two variables vx and vy in slots.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Globals.h"
#include "runner/EventDispatch.h"
#include "vm/BuiltinVariable.h"
#include "vm/GameApi.h"
#include "vm/GameGlobals.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/VariableNames.h"

namespace bench_game {

constexpr int32_t OBJ_BUNNY = 0;
constexpr int32_t SLOT_VX = 0, SLOT_VY = 1;
constexpr double MAX_X = 1280 - 26, MAX_Y = 720 - 37, GRAVITY = 0.5;

inline uint64_t g_Random = 12345;
inline double Random() {
    g_Random ^= g_Random << 13;
    g_Random ^= g_Random >> 7;
    g_Random ^= g_Random << 17;
    return static_cast<double>(g_Random >> 11) * (1.0 / 9007199254740992.0);
}

inline VariableRecord g_VarVx = {"vx", 0}, g_VarVy = {"vy", 1}, g_VarX = {"x", -1}, g_VarY = {"y", -1};
inline VariableRecord* g_Variables[] = {&g_VarVx, &g_VarVy, &g_VarX, &g_VarY, nullptr};

// The bunnymark update: move by the velocity, fall, bounce off the edges.
// Position is how the update reaches x and y.
template <typename Position>
void BunnyUpdate(CInstance* self) {
    double vx = SlotReal(self, SLOT_VX);
    double vy = SlotReal(self, SLOT_VY);
    double x = Position::X(self) + vx, y = Position::Y(self) + vy;
    vy += GRAVITY;
    if (x > MAX_X || x < 0) {
        SetSlotReal(self, SLOT_VX, -vx);
        x = x < 0 ? 0 : MAX_X;
    }
    if (y > MAX_Y) {
        vy *= -0.85;
        y = MAX_Y;
        if (Random() > 0.5) vy -= Random() * 6;
    } else if (y < 0) {
        vy = 0;
        y = 0;
    }
    Position::Set(self, x, y);
    SetSlotReal(self, SLOT_VY, vy);
}

// Self's fields, read and written as hand-written game code does it.
struct FieldPosition {
    static double X(CInstance* self) { return self->x; }
    static double Y(CInstance* self) { return self->y; }
    static void Set(CInstance* self, double x, double y) {
        self->SetPosition(static_cast<float>(x), static_cast<float>(y));
    }
};

// The built-in variables x and y by id, as generated code reaches them.
struct VariablePosition {
    static double X(CInstance* self) { return BuiltinReal(self, g_VarX.id); }
    static double Y(CInstance* self) { return BuiltinReal(self, g_VarY.id); }
    static void Set(CInstance* self, double x, double y) {
        SetBuiltinReal(self, g_VarX.id, x);
        SetBuiltinReal(self, g_VarY.id, y);
    }
};

inline void tsl_Object_Bunny_Step_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Bunny_Step_0", 1);
    BunnyUpdate<FieldPosition>(self);
}

inline void tsl_Object_Bunny_Step_1(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Bunny_Step_1", 1);
    BunnyUpdate<VariablePosition>(self);
}

inline const CodeTableEntry g_CodeTable[] = {{"tsl_Object_Bunny_Step_0", tsl_Object_Bunny_Step_0},
                                             {"tsl_Object_Bunny_Step_1", tsl_Object_Bunny_Step_1}};

struct World {
    CRoom room;
    std::vector<CInstance*> instances;
    int32_t nextId = INSTANCE_ID_FIRST;

    // stepCode: 0 for the typed update, 1 for the by-id one.
    explicit World(int32_t stepCode = 0) {
        Globals_StartUp();
        GameGlobals_Reset();
        Builtin_InitVariables();
        GameLink link{};
        link.globalSlotCount = link.instanceSlotCount = 2;
        link.codeCount = 2;
        link.variables = g_Variables;
        link.codeTable = g_CodeTable;
        link.stackTraceHead = &g_StackTraceHead;
        g_VarX.id = g_VarY.id = -1;
        GameLink_BindBeforeChunks(&link);
        Object_CreateTable();
        auto* bunny = new CObject(OBJ_BUNNY);
        bunny->SetName("Bunny");
        bunny->SetEvent(EVENT_STEP, 0, stepCode);
        Object_Insert(bunny);
        Object_SetCount(1);
        GameLink_BindAfterChunks(&link);
        Object_BuildEventLists();
        room.width = 1280;
        room.height = 720;
        room.speed = 60;
        g_CurrentRoom = &room;
        g_CurrentRoomIndex = 0;
    }

    ~World() {
        Clear();
        Object_FreeTable();
        Code_FreeList();
        Builtin_FreeVariables();
        Variable_FreeNames();
        if (g_GlobalObject) ZVObject_Dispose(g_GlobalObject);
        g_GlobalObject = nullptr;
        ZVObject_DeleteFreeList();
        g_CurrentRoom = nullptr;
        g_InstanceVariableCount = g_GlobalVariableCount = 0;
    }

    CInstance* Create(float x, float y) {
        auto* inst = new CInstance(x, y, nextId++, OBJ_BUNNY, true);
        Instance_AddToIdTable(inst);
        InstanceList_InsertByDepth(&room.active, inst);
        return inst;
    }

    void Populate(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            CInstance* inst = Create(static_cast<float>(Random() * MAX_X), static_cast<float>(Random() * MAX_Y));
            SetSlotReal(inst, SLOT_VX, Random() * 10);
            SetSlotReal(inst, SLOT_VY, Random() * 10 - 5);
            instances.push_back(inst);
        }
    }

    static void Destroy(CRoom& room, CInstance* inst) {
        InstanceList_Remove(&room.active, inst);
        Instance_RemoveFromIdTable(inst);
        delete inst;
    }

    void Clear() {
        for (CInstance* inst : instances) Destroy(room, inst);
        instances.clear();
    }

    // The step stage's walk over the Step list (one dispatch pass): the
    // runner's own.
    static void RunStep() { Event_RunStep(0); }
};

}  // namespace bench_game
