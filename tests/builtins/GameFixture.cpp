#include "GameFixture.h"

#include "builtins/Registrars.h"
#include "core/Error.h"
#include "support/GameTeardown.h"
#include "vm/BuiltinVariable.h"
#include "vm/CollisionMask.h"
#include "vm/CollisionTree.h"
#include "vm/Constants.h"
#include "vm/Event.h"
#include "vm/GameApi.h"
#include "vm/GameGlobals.h"
#include "vm/InstanceCommands.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

std::vector<std::string> g_GameLog;

namespace {

void Log(const char* what, const CInstance* self) {
    g_GameLog.push_back(std::string(what) + ":" + std::to_string(self ? self->id : -1));
}

void tsl_Object_Unit_Create_0(CInstance* self, CInstance*) { Log("create", self); }
void tsl_Object_Unit_Destroy_0(CInstance* self, CInstance*) { Log("destroy", self); }
void tsl_Object_Unit_CleanUp_0(CInstance* self, CInstance*) { Log("cleanup", self); }
void tsl_Object_Unit_Step_0(CInstance* self, CInstance*) { Log("unit_step", self); }
void tsl_Object_Unit_Other_13(CInstance* self, CInstance*) { Log("user3", self); }
void tsl_Object_Unit_Collision_Wall(CInstance* self, CInstance* other) {
    Log("hit", self);
    Log("wall", other);
}
void tsl_Object_Soldier_Step_0(CInstance* self, CInstance*) { Log("soldier_step", self); }

enum Code : int32_t { C_CREATE, C_DESTROY, C_CLEANUP, C_STEP, C_USER3, C_COLLISION, C_SOLDIER_STEP, CODE_COUNT };
const CodeTableEntry s_Code[CODE_COUNT] = {
    {"tsl_Object_Unit_Create_0", tsl_Object_Unit_Create_0},
    {"tsl_Object_Unit_Destroy_0", tsl_Object_Unit_Destroy_0},
    {"tsl_Object_Unit_CleanUp_0", tsl_Object_Unit_CleanUp_0},
    {"tsl_Object_Unit_Step_0", tsl_Object_Unit_Step_0},
    {"tsl_Object_Unit_Other_13", tsl_Object_Unit_Other_13},
    {"tsl_Object_Unit_Collision_Wall", tsl_Object_Unit_Collision_Wall},
    {"tsl_Object_Soldier_Step_0", tsl_Object_Soldier_Step_0},
};

VariableRecord s_Hp = {"hp", 0}, s_Tag = {"tag", 1};
VariableRecord* s_Variables[] = {&s_Hp, &s_Tag, nullptr};
BuiltinReference* s_Builtins[] = {nullptr};

bool SpriteOf(int32_t index, MaskSprite* out) {
    if (index != 0) return false;
    *out = MaskSprite{{0, 0, 15, 15}, 0, 0, 1, false, false};
    return true;
}

bool SpriteInfoOf(int32_t index, SpriteInfo* out) {
    if (index != 0) return false;
    *out = SpriteInfo{1, 16, 16, 0, 0, false};
    return true;
}

int32_t s_NextId = 100000;
int32_t s_Destroyed = 0;

CInstance* CreateInRoom(CRoom* room, float x, float y, int32_t object) {
    auto* inst = new CInstance(x, y, s_NextId++, object, true);
    Instance_AddToIdTable(inst);
    InstanceList_InsertByDepth(&room->active, inst);
    Collision_AddInstance(inst);
    return inst;
}

CObject* MakeObject(int32_t index, const char* name, int32_t parent) {
    auto* object = new CObject(index);
    object->SetName(name);
    object->parentIndex = parent;
    Object_Insert(object);
    return object;
}

bool RoomExists(int32_t r) { return r >= 0 && r < 3; }
int32_t RoomFirst() { return 0; }
int32_t RoomLast() { return 2; }
int32_t RoomPrevious(int32_t r) { return r - 1; }
int32_t RoomNext(int32_t r) { return r + 1; }

}  // namespace

void GameTest::SetUp() {
    g_GameLog.clear();
    s_NextId = 100000;
    s_Destroyed = 0;
    GameGlobals_Reset();
    Builtin_InitVariables();
    Variable_InitGlobalFlags();
    BuiltinTest::SetUp();
    GameLink link{};
    link.globalSlotCount = GAME_SLOT_COUNT;
    link.instanceSlotCount = GAME_SLOT_COUNT;
    link.codeCount = CODE_COUNT;
    link.variables = s_Variables;
    link.builtins = s_Builtins;
    link.codeTable = s_Code;
    link.stackTraceHead = &g_StackTraceHead;
    GameLink_BindBeforeChunks(&link);
    Object_CreateTable();
    CObject* unit = MakeObject(OBJ_UNIT, "Unit", -1);
    unit->SetEvent(EVENT_CREATE, 0, C_CREATE);
    unit->SetEvent(EVENT_DESTROY, 0, C_DESTROY);
    unit->SetEvent(EVENT_CLEANUP, 0, C_CLEANUP);
    unit->SetEvent(EVENT_STEP, 0, C_STEP);
    unit->SetEvent(EVENT_OTHER, 13, C_USER3);
    unit->SetEvent(EVENT_COLLISION, OBJ_WALL, C_COLLISION);
    MakeObject(OBJ_SOLDIER, "Soldier", OBJ_UNIT)->SetEvent(EVENT_STEP, 0, C_SOLDIER_STEP);
    MakeObject(OBJ_WALL, "Wall", -1)->flags |= OBJECT_SOLID;
    Object_SetCount(GAME_OBJECT_COUNT);
    Object_LinkParents();
    GameLink_BindAfterChunks(&link);
    Object_BuildEventLists();

    Commands_InstallServices();
    g_CollisionMaskServices = CollisionMaskServices{};
    g_CollisionMaskServices.sprite = SpriteOf;
    g_ResourceServices.spriteInfo = SpriteInfoOf;
    g_RoomServices = RoomServices{RoomExists, RoomFirst, RoomLast, RoomPrevious, RoomNext,
                                  CreateInRoom, nullptr, nullptr, nullptr, &s_Destroyed};
    room.width = 640;
    room.height = 480;
    g_CurrentRoom = &room;
    g_CurrentRoomIndex = 1;
    g_PendingRoom = -1;
}

void GameTest::TearDown() {
    Instance_DeleteAll();
    room.active = InstanceList{};
    room.deactivated = InstanceList{};
    Collision_ResetTree();
    Collision_DeleteTree();
    TestGame_FreeTables();
    g_RunnerServices = RunnerServices{};
    g_ResourceServices = ResourceServices{};
    g_CollisionServices = CollisionServices{};
    g_CollisionMaskServices = CollisionMaskServices{};
    g_RoomServices = RoomServices{};
    g_GameInfo.collisionTree = false;
    g_CurrentRoom = nullptr;
    g_CurrentRoomIndex = -1;
    g_PendingRoom = -1;
    g_RunState.actionRelative = false;
    BuiltinTest::TearDown();
}

CInstance* GameTest::Make(int32_t object, float x, float y) {
    CInstance* inst = CreateInRoom(&room, x, y, object);
    inst->SetSpriteIndex(0);
    return inst;
}

Held GameTest::Id(const CInstance* inst) const { return Held(static_cast<double>(inst->id)); }
