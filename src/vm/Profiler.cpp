#include "vm/Profiler.h"

#include <cstring>

#include "core/Memory.h"
#include "core/Stream.h"
#include "core/Time.h"

bool g_ProfilerActive = false;
uint64_t g_ProfilerLastFrameOverhead = 0;

namespace {

constexpr const char* SECTION_NAMES[PROFILE_SECTION_COUNT] = {
    "HandleCollision",  "Collision_Instance", "Compute_BoundingBox",    "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm",   "HandleMouse",
    "HandleOther",      "ParticleSystem_UpdateAll", "DrawRoom",           "DrawTheRoom",      "GraphicsFlush",
    "SpriteDraw",       "SpriteDrawSimple",   "SoundTick",              "ProcessMessages",  "Mainloop_Process",
    "RoomSpeedSync",    "DoAStep",            "RoundTrip",              "ProfileCode",      "TickDebugger",
    "Start_Frame",      "End_Frame",
};

constexpr int32_t NODE_CAPACITY = 128;
constexpr int32_t MARK_CAPACITY = 10;
constexpr int32_t STREAM_WORDS = 32768;

struct Mark {
    int32_t kind;
    int32_t id;
    int32_t node;
    uint64_t start;
};

ProfilerState s_State;
ProfilerNode* s_Nodes = nullptr;
int32_t s_NodeCount = 0;
int32_t s_NodeCapacity = 0;
Mark* s_Marks = nullptr;
int32_t s_MarkCount = 0;
int32_t s_MarkCapacity = 0;

uint64_t Now() { return Time_GetMicroseconds(); }
uint64_t Corrected() { return Now() - s_State.overhead; }

int32_t AddNode(uint32_t key) {
    if (s_NodeCount >= s_NodeCapacity - 1) {
        s_NodeCapacity = s_NodeCapacity ? s_NodeCapacity * 2 : NODE_CAPACITY;
        s_Nodes = static_cast<ProfilerNode*>(MEMORY_REALLOC(s_Nodes, sizeof(ProfilerNode) * static_cast<uint32_t>(s_NodeCapacity)));
    }
    s_Nodes[s_NodeCount] = ProfilerNode{key, 0, 0, -1, -1, 0};
    return s_NodeCount++;
}

int32_t FindOrAddChild(int32_t parent, uint32_t key) {
    int32_t last = -1;
    for (int32_t c = s_Nodes[parent].firstChild; c >= 0; c = s_Nodes[c].nextSibling) {
        if (s_Nodes[c].key == key) return c;
        last = c;
    }
    const int32_t added = AddNode(key);
    if (last < 0) s_Nodes[parent].firstChild = added;
    else s_Nodes[last].nextSibling = added;
    return added;
}

void EmptyTree() {
    s_MarkCount = 0;
    s_NodeCount = 0;
    AddNode(0);
    s_State.currentNode = 0;
}

}  // namespace

const char* Profiler_SectionName(int32_t id) { return id >= 0 && id < PROFILE_SECTION_COUNT ? SECTION_NAMES[id] : nullptr; }

void Profiler_Init(const char* dumpPath, int32_t intervalSeconds, int32_t majorVersion) {
    Profiler_Shutdown();
    s_State = ProfilerState{};
    s_State.dumpMode = dumpPath != nullptr;
    s_State.initialised = true;
    s_State.streamMode = !dumpPath && majorVersion < 2;
    s_State.dumpInterval = intervalSeconds;
    s_MarkCapacity = MARK_CAPACITY;
    s_Marks = static_cast<Mark*>(MEMORY_ALLOC(sizeof(Mark) * MARK_CAPACITY, true));
    s_NodeCapacity = 0;
    g_ProfilerActive = false;
    EmptyTree();
    if (s_State.streamMode) {
        s_State.streamCapacity = STREAM_WORDS;
        s_State.streamWords = static_cast<uint32_t*>(MEMORY_ALLOC(sizeof(uint32_t) * STREAM_WORDS, false));
    }
    if (dumpPath) {
        s_State.enabled = true;
        const size_t n = std::strlen(dumpPath) + 1;
        s_State.dumpPath = static_cast<char*>(MEMORY_ALLOC(static_cast<uint32_t>(n), false));
        std::memcpy(s_State.dumpPath, dumpPath, n);
    }
}

