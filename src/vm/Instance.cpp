#include "vm/Instance.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "vm/BuiltinVariable.h"
#include "vm/InstancePool.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"
#include "vm/WithList.h"
#include "vm/Profiler.h"

// The three lines Instance_PrefetchWalk loads around the own node.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CInstance, ownNode) % 64 == 0, "the own node starts a line");
static_assert(offsetof(CInstance, slotMap) + 64 == offsetof(CInstance, ownNode), "the slot map's line precedes the node");
static_assert(offsetof(CInstance, firstCells) / 64 == offsetof(CInstance, slotMap) / 64 &&
                  offsetof(CInstance, y) / 64 == offsetof(CInstance, slotMap) / 64,
              "first cells and position in the slot map's line");
static_assert(offsetof(CInstance, passStamp) / 64 == offsetof(CInstance, ownNode) / 64 &&
                  offsetof(CInstance, bboxDirty) / 64 == offsetof(CInstance, ownNode) / 64 &&
                  offsetof(CInstance, prev) / 64 == offsetof(CInstance, ownNode) / 64,
              "stamp, object, flags and room links beside the node");
static_assert(offsetof(CInstance, firstEntries) == offsetof(CInstance, ownNode) + 64 &&
                  3 * sizeof(SlotMap::Entry) <= 64,
              "the first entries fill the line after the node");
#pragma clang diagnostic pop

CHash<CInstance> g_InstanceIdTable;
uint64_t g_EventPassCounter = 0;

namespace {
// Global object row 2: the table's buckets exist from start-up; at exit the
// instances still filed in it are deleted with it.
const GlobalObjectRow INSTANCE_ID_TABLE_ROW[] = {
    {2, "instance-id table",
     [] {
         if (!g_InstanceIdTable.buckets) g_InstanceIdTable.Init(INSTANCE_ID_BUCKETS);
     },
     [] {
         Instance_DeleteAll();
         g_InstanceIdTable.Destroy(HASH_DISPOSE_NONE);
     }},
};
const GlobalObjectRegistrar s_InstanceIdTableRow(INSTANCE_ID_TABLE_ROW, 1);
}  // namespace

namespace {

constexpr double PI_SINGLE = 3.1415927410125732;  // pi as a float, widened
constexpr double DEG_TO_RAD = PI_SINGLE / 180.0;

double Snap(double v) {
    const double r = std::round(v);
    return std::fabs(v - r) < 0.0001 ? r : v;
}

// Brings an angle into [0, 360): the stepwise wrap keeps the float results
// of small angles; angles far out are first folded so the steps stay few.
float WrapDegrees(float d) {
    if (!(std::fabs(d) < 36000.0f)) d = std::fmod(d, 360.0f);
    while (d < 0) d += 360.0f;
    while (d > 360.0f) d -= 360.0f;
    d = std::fmod(d, 360.0f);
    return d == 0 ? 0.0f : d;
}

void Link_Detach(InstanceLink* link, CInstance* owner) {
    link->next = link->prev = link;
    link->owner = nullptr;
    link->instance = owner;
}

bool InList(const InstanceList* list, const CInstance* inst) {
    return inst->prev || inst->next || list->head == inst;
}

}  // namespace

// ---------------------------------------------------------------- deferred arrays
void InstanceArray_Remove(InstanceArray* array, CInstance* inst) {
    int32_t kept = 0;
    for (int32_t i = 0; i < array->count; ++i)
        if (array->items[i] != inst) array->items[kept++] = array->items[i];
    array->count = kept;
}

