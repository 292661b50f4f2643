#include "debug/DebugSnapshots.h"

#include <cmath>
#include <unordered_set>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/ObjectContext.h"
#include "core/Stream.h"
#include "debug/DebugGameData.h"
#include "debug/DebugPackets.h"
#include "debug/DebugWire.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/GameHeader.h"
#include "vm/Instance.h"
#include "vm/ObjectMode.h"
#include "vm/InterpreterInternal.h"
#include "vm/Room.h"
#include "vm/ScriptCall.h"
#include "vm/ScriptObject.h"
#include "core/DsTables.h"

namespace {

constexpr int32_t INSTANCE_VARIABLE_BASE = 100000;
constexpr int32_t MOST_FRAMES = 100;

bool Version2() { return g_GameHeader.Version2(); }

// Walks the object's variables in storage order: the slot map's entries,
// or the slot array's slots.
template <typename Visit>
void ForEachSlot(const ZVObjectBase* object, Visit&& visit) {
    if (object->slots) {
        for (int32_t i = 0; i < object->slotCount; ++i) visit(i, &object->slots[i]);
        return;
    }
    int32_t position = 0, slot = 0;
    while (RValue* v = object->NextMapSlot(&position, &slot)) visit(slot, v);
}

void WriteArgs(CStream* out, const RValue* args, int32_t count) {
    Wire_U32(out, uint32_t(count));
    for (int32_t i = 0; i < count; ++i) Debug_WriteValue(&args[i], out);
}

uint32_t IdOf(const CInstance* inst) { return inst ? uint32_t(inst->id) : 0; }

// One call-stack entry.
void WriteFrameEntry(CStream* out, const uint8_t* code, int32_t position, CInstance* self, CInstance* other,
                     const RValue* args, int32_t argCount, ZVObjectBase* locals) {
    Wire_Address(out, code);
    Wire_U32(out, uint32_t(position));
    Wire_U32(out, IdOf(self));
    Wire_U32(out, IdOf(other));
    WriteArgs(out, args, argCount);
    Debug_WriteLocals(out, locals, true);
}

// The saved call records of a run, newest first: the caller's code,
// return position, self, other, arguments and locals.
uint32_t WriteRecords(CStream* out, VMFrame* f) {
    uint32_t written = 0;
    const uint8_t* top = VM_BlockTop(f);
    const VMCallRecord* rec = VM_Record(f);
    for (int32_t n = 0; rec && n < MOST_FRAMES && n < f->callDepth; ++n) {
        if (!rec->buffer) break;
        const auto* args = reinterpret_cast<const RValue*>(top - rec->argsOffset);
        WriteFrameEntry(out, rec->buffer->bytes, rec->pc, rec->self, rec->other, args, rec->argCount, rec->locals);
        ++written;
        if (rec->recordOffset < 0) break;
        rec = reinterpret_cast<const VMCallRecord*>(top - rec->recordOffset);
    }
    return written;
}

bool IsInstance(const ZVObjectBase* o) { return o && o->objectKind == OBJECT_KIND_INSTANCE; }

// Reachability walk for array references the debugger sends back: an array
// is answered for only while something of the game still holds it.
struct ArraySearch {
    const RefArray* wanted;
    std::unordered_set<const void*> seen;
    bool found = false;

    void Value(const RValue* v) {
        if (found) return;
        const uint32_t k = Value_Kind(v);
        if (k == VALUE_ARRAY && v->arr) Array(v->arr);
        else if (k == VALUE_OBJECT && v->obj) Object(v->obj);
    }
    void Array(const RefArray* a) {
        if (a == wanted) found = true;
        if (found || !seen.insert(a).second || !a->rows) return;
        for (int32_t r = 0; r < a->rowCount && !found; ++r)
            for (int32_t c = 0; c < a->rows[r].length && !found; ++c) Value(&a->rows[r].values[c]);
    }
    void Object(const ZVObjectBase* o) {
        if (found || !seen.insert(o).second) return;
        ForEachSlot(o, [&](int32_t, const RValue* v) { Value(v); });
    }
};

}  // namespace

