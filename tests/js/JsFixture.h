// A global object with the prototypes of JavaScript compatibility mode, and
// helpers to read properties in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ErrorCapture.h"
#include "support/JsMode.h"
#include "core/ObjectContext.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsValue.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"

class JsTest : public ::testing::Test {
protected:
    void SetUp() override { JsMode_Start(); }
    // Values a test makes and keeps are let go at its end, before the
    // runtime's own objects go.
    void TearDown() override {
        for (RValue& v : Kept()) Value_Release(&v);
        Kept().clear();
        g_ScriptException.pending = false;
        JsMode_Stop();
    }
    static std::vector<RValue>& Kept() {
        static std::vector<RValue> kept;
        return kept;
    }
    static RValue Keep(const RValue& v) {
        Kept().push_back(v);
        return v;
    }
    static RValue Num(double d) { return Value_Real(d); }
    static RValue Get(ZVObjectBase* o, const char* name) {
        RValue v = JS_Unset();
        JS_GetProperty(o, &v, name);
        return v;
    }
    static uint32_t KindOf(ZVObjectBase* o, const char* name) {
        const RValue v = Get(o, name);
        return Value_Kind(&v);
    }
    static std::string Text(const RValue& v) { return Value_Kind(&v) == VALUE_STRING ? JS_TextOf(&v) : "<not a string>"; }
    static ZVObjectBase* NewObject() {
        RValue v;
        return JS_NewObject(&v);
    }
    static RValue Str(const char* text);
    ErrorCapture errors;
};