// ---------------------------------------------------------------- construction
CInstance::CInstance(float px, float py, int32_t instanceId, int32_t objectIdx, bool addToLists)
    : ZVObjectBase(g_InstanceVariableCount, VALUE_UNSET),
      x(px),
      y(py),
      passStamp(g_EventPassCounter),
      objectIndex(0),
      id(instanceId),
      xstart(px),
      ystart(py),
      xprevious(px),
      yprevious(py) {
    for (int32_t& a : alarm) a = -1;
    inlineCells = firstCells;
    inlineCellCount = 2;
    inlineEntries = firstEntries;
    inlineEntryCount = SLOT_MAP_INITIAL;
    Link_Detach(&checkLink, this);
    Link_Detach(&updateLink, this);
    Link_Detach(&withLink, this);
    SetObjectIndex(objectIdx, addToLists);
    ZVObject_Register(this);
    if (g_ObjectModelEnabled && g_ScriptServices.makeNativeAccessor) {
        for (int32_t i = 0; i < Builtin_FirstGlobalVariable(); ++i) {
            if (ZVObjectBase* accessor = g_ScriptServices.makeNativeAccessor(i))
                AddObjectProperty(Builtin_GetVariableName(i), accessor, PROPERTY_ENUMERABLE);
        }
    }
    objectKind = OBJECT_KIND_INSTANCE;
    if (creationTrace) Memory_Free(creationTrace);
    if (creationCallStack) Memory_Free(creationCallStack);
    creationTrace = nullptr;
    creationCallStack = nullptr;
}

void* CInstance::operator new(size_t bytes) { return InstancePool_Take(bytes); }
void* CInstance::operator new(size_t bytes, std::align_val_t) { return InstancePool_Take(bytes); }
void CInstance::operator delete(void* record) { InstancePool_Give(record); }
void CInstance::operator delete(void* record, std::align_val_t) { InstancePool_Give(record); }

CInstance::~CInstance() {
    if (g_RunnerServices.forgetActivation) g_RunnerServices.forgetActivation(this);
    InstanceArray_Remove(&g_ActivationArray, this);
    InstanceArray_Remove(&g_DepthChangeArray, this);
    InstanceArray_Remove(&g_ObjectChangeArray, this);
    if (physics && g_PhysicsServices.freeBody) g_PhysicsServices.freeBody(physics);
    physics = nullptr;
    ObjectList_LeaveAll(this);
    if (skeleton && g_ResourceServices.skeletonDelete) g_ResourceServices.skeletonDelete(skeleton);
    skeleton = nullptr;
    ZVObject_Unregister(this);
    if (g_CollisionServices.removeInstance) g_CollisionServices.removeInstance(this);
    // An instance deleted without leaving these first would leave them
    // pointing at freed memory.
    if (inIdTable) Instance_RemoveFromIdTable(this);
    WithList_Detach(this);
}

// ---------------------------------------------------------------- derived state
void CInstance::SetPosition(float nx, float ny) {
    if (nx == x && ny == y && !skeleton) return;
    x = nx;
    y = ny;
    // Tested first: a box already stale leaves the flag's line unwritten.
    if (!bboxDirty) bboxDirty = 1;
    Vm_MarkMoved(this);
}

// A field that shapes the collision box: a change marks the box stale and
// queues the instance for the collision tree.
template <typename T>
void SetShaping(CInstance* inst, T* field, T value) {
    if (*field == value) return;
    *field = value;
    inst->bboxDirty = 1;
    Vm_MarkMoved(inst);
}

void CInstance::SetImageXScale(float value) { SetShaping(this, &imageXScale, value); }
void CInstance::SetImageYScale(float value) { SetShaping(this, &imageYScale, value); }
void CInstance::SetImageAngle(float value) { SetShaping(this, &imageAngle, value); }
void CInstance::SetMaskIndex(int32_t index) { SetShaping(this, &maskIndex, index); }

void CInstance::SetDirection(float d) {
    direction = WrapDegrees(d);
    ComputeSpeedComponents();
}

void CInstance::SetSpeed(float s) {
    if (s == speed) return;
    speed = s;
    ComputeSpeedComponents();
}

void CInstance::SetHSpeed(float h) {
    if (h == hspeed) return;
    hspeed = h;
    ComputeDirectionAndSpeed();
}

void CInstance::SetVSpeed(float v) {
    if (v == vspeed) return;
    vspeed = v;
    ComputeDirectionAndSpeed();
}

