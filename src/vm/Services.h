// What the execution core asks of the subsystems above it.
//
// The core sits below the runner, the resources, graphics, input, physics
// and the collision tree, yet its instances, built-in variables and event
// performing read their state. Each of those owners fills one table of
// routines here at start-up. A routine left null means its owner is not
// running: the core then answers what is true without it (no sprite exists,
// no path exists, no body, no world) or, where nothing true can be said (the
// mouse position without an input layer), the built-in variable reads
// nothing and reports false. No routine here ever answers a made-up value.
#pragma once

#include <cstdint>

#include "core/RValue.h"
#include "vm/Code.h"  // VmSwitches

class CInstance;
struct CRoom;
struct CPhysicsObject;
struct CSkeletonInstance;
struct ZVObjectBase;
struct CCode;
class tagIConsole;

// The data file's general header and options as the core reads them; the
// game loader fills it before the objects are read.
struct GameInfo {
    bool version2;          // layers, cameras and the game speed timer
    bool externalCallsOff;  // info flags bit 12 or "-steam"
    bool debugDisabled;     // bit 0 of the header's first word
    bool collisionTree;     // options bit 26, or a version-2 project
    bool usageMaskBit57;    // bit 57 of the function-usage mask
    int32_t formatVersion;  // bits 8-15 of the header's first word
    int32_t gameId;
    const char* displayName;
    const char* projectName;
};
extern GameInfo g_GameInfo;

// Start-up, game data, rooms and the loop (the runner). The error report
// itself is core's hook (Error_SetHooks).
struct RunnerServices {
    void (*showError)(const char* message, bool abort);  // Runner_ShowError
    void (*showMessage)(const char* text);               // Platform_ShowMessage
    tagIConsole* traceConsole;                             // start-up trace lines

    // Scripts and extension functions by index and by name.
    bool (*scriptGetCode)(int32_t script, int32_t* codeIndex);  // false: no script
    int32_t (*scriptFindByName)(const char* name);              // -1: none
    int32_t (*extensionFindByName)(const char* name);           // -1: none
    // Extension_CallFunction: false when the id names no callable function.
    bool (*extensionCall)(int32_t id, int32_t argc, RValue* args, RValue* result);
    bool (*isInGameData)(const void* p);                         // Run_IsInGameData

    // Room order and switching.
    void (*roomGoto)(int32_t room);  // Room_Goto: request a switch
    int32_t (*roomFirst)();
    int32_t (*roomLast)();

    // Game speed timer (version-2 projects).
    double (*gameSpeedGet)();
    void (*gameSpeedSet)(double framesPerSecond);

    // Paths of the game's files.
    const char* (*savePrepend)();     // File_GetSavePrePend
    const char* (*executablePath)();  // File_GetExecutablePath
    const char* (*tempDirectory)();   // File_TempDirectory

    // Layers of the current room (version-2 projects).
    int32_t (*layerKind)(CRoom* room, int32_t layerId);  // 0 none, 1 dynamic, 2 static
    bool (*layerAddInstance)(CRoom* room, int32_t layerId, CInstance* inst);
    void (*layerRemoveInstance)(CRoom* room, CInstance* inst);
    void (*layerRefileByDepth)(CRoom* room, CInstance* inst);
    void (*layerUpdateActivation)(CRoom* room, CInstance* inst);
    void (*forgetActivation)(CInstance* inst);  // the room drops a pending (de)activation

    // Broken-down current time in the dates' time zone (the date family's).
    void (*currentTime)(int32_t out[7]);  // year-1900, month 0-11, mday, wday, hour, min, sec
};
extern RunnerServices g_RunnerServices;

// Sprites, backgrounds, paths and skeletons (the resources).
struct SpriteInfo {
    int32_t frameCount;
    int32_t width, height;
    int32_t xOrigin, yOrigin;
    bool skeleton;  // sprite kind 2
};
enum ResourceKind : int32_t {
    RESOURCE_SPRITE,
    RESOURCE_SOUND,
    RESOURCE_OBJECT,
    RESOURCE_AUDIO,
    RESOURCE_BACKGROUND,
    RESOURCE_PATH,
    RESOURCE_FONT,
    RESOURCE_TIMELINE,
    RESOURCE_SCRIPT,
    RESOURCE_ROOM,
    RESOURCE_SHADER,
    RESOURCE_KIND_COUNT
};
struct ResourceServices {
    bool (*spriteInfo)(int32_t sprite, SpriteInfo* out);  // false: no such sprite
    bool (*backgroundSize)(int32_t background, int32_t* width, int32_t* height);
    bool (*pathLength)(int32_t path, double* length);  // false: no such path
    void (*pathPosition)(int32_t path, double t, double* x, double* y, double* speedPercent);
    // Replaces a path's points by `count` (x, y) pairs: straight, open, speed 100.
    void (*pathSetPoints)(int32_t path, const float* points, int32_t count);
    CSkeletonInstance* (*skeletonCreate)(int32_t sprite);
    CSkeletonInstance* (*skeletonCopy)(const CSkeletonInstance* source);
    void (*skeletonDelete)(CSkeletonInstance* skeleton);
    int32_t (*skeletonFrameCount)(const CSkeletonInstance* skeleton);
    int32_t (*findByName[RESOURCE_KIND_COUNT])(const char* name);  // -1: none
};
extern ResourceServices g_ResourceServices;

