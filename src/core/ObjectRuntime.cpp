#include "core/ObjectRuntime.h"

namespace {

bool NoFunctionObject(ZVObjectBase*) { return false; }
int NoPrimitive(RValue*, const RValue*, int) { return 1; }
void NoProperty(ZVObjectBase*, RValue*, const char*) {}
bool NotCallable(const RValue*) { return false; }
int NoCall(ZVObjectBase*, RValue*, const RValue*, int, RValue*) { return 1; }
int32_t* NoVisitMark(ZVObjectBase*) { return nullptr; }

const ObjectRuntimeHooks DEFAULTS = {NoFunctionObject, NoPrimitive, NoProperty, NotCallable, NoCall, NoVisitMark};
ObjectRuntimeHooks s_Hooks = DEFAULTS;

template <typename F>
F Pick(const ObjectRuntimeHooks* hooks, F ObjectRuntimeHooks::*member) {
    return hooks && hooks->*member ? hooks->*member : DEFAULTS.*member;
}

}  // namespace

void ObjectRuntime_SetHooks(const ObjectRuntimeHooks* hooks) {
    s_Hooks.isFunctionObject = Pick(hooks, &ObjectRuntimeHooks::isFunctionObject);
    s_Hooks.toPrimitive = Pick(hooks, &ObjectRuntimeHooks::toPrimitive);
    s_Hooks.getProperty = Pick(hooks, &ObjectRuntimeHooks::getProperty);
    s_Hooks.isCallable = Pick(hooks, &ObjectRuntimeHooks::isCallable);
    s_Hooks.call = Pick(hooks, &ObjectRuntimeHooks::call);
    s_Hooks.visitMark = Pick(hooks, &ObjectRuntimeHooks::visitMark);
}

const ObjectRuntimeHooks* ObjectRuntime_Hooks() { return &s_Hooks; }
