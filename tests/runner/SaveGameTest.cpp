// Saved games: a room table with instances, globals and game state written,
// changed and read back; damaged and truncated saved games refused with the
// running game left as it was; the queue of loads and the files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/Array.h"
#include "core/Memory.h"
#include "core/String.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "support/FileSandbox.h"
#include "runner/CameraSave.h"
#include "runner/GlobalsRecord.h"
#include "gfx/Camera.h"
#include "runner/ChunkDispatch.h"
#include "runner/ObjectChunk.h"
#include "runner/FrameServices.h"
#include "runner/Layer.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "runner/RunState.h"
#include "runner/SaveGame.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "vm/Code.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"
#include "vm/Variable.h"
#include "vm/VariableNames.h"

namespace {

GameDescription Game() {
    GameDescription d;
    d.objects.resize(2);
    d.objects[0].name = "Wall";
    d.objects[0].depth = 10;
    d.objects[1].name = "Hero";
    d.rooms.resize(2);
    d.rooms[0].name = "Alpha";
    d.rooms[0].caption = "The first";
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("Hero");
    d.rooms[0].instances[0].x = 10;
    d.rooms[0].instances[0].y = 20;
    d.rooms[0].tiles.push_back({});
    d.rooms[0].tiles[0].x = 64;
    d.rooms[1].name = "Beta";
    return d;
}

std::vector<uint8_t> Bytes(const IBuffer& b) { return std::vector<uint8_t>(b.data, b.data + b.position); }

// The whole running game as a saved game.
std::vector<uint8_t> Snapshot() {
    Buffer_Standard b(256, BUFFER_GROW, 1);
    SaveGame_Write(&b);
    return Bytes(b);
}

bool Load(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> copy = bytes;
    Buffer_Standard b(copy.data(), int32_t(copy.size()), BUFFER_FIXED, 1, false);
    return SaveGame_Read(&b);
}

void SetString(RValue* cell, const char* text) {
    Value_Release(cell);
    Value_MakeString(cell, text);
}

// The fixture's game, entered at its first room, with three instance
// variables and two globals.
struct RunningGame {
    void Start() {
        file = Fixture_Build(Game());
        saved = g_GameData;
        g_GameData = file.image;
        Code_Load(file.image);
        Chunk_Dispatch(file.image);
        g_InstanceVariableCount = 3;
        g_GlobalVariableCount = 2;
        ZVObject_CreateGlobal(3);
        // Eight global-variable flags instead of the game's 10,000 keep the
        // saved games small enough to damage at every byte.
        auto* flags = static_cast<uint8_t*>(Memory_Alloc(8, "test", 0, true));
        flags[2] = 1;
        Variable_ReplaceGlobalFlags(flags, 8);
        GameGlobals_Reset();
        Room_ResizeTable(Room_GetCount());
        Room_Start(0, false);
    }
    void End() {
        SaveGame_Forget();
        Buffer_DeleteAll();
        RoomState_Forget();
        Room_ResetTables();
        Instance_DeleteAll();
        Object_ResetTable();
        Code_FreeList();
        Variable_FreeGlobalFlags();
        delete g_GlobalObject;
        g_GlobalObject = nullptr;
        g_InstanceVariableCount = g_GlobalVariableCount = 0;
        g_FrameServices = FrameServices{};
        g_GameData = saved;
        g_PendingRoom = ROOM_NONE;
    }
    FixtureImage file;
    DataImage saved;
};

class SaveGames : public ::testing::Test {
protected:
    void SetUp() override { game.Start(); }
    void TearDown() override { game.End(); }

