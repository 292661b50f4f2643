// The instances of a running room: creating one inside a room, taking one
// out, removing the instances marked for deletion, moving instances between
// the active and deactivated lists, and emptying a room. None of these runs
// events except the clean-up pass of `Room_CleanUpPersistent`; the callers
// run Pre-Create and Create.
#pragma once

#include <cstdint>

class CInstance;
struct CRoom;
struct InstanceList;

CInstance* Room_CreateInstance(CRoom* room, float x, float y, int32_t object);
CInstance* Room_CreateInstanceAtDepth(CRoom* room, float x, float y, int32_t depth, int32_t object);
// Null when `layer` is null. `addToLayer` puts the instance on it.
CInstance* Room_CreateInstanceOnLayer(CRoom* room, float x, float y, void* layer, float layerDepth,
                                      void (*addToLayer)(CRoom*, void*, CInstance*), int32_t object);
void Room_RemoveInstance(CRoom* room, CInstance* inst);
void Room_DeleteInstance(CRoom* room, CInstance* inst);
void Room_RemoveMarkedInstances(CRoom* room);
void Room_UpdateActivation(CRoom* room);
void Room_DeleteAllInstances(CRoom* room);
void Room_DeleteAllDeactivated(CRoom* room);
void Room_CleanUpPersistent(CRoom* room);

// Appends at the end of a list (the deactivated list's order).
void InstanceList_Append(InstanceList* list, CInstance* inst);

// Instances marked for deletion since the last removal pass; the
// destroying commands add to it.
extern int32_t Instance_DestroyedCount;
// Above this many deletions the collision tree is rebuilt once instead of
// being updated entry by entry.
constexpr int32_t ROOM_TREE_REBUILD_THRESHOLD = 250;
