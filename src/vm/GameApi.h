// The contract between the runtime and the compiled game code.
//
// The game's scripts and object events are C++ functions linked into the
// executable with the runtime:
//
//   script:  RValue* tsl_Script_<Name>(CInstance* self, CInstance* other,
//                                      RValue* result, int32_t argc, RValue** args)
//            sets *result to real 0 on entry, fills it, returns it;
//   event:   void tsl_Object_<Object>_<Event>_<n>(CInstance* self, CInstance* other).
//
// The module hands the runtime one GameLink (GameLink.h), filled by its
// GameLink_Fill: the variable records (user variables in slot order, then
// the built-in variables it names, with id -1), the built-in references it
// calls by index, its code table {name, routine} in code-index order, and
// the address of the stack-trace head. The runtime binds the records by name
// at load time; afterwards:
//
// - an instance or global variable is reached by its slot number n, fixed
//   when the code was built, in place: `Slot(self, n)`, or
//   `Slot(g_GlobalObject, n)`. No lookup by name happens at run time;
// - a built-in variable goes through Variable_GetByIndex/SetByIndex with the
//   id its record was bound to; the typed helpers below wrap them. Reading a
//   field of self directly (`self->x`) gives what the getter gives;
// - another instance's variable goes through Variable_GetOnTarget /
//   Variable_SetOnTarget (slot variables) or the ...ByIndexOnTarget pair
//   (built-in variables), the target being the accessing value as an int;
// - a built-in function is called by index through Builtin_CallByIndex with
//   the id of its reference record (BuiltinCall below), a script directly or
//   by index (Script_ExecuteByIndex);
// - `with` is WithLoop; every script and event keeps a StackTraceScope for
//   the length of its run and sets its line before each statement.
//
// The game's own code (src/game) names its slots by GameVar::<name>, its
// built-ins by Fn::<name> (game/GameBuiltins.h) and its resources by
// GameObject::, GameSprite::, GameScript:: ...; it reads and writes globals
// with Global/SetGlobal, arrays with Element/SetElement, and calls with
// CallBuiltin and CallScript, whose results are LocalValues:
//
//   SetGlobal(GameVar::WorldSpeed, 0.0001);
//   SetElement(Global(GameVar::StatName), 0, 3, "STR");
//   if (CallBuiltin(self, other, Fn::keyboard_check_pressed, 114).On()) ...
//   CallScript(self, other, GameScript::SwitchMusic, "main_menu");
//
// A short example, for a module whose only user variables are `vx` (slot 0)
// and `vy` (slot 1), which calls `instance_exists` by index:
//
//   VariableRecord g_VarVx = {"vx", 0}, g_VarVy = {"vy", 1};
//   VariableRecord g_VarX = {"x", -1};
//   BuiltinReference g_FnInstanceExists = {"instance_exists", -1};
//
//   // speed_of(inst): the length of an instance's velocity, 0 when it is gone.
//   RValue* tsl_Script_speed_of(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
//       StackTraceScope trace("tsl_Script_speed_of", 2);
//       ScriptResult_Begin(result);
//       RValue exists = Value_Undefined();
//       BuiltinCall(self, other, &exists, g_FnInstanceExists.id, args[0]);
//       if (Value_ToReal(&exists) < 0.5) return result;
//       trace.SetLine(3);
//       const int32_t target = Value_ToInt32(args[0]);
//       const double vx = OnTargetReal(target, 0), vy = OnTargetReal(target, 1);
//       Value_SetReal(result, std::sqrt(vx * vx + vy * vy));
//       return result;
//   }
//
//   // Step event of Bunny: move by the velocity, fall, bounce off the floor.
//   void tsl_Object_Bunny_Step_0(CInstance* self, CInstance* other) {
//       StackTraceScope trace("tsl_Object_Bunny_Step_0", 1);
//       const double vy = SlotReal(self, 1) + 0.5;
//       self->SetPosition(self->x + float(SlotReal(self, 0)), self->y + float(vy));
//       SetSlotReal(self, 1, self->y > 720 ? -vy * 0.85 : vy);
//       trace.SetLine(4);
//       for (WithLoop with(self, other, TARGET_ALL); with.Next();)  // every instance of the room
//           SetBuiltinReal(self, g_VarX.id, 0);
//   }
//
//   const CodeTableEntry g_CodeTable[] = {{"tsl_Script_speed_of", tsl_Script_speed_of},
//                                         {"tsl_Object_Bunny_Step_0", tsl_Object_Bunny_Step_0}};
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/Array.h"
#include "core/Error.h"
#include "core/RValue.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinFunction.h"
#include "vm/Code.h"
#include "vm/Event.h"
#include "vm/GameLink.h"
#include "vm/Instance.h"
#include "vm/Limits.h"
#include "vm/Object.h"
#include "vm/ScriptCall.h"
#include "vm/Variable.h"
#include "vm/With.h"

