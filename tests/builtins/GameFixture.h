// A small game for the game-logic built-ins: objects made in code, handlers
// that log what runs, a room service that makes instances the way the room
// does, the collision code installed and rectangle sprites in code.
#pragma once

#include <string>
#include <vector>

#include "BuiltinTest.h"
#include "vm/Room.h"

enum GameObject : int32_t {
    OBJ_UNIT = 0,     // Create, Destroy, Clean Up, Step, Other 13 (user 3), collision with Wall
    OBJ_SOLDIER = 1,  // parent Unit, own Step calling the inherited one
    OBJ_WALL = 2,     // solid, no events
    GAME_OBJECT_COUNT
};

enum GameSlot : int32_t { SLOT_HP = 0, SLOT_TAG = 1, GAME_SLOT_COUNT };

extern std::vector<std::string> g_GameLog;

class GameTest : public BuiltinTest {
protected:
    void SetUp() override;
    void TearDown() override;
    CInstance* Make(int32_t object, float x, float y);  // with the 16 x 16 sprite 0
    Held Id(const CInstance* inst) const;

    CRoom room;
};