// Graphics and input state of device 0.
struct GraphicsServices {
    void (*invalidateCullRect)();
    bool (*mouseRoomPosition)(int32_t device, double* x, double* y);
    int32_t (*applicationSurfaceId)();  // null: 0xFEEEDEAD, the surface does not exist
    int32_t (*multisampleLevels)();     // null: no device, no levels
};
extern GraphicsServices g_GraphicsServices;

enum InputField : int32_t {
    INPUT_MOUSE_BUTTON,
    INPUT_MOUSE_LAST_BUTTON,
    INPUT_KEY,
    INPUT_LAST_KEY,
    INPUT_LAST_CHAR,
};
struct InputServices {
    int32_t (*get)(InputField field);
    void (*set)(InputField field, int32_t value);
    const char* (*getTypedText)();
    void (*setTypedText)(const char* text);  // at most KEYBOARD_STRING_MAX characters
};
extern InputServices g_InputServices;

// Physics bodies and the room's world.
struct PhysicsBodyState {
    float angle;  // radians
    float angularVelocity;
    float x, y;    // metres
    float vx, vy;  // metres per second
    float angularDamping, linearDamping;
    float mass;
    float inertia;  // about the centre of mass
    float localCentreX, localCentreY;
    float worldCentreX, worldCentreY;
    float previousX, previousY;  // the physics object's previous position
    int32_t type;                // 0 static, 1 kinematic, 2 dynamic
    bool bullet, fixedRotation, active, awake;
};
enum PhysicsSetting : int32_t {
    PHYSICS_ROTATION,          // degrees
    PHYSICS_ANGULAR_VELOCITY,  // degrees per second
    PHYSICS_POSITION_X,        // metres
    PHYSICS_POSITION_Y,
    PHYSICS_VELOCITY_X,  // metres per second
    PHYSICS_VELOCITY_Y,
    PHYSICS_ANGULAR_DAMPING,
    PHYSICS_LINEAR_DAMPING,
    PHYSICS_BULLET,  // 0 or 1
    PHYSICS_FIXED_ROTATION,
    PHYSICS_ACTIVE,
};
struct PhysicsFixtureDef {
    int32_t shape;  // 0 circle, 1 box, 2 polygon
    float radius;
    int32_t pointCount;
    const float* points;  // pointCount (x, y) pairs in metres
    float density, restitution, linearDamping, angularDamping, friction;
    int16_t group;
    bool sensor, awake, kinematic;
};
struct PhysicsServices {
    bool (*worldScale)(CRoom* room, float* metresPerPixel);  // false: no world
    bool (*bodyState)(CPhysicsObject* body, PhysicsBodyState* out);
    void (*setBody)(CPhysicsObject* body, CInstance* owner, PhysicsSetting setting, float a, float b);
    CPhysicsObject* (*createBody)(CRoom* room, const PhysicsFixtureDef* fixture, CInstance* owner,
                                  float offsetX, float offsetY);
    void (*destroyBody)(CRoom* room, CPhysicsObject* body);
    void (*freeBody)(CPhysicsObject* body);  // the instance is going away
    int32_t (*collisionPointCount)(CRoom* room, CInstance* inst);
    bool (*collisionPoint)(CRoom* room, CInstance* inst, int32_t n, float* x, float* y);
    bool (*collisionNormal)(CRoom* room, CInstance* inst, int32_t n, float* x, float* y);
};
extern PhysicsServices g_PhysicsServices;

// The collision tree and bounding boxes.
struct CollisionServices {
    void (*markMoved)(CInstance* inst);       // Collision_MarkMoved
    void (*removeInstance)(CInstance* inst);  // Collision_RemoveInstance
    void (*computeBoundingBox)(CInstance* inst, bool queueTreeUpdate);
};
extern CollisionServices g_CollisionServices;

// The ECMAScript object runtime (beyond what core's ObjectRuntimeHooks give)
// and the byte-code interpreter.
struct ScriptServices {
    void (*callGetter)(ZVObjectBase* owner, RValue* out, RValue* accessor);
    void (*callSetter)(ZVObjectBase* owner, RValue* value, RValue* accessor);
    ZVObjectBase* (*makeNativeAccessor)(int32_t builtinVariable);
    void (*clearRootPrototypes)();
    // Marks, during a collection, the objects the runtime holds outside
    // every object (ZVObject_MarkObject / ZVObject_MarkValue).
    void (*markRoots)();
    ZVObjectBase* globalObject;         // the ECMAScript global object, second on the scope chain
};
extern ScriptServices g_ScriptServices;

// Other process-wide state that lives above the core but that its built-in
// variables read.
struct RunState {
    int32_t fps;             // frames counted in the last whole second
    float fpsReal;           // 1000000 / microseconds of the last frame
    int64_t deltaTime;       // microseconds between the starts of the last two steps
    int32_t asyncLoad;       // map of the asynchronous event being performed, -1 none
    int32_t eventData;       // map of the skeleton or gesture event, -1 none
    int32_t currentView;     // view being drawn
    bool actionRelative;     // legacy actions' relative flag
};
extern RunState g_RunState;

// The runner's error report and error display; without a runner the message
// goes to the debug console.
void Vm_ReportError(const char* message, bool abort);
void Vm_ShowError(const char* message, bool abort);
// Collision_MarkMoved, when the collision code is running.
inline void Vm_MarkMoved(CInstance* inst) {
    if (g_CollisionServices.markMoved) g_CollisionServices.markMoved(inst);
}
// The console that start-up trace lines go to.
tagIConsole* Vm_TraceConsole();