void CInstance::AddMotion(float d, float s) {
    const double r = d * DEG_TO_RAD;
    hspeed = static_cast<float>(hspeed + s * std::cos(r));
    vspeed = static_cast<float>(vspeed - s * std::sin(r));
    ComputeDirectionAndSpeed();
}

void CInstance::ComputeSpeedComponents() {
    const double r = direction * DEG_TO_RAD;
    hspeed = static_cast<float>(Snap(speed * std::cos(r)));
    vspeed = static_cast<float>(Snap(-speed * std::sin(r)));
    bboxDirty = 1;
    Vm_MarkMoved(this);
}

void CInstance::ComputeDirectionAndSpeed() {
    double d;
    if (hspeed != 0) {
        const double a = std::atan2(static_cast<double>(vspeed), static_cast<double>(hspeed)) * 180.0 / PI_SINGLE;
        d = a <= 0 ? -a : 360.0 - a;
    } else {
        d = vspeed > 0 ? 270.0 : vspeed < 0 ? 90.0 : 0.0;
    }
    d = std::fmod(Snap(d), 360.0);
    direction = d == 0 ? 0.0f : static_cast<float>(d);
    speed = static_cast<float>(
        Snap(std::sqrt(static_cast<double>(hspeed) * hspeed + static_cast<double>(vspeed) * vspeed)));
    bboxDirty = 1;
    Vm_MarkMoved(this);
}

void CInstance::ApplyFrictionAndGravity() {
    if (friction != 0) {
        const float s = speed > 0 ? speed - friction : speed + friction;
        if ((speed > 0 && s < 0) || (speed < 0 && s > 0))
            speed = 0;
        else if (speed != 0 && s != speed)
            speed = s;
        ComputeSpeedComponents();
    }
    if (gravity != 0) AddMotion(gravityDirection, gravity);
}

void CInstance::SetSpriteIndex(int32_t index) {
    spriteIndex = index;
    SpriteInfo info{};
    int32_t count = 0;
    if (g_ResourceServices.spriteInfo && g_ResourceServices.spriteInfo(index, &info)) {
        count = info.frameCount;
        if (skeleton && g_ResourceServices.skeletonDelete) g_ResourceServices.skeletonDelete(skeleton);
        skeleton = nullptr;
        GetSkeleton();
    }
    // A frame past the new sprite's last (also an infinite or NaN one) restarts.
    if (!(std::trunc(double(imageIndex)) < count)) imageIndex = 0;
    bboxDirty = 1;
    Vm_MarkMoved(this);
}

CSkeletonInstance* CInstance::GetSkeleton() {
    SpriteInfo info{};
    if (!g_ResourceServices.spriteInfo || !g_ResourceServices.spriteInfo(spriteIndex, &info)) return skeleton;
    if (info.skeleton && !skeleton && g_ResourceServices.skeletonCreate)
        skeleton = g_ResourceServices.skeletonCreate(spriteIndex);
    return skeleton;
}

int32_t CInstance::GetImageNumber() {
    SpriteInfo info{};
    if (!g_ResourceServices.spriteInfo || !g_ResourceServices.spriteInfo(spriteIndex, &info)) return 0;
    if (info.skeleton) {
        CSkeletonInstance* state = GetSkeleton();
        return state && g_ResourceServices.skeletonFrameCount ? g_ResourceServices.skeletonFrameCount(state) : 0;
    }
    return info.frameCount;
}

// ---------------------------------------------------------------- paths
namespace {

bool PathLength(int32_t path, double* length) {
    return path >= 0 && g_ResourceServices.pathLength && g_ResourceServices.pathPosition &&
           g_ResourceServices.pathLength(path, length);
}

void PathPoint(int32_t path, double t, double* px, double* py, double* factor) {
    double f = 100;
    g_ResourceServices.pathPosition(path, t, px, py, &f);
    if (factor) *factor = f;
}

}  // namespace

