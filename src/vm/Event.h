// Object event lists and performing events.
//
// For every event kind and sub-kind a list of the objects that handle it
// (own handler or inherited), ascending by object index, so that a stage
// visits only objects with a handler; and the list of object pairs that need
// collision checks. Performing an event finds the handler along the parent
// chain, guards against runaway recursion, publishes the current event and
// runs the handler with a self and an other.
#pragma once

#include <cstdint>

#include "vm/Instance.h"
#include "vm/Limits.h"

struct CObject;
struct CEvent;

struct ObjectEventList {
    int32_t count;
    int32_t capacity;
    int32_t* items;  // object indices, ascending
};

struct CollisionPair {
    int32_t first;
    int32_t second;
    CObject* firstObject;
    CObject* secondObject;
    bool active;
};

struct CollisionPairList {
    int32_t count;
    int32_t capacity;
    CollisionPair* items;
};

// The list of (kind, sub-kind); sub-kinds outside 0..255 give an empty list.
const ObjectEventList* Event_GetList(int32_t kind, int32_t subKind);
extern CollisionPairList g_CollisionPairs;

void Object_BuildEventLists();
void Object_BuildEventListsForKind(int32_t kind, int32_t maxSubKind);
void Object_BuildCollisionPairs();

// The handler of (kind, sub-kind) for an object, with the index of the
// object whose table holds it; null when none.
CEvent* Event_FindHandler(int32_t objectIndex, int32_t kind, int32_t subKind, int32_t* owner);
// Performs without the room-change gate.
void Event_Execute(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t subKind);
// The gated form (a pending room change lets only some events through).
void Event_PerformObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t kind, int32_t subKind);
// Self's own object's handler; a null self does nothing.
inline void Event_Perform(CInstance* self, CInstance* other, int32_t kind, int32_t subKind) {
    if (self) Event_PerformObject(self, other, self->objectIndex, kind, subKind);
}
// Every live instance of the current room, each its own other.
void Event_PerformAll(int32_t kind, int32_t subKind);

// Opens a dispatch pass: the pass value, the counter moved on by one.
inline uint64_t Event_BeginPass() { return g_EventPassCounter++; }
// Live for a pass: not marked, not deactivated, not created during it.
inline bool Event_IsLiveForPass(const CInstance* inst, uint64_t pass) {
    return !inst->marked && !inst->deactivated && inst->passStamp <= pass;
}

// The event being performed (also what error reports print).
extern int32_t g_CurrentEventKind;
extern int32_t g_CurrentEventNumber;
extern int32_t g_CurrentEventObject;
extern int32_t g_CurrentEventAction;
// The kind of a shader compilation failure reported when the shader is
// used, with the shader's name and the stage that failed (0 vertex, 1
// fragment) while it is reported.
constexpr int32_t EVENT_KIND_SHADER_COMPILATION = -1;
extern const char* g_CurrentShaderName;
extern int32_t g_CurrentShaderStage;
extern int32_t g_EventRecursionDepth;
