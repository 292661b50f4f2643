#include <cstring>

#include "TestGame.h"
#include "core/ValueArgs.h"
#include "vm/BuiltinFunction.h"
#include "vm/Code.h"
#include "vm/Services.h"

using CallTest = VmTest;

namespace {

int32_t s_SeenArgc = -1;
RValue s_SeenThird;
std::string s_SeenName;

void F_Probe(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    s_SeenArgc = argc;
    s_SeenThird = args[2];
    s_SeenName = Builtin_CurrentName();
    Value_SetReal(result, 1);
}

int s_Calls = 0;
void F_Count(RValue*, CInstance*, CInstance*, int32_t, RValue*) { ++s_Calls; }

}  // namespace

TEST_F(CallTest, BuiltinsAreCalledByIndexWithTheArgumentsAsGiven) {
    Builtin_AddFunction("probe", F_Probe, 1, 1);
    int32_t index;
    ASSERT_TRUE(Builtin_FindFunction("probe", &index));
    RValue a = Value_Real(1), b = Value_Real(2), c = Value_Real(3);
    RValue result = Value_Real(0);
    Value_SetString(&result, "held");
    RefString* held = result.str;
    ++held->refCount;
    BuiltinCall(nullptr, nullptr, &result, index, &a, &b, &c);
    EXPECT_EQ(s_SeenArgc, 3);
    EXPECT_EQ(s_SeenThird.real, 3);
    EXPECT_EQ(s_SeenName, "probe");
    EXPECT_EQ(result.real, 1);
    EXPECT_EQ(held->refCount, 1);  // the result's old string was released
    RefString_Release(held);
    EXPECT_EQ(g_CurrentBuiltin, nullptr);
}

TEST_F(CallTest, ShortArgumentListsArePaddedWithUndefined) {
    Builtin_AddFunction("probe", F_Probe, 3, 1);
    int32_t index;
    Builtin_FindFunction("probe", &index);
    RValue a = Value_Real(1);
    RValue result = Value_Real(0);
    BuiltinCall(nullptr, nullptr, &result, index, &a);
    EXPECT_EQ(s_SeenArgc, 1);
    EXPECT_EQ(Value_Kind(&s_SeenThird), VALUE_UNDEFINED);
}

TEST_F(CallTest, AnIndexOutsideTheTableIsAnError) {
    RValue result = Value_Real(5);
    BuiltinCall(nullptr, nullptr, &result, -1);
    EXPECT_EQ(Value_Kind(&result), VALUE_UNDEFINED);
    EXPECT_EQ(errors.Only(), "Unable to find built-in function with index -1");
}

TEST_F(CallTest, TheTableGrowsByFiveHundredAndKeepsRecords) {
    const int32_t first = Builtin_FunctionCount();
    std::vector<std::string> names;
    for (int32_t i = first; i <= BUILTIN_FUNCTION_GROWTH; ++i) names.push_back("f" + std::to_string(i));
    for (const std::string& n : names) Builtin_AddFunction(n.c_str(), F_Count, 0, 1);
    EXPECT_EQ(Builtin_FunctionCount(), BUILTIN_FUNCTION_GROWTH + 1);
    const char* name = nullptr;
    Builtin_GetFunction(0, &name, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, "test_sum");
    name = "untouched";
    Builtin_GetFunction(Builtin_FunctionCount(), &name, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, "untouched");
    int32_t id;
    ASSERT_TRUE(Builtin_FindFunction(names.back().c_str(), &id));
    EXPECT_EQ(id, BUILTIN_FUNCTION_GROWTH);
}

TEST_F(CallTest, NamesLongerThanTheRecordAreStillFound) {
    const std::string longName(70, 'n');
    Builtin_AddFunction(longName.c_str(), F_Count, 0, 1);
    int32_t id;
    ASSERT_TRUE(Builtin_FindFunction(longName.c_str(), &id));
    EXPECT_FALSE(Builtin_FindFunction(longName.substr(0, 63).c_str(), &id));
    Builtin_ReplaceFunction(longName.c_str(), F_Probe);
    BuiltinRoutine routine = nullptr;
    Builtin_GetFunction(Builtin_FunctionCount() - 1, nullptr, &routine, nullptr, nullptr);
    EXPECT_EQ(routine, F_Probe);
    EXPECT_FALSE(Builtin_FindFunction("", &id));
    EXPECT_EQ(id, -1);
}

