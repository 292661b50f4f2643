#include "runner/ObjectChunk.h"

#include <memory>

#include "core/Console.h"
#include "runner/ChunkDispatch.h"
#include "runner/GameHeader.h"
#include "vm/Code.h"
#include "vm/Event.h"
#include "vm/Object.h"

void Object_ResetTable() {
    Object_FreeTable();
    Object_CreateTable();
}

bool Object_LoadChunk(const ChunkBody& chunk) {
    const DataReader r = chunk.Reader();
    const uint32_t body = chunk.body;
    const uint32_t n = r.List(body, "object list");
    Object_SetCount(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t record = r.U32(body + 4 + 4 * i, "object record offset");
        if (record == 0) continue;
        const char* name = r.StringField(record, "object name");
        // Held until inserted: reading its events binds their code, which
        // may refuse the file by raising.
        auto object = std::make_unique<CObject>(static_cast<int32_t>(i));
        if (!object->Read(r.image.bytes, r.begin, r.end, record, g_GameHeader.formatVersion))
            r.Fail(record, "object " + std::to_string(i) + ": its record, physics points or event lists run "
                           "outside its chunk");
        object->SetName(name);
        Object_Insert(object.release());
    }
    Object_LinkParents();
    return true;
}

bool Object_Prepare() {
    g_DebugConsole->Output("Preparing %d objects:\n", Object_GetCount());
    for (CObject* o = Object_Next(nullptr); o; o = Object_Next(o)) {
        g_DebugConsole->Output("\tObjects %d: %s\n", o->index, o->name ? o->name : "");
        g_CurrentEventObject = o->index;
        if (!o->PrepareEvents()) return false;
        // Events whose code neither the game module nor the data file's
        // byte code has stay and do nothing.
        for (int32_t kind = 0; kind < EVENT_KIND_COUNT; ++kind)
            for (int32_t sub = 0; sub < o->events[kind].count; ++sub) {
                const CEvent* e = o->events[kind].events[sub];
                if (e && (!e->HasCode() || !e->code || (!e->code->compiledEntry && !e->code->byteCode)))
                    g_TraceConsole->Output("Object %s: event %d,%d has no routine in the game module; it does "
                                           "nothing\n",
                                           o->name ? o->name : "", kind, sub);
            }
    }
    Object_LinkParents();
    return true;
}
