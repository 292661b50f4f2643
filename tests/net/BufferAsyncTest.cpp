// The buffer built-ins' table rules and the asynchronous saves and loads
// with their group events.
#include <gtest/gtest.h>

#include "AsyncTestUtil.h"
#include "buffers/AsyncSaveLoad.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "support/BuiltinHarness.h"
#include "support/ErrorCapture.h"
#include "support/FileSandbox.h"

namespace {
class BufferAsyncTest : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Buffer_RegisterFunctions();
        CaughtEvents().clear();
        g_AsyncPerformEvent = CatchEvent;
        SaveLoad_Reset();
    }
    void TearDown() override {
        Async_DropAll();
        SaveLoad_Reset();
        Buffer_DeleteAll();
        Builtin_Clear();
        FileSandbox::TearDown();
    }
    double Call(const char* name, std::vector<RValue> args = {}) {
        Result r = CallBuiltin(name, std::move(args));
        return Value_ToReal(&r.value);
    }
    int32_t Filled(const std::string& bytes) {
        const int32_t id = static_cast<int32_t>(Call("buffer_create", {R(static_cast<double>(bytes.size())), R(1), R(1)}));
        std::memcpy(Buffer_Get(id)->data, bytes.data(), bytes.size());
        Buffer_Get(id)->usedSize = static_cast<int32_t>(bytes.size());
        return id;
    }
    ErrorCapture errors;
};

TEST_F(BufferAsyncTest, IdsAreReusedAndTheTableDoubles) {
    const double a = Call("buffer_create", {R(8), R(1), R(1)});
    Call("buffer_create", {R(8), R(1), R(1)});
    Call("buffer_create", {R(8), R(1), R(1)});
    Call("buffer_delete", {R(a)});
    EXPECT_EQ(Call("buffer_create", {R(8), R(1), R(1)}), a);
    EXPECT_EQ(Call("buffer_create", {R(8), R(1), R(1024)}), a + 3);
    EXPECT_EQ(Call("buffer_get_alignment", {R(a + 3)}), 1);
    EXPECT_EQ(Call("buffer_create", {R(8), R(1), R(1025)}), -1);
    EXPECT_EQ(Call("buffer_create", {R(0), R(1), R(1)}), -1);
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"buffer_create: Illegal alignment size 1025",
                                                           "buffer_create: Illegal size 0"}));
    Call("buffer_delete", {R(999)});  // silent
}

TEST_F(BufferAsyncTest, ReadsPastTheEndAndQuietQueries) {
    const double b = Call("buffer_create", {R(2), R(0), R(1)});
    Call("buffer_write", {R(b), R(BUFFER_U16), R(513)});
    Call("buffer_seek", {R(b), R(0), R(0)});
    EXPECT_EQ(Call("buffer_read", {R(b), R(BUFFER_U16)}), 513);
    EXPECT_EQ(Call("buffer_read", {R(b), R(BUFFER_U16)}), 0);
    EXPECT_EQ(errors.Only(), "Attempting to read from outside the buffer, returning 0");
    errors.Clear();
    RValue array = Value_Undefined();
    array.kind = VALUE_ARRAY;
    array.arr = nullptr;
    EXPECT_EQ(Call("buffer_get_type", {array}), -1);
    EXPECT_EQ(CallBuiltin("buffer_exists", {R(b)}).value.kind, VALUE_BOOL);
    EXPECT_EQ(Call("buffer_get_type", {R(12345)}), -1);
    EXPECT_TRUE(errors.Messages().empty());
    Call("buffer_tell", {R(12345)});
    EXPECT_EQ(errors.Only(), "Illegal Buffer Index 12345");
}

