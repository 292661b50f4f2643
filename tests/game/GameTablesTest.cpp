// The game's built-in data file read back through the runtime's own chunk
// readers and compared with the rows the design states (stated_*.tsv beside
// this file, written apart from assets/tables) and with the asset tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/GameHeader.h"
#include "runner/ObjectChunk.h"
#include "runner/ScriptTable.h"
#include "support/GameTeardown.h"
#include "vm/Event.h"
#include "vm/Object.h"
#include "support/SourceTree.h"

extern const uint32_t g_GameDataFileSize;
extern const uint8_t g_GameDataFile[];

namespace {
std::vector<std::vector<std::string>> Rows(const std::string& path) {
    const auto rows = TsvRows(path);
    EXPECT_FALSE(rows.empty()) << path;
    return rows;
}

// The event handlers of an object as the tables spell them ("Step_1").
std::string Handlers(const CObject* o) {
    std::vector<std::string> names;
    for (int32_t kind = 0; kind < EVENT_KIND_COUNT; ++kind)
        for (int32_t sub = 0; sub < o->events[kind].count; ++sub)
            if (o->events[kind].events[sub]) {
                static const char* const KINDS[] = {"Create", "Destroy", "Alarm", "Step", "Collision", "Keyboard",
                                                    "Mouse", "Other", "Draw", "KeyPress", "KeyRelease"};
                names.push_back(std::string(kind < 11 ? KINDS[kind] : "Kind") + "_" + std::to_string(sub));
            }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out.empty() ? "-" : out;
}

class GameTables : public ::testing::Test {
protected:
    void SetUp() override {
        bytes.assign(g_GameDataFile, g_GameDataFile + g_GameDataFileSize);
        image.bytes = bytes.data();
        image.size = static_cast<uint32_t>(bytes.size());
        Resources_InstallChunkReaders(Chunk_SetReader, [] { return g_GameHeader.Version2(); });
        saved = g_GameData;
        g_GameData = image;
        Object_ResetTable();
        Code_Load(image);
        Chunk_Dispatch(image);
    }
    void TearDown() override {
        Sprite_FreeTable();
        TestGame_FreeTables();
        g_GameData = saved;
    }

    std::vector<uint8_t> bytes;
    DataImage image{}, saved{};
};

std::string Name(int32_t objectIndex) {
    if (objectIndex < 0) return "-";
    const char* n = Object_GetName(objectIndex);
    return n ? n : "?";
}

std::string SpriteName(int32_t index) {
    if (index < 0) return "-";
    CSprite* s = Sprite_GetByIndex(index);
    return s && s->name ? s->name : "?";
}
}  // namespace

// Every object record the design states, field by field; "?" is left open.
TEST_F(GameTables, ObjectsAreAsThePartsStateThem) {
    EXPECT_EQ(Object_GetCount(), 377);
    for (const auto& row : Rows(SourceDir() + "/tests/game/stated_objects.tsv")) {
        ASSERT_EQ(row.size(), 9u);
        SCOPED_TRACE(row[1]);
        const int32_t index = Object_FindByName(row[1].c_str());
        ASSERT_GE(index, 0) << "no object " << row[1];
        if (row[0] != "?") EXPECT_EQ(std::to_string(index), row[0]);
        const CObject* o = Object_FindByIndex(index);
        ASSERT_NE(o, nullptr);
        const std::string got[] = {Name(o->parentIndex), SpriteName(o->spriteIndex), std::to_string(o->depth),
                                   o->flags & OBJECT_PERSISTENT ? "1" : "0", o->flags & OBJECT_VISIBLE ? "1" : "0",
                                   o->flags & OBJECT_SOLID ? "1" : "0"};
        const char* fields[] = {"parent", "sprite", "depth", "persistent", "visible", "solid"};
        for (int f = 0; f < 6; ++f)
            if (row[2 + f] != "?") EXPECT_EQ(got[f], row[2 + f]) << fields[f];
        // Every handler the design names is in the object's event lists.
        const std::string have = " " + Handlers(o) + " ";
        std::stringstream named(row[8] == "-" ? "" : row[8]);
        for (std::string h; named >> h;) EXPECT_NE(have.find(" " + h + " "), std::string::npos) << h;
    }
}

