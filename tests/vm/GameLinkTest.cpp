#include "TestGame.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/VariableNames.h"

using GameLinkTest = VmTest;

TEST_F(GameLinkTest, RecordsAreBoundToVariableAndCallIds) {
    EXPECT_EQ(g_VarX.id, Builtin_FindVariable("x"));
    EXPECT_LT(g_VarX.id, VARIABLE_BUILTIN_LIMIT);
    EXPECT_EQ(g_VarScore.id, Builtin_FindVariable("score"));
    EXPECT_EQ(Variable_FindOrAddId("counter"), VARIABLE_SLOT_BASE + SLOT_COUNTER);
    int32_t id;
    ASSERT_TRUE(Builtin_FindFunction("test_sum", &id));
    EXPECT_EQ(g_FnTestSum.id, id);
    // A built-in whose name the game also gives a script resolves to the script.
    EXPECT_EQ(g_FnShadowed.id, CALL_ID_SCRIPT_BASE + SCRIPT_SHADOWED);
}

TEST_F(GameLinkTest, InstanceAndGlobalNamesFollowTheSlotOrder) {
    EXPECT_EQ(Variable_FindInstanceSlot("vy"), SLOT_VY);
    EXPECT_EQ(Variable_FindGlobalSlot("tag"), SLOT_TAG);
    EXPECT_STREQ(Variable_GetName(nullptr, SCOPE_INSTANCE, VARIABLE_SLOT_BASE + SLOT_HP), "hp");
    EXPECT_STREQ(Variable_GetName(nullptr, SCOPE_INSTANCE, g_VarX.id), "x");
    ASSERT_NE(g_GlobalObject, nullptr);
    EXPECT_EQ(g_GlobalObject->generation, 3);
    EXPECT_EQ(g_GlobalObject->slotCount, TEST_SLOT_COUNT);
}

TEST_F(GameLinkTest, CodeObjectsBindToTheCodeTableByIndex) {
    const CObject* base = Object_FindByIndex(OBJ_BASE);
    const CEvent* step = base->GetEvent(EVENT_STEP, 0);
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->code->name, "tsl_Object_Base_Step_0");
    EXPECT_EQ(step->code->codeIndex, 3);
}