TEST_F(BufferAsyncTest, ASaveRequestPostsItsEventWithStatusOne) {
    const int32_t b = Filled("hello");
    const double id = Call("buffer_save_async", {R(b), S("one.dat"), R(0), R(5)});
    EXPECT_GE(id, 0);
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 72);
    EXPECT_EQ(events[0].Real("id"), id);
    EXPECT_EQ(events[0].Real("status"), 1);
    EXPECT_EQ(events[0].Real("error"), 0);
    EXPECT_EQ(Read(Save("default/one.dat")), "hello");
}

TEST_F(BufferAsyncTest, AGroupSavesTogetherAndLoadsBack) {
    Call("buffer_async_group_begin", {S("slot1")});
    const int32_t a = Filled("alpha"), c = Filled("gamma");
    EXPECT_EQ(Call("buffer_save_async", {R(a), S("a.dat"), R(0), R(5)}), -1);
    EXPECT_EQ(Call("buffer_save_async", {R(c), S("c.dat"), R(0), R(99)}), -1);  // the size stays inside the buffer
    EXPECT_EQ(Call("buffer_async_group_option", {S("subtitle"), S("Saving")}), 1);
    EXPECT_EQ(Call("buffer_async_group_option", {S("saveslotsize"), R(3)}), 0);
    const double id = Call("buffer_async_group_end");
    EXPECT_GE(id, 0);
    ASSERT_EQ(Pump(1).size(), 1u);
    EXPECT_EQ(Read(Save("slot1/a.dat")), "alpha");
    EXPECT_EQ(Read(Save("slot1/c.dat")), "gamma");

    const double into = Call("buffer_create", {R(1), R(BUFFER_GROW), R(1)});
    Call("buffer_async_group_begin", {S("slot1")});
    Call("buffer_load_async", {R(into), S("a.dat"), R(0), R(-1)});
    Call("buffer_load_async", {R(into), S("c.dat"), R(5), R(-1)});
    Call("buffer_async_group_end");
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Real("status"), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(static_cast<int32_t>(into))->data), 10), "alphagamma");

    // A missing file clears the status.
    Call("buffer_load_async", {R(into), S("nowhere.dat"), R(0), R(-1)});
    events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Real("status"), 0);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(BufferAsyncTest, GroupMistakesAreReported) {
    const int32_t b = Filled("x");
    Call("buffer_async_group_end");
    Call("buffer_async_group_begin", {S("bad name")});
    Call("buffer_async_group_begin", {S("g")});
    Call("buffer_async_group_begin", {S("g")});
    Call("buffer_save_async", {R(b), S("x"), R(0), R(1)});
    Call("buffer_load_async", {R(b), S("x"), R(0), R(1)});
    Call("buffer_async_group_end");
    Call("buffer_async_group_begin", {S("h")});
    Call("buffer_async_group_end");
    EXPECT_EQ(errors.Messages(),
              (std::vector<std::string>{"no matching buffer_group_begin",
                                        "Group name should not contain whitespace or slash characters.",
                                        "only one buffer group at a time", "mixing async save and loads in the same group",
                                        "no content in group to save"}));
}

TEST_F(BufferAsyncTest, LoadsFromBothPlacesInOneGroupAreRefused) {
    Write(Game("g/one.dat"), "1");
    Write(Save("g/two.dat"), "2");
    const int32_t b = Filled("xx");
    Call("buffer_async_group_begin", {S("g")});
    Call("buffer_load_async", {R(b), S("one.dat"), R(0), R(-1)});
    Call("buffer_load_async", {R(b), S("two.dat"), R(1), R(-1)});
    EXPECT_EQ(Call("buffer_async_group_end"), -1);
    EXPECT_EQ(errors.Only(), "Do not mix buffer loads from bundle and savedata in one group.");
}

TEST_F(BufferAsyncTest, ADeletedBufferIsNotWrittenByItsPendingLoad) {
    Write(Save("default/late.dat"), "late");
    const int32_t b = Filled("....");
    Call("buffer_load_async", {R(b), S("late.dat"), R(0), R(-1)});
    Call("buffer_delete", {R(b)});
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Real("status"), 0);
}
}  // namespace
