// The template readers and the enemy generator called directly by the real
// game module on Mesa (where the templates are read), in the World's first
// step, before any room has been laid: a template frame laid as is and
// mirrored, compared cell by cell with its text map in assets/ read through
// the colour rules; the doors, positions and lamps it makes; the spot
// readers' one pick; enemies of the castle and the dungeon.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "WorldStandIns.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "support/SourceTree.h"

namespace {
using namespace GameVar;

constexpr int32_t OX = 20, OY = 30;  // where the frames are laid, in cells

// Frame `frame` of a template's text map: 13 rows of layer 0 and of layer 1.
struct TextFrame {
    std::vector<std::string> layer0, layer1;
};
TextFrame ReadFrame(const std::string& sprite, int frame) {
    std::ifstream in(SourceDir() + "/assets/sprites/rooms/" + sprite + ".txt");
    TextFrame t;
    std::string line;
    bool inFrame = false;
    while (std::getline(in, line)) {
        if (line == "frame " + std::to_string(frame)) {
            inFrame = true;
            continue;
        }
        if (!inFrame) continue;
        if (line.size() < 27) break;
        t.layer0.push_back(line.substr(0, 13));
        t.layer1.push_back(line.substr(14, 13));
    }
    return t;
}

struct Cell {
    double world, wall, floor;
};
struct Laid {
    std::vector<Cell> cells;  // [i * 13 + j]
    std::vector<std::pair<double, double>> positions;
    struct Door {
        double x, y, lockRank;
        std::string roomId;
    };
    std::vector<Door> doors;
    std::vector<double> lampsLit;  // Lit of each lamp (NaN unset)
    int32_t coins = 0;
};

struct ReaderRun {
    std::map<std::string, Laid> laid;
    std::vector<std::pair<double, double>> chests;  // object, lock rank
    std::vector<std::pair<double, double>> keys;    // cell x, y of each key item
    double keyItem = -1;
    int32_t keysOfTier5 = -1;
    std::vector<double> castleRoles, castleTeams, dungeonRoles;
    std::vector<double> levelsGained;
};

double Maybe(CInstance* self, int32_t slot) {
    RValue& v = Slot(self, slot);
    return Value_Kind(&v) == VALUE_REAL ? Value_ToReal(&v) : NAN;
}

void Fresh() {
    for (int32_t x = OX - 1; x < OX + 14; ++x)
        for (int32_t y = OY - 1; y < OY + 14; ++y) {
            SetElement(Global(World_Data), x, y, 2.0);
            SetElement(Global(Wall_Data), x, y, 4.0);
            SetElement(Global(Floor_Data), x, y, 14.0);
        }
}

// Every instance of the object (its children included) not in `old`.
std::vector<CInstance*> Made(CInstance* self, int32_t object, const std::set<int32_t>& old) {
    std::vector<CInstance*> made;
    CInstance *s = self, *o = self;
    for (WithLoop with(s, o, object); with.Next();)
        if (!old.count(s->id)) made.push_back(s);
    return made;
}
// The ids of every instance now: what a call then makes is what is not among them.
std::set<int32_t> Existing(CInstance* self) {
    std::set<int32_t> ids;
    CInstance *s = self, *o = self;
    for (WithLoop with(s, o, TARGET_ALL); with.Next();) ids.insert(s->id);
    return ids;
}

Laid Lay(CInstance* room, double flipX, double flipY, double tier, double zone) {
    const std::set<int32_t> old = Existing(room);
    Fresh();
    CallScript(room, room, GameScript::LoadPNGBlocks, double(OX), double(OY), flipX, flipY,
               double(GameSprite::four_way_room), 2.0, 0.0, tier, zone, "test");
    Laid l;
    for (int32_t i = 0; i < 13; ++i)
        for (int32_t j = 0; j < 13; ++j)
            l.cells.push_back({ElementReal(Global(World_Data), OX + i, OY + j),
                               ElementReal(Global(Wall_Data), OX + i, OY + j),
                               ElementReal(Global(Floor_Data), OX + i, OY + j)});
    for (int32_t n = 0; n < SlotInt(room, Positions); ++n)
        l.positions.push_back({ElementReal(Slot(room, PositionX), 0, n), ElementReal(Slot(room, PositionY), 0, n)});
    for (CInstance* s : Made(room, GameObject::Door, old)) {
        RValue& id = Slot(s, RoomID);
        l.doors.push_back({s->x, s->y, Maybe(s, LockRank), Value_Kind(&id) == VALUE_STRING ? Value_GetStringText(&id) : ""});
    }
    for (CInstance* s : Made(room, GameObject::Lamp, old)) l.lampsLit.push_back(Maybe(s, Lit));
    l.coins = int32_t(Made(room, GameObject::Coin, old).size());
    return l;
}

void Readers(ReaderRun& r, CInstance* room) {
    // Lay the frame: as it is at tiers 2 and -1, mirrored each way, in the castle.
    r.laid["plain"] = Lay(room, 0, 0, 2, 0);
    r.laid["tier -1"] = Lay(room, 0, 0, -1, 0);
    r.laid["flip x"] = Lay(room, 1, 0, 0, 0);
    r.laid["flip y"] = Lay(room, 0, 1, 0, 0);
    r.laid["castle"] = Lay(room, 0, 0, 0, 7);

    // Chests: a tier-3 chest is always free with lock rank 3.
    for (int32_t k = 0; k < 6; ++k) {
        const std::set<int32_t> old = Existing(room);
        CallScript(room, room, GameScript::LoadPNGChest, double(OX), double(OY), 0.0, 0.0,
                   double(GameSprite::four_way_room), 2.0, 3.0, 7.0);
        for (int32_t object : {GameObject::Chest, GameObject::FreeChest})
            for (CInstance* s : Made(room, object, old))
                if (s->objectIndex == object) r.chests.push_back({double(object), Maybe(s, LockRank)});
    }
    // Keys: key tier 1 gives the bronze key on a free position; tier 5 none.
    std::set<int32_t> old = Existing(room);
    CallScript(room, room, GameScript::LoadPNGKeys, double(OX), double(OY), 0.0, 0.0,
               double(GameSprite::four_way_room), 2.0, 1.0);
    for (CInstance* s : Made(room, GameObject::ItemObject, old)) {
        r.keys.push_back({std::floor(s->x / 16), std::floor(s->y / 16)});
        r.keyItem = Maybe(s, ItemID);
    }
    old = Existing(room);
    CallScript(room, room, GameScript::LoadPNGKeys, double(OX), double(OY), 0.0, 0.0,
               double(GameSprite::four_way_room), 2.0, 5.0);
    r.keysOfTier5 = int32_t(Made(room, GameObject::ItemObject, old).size());

    // Enemies: castle ones are on team 6 with roles 5, 0, 9 or 4; level-ups
    // at tier 0 are the level less one.
    for (int32_t k = 0; k < 20; ++k) {
        LocalValue id = CallScript(room, room, GameScript::GenerateEnemy, 100.0, 100.0, 1.0, 3.0, 7.0);
        if (CInstance* c = Instance_FindById(id.Int())) {
            r.castleRoles.push_back(Maybe(c, AIClass));
            r.castleTeams.push_back(Maybe(c, Team));
        }
        id = CallScript(room, room, GameScript::GenerateEnemy, 100.0, 100.0, 0.0, 4.0, 0.0);
        if (CInstance* c = Instance_FindById(id.Int())) {
            r.dungeonRoles.push_back(Maybe(c, AIClass));
            r.levelsGained.push_back(SlotReal(c, Level));
        }
    }
}

const ReaderRun& RunOnce() {
    static const ReaderRun run = [] {
        ReaderRun r;
        bool done = false;
        std::map<std::string, GameBoot::Action> after;
        after["tsl_Object_Character_Create_0"] = WorldStandIns::SetUpAsEnemy;
        after["tsl_Object_RoomGen_Create_0"] = [&](CInstance* room) {
            if (done) return;
            done = true;
            Readers(r, room);
            Run_RequestGameEnd();
        };
        GameBoot::Run(after, 2000, true);
        return r;
    }();
    return run;
}

// What a layer-0 and a layer-1 character of the frame leave in a fresh cell
// (World 2, Wall 4, Floor 14), given the cell above as already laid.
Cell Expected(char l0, char l1, const Cell* above) {
    Cell c{2, 4, 14};
    if (std::string("+^<>v$lPch").find(l0) != std::string::npos) c.world = 0, c.wall = 0;
    if (l0 == '#') c.world = 2;
    if (l1 == '_') c = {0, 0, 17};
    if (l1 == 'x') {
        c.floor = above && above->world <= 1 && above->floor == 17 ? 17 : 14;
        c.world = 2;
        c.wall = c.wall == 3 ? 2 : 1;
    }
    return c;
}

void CheckCells(const Laid& l, bool flipX, bool flipY) {
    const TextFrame t = ReadFrame("four_way_room", 2);
    ASSERT_EQ(t.layer0.size(), 13u);
    for (int32_t i = 0; i < 13; ++i)
        for (int32_t j = 0; j < 13; ++j) {
            const int32_t px = flipX ? 12 - i : i, py = flipY ? 12 - j : j;
            const Cell* above = j > 0 ? &l.cells[i * 13 + j - 1] : nullptr;
            const Cell e = Expected(t.layer0[py][px], t.layer1[py][px], above);
            const Cell& a = l.cells[i * 13 + j];
            EXPECT_TRUE(a.world == e.world && a.wall == e.wall && a.floor == e.floor)
                << "cell " << i << "," << j << " ('" << t.layer0[py][px] << "' over '" << t.layer1[py][px]
                << "'): " << a.world << "/" << a.wall << "/" << a.floor << ", expected " << e.world << "/" << e.wall
                << "/" << e.floor;
        }
    // The free positions in the reader's order: rows top to bottom in world order.
    std::vector<std::pair<double, double>> plus;
    for (int32_t j = 0; j < 13; ++j)
        for (int32_t i = 0; i < 13; ++i)
            if (t.layer0[flipY ? 12 - j : j][flipX ? 12 - i : i] == '+') plus.push_back({OX + i, OY + j});
    EXPECT_EQ(l.positions, plus);
    // The door is made on its cell's corner; its create moves it to the centre.
    ASSERT_EQ(l.doors.size(), 1u);
    const int32_t di = flipX ? 12 - 6 : 6, dj = flipY ? 12 - 7 : 7;
    EXPECT_EQ(l.doors[0].x, (OX + di) * 16.0 + 8);
    EXPECT_EQ(l.doors[0].y, (OY + dj) * 16.0 + 8);
    EXPECT_EQ(l.doors[0].roomId, "test");
}
}  // namespace