void CInstance::SetPath(int32_t path, float pspeed, float scale, float orientation, bool relative,
                        int32_t endAction) {
    pathIndex = path;
    if (path < 0) return;
    double length = 0;
    if (PathLength(path, &length) && length > 0) {
        pathSpeed = pspeed;
        pathPosition = pathPositionPrevious = pspeed >= 0 ? 0.0f : 1.0f;
        pathScale = scale;
        if (scale >= 0) {
            pathOrientation = orientation;
            pathEndAction = endAction;
            double sx, sy;
            PathPoint(path, 0, &sx, &sy, nullptr);
            if (relative) {
                pathStartX = x;
                pathStartY = y;
            } else {
                double px, py;
                PathPoint(path, pathPosition, &px, &py, nullptr);
                SetPosition(static_cast<float>(px), static_cast<float>(py));
                pathStartX = static_cast<float>(sx);
                pathStartY = static_cast<float>(sy);
            }
            return;
        }
    }
    pathIndex = -1;
}

bool CInstance::UpdatePath() {
    const int32_t path = pathIndex;
    double length = 0;
    if (path < 0 || !PathLength(path, &length) || length <= 0) return false;
    double px, py, factor;
    PathPoint(path, pathPosition, &px, &py, &factor);
    pathPosition = static_cast<float>(pathPosition + pathSpeed * (factor / (pathScale * 100.0)) / length);

    double x0, y0;
    PathPoint(path, 0, &x0, &y0, nullptr);
    const double a = pathOrientation * DEG_TO_RAD;
    const double sinA = std::sin(a), cosA = std::cos(a);
    bool ended = false;
    if (pathPosition >= 1 || pathPosition <= 0) {
        ended = pathSpeed != 0;
        switch (pathEndAction) {
            case 0:
                if (pathSpeed < 0) {
                    pathPosition = 0;
                    pathIndex = -1;
                } else if (pathSpeed > 0) {
                    pathPosition = 1;
                    pathIndex = -1;
                }
                break;
            case 1:
                pathPosition = pathPosition < 0 ? pathPosition + 1 : pathPosition - 1;
                break;
            case 2: {
                double x1, y1;
                PathPoint(path, 1, &x1, &y1, nullptr);
                const double dx = x1 - x0, dy = y1 - y0;
                const double ox = (sinA * dy + cosA * dx) * pathScale;
                const double oy = (cosA * dy - sinA * dx) * pathScale;
                if (pathPosition < 0) {
                    pathStartX = static_cast<float>(pathStartX - ox);
                    pathStartY = static_cast<float>(pathStartY - oy);
                    pathPosition += 1;
                } else {
                    pathStartX = static_cast<float>(pathStartX + ox);
                    pathStartY = static_cast<float>(pathStartY + oy);
                    pathPosition -= 1;
                }
                break;
            }
            case 3:
                if (pathPosition < 0) {
                    pathPosition = -pathPosition;
                    pathSpeed = std::fabs(pathSpeed);
                } else {
                    pathPosition = 2 - pathPosition;
                    pathSpeed = -std::fabs(pathSpeed);
                }
                break;
            default:
                pathPosition = 1;
                pathIndex = -1;
                break;
        }
    }

    PathPoint(path, pathPosition, &px, &py, nullptr);
    const double dx = px - x0, dy = py - y0;
    const double nx = pathStartX + (sinA * dy + cosA * dx) * pathScale;
    const double ny = pathStartY + (cosA * dy - sinA * dx) * pathScale;
    if (hspeed != static_cast<float>(nx - x)) {
        hspeed = static_cast<float>(nx - x);
        ComputeDirectionAndSpeed();
    }
    if (vspeed != static_cast<float>(ny - y)) {
        vspeed = static_cast<float>(ny - y);
        ComputeDirectionAndSpeed();
    }
    if (speed != 0) {
        speed = 0;
        ComputeSpeedComponents();
    }
    SetPosition(static_cast<float>(nx), static_cast<float>(ny));
    return ended;
}

