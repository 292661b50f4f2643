// A data file written word by word from the layout tables, without the
// builder, read by the runtime's readers: a misreading that the builder and
// the readers share would pass every builder-made test but fail here.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "runner/GameHeader.h"
#include "runner/Language.h"
#include "runner/ObjectChunk.h"
#include "runner/Options.h"
#include "runner/RoomClass.h"
#include "runner/RoomTable.h"
#include "vm/Room.h"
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
    GameHeader h = Header_Parse(m.file.Body("GEN8"));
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
    ASSERT_TRUE(Options_LoadChunk(m.file.Body("OPTN"), 16, false, false));
    EXPECT_TRUE(g_Options.newAudioEngine && g_Options.altEnterFullScreen && g_Options.collisionTree);
    EXPECT_EQ(g_Options.sleepMargin, 1);
    EXPECT_EQ(g_Options.drawColour, 0xFFFFFFFFu);
    EXPECT_EQ(g_Options.constantCount, 0);
    Options_SetDefaults();
    Language_LoadChunk(m.file.Body("LANG"));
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
    HandMadeObjects(&file, &kinds, &entries);
    g_GameHeader.formatVersion = 16;
    Object_ResetTable();
    ASSERT_TRUE(Object_LoadChunk(file.Body("OBJT")));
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
            HandMadeObjects(&file, &kinds, &entries);
            file.Put(kindCount ? kinds : entries, count);
            g_GameHeader.formatVersion = 16;
            Object_ResetTable();
            EXPECT_THROW(Object_LoadChunk(file.Body("OBJT")), DataFileError) << kindCount << " " << count;
            Object_ResetTable();
        }
}

TEST(HandMadeFixture, RoomsReadAsTheLayoutSays) {
    // Format version 16, room format 2: a 92-byte record with a background,
    // a view, one instance and one tile, and an empty slot at index 1.
    RawFile f;
    f.Begin("STRG");
    f.U32(0);
    const uint32_t name = f.String("Hall"), caption = f.String("The hall");
    f.End();
    f.Begin("ROOM");
    f.U32(2);
    const uint32_t slots = f.Here();
    f.Zeros(8);
    auto list = [&](std::initializer_list<uint32_t> entries) {
        const uint32_t at = f.Here();
        f.U32(static_cast<uint32_t>(entries.size()));
        for (uint32_t e : entries) f.U32(e);
        return at;
    };
    const uint32_t background = f.Here();
    for (uint32_t w : {1u, 0u, 4u, 10u, 20u, 1u, 0u, static_cast<uint32_t>(-2), 3u, 0u}) f.U32(w);
    const uint32_t view = f.Here();
    for (uint32_t w : {1u, 8u, 16u, 320u, 240u, 0u, 0u, 640u, 480u, 32u, 24u, static_cast<uint32_t>(-1), 5u, 0u})
        f.U32(w);
    const uint32_t instance = f.Here();
    f.U32(100);
    f.U32(200);
    f.U32(0);
    f.U32(100007);
    f.U32(static_cast<uint32_t>(-1));
    f.F32(2.0f);
    f.F32(0.5f);
    f.U32(0x80FF0000);
    f.F32(90.0f);
    f.U32(static_cast<uint32_t>(-1));
    const uint32_t tile = f.Here();
    for (uint32_t w : {64u, 32u, 2u, 0u, 16u, 16u, 16u, 1000u, 10000005u}) f.U32(w);
    f.F32(1.0f);
    f.F32(1.0f);
    f.U32(0xFF00FF00);
    const uint32_t backgrounds = list({background}), views = list({view}), instances = list({instance}),
                   tiles = list({tile}), layers = list({});

    const uint32_t record = f.Here();
    f.U32(name);
    f.U32(caption);
    f.U32(800);
    f.U32(600);
    f.U32(30);
    f.U32(1);
    f.U32(0x336699);
    f.U32(1);
    f.U32(static_cast<uint32_t>(-1));
    f.U32(1 | 2 << 16);  // views enabled; room format 2
    f.U32(backgrounds);
    f.U32(views);
    f.U32(instances);
    f.U32(tiles);
    f.U32(1);  // physics
    f.Zeros(16);
    f.F32(0.0f);
    f.F32(9.5f);
    f.F32(0.1f);
    f.U32(layers);
    f.Put(slots, record);
    f.End();
    FixtureImage file(f.Finish());

    g_GameHeader.formatVersion = 16;
    Room_ResetTables();
    ASSERT_TRUE(Room_LoadChunk(file.Body("ROOM")));
    EXPECT_EQ(Room_GetCount(), 2);
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_STREQ(Room_GetName(1), "<undefined>");
    const CRoom* r = Room_GetByIndex(0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(Room_GetName(0), "Hall");
    EXPECT_STREQ(r->caption, "The hall");
    EXPECT_EQ(r->width, 800);
    EXPECT_EQ(r->height, 600);
    EXPECT_EQ(r->speed, 30);
    EXPECT_TRUE(r->persistent);
    EXPECT_EQ(r->colour, 0x336699);
    EXPECT_TRUE(r->showColour);
    EXPECT_TRUE(r->viewsEnabled);
    EXPECT_TRUE(r->clearDisplay);
    EXPECT_EQ(r->creationCode, nullptr);
    EXPECT_TRUE(r->backgrounds[0].visible);
    EXPECT_EQ(r->backgrounds[0].index, 4);
    EXPECT_FLOAT_EQ(r->backgrounds[0].y, 20.0f);
    EXPECT_TRUE(r->backgrounds[0].htiled);
    EXPECT_FLOAT_EQ(r->backgrounds[0].hspeed, -2.0f);
    EXPECT_FALSE(r->backgrounds[1].visible);
    EXPECT_TRUE(r->views[0].visible);
    EXPECT_FLOAT_EQ(r->views[0].wview, 320.0f);
    EXPECT_EQ(r->views[0].hport, 480);
    EXPECT_EQ(r->views[0].hborder, 32);
    EXPECT_EQ(r->views[0].hspeed, -1);
    EXPECT_EQ(r->views[0].object, 0);
    EXPECT_TRUE(r->physicsEnabled);
    EXPECT_EQ(r->physicsGravityY, 9);
    EXPECT_FLOAT_EQ(r->physicsScale, 0.1f);
    ASSERT_NE(r->storedInstances, nullptr);
    ASSERT_EQ(r->storedInstances->count, 1);
    EXPECT_EQ(RoomEntry_I32(r->storedInstances->entries[0], 0), 100);
    EXPECT_EQ(RoomEntry_I32(r->storedInstances->entries[0], 12), 100007);
    EXPECT_FLOAT_EQ(RoomEntry_F32(r->storedInstances->entries[0], 32), 90.0f);
    ASSERT_NE(r->storedTiles, nullptr);
    ASSERT_EQ(r->storedTiles->count, 1);
    EXPECT_EQ(RoomEntry_I32(r->storedTiles->entries[0], 32), 10000005);
    Room_ResetTables();
}
