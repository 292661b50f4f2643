// Native library calls through the external_* built-ins and the extension
// packages, against a small library the tests build.
#include <gtest/gtest.h>

#include <filesystem>

#include "builtins/ExternalCalls.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "net/AsyncRequest.h"
#include "runner/Extensions.h"
#include "support/BuiltinHarness.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "support/FileSandbox.h"

namespace {
class ExternalCallsTest : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        std::filesystem::copy_file(MARROWEN_TEST_LIBRARY, Game("libmarrowentest.so"));
        ExternalBuiltins_Register();
        g_DllCallsOff = false;
    }
    void TearDown() override {
        DLL_SetTableCapacity(0);
        Extension_Reset();
        Async_DropAll();
        Builtin_Clear();
        DS_DestroyAll();
        g_DllCallsOff = false;
        FileSandbox::TearDown();
    }
    double Call(const char* name, std::vector<RValue> args = {}) {
        Result r = CallBuiltin(name, std::move(args));
        return Value_ToReal(&r.value);
    }
    ErrorCapture errors;
    ConsoleCapture console;
};

TEST_F(ExternalCallsTest, EveryArgumentShapeIsCalled) {
    // A library named as on the system it was made for is found beside the game.
    const double add = Call("external_define", {S("marrowentest.dll"), S("add2"), R(0), R(0), R(2), R(0), R(0)});
    ASSERT_GE(add, 0);
    EXPECT_EQ(Call("external_call", {R(add), R(1.5), R(2)}), 3.5);
    EXPECT_EQ(Call("external_call2", {R(add), S("4"), R(true)}), 5);

    std::vector<RValue> sixteen = {S("marrowentest.dll"), S("sum16"), R(0), R(0), R(16)};
    for (int i = 0; i < 16; ++i) sixteen.push_back(R(0));
    const double sum = Call("external_define", sixteen);
    ASSERT_GE(sum, 0);
    std::vector<RValue> values = {R(sum)};
    for (int i = 1; i <= 16; ++i) values.push_back(R(i));
    EXPECT_EQ(Call("external_call", values), 136);

    const double greet = Call("external_define1", {S("marrowentest.dll"), S("greet"), R(1), R(1)});
    EXPECT_EQ(CallBuiltin("external_call1", {R(greet), S("Ada")}).Text(), "hello Ada");
    const double text4 = Call("external_define4", {S("marrowentest.dll"), S("text4"), R(1), R(1), R(1), R(1), R(0)});
    EXPECT_EQ(Call("external_call4", {R(text4), S("a"), S("bb"), S("ccc"), S("dddd")}), 10);
    const double mixed = Call("external_define2", {S("marrowentest.dll"), S("mixed"), R(0), R(1), R(0)});
    EXPECT_EQ(Call("external_call2", {R(mixed), R(3), S("four")}), 12);
    const double none = Call("external_define0", {S("marrowentest.dll"), S("nothing"), R(0)});
    EXPECT_EQ(Call("external_call0", {R(none)}), 42);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ExternalCallsTest, LimitsAndWrongCounts) {
    std::vector<RValue> seventeen = {S("marrowentest.dll"), S("sum16"), R(0), R(0), R(17)};
    for (int i = 0; i < 17; ++i) seventeen.push_back(R(0));
    EXPECT_EQ(Call("external_define", seventeen), -1);
    EXPECT_EQ(Call("external_define", {S("marrowentest.dll"), S("text4"), R(0), R(0), R(5), R(1), R(1), R(1), R(1), R(1)}), -1);
    EXPECT_EQ(Call("external_define", {S("marrowentest.dll"), S("add2"), R(0)}), -1);
    EXPECT_EQ(Call("external_define2", {S("nosuchlibrary.dll"), S("add2"), R(0), R(0), R(0)}), -1);
    EXPECT_EQ(Call("external_define2", {S("marrowentest.dll"), S("no_such_function"), R(0), R(0), R(0)}), -1);
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"DLL functions can have at most 16 arguments",
                                        "DLL functions with more than 4 arguments cannot have string arguments",
                                        "Wrong number of arguments to external_define()",
                                        "Error defining an external function.", "Error defining an external function."}));
    const double add = Call("external_define2", {S("marrowentest.dll"), S("add2"), R(0), R(0), R(0)});
    EXPECT_EQ(Call("external_call1", {R(add), R(1)}), 0);  // one argument too few: not called
    EXPECT_EQ(Call("external_call", {R(-3)}), -1);
    EXPECT_EQ(Call("external_call", {R(99), R(1)}), 0);
    g_DllCallsOff = true;
    EXPECT_EQ(Call("external_call2", {R(add), R(1), R(2)}), 0);
}