void CInstance::SetPathPosition(float p) { pathPosition = p < 0 ? 0.0f : p > 1 ? 1.0f : p; }
void CInstance::SetPathPositionPrevious(float p) { pathPositionPrevious = p < 0 ? 0.0f : p > 1 ? 1.0f : p; }

// ---------------------------------------------------------------- object and state
void CInstance::SetObjectIndex(int32_t objectIdx, bool addToLists) {
    objectIndex = objectIdx;
    if (object) object->RemoveInstance(this);
    object = nullptr;
    if (objectIndex == -1) objectIndex = 0;
    CObject* record = objectIdx == -1 ? nullptr : Object_FindByIndex(objectIdx);
    if (!record) return;
    object = record;
    if (addToLists) record->AddInstance(this);
    maskIndex = record->maskIndex;
    depth = static_cast<float>(record->depth);
    solid = (record->flags & OBJECT_SOLID) ? 1 : 0;
    visible = (record->flags & OBJECT_VISIBLE) ? 1 : 0;
    persistent = (record->flags & OBJECT_PERSISTENT) ? 1 : 0;
    SetSpriteIndex(record->spriteIndex);
    bboxDirty = 1;
    Vm_MarkMoved(this);
}

void CInstance::ChangeObject(int32_t objectIdx) {
    InstanceArray_AddUnique(&g_ObjectChangeArray, this);
    objectIndex = objectIdx;
    if (!pendingObject) pendingObject = object;
    object = Object_FindByIndex(objectIdx);
    if (!object) return;
    maskIndex = object->maskIndex;
    if (!g_GameInfo.version2) depth = static_cast<float>(object->depth);
    solid = (object->flags & OBJECT_SOLID) ? 1 : 0;
    visible = (object->flags & OBJECT_VISIBLE) ? 1 : 0;
    persistent = (object->flags & OBJECT_PERSISTENT) ? 1 : 0;
    SetSpriteIndex(object->spriteIndex);
    if (!g_GameInfo.version2) InstanceArray_AddUnique(&g_DepthChangeArray, this);
    if (g_CurrentRoom) {
        if (physics && g_PhysicsServices.destroyBody) g_PhysicsServices.destroyBody(g_CurrentRoom, physics);
        if (physics) physics = nullptr;
        if (object->usesPhysics) CreatePhysicsBody(g_CurrentRoom);
    }
    bboxDirty = 1;
    Vm_MarkMoved(this);
}

void CInstance::ApplyObjectChange() {
    if (pendingObject) {
        pendingObject->RemoveInstance(this);
        pendingObject = nullptr;
    }
    if (object && !ObjectList_IsListed(this)) object->AddInstance(this);
    if (!deactivated && g_CurrentRoom && InList(&g_CurrentRoom->active, this)) {
        InstanceList_Remove(&g_CurrentRoom->active, this);
        InstanceList_InsertByDepth(&g_CurrentRoom->active, this);
    }
}

void CInstance::SetDeactivated(bool flag) {
    if (g_GameInfo.collisionTree && !flag && deactivated) Vm_MarkMoved(this);
    deactivated = flag ? 1 : 0;
    if (g_GameInfo.version2 && g_CurrentRoom && g_RunnerServices.layerUpdateActivation)
        g_RunnerServices.layerUpdateActivation(g_CurrentRoom, this);
}

