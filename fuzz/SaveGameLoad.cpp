// Feeds arbitrary bytes to the saved-game loader over a running game (the
// built-in data file's objects and rooms, a room with instances, globals).
// A damaged saved game must be refused with the running game left exactly
// as it was; one that loads must save again into a saved game that loads.
// With MARROWEN_WRITE_SEED set, the initial game's saved game is written to
// that path (the corpus seed).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/Time.h"
#include "buffers/Buffer.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/ObjectChunk.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "runner/RoomState.h"
#include "runner/RoomTable.h"
#include "runner/SaveGame.h"
#include "vm/Code.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/ScriptObject.h"
#include "vm/Variable.h"
#include "vm/VariableNames.h"

extern const uint32_t g_GameDataFileSize;
extern const uint8_t g_GameDataFile[];

namespace {

std::vector<uint8_t> s_Baseline;

std::vector<uint8_t> Save() {
    Buffer_Standard b(256, BUFFER_GROW, 1);
    SaveGame_Write(&b);
    return std::vector<uint8_t>(b.data, b.data + b.position);
}

bool Load(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the end is caught.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(bytes, data, size);
    Buffer_Standard b(bytes, int32_t(size), BUFFER_FIXED, 1, false);
    const bool ok = SaveGame_Read(&b);
    std::free(bytes);
    return ok;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void StartGame() {
    auto* bytes = static_cast<uint8_t*>(std::malloc(g_GameDataFileSize));
    std::memcpy(bytes, g_GameDataFile, g_GameDataFileSize);
    g_GameData = DataImage{bytes, g_GameDataFileSize};
    Code_Load(g_GameData);
    Chunk_Dispatch(g_GameData);
    g_InstanceVariableCount = 4;
    g_GlobalVariableCount = 3;
    ZVObject_CreateGlobal(4);
    // A few global-variable flags instead of the game's 10,000 keep the
    // saved games short for the mutator.
    auto* flags = static_cast<uint8_t*>(Memory_Alloc(8, "fuzz", 0, true));
    flags[1] = 1;
    Variable_ReplaceGlobalFlags(flags, 8);

    Room_ResizeTable(Room_GetCount());
    CRoom* room = Room_New();
    RoomState_Set(0, room);
    g_CurrentRoomIndex = 0;
    Room_SetCurrent(room);
    for (int32_t k = 0; k < 3; ++k) {
        auto* inst = new CInstance(float(k * 10), 5, Room_NextInstanceId(), 0, true);
        Value_SetReal(inst->Slot(k), k + 0.5);
        Value_MakeString(inst->Slot(3), "text");
        InstanceList_InsertByDepth(&room->active, inst);
        Instance_AddToIdTable(inst);
    }
    Value_SetReal(g_GlobalObject->Slot(1), 9);
}

// At exit, before the leak check: the game goes as the runner's shut-down
// would take it.
void EndGame() {
    RoomState_Forget();
    Room_ResetTables();
    Instance_DeleteAll();
    Object_ResetTable();
    Code_FreeList();
    Variable_FreeGlobalFlags();
    std::free(g_GameData.bytes);
    g_GameData = DataImage{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    Time_Init();
    Console_SetSilent(true);
    StartGame();
    std::atexit(EndGame);
    s_Baseline = Save();
    if (const char* seed = std::getenv("MARROWEN_WRITE_SEED")) {
        if (FILE* f = std::fopen(seed, "wb")) {
            std::fwrite(s_Baseline.data(), 1, s_Baseline.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}

// No cap on the input's size: counts read from a saved game are only
// plausible against the bytes that follow them, so large inputs must reach
// the readers too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Load(data, size)) {
        Check(Save() == s_Baseline);
        return 0;
    }
    const std::vector<uint8_t> loaded = Save();
    Check(Load(loaded.data(), loaded.size()));
    Check(Save() == loaded);
    Check(Load(s_Baseline.data(), s_Baseline.size()));
    return 0;
}