// ---------------------------------------------------------------- slots
// The value of slot n of any script object (an instance, the global object),
// in place. Instances keep their slots in the map, which their overloads go
// to directly.
inline RValue& Slot(ZVObjectBase* object, int32_t n) { return *object->Slot(n); }
inline RValue& Slot(CInstance* inst, int32_t n) { return *inst->MapSlot(n); }
// Read as a number ("REAL argument is unset" for a slot never written).
template <typename Object>
double SlotReal(Object* object, int32_t n) {
    return Value_ToReal(&Slot(object, n));
}
template <typename Object>
int32_t SlotInt(Object* object, int32_t n) {
    return Value_ToInt32(&Slot(object, n));
}
template <typename Object>
void SetSlotReal(Object* object, int32_t n, double d) {
    Value_SetReal(&Slot(object, n), d);
}
template <typename Object>
void SetSlotString(Object* object, int32_t n, const char* text) {
    Value_SetString(&Slot(object, n), text);
}
template <typename Object>
void SetSlot(Object* object, int32_t n, const RValue& value) {
    Value_Assign(&Slot(object, n), &value);
}

// A global variable by slot: Global(GameVar::WorldSpeed).
inline RValue& Global(int32_t n) { return Slot(g_GlobalObject, n); }
inline double GlobalReal(int32_t n) { return Value_ToReal(&Global(n)); }
inline void SetGlobal(int32_t n, double d) { Value_SetReal(&Global(n), d); }
inline void SetGlobal(int32_t n, int32_t i) { Value_SetReal(&Global(n), i); }
inline void SetGlobal(int32_t n, const char* text) { Value_SetString(&Global(n), text); }
inline void SetGlobal(int32_t n, const RValue& v) { Value_Assign(&Global(n), &v); }

// ---------------------------------------------------------------- locals
// A value owned by a C++ scope, as a local variable of compiled code: it
// starts undefined (or as the number, text or copy it is made from) and is
// released when the scope ends. Moving hands the payload over.
struct LocalValue : RValue {
    LocalValue() : RValue(Value_Undefined()) {}
    LocalValue(double d) : RValue(Value_Real(d)) {}
    LocalValue(int32_t n) : RValue(Value_Real(n)) {}
    LocalValue(const char* text) : RValue(Value_Undefined()) { Value_SetString(this, text); }
    LocalValue(const RValue& v) : RValue(Value_Undefined()) { Value_Copy(this, &v); }
    LocalValue(const LocalValue& v) : RValue(Value_Undefined()) { Value_Copy(this, &v); }
    LocalValue(LocalValue&& v) noexcept : RValue(v) { static_cast<RValue&>(v) = Value_Undefined(); }
    LocalValue& operator=(const LocalValue& v) {
        Value_Assign(this, &v);
        return *this;
    }
    ~LocalValue() { Value_Release(this); }

    double Real() { return Value_ToReal(this); }
    int32_t Int() { return Value_ToInt32(this); }
    // A flag of the game: on when above 0.5.
    bool On() { return Value_ToReal(this) > 0.5; }
};

// ---------------------------------------------------------------- arrays
// Element [i, j] of a script array held in a variable, for reading: a value
// that is not an array, or an index outside it, is reported as the runtime's
// array error. A one-dimensional array is row 0: Element(a, 0, j).
inline RValue& Element(RValue& array, int32_t i, int32_t j) { return *Array_Read2D(&array, Array_Index(i, j)); }
inline double ElementReal(RValue& array, int32_t i, int32_t j) { return Value_ToReal(&Element(array, i, j)); }
// Writing element [i, j]: the variable becomes an array on the first write
// and grows to take the element; new elements read real 0.
inline RValue& ElementForWrite(RValue& array, int32_t i, int32_t j) {
    return *Array_Write2D(&array, Array_Index(i, j));
}
inline void SetElement(RValue& array, int32_t i, int32_t j, double d) { Value_SetReal(&ElementForWrite(array, i, j), d); }
inline void SetElement(RValue& array, int32_t i, int32_t j, int32_t n) { SetElement(array, i, j, double(n)); }
inline void SetElement(RValue& array, int32_t i, int32_t j, const char* text) {
    Value_SetString(&ElementForWrite(array, i, j), text);
}
inline void SetElement(RValue& array, int32_t i, int32_t j, const RValue& v) {
    Value_Assign(&ElementForWrite(array, i, j), &v);
}

// ---------------------------------------------------------------- built-in variables
// Reads a built-in variable by its bound id into a number; 0 when the
// variable reads nothing.
inline double BuiltinReal(ZVObjectBase* self, int32_t id, int32_t arrayIndex = ARRAY_INDEX_NONE) {
    RValue v = Value_Real(0);
    Variable_GetByIndex(self, id, arrayIndex, &v);
    const double d = Value_ToReal(&v);
    Value_Release(&v);
    return d;
}
inline bool SetBuiltinReal(ZVObjectBase* self, int32_t id, double d, int32_t arrayIndex = ARRAY_INDEX_NONE) {
    RValue v = Value_Real(d);
    return Variable_SetByIndex(self, id, arrayIndex, &v);
}

