// Floors of the real room generator, many in one boot: the menu's backdrop
// World builds its own floor (seed 0), and a hook on the World's step then
// catches each finished floor the step the World leaves build state 5
// (before its own passes over the grids), throws it away and builds the next
// from a given seed, zone, zone switch and floor number, as the World does
// when it rejects a room count.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameBoot.h"

namespace FloorBuilder {

struct Room {
    int32_t id;
    double x, y, xstart, ystart, roomNum, roomPathMax, zone, tier, willSpawnKey, requiresIronKey;
    double sprite, frame, flipX, flipY, placedRoom, placedPaths, positions, startX, startY, hasChildren;
    std::array<double, 4> connection, entranceX, entranceY;
    bool operator==(const Room&) const = default;
};

// An instance the floor holds, with what the doors, keys and levers carry
// (NaN where the instance has no such value).
struct Thing {
    int32_t object;
    double x, y;
    double lockRank, unlocked, leverNum, itemId;
    std::string roomId;
};

struct Layout {
    uint32_t seed;
    double zone, zoneSwitch, floor;
};

struct BuiltFloor {
    Layout layout;  // the backdrop's own: seed 0, zone 0, no switch, floor 1
    std::vector<Room> rooms;
    double roomsWidth = 0, roomsHeight = 0;
    // With `contents`: the cell grids [x * height + y] and the instances.
    int32_t width = 0, height = 0;
    std::vector<int16_t> world, wall, floor;
    std::vector<Thing> things;
    int32_t frames = 0;  // steps from the floor's start to its catch

    double World(int32_t x, int32_t y) const { return world[size_t(x) * height + y]; }
    double Floor(int32_t x, int32_t y) const { return floor[size_t(x) * height + y]; }
};

// One floor per layout, after the backdrop's own (kept in `backdrop` when
// given). `drawn` plays on Mesa, where the templates are read; `contents`
// also keeps grids and instances; `after` adds actions after routines.
std::vector<BuiltFloor> BuildFloors(const std::vector<Layout>& layouts, bool drawn, bool contents = false,
                                    BuiltFloor* backdrop = nullptr,
                                    const std::map<std::string, GameBoot::Action>& after = {});

}  // namespace FloorBuilder
