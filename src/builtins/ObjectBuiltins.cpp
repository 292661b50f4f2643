// The object built-ins: an object's sprite, mask, depth, parent and flags,
// the parent chain test, and objects made at run time. An index that names
// no object gives the missing result and changes nothing.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/SpriteBuiltins.h"
#include "core/Console.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "resources/ResourceChunks.h"
#include "vm/Event.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;

CObject* ObjectArg(const RValue* a, int32_t argc) { return Object_FindByIndex(ArgInt(a, argc, 0)); }

template <typename F>
void Query(RValue* r, const RValue* a, int32_t argc, double missing, F field) {
    const CObject* o = ObjectArg(a, argc);
    Result_Real(r, o ? static_cast<double>(field(o)) : missing);
}

#define OBJECT_QUERY(fn, missing, expr)                                          \
    void fn(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {           \
        Query(r, a, argc, missing, [](const CObject* o) { return expr; });       \
    }
OBJECT_QUERY(F_ObjectGetSprite, -1, o->spriteIndex)
OBJECT_QUERY(F_ObjectGetSolid, 0, (o->flags & OBJECT_SOLID) ? 1 : 0)
OBJECT_QUERY(F_ObjectGetVisible, 0, (o->flags & OBJECT_VISIBLE) ? 1 : 0)
OBJECT_QUERY(F_ObjectGetDepth, -1, o->depth)
OBJECT_QUERY(F_ObjectGetPersistent, 0, (o->flags & OBJECT_PERSISTENT) ? 1 : 0)
OBJECT_QUERY(F_ObjectGetMask, -1, o->maskIndex)
OBJECT_QUERY(F_ObjectGetParent, -1, o->parentIndex)
OBJECT_QUERY(F_ObjectGetPhysics, 0, o->usesPhysics ? 1 : 0)
#undef OBJECT_QUERY

#define OBJECT_SET(fn, expr)                                            \
    void fn(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {    \
        if (CObject* o = ObjectArg(a, argc)) expr;                      \
    }
OBJECT_SET(F_ObjectSetDepth, o->depth = ArgInt(a, argc, 1))
OBJECT_SET(F_ObjectSetSprite, o->spriteIndex = ArgInt(a, argc, 1))
OBJECT_SET(F_ObjectSetMask, o->maskIndex = ArgInt(a, argc, 1))
#undef OBJECT_SET

template <uint32_t BIT>
void F_ObjectSetFlag(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    CObject* o = ObjectArg(a, argc);
    if (!o) return;
    if (ArgBool(a, argc, 1))
        o->flags |= BIT;
    else
        o->flags &= ~BIT;
}

void F_ObjectGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Object_GetName(ArgInt(a, argc, 0)));
}

void F_ObjectExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Object_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}

void F_ObjectIsAncestor(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const CObject* o = ObjectArg(a, argc);
    const int32_t candidate = ArgInt(a, argc, 1);
    bool found = false;
    // At most as many steps as there are objects: a cycle made at run time
    // cannot hang the walk.
    for (int32_t steps = Object_GetCount() + 1; o && steps-- > 0;) {
        const int32_t parent = o->parentIndex;
        if (parent == candidate) {
            found = true;
            break;
        }
        o = parent < 0 ? nullptr : Object_FindByIndex(parent);
    }
    Result_Real(r, found ? 1 : 0);
}

void F_ObjectSetParent(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0), parent = ArgInt(a, argc, 1);
    CObject* o = Object_FindByIndex(index);
    if (index == parent || !o) return;
    if (parent < 0) {
        o->parentIndex = -1;
        o->parent = nullptr;
        return;
    }
    CObject* p = Object_FindByIndex(parent);
    if (!p) {
        Vm_ReportError("Setting a non-existing parent.", false);
        return;
    }
    if (p->HasAncestor(index)) {
        Vm_ReportError("Creating a cycle in the parent relation.", false);
        return;
    }
    o->parentIndex = parent;
    o->parent = p;
    Object_BuildEventLists();
}

void F_ObjectAdd(RValue* r, CInstance*, CInstance*, int32_t, Args) { Result_Real(r, Object_AddNew()); }

void F_ObjectDelete(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    const int32_t index = ArgInt(a, argc, 0);
    CObject* gone = Object_FindByIndex(index);
    if (!gone) {
        Vm_ReportError("Trying to delete non-existing object.", false);
        Result_Real(r, 0);
        return;
    }
    // Children keep the parent's index (which now names nothing) but must
    // not keep its record.
    for (CObject* o = Object_Next(nullptr); o; o = Object_Next(o))
        if (o->parent == gone) o->parent = nullptr;
    Result_Real(r, Object_Delete(index) ? 1 : 0);
}

void F_ObjectEventClear(RValue*, CInstance*, CInstance*, int32_t argc, Args a) {
    const CObject* o = ObjectArg(a, argc);
    if (!o) return;
    CEvent* event = o->GetEvent(ArgInt(a, argc, 1), ArgInt(a, argc, 2));
    if (!event || !event->HasCode()) return;
    event->Clear();
    Object_BuildEventLists();
}

void F_ObjectEventAdd(RValue*, CInstance*, CInstance*, int32_t, Args) {
    g_DebugConsole->Output("object_event_add :: deprecated function\n");
}
}  // namespace

void ObjectBuiltins_Register() {
    const bool depthRows = !Resources_Version2();
    const GfxBuiltin rows[] = {
        {"object_name", F_ObjectGetName, 1, 0},
        {"object_get_name", F_ObjectGetName, 1, 0},
        {"object_exists", F_ObjectExists, 1, 0},
        {"object_get_sprite", F_ObjectGetSprite, 1, 0},
        {"object_get_solid", F_ObjectGetSolid, 1, 0},
        {"object_get_visible", F_ObjectGetVisible, 1, 0},
        {depthRows ? "object_get_depth" : nullptr, F_ObjectGetDepth, 1, 0},
        {depthRows ? "object_set_depth" : nullptr, F_ObjectSetDepth, 2, 1},
        {"object_get_persistent", F_ObjectGetPersistent, 1, 0},
        {"object_get_mask", F_ObjectGetMask, 1, 0},
        {"object_get_parent", F_ObjectGetParent, 1, 0},
        {"object_get_physics", F_ObjectGetPhysics, 1, 0},
        {"object_is_ancestor", F_ObjectIsAncestor, 2, 0},
        {"object_set_sprite", F_ObjectSetSprite, 2, 1},
        {"object_set_solid", F_ObjectSetFlag<OBJECT_SOLID>, 2, 1},
        {"object_set_visible", F_ObjectSetFlag<OBJECT_VISIBLE>, 2, 1},
        {"object_set_persistent", F_ObjectSetFlag<OBJECT_PERSISTENT>, 2, 1},
        {"object_set_mask", F_ObjectSetMask, 2, 1},
        {"object_set_parent", F_ObjectSetParent, 2, 1},
        {"object_set_collisions", F_ObjectSetFlag<OBJECT_COLLISIONS_ON>, 2, 1},
        {"object_add", F_ObjectAdd, 0, 1},
        {"object_delete", F_ObjectDelete, 1, 1},
        {"object_event_clear", F_ObjectEventClear, 3, 1},
        {"object_event_add", F_ObjectEventAdd, 4, 1},
    };
    for (const GfxBuiltin& b : rows)
        if (b.name) Gfx_AddBuiltins(&b, 1);
}
