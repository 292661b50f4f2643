#include "TestGame.h"

#include <cstring>

#include "support/GameTeardown.h"
#include "vm/BuiltinVariable.h"
#include "vm/Constants.h"
#include "vm/GameGlobals.h"
#include "vm/Object.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

std::vector<std::string> g_TestLog;
std::vector<int32_t> g_TestStepOwners;

namespace {

void Log(const char* what, const CInstance* self) {
    g_TestLog.push_back(std::string(what) + ":" + std::to_string(self ? self->id : -1));
}

double SlotOrZero(CInstance* self, int32_t slot) {
    const RValue& v = Slot(self, slot);
    return Value_Kind(&v) == VALUE_UNSET ? 0 : Value_ToReal(const_cast<RValue*>(&v));
}

// ---------------------------------------------------------------- scripts
RValue* tsl_Script_add_args(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_add_args", 1);
    ScriptResult_Begin(result);
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += Value_ToReal(args[i]);
    Value_SetReal(result, sum);
    return result;
}

RValue* tsl_Script_shadowed(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    StackTraceScope trace("tsl_Script_shadowed", 1);
    ScriptResult_Begin(result);
    Value_SetReal(result, 42);
    return result;
}

// ---------------------------------------------------------------- events
void tsl_Object_Base_Create_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Base_Create_0", 1);
    Log("create", self);
    SetSlotReal(self, SLOT_HP, 10);
}

void tsl_Object_Base_Step_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Base_Step_0", 1);
    Log("base_step", self);
    g_TestStepOwners.push_back(g_CurrentEventObject);
    SetSlotReal(self, SLOT_COUNTER, SlotOrZero(self, SLOT_COUNTER) + 1);
}

void tsl_Object_Grandchild_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Grandchild_Step_0", 1);
    Log("grandchild_step", self);
    trace.SetLine(2);
    Event_Inherited(self, other);
}

void tsl_Object_Child_Draw_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Child_Draw_0", 1);
    Log("child_draw", self);
}

void tsl_Object_Other_Collision_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Other_Collision_0", 1);
    Log("collision", self);
    Log("with", other);
}

// User event 0 performs itself again: a runaway recursion.
void tsl_Object_Other_Other_10(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Other_Other_10", 1);
    Log("user0", self);
    Event_Perform(self, other, EVENT_OTHER, 10);
}

void tsl_Object_Base_Other_6(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Base_Other_6", 1);
    Log("no_more_lives", self);
}

void tsl_Object_Base_Other_9(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Base_Other_9", 1);
    Log("no_more_health", self);
}

enum TestCode : int32_t {
    CODE_ADD_ARGS,
    CODE_SHADOWED,
    CODE_BASE_CREATE,
    CODE_BASE_STEP,
    CODE_GRANDCHILD_STEP,
    CODE_CHILD_DRAW,
    CODE_OTHER_COLLISION,
    CODE_OTHER_USER0,
    CODE_BASE_NO_LIVES,
    CODE_BASE_NO_HEALTH,
    TEST_CODE_COUNT
};

const CodeTableEntry s_CodeTable[TEST_CODE_COUNT] = {
    {"tsl_Script_add_args", tsl_Script_add_args},
    {"tsl_Script_shadowed", tsl_Script_shadowed},
    {"tsl_Object_Base_Create_0", tsl_Object_Base_Create_0},
    {"tsl_Object_Base_Step_0", tsl_Object_Base_Step_0},
    {"tsl_Object_Grandchild_Step_0", tsl_Object_Grandchild_Step_0},
    {"tsl_Object_Child_Draw_0", tsl_Object_Child_Draw_0},
    {"tsl_Object_Other_Collision_0", tsl_Object_Other_Collision_0},
    {"tsl_Object_Other_Other_10", tsl_Object_Other_Other_10},
    {"tsl_Object_Base_Other_6", tsl_Object_Base_Other_6},
    {"tsl_Object_Base_Other_9", tsl_Object_Base_Other_9},
};

VariableRecord s_VarHp = {"hp", 0}, s_VarVx = {"vx", 1}, s_VarVy = {"vy", 2}, s_VarCounter = {"counter", 3},
               s_VarTag = {"tag", 4};
VariableRecord* s_Variables[] = {&s_VarHp, &s_VarVx, &s_VarVy, &s_VarCounter, &s_VarTag, &g_VarX, &g_VarScore,
                                 nullptr};
BuiltinReference* s_Builtins[] = {&g_FnTestSum, &g_FnShadowed, nullptr};

// ---------------------------------------------------------------- built-ins and scripts
void F_TestSum(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += Value_ToReal(&args[i]);
    Value_SetReal(result, sum);
}

void F_Shadowed(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Value_SetReal(result, -1); }

