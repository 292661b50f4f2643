// Instance and room commands: create an instance and run its pre-create and
// create events, destroy or change one with its events, set its sprite, and
// request a room change. Room changes are only requested here (the pending
// room); the frame tick acts on them when the step ends.
#pragma once

#include <cstdint>

class CInstance;
struct CRoom;

// What the commands ask of the runner's rooms; the runner fills it at
// start-up. Without it no room exists and no instance can be made.
struct RoomServices {
    bool (*exists)(int32_t room);
    int32_t (*first)();
    int32_t (*last)();
    int32_t (*previous)(int32_t room);
    int32_t (*next)(int32_t room);
    // Make an instance in the room with the next id (Room_CreateInstance
    // and its depth and layer forms); no events run. The layer forms give
    // null when the room has no such layer.
    CInstance* (*createInstance)(CRoom* room, float x, float y, int32_t object);
    CInstance* (*createInstanceAtDepth)(CRoom* room, float x, float y, int32_t depth, int32_t object);
    CInstance* (*createInstanceOnLayer)(CRoom* room, float x, float y, int32_t layerId, int32_t object);
    int32_t (*layerFindByName)(CRoom* room, const char* name);  // -1: none (case-insensitive)
    // Instances marked for deletion since the last purge.
    int32_t* destroyedCount;
};
extern RoomServices g_RoomServices;

// "message" followed by the number in decimal, through the non-fatal (or
// fatal) error report.
void Instance_ReportNumber(const char* message, int32_t number, bool fatal);

CInstance* Instance_Create(int32_t object, float x, float y);
CInstance* Instance_CreateDepth(int32_t object, float x, float y, int32_t depth);
CInstance* Instance_CreateLayerById(int32_t object, float x, float y, int32_t layerId);
CInstance* Instance_CreateLayerByName(int32_t object, float x, float y, const char* layerName);
// Runs the pre-create and create events of a new instance and marks them
// done.
void Instance_RunCreateEvents(CInstance* inst);

// Destroy and clean-up events once, then marked for deletion.
void Instance_Destroy(CInstance* inst);
// Clean-up only, then marked; the destroying flag stays.
void Instance_DestroyQuietly(CInstance* inst);
void Instance_ChangeObject(CInstance* inst, int32_t object, bool performEvents);
void Instance_SetSprite(CInstance* inst, int32_t sprite);

bool Room_Goto(int32_t room);
void Room_GotoPrevious();
void Room_GotoNext();
void Room_Restart();

// Installs the collision code and Room_Goto into the execution core's
// service tables (the `room` variable's setter goes through it).
void Commands_InstallServices();
