#include <cstring>

#include "TestGame.h"
#include "vm/Constants.h"
#include "vm/Services.h"

using ConstantsTest = VmTest;

namespace {

int32_t SpriteNamedRed(const char* name) { return std::strcmp(name, "c_red") == 0 ? 12 : -1; }

double Find(const char* name, bool* found = nullptr) {
    RValue out = Value_Real(0);
    const bool ok = Constant_Find(name, &out);
    if (found) *found = ok;
    const double d = Value_Kind(&out) == VALUE_REAL ? out.real : -999;
    Value_Release(&out);
    return d;
}

}  // namespace

TEST_F(ConstantsTest, TheBuiltinTableHasItsCountPerProjectKind) {
    const struct {
        bool version2, externalCallsOff;
        int32_t count;
    } cases[] = {{false, false, 480}, {true, false, 514}, {false, true, 478}, {true, true, 512}};
    for (const auto& c : cases) {
        g_GameInfo.version2 = c.version2;
        g_GameInfo.externalCallsOff = c.externalCallsOff;
        Constant_RegisterBuiltins();
        EXPECT_EQ(Constant_Count(), c.count) << c.version2 << c.externalCallsOff;
        EXPECT_EQ(Constant_Lookup("os_psp") != nullptr, !c.version2);
        EXPECT_EQ(Constant_Lookup("ev_pre_create") != nullptr, c.version2);
        Constant_FreeAll();
    }
    g_GameInfo.externalCallsOff = false;
}

TEST_F(ConstantsTest, LookupIgnoresCaseAndFindDoesNot) {
    Constant_RegisterBuiltins();
    ASSERT_NE(Constant_Lookup("C_RED"), nullptr);
    EXPECT_EQ(Constant_Lookup("C_RED")->real, 255);
    bool found = true;
    EXPECT_EQ(Find("C_RED", &found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(Find("vk_f12"), 123);
    EXPECT_EQ(Find("gp_axisrv"), 32788);
    EXPECT_EQ(Find("ev_joystick2_button8"), 43);
    EXPECT_EQ(Find("ugc_match_ControllerBindings"), 11);
    EXPECT_EQ(Find("pi"), 3.1415927410125732);
}

TEST_F(ConstantsTest, ResourcesComeBeforeConstantsAndLaterEntriesWin) {
    Constant_RegisterBuiltins();
    g_ResourceServices.findByName[RESOURCE_SPRITE] = SpriteNamedRed;
    EXPECT_EQ(Find("c_red"), 12);
    EXPECT_EQ(Find("Child"), OBJ_CHILD);
    EXPECT_EQ(Find("add_args"), SCRIPT_ADD_ARGS);
    Constant_AddReal("c_white", 1);
    EXPECT_EQ(Find("c_white"), 1);
    EXPECT_EQ(Constant_Lookup("c_white")->real, 1);
}

TEST_F(ConstantsTest, DefinitionNamesAreTrimmedAndChecked) {
    for (const char* valid : {"a", "_a1", "Zed_9"}) EXPECT_TRUE(Constant_IsValidName(valid)) << valid;
    for (const char* invalid : {"", "1a", "a-b", "a b"}) EXPECT_FALSE(Constant_IsValidName(invalid)) << invalid;
    EXPECT_TRUE(Constant_AddDefinition("  MAX_HP \t", "250"));
    EXPECT_EQ(Find("MAX_HP"), 250);
    EXPECT_TRUE(Constant_AddDefinition("GREETING", "hello"));
    ASSERT_NE(Constant_Lookup("greeting"), nullptr);
    EXPECT_STREQ(Value_GetStringText(Constant_Lookup("greeting")), "hello");
    const char* names[] = {"ok", "9bad", "never"};
    const char* values[] = {"1", "2", "3"};
    EXPECT_FALSE(Constant_AddOptionConstants(names, values, 3));
    EXPECT_NE(Constant_Lookup("ok"), nullptr);
    EXPECT_EQ(Constant_Lookup("never"), nullptr);
    EXPECT_EQ(errors.Only(), "Constant name 9bad  is not valid.");
}