TEST_F(CallTest, ScriptsRunByIndex) {
    RValue a = Value_Real(2), b = Value_Real(5);
    RValue result;
    result.flags = 0;
    ScriptCall(nullptr, nullptr, &result, SCRIPT_ADD_ARGS, &a, &b);
    EXPECT_EQ(result.real, 7);
    ScriptCall(nullptr, nullptr, &result, 99);
    EXPECT_EQ(result.kind, VALUE_REAL);
    EXPECT_EQ(result.real, 0);
    EXPECT_EQ(errors.Only(), "Trying to execute non-existing script.");
}

TEST_F(CallTest, CodeObjectsOfEveryKind) {
    CInstance* inst = Spawn(OBJ_BASE);
    CCode* create = Object_FindByIndex(OBJ_BASE)->GetEvent(EVENT_CREATE, 0)->code;
    RValue result = Value_Real(0);
    EXPECT_TRUE(Code_Execute(inst, inst, create, &result, 0));
    EXPECT_EQ(SlotReal(inst, SLOT_HP), 10);

    g_VmSwitches.executionEnabled = false;
    SetSlotReal(inst, SLOT_HP, 0);
    EXPECT_TRUE(Code_Execute(inst, inst, create, &result, 0));
    EXPECT_EQ(SlotReal(inst, SLOT_HP), 0);
    g_VmSwitches.executionEnabled = true;

    CCode constant(-1, 0);
    constant.kind = CODE_KIND_CONSTANT;
    Value_SetString(&constant.constantValue, "c");
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &constant, &result, 0));
    RValue second = Value_Real(0);
    Code_Execute(nullptr, nullptr, &constant, &second, 0);
    EXPECT_EQ(constant.constantValue.str->refCount, 3);
    Value_Release(&result);
    Value_Release(&second);

    CCode inert(-1, 0);
    inert.kind = 0;
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &inert, &result, 0));
}

TEST_F(CallTest, TheCodeListAndChain) {
    const int32_t before = Code_ChainCount();
    const int32_t at = Code_Add(-1, 0);
    EXPECT_EQ(Code_GetByIndex(at), nullptr);
    const int32_t bound = Code_Add(3, 0);
    ASSERT_NE(Code_GetByIndex(bound), nullptr);
    EXPECT_STREQ(Code_GetByIndex(bound)->name, "tsl_Object_Base_Step_0");
    EXPECT_EQ(Code_ChainCount(), before + 1);
    EXPECT_EQ(Code_GetByIndex(bound + 1), nullptr);
    EXPECT_EQ(Code_GetByIndex(-1), nullptr);
    { CCode unlinked(-1, 0); }
    EXPECT_EQ(Code_ChainCount(), before + 1);
    CCode outside(9999, 0);
    EXPECT_EQ(outside.compiledEntry, nullptr);
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &outside, nullptr, 0));
}

TEST_F(CallTest, AFailedCodeReportsThePendingError) {
    CCode code(3, 0);
    CInstance* inst = Spawn(OBJ_BASE);
    g_ErrorsCaught = true;
    // A handler whose error is caught leaves the pending flag set.
    RValue& counter = Slot(inst, SLOT_COUNTER);
    counter.ptr = nullptr;
    counter.flags = 0;
    counter.kind = VALUE_PTR;
    RValue result = Value_Real(0);
    Value_SetString(&g_ErrorPendingMessage, "In script x:\nbad");
    EXPECT_FALSE(Code_ExecuteOrError(inst, inst, &code, &result, 0));
    EXPECT_STREQ(Value_GetStringText(&result), "ERROR");
    g_ErrorsCaught = false;
    Value_Release(&result);
    Value_SetUndefined(&g_ErrorPendingMessage);
}
