// Floors laid, filled and joined by the real room generator on Mesa, where
// the templates are read: from the start cell a way down can be reached over
// the open cells, through the doors whose keys or levers lie on the side
// already reached; what the generator places stands on open cells; one
// seed's cells are compared with a committed reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "FloorBuilder.h"
#include "GameBoot.h"
#include "WorldStandIns.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/BuiltinFunction.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace FloorBuilder;

using CellKey = std::pair<int32_t, int32_t>;
CellKey CellOf(double x, double y) {
    return {static_cast<int32_t>(std::floor(x / 16)), static_cast<int32_t>(std::floor(y / 16))};
}

const Room& StartRoom(const BuiltFloor& f) {
    for (const Room& r : f.rooms)
        if (r.roomNum == -1) return r;
    return f.rooms.front();
}

// The cell the player starts on: the start room's stairs down, else its centre.
CellKey StartCell(const BuiltFloor& f) {
    const Room& s = StartRoom(f);
    if (!std::isnan(s.startX)) return CellOf(s.startX, s.startY);
    return {int32_t(s.x) + 6, int32_t(s.y) + 6};
}

bool Ledge(const BuiltFloor& f, int32_t x, int32_t y) {
    return f.World(x, y) > 0 && f.Floor(x, y) >= 21;
}

struct Walk {
    std::set<CellKey> reached;
    std::set<double> keys;                           // item ids lying on reached cells
    std::set<std::pair<std::string, double>> levers;  // (room id, number) of reached levers
};

// Whether every door on the cell opens for what has been reached.
bool DoorsOpen(const Walk& w, const std::vector<const Thing*>& doors) {
    for (const Thing* d : doors) {
        if (d->unlocked > 0.5) continue;
        if (d->lockRank == -1 && !std::isnan(d->leverNum) && w.levers.count({d->roomId, d->leverNum})) continue;
        if (d->lockRank >= 0 && d->lockRank <= 3 && w.keys.count(5 + d->lockRank)) continue;
        return false;
    }
    return true;
}

// Flood fill from the start over open cells (ledges only from above) and
// door cells whose doors open,
// again and again while new keys and levers open further doors.
Walk WalkFloor(const BuiltFloor& f) {
    std::map<CellKey, std::vector<const Thing*>> doors;
    for (const Thing& t : f.things)
        if (t.object == GameObject::Door) doors[CellOf(t.x, t.y)].push_back(&t);
    Walk w;
    for (size_t before = SIZE_MAX; before != w.reached.size() + w.keys.size() + w.levers.size();) {
        before = w.reached.size() + w.keys.size() + w.levers.size();
        w.reached.insert(StartCell(f));
        // Out again from every cell reached: doors may have opened beside any.
        std::vector<CellKey> todo(w.reached.begin(), w.reached.end());
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= f.width || ny >= f.height || w.reached.count({nx, ny})) continue;
                // A door's cell is the door's: the paths may wall it in around the
                // door, which then passes or stops a creature by its own lock.
                auto door = doors.find({nx, ny});
                if (door != doors.end()) {
                    if (!DoorsOpen(w, door->second)) continue;
                } else if (!(f.World(nx, ny) == 0 || (Ledge(f, nx, ny) && (dy[d] == 1 || Ledge(f, x, y))))) {
                    continue;
                }
                w.reached.insert({nx, ny});
                todo.push_back({nx, ny});
            }
        }
        for (const Thing& t : f.things) {
            if (!w.reached.count(CellOf(t.x, t.y))) continue;
            if (t.object == GameObject::ItemObject) w.keys.insert(t.itemId);
            if (t.object == GameObject::Lever) w.levers.insert({t.roomId, t.leverNum});
        }
    }
    return w;
}

// The cells around `centre` for a failure's message: # solid, . open, ,
// reached, D door, L lever, K key, S way down.
std::string Map(const BuiltFloor& f, const Walk& w, CellKey centre, int32_t radius) {
    std::map<CellKey, char> marks;
    for (const Thing& t : f.things) {
        const char m = t.object == GameObject::Door ? 'D' : t.object == GameObject::Lever ? 'L'
                       : t.object == GameObject::ItemObject                             ? 'K'
                       : (t.object == GameObject::Stairs || t.object == GameObject::CastleStairs) ? 'S'
                                                                                                   : 0;
        if (m) marks[CellOf(t.x, t.y)] = m;
    }
    std::string out = "\n";
    for (int32_t y = centre.second - radius; y <= centre.second + radius; ++y) {
        for (int32_t x = centre.first - radius; x <= centre.first + radius; ++x) {
            if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
            auto m = marks.find({x, y});
            out += m != marks.end() ? m->second : w.reached.count({x, y}) ? ',' : f.World(x, y) == 0 ? '.' : '#';
        }
        out += "\n";
    }
    for (const Thing& t : f.things) {
        const CellKey c = CellOf(t.x, t.y);
        if ((t.object != GameObject::Door && t.object != GameObject::Lever) ||
            std::abs(c.first - centre.first) > radius || std::abs(c.second - centre.second) > radius)
            continue;
        out += (t.object == GameObject::Door ? "door " : "lever ") + std::to_string(c.first) + "," +
               std::to_string(c.second) + " room " + t.roomId + " lock " + std::to_string(t.lockRank) + " lever " +
               std::to_string(t.leverNum) + " unlocked " + std::to_string(t.unlocked) +
               (w.reached.count(c) ? " reached" : "") + "\n";
    }
    return out;
}