void CInstance::CreatePhysicsBody(CRoom* room) {
    if (!object || !object->usesPhysics || !room) return;
    SpriteInfo info{};
    if (!g_ResourceServices.spriteInfo || !g_ResourceServices.spriteInfo(spriteIndex, &info)) return;
    float w = 0;
    if (!g_PhysicsServices.worldScale || !g_PhysicsServices.worldScale(room, &w)) return;
    if (!g_PhysicsServices.createBody) return;

    PhysicsFixtureDef def{};
    def.shape = object->physicsShape;
    float offsetX = 0, offsetY = 0;
    const float* src = object->physicsPoints;
    const int32_t n = object->physicsPointCount;
    float* points = nullptr;
    char message[1024];
    if (def.shape == 0) {
        if (n < 2 || !src) {
            std::snprintf(message, sizeof message, "Corrupt shape data for %s\n", object->name ? object->name : "");
            Vm_ShowError(message, false);
            return;
        }
        float scale = imageXScale;
        if (std::fabs(imageXScale - imageYScale) >= 0.0001f) {
            std::snprintf(message, sizeof message,
                          "Image scale for physics object using circle collision should not vary across axes: %s\n",
                          object->name ? object->name : "");
            Vm_ShowError(message, false);
            scale = 1;
        }
        offsetX = -src[0] * scale;
        offsetY = -src[1] * scale;
        def.radius = src[2] * w * scale;
    } else if (n > 0 && src) {
        points = static_cast<float*>(MEMORY_ALLOC(sizeof(float) * 2 * n, false));
        const bool reverse = imageXScale * imageYScale < 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t from = reverse ? n - 1 - i : i;
            points[2 * i] = src[2 * from] * w * imageXScale;
            points[2 * i + 1] = src[2 * from + 1] * w * imageYScale;
        }
        def.pointCount = n;
        def.points = points;
    }
    def.density = object->physicsDensity;
    def.restitution = object->physicsRestitution;
    def.group = static_cast<int16_t>(object->physicsGroup);
    def.linearDamping = object->physicsLinearDamping;
    def.angularDamping = object->physicsAngularDamping;
    def.friction = object->physicsFriction;
    def.sensor = object->physicsSensor;
    def.awake = object->physicsAwake;
    def.kinematic = object->physicsKinematic;
    physics = g_PhysicsServices.createBody(room, &def, this, offsetX, offsetY);
    if (points) Memory_Free(points);
}

void CInstance::RebuildPhysicsBody(CRoom* room) {
    if (physics && g_PhysicsServices.destroyBody) g_PhysicsServices.destroyBody(room, physics);
    physics = nullptr;
    if (object && object->usesPhysics) CreatePhysicsBody(room);
}

void CInstance::ComputeBoundingBox(bool queueTreeUpdate) {
    ProfilerScope profile(PROFILER_SECTION, PROFILE_COMPUTE_BOUNDING_BOX);
    if (g_CollisionServices.computeBoundingBox) g_CollisionServices.computeBoundingBox(this, queueTreeUpdate);
}

void CInstance::CopyFrom(const CInstance* source, bool addToLists) {
    if (object) object->RemoveInstance(this);
    carriedOver = 0;
    id = source->id;
    spriteIndex = source->spriteIndex;
    imageIndex = source->imageIndex;
    imageSpeed = source->imageSpeed;
    imageXScale = source->imageXScale;
    imageYScale = source->imageYScale;
    imageAngle = source->imageAngle;
    imageAlpha = source->imageAlpha;
    imageBlend = source->imageBlend;
    maskIndex = source->maskIndex;
    depth = source->depth;
    precise = source->precise;
    x = source->x;
    y = source->y;
    xstart = source->xstart;
    ystart = source->ystart;
    xprevious = source->xprevious;
    yprevious = source->yprevious;
    direction = source->direction;
    speed = source->speed;
    friction = source->friction;
    gravityDirection = source->gravityDirection;
    gravity = source->gravity;
    hspeed = source->hspeed;
    vspeed = source->vspeed;
    bboxDirty = source->bboxDirty;
    if (bboxDirty) Vm_MarkMoved(this);
    bboxLeft = source->bboxLeft;
    bboxTop = source->bboxTop;
    bboxRight = source->bboxRight;
    bboxBottom = source->bboxBottom;
    visible = source->visible;
    solid = source->solid;
    persistent = source->persistent;
    objectIndex = source->objectIndex;
    object = source->object;
    if (object && addToLists) object->AddInstance(this);
    std::memcpy(alarm, source->alarm, sizeof alarm);
    ClearSlotMap();
    CopySlotMap(source);
    marked = source->marked;
    deactivated = source->deactivated;
    pathIndex = source->pathIndex;
    pathPosition = source->pathPosition;
    pathPositionPrevious = source->pathPositionPrevious;
    pathSpeed = source->pathSpeed;
    pathScale = source->pathScale;
    pathOrientation = source->pathOrientation;
    pathEndAction = source->pathEndAction;
    timelineIndex = source->timelineIndex;
    timelinePrevPosition = source->timelinePrevPosition;
    timelinePosition = source->timelinePosition;
    timelineSpeed = source->timelineSpeed;
    timelineRunning = source->timelineRunning;
    timelineLoop = source->timelineLoop;
    outsideRoom = source->outsideRoom;
    creationCode = source->creationCode;
    preCreateCode = source->preCreateCode;
    if (source->skeleton && g_ResourceServices.skeletonCopy) {
        if (skeleton && g_ResourceServices.skeletonDelete) g_ResourceServices.skeletonDelete(skeleton);
        skeleton = g_ResourceServices.skeletonCopy(source->skeleton);
    }
    layerId = source->layerId;
}