void Debug_WriteValue(const RValue* value, CStream* out) {
    Wire_U32(out, value->kind);
    switch (value->kind & 0x0FFFFFFF) {
        case VALUE_REAL:
        case VALUE_BOOL:
            Wire_F64(out, value->real);
            break;
        case VALUE_STRING:
            Debug_WriteString(out, value->str ? value->str->text : nullptr);
            break;
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_OBJECT:
            Wire_Address(out, value->ptr);
            break;
        case VALUE_INT32:
            Wire_S32(out, value->i32);
            break;
        case VALUE_INT64:
            Wire_U64(out, uint64_t(value->i64));
            break;
        default:
            break;
    }
}

void Debug_WriteLocals(CStream* out, ZVObjectBase* locals, bool asked) {
    const int32_t at = Wire_BeginCount(out);
    if (!asked || !locals) return;
    uint32_t count = 0;
    ForEachSlot(locals, [&](int32_t slot, const RValue* v) {
        Wire_S32(out, slot);
        Debug_WriteValue(v, out);
        ++count;
    });
    Wire_EndCount(out, at, count);
}

void Debug_WriteInstanceVariables(CStream* out, ZVObjectBase* instance, bool asked, int32_t base) {
    const int32_t at = Wire_BeginCount(out);
    if (!asked || !instance) return;
    uint32_t count = 0;
    ForEachSlot(instance, [&](int32_t slot, const RValue* v) {
        if (Value_Kind(v) == VALUE_UNSET) return;
        Wire_S32(out, base + slot);
        Debug_WriteValue(v, out);
        ++count;
    });
    Wire_EndCount(out, at, count);
}

void Debug_WriteGlobals(CStream* out, bool asked) {
    const int32_t at = Wire_BeginCount(out);
    if (!asked || !g_GlobalObject) return;
    uint32_t count = 0;
    ForEachSlot(g_GlobalObject, [&](int32_t slot, const RValue* v) {
        if (Value_Kind(v) == VALUE_UNSET) return;
        Wire_S32(out, slot);
        if (Version2()) {
            if (Debug_MarkGlobalNameSent(slot)) {
                const char* name = slot >= 0 && slot < g_GlobalVariableNames.count
                                       ? static_cast<const char*>(g_GlobalVariableNames.items[slot])
                                       : nullptr;
                Debug_WriteString(out, name);
                g_DebugConsole->Output("Sending global name: varind:%d name:%s\n", slot, name ? name : "<null>");
            } else {
                Wire_U32(out, 0);
            }
        }
        Debug_WriteValue(v, out);
        ++count;
    });
    Wire_EndCount(out, at, count);
}

// The own properties of a script object: its variables by their names. In
// JavaScript mode the for-in walk gives them, every attribute and internal
// name included, then an Array's or arguments object's elements; each value
// is the object's own property of that name.
void Debug_WriteObjectProperties(CStream* out, ZVObjectBase* object, bool asked) {
    const int32_t at = Wire_BeginCount(out);
    if (!asked || !object) return;
    uint32_t count = 0;
    if (g_ObjectModelEnabled) {
        ForInIterator it;
        it.Init(object, 0);
        it.includeInternal = true;
        RValue key;
        while (it.Next(&key)) {
            const char* name = JS_NameText(&key);
            RValue value = Value_Undefined();
            JS_GetOwnProperty(object, &value, name);
            Debug_WriteString(out, name);
            Debug_WriteValue(&value, out);
            Value_Release(&key);
            ++count;
        }
        Wire_EndCount(out, at, count);
        return;
    }
    ForEachSlot(object, [&](int32_t slot, const RValue* v) {
        if (Value_Kind(v) == VALUE_UNSET) return;
        const char* name = slot >= 0 && slot < g_InstanceVariableNames.count
                               ? static_cast<const char*>(g_InstanceVariableNames.items[slot])
                               : nullptr;
        Debug_WriteString(out, name);
        Debug_WriteValue(v, out);
        ++count;
    });
    Wire_EndCount(out, at, count);
}