TEST_F(ExternalCallsTest, FreeingALibraryStopsEveryDefinitionOfIt) {
    const double a = Call("external_define2", {S("marrowentest.dll"), S("add2"), R(0), R(0), R(0)});
    const double b = Call("external_define0", {S("marrowentest.dll"), S("nothing"), R(0)});
    EXPECT_EQ(Call("external_call0", {R(b)}), 42);
    Call("external_free", {S("marrowentest.dll")});
    EXPECT_EQ(Call("external_call2", {R(a), R(1), R(2)}), 0);
    EXPECT_EQ(Call("external_call0", {R(b)}), 0);
    Call("external_free", {S("never-defined.dll")});
    // Defining again loads it again.
    const double c = Call("external_define0", {S("marrowentest.dll"), S("nothing"), R(0)});
    EXPECT_EQ(Call("external_call0", {R(c)}), 42);
}

TEST_F(ExternalCallsTest, ALibraryPostsEventsThroughItsCallbacks) {
    const bool none[1] = {};
    ASSERT_GE(DLL_Define("marrowentest.dll", "RegisterCallbacks", 0, 0, none, false), 0);
    const double fire = Call("external_define1", {S("marrowentest.dll"), S("fire"), R(0), R(0)});
    const double map = Call("external_call1", {R(fire), R(7)});
    ASSERT_GE(map, 0);
    HttpLockGuard lock;
    HTTP_REQ_CONTEXT* r = Async_ListHead();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status.load(), ASYNC_COMPLETE);
    CDS_Map* m = DS_GetMap(static_cast<int32_t>(map));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Size(), 2);
}

TEST_F(ExternalCallsTest, LibrariesInTheSaveAreaAreNotLoaded) {
    std::filesystem::copy_file(MARROWEN_TEST_LIBRARY, Save("libsaved.so"));
    EXPECT_EQ(Call("external_define0", {S("saved.dll"), S("nothing"), R(0)}), -1);
}

TEST(ExtensionPackageTest, RecordsResizeAndFindFunctions) {
    CExtensionPackage p;
    p.SetFileCount(2);
    CExtensionFile* first = p.GetFile(0);
    CExtensionFile* second = p.GetFile(1);
    EXPECT_EQ(p.GetFile(2), nullptr);
    first->SetFunctionCount(1);
    second->SetFunctionCount(2);
    EXPECT_EQ(second->GetFunction(2), nullptr);
    EXPECT_EQ(second->GetFunction(1)->argCount, -1);
    EXPECT_EQ(second->GetFunction(1)->resultType, 2);
    Extension_SetText(&first->functions[0]->name, "f");
    Extension_SetText(&second->functions[0]->name, "g");
    Extension_SetText(&second->functions[1]->name, "f");
    second->functions[1]->id = 9;
    EXPECT_EQ(p.FindFunction("g"), second->functions[0]);
    EXPECT_EQ(p.FindFunction("f"), first->functions[0]);
    CExtensionFunction* f = second->GetFunction(0);
    f->SetArgType(16, 1);
    EXPECT_EQ(f->GetArgType(16), 2);
    EXPECT_EQ(f->GetArgType(-1), 2);
    second->SetFunctionCount(1);
    EXPECT_EQ(second->GetFunction(1), nullptr);
    EXPECT_EQ(std::string(p.name).rfind("temp", 0), 0u);
}
}  // namespace
