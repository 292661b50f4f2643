// A data file written word by word from the layout tables, without the
// builder, read by the runtime's readers: a misreading that the builder and
// the readers share would pass every builder-made test but fail here.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "runner/GameHeader.h"
#include "runner/Language.h"
#include "runner/ObjectChunk.h"
#include "runner/Options.h"
#include "vm/Object.h"

namespace {
// The built-in data file's header and options as the layouts give them.
struct HandMade {
    uint32_t gen = 0, optn = 0, lang = 0;
    FixtureImage file;

    HandMade() {
        RawFile f;
        // Strings first, so that their offsets are known when the chunks
        // that use them are written.
        f.Begin("STRG");
        f.U32(0);
        const uint32_t name = f.String("Marrowen"), config = f.String("Default");
        const uint32_t sleep = f.String("@@SleepMargin"), one = f.String("1");
        const uint32_t draw = f.String("@@DrawColour"), white = f.String("4294967295");
        f.End();

        gen = f.Begin("GEN8");
        f.Zeros(132);
        f.b[gen + 0] = 1;   // debugger disabled
        f.b[gen + 1] = 16;  // format version
        f.Put(gen + 4, name);
        f.Put(gen + 8, config);
        f.Put(gen + 12, 100001);
        f.Put(gen + 16, 10000000);
        f.Put(gen + 40, name);
        f.Put(gen + 44, 1);
        f.Put(gen + 60, 1280);
        f.Put(gen + 64, 720);
        f.Put(gen + 68, 0x60);
        f.Put(gen + 100, name);
        f.Put(gen + 112, 0xFFFFFFFF);
        f.Put(gen + 116, 0xFFFFFFFF);
        f.Put(gen + 128, 2);
        f.U32(0);
        f.U32(1);
        f.End();

        optn = f.Begin("OPTN");
        f.Zeros(64);
        f.Put(optn + 0, 0x80000000);
        f.Put(optn + 4, 2);
        f.Put(optn + 8, 0x04CC7A04);
        f.Put(optn + 16, 100);
        f.Put(optn + 60, 2);
        f.U32(sleep);
        f.U32(one);
        f.U32(draw);
        f.U32(white);
        f.End();

        lang = f.Begin("LANG");
        f.U32(1);
        f.U32(0);
        f.U32(0);
        f.End();
        file.Set(f.Finish());
    }
};
}  // namespace

TEST(HandMadeFixture, HeaderReadsAsTheLayoutSays) {
    HandMade m;
    ASSERT_TRUE(Form_Check(m.file.image).empty());
    GameHeader h = Header_Parse(m.file.image, m.gen, "GEN8");
    EXPECT_EQ(h.formatVersion, 16);
    EXPECT_STREQ(h.fileName, "Marrowen");
    EXPECT_STREQ(h.configName, "Default");
    EXPECT_STREQ(h.displayName, "Marrowen");
    EXPECT_EQ(h.lastInstanceId, 100001);
    EXPECT_EQ(h.lastTileId, 10000000);
    EXPECT_EQ(h.majorVersion, 1u);
    EXPECT_FALSE(h.Version2());
    EXPECT_EQ(h.windowWidth, 1280u);
    EXPECT_EQ(h.infoFlags, 0x60u);
    EXPECT_EQ(h.functionClasses, ~0ull);
    EXPECT_EQ(h.roomCount, 2u);
    EXPECT_EQ(h.RoomOrderEntry(m.file.image, 1), 1);
}

TEST(HandMadeFixture, OptionsAndLanguagesReadAsTheLayoutSays) {
    HandMade m;
    Options_SetDefaults();
    ASSERT_TRUE(Options_LoadChunk(m.file.image, m.optn, 16, false, false));
    EXPECT_TRUE(g_Options.newAudioEngine && g_Options.altEnterFullScreen && g_Options.collisionTree);
    EXPECT_EQ(g_Options.sleepMargin, 1);
    EXPECT_EQ(g_Options.drawColour, 0xFFFFFFFFu);
    EXPECT_EQ(g_Options.constantCount, 0);
    Options_SetDefaults();
    Language_LoadChunk(m.file.image, m.lang);
    EXPECT_EQ(g_Languages.current, -1);
}

