// A small game module for the execution-core tests: a link record with
// hand-written scripts and event handlers, no data file. The fixture builds
// its objects in code, binds the link and runs each test in one room.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ErrorCapture.h"
#include "vm/GameApi.h"
#include "vm/Room.h"

// Objects of the test game.
enum TestObject : int32_t {
    OBJ_BASE = 0,        // Create and Step events
    OBJ_CHILD = 1,       // parent Base, own Draw event
    OBJ_GRANDCHILD = 2,  // parent Child, own Step that calls the inherited one
    OBJ_WALL = 3,        // no events
    OBJ_OTHER = 4,       // collision with Base; user event 0 performs itself
    TEST_OBJECT_COUNT
};

// Slots of the test game's user variables.
enum TestSlot : int32_t { SLOT_HP = 0, SLOT_VX = 1, SLOT_VY = 2, SLOT_COUNTER = 3, SLOT_TAG = 4, TEST_SLOT_COUNT };

// Scripts by index, and the code indices of the code table.
enum TestScript : int32_t { SCRIPT_ADD_ARGS = 0, SCRIPT_SHADOWED = 1, TEST_SCRIPT_COUNT };

extern VariableRecord g_VarX;
extern VariableRecord g_VarScore;
extern BuiltinReference g_FnTestSum;
extern BuiltinReference g_FnShadowed;

// Every handler of the test game appends "<event>:<self id>" here.
extern std::vector<std::string> g_TestLog;
// The current event object each Base step handler saw.
extern std::vector<int32_t> g_TestStepOwners;

// The test game's link record (its GameLink_Fill).
GameLink* TestGame_Fill(GameLink* link);

class VmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes an instance of an object in the room as the room does: next id,
    // instance-id table, active list by depth.
    CInstance* Spawn(int32_t object, float x = 0, float y = 0);

    ErrorCapture errors;
    CRoom room;
    int32_t nextId = INSTANCE_ID_FIRST;
};
