#include "runner/ChunkDispatch.h"

#include <cstring>

#include "core/Console.h"
#include "core/Time.h"
#include "runner/ByteCodeChunks.h"
#include "runner/CommandLine.h"
#include "runner/FrameServices.h"
#include "runner/GameHeader.h"
#include "runner/GameTimer.h"
#include "runner/Language.h"
#include "runner/ObjectChunk.h"
#include "runner/Options.h"
#include "runner/RoomTable.h"
#include "runner/ScriptTable.h"

StringTable g_StringTable;
GlobalInitList g_GlobalInits;
bool g_ByteCodePresent = false;

namespace {
bool ReadHeader(const ChunkBody& c);
bool ReadOptions(const ChunkBody& c);
bool ReadLanguages(const ChunkBody& c);
bool ReadGlobals(const ChunkBody& c);
bool ReadScripts(const ChunkBody& c) { return Script_LoadChunk(c); }
bool ReadObjects(const ChunkBody& c) { return Object_LoadChunk(c); }
bool ReadRooms(const ChunkBody& c) { return Room_LoadChunk(c); }
bool ReadCode(const ChunkBody& c) {
    Code_LoadChunk(c, g_GameHeader.formatVersion);
    return true;
}
bool ReadFunctions(const ChunkBody& c) {
    Func_Load(c, g_GameHeader.formatVersion);
    return true;
}

struct ChunkSlot {
    const char* tag;
    ChunkReader reader;
    ChunkReset reset;
    bool ignored;  // met and deliberately not read by the dispatcher
};

// Every tag the runtime knows. The readers of other areas are filled in by
// Chunk_SetReader. Every reader, here or installed, reads its chunk only
// through `chunk.Reader()`, which keeps it inside its own chunk (see
// ChunkBody).
ChunkSlot s_Slots[] = {
    {"GEN8", ReadHeader, nullptr, false}, {"GEN7", ReadHeader, nullptr, false},
    {"GENL", ReadHeader, nullptr, false}, {"OPTN", ReadOptions, nullptr, false},
    {"LANG", ReadLanguages, nullptr, false}, {"EXTN", nullptr, nullptr, false},
    {"SOND", nullptr, nullptr, false},    {"AGRP", nullptr, nullptr, false},
    {"SPRT", nullptr, nullptr, false},    {"BGND", nullptr, nullptr, false},
    {"PATH", nullptr, nullptr, false},    {"SCPT", ReadScripts, Script_FreeTable, false},
    {"GLOB", ReadGlobals, nullptr, false}, {"SHDR", nullptr, nullptr, false},
    {"FONT", nullptr, nullptr, false},    {"TMLN", nullptr, nullptr, false},
    {"OBJT", ReadObjects, Object_ResetTable, false}, {"ROOM", ReadRooms, Room_ResetTables, false},
    {"TPAG", nullptr, nullptr, false},    {"TXTR", nullptr, nullptr, false},
    {"AUDO", nullptr, nullptr, false},    {"EMBI", nullptr, nullptr, false},
    {"CODE", ReadCode, nullptr, false},   {"FUNC", ReadFunctions, nullptr, false},
    {"STRG", nullptr, nullptr, true},     {"VARI", nullptr, nullptr, true},
    {"DAFL", nullptr, nullptr, true},     {"HELP", nullptr, nullptr, true},
    {"RASP", nullptr, nullptr, true},     {"PSPS", nullptr, nullptr, true},
    {"STAT", nullptr, nullptr, true},
};

// The tables are emptied in this order before the chunks are read.
const char* const RESET_ORDER[] = {"SOND", "SPRT", "BGND", "PATH", "SCPT", "FONT", "AGRP", "OBJT",
                                   "ROOM", "EXTN", "TMLN", "SHDR", "TPAG", "TXTR", "AUDO", "EMBI"};

ChunkSlot* FindSlot(const char* tag) {
    for (ChunkSlot& s : s_Slots)
        if (std::memcmp(s.tag, tag, 4) == 0) return &s;
    return nullptr;
}

bool IsHeaderTag(const char* tag) {
    return !std::memcmp(tag, "GEN8", 4) || !std::memcmp(tag, "GEN7", 4) || !std::memcmp(tag, "GENL", 4);
}

bool ReadHeader(const ChunkBody& c) {
    g_GameHeader = Header_Parse(c);
    g_GameHeaderRead = true;
    Room_SetLastInstanceId(g_GameHeader.lastInstanceId);
    Room_SetLastTileId(g_GameHeader.lastTileId);
    if (g_CommandLine.inAWindow) g_GameHeader.infoFlags &= ~INFO_FULLSCREEN;
    RoomOrder_Load(c.image, g_GameHeader);
    if (g_GameHeader.hasGameSpeed)
        Time_SetGameSpeed(&g_GameTimer, g_GameHeader.gameSpeed, Time_GetMicroseconds());
    return true;
}

bool ReadOptions(const ChunkBody& c) {
    const bool ok =
        Options_LoadChunk(c, g_GameHeader.formatVersion, g_GameHeader.Version2(), g_CommandLine.inAWindow);
    if (g_Options.sleepMarginSet) Time_SetSleepMargin(g_Options.sleepMargin);
    return ok;
}

bool ReadLanguages(const ChunkBody& c) {
    Language_LoadChunk(c);
    return true;
}

bool ReadGlobals(const ChunkBody& c) {
    g_GlobalInits.count = c.Reader().List(c.body, "global scripts");
    g_GlobalInits.listAt = c.body + 4;
    return true;
}
}  // namespace