TEST(TemplateReaders, BlocksLayEveryCellOfAFrameAsItsColoursSay) {
    const ReaderRun& r = RunOnce();
    const struct {
        const char* name;
        bool flipX, flipY;
    } cases[] = {{"plain", false, false}, {"flip x", true, false}, {"flip y", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(r.laid.count(c.name));
        CheckCells(r.laid.at(c.name), c.flipX, c.flipY);
    }
    // Lock ranks by tier (min(tier + 1, 3)); tier -1 makes no coins.
    EXPECT_EQ(r.laid.at("plain").doors[0].lockRank, 3);
    EXPECT_EQ(r.laid.at("tier -1").doors[0].lockRank, 0);
    EXPECT_EQ(r.laid.at("tier -1").coins, 0);
    // The castle's lamps are lit by the reader, where no coins are made; the
    // others keep the fire their own create gives, always lit on floor 1.
    for (double lit : r.laid.at("castle").lampsLit) EXPECT_EQ(lit, 1);
    EXPECT_EQ(r.laid.at("castle").lampsLit.size(), 4u);
    EXPECT_EQ(r.laid.at("castle").coins, 0);
    for (double lit : r.laid.at("plain").lampsLit) EXPECT_EQ(lit, 1);
}

TEST(TemplateReaders, SpotReadersPlaceOneThingOnAMarkedSpot) {
    const ReaderRun& r = RunOnce();
    ASSERT_EQ(r.chests.size(), 6u);
    for (const auto& [object, rank] : r.chests) {
        EXPECT_EQ(object, GameObject::FreeChest);
        EXPECT_EQ(rank, 3);
    }
    ASSERT_EQ(r.keys.size(), 1u);
    EXPECT_EQ(r.keyItem, 6);  // key tier 1: "Bronze Key"
    const std::set<std::pair<double, double>> free = {{OX + 3, OY + 2}, {OX + 9, OY + 2}, {OX + 6, OY + 10}};
    EXPECT_TRUE(free.count(r.keys[0]));
    EXPECT_EQ(r.keysOfTier5, 0);
}

TEST(TemplateReaders, EnemiesTakeTheirZonesRolesTeamsAndLevels) {
    const ReaderRun& r = RunOnce();
    ASSERT_EQ(r.castleRoles.size(), 20u);
    for (size_t k = 0; k < r.castleRoles.size(); ++k) {
        EXPECT_TRUE(std::set<double>({5, 0, 9, 4}).count(r.castleRoles[k])) << r.castleRoles[k];
        EXPECT_EQ(r.castleTeams[k], 6);
    }
    ASSERT_EQ(r.dungeonRoles.size(), 20u);
    for (double role : r.dungeonRoles) EXPECT_TRUE(role >= -1 && role <= 9) << role;
    // Tier 0, level 4: exactly three level-ups from the set-up's level 1.
    for (double level : r.levelsGained) EXPECT_EQ(level, 4);
}