std::string Describe(const BuiltFloor& f) {
    return "seed " + std::to_string(f.layout.seed) + " floor " + std::to_string(int(f.layout.floor));
}

void CheckContents(const BuiltFloor& f) {
    SCOPED_TRACE(Describe(f));
    for (const Room& r : f.rooms) {
        EXPECT_EQ(r.placedRoom, 1);
        EXPECT_EQ(r.placedPaths, 1);
    }
    // Levers, exits, keys, enemies and chests stand on open cells (a door's
    // cell is its own).
    int32_t exits = 0;
    for (const Thing& t : f.things) {
        const CellKey c = CellOf(t.x, t.y);
        if (t.object == GameObject::Coin || t.object == GameObject::Door) continue;
        EXPECT_EQ(f.World(c.first, c.second), 0) << "object " << t.object << " on a closed cell " << c.first << ","
                                                 << c.second;
        if (t.object == GameObject::Stairs || t.object == GameObject::CastleStairs) ++exits;
    }
    // Every room without children that has free positions holds its exit.
    int32_t leaves = 0;
    for (const Room& r : f.rooms)
        leaves += r.roomNum != -1 && r.hasChildren == 0 && r.positions >= 1 && (r.zone == 0 || r.zone == 7);
    EXPECT_EQ(exits, leaves);
    ASSERT_GT(exits, 0) << "no way down";

    const Walk w = WalkFloor(f);
    bool down = false;
    for (const Thing& t : f.things)
        if ((t.object == GameObject::Stairs || t.object == GameObject::CastleStairs) &&
            w.reached.count(CellOf(t.x, t.y)))
            down = true;
    EXPECT_TRUE(down) << "no way down reached from the start cell " << StartCell(f).first << ","
                      << StartCell(f).second << " (" << w.reached.size() << " cells reached)" << Map(f, w, StartCell(f), 24);
}

// Seeds 1 to MARROWEN_FLOOR_SEEDS, floors 1 and 3 in turn. A drawn floor
// takes seconds here, so the test run sweeps 40 seeds; set 200 for the full
// sweep (the tree test sweeps 200 on the null device).
uint32_t Seeds() {
    const char* n = std::getenv("MARROWEN_FLOOR_SEEDS");
    return n ? uint32_t(std::max(7, std::atoi(n))) : 40;
}

const std::vector<BuiltFloor>& DungeonFloors(BuiltFloor* backdrop = nullptr) {
    static BuiltFloor s_Backdrop;
    static const std::vector<BuiltFloor> floors = [] {
        std::vector<Layout> layouts;
        for (uint32_t seed = 1; seed <= Seeds(); ++seed) layouts.push_back({seed, 0, 0, seed % 2 ? 1.0 : 3.0});
        return BuildFloors(layouts, true, true, &s_Backdrop);
    }();
    if (backdrop) *backdrop = s_Backdrop;
    return floors;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Compares `actual` with the committed reference `name` beside the tests,
// rewriting it under MARROWEN_UPDATE_REFERENCES=1; a differing actual is
// left in the test's folder as `actualPath`.
void CompareWithReference(const std::string& actual, const std::string& name, const std::string& actualPath) {
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string reference = std::string(source) + "/tests/game/references/" + name;
    if (std::getenv("MARROWEN_UPDATE_REFERENCES")) std::ofstream(reference, std::ios::binary) << actual;
    const bool same = actual == Bytes(reference);
    if (!same && !actualPath.empty()) std::ofstream(actualPath, std::ios::binary) << actual;
    EXPECT_TRUE(same) << "differs from " << reference << "; see " << actualPath;
}

// The grids of a floor as text: one line a row, a character a cell, for
// the cell kind, the wall kind and the floor tile.
std::string GridText(const BuiltFloor& f) {
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    auto code = [&](double v) { return v >= 0 && v < 36 ? digits[int(v)] : '?'; };
    std::ostringstream out;
    for (const auto& [name, grid] : {std::pair{"World_Data", &f.world}, {"Wall_Data", &f.wall}, {"Floor_Data", &f.floor}}) {
        out << name << "\n";
        for (int32_t y = 0; y < f.height; ++y) {
            for (int32_t x = 0; x < f.width; ++x) out << code((*grid)[size_t(x) * f.height + y]);
            out << "\n";
        }
    }
    std::multiset<std::string> things;
    for (const Thing& t : f.things) {
        std::ostringstream line;
        line << t.object << " " << t.x << " " << t.y;
        things.insert(line.str());
    }
    out << "instances\n";
    for (const std::string& t : things) out << t << "\n";
    return out.str();
}
}  // namespace