void Profiler_Shutdown() {
    if (!s_State.initialised) return;
    s_State.initialised = false;
    s_State.enabled = false;
    g_ProfilerActive = false;
    Memory_Free(s_Marks);
    Memory_Free(s_Nodes);
    Memory_Free(s_State.streamWords);
    Memory_Free(s_State.dumpPath);
    s_Marks = nullptr;
    s_Nodes = nullptr;
    s_State.streamWords = nullptr;
    s_State.dumpPath = nullptr;
    s_NodeCount = s_NodeCapacity = s_MarkCount = s_MarkCapacity = 0;
}

void Profiler_Enter(int32_t kind, int32_t id) {
    if (!s_State.initialised) return;
    const uint64_t t0 = Now();
    const uint32_t key = (static_cast<uint32_t>(kind) << 28) | (static_cast<uint32_t>(id) & 0x0FFFFFFF);
    const int32_t node = FindOrAddChild(s_State.currentNode, key);
    s_State.currentNode = node;
    if (s_MarkCount == s_MarkCapacity) {
        // The stack grows by ten entries into a new block.
        auto* grown = static_cast<Mark*>(MEMORY_ALLOC(sizeof(Mark) * static_cast<uint32_t>(s_MarkCapacity + MARK_CAPACITY), false));
        std::memcpy(grown, s_Marks, sizeof(Mark) * static_cast<size_t>(s_MarkCount));
        Memory_Free(s_Marks);
        s_Marks = grown;
        s_MarkCapacity += MARK_CAPACITY;
    }
    Mark& m = s_Marks[s_MarkCount++];
    m.kind = kind;
    m.id = id;
    m.node = node;
    const uint64_t t1 = Now();
    s_State.overhead += t1 - t0;
    m.start = t1 - s_State.overhead;
}

void Profiler_Leave() {
    if (!s_State.initialised || s_MarkCount == 0) return;
    const uint64_t t = Corrected();
    const Mark m = s_Marks[--s_MarkCount];
    const uint32_t elapsed = static_cast<uint32_t>(t - m.start);
    ProfilerNode& n = s_Nodes[m.node];
    ++n.calls;
    n.totalTime += elapsed;
    n.frameTime += elapsed;
    s_State.currentNode = s_MarkCount > 0 ? s_Marks[s_MarkCount - 1].node : 0;
}

void Profiler_FrameStart() {
    if (!s_State.initialised || !s_State.enabled || s_State.paused) {
        g_ProfilerActive = false;
        s_State.frameStart = 0;
        return;
    }
    g_ProfilerActive = true;
    s_State.inFrame = true;
    g_ProfilerLastFrameOverhead = s_State.overhead;
    s_State.overhead = 0;
    s_MarkCount = 0;
    s_State.currentNode = 0;
    const uint64_t now = Now();
    if (s_State.frameStart != 0) s_State.totalBetweenFrames += now - s_State.frameStart;
    s_State.frameStart = now;
}

void Profiler_StepBegin() {
    s_State.stepStart = Corrected();
    s_State.frameStepTime = 0;
    Profiler_Enter(PROFILER_SECTION, PROFILE_DO_A_STEP);
}

void Profiler_StepEnd() {
    Profiler_Leave();
    const uint64_t t = Corrected() - s_State.stepStart;
    s_State.totalStepTime += t;
    s_State.frameStepTime = t;
}

