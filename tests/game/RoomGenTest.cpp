// The room tree played by the real game module, many floors a boot (see
// FloorBuilder): one tree of rooms on distinct slots, linked both ways, with
// its depths, tiers and zones; every room's template opening towards each of
// its neighbours; the same seed giving the same floor.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "FloorBuilder.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace FloorBuilder;

// The openings (east, north, west, south) of a template as drawn, before the
// mirror flags: the directions of its entrance markers.
std::array<bool, 4> Openings(double sprite) {
    using namespace GameSprite;
    const int32_t s = static_cast<int32_t>(sprite);
    if (s == three_way_horizontal_room) return {true, true, true, false};
    if (s == three_way_vertical_room) return {false, true, true, true};
    if (s == two_way_corner_room) return {false, true, true, false};
    if (s == waterworks_rooms) return {false, false, false, false};
    return {true, true, true, true};
}

const std::map<int32_t, int32_t> FRAMES = {{GameSprite::four_way_room, 11},
                                           {GameSprite::three_way_horizontal_room, 3},
                                           {GameSprite::three_way_vertical_room, 6},
                                           {GameSprite::two_way_corner_room, 2},
                                           {GameSprite::castle_rooms, 10},
                                           {GameSprite::start_rooms, 5},
                                           {GameSprite::forge_room, 7},
                                           {GameSprite::waterworks_rooms, 7},
                                           {GameSprite::sewer_rooms, 11},
                                           {GameSprite::power_lab_rooms, 6},
                                           {GameSprite::forge_start_room, 3},
                                           {GameSprite::cavern_start_room, 5},
                                           {GameSprite::sewer_start_room, 1}};

constexpr int32_t DX[4] = {1, 0, -1, 0}, DY[4] = {0, -1, 0, 1};

int32_t SlotX(const Room& r) {
    return static_cast<int32_t>(std::floor(r.xstart / 16));
}
int32_t SlotY(const Room& r) {
    return static_cast<int32_t>(std::floor(r.ystart / 16));
}