    // A room with two more instances (one deactivated, one with variables
    // of every kind a slot holds), a second running room with an instance of
    // its own, globals and game state.
    void Populate() {
        CRoom* r = g_CurrentRoom;
        CInstance* hero = r->active.head;
        hero->SetHSpeed(2);
        hero->SetAlarm(3, 9);
        hero->imageBlend = 0x123456;
        CInstance* wall = Room_CreateInstance(r, 5, 6, 0);
        Value_SetReal(wall->Slot(0), 7.5);
        SetString(wall->Slot(1), "abc");
        RValue* cell = wall->Slot(2);
        Value_Release(cell);
        RValue three = Value_Real(3);
        Value_SetIndexed(cell, &three, 32000 + 1);  // [1, 1]
        CInstance* resting = Room_CreateInstance(r, 1, 1, 0);
        resting->deactivated = 1;
        Room_UpdateActivation(r);

        CRoom* beta = Room_New();
        beta->persistent = true;
        beta->caption = static_cast<char*>(Memory_Alloc(5, "test", 0, false));
        std::memcpy(beta->caption, "Away", 5);
        auto* away = new CInstance(40, 50, Room_NextInstanceId(), 1, false);
        InstanceList_InsertByDepth(&beta->active, away);
        RoomState_Set(1, beta);

        Value_SetReal(g_GlobalObject->Slot(0), 42);
        SetString(g_GlobalObject->Slot(1), "hi");
        g_GameGlobals.score = 77;
        RValue caption;
        Value_MakeString(&caption, "Points: ");
        if (g_GameGlobals.captionScore) RefString_Release(g_GameGlobals.captionScore);
        g_GameGlobals.captionScore = caption.str;
        Run_StepCount = 12;
    }

    RunningGame game;
};

TEST_F(SaveGames, RoundTripRestoresRoomsInstancesAndGlobals) {
    Populate();
    const std::vector<uint8_t> before = Snapshot();
    const int32_t heroId = g_CurrentRoom->active.head->id;
    const int32_t lastId = Room_GetLastInstanceId();
    const int32_t tileId = g_CurrentRoom->tiles[0].id;
    const int32_t tileCounter = Room_GetLastTileId();

    // Change everything the saved game holds.
    CRoom* r = g_CurrentRoom;
    Room_DeleteInstance(r, r->active.tail);
    Room_CreateInstance(r, 0, 0, 1);
    r->active.head->SetPosition(300, 300);
    Value_SetReal(g_GlobalObject->Slot(0), 1);
    Variable_InitGlobalFlags();
    g_GameGlobals.score = 0;
    Run_StepCount = 0;
    Room_SetLastTileId(5);

    ASSERT_TRUE(Load(before));
    EXPECT_EQ(Snapshot(), before);  // the same game, byte for byte

    r = g_CurrentRoom;
    ASSERT_EQ(r, RoomState_Get(0));
    ASSERT_EQ(r->active.count, 2);
    ASSERT_EQ(r->deactivated.count, 1);
    CInstance* hero = Instance_FindById(heroId);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->x, 10.0f);
    EXPECT_EQ(hero->hspeed, 2.0f);
    EXPECT_EQ(hero->GetAlarm(3), 9);
    EXPECT_EQ(hero->imageBlend, 0x123456u);
    EXPECT_EQ(hero->object, Object_FindByIndex(1));
    CInstance* wall = r->active.tail == hero ? r->active.head : r->active.tail;
    EXPECT_EQ(wall->Slot(0)->real, 7.5);
    EXPECT_STREQ(wall->Slot(1)->str->text, "abc");
    ASSERT_EQ(Value_Kind(wall->Slot(2)), VALUE_ARRAY);
    EXPECT_EQ(wall->Slot(2)->arr->rowCount, 2);
    EXPECT_EQ(wall->Slot(2)->arr->rows[1].values[1].real, 3.0);
    // Deactivated instances are found by id but stay out of their object's
    // lists; the active ones are back in them.
    CInstance* resting = r->deactivated.head;
    EXPECT_EQ(Instance_FindById(resting->id), resting);
    EXPECT_EQ(Object_FindByIndex(0)->instances.count, 1);
    EXPECT_EQ(Object_FindByIndex(1)->instances.count, 1);

