#include "TestGame.h"
#include "vm/BuiltinVariable.h"
#include "vm/VariableNames.h"

using VariableTest = VmTest;

namespace {

RValue Real(double d) { return Value_Real(d); }

double ReadSlot(CInstance* inst, int32_t slot) { return SlotReal(inst, slot); }

}  // namespace

TEST_F(VariableTest, ByIdReadsBuiltinsAndSlots) {
    CInstance* inst = Spawn(OBJ_WALL, 12, 0);
    RValue out = Real(0);
    ASSERT_TRUE(Variable_GetByIndex(inst, g_VarX.id, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 12);
    RValue v = Real(5);
    EXPECT_TRUE(Variable_SetByIndex(inst, VARIABLE_SLOT_BASE + SLOT_VX, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(ReadSlot(inst, SLOT_VX), 5);
    EXPECT_TRUE(Variable_SetByIndex(inst, VARIABLE_SLOT_BASE + SLOT_VX, Array_Index(1, 2), &v));
    ASSERT_TRUE(Variable_GetByIndex(inst, VARIABLE_SLOT_BASE + SLOT_VX, Array_Index(1, 2), &out));
    EXPECT_EQ(out.real, 5);
    // A slot never written reads as unset, successfully.
    ASSERT_TRUE(Variable_GetByIndex(inst, VARIABLE_SLOT_BASE + SLOT_TAG, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(Value_Kind(&out), VALUE_UNSET);
    Value_Release(&out);
}

TEST_F(VariableTest, ReadOnlyBuiltinsAndObjectsWithoutSlots) {
    CInstance* inst = Spawn(OBJ_WALL);
    RValue v = Real(3);
    EXPECT_FALSE(Variable_SetByIndex(inst, Builtin_FindVariable("id"), ARRAY_INDEX_NONE, &v));
    ZVObjectBase* empty = ZVObject_Alloc(0, VALUE_UNSET, false);
    EXPECT_TRUE(Variable_SetByIndex(empty, VARIABLE_SLOT_BASE + 1, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(empty->FindMapSlot(1), nullptr);
    RValue out = Real(-1);
    EXPECT_FALSE(Variable_GetByIndex(empty, VARIABLE_SLOT_BASE + 1, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, -1);
    ZVObject_Dispose(empty);
    // Ids outside both ranges and instance variables of something that is
    // not an instance read and write nothing.
    EXPECT_FALSE(Variable_GetByIndex(inst, 50000, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(Variable_GetByIndex(inst, -1, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(Variable_SetByIndex(inst, 9999, ARRAY_INDEX_NONE, &v));
    EXPECT_FALSE(Variable_GetByIndex(g_GlobalObject, g_VarX.id, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(Variable_SetByIndex(nullptr, g_VarX.id, ARRAY_INDEX_NONE, &v));
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(VariableTest, ReadsOnTargetsFindTheFirstLiveInstance) {
    CInstance* marked = Spawn(OBJ_WALL, 1, 0);
    marked->marked = 1;
    RValue out = Real(0);
    EXPECT_FALSE(Variable_GetByIndexOnTarget(TARGET_ALL, g_VarX.id, ARRAY_INDEX_NONE, &out));
    EXPECT_TRUE(g_VariableTargetNotFound);
    CInstance* off = Spawn(OBJ_WALL, 2, 0);
    off->deactivated = 1;
    EXPECT_TRUE(Variable_GetByIndexOnTarget(off->id, g_VarX.id, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 2);
    EXPECT_FALSE(g_VariableTargetNotFound);
    EXPECT_FALSE(Variable_GetByIndexOnTarget(OBJ_WALL, g_VarX.id, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(Variable_GetByIndexOnTarget(marked->id, g_VarX.id, ARRAY_INDEX_NONE, &out));
    Spawn(OBJ_GRANDCHILD, 3, 0);
    EXPECT_TRUE(Variable_GetByIndexOnTarget(OBJ_BASE, g_VarX.id, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 3);
    EXPECT_FALSE(Variable_GetOnTarget(TARGET_NOONE, SLOT_HP, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 3);
}

TEST_F(VariableTest, WritesByIdReachDescendantsAndActivatedInstances) {
    CInstance* child = Spawn(OBJ_CHILD);
    CInstance* activated = Spawn(OBJ_BASE);
    ObjectList_LeaveAll(activated);  // activated this step: only in the activation array
    InstanceArray_AddUnique(&g_ActivationArray, activated);
    RValue v = Real(9);
    EXPECT_TRUE(Variable_SetByIndexOnTarget(OBJ_BASE, VARIABLE_SLOT_BASE + SLOT_HP, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(ReadSlot(child, SLOT_HP), 9);
    EXPECT_EQ(ReadSlot(activated, SLOT_HP), 9);
    RValue w = Real(4);
    EXPECT_TRUE(Variable_SetOnTarget(OBJ_BASE, SLOT_HP, ARRAY_INDEX_NONE, &w));
    EXPECT_EQ(ReadSlot(child, SLOT_HP), 4);
    EXPECT_EQ(ReadSlot(activated, SLOT_HP), 9);
}

TEST_F(VariableTest, AChangeToAChildIsSeenByTheByIdWriteOnly) {
    CInstance* inst = Spawn(OBJ_WALL);
    inst->ChangeObject(OBJ_CHILD);
    RValue v = Real(1);
    EXPECT_TRUE(Variable_SetByIndexOnTarget(OBJ_BASE, VARIABLE_SLOT_BASE + SLOT_VX, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(ReadSlot(inst, SLOT_VX), 1);
    RValue w = Real(2);
    Variable_SetOnTarget(OBJ_BASE, SLOT_VX, ARRAY_INDEX_NONE, &w);
    EXPECT_EQ(ReadSlot(inst, SLOT_VX), 1);
}

TEST_F(VariableTest, WritesToMissingTargetsReportOrStaySilent) {
    RValue v = Real(1);
    EXPECT_FALSE(Variable_SetByIndexOnTarget(TARGET_ALL, g_VarX.id, ARRAY_INDEX_NONE, &v));
    EXPECT_FALSE(Variable_SetByIndexOnTarget(OBJ_WALL, g_VarX.id, ARRAY_INDEX_NONE, &v));
    EXPECT_FALSE(Variable_SetByIndexOnTarget(77, g_VarX.id, ARRAY_INDEX_NONE, &v));
    EXPECT_FALSE(Variable_SetByIndexOnTarget(123456, g_VarX.id, ARRAY_INDEX_NONE, &v));
    EXPECT_FALSE(Variable_SetByIndexOnTarget(TARGET_NOONE, g_VarX.id, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{
                                     "Unable to find any instance for object index '-3'",
                                     "Unable to find any instance for object index '3' name 'Wall'",
                                     "Unable to find any instance for object index '77' name '(null)'",
                                     "Unable to find any instance for object index '123456'",
                                 }));
    errors.Clear();
    EXPECT_TRUE(Variable_SetOnTarget(TARGET_ALL, SLOT_HP, ARRAY_INDEX_NONE, &v));
    EXPECT_TRUE(Variable_SetOnTarget(123456, SLOT_HP, ARRAY_INDEX_NONE, &v));
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(VariableTest, TargetObjectNames) {
    EXPECT_STREQ(Variable_GetTargetObjectName(TARGET_ALL), "<unknown_object>");
    CInstance* inst = Spawn(OBJ_CHILD);
    EXPECT_STREQ(Variable_GetTargetObjectName(TARGET_ALL), "Child");
    EXPECT_STREQ(Variable_GetTargetObjectName(inst->id), "Child");
    EXPECT_STREQ(Variable_GetTargetObjectName(OBJ_WALL), "Wall");
    EXPECT_STREQ(Variable_GetTargetObjectName(TARGET_NOONE), "<unknown_object>");
}

TEST_F(VariableTest, GlobalsKeepTheirFlagsAndUnsetBuiltinNamesReadAsFunctions) {
    RValue v = Real(8);
    Variable_SetGlobal(VARIABLE_SLOT_BASE + SLOT_HP, ARRAY_INDEX_NONE, &v);
    RValue* cell = g_GlobalObject->Slot(SLOT_HP);
    EXPECT_EQ(cell->flags, PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
    cell->flags = PROPERTY_WRITABLE;
    Variable_SetGlobal(VARIABLE_SLOT_BASE + SLOT_HP, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(cell->flags, PROPERTY_WRITABLE);

    const int32_t id = Variable_Register("test_sum", SCOPE_GLOBAL, 40);
    RValue out = Real(0);
    ASSERT_TRUE(Variable_GetGlobal(id, ARRAY_INDEX_NONE, &out));
    ASSERT_EQ(Value_Kind(&out), VALUE_OBJECT);
    auto* function = static_cast<CScriptRef*>(out.obj);
    EXPECT_EQ(function->objectKind, OBJECT_KIND_FUNCTION);
    EXPECT_NE(function->nativeRoutine, nullptr);
    ZVObject_Dispose(function);
}

TEST_F(VariableTest, ScopeChainDeleteHonoursConfigurable) {
    RValue v = Real(1);
    Variable_SetOnScopeChain(VARIABLE_SLOT_BASE + SLOT_VX, ARRAY_INDEX_NONE, &v);
    g_GlobalObject->Slot(SLOT_VX)->flags = PROPERTY_WRITABLE;
    EXPECT_FALSE(Variable_DeleteOnScopeChain(VARIABLE_SLOT_BASE + SLOT_VX, ARRAY_INDEX_NONE));
    EXPECT_EQ(g_GlobalObject->Slot(SLOT_VX)->real, 1);
    EXPECT_TRUE(Variable_DeleteOnScopeChain(VARIABLE_SLOT_BASE + SLOT_VY, ARRAY_INDEX_NONE));
    RValue out = Real(0);
    Variable_GetOnScopeChain(VARIABLE_SLOT_BASE + SLOT_VX, ARRAY_INDEX_NONE, &out);
    EXPECT_EQ(out.real, 1);
}

TEST_F(VariableTest, TheTableHoldsAtMostFiveHundredVariables) {
    std::vector<std::string> names;
    for (int32_t i = Builtin_VariableCount(); i < BUILTIN_VARIABLE_MAX + 1; ++i) names.push_back("extra" + std::to_string(i));
    for (const std::string& n : names) Builtin_AddVariable(n.c_str(), nullptr, nullptr);
    EXPECT_EQ(Builtin_VariableCount(), BUILTIN_VARIABLE_MAX);
    EXPECT_EQ(Builtin_FindVariable(names.back().c_str()), -1);
    EXPECT_STREQ(Builtin_GetVariableName(BUILTIN_VARIABLE_MAX), "<unknown built-in variable>");
}

TEST_F(VariableTest, NameRegistries) {
    const int32_t id = Variable_FindOrAddUser("brand_new");
    EXPECT_EQ(Variable_FindOrAddUser("brand_new"), id);
    EXPECT_EQ(Variable_Register("room_speed", SCOPE_ANY, 0), Builtin_FindVariable("room_speed"));
    EXPECT_EQ(Variable_Register("vx", SCOPE_ANY, 0), VARIABLE_SLOT_BASE + SLOT_VX);
    EXPECT_STREQ(Variable_GetUserName("tsl_Script_none", SCOPE_LOCAL, VARIABLE_SLOT_BASE), "<unknown variable>");
    const char* locals[] = {"i", "j"};
    Variable_AddScriptLocals("tsl_Script_loop", 2, locals);
    EXPECT_STREQ(Variable_GetUserName("tsl_Script_loop", SCOPE_LOCAL, VARIABLE_SLOT_BASE + 1), "j");
    EXPECT_EQ(Variable_FindIdByName("hp", DEBUG_SCOPE_INSTANCE), VARIABLE_SLOT_BASE + SLOT_HP);
    EXPECT_EQ(Variable_FindIdByName("nothing_of_the_kind", DEBUG_SCOPE_ANY), -1);
    const int32_t slot = Variable_FindOrAddSlot(Spawn(OBJ_WALL), "added_later");
    EXPECT_EQ(Variable_FindInstanceSlot("added_later"), slot);
}

// Instance names are looked up through a cache keyed by the caller's text
// pointer: one buffer holding one name after another, and a table reset
// under it, still find each name's own slot.
TEST_F(VariableTest, ANameBufferReusedForAnotherNameFindsThatName) {
    CInstance* inst = Spawn(OBJ_WALL);
    const int32_t first = Variable_FindOrAddSlot(inst, "reused_first");
    const int32_t second = Variable_FindOrAddSlot(inst, "reused_second");
    char buffer[32];
    for (int round = 0; round < 2; ++round) {
        std::snprintf(buffer, sizeof buffer, "%s", "reused_first");
        EXPECT_EQ(Variable_FindInstanceSlot(buffer), first);
        std::snprintf(buffer, sizeof buffer, "%s", "reused_second");
        EXPECT_EQ(Variable_FindInstanceSlot(buffer), second);
        std::snprintf(buffer, sizeof buffer, "%s", "reused_none");
        EXPECT_EQ(Variable_FindInstanceSlot(buffer), -1);
    }
    std::snprintf(buffer, sizeof buffer, "%s", "reused_first");
    EXPECT_EQ(Variable_FindInstanceSlot(buffer), first);
    Variable_ResetNames(0, 0);
    EXPECT_EQ(Variable_FindInstanceSlot(buffer), -1);
}
