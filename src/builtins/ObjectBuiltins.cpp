// Questions about the object tree: whether one object is a parent,
// grandparent or further ancestor of another.
#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "vm/Object.h"

namespace {
// Walking up stops at the root and after as many steps as there can be
// objects, so a parent loop in a damaged data file cannot hang the game.
bool IsAncestor(int32_t object, int32_t ancestor) {
    const CObject* o = Object_FindByIndex(object);
    if (!o || !Object_FindByIndex(ancestor)) return false;
    for (int32_t steps = 0; o && o->parentIndex >= 0 && steps <= Object_GetCount(); ++steps) {
        if (o->parentIndex == ancestor) return true;
        o = Object_FindByIndex(o->parentIndex);
    }
    return false;
}

// object_is_ancestor(object, ancestor): true (real 1) when ancestor is an
// ancestor of object; false for the object itself and for unrelated ones.
void F_ObjectIsAncestor(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, IsAncestor(ArgInt(args, argc, 0), ArgInt(args, argc, 1)) ? 1 : 0);
}
}  // namespace

void ObjectBuiltins_Register() { Builtin_AddFunction("object_is_ancestor", F_ObjectIsAncestor, 2, 0); }
