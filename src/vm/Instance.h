// Instances: one live copy of an object in a room.
//
// Derived state is kept consistent by the setters: speed and direction
// follow the speed components and back, and every change of position,
// scale, angle, sprite or mask marks the bounding box stale and queues the
// instance for the collision tree. Angles are degrees converted with the
// single-precision value of pi; a computed speed component, direction or
// speed within 0.0001 of an integer snaps to it.
//
// The fields read by every event dispatch and by most handlers (the first
// slot cells, position, list links, flags, pass stamp, object) come first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/Globals.h"
#include "core/Hash.h"
#include "core/InstanceArray.h"
#include "vm/Limits.h"
#include "vm/Object.h"
#include "vm/RTreeHome.h"
#include "vm/ScriptObject.h"

struct CObject;
struct CCode;
struct CRoom;
struct CPhysicsObject;
struct CSkeletonInstance;
class IBuffer;

// A link of an intrusive circular list: the collision pass's check and
// update lists and the temporary with-list. A detached link points to itself
// and has no owner.
struct InstanceLink {
    InstanceLink* next;
    InstanceLink* prev;
    InstanceLink* owner;  // the list head while linked
    CInstance* instance;
};

class CInstance final : public ZVObjectBase {
public:
    // Makes an instance of the object at (x, y); an object index of -1 is
    // stored as 0 with no record. With addToLists it joins the object's
    // instance lists. The creator adds it to the instance-id table and the
    // room's active list.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToLists);
    ~CInstance() override;

    // Records come from the instance pool (vm/InstancePool.h), so that
    // instances made one after another sit one after another.
    static void* operator new(size_t bytes);
    static void* operator new(size_t bytes, std::align_val_t);
    static void operator delete(void* record);
    static void operator delete(void* record, std::align_val_t);

    void SetPosition(float x, float y);
    void SetImageXScale(float value);
    void SetImageYScale(float value);
    void SetImageAngle(float value);
    void SetMaskIndex(int32_t index);
    void SetDirection(float direction);
    void SetSpeed(float speed);
    void SetHSpeed(float hspeed);
    void SetVSpeed(float vspeed);
    void AddMotion(float direction, float speed);
    void ApplyFrictionAndGravity();
    void ComputeSpeedComponents();
    void ComputeDirectionAndSpeed();
    void SetSpriteIndex(int32_t index);

    int32_t GetAlarm(int32_t i) const { return i >= 0 && i < INSTANCE_ALARM_COUNT ? alarm[i] : -1; }
    void SetAlarm(int32_t i, int32_t value) {
        if (i >= 0 && i < INSTANCE_ALARM_COUNT) alarm[i] = value;
    }

    void SetPath(int32_t path, float speed, float scale, float orientation, bool relative, int32_t endAction);
    bool UpdatePath();
    void SetPathPosition(float p);
    void SetPathPositionPrevious(float p);
    void SetPathSpeed(float s) { pathSpeed = s; }

    void SetObjectIndex(int32_t objectIndex, bool addToLists);
    void ChangeObject(int32_t objectIndex);
    void ApplyObjectChange();
    void SetDeactivated(bool flag);
    CSkeletonInstance* GetSkeleton();
    int32_t GetImageNumber();
    void CreatePhysicsBody(CRoom* room);
    void RebuildPhysicsBody(CRoom* room);
    void CopyFrom(const CInstance* source, bool addToLists);
    // The instance's record in a saved game (runner/InstanceRecord.cpp, beside
    // the saved game): id, flags, object, image, motion, box, alarms, path and
    // timeline state, then every instance variable. Reading assigns the
    // object first (joining its lists only when asked and not deactivated),
    // then stores the fields as they were saved.
    void WriteToBuffer(IBuffer* buffer);
    void ReadFromBuffer(IBuffer* buffer, bool addToLists);
    // Recomputes the bounding box through the collision code; without it the
    // stored box stands.
    void ComputeBoundingBox(bool queueTreeUpdate);