void Debug_WriteInstance(CStream* out, CInstance* i) {
    if (i->bboxDirty) i->ComputeBoundingBox(true);
    Wire_U32(out, uint32_t(i->id));
    Wire_U32(out, uint32_t(i->objectIndex));
    for (float f : {i->x, i->y, i->direction, i->friction, i->gravity, i->gravityDirection, i->hspeed, i->vspeed,
                    i->speed, i->xprevious, i->yprevious})
        Wire_F32(out, f);
    Wire_U32(out, uint32_t(i->spriteIndex));
    Wire_F32(out, i->imageAlpha);
    Wire_F32(out, i->imageAngle);
    Wire_U32(out, i->imageBlend);
    Wire_F32(out, i->imageIndex);
    Wire_U32(out, uint32_t(i->GetImageNumber()));
    Wire_F32(out, i->imageSpeed);
    Wire_F32(out, i->imageXScale);
    Wire_F32(out, i->imageYScale);
    for (int32_t a = 0; a < 12; ++a) Wire_U32(out, uint32_t(i->GetAlarm(a)));
    Wire_U32(out, uint32_t(i->pathIndex));
    Wire_F32(out, i->pathPosition);
    Wire_F32(out, i->pathPositionPrevious);
    Wire_U32(out, uint32_t(i->pathEndAction));
    Wire_F32(out, i->pathScale);
    Wire_F32(out, i->pathSpeed);
    Wire_F32(out, i->pathOrientation);
    Wire_F32(out, i->xstart);
    Wire_F32(out, i->ystart);
    Wire_U32(out, i->persistent ? 1 : 0);
    Wire_F32(out, i->depth);
    Wire_U32(out, i->visible ? 1 : 0);
    Wire_S32(out, i->maskIndex);
    Wire_U32(out, i->solid ? 1 : 0);
    Wire_S32(out, i->bboxTop);
    Wire_S32(out, i->bboxBottom);
    Wire_S32(out, i->bboxLeft);
    Wire_S32(out, i->bboxRight);
    if (const CSprite* s = Sprite_GetByIndex(i->spriteIndex)) {
        Wire_F32(out, float(double(s->width) * i->imageXScale));
        Wire_F32(out, float(double(s->height) * i->imageYScale));
        Wire_F32(out, float(double(s->xOrigin) * i->imageXScale));
        Wire_F32(out, float(double(s->yOrigin) * i->imageYScale));
    } else {
        for (int k = 0; k < 4; ++k) Wire_F32(out, 0);
    }
    // The eighteen physics fields: this runtime has no physics bodies, so an
    // instance never has one and they are zeros.
    for (int k = 0; k < 18; ++k) Wire_U32(out, 0);
    Wire_U32(out, uint32_t(i->timelineIndex));
    Wire_U32(out, i->timelineRunning ? 1 : 0);
    Wire_F32(out, i->timelineSpeed);
    Wire_F32(out, i->timelinePosition);
    Wire_U32(out, i->timelineLoop ? 1 : 0);
    if (Version2()) Wire_F32(out, i->onLayer ? float(i->layerId) : -1.0f);
    Debug_WriteInstanceVariables(out, i, true, INSTANCE_VARIABLE_BASE);
}

void Debug_WriteInstanceList(CStream* out, bool asked) {
    const int32_t at = Wire_BeginCount(out);
    if (!asked || !g_CurrentRoom) return;
    uint32_t count = 0;
    for (CInstance* i = g_CurrentRoom->active.head; i; i = i->next) {
        Wire_U32(out, uint32_t(i->id));
        Wire_U32(out, uint32_t(i->objectIndex));
        ++count;
    }
    Wire_EndCount(out, at, count);
}

void Debug_WriteCallStack(CStream* out, VMFrame* innermost, bool asked) {
    if (!asked) {
        Wire_U32(out, 0xFFFFFFFF);
        return;
    }
    WriteArgs(out, g_ScriptArguments, g_ScriptArguments ? g_ScriptArgumentCount : 0);
    const int32_t at = Wire_BeginCount(out);
    uint32_t count = 0;
    for (VMFrame* f = innermost; f; f = f->outer) {
        if (f != innermost) {
            WriteFrameEntry(out, f->code, f->currentOffset, f->self, f->other, f->args, f->argCount, f->locals);
            ++count;
        }
        count += WriteRecords(out, f);
    }
    Wire_EndCount(out, at, count);
}

void Debug_WriteGraphicsState(CStream* out, bool asked) {
    if (!asked) {
        Wire_U32(out, 0);
        return;
    }
    Wire_U32(out, 38);
    for (int k = 0; k < 35; ++k) Wire_U32(out, uint32_t(g_GPUState.render[k]));
    Wire_U32(out, Draw_GetColour());
    Wire_U32(out, uint32_t(DrawColour.alpha));
    Wire_U32(out, Graphics_3DMode ? 1 : 0);
}