namespace {
// An OBJT chunk of format version 16 written from the object record's word
// table: object 0 with physics points and events of three kinds, no object
// at index 1, object 2 a child of object 0. Returns the chunk body; *kinds
// and *entries give where the first object's event-kind count and its first
// list's entry count lie.
uint32_t HandMadeObjects(FixtureImage* out, uint32_t* kinds, uint32_t* entries) {
    RawFile f;
    f.Begin("STRG");
    f.U32(0);
    const uint32_t hero = f.String("Hero"), child = f.String("Child");
    f.End();
    const uint32_t body = f.Begin("OBJT");
    f.U32(3);
    const uint32_t slots = f.Here();
    f.Zeros(12);
    // An action whose word 32 is the code index 9.
    const uint32_t action = f.Here();
    f.Zeros(32);
    f.U32(9);
    auto entry = [&](int32_t subKind) {
        const uint32_t at = f.Here();
        f.U32(static_cast<uint32_t>(subKind));
        f.U32(1);
        f.U32(action);
        return at;
    };
    const uint32_t create = entry(0), alarm5 = entry(5), alarm1 = entry(1), step2 = entry(2);
    const uint32_t list0 = f.Here();
    f.U32(1);
    f.U32(create);
    const uint32_t list2 = f.Here();
    f.U32(3);
    f.U32(alarm5);
    f.U32(0);  // a zero entry offset is skipped
    f.U32(alarm1);
    const uint32_t list3 = f.Here();
    f.U32(1);
    f.U32(step2);

    const uint32_t record0 = f.Here();
    for (uint32_t w :
         {hero, 0x80000003u, 1u, 0u, static_cast<uint32_t>(-5), 1u, static_cast<uint32_t>(-1), 7u})
        f.U32(w);
    f.U32(1);  // physics
    f.U32(0);
    f.U32(2);
    f.F32(0.5f);
    f.F32(0.1f);
    f.U32(3);
    f.F32(0.2f);
    f.F32(0.3f);
    f.U32(2);  // points
    f.F32(0.4f);
    f.U32(1);
    f.U32(0);
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f}) f.F32(v);
    *kinds = f.Here();
    f.U32(4);
    for (uint32_t list : {list0, 0u, list2, list3}) f.U32(list);
    *entries = list0;

    const uint32_t record2 = f.Here();
    for (uint32_t w : {child, 1u, 0u, 1u, 0u, 0u, 0u, static_cast<uint32_t>(-1)}) f.U32(w);
    f.Zeros(48);  // physics words, no points
    f.U32(0);     // no event kinds
    f.Put(slots, record0);
    f.Put(slots + 8, record2);
    f.End();
    out->Set(f.Finish());
    return body;
}
}  // namespace

TEST(HandMadeFixture, ObjectsReadAsTheLayoutSays) {
    FixtureImage file;
    uint32_t kinds = 0, entries = 0;
    const uint32_t body = HandMadeObjects(&file, &kinds, &entries);
    g_GameHeader.formatVersion = 16;
    Object_ResetTable();
    ASSERT_TRUE(Object_LoadChunk(file.image, body, 0));
    EXPECT_EQ(Object_GetCount(), 3);
    EXPECT_FALSE(Object_Exists(1));
    const CObject* hero = Object_FindByIndex(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_STREQ(hero->name, "Hero");
    EXPECT_EQ(hero->spriteIndex, 3);
    EXPECT_EQ(hero->flags & (OBJECT_VISIBLE | OBJECT_SOLID | OBJECT_PERSISTENT),
              OBJECT_VISIBLE | OBJECT_PERSISTENT);
    EXPECT_EQ(hero->depth, -5);
    EXPECT_EQ(hero->parentIndex, -1);
    EXPECT_EQ(hero->maskIndex, 7);
    EXPECT_TRUE(hero->usesPhysics);
    EXPECT_EQ(hero->physicsShape, 2);
    EXPECT_FLOAT_EQ(hero->physicsDensity, 0.5f);
    EXPECT_EQ(hero->physicsGroup, 3);
    EXPECT_FLOAT_EQ(hero->physicsFriction, 0.4f);
    EXPECT_TRUE(hero->physicsAwake);
    ASSERT_EQ(hero->physicsPointCount, 2);
    EXPECT_FLOAT_EQ(hero->physicsPoints[3], 4.0f);
    EXPECT_EQ(hero->events[0].count, 1);
    EXPECT_EQ(hero->events[1].count, 0);
    ASSERT_EQ(hero->events[2].count, 6);
    EXPECT_NE(hero->events[2].events[5], nullptr);
    EXPECT_NE(hero->events[2].events[1], nullptr);
    EXPECT_EQ(hero->events[2].events[0], nullptr);
    EXPECT_EQ(hero->events[3].count, 3);
    const CObject* child = Object_FindByIndex(2);
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->name, "Child");
    EXPECT_EQ(child->spriteIndex, 1);
    EXPECT_EQ(child->parent, hero);
    Object_ResetTable();
}

TEST(HandMadeFixture, DamagedEventCountsFailAtOnce) {
    // Counts whose lists would run past the file: read as they are, their
    // offsets wrap round into the file and the loops run for billions of
    // rounds.
    for (const bool kindCount : {true, false})
        for (uint32_t count : {0x7FFFFFFFu, 0x40000001u, 0xFFFFFFFFu}) {
            FixtureImage file;
            uint32_t kinds = 0, entries = 0;
            const uint32_t body = HandMadeObjects(&file, &kinds, &entries);
            file.Put(kindCount ? kinds : entries, count);
            g_GameHeader.formatVersion = 16;
            Object_ResetTable();
            EXPECT_THROW(Object_LoadChunk(file.image, body, 0), DataFileError) << kindCount << " " << count;
            Object_ResetTable();
        }
}