bool Chunk_SetReader(const char* tag, ChunkReader reader, ChunkReset reset) {
    ChunkSlot* slot = FindSlot(tag);
    if (!slot || slot->ignored) return false;
    slot->reader = reader;
    slot->reset = reset;
    return true;
}

bool Chunk_GetReader(const char* tag, ChunkReader* reader, ChunkReset* reset) {
    const ChunkSlot* slot = FindSlot(tag);
    *reader = slot && !slot->ignored ? slot->reader : nullptr;
    *reset = slot && !slot->ignored ? slot->reset : nullptr;
    return slot != nullptr;
}

int32_t GlobalInit_CodeIndex(uint32_t i) {
    return DataReader(g_GameData, "GLOB").I32(g_GlobalInits.listAt + 4 * i, "global script");
}

void Code_Load(const DataImage& image) {
    g_ByteCodePresent = false;
    g_StringTable = StringTable{};
    Code_ForgetEntries();
    // The code chunk is found first: the variable chunk's reference chains
    // may only rewrite words inside it, wherever it lies in the file.
    Form_ForEachChunk(image, [&](const ChunkHead& head) {
        if (head.length != 0 && !std::memcmp(head.tag, "CODE", 4)) Code_KeepEntries(image, head.body, head.length);
    });
    Form_ForEachChunk(image, [&](const ChunkHead& head) {
        if (head.length == 0) return;
        if (IsHeaderTag(head.tag)) {
            g_TraceConsole->Output("Get Header Information\n");
            g_GameHeader = Header_Parse(ChunkBody{image, head.body, head.length, head.tag});
            g_GameHeaderRead = true;
            if (g_CommandLine.inAWindow) g_GameHeader.infoFlags &= ~INFO_FULLSCREEN;
            g_TraceConsole->Output("InitTSLFunctions\n");
        } else if (!std::memcmp(head.tag, "CODE", 4)) {
            g_TraceConsole->Output("Code_Load()\n");
            g_ByteCodePresent = true;
        } else if (!std::memcmp(head.tag, "STRG", 4)) {
            g_TraceConsole->Output("ID_STRG\n");
            g_StringTable.count =
                ChunkBody{image, head.body, head.length, head.tag}.Reader().List(head.body, "string table");
            g_StringTable.listAt = head.body + 4;
        } else if (!std::memcmp(head.tag, "VARI", 4)) {
            g_TraceConsole->Output("VARI_Load()\n");
            VARI_Load(ChunkBody{image, head.body, head.length, head.tag}, g_GameHeader.formatVersion);
        }
    });
}

bool Chunk_Dispatch(const DataImage& image) {
    g_TraceConsole->Output("initialise everything!\n");
    for (const char* tag : RESET_ORDER)
        if (ChunkSlot* s = FindSlot(tag); s && s->reset) s->reset();
    Options_SetDefaults();
    Language_Free();
    g_GlobalInits = GlobalInitList{};
    // Version-2 projects start with an empty camera table and its default
    // camera; the rooms' views add theirs.
    if (g_GameHeaderRead && g_GameHeader.Version2() && g_FrameServices.camerasReset)
        g_FrameServices.camerasReset();

    bool known = true;
    Form_ForEachChunk(image, [&](const ChunkHead& head) {
        g_TraceConsole->Output("Process Chunk: %s   %d\n", head.tag, static_cast<int>(head.length));
        if (head.length == 0) return;
        ChunkSlot* slot = FindSlot(head.tag);
        if (!slot) {
            g_DebugConsole->Output("unknown Chunk %s:%d\n", head.tag, static_cast<int>(head.length));
            known = false;
            return;
        }
        if (slot->ignored) return;
        if (!slot->reader) {
            g_TraceConsole->Output("Chunk %s has no reader in this runtime; skipped\n", head.tag);
            return;
        }
        // The audio-group chunk only exists for the new audio engine.
        if (!std::memcmp(head.tag, "AGRP", 4) && !g_Options.newAudioEngine) return;
        slot->reader(ChunkBody{image, head.body, head.length, slot->tag});
    });
    return known;
}
