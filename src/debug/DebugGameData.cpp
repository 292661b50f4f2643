#include "debug/DebugGameData.h"

#include <cstring>
#include <vector>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "debug/DebugPackets.h"
#include "debug/DebugServer.h"
#include "debug/DebugWire.h"
#include "files/PlatformServices.h"
#include "runner/ChunkDispatch.h"
#include "runner/DataFile.h"
#include "runner/DebugFile.h"
#include "runner/GameHeader.h"
#include "runner/RoomClass.h"
#include "runner/RoomTable.h"
#include "runner/ScriptTable.h"
#include "vm/BuiltinFunction.h"
#include "vm/BuiltinVariable.h"
#include "vm/Code.h"
#include "vm/Event.h"
#include "vm/Object.h"
#include "vm/VariableNames.h"

namespace {

constexpr uint32_t TAG_VER = 0x5645525F;
constexpr uint32_t TAG_CODE = 0x434F4445;
constexpr uint32_t TAG_OBJ = 0x4F424A5F;
constexpr uint32_t TAG_SCRT = 0x53435254;
constexpr uint32_t TAG_FUNC = 0x46554E43;
constexpr uint32_t TAG_CCOD = 0x43434F44;
constexpr uint32_t TAG_TMLN = 0x544D4C4E;
constexpr uint32_t LAYOUT_VERSION = 9;
constexpr int32_t EVENT_TYPES = 15;
constexpr int32_t LOCAL_ID_BASE = 200000;
constexpr int32_t INSTANCE_ID_BASE = 100000;
constexpr int32_t MOST_NAMED_GLOBAL = 99999;

// Which globals' names the debugger has: none until the first game
// structure.
std::vector<uint8_t> s_GlobalNamesSent;
bool s_GlobalNamesKnown = false;

const uint8_t* CodeStart(const CCode* c) { return c && c->byteCode ? c->byteCode->bytes : nullptr; }

const char* NameAt(const PtrList& list, int32_t i) {
    return i >= 0 && i < list.count ? static_cast<const char*>(list.items[i]) : nullptr;
}

}  // namespace

bool Debug_MarkGlobalNameSent(int32_t index) {
    if (index < 0 || index > MOST_NAMED_GLOBAL) return true;
    if (!s_GlobalNamesKnown) return true;
    if (size_t(index) >= s_GlobalNamesSent.size()) s_GlobalNamesSent.resize(size_t(index) + 64, 0);
    if (s_GlobalNamesSent[size_t(index)]) return false;
    s_GlobalNamesSent[size_t(index)] = 1;
    return true;
}

void Debug_ForgetGlobalNames() {
    s_GlobalNamesSent.clear();
    s_GlobalNamesKnown = false;
}

void Debug_WriteCodeBuffers(CStream* out) {
    Wire_U32(out, uint32_t(Code_ChainCount()));
    int32_t written = 0;
    for (CCode* c = Code_ChainHead(); c; c = c->next) {
        if (c->codeIndex < 0) continue;
        Wire_U32(out, uint32_t(c->codeIndex));
        Debug_WriteString(out, c->name);
        // A function that starts inside another code object's bytes, and
        // compiled code (which has no byte code), send no bytes.
        if (c->byteCode && c->startOffset == 0)
            Debug_WriteBytesAligned(out, c->byteCode->bytes, c->byteCode->size);
        else
            Wire_U32(out, 0);
        ++written;
    }
    g_OutputConsole->Output("%d code buffers added (%d)\n", written, Stream_GetPosition(out));
}