// Every sprite the design states: index, size, origin and frame count.
TEST_F(GameTables, SpritesAreAsThePartsStateThem) {
    EXPECT_EQ(Sprite_GetCount(), 839);
    for (const auto& row : Rows(SourceDir() + "/tests/game/stated_sprites.tsv")) {
        ASSERT_EQ(row.size(), 7u);
        SCOPED_TRACE(row[1]);
        int32_t index = -1;
        for (int32_t i = 0; i < Sprite_GetCount() && index < 0; ++i)
            if (SpriteName(i) == row[1]) index = i;
        ASSERT_GE(index, 0) << "no sprite " << row[1];
        if (row[0] != "?") EXPECT_EQ(std::to_string(index), row[0]);
        const CSprite* s = Sprite_GetByIndex(index);
        const int32_t got[] = {s->width, s->height, s->xOrigin, s->yOrigin, s->frameCount};
        const char* fields[] = {"width", "height", "x origin", "y origin", "frames"};
        for (int f = 0; f < 5; ++f)
            if (row[2 + f] != "?") EXPECT_EQ(std::to_string(got[f]), row[2 + f]) << fields[f];
    }
}

// Every script index the design states: tables and code name these scripts
// by number.
TEST_F(GameTables, ScriptsSitAtTheirStatedIndices) {
    for (const auto& row : Rows(SourceDir() + "/tests/game/stated_scripts.tsv")) {
        ASSERT_EQ(row.size(), 2u);
        const char* name = Script_GetName(std::stoi(row[0]));
        EXPECT_STREQ(name ? name : "-", row[1].c_str()) << "index " << row[0];
    }
}

// The whole tables as the asset sources give them: the build carries every
// row over unchanged.
TEST_F(GameTables, EveryTableRowReachesTheFile) {
    const auto objects = Rows(SourceDir() + "/assets/tables/objects.tsv");
    ASSERT_EQ(objects.size(), static_cast<size_t>(Object_GetCount()));
    for (const auto& row : objects) {
        SCOPED_TRACE(row[1]);
        const CObject* o = Object_FindByIndex(std::stoi(row[0]));
        ASSERT_NE(o, nullptr);
        EXPECT_STREQ(o->name, row[1].c_str());
        EXPECT_EQ(Name(o->parentIndex), row[2]);
        EXPECT_EQ(SpriteName(o->spriteIndex), row[3]);
        EXPECT_EQ(SpriteName(o->maskIndex), row[4]);
        EXPECT_EQ(std::to_string(o->depth), row[5]);
        std::stringstream listed(row[9]);
        std::vector<std::string> events;
        for (std::string e; listed >> e;) events.push_back(e);
        std::sort(events.begin(), events.end());
        std::string want;
        for (const std::string& e : events) want += (want.empty() ? "" : " ") + e;
        EXPECT_EQ(Handlers(o), want);
    }
    const auto sprites = Rows(SourceDir() + "/assets/tables/sprites.tsv");
    ASSERT_EQ(sprites.size(), static_cast<size_t>(Sprite_GetCount()));
    for (const auto& row : sprites) {
        const CSprite* s = Sprite_GetByIndex(std::stoi(row[0]));
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->name, row[1].c_str());
        EXPECT_EQ(std::to_string(s->width) + "x" + std::to_string(s->height) + " at " + std::to_string(s->xOrigin) +
                      "," + std::to_string(s->yOrigin) + " frames " + std::to_string(s->frameCount),
                  row[2] + "x" + row[3] + " at " + row[4] + "," + row[5] + " frames " + row[6])
            << row[1];
    }
}