bool TestScriptGetCode(int32_t script, int32_t* codeIndex) {
    if (script == SCRIPT_ADD_ARGS) *codeIndex = CODE_ADD_ARGS;
    else if (script == SCRIPT_SHADOWED) *codeIndex = CODE_SHADOWED;
    else return false;
    return true;
}

int32_t TestScriptFindByName(const char* name) {
    if (std::strcmp(name, "add_args") == 0) return SCRIPT_ADD_ARGS;
    if (std::strcmp(name, "shadowed") == 0) return SCRIPT_SHADOWED;
    return -1;
}

CObject* MakeObject(int32_t index, const char* name, int32_t parent) {
    auto* object = new CObject(index);
    object->SetName(name);
    object->parentIndex = parent;
    Object_Insert(object);
    return object;
}

}  // namespace

VariableRecord g_VarX = {"x", -1};
VariableRecord g_VarScore = {"score", -1};
BuiltinReference g_FnTestSum = {"test_sum", -1};
BuiltinReference g_FnShadowed = {"shadowed", -1};

GameLink* TestGame_Fill(GameLink* link) {
    *link = GameLink{};
    link->globalSlotCount = TEST_SLOT_COUNT;
    link->instanceSlotCount = TEST_SLOT_COUNT;
    link->codeCount = TEST_CODE_COUNT;
    link->variables = s_Variables;
    link->builtins = s_Builtins;
    link->codeTable = s_CodeTable;
    link->stackTraceHead = &g_StackTraceHead;
    return link;
}

void VmTest::SetUp() {
    g_TestLog.clear();
    g_GameInfo.formatVersion = 17;
    g_VarX.id = g_VarScore.id = g_FnTestSum.id = g_FnShadowed.id = -1;
    GameGlobals_Reset();
    Builtin_InitVariables();
    Variable_InitGlobalFlags();
    Builtin_AddFunction("test_sum", F_TestSum, -1, 1);
    Builtin_AddFunction("shadowed", F_Shadowed, 0, 1);
    g_RunnerServices.scriptGetCode = TestScriptGetCode;
    g_RunnerServices.scriptFindByName = TestScriptFindByName;

    GameLink link;
    TestGame_Fill(&link);
    GameLink_BindBeforeChunks(&link);
    Object_CreateTable();
    CObject* base = MakeObject(OBJ_BASE, "Base", -1);
    base->SetEvent(EVENT_CREATE, 0, CODE_BASE_CREATE);
    base->SetEvent(EVENT_STEP, 0, CODE_BASE_STEP);
    base->SetEvent(EVENT_OTHER, 6, CODE_BASE_NO_LIVES);
    base->SetEvent(EVENT_OTHER, 9, CODE_BASE_NO_HEALTH);
    MakeObject(OBJ_CHILD, "Child", OBJ_BASE)->SetEvent(EVENT_DRAW, 0, CODE_CHILD_DRAW);
    MakeObject(OBJ_GRANDCHILD, "Grandchild", OBJ_CHILD)->SetEvent(EVENT_STEP, 0, CODE_GRANDCHILD_STEP);
    MakeObject(OBJ_WALL, "Wall", -1);
    CObject* other = MakeObject(OBJ_OTHER, "Other", -1);
    other->SetEvent(EVENT_COLLISION, OBJ_BASE, CODE_OTHER_COLLISION);
    other->SetEvent(EVENT_OTHER, 10, CODE_OTHER_USER0);
    Object_SetCount(TEST_OBJECT_COUNT);
    Object_LinkParents();
    GameLink_BindAfterChunks(&link);
    Object_BuildEventLists();

    room.width = 640;
    room.height = 480;
    room.speed = 30;
    g_CurrentRoom = &room;
    g_CurrentRoomIndex = 0;
    g_PendingRoom = -1;
}

void VmTest::TearDown() {
    Instance_DeleteAll();
    room.active = InstanceList{};
    room.deactivated = InstanceList{};
    if (room.caption) Memory_Free(room.caption);
    room.caption = nullptr;
    TestGame_FreeTables();
    Builtin_Clear();
    g_RunnerServices = RunnerServices{};
    g_ResourceServices = ResourceServices{};
    g_GraphicsServices = GraphicsServices{};
    g_InputServices = InputServices{};
    g_PhysicsServices = PhysicsServices{};
    g_CollisionServices = CollisionServices{};
    g_ScriptServices = ScriptServices{};
    g_GameInfo.version2 = false;
    g_GameInfo.formatVersion = 0;
    g_GameInfo.collisionTree = false;
    g_CurrentRoom = nullptr;
    g_CurrentRoomIndex = -1;
    g_PendingRoom = -1;
    g_EventRecursionDepth = 0;
    g_ErrorPending = false;
}

CInstance* VmTest::Spawn(int32_t object, float x, float y) {
    auto* inst = new CInstance(x, y, nextId++, object, true);
    Instance_AddToIdTable(inst);
    InstanceList_InsertByDepth(&room.active, inst);
    return inst;
}