    CRoom* beta = RoomState_Get(1);
    ASSERT_NE(beta, nullptr);
    EXPECT_STREQ(beta->caption, "Away");
    EXPECT_TRUE(beta->persistent);
    ASSERT_EQ(beta->active.count, 1);
    EXPECT_EQ(beta->active.head->x, 40.0f);
    EXPECT_EQ(Instance_FindById(beta->active.head->id), nullptr);  // not the current room

    EXPECT_EQ(g_GlobalObject->Slot(0)->real, 42.0);
    EXPECT_STREQ(g_GlobalObject->Slot(1)->str->text, "hi");
    EXPECT_EQ(Variable_GlobalFlagCount(), 8);
    EXPECT_TRUE(Variable_IsGlobalFlagged(100002));
    EXPECT_EQ(g_GameGlobals.score, 77);
    EXPECT_STREQ(g_GameGlobals.captionScore->text, "Points: ");
    EXPECT_EQ(g_GameGlobals.captionLives, nullptr);  // absent stays absent
    EXPECT_EQ(Run_StepCount, 12);
    EXPECT_EQ(Room_GetLastInstanceId(), lastId);
    EXPECT_EQ(r->tiles[0].id, tileId);
    EXPECT_EQ(Room_GetLastTileId(), tileCounter);
}

TEST_F(SaveGames, DamagedOrTruncatedSavedGamesLoseNothing) {
    Populate();
    const std::vector<uint8_t> good = Snapshot();
    // What runs now differs from the saved game.
    Room_CreateInstance(g_CurrentRoom, 9, 9, 1);
    g_GameGlobals.score = 5;
    const std::vector<uint8_t> now = Snapshot();
    ASSERT_NE(now, good);

    ConsoleCapture console;
    for (size_t length = 0; length < good.size(); ++length) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(length));
        ASSERT_FALSE(Load(cut)) << length;
    }
    EXPECT_EQ(Snapshot(), now);

    // The tag, then every word set to a huge count and to -1 in turn.
    std::vector<uint8_t> bad = good;
    bad[0] ^= 1;
    EXPECT_FALSE(Load(bad));
    for (size_t at = 4; at + 4 <= good.size(); at += 4) {
        for (int32_t word : {0x7FFFFFFF, -1}) {
            bad = good;
            std::memcpy(&bad[at], &word, 4);
            if (Load(bad)) ASSERT_TRUE(Load(now));  // a harmless value: put the game back
        }
    }
    EXPECT_EQ(Snapshot(), now);

    // Another number of globals is another format, and says so.
    g_GlobalVariableCount = 1;
    const char* failure = nullptr;
    std::vector<uint8_t> copy = good;
    Buffer_Standard b(copy.data(), int32_t(copy.size()), BUFFER_FIXED, 1, false);
    EXPECT_FALSE(SaveGame_Read(&b, &failure));
    EXPECT_STREQ(failure, "Save game format has changed");
    g_GlobalVariableCount = 2;
    EXPECT_EQ(Snapshot(), now);
}

// A camera count whose table (count x the size of a camera) passes 32 bits
// while every entry still fits the buffer as a 4-byte flag: the table must
// be sized in 64 bits by what the buffer holds, not wrap to a block smaller
// than the first camera written into it.
TEST(SavedCameras, ACountWhoseTableWouldWrapIsReadWithinTheBuffer) {
    constexpr uint32_t RECORD = 4 * (2 + 6 * 16 + 9 + 4 + 2);
    const uint32_t count = uint32_t(((uint64_t(1) << 32) + sizeof(CCamera) - 1) / sizeof(CCamera));
    ASSERT_LT(uint32_t(uint64_t(count) * sizeof(CCamera)), sizeof(CCamera));
    std::vector<uint8_t> bytes(4 + size_t(count) * 4 + RECORD, 0);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    put(0, count);
    put(4, 1);      // the first camera is there
    put(8, 4242);   // its id; the rest of its record is zeros
    // Every later entry is a zero flag: no camera.
    Buffer_Standard b(bytes.data(), int32_t(bytes.size()), BUFFER_FIXED, 1, false);
    SavedCameras saved;
    ASSERT_TRUE(SavedCameras_Read(&saved, &b));
    ASSERT_EQ(saved.count, 1);
    EXPECT_EQ(saved.cameras[0].id, 4242);
    SavedCameras_Free(&saved);
    // Claiming more cameras than the rest of the buffer holds is refused.
    put(0, count + RECORD / 4 + 1);
    Buffer_Standard short_(bytes.data(), int32_t(bytes.size()), BUFFER_FIXED, 1, false);
    EXPECT_FALSE(SavedCameras_Read(&saved, &short_));
    EXPECT_EQ(saved.cameras, nullptr);
}