namespace {
// Seeds of the dungeon with its castle offshoots (floors 1 and 3, the
// menu's backdrop standing, so offshoots are allowed), and the backdrop.
void DungeonFloorsLeadFromTheStartToAWayDown() {
    BuiltFloor backdrop;
    const std::vector<BuiltFloor>& floors = DungeonFloors(&backdrop);
    ASSERT_EQ(floors.size(), Seeds());
    CheckContents(backdrop);
    int32_t castleRooms = 0, lockedDoors = 0, enemies = 0;
    for (const BuiltFloor& f : floors) {
        CheckContents(f);
        for (const Room& r : f.rooms) castleRooms += r.zone == 7;
        for (const Thing& t : f.things) {
            lockedDoors += t.object == GameObject::Door && !(t.unlocked > 0.5);
            enemies += t.object == GameObject::Character;
        }
    }
    // The sweep meets what the walk has to get past.
    EXPECT_GT(castleRooms, 0);
    EXPECT_GT(lockedDoors, 0);
    EXPECT_GT(enemies, 0);
}

// One seed's cells and instances, exactly as committed (a change must be
// explained where it is committed). MARROWEN_UPDATE_REFERENCES=1 rewrites it.
void OneSeedsFloorMatchesTheCommittedReference() {
    const std::vector<BuiltFloor>& floors = DungeonFloors();
    ASSERT_GE(floors.size(), 7u);
    CompareWithReference(GridText(floors[6]), "roomgen_seed7_floor1.txt", "roomgen_seed7_floor1.actual.txt");
}
}  // namespace

// The seeds' floors take minutes to build under the sanitizer: both checks
// read the one sweep.
TEST(RoomContents, DungeonFloorsLeadToAWayDownAndOneMatchesTheCommittedReference) {
    DungeonFloorsLeadFromTheStartToAWayDown();
    OneSeedsFloorMatchesTheCommittedReference();
}

// The menu's backdrop (seed 0, floor 1) played on until the World has
// started it, and its frame committed for a person to look at: the start
// room and the rooms around it as the view shows them.
TEST(RoomContents, TheSeedZeroBackdropFloorIsDrawn) {
    std::map<std::string, GameBoot::Action> after = WorldStandIns::Hooks(nullptr);
    after["tsl_Object_Character_Create_0"] = WorldStandIns::SetUpAsEnemy;
    after["tsl_Object_RoomGen_Step_0"] = WorldStandIns::SetUpUnsetCreatures;
    int32_t readyAt = -1;
    bool shoot = false;
    double rooms = 0;
    after["tsl_Object_World_Step_0"] = [&](CInstance* world) {
        WorldStandIns::GiveCreaturesTheirUnwrittenState(world);
        if (SlotReal(world, GameVar::BuildState) != 10) return;
        if (readyAt < 0) {
            readyAt = GameBoot::Frames();
            rooms = Instance_Number(world, world, GameObject::RoomGen);
        }
        if (GameBoot::Frames() == readyAt + 30) shoot = true;
    };
    // The runtime keeps the files a game writes inside its save area.
    const std::string shot = GameBoot::SaveArea() + "/roomgen_seed0.actual.png";
    after["tsl_Object_Camera_Draw_73"] = [&](CInstance* camera) {
        if (!shoot) return;
        shoot = false;
        LocalValue name("roomgen_seed0.actual.png");
        BuiltinReference save = {"screen_save", -1};
        Builtin_FindFunction("screen_save", &save.id);
        CallBuiltin(camera, camera, save, name);
        Run_RequestGameEnd();
    };
    std::filesystem::remove(shot);
    GameBoot::Run(after, 3000, true);
    ASSERT_GE(readyAt, 0) << "the backdrop's floor never became ready";
    EXPECT_GE(rooms, 6);
    const std::string actual = Bytes(shot);
    ASSERT_FALSE(actual.empty());
    CompareWithReference(actual, "roomgen_seed0.png", shot);
}