    // Collision tests (vm/InstanceCollision.cpp): each brings the box up to
    // date first; coordinates are single precision.
    bool CollisionPoint(float px, float py, bool precise);
    bool CollisionRectangle(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionEllipse(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionLine(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionInstance(CInstance* other, bool precise);
    bool CollisionSkeleton(CInstance* other, bool precise);
    // The mask's box turned by the image angle: four corners of whole values.
    void GetOrientedBox(double corners[8]);
    bool CollisionOrientedBoxes(CInstance* other);
    bool CollisionOrientedBoxLine(float x1, float y1, float x2, float y2);

    // The rest of the slot map's line (40 bytes): what a handler reads and
    // writes most, the cells of the first two slots written and the
    // position. A handler that moves self and sets its first variables
    // writes to this line alone.
    RValue firstCells[2];
    float x, y;

    // The next line: what every event dispatch and every walk of the room's
    // list read (the node of its object's own list, the pass stamp, the
    // object, the flags, the room list's links). A move writes to it only
    // when the box was not already stale.
    ObjectInstanceNode ownNode = {};
    uint64_t passStamp;
    int32_t objectIndex;
    uint8_t marked = 0;
    uint8_t deactivated = 0;
    uint8_t persistent = 0;
    uint8_t bboxDirty = 0;
    CInstance* next = nullptr;  // room's active list
    CInstance* prev = nullptr;

    // The line after it holds the map entries of the first slots.
    SlotMap::Entry firstEntries[SLOT_MAP_INITIAL];
    ObjectInstanceNode listNodes[INSTANCE_LIST_NODES] = {};  // with-descendants lists
    ObjectInstanceNode** extraNodes = nullptr;                // deeper hierarchies
    int32_t extraNodeCount = 0;

    CObject* object = nullptr;
    int32_t id;
    float depth = 0;
    float sortedDepth = 0;
    uint8_t visible = 0;
    uint8_t solid = 0;
    uint8_t destroying = 0;
    uint8_t carriedOver = 0;

    uint8_t createEventsDone = 0;
    uint8_t precise = 0;
    uint8_t timelineRunning = 0;
    uint8_t timelineLoop = 0;
    uint8_t outsideRoom = 0;
    uint8_t onLayer = 0;

    // Motion.
    float xstart, ystart;
    float xprevious, yprevious;
    float direction = 0;
    float speed = 0;
    float friction = 0;
    float gravityDirection = 270;
    float gravity = 0;
    float hspeed = 0;
    float vspeed = 0;

    // Sprite and image.
    int32_t spriteIndex = -1;
    float imageIndex = 0;
    float imageSpeed = 1;
    float imageXScale = 1;
    float imageYScale = 1;
    float imageAngle = 0;
    float imageAlpha = 1;
    uint32_t imageBlend = 0xFFFFFF;  // red in bits 16-23
    int32_t maskIndex = -1;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    int32_t alarm[INSTANCE_ALARM_COUNT];

    // Paths and timelines.
    int32_t pathIndex = -1;
    float pathPosition = 0;
    float pathPositionPrevious = 0;
    float pathSpeed = 0;
    float pathScale = 1;
    float pathOrientation = 0;
    int32_t pathEndAction = 0;
    float pathStartX = 0, pathStartY = 0;
    int32_t timelineIndex = -1;
    float timelinePrevPosition = 0;
    float timelinePosition = 0;
    float timelineSpeed = 1;

    CPhysicsObject* physics = nullptr;
    CSkeletonInstance* skeleton = nullptr;
    CCode* creationCode = nullptr;
    CCode* preCreateCode = nullptr;
    CObject* pendingObject = nullptr;
    uint32_t mouseState = 2;
    int32_t layerId = -1;
    int32_t collisionStamp = -1;
    RTreeHome treeHome;  // its entry's leaf in the collision tree
    InstanceLink checkLink;
    InstanceLink updateLink;
    InstanceLink withLink;
    bool inIdTable = false;
    int32_t idTableKey = 0;  // the id it was filed under (a copy may change id)
};

// A hint for walks of an object's own instance list, called with the node
// about to be visited after `node`: starts loading the record lines that a
// dispatch and a typical handler touch (the slot map's line with the first
// cells and the position, the node's line with the stamp and the flags, the
// first map entries) of that instance and of the one `distance` steps
// further along the same stride in memory. Instances made one after another
// sit one after another (vm/InstancePool.h), so the stride of the last step
// mostly names a record the walk reaches later; where it does not, the
// prefetch is only wasted. The distance covers a load from memory at the
// pace of a short handler. Never faults, changes nothing.
inline void Instance_PrefetchWalk(const ObjectInstanceNode* node, const ObjectInstanceNode* next) {
    constexpr long distance = 12;
    const char* at = reinterpret_cast<const char*>(next);
    const char* ahead = at + (at - reinterpret_cast<const char*>(node)) * distance;
    // The own node is the second of the three lines.
    __builtin_prefetch(at - 64);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(ahead - 64);
    __builtin_prefetch(ahead);
    __builtin_prefetch(ahead + 64);
}

// Instances with deferred work, each holding an instance at most once:
// g_ObjectChangeArray, g_DepthChangeArray and g_ActivationArray, global
// objects of core (core/Globals.h). The step works through and empties them
// after each stage (the runner).
// Takes an instance out of an array, closing the gap in order.
void InstanceArray_Remove(InstanceArray* array, CInstance* inst);

// The dispatch pass counter: an event pass takes its value and increments
// it; instances stamped after a pass's value were created during it.
extern uint64_t g_EventPassCounter;

// The instance-id table (512 buckets; walk it with CHashIterator).
extern CHash<CInstance> g_InstanceIdTable;
CInstance* Instance_FindById(int32_t id);
void Instance_AddToIdTable(CInstance* inst);
void Instance_RemoveFromIdTable(CInstance* inst);
// Shutdown: deletes every instance of the table, then empties it.
void Instance_DeleteAll();
