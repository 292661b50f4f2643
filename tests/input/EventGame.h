// A room of instances whose objects handle input events, for the tests of
// the joystick stage and the gestures: every handler appends
// "<kind>.<sub-kind>:<self id>" to a log and keeps a copy of the event's
// data map (empty when there is none).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/ErrorCapture.h"
#include "vm/Room.h"

class CInstance;

struct EventHandler {
    int32_t kind, subKind;
};

// The data map of a logged event, key by key (reals printed with %g).
using EventData = std::map<std::string, std::string>;
extern std::vector<std::string> g_EventLog;
extern std::vector<EventData> g_EventLogData;

class EventGame : public ::testing::Test {
protected:
    // One object per entry, each handling the events listed for it.
    void Build(const std::vector<std::vector<EventHandler>>& objects);
    void TearDown() override;
    // An instance whose sprite is a 10 x 10 box mask at (x, y).
    CInstance* Spawn(int32_t object, int32_t x = 0, int32_t y = 0);

    ErrorCapture errors;
    CRoom room;
    int32_t nextId = 100000;
};