// The invariants every floor keeps, whatever its seed and zones.
void CheckFloor(const BuiltFloor& f, bool markersRead) {
    SCOPED_TRACE("seed " + std::to_string(f.layout.seed) + " zone " + std::to_string(int(f.layout.zone)) +
                 " switch " + std::to_string(int(f.layout.zoneSwitch)));
    std::map<int32_t, const Room*> byId;
    std::set<std::pair<int32_t, int32_t>> slots;
    const Room* start = nullptr;
    for (const Room& r : f.rooms) {
        byId[r.id] = &r;
        EXPECT_TRUE(slots.insert({SlotX(r), SlotY(r)}).second)
            << "two rooms on slot " << SlotX(r) << "," << SlotY(r);
        EXPECT_GE(SlotX(r), 0);
        EXPECT_LT(SlotX(r), f.roomsWidth);
        EXPECT_GE(SlotY(r), 0);
        EXPECT_LT(SlotY(r), f.roomsHeight);
        if (r.roomNum == -1) {
            EXPECT_EQ(start, nullptr) << "two start rooms";
            start = &r;
        }
    }
    ASSERT_NE(start, nullptr);
    // Links both ways, one slot apart; the rooms form one tree.
    int32_t links = 0;
    for (const Room& r : f.rooms)
        for (int32_t d = 0; d < 4; ++d) {
            if (r.connection[d] == -4) continue;
            ASSERT_TRUE(byId.count(int32_t(r.connection[d]))) << "a link to no room of the floor";
            const Room& c = *byId[int32_t(r.connection[d])];
            EXPECT_EQ(c.connection[(d + 2) % 4], r.id);
            EXPECT_EQ(SlotX(c), SlotX(r) + DX[d]);
            EXPECT_EQ(SlotY(c), SlotY(r) + DY[d]);
            EXPECT_EQ(std::fabs(c.roomNum - r.roomNum), 1) << "a link between rooms not parent and child";
            ++links;
        }
    EXPECT_EQ(links, 2 * (int32_t(f.rooms.size()) - 1)) << "the links are not those of a tree";
    std::set<int32_t> reached = {start->id};
    std::vector<const Room*> todo = {start};
    while (!todo.empty()) {
        const Room* r = todo.back();
        todo.pop_back();
        for (double c : r->connection)
            if (c != -4 && reached.insert(int32_t(c)).second) todo.push_back(byId[int32_t(c)]);
    }
    EXPECT_EQ(reached.size(), f.rooms.size()) << "rooms not reached from the start room";

    for (const Room& r : f.rooms) {
        SCOPED_TRACE("room at slot " + std::to_string(SlotX(r)) + "," + std::to_string(SlotY(r)));
        EXPECT_LE(r.roomNum, 3);
        EXPECT_GE(r.tier, 0);
        EXPECT_LE(r.tier, 3);
        if (r.tier >= 3) EXPECT_EQ(r.willSpawnKey, 0);
        if (r.roomNum >= r.roomPathMax) EXPECT_NE(r.zone, 3) << "a Melt room at the depth limit";
        EXPECT_EQ(r.placedRoom, 1);
        EXPECT_EQ(r.placedPaths, 1);
        ASSERT_TRUE(FRAMES.count(int32_t(r.sprite))) << "sprite " << r.sprite;
        EXPECT_GE(r.frame, 0);
        EXPECT_LT(r.frame, FRAMES.at(int32_t(r.sprite)));
        if (r.roomNum == -1) {
            EXPECT_EQ(r.flipX, 0);
            EXPECT_EQ(r.x, r.xstart + 2);
            EXPECT_EQ(r.y, r.ystart + 2);
            const double ex[4] = {r.x + 11, r.x + 6, r.x + 1, r.x + 6},
                         ey[4] = {r.y + 6, r.y + 1, r.y + 6, r.y + 11};
            for (int32_t d = 0; d < 4; ++d) {
                EXPECT_EQ(r.entranceX[d], ex[d]);
                EXPECT_EQ(r.entranceY[d], ey[d]);
            }
            continue;
        }
        // Settled within its slot: 1 - a to a + 1 cells from the corner, a <= 7.
        EXPECT_GE(r.x - r.xstart, -6);
        EXPECT_LE(r.x - r.xstart, 8);
        EXPECT_GE(r.y - r.ystart, -6);
        EXPECT_LE(r.y - r.ystart, 8);
        std::array<bool, 4> open = Openings(r.sprite);
        if (r.flipX == 1) std::swap(open[0], open[2]);
        if (r.flipY == 1) std::swap(open[1], open[3]);
        const bool markers = r.sprite != GameSprite::waterworks_rooms;
        for (int32_t d = 0; d < 4; ++d) {
            if (r.connection[d] == -4 || !markers) continue;
            EXPECT_TRUE(open[d]) << "no opening towards the neighbour in direction " << d;
            if (!markersRead) continue;
            const bool centre = r.entranceX[d] == r.x + 6 && r.entranceY[d] == r.y + 6;
            EXPECT_FALSE(centre) << "no entrance marker found for direction " << d;
            EXPECT_GE(r.entranceX[d], r.x);
            EXPECT_LE(r.entranceX[d], r.x + 12);
            EXPECT_GE(r.entranceY[d], r.y);
            EXPECT_LE(r.entranceY[d], r.y + 12);
        }
    }
}

// A floor without ids: each room by its slot, its links as slots.
std::vector<std::vector<double>> Shape(const BuiltFloor& f) {
    std::map<int32_t, const Room*> byId;
    for (const Room& r : f.rooms) byId[r.id] = &r;
    std::vector<std::vector<double>> rows;
    for (const Room& r : f.rooms) {
        std::vector<double> row = {r.x,     r.y,     r.xstart,       r.ystart,          r.roomNum,
                                   r.zone,  r.tier,  r.willSpawnKey, r.requiresIronKey, r.sprite,
                                   r.frame, r.flipX, r.flipY};
        for (int32_t d = 0; d < 4; ++d) {
            const bool linked = r.connection[d] != -4;
            row.push_back(linked ? byId.at(int32_t(r.connection[d]))->xstart : -1);
            row.push_back(r.entranceX[d]);
            row.push_back(r.entranceY[d]);
        }
        rows.push_back(row);
    }
    return rows;
}
}  // namespace