TEST_F(SaveGames, RecordsOfAnotherFormat) {
    ConsoleCapture console;
    CInstance* hero = g_CurrentRoom->active.head;
    Buffer_Standard b(64, BUFFER_GROW, 1);
    hero->WriteToBuffer(&b);
    g_InstanceVariableCount = 2;
    auto* copy = new CInstance(0, 0, 0, -1, false);
    b.Seek(BUFFER_SEEK_START, 0);
    copy->ReadFromBuffer(&b, false);
    EXPECT_FALSE(b.readFailed);
    EXPECT_EQ(copy->id, hero->id);
    EXPECT_EQ(console.Debug(), "WARNING! game_load variable mismatch - unpredictable results!\n");
    delete copy;
    g_InstanceVariableCount = 3;

    ErrorCapture errors;
    Buffer_Standard globals(64, BUFFER_GROW, 1);
    globals.WriteS32(5);
    globals.Seek(BUFFER_SEEK_START, 0);
    Variable_LoadGlobals(&globals);
    ASSERT_FALSE(errors.Messages().empty());
    EXPECT_EQ(errors.Messages()[0], "Save game format has changed");
}

TEST_F(SaveGames, LoadsAreQueuedOneAtATimeAndReadFromTheStart) {
    ConsoleCapture console;
    EXPECT_FALSE(Run_SaveGameToBuffer(3));
    EXPECT_FALSE(Run_QueueLoadGame(3));
    EXPECT_EQ(console.Debug(), "WARNING: No buffer available for 3\n");

    const int32_t id = Buffer_Create(16, BUFFER_GROW, 1);
    ASSERT_TRUE(Run_SaveGameToBuffer(id));
    g_GameGlobals.score = 31;
    ASSERT_TRUE(Run_QueueLoadGame(id));
    EXPECT_EQ(g_PendingRoom, ROOM_LOAD_GAME);
    console.Clear();
    EXPECT_FALSE(Run_QueueLoadGame(id));
    EXPECT_EQ(console.Debug(), "WARNING: Load game being ignored due to load game already queued\n");

    ASSERT_TRUE(SaveGame_Pending());
    EXPECT_TRUE(SaveGame_Load());  // from offset 0, though the save left the position at its end
    EXPECT_FALSE(SaveGame_Pending());
    EXPECT_EQ(g_GameGlobals.score, 0);
    EXPECT_EQ(g_PendingRoom, ROOM_NONE);
    EXPECT_NE(Buffer_Get(id), nullptr);  // the game's own buffer stays

    // A deleted buffer loads nothing and says so.
    ASSERT_TRUE(Run_QueueLoadGame(id));
    Buffer_Delete(id);
    static std::string shown;
    shown.clear();
    const RunnerServices services = g_RunnerServices;
    g_RunnerServices.showError = [](const char* message, bool abort) { shown = abort ? "abort" : message; };
    EXPECT_FALSE(SaveGame_Load());
    g_RunnerServices = services;
    EXPECT_EQ(shown, "Load game failed: the saved game is damaged or incomplete, and nothing was loaded");
}