// ---------------------------------------------------------------- other instances
// A slot variable of the first live instance of a target as a number; 0 when
// the target names none.
inline double OnTargetReal(int32_t target, int32_t slot, int32_t arrayIndex = ARRAY_INDEX_NONE) {
    RValue v = Value_Real(0);
    Variable_GetOnTarget(target, slot, arrayIndex, &v);
    const double d = Value_ToReal(&v);
    Value_Release(&v);
    return d;
}
inline bool SetOnTargetReal(int32_t target, int32_t slot, double d, int32_t arrayIndex = ARRAY_INDEX_NONE) {
    RValue v = Value_Real(d);
    return Variable_SetOnTarget(target, slot, arrayIndex, &v);
}

// ---------------------------------------------------------------- calls
// Calls a built-in by its reference's id with any number of argument values.
template <typename... Args>
RValue* BuiltinCall(CInstance* self, CInstance* other, RValue* result, int32_t id, Args*... args) {
    RValue* argv[sizeof...(Args) + 1] = {args..., nullptr};
    return Builtin_CallByIndex(self, other, result, static_cast<int32_t>(sizeof...(Args)), id, argv);
}

// script_execute: a script by index with any number of argument values.
template <typename... Args>
RValue* ScriptCall(CInstance* self, CInstance* other, RValue* result, int32_t script, Args*... args) {
    RValue* argv[sizeof...(Args) + 1] = {args..., nullptr};
    return Script_ExecuteByIndex(self, other, result, static_cast<int32_t>(sizeof...(Args)), script, argv);
}

// A built-in called by its reference with arguments made from numbers,
// texts and values; the result is returned. A reference the runtime could
// not bind (a service this build has no built-in for) answers real 0, the
// answer of an absent service, without a call.
template <typename... Args>
LocalValue CallBuiltin(CInstance* self, CInstance* other, const BuiltinReference& fn, const Args&... args) {
    LocalValue result(0.0);
    if (fn.id < 0) return result;
    LocalValue values[sizeof...(Args) + 1] = {LocalValue(args)...};
    RValue* argv[sizeof...(Args) + 1];
    for (size_t k = 0; k < sizeof...(Args); ++k) argv[k] = &values[k];
    Builtin_CallByIndex(self, other, &result, static_cast<int32_t>(sizeof...(Args)), fn.id, argv);
    return result;
}

// A script called by its index in the script table, the way compiled code
// runs a script it names: one whose routine is not written yet returns real 0.
template <typename... Args>
LocalValue CallScript(CInstance* self, CInstance* other, int32_t script, const Args&... args) {
    LocalValue result;
    LocalValue values[sizeof...(Args) + 1] = {LocalValue(args)...};
    RValue* argv[sizeof...(Args) + 1];
    for (size_t k = 0; k < sizeof...(Args); ++k) argv[k] = &values[k];
    Script_ExecuteByIndex(self, other, &result, static_cast<int32_t>(sizeof...(Args)), script, argv);
    return result;
}

// What every script does first with its result.
inline void ScriptResult_Begin(RValue* result) {
    result->kind = VALUE_REAL;
    result->i64 = 0;
}

// ---------------------------------------------------------------- with
// A with-statement: for (WithLoop with(self, other, target); with.Next();)
// runs the body once per instance of the target with self the visited one
// and other the one that began it; both are restored when the loop object
// goes, also on break or return.
class WithLoop {
public:
    WithLoop(CInstance*& self, CInstance*& other, int32_t target) : self_(self), other_(other) {
        count_ = With_Begin(&it_, &self_, &other_, target);
    }
    ~WithLoop() { With_End(&it_, &self_, &other_); }
    WithLoop(const WithLoop&) = delete;
    WithLoop& operator=(const WithLoop&) = delete;

    // True while an instance is to be visited: the first call says whether
    // the statement visits anything, later calls move to the next one.
    bool Next() {
        if (first_) {
            first_ = false;
            return count_ >= 1;
        }
        return With_Next(&it_, &self_, &other_);
    }
    int32_t Count() const { return count_; }

private:
    WithIterator it_;
    CInstance*& self_;
    CInstance*& other_;
    int32_t count_;
    bool first_ = true;
};

// object_is_ancestor for compiled code: whether `ancestor` is the parent of
// `object` at any depth. An object is not its own ancestor.
inline bool Object_IsAncestor(int32_t object, int32_t ancestor) {
    const CObject* o = Object_FindByIndex(object);
    // The depth bound keeps a damaged parent chain from looping.
    for (int32_t depth = 0; o && o->parentIndex >= 0 && depth < 1000; ++depth) {
        if (o->parentIndex == ancestor) return true;
        o = Object_FindByIndex(o->parentIndex);
    }
    return false;
}

// event_inherited(): the parent's handler of the event now running.
inline void Event_Inherited(CInstance* self, CInstance* other) {
    const CObject* object = Object_FindByIndex(g_CurrentEventObject);
    if (object && object->parentIndex >= 0)
        Event_PerformObject(self, other, object->parentIndex, g_CurrentEventKind, g_CurrentEventNumber);
}