void Debug_WriteDsCounts(CStream* out) {
    for (const DsIndexTable* t :
         {&g_DsListTable, &g_DsStackTable, &g_DsMapTable, &g_DsQueueTable, &g_DsPriorityTable, &g_DsGridTable})
        Wire_U32(out, uint32_t(t->count));
}

void Debug_WriteBreakState(CStream* out, int32_t flags) {
    VMFrame* f = Code_CurrentFrame();
    if (f) {
        Wire_Address(out, f->code);
        Wire_U32(out, uint32_t(f->currentOffset));
        if (g_ObjectModelEnabled) {
            for (ZVObjectBase* o : {static_cast<ZVObjectBase*>(f->self), static_cast<ZVObjectBase*>(f->other)}) {
                Wire_U32(out, VALUE_OBJECT);
                Wire_Address(out, o);
            }
        } else {
            Wire_U32(out, IdOf(f->self));
            Wire_U32(out, IdOf(f->other));
        }
        Debug_WriteLocals(out, f->locals, (flags & DEBUG_STATE_LOCALS) != 0);
        if ((flags & DEBUG_STATE_SELF) && IsInstance(f->self)) {
            Wire_U32(out, 1);
            Debug_WriteInstance(out, f->self);
        } else {
            Wire_U32(out, 0);
        }
        Debug_WriteCallStack(out, f, (flags & DEBUG_STATE_CALL_STACK) != 0);
    } else {
        Wire_U64(out, ~uint64_t(0));
    }
    Debug_WriteGlobals(out, (flags & DEBUG_STATE_GLOBALS) != 0);
    Debug_WriteConsoleText(out);
    Debug_WriteDsCounts(out);
    Debug_WriteInstanceList(out, (flags & DEBUG_STATE_INSTANCES) != 0);
    Debug_WriteGraphicsState(out, (flags & DEBUG_STATE_GRAPHICS) != 0);
    Debug_WriteSurfaces(out, (flags & DEBUG_STATE_SURFACES) != 0);
    Debug_WritePendingError(out);
}

void Debug_WriteRunningState(CStream* out, int32_t flags) {
    Debug_WriteGlobals(out, (flags & DEBUG_STATE_GLOBALS) != 0);
    Debug_WriteDsCounts(out);
    Debug_WriteInstanceList(out, (flags & DEBUG_STATE_INSTANCES) != 0);
}

ZVObjectBase* Debug_LiveObject(uint64_t reference) {
    if (reference == 0) return nullptr;
    const auto* wanted = reinterpret_cast<const ZVObjectBase*>(uintptr_t(reference));
    for (int32_t i = 0; i < ZVObject_TableCapacity(); ++i)
        if (ZVObject_Get(i) == wanted) return ZVObject_Get(i);
    CHashIterator<CInstance> it;
    for (CInstance* inst = it.First(&g_InstanceIdTable); inst; inst = it.Next())
        if (inst == wanted) return inst;
    return nullptr;
}

RefArray* Debug_LiveArray(uint64_t reference) {
    if (reference == 0) return nullptr;
    ArraySearch search{reinterpret_cast<const RefArray*>(uintptr_t(reference)), {}};
    for (int32_t i = 0; i < ZVObject_TableCapacity() && !search.found; ++i)
        if (const ZVObjectBase* o = ZVObject_Get(i)) search.Object(o);
    CHashIterator<CInstance> it;
    for (CInstance* inst = it.First(&g_InstanceIdTable); inst && !search.found; inst = it.Next()) search.Object(inst);
    for (VMFrame* f = Code_CurrentFrame(); f && !search.found; f = f->outer) {
        if (f->locals) search.Object(f->locals);
        for (int32_t a = 0; f->args && a < f->argCount; ++a) search.Value(&f->args[a]);
    }
    for (int32_t a = 0; g_ScriptArguments && a < g_ScriptArgumentCount && !search.found; ++a)
        search.Value(&g_ScriptArguments[a]);
    Debug_SearchContainers(&search, [](void* s, const RValue* v) { static_cast<ArraySearch*>(s)->Value(v); });
    return search.found ? const_cast<RefArray*>(search.wanted) : nullptr;
}
