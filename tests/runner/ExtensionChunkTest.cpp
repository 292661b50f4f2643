// The EXTN chunk read into extension packages, their functions defined from
// the library beside the game, called by id, and their initialisation and
// finalisation functions.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixtures.h"
#include "builtins/ExternalCalls.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "runner/Extensions.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "support/FileSandbox.h"

namespace {
GameDescription WithExtensions() {
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    ExtensionDesc skipped;
    skipped.name = "ZuvoGames";
    skipped.files.resize(1);
    skipped.files[0].name = "marrowentest.dll";
    skipped.files[0].functions.push_back({"hidden", "nothing", 1, 2, 0, {}});
    ExtensionDesc e;
    e.name = "Presence";
    ExtensionFileDesc file;
    file.name = "marrowentest.dll";
    file.initName = "ext_init";
    file.finalName = "ext_final";
    file.functions.push_back({"presence_add", "add2", 3, 2, 0, {2, 2}});
    file.functions.push_back({"ext_init", "ext_init", 0, 2, 0, {}});
    file.functions.push_back({"ext_final", "ext_final", 1, 2, 0, {}});
    file.functions.push_back({"presence_state", "ext_state", 2, 2, 0, {}});
    file.functions.push_back({"presence_greet", "greet", 5, 1, 1, {1}});
    e.files.push_back(file);
    d.extensions = {skipped, e};
    return d;
}

class ExtensionChunkTest : public FileSandbox {
protected:
    void TearDown() override {
        Extension_Reset();
        DLL_SetTableCapacity(0);
        FileSandbox::TearDown();
    }
    double CallReal(int32_t id, std::vector<RValue> args = {}) {
        RValue result = Value_Undefined();
        EXPECT_TRUE(Extension_CallFunction(id, static_cast<int32_t>(args.size()), args.data(), &result));
        const double d = result.real;
        Value_Release(&result);
        return d;
    }
    ErrorCapture errors;
};

TEST_F(ExtensionChunkTest, PackagesAreDefinedCalledAndStarted) {
    std::filesystem::copy_file(MARROWEN_TEST_LIBRARY, Game("libmarrowentest.so"));
    FixtureImage f = Fixture_Build(WithExtensions());
    Extension_LoadChunk(f.Body("EXTN"));
    ASSERT_EQ(Extension_PackageCount(), 2);
    EXPECT_STREQ(Extension_GetPackage(1)->GetFile(0)->initFunction, "ext_init");
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_GetPackage(0), nullptr);  // the engine maker's own package is dropped
    EXPECT_EQ(Extension_FindFunctionId("hidden"), -1);
    EXPECT_EQ(Extension_MaxId(), 5);
    const int32_t add = Extension_FindFunctionId("presence_add");
    EXPECT_EQ(add, 3);
    EXPECT_EQ(CallReal(add, {Value_Real(2), Value_Real(5)}), 7);
    RValue name;
    Value_MakeString(&name, "you");
    RValue result = Value_Undefined();
    Extension_CallFunction(5, 1, &name, &result);
    EXPECT_STREQ(Value_GetStringText(&result), "hello you");
    Value_Release(&result);
    Value_Release(&name);
    EXPECT_TRUE(Extension_RunInitFunctions());
    EXPECT_EQ(CallReal(2), 1);
    EXPECT_TRUE(Extension_RunFinalFunctions());
    EXPECT_EQ(CallReal(2), 11);
    RValue none = Value_Undefined();
    EXPECT_FALSE(Extension_CallFunction(4, 0, nullptr, &none));  // no function has id 4
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ExtensionChunkTest, AMissingInitialisationFunctionStopsTheStart) {
    GameDescription d = WithExtensions();
    d.extensions[1].files[0].initName = "not_there";
    FixtureImage f = Fixture_Build(d);
    Extension_LoadChunk(f.Body("EXTN"));
    Extension_Prepare();
    ConsoleCapture console;
    EXPECT_FALSE(Extension_RunInitFunctions());
    EXPECT_NE(console.Output().find("Could not locate initialization function not_there"), std::string::npos);
}

TEST_F(ExtensionChunkTest, RecordsPointingOutsideTheChunkAreRefused) {
    FixtureImage f = Fixture_Build(WithExtensions());
    const uint32_t body = f.Chunk("EXTN");
    f.Put(body + 4, f.U32(body - 4) + body + 64);  // the first package past the chunk's end
    EXPECT_THROW(Extension_LoadChunk(f.Body("EXTN")), DataFileError);
    FixtureImage g = Fixture_Build(WithExtensions());
    g.Put(g.Chunk("EXTN"), 0x40000000);  // a package count no chunk can hold
    EXPECT_THROW(Extension_LoadChunk(g.Body("EXTN")), DataFileError);

    GameDescription empty;
    empty.rooms.resize(1);
    empty.rooms[0].name = "r";
    FixtureImage h = Fixture_Build(empty);
    Extension_LoadChunk(h.Body("EXTN"));
    EXPECT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_MaxId(), 0);
    RValue none = Value_Undefined();
    EXPECT_FALSE(Extension_CallFunction(0, 0, nullptr, &none));
}
}  // namespace
