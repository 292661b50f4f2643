// The service stubs' fixed answers and argument checks, the achievement
// cache file, and machine-bound maps.
#include <gtest/gtest.h>

#include "builtins/DsBuiltins.h"
#include "builtins/DsSecureMap.h"
#include "builtins/ServiceBuiltins.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "net/AsyncRequest.h"
#include "support/BuiltinHarness.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "support/FileSandbox.h"

namespace {
class ServiceBuiltinsTest : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        for (int block = 0; block <= 6; ++block) ServiceBuiltins_RegisterBlock(block);
    }
    void TearDown() override {
        Builtin_Clear();
        Achievement_Reset();
        FileSandbox::TearDown();
    }
    ErrorCapture errors;
    ConsoleCapture console;
};

TEST_F(ServiceBuiltinsTest, FixedAnswersAndArgumentChecks) {
    EXPECT_EQ(CallBuiltin("achievement_post", {S("x")}).Real(), 0);
    CallBuiltin("achievement_post", {R(1), R(2)});
    CallBuiltin("ads_move", {R(0), R(0), R(5)});
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Illegal argument count", "Illegal argument type",
                                                           "Illegal advertising slot number"}));
    EXPECT_EQ(CallBuiltin("facebook_status").Text(), "IDLE");
    EXPECT_TRUE(CallBuiltin("facebook_user_id").IsString());
    EXPECT_EQ(CallBuiltin("achievement_available").Real(), 0);
    EXPECT_EQ(CallBuiltin("xboxlive_get_user_count").Real(), -1);
    EXPECT_EQ(CallBuiltin("switch_bnvib_get_sampling_rate", {R(1)}).Real(), -1);
    EXPECT_TRUE(CallBuiltin("clickable_add", {R(0), R(0), R(0), R(0), R(0), R(0)}).IsUndefined());
    const int32_t next = Async_PeekNextId();
    EXPECT_EQ(CallBuiltin("cloud_string_save", {S("data"), S("desc")}).Real(), next);
    EXPECT_EQ(Async_PeekNextId(), next);  // no request is made
    CallBuiltin("winphone_tile_title", {R(3)});
    EXPECT_NE(console.Debug().find("incorrect arguments to winphone_tile_title( title )"), std::string::npos);
}

TEST_F(ServiceBuiltinsTest, TheAchievementCacheIsKeptByteForByte) {
    const uint8_t file[] = {1, 0, 0, 0, 'a', 'c', 'h', 0, 5, 0, 0, 0, 2, 0, 0, 0, 'b', 0, 9, 0, 0, 0};
    Write(Save("playerachievementcache.dat"), std::string(reinterpret_cast<const char*>(file), sizeof file));
    Achievement_Reset();
    Achievement_LoadCache();
    ASSERT_EQ(Achievement_Pending().size(), 2u);
    EXPECT_EQ(Achievement_Pending()[0].name, "ach");
    std::filesystem::remove(Save("playerachievementcache.dat"));
    Achievement_WriteCache();
    EXPECT_EQ(Read(Save("playerachievementcache.dat")), std::string(reinterpret_cast<const char*>(file), sizeof file));
    // A record cut short ends the list.
    Write(Save("playerachievementcache.dat"), std::string(reinterpret_cast<const char*>(file), 14));
    Achievement_Reset();
    Achievement_LoadCache();
    EXPECT_EQ(Achievement_Pending().size(), 1u);
}

class SecureMapTest : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        DS_RegisterFunctions();
        Buffer_RegisterFunctions();
        g_DsSecureMachineId = [] { return std::string("machine-one"); };
    }
    void TearDown() override {
        g_DsSecureMachineId = [] { return std::string("machine-one"); };
        Builtin_Clear();
        Buffer_DeleteAll();
        DS_DestroyAll();
        FileSandbox::TearDown();
    }
    int32_t Map() {
        const int32_t id = DS_MapCreate();
        DS_MapAddString(id, "name", "Ada");
        DS_MapAddReal(id, "gold", 12);
        return id;
    }
    ErrorCapture errors;
};

TEST_F(SecureMapTest, ABoundFileLoadsOnlyOnItsMachine) {
    CallBuiltin("ds_map_secure_save", {R(Map()), S("bound.dat")});
    const std::string text = Read(Save("bound.dat"));
    ASSERT_GT(text.size(), 80u);
    EXPECT_EQ(text.substr(0, 80), DS_SecureCheckText());
    EXPECT_EQ(text.substr(0, 80).find_first_not_of("0123456789abcdef"), std::string::npos);
    const double a = CallBuiltin("ds_map_secure_load", {S("bound.dat")}).Real();
    const double b = CallBuiltin("ds_map_secure_load", {S("bound.dat")}).Real();
    ASSERT_GE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(DS_GetMap(static_cast<int32_t>(b))->Size(), 2);

    g_DsSecureMachineId = [] { return std::string("machine-two"); };
    EXPECT_EQ(CallBuiltin("ds_map_secure_load", {S("bound.dat")}).Real(), -1);
    g_DsSecureMachineId = [] { return std::string("machine-one"); };
    const std::vector<std::string> damaged = {text.substr(0, 40), text.substr(0, 80) + "!!!!", text.substr(0, 80),
                                              (text[0] == '0' ? "1" : "0") + text.substr(1)};
    for (const std::string& d : damaged) {
        Write(Save("bad.dat"), d);
        EXPECT_EQ(CallBuiltin("ds_map_secure_load", {S("bad.dat")}).Real(), -1);
    }
    EXPECT_EQ(CallBuiltin("ds_map_secure_load", {S("missing.dat")}).Real(), -1);
    // An id naming no map still writes a loadable, empty map.
    CallBuiltin("ds_map_secure_save", {R(999), S("empty.dat")});
    const double e = CallBuiltin("ds_map_secure_load", {S("empty.dat")}).Real();
    ASSERT_GE(e, 0);
    EXPECT_EQ(DS_GetMap(static_cast<int32_t>(e))->Size(), 0);
}

TEST_F(SecureMapTest, ABoundBufferRoundTrips) {
    const int32_t buffer = Buffer_Create(1, BUFFER_GROW, 1);
    EXPECT_EQ(CallBuiltin("ds_map_secure_save_buffer", {R(Map()), R(buffer)}).Real(), 0);
    IBuffer* b = Buffer_Get(buffer);
    b->Resize(b->usedSize);
    b->position = 0;
    const double id = CallBuiltin("ds_map_secure_load_buffer", {R(buffer)}).Real();
    ASSERT_GE(id, 0);
    EXPECT_EQ(DS_GetMap(static_cast<int32_t>(id))->Size(), 2);
    EXPECT_EQ(CallBuiltin("ds_map_secure_load_buffer", {R(4321)}).Real(), -1);
    EXPECT_TRUE(errors.Messages().empty());
}
}  // namespace