bool Profiler_FrameEnd() {
    s_State.inFrame = false;
    if (!g_ProfilerActive) return false;
    ++s_State.frameCount;
    const uint64_t ft = Corrected() - s_State.frameStart;
    s_State.totalFrameTime += ft;
    if (s_State.streamMode && s_State.streamWords) {
        const int32_t n = s_NodeCount;
        const int64_t needed = int64_t(s_State.streamCount) + 3 * int64_t(n) + 3;
        if (needed > s_State.streamCapacity) {
            int64_t capacity = s_State.streamCapacity;
            while (capacity < needed) capacity *= 2;
            s_State.streamWords = static_cast<uint32_t*>(
                MEMORY_REALLOC(s_State.streamWords, static_cast<uint32_t>(capacity * sizeof(uint32_t))));
            s_State.streamCapacity = static_cast<int32_t>(capacity);
        }
        uint32_t* w = s_State.streamWords + s_State.streamCount;
        *w++ = static_cast<uint32_t>(ft);
        *w++ = static_cast<uint32_t>(s_State.frameStepTime);
        *w++ = static_cast<uint32_t>(n);
        if (n > 1) {
            for (int32_t i = 0; i < n; ++i) {
                ProfilerNode& node = s_Nodes[i];
                *w++ = Profiler_ExternalKey(node.key);
                *w++ = node.frameTime;
                node.frameTime = 0;
                *w++ = ((static_cast<uint32_t>(node.nextSibling) & 0xFFFF) << 16) | (static_cast<uint32_t>(node.firstChild) & 0xFFFF);
            }
        }
        s_State.streamCount = static_cast<int32_t>(w - s_State.streamWords);
    }
    if (s_State.dumpMode && s_State.dumpInterval > 0) {
        const uint64_t now = Now();
        if (s_State.lastDump == 0) s_State.lastDump = now;
        if (now - s_State.lastDump > uint64_t(s_State.dumpInterval) * 1000000) {
            s_State.lastDump = now;
            return true;
        }
    }
    return false;
}

void Profiler_SetEnabled(bool enabled) {
    s_State.enabled = enabled;
    if (!enabled) g_ProfilerActive = false;
}

void Profiler_SetPaused(bool paused) {
    s_State.paused = paused;
    if (paused) g_ProfilerActive = false;
}

void Profiler_Reset() {
    if (!s_State.initialised) return;
    s_State.frameCount = 0;
    s_State.totalFrameTime = s_State.totalStepTime = s_State.totalBetweenFrames = 0;
    EmptyTree();
}

void Profiler_Serialise(CStream* out) {
    if (!s_State.initialised || s_State.inFrame || s_State.frameCount == 0) {
        Stream_WriteInt32(out, 0);
        return;
    }
    auto writeF32 = [out](float v) { Stream_WriteBytes(out, &v, 4); };
    Stream_WriteInt32(out, s_State.frameCount);
    writeF32(static_cast<float>(static_cast<double>(s_State.totalFrameTime) / 1000.0));
    writeF32(static_cast<float>(static_cast<double>(s_State.totalStepTime) / 1000.0));
    writeF32(static_cast<float>(static_cast<double>(s_State.totalBetweenFrames) / 1000.0));
    Stream_WriteInt32(out, s_NodeCount);
    if (s_NodeCount > 1) {
        for (int32_t i = 0; i < s_NodeCount; ++i) {
            const ProfilerNode& n = s_Nodes[i];
            Stream_WriteInt32(out, static_cast<int32_t>(Profiler_ExternalKey(n.key)));
            Stream_WriteInt32(out, static_cast<int32_t>(n.calls));
            Stream_WriteInt32(out, static_cast<int32_t>(n.totalTime));
            Stream_WriteInt32(out, n.firstChild);
            Stream_WriteInt32(out, n.nextSibling);
        }
    }
    if (s_State.streamMode) {
        Stream_WriteInt32(out, 1);
        Stream_WriteBytes(out, s_State.streamWords, s_State.streamCount * 4);
        s_State.streamCount = 0;
    } else {
        Stream_WriteInt32(out, 0);
    }
    Profiler_Reset();
}

const ProfilerState& Profiler_State() { return s_State; }
int32_t Profiler_NodeCount() { return s_NodeCount; }
const ProfilerNode* Profiler_Nodes() { return s_Nodes; }

void Profiler_TakeStream(const uint32_t** words, int32_t* count) {
    *words = s_State.streamWords;
    *count = s_State.streamCount;
    s_State.streamCount = 0;
}
