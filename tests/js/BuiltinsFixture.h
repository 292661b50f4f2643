// Calling the built-in library from tests: methods looked up by name and
// called as script code would, arrays made from values, and the message of
// an exception nothing caught (reported as a runtime error).
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "JsFixture.h"
#include "js/JsArrayMethods.h"
#include "js/JsFunction.h"

class BuiltinsTest : public JsTest {
protected:
    static RValue Str(const char* text) { return Keep(JsTest::Str(text)); }
    static ZVObjectBase* Global(const char* name) {
        const RValue v = Get(g_GlobalObject, name);
        return JS_ObjectOf(&v);
    }
    // holder[name](args) with `self` as this.
    static RValue Call(ZVObjectBase* self, ZVObjectBase* holder, const char* name,
                       std::vector<RValue> args = {}) {
        RValue f = JS_Unset();
        JS_Get(holder, &f, name);
        RValue result = Value_Undefined();
        if (CScriptRef* fn = JS_FunctionOf(&f))
            JS_CallFunction(self, &result, fn, static_cast<int32_t>(args.size()), args.data());
        else
            ADD_FAILURE() << "no function " << name;
        return Keep(result);
    }
    // A method of Array.prototype (or another prototype) called on `self`.
    static RValue Method(ZVObjectBase* self, const char* name, std::vector<RValue> args = {}) {
        return Call(self, self, name, std::move(args));
    }
    static ZVObjectBase* Array(std::initializer_list<RValue> values) {
        std::vector<RValue> v(values);
        RValue a = Value_Undefined();
        JS_Array_NewLiteral(&a, nullptr, nullptr, static_cast<int32_t>(v.size()), v.data());
        return JS_ObjectOf(&a);
    }
    static RValue Obj(ZVObjectBase* o) { return JS_ObjectValue(o); }
    static double Length(ZVObjectBase* o) {
        RValue v = JS_Unset();
        JS_Get(o, &v, "length");
        return v.real;
    }
    // The elements as text: numbers as integers, strings quoted-free,
    // holes as "_" and undefined as "u".
    static std::string Elements(ZVObjectBase* array) {
        ZVObjectBase* e = JS_ElementsOf(array);
        std::string out;
        for (int32_t i = 0; e && i < e->slotCount; ++i) {
            if (i) out += ",";
            const RValue& v = e->slots[i];
            switch (Value_Kind(&v)) {
                case VALUE_UNSET:
                    out += "_";
                    break;
                case VALUE_UNDEFINED:
                    out += "u";
                    break;
                case VALUE_STRING:
                    out += JS_TextOf(&v);
                    break;
                case VALUE_REAL: {
                    char t[32];
                    std::snprintf(t, sizeof t, "%g", v.real);
                    out += t;
                    break;
                }
                default:
                    out += "?";
            }
        }
        return out;
    }
    // A comma-separated list in sorted order.
    static std::string Sorted(const std::string& list) {
        std::vector<std::string> parts;
        size_t at = 0;
        while (at <= list.size() && !list.empty()) {
            const size_t comma = list.find(',', at);
            parts.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        std::sort(parts.begin(), parts.end());
        std::string out;
        for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
        return out;
    }
    // The text of the one exception nothing caught since the last call.
    std::string Thrown() {
        std::string text;
        for (const std::string& m : errors.Messages()) text += m;
        errors.Clear();
        g_ScriptException.pending = false;
        return text;
    }
};