void Debug_WriteObjects(CStream* out) {
    const int32_t at = Wire_BeginCount(out);
    uint32_t count = 0;
    for (CObject* o = Object_Next(nullptr); o; o = Object_Next(o)) {
        Wire_U32(out, uint32_t(o->index));
        Wire_U32(out, o->flags);
        Wire_U32(out, uint32_t(o->spriteIndex));
        Wire_U32(out, uint32_t(o->maskIndex));
        Wire_U32(out, uint32_t(o->depth));
        Wire_U32(out, uint32_t(o->parentIndex));
        Debug_WriteString(out, o->name);
        for (int32_t kind = 0; kind < EVENT_TYPES; ++kind) {
            const int32_t groupAt = Wire_BeginCount(out);
            uint32_t events = 0;
            for (int32_t sub = 0; sub < o->events[kind].count; ++sub) {
                const CEvent* e = o->EventAt(kind, sub);
                if (!e) continue;
                Wire_U32(out, uint32_t(sub));
                Wire_U32(out, uint32_t(e->code ? e->code->codeIndex : -1));
                Wire_Address(out, CodeStart(e->code));
                Debug_WriteString(out, e->code ? e->code->name : nullptr);
                ++events;
            }
            Wire_EndCount(out, groupAt, events);
        }
        ++count;
    }
    Wire_EndCount(out, at, count);
}

void Debug_WriteScripts(CStream* out) {
    const int32_t n = Script_GetCount();
    Wire_U32(out, uint32_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const CScript* s = Script_GetByIndex(i);
        const CCode* code = s ? s->code : nullptr;
        const int32_t index = code ? code->codeIndex : -1;
        Wire_U32(out, uint32_t(index));
        if (index >= 0) {
            Wire_Address(out, CodeStart(code));
            Wire_Address(out, CodeStart(code) ? CodeStart(code) + code->startOffset : nullptr);
        }
        Debug_WriteString(out, Script_GetName(i));
    }
}

void Debug_WriteNameTables(CStream* out) {
    const bool version2 = g_GameHeader.Version2();
    const int32_t functions = Builtin_FunctionCount();
    Wire_U32(out, uint32_t(functions));
    for (int32_t i = 0; i < functions; ++i) {
        const BuiltinFunction* f = Builtin_GetRecord(i);
        Debug_WriteString(out, f ? (f->longName ? f->longName : f->name) : nullptr);
    }
    if (!version2) {
        const int32_t variables = Builtin_VariableCount();
        Wire_U32(out, uint32_t(variables));
        for (int32_t i = 0; i < variables; ++i) Debug_WriteString(out, Builtin_GetVariableName(i));
    }

    // The globals named now go to the debugger; later listings name only
    // the ones added after.
    s_GlobalNamesSent.assign(size_t(g_GlobalVariableNames.count > 0 ? g_GlobalVariableNames.count : 0), 0);
    s_GlobalNamesKnown = true;
    int32_t at = Wire_BeginCount(out);
    uint32_t count = 0;
    for (int32_t i = 0; i < g_GlobalVariableNames.count; ++i) {
        const char* name = NameAt(g_GlobalVariableNames, i);
        if (!name) continue;
        Wire_S32(out, i);
        Debug_WriteString(out, name);
        s_GlobalNamesSent[size_t(i)] = 1;
        ++count;
    }
    Wire_EndCount(out, at, count);

    at = Wire_BeginCount(out);
    count = 0;
    for (int32_t i = 0; i < g_InstanceVariableNames.count; ++i) {
        const char* name = NameAt(g_InstanceVariableNames, i);
        if (!name) continue;
        Wire_S32(out, INSTANCE_ID_BASE + i);
        Debug_WriteString(out, name);
        ++count;
    }
    Wire_EndCount(out, at, count);

    const int32_t tables = Variable_ScriptLocalsTableCount();
    Wire_U32(out, uint32_t(tables));
    for (int32_t t = 0; t < tables; ++t) {
        const char* codeName = nullptr;
        int32_t locals = 0;
        const char* const* names = nullptr;
        Variable_ScriptLocalsTable(t, &codeName, &locals, &names);
        Debug_WriteString(out, codeName);
        Wire_U32(out, uint32_t(locals));
        for (int32_t k = 0; k < locals; ++k) {
            Wire_S32(out, LOCAL_ID_BASE + k);
            Debug_WriteString(out, names[k]);
        }
    }

    if (!version2) {
        const uint8_t* data = g_GameData.bytes;
        const uint8_t* list = data && g_StringTable.listAt ? data + g_StringTable.listAt : nullptr;
        Wire_Address(out, list);
        Wire_U32(out, g_StringTable.count);
        for (uint32_t i = 0; i < g_StringTable.count; ++i) {
            uint32_t offset = 0xFFFFFFFC;
            if (uint64_t(g_StringTable.listAt) + 4 * (uint64_t(i) + 1) <= g_GameData.size)
                std::memcpy(&offset, list + 4 * i, 4);
            // Only a text that lies wholly inside the data file is read.
            const char* text = nullptr;
            if (offset != 0xFFFFFFFC && uint64_t(offset) + 4 < g_GameData.size) {
                const auto* start = reinterpret_cast<const char*>(data + offset + 4);
                if (std::memchr(start, 0, g_GameData.size - offset - 4)) text = start;
            }
            Debug_WriteString(out, text);
        }
    }
}

