// Timelines: sorted moments, their searches and edits, the TMLN chunk
// through the dispatcher, and damaged timeline records.
#include <gtest/gtest.h>

#include "LoadedFixture.h"
#include "builder/FormVerifier.h"
#include "resources/ResourceChunks.h"
#include "resources/Timeline.h"
#include "runner/ChunkDispatch.h"
#include "runner/Fixtures.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
std::string Times(const CTimeLine& t) {
    std::string s;
    for (int32_t i = 0; i < t.GetMomentCount(); ++i) s += (i ? " " : "") + std::to_string(t.GetMomentTime(i));
    return s;
}
}  // namespace

TEST(Timeline, MomentsStaySortedOnePerTime) {
    CTimeLine t;
    t.InsertMoment(30, 1);
    t.InsertMoment(10, 2);
    t.InsertMoment(20, 3);
    t.InsertMoment(20, 9);  // a moment at 20 exists: nothing
    EXPECT_EQ(Times(t), "10 20 30");
    EXPECT_EQ(t.GetMomentEvent(1), 3u * 2 + 1);
    EXPECT_EQ(t.FindNextMoment(25), 2);
    EXPECT_EQ(t.FindNextMoment(31), 3);
    EXPECT_EQ(t.FindNextMoment(10), 0);
    EXPECT_EQ(t.FindPrevMoment(25), 1);
    EXPECT_EQ(t.FindPrevMoment(5), -1);
    EXPECT_EQ(t.FindMoment(20), 1);
    EXPECT_EQ(t.FindMoment(21), -1);
    EXPECT_EQ(t.GetMomentTime(7), 0);
    EXPECT_EQ(t.GetMomentEvent(-1), 0u);

    t.SetMomentScript(10, 5);
    EXPECT_EQ(t.GetMomentEvent(0), 11u);
    t.ClearMoment(15);
    EXPECT_EQ(Times(t), "10 20 30");
    t.ClearMoment(20);
    EXPECT_EQ(Times(t), "10 30");
    t.ClearMoment(99);
    EXPECT_EQ(t.GetMomentCount(), 2);
    t.Clear();
    EXPECT_EQ(t.GetMomentCount(), 0);
    EXPECT_EQ(t.FindNextMoment(0), 0);
    EXPECT_EQ(t.FindPrevMoment(0), -1);
    t.ClearMoment(0);
}

TEST(Timeline, TheTable) {
    Timeline_FreeTable();
    EXPECT_EQ(Timeline_AddNew(), 0);
    EXPECT_STREQ(Timeline_GetName(0), "__newtimeline0");
    EXPECT_EQ(Timeline_AddNew(), 1);
    EXPECT_STREQ(Timeline_GetName(-1), "<undefined>");
    EXPECT_EQ(Timeline_FindByName("__newtimeline1"), 1);
    // Deleting empties the slot and moves no other timeline.
    EXPECT_TRUE(Timeline_Delete(0));
    EXPECT_FALSE(Timeline_Delete(0));
    EXPECT_FALSE(Timeline_Exists(0));
    EXPECT_TRUE(Timeline_Exists(1));
    EXPECT_EQ(Timeline_FindByName("__newtimeline1"), 1);
    EXPECT_EQ(Timeline_AddNew(), 2);
    EXPECT_TRUE(Timeline_CheckAll());
    Timeline_FreeTable();
    EXPECT_EQ(Timeline_GetCount(), 0);
}

namespace {
GameDescription Timelines() {
    GameDescription d;
    d.rooms.resize(1);
    d.rooms[0].name = "r";
    TimelineDesc t;
    t.name = "tl_door";
    // Out of order in the file; one moment without an event.
    t.moments = {{30, true, ""}, {5, false, ""}, {10, true, "tsl_Script_open"}};
    d.timelines = {t, TimelineDesc{"tl_empty", {}}};
    ScriptDesc s;
    s.name = "open";
    d.scripts = {s};
    return d;
}

}  // namespace

TEST(Timeline, TheBuilderWritesTimelinesTheChunkReaderSorts) {
    LoadedFixture l(Fixture_Build(Timelines()), Timeline_FreeTable);
    EXPECT_TRUE(Form_Verify(l.f.bytes.data(), l.f.bytes.size()).empty());
    l.Dispatch();
    ASSERT_EQ(Timeline_GetCount(), 2);
    EXPECT_EQ(Timeline_FindByName("tl_empty"), 1);
    EXPECT_EQ(g_ResourceServices.findByName[RESOURCE_TIMELINE]("tl_door"), 0);
    const CTimeLine* t = Timeline_GetByIndex(0);
    EXPECT_EQ(Times(*t), "5 10 30");
    // Every moment has an event record; the one written without holds no
    // code.
    for (int32_t i = 0; i < 3; ++i) {
        const MomentAction a = t->GetMomentEvent(i);
        ASSERT_NE(a, 0u);
        EXPECT_FALSE(Moment_IsScript(a));
    }
    EXPECT_FALSE(Moment_Event(t->GetMomentEvent(0))->HasCode());
    EXPECT_EQ(Timeline_GetByIndex(1)->GetMomentCount(), 0);
}

TEST(Timeline, RecordsOutsideTheirChunkAreRefused) {
    for (int damage = 0; damage < 3; ++damage) {
        SCOPED_TRACE(damage);
        FixtureImage f = Fixture_Build(Timelines());
        const uint32_t body = f.Chunk("TMLN");
        const uint32_t entry = f.U32(body + 4);
        if (damage == 0) f.Put(entry + 4, 0x20000000);       // moment count
        if (damage == 1) f.Put(entry + 12, f.image.size - 4);  // an event record in another chunk
        if (damage == 2) f.Put(f.U32(entry + 12) + 8, 4);      // its action at the file's start
        LoadedFixture l(std::move(f), Timeline_FreeTable);
        EXPECT_THROW(l.Dispatch(), DataFileError);
    }
}
