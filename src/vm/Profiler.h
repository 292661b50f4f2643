// The profiler: a call tree of the sections opened and closed around
// built-in calls (kind 0, the built-in's index), code runs (kind 1, the code
// object's list index) and the runtime's named stages (kind 6), whose nodes
// count calls and sum microseconds with the profiler's own cost taken out.
//
// Every instrumentation point tests g_ProfilerActive first (one load while
// profiling is off) and calls Profiler_Enter and Profiler_Leave in matched
// pairs. The frame tick drives the frames; the debugger link reads a
// snapshot of the tree with every frame-data request and starts it afresh;
// "-profiledump FILE N" writes a flat report every N seconds and at exit.
// The nodes live in one array (node 0 the root); a node's children are a
// list through first child and next sibling, in order of first appearance.
#pragma once

#include <cstdint>

struct CStream;

enum ProfilerKind : int32_t {
    PROFILER_BUILTIN = 0,
    PROFILER_CODE = 1,
    PROFILER_SECTION = 6,
};

// The named sections (kind 6), by id.
enum ProfilerSection : int32_t {
    PROFILE_HANDLE_COLLISION = 0,
    PROFILE_COLLISION_INSTANCE = 1,
    PROFILE_COMPUTE_BOUNDING_BOX = 2,
    PROFILE_PRECISE_COLLISION = 3,
    PROFILE_HANDLE_STEP = 4,
    PROFILE_HANDLE_INSTANCE_MOVEMENT = 5,
    PROFILE_PHYSICS_WORLD_UPDATE = 6,
    PROFILE_UPDATE_ACTIVE_LISTS = 7,
    PROFILE_HANDLE_ALARM = 8,
    PROFILE_HANDLE_MOUSE = 9,
    PROFILE_HANDLE_OTHER = 10,
    PROFILE_PARTICLES_UPDATE = 11,
    PROFILE_DRAW_ROOM = 12,
    PROFILE_DRAW_THE_ROOM = 13,
    PROFILE_GRAPHICS_FLUSH = 14,
    PROFILE_SPRITE_DRAW = 15,
    PROFILE_SPRITE_DRAW_SIMPLE = 16,
    PROFILE_SOUND_TICK = 17,
    PROFILE_ROOM_SPEED_SYNC = 20,
    PROFILE_DO_A_STEP = 21,
    PROFILE_START_FRAME = 25,
    PROFILE_END_FRAME = 26,
    PROFILE_SECTION_COUNT = 27,
};
const char* Profiler_SectionName(int32_t id);

struct ProfilerNode {
    uint32_t key;  // kind << 28 | id
    uint64_t calls;
    uint64_t totalTime;  // microseconds
    int32_t firstChild;
    int32_t nextSibling;
    uint32_t frameTime;  // microseconds in the current frame (stream mode)
};

struct ProfilerState {
    bool initialised, enabled, paused, inFrame, streamMode, dumpMode;
    uint64_t overhead;
    int32_t frameCount;
    uint64_t frameStart;
    uint64_t totalFrameTime, totalBetweenFrames, stepStart, totalStepTime, frameStepTime;
    int32_t currentNode;
    char* dumpPath;
    int32_t dumpInterval;
    uint64_t lastDump;
    // Stream mode's words (older data files): per frame the frame time, the
    // step time, the node count and three words per node.
    uint32_t* streamWords;
    int32_t streamCapacity;
    int32_t streamCount;
};

extern bool g_ProfilerActive;
extern uint64_t g_ProfilerLastFrameOverhead;

// `dumpPath` null: the debugger's mode (off until the debugger enables it);
// `majorVersion` below 2 selects the stream mode. The path is used as given.
void Profiler_Init(const char* dumpPath, int32_t intervalSeconds, int32_t majorVersion);
void Profiler_Shutdown();
void Profiler_Enter(int32_t kind, int32_t id);
void Profiler_Leave();
void Profiler_FrameStart();
void Profiler_StepBegin();
void Profiler_StepEnd();
// Ends the frame; true when a periodic dump is due now (the caller writes it).
bool Profiler_FrameEnd();
void Profiler_SetEnabled(bool enabled);
void Profiler_SetPaused(bool paused);
void Profiler_Reset();
// The debugger's snapshot, appended at the stream's position: during a frame
// or before any frame ended the single word 0; else the totals, the tree and
// the stream words, after which the profiler starts afresh.
void Profiler_Serialise(CStream* out);
// A node key as it travels outside the process: kind x 100000 + id.
inline uint32_t Profiler_ExternalKey(uint32_t key) { return (key >> 28) * 100000 + (key & 0x0FFFFFFF); }

const ProfilerState& Profiler_State();
int32_t Profiler_NodeCount();
const ProfilerNode* Profiler_Nodes();
// Hands the stream words over and empties them.
void Profiler_TakeStream(const uint32_t** words, int32_t* count);

// Opens a section for the length of a scope when profiling is on.
class ProfilerScope {
public:
    ProfilerScope(int32_t kind, int32_t id) : active_(g_ProfilerActive) {
        if (active_) Profiler_Enter(kind, id);
    }
    ~ProfilerScope() {
        if (active_) Profiler_Leave();
    }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;

private:
    bool active_;
};