void Debug_WriteCreationCode(CStream* out) {
    const int32_t rooms = Room_GetCount();
    Wire_U32(out, uint32_t(rooms));
    int32_t placed = 0;  // placed instances with creation code over all rooms
    for (int32_t r = 0; r < rooms; ++r) {
        const CRoom* room = Room_GetByIndex(r);
        Debug_WriteString(out, room ? room->name : nullptr);
        if (room && room->creationCode) {
            Wire_U32(out, uint32_t(room->creationCode->codeIndex));
            Wire_Address(out, CodeStart(room->creationCode));
        } else {
            Wire_U32(out, 0xFFFFFFFF);
        }
        const int32_t at = Wire_BeginCount(out);
        uint32_t count = 0;
        const RoomEntryArray* stored = room ? room->storedInstances : nullptr;
        for (int32_t k = 0; stored && k < stored->count; ++k) {
            const uint8_t* e = stored->entries[k];
            const int32_t object = RoomEntry_I32(e, 8);
            const int32_t codeIndex = RoomEntry_I32(e, 16);
            const CCode* code = codeIndex != -1 ? Code_GetByIndex(codeIndex) : nullptr;
            if (object < 0 || !code) continue;
            Wire_U32(out, uint32_t(code->codeIndex));
            Wire_Address(out, CodeStart(code));
            Debug_WriteString(out, DebugFile_InstanceName(placed++));
            Wire_U32(out, uint32_t(object));
            ++count;
        }
        Wire_EndCount(out, at, count);
    }
}

// This runtime reads no timelines from the data file: there are none.
void Debug_WriteTimelines(CStream* out) { Wire_U32(out, 0); }

void Debug_SendGameStructure(const DebugConnection& connection, CStream* reply) {
    Debug_BeginReply(reply, 2);
    Wire_U32(reply, TAG_VER);
    Wire_U32(reply, LAYOUT_VERSION);
    Wire_U32(reply, uint32_t(Platform_GetOSType()));
    Wire_U32(reply, TAG_CODE);
    Debug_WriteCodeBuffers(reply);
    Wire_U32(reply, TAG_OBJ);
    Debug_WriteObjects(reply);
    Wire_U32(reply, TAG_SCRT);
    Debug_WriteScripts(reply);
    Wire_U32(reply, TAG_FUNC);
    Debug_WriteNameTables(reply);
    Wire_U32(reply, TAG_CCOD);
    Debug_WriteCreationCode(reply);
    Wire_U32(reply, TAG_TMLN);
    Debug_WriteTimelines(reply);
    g_OutputConsole->Output("Debug_SendGameStructure: packet size %d\n", Stream_GetPosition(reply));
    Debug_SendReply(connection, reply);
}

void Debug_SendZVDebug(const DebugConnection& connection, CStream* reply) {
    Stream_SetPosition(reply, 0);
    Wire_U32(reply, DEBUG_REQUEST_MAGIC);
    Wire_U32(reply, 0);
    if (DebugFile_Bytes() && DebugFile_Size() > 0)
        Stream_WriteBytes(reply, DebugFile_Bytes(), DebugFile_Size());
    else
        Wire_U32(reply, 0);
    g_OutputConsole->Output("Debug_SendZVDebug: packet size %d\n", Stream_GetPosition(reply));
    Debug_SendReply(connection, reply);
}
