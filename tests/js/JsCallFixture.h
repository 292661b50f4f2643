// Calls into the built-in library as script code makes them: methods looked
// up on the object a value converts to, constructors on the global object,
// and the text of what was thrown.
#pragma once

#include <string>
#include <vector>

#include "JsFixture.h"
#include "core/String.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsBuiltins.h"
#include "js/JsFunction.h"

class JsCallTest : public JsTest {
protected:
    static RValue Undef() { return Value_Undefined(); }

    RValue S(const char* text) { return Keep(Str(text)); }

    static RValue Global(const char* name) {
        const RValue* v = g_GlobalObject->FindProperty(name);
        return v ? *v : JS_Unset();
    }
    // this.method(args...), `this` made an object as a call makes it.
    RValue Call(const RValue& self, const char* method, std::vector<RValue> args = {}) {
        RValue object = Value_Undefined();
        if (F_JS_ToObject(&object, &self) != 0) return Undef();
        Keep(object);
        RValue f = JS_Unset();
        JS_Get(object.obj, &f, method);
        RValue result = Value_Undefined();
        JS_Call(object.obj, &result, &f, static_cast<int32_t>(args.size()), args.data());
        return Keep(result);
    }
    // The function itself called with `self` as this (no conversion).
    RValue CallOn(const RValue& function, ZVObjectBase* self, std::vector<RValue> args = {}) {
        RValue result = Value_Undefined();
        JS_Call(self, &result, &function, static_cast<int32_t>(args.size()), args.data());
        return Keep(result);
    }
    // Name(args...) called as a function.
    RValue CallGlobal(const char* name, std::vector<RValue> args = {}) {
        return CallOn(Global(name), g_GlobalObject, std::move(args));
    }
    // new Name(args...).
    RValue New(const char* name, std::vector<RValue> args = {}) {
        const RValue c = Global(name);
        CScriptRef* f = JS_FunctionOf(&c);
        RValue result = Value_Undefined();
        if (f && f->constructRoutine)
            f->constructRoutine(&result, f, nullptr, static_cast<int32_t>(args.size()), args.data());
        return Keep(result);
    }
    // The text of the value thrown since the last look ("" when none), as
    // ToString gives it ("TypeError: NoMessage").
    std::string Thrown() {
        if (!g_JsException.exceptionInFlight) return "";
        g_JsException.exceptionInFlight = false;
        errors.Clear();
        RValue text = JS_Unset();
        if (F_JS_ToString(&text, &g_JsException.pendingException) != 0) return "<no text>";
        std::string t = Text(text);
        Value_Release(&text);
        return t;
    }
    // [[Get]] with getters run (an Array's "length").
    static double GetReal(const RValue& v, const char* name) {
        RValue r = JS_Unset();
        if (JS_ObjectOf(&v)) JS_Get(v.obj, &r, name);
        return Real(r);
    }
    static std::string Bytes(const RValue& v) { return Text(v); }
    static double Real(const RValue& v) { return Value_Kind(&v) == VALUE_REAL ? v.real : -12345.678; }
    // The elements of an Array object as texts ("undefined" for undefined).
    static std::vector<std::string> Elements(const RValue& array) {
        std::vector<std::string> out;
        ZVObjectBase* e = JS_ObjectOf(&array) ? JS_ElementsOf(array.obj) : nullptr;
        for (int32_t i = 0; e && i < e->slotCount; ++i) {
            const RValue* v = e->Slot(i);
            out.push_back(Value_Kind(v) == VALUE_STRING ? JS_TextOf(v) : Value_Kind(v) == VALUE_UNDEFINED ? "undefined" : "?");
        }
        return out;
    }
};