// 200 seeds of the dungeon (zone 0, no zone switch) with castle offshoots,
// on the null device: the tree, slots, depths, tiers, zones and shapes.
TEST(RoomGen, TwoHundredDungeonFloorsGrowOneTreeOfRoomsOpenTowardsTheirNeighbours) {
    std::vector<Layout> layouts;
    for (uint32_t seed = 1; seed <= 200; ++seed) layouts.push_back({seed, 0, 0, seed % 2 ? 1.0 : 3.0});
    layouts.push_back({17, 0, 0, 1});
    const std::vector<BuiltFloor> floors = BuildFloors(layouts, false);
    ASSERT_EQ(floors.size(), layouts.size());
    int32_t castleRooms = 0, tiers[4] = {};
    for (size_t i = 0; i + 1 < floors.size(); ++i) {
        CheckFloor(floors[i], false);
        for (const Room& r : floors[i].rooms) {
            EXPECT_TRUE(r.zone == 0 || r.zone == 7) << "zone " << r.zone;
            if (r.zone == 7) {
                ++castleRooms;
                EXPECT_GE(r.tier, 1) << "a castle room not behind an offshoot";
            }
            ++tiers[int32_t(r.tier)];
        }
    }
    // The offshoots lead into the castle and raise the tiers.
    EXPECT_GT(castleRooms, 0);
    for (int32_t t = 0; t < 4; ++t) EXPECT_GT(tiers[t], 0) << "no room of tier " << t;
    SCOPED_TRACE("the same seed gives the same floor");
    EXPECT_EQ(Shape(floors[16]), Shape(floors.back()));
}

// The zone switches: which chains the start room grows and in which zones.
TEST(RoomGen, ZoneSwitchesGrowTheStartRoomsBranches) {
    struct Case {
        double zone, zoneSwitch;
        std::set<double> up, right, down;  // the zones a branch may take; empty: no branch
        bool oneDungeonBranch;
    };
    const Case cases[] = {
        {0, 0, {}, {0}, {}, false},
        {0, 2, {5}, {0}, {5}, false},
        {0, 4, {1, 5}, {}, {1, 5}, false},
        {5, 3, {4}, {5}, {4}, false},
        {3, 4, {0, 1, 5}, {0, 1, 5}, {0, 1, 5}, true},
        {7, 3, {}, {}, {}, false},
    };
    std::vector<Layout> layouts;
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 4; ++seed) layouts.push_back({seed, c.zone, c.zoneSwitch, 2});
    const std::vector<BuiltFloor> floors = BuildFloors(layouts, false);
    ASSERT_EQ(floors.size(), layouts.size());
    for (size_t i = 0; i < floors.size(); ++i) {
        const BuiltFloor& f = floors[i];
        const Case& c = cases[i / 4];
        CheckFloor(f, false);
        std::map<int32_t, const Room*> byId;
        const Room* start = nullptr;
        for (const Room& r : f.rooms) {
            byId[r.id] = &r;
            if (r.roomNum == -1) start = &r;
        }
        ASSERT_NE(start, nullptr);
        const std::set<double>* expected[4] = {&c.right, &c.up, nullptr, &c.down};
        int32_t branches = 0, dungeon = 0;
        std::set<double> zones;
        for (int32_t d : {0, 1, 3}) {
            const bool grown = start->connection[d] != -4;
            if (d != 0 && c.zoneSwitch != 4 && (c.zoneSwitch == 2 || c.zoneSwitch == 3)) {
                // One of up and down: checked below.
            } else {
                EXPECT_EQ(grown, !expected[d]->empty()) << "direction " << d;
            }
            if (!grown) continue;
            const Room& head = *byId.at(int32_t(start->connection[d]));
            EXPECT_EQ(head.roomNum, 0);
            EXPECT_TRUE(expected[d]->count(head.zone)) << "direction " << d << " zone " << head.zone;
            ++branches;
            dungeon += head.zone == 0;
            zones.insert(head.zone);
        }
        if (c.zoneSwitch == 2 || c.zoneSwitch == 3)
            EXPECT_EQ((start->connection[1] != -4) + (start->connection[3] != -4), c.zone == 7 ? 0 : 1);
        if (c.zoneSwitch == 4 && c.zone == 0) EXPECT_EQ(zones, (std::set<double>{1, 5}));
        if (c.oneDungeonBranch) {
            EXPECT_EQ(branches, 3);
            EXPECT_EQ(dungeon, 1);
            EXPECT_EQ(zones, (std::set<double>{0, 1, 5}));
        }
        if (c.zone == 7) EXPECT_EQ(f.rooms.size(), 1u) << "a castle start room grows nothing";
    }
}

// On Mesa the templates are read: every room settles inside its slot and
// finds the entrance marker of each direction in which it has a neighbour.
TEST(RoomGen, RoomsFindTheirEntranceMarkersTowardsEveryNeighbour) {
    std::vector<Layout> layouts;
    for (uint32_t seed = 1; seed <= 12; ++seed) layouts.push_back({seed, 0, 0, 3});
    layouts.push_back({5, 0, 4, 3});
    const std::vector<BuiltFloor> floors = BuildFloors(layouts, true);
    ASSERT_EQ(floors.size(), layouts.size());
    for (const BuiltFloor& f : floors) CheckFloor(f, true);
}