// ---------------------------------------------------------------- active list
void InstanceList_InsertByDepth(InstanceList* list, CInstance* inst) {
    ++list->count;
    CInstance* after = list->tail;
    while (after && after->sortedDepth > inst->depth) after = after->prev;
    inst->prev = after;
    if (after) {
        inst->next = after->next;
        after->next = inst;
    } else {
        inst->next = list->head;
        list->head = inst;
    }
    if (inst->next)
        inst->next->prev = inst;
    else
        list->tail = inst;
    inst->sortedDepth = inst->depth;
}

void InstanceList_Remove(InstanceList* list, CInstance* inst) {
    (inst->prev ? inst->prev->next : list->head) = inst->next;
    (inst->next ? inst->next->prev : list->tail) = inst->prev;
    inst->next = inst->prev = nullptr;
    --list->count;
}

// ---------------------------------------------------------------- instance-id table
CInstance* Instance_FindById(int32_t id) {
    if (id < 0 || !g_InstanceIdTable.buckets) return nullptr;
    return g_InstanceIdTable.Find(id);
}

void Instance_AddToIdTable(CInstance* inst) {
    if (!g_InstanceIdTable.buckets) g_InstanceIdTable.Init(INSTANCE_ID_BUCKETS);
    if (inst->inIdTable) Instance_RemoveFromIdTable(inst);
    g_InstanceIdTable.Insert(inst->id, inst);
    inst->inIdTable = true;
    inst->idTableKey = inst->id;
    g_VmCounters.instancesLive = g_InstanceIdTable.count;
}

// Removes the node holding this instance, under the id it was filed with:
// a copy takes another instance's id and two may share one for a moment.
void Instance_RemoveFromIdTable(CInstance* inst) {
    if (!inst->inIdTable) return;
    inst->inIdTable = false;
    CHashBucket<CInstance>& b = g_InstanceIdTable.buckets[inst->idTableKey & g_InstanceIdTable.mask];
    for (CHashNode<CInstance>* n = b.first; n; n = n->next) {
        if (n->value != inst) continue;
        (n->previous ? n->previous->next : b.first) = n->next;
        (n->next ? n->next->previous : b.last) = n->previous;
        Memory_Free(n);
        --g_InstanceIdTable.count;
        break;
    }
    g_VmCounters.instancesLive = g_InstanceIdTable.count;
}

void Instance_DeleteAll() {
    CHashIterator<CInstance> it;
    for (CInstance* inst = it.First(&g_InstanceIdTable); inst; inst = it.First(&g_InstanceIdTable)) {
        Instance_RemoveFromIdTable(inst);
        delete inst;
    }
    g_InstanceIdTable.Clear(HASH_DISPOSE_DELETE);
    g_VmCounters.instancesLive = 0;
}