class SaveGameFiles : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        game.Start();
    }
    void TearDown() override {
        game.End();
        FileSandbox::TearDown();
    }
    RunningGame game;
};

TEST_F(SaveGameFiles, SaveToTheSaveAreaLoadFromItOrTheGameDirectory) {
    ConsoleCapture console;
    g_GameGlobals.score = 3;
    ASSERT_TRUE(Run_SaveGame("slot1.sav"));
    ASSERT_TRUE(Exists(Save("slot1.sav")));
    g_GameGlobals.score = 4;
    ASSERT_TRUE(Run_LoadGame("slot1.sav"));
    ASSERT_TRUE(SaveGame_Load());
    EXPECT_EQ(g_GameGlobals.score, 3);
    // The buffer made for the file is gone after the load.
    for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(Buffer_Get(i), nullptr);

    Write(Game("shipped.sav"), Read(Save("slot1.sav")));
    g_GameGlobals.score = 8;
    ASSERT_TRUE(Run_LoadGame("shipped.sav"));
    ASSERT_TRUE(SaveGame_Load());
    EXPECT_EQ(g_GameGlobals.score, 3);

    EXPECT_FALSE(Run_LoadGame(nullptr));
    EXPECT_NE(console.Debug().find("WARNING: Game load failed, null filename passed\n"), std::string::npos);
    EXPECT_FALSE(Run_LoadGame("missing.sav"));
    EXPECT_NE(console.Debug().find("WARNING: Game load failed, "), std::string::npos);
    EXPECT_NE(console.Debug().find("missing.sav not found\n"), std::string::npos);
    EXPECT_FALSE(SaveGame_Pending());
}

}  // namespace

TEST_F(SaveGames, LayeredRoomsComeBackWithTheirElementsAndInstances) {
    Layers_Install();
    g_GameInfo.version2 = true;
    CRoom* r = g_CurrentRoom;
    CLayer* ground = Layer_Create(r, 10, "Ground");
    LayerBackgroundElement* back = Layer_NewBackgroundElement(4);
    back->background->blend = 0x123456;
    Layer_AddElement(r, ground, back, true);
    auto* map = static_cast<LayerTileMapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    map->width = map->height = 2;
    map->cells = TileMap_NewCells(2, 2);
    map->ownsCells = 1;
    TileMap_SetCell(map, 3, 0x60000009);
    map->mask = 0xFFFF;
    Layer_AddElement(r, ground, map, true);
    for (int i = 0; i < 2; ++i) {
        auto* t = static_cast<LayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
        t->visible = 1;
        t->x = static_cast<float>(i);
        Layer_AddElement(r, ground, t, true);
    }
    CInstance* hero = r->active.head;
    Layer_AddInstance(r, ground, hero);
    const int32_t groundId = ground->id;
    const std::vector<uint8_t> before = Snapshot();

    Layer_Destroy(r, groundId);
    ASSERT_TRUE(Load(before));
    EXPECT_EQ(Snapshot(), before);  // the order of each kind is kept
    r = g_CurrentRoom;
    CLayer* back2 = Layer_FindById(r, groundId);
    ASSERT_NE(back2, nullptr);
    EXPECT_STREQ(back2->name, "Ground");
    hero = r->active.head;
    EXPECT_TRUE(hero->onLayer);
    EXPECT_EQ(hero->layerId, groundId);
    int32_t kinds[8] = {};
    for (LayerElement* e = back2->elements.first; e; e = e->next) {
        ++kinds[e->kind];
        EXPECT_TRUE(e->ready);
    }
    EXPECT_EQ(kinds[LAYER_ELEMENT_BACKGROUND], 1);
    EXPECT_EQ(kinds[LAYER_ELEMENT_TILEMAP], 1);
    EXPECT_EQ(kinds[LAYER_ELEMENT_TILE], 2);
    EXPECT_EQ(kinds[LAYER_ELEMENT_INSTANCE], 1);
    g_GameInfo.version2 = false;
    Layers_Uninstall();
}
