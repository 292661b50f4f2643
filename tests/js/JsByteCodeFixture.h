// Byte code run with the object runtime switched on: the byte-code fixture
// of the interpreter's tests with the global object of JavaScript mode and
// its intrinsics registered.
#pragma once

#include "ByteCodeFixture.h"
#include "js/JsError.h"
#include "js/JsGlobal.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"

class JsByteCodeTest : public ByteCodeTest {
protected:
    void SetUp() override {
        ByteCodeTest::SetUp();
        g_ObjectModelEnabled = true;
        JS_InitGlobalObject();
    }
    void TearDown() override {
        ZVObject_FreeAll();
        JS_ShutdownGlobalObject();
        g_ObjectModelEnabled = false;
        ByteCodeTest::TearDown();
    }
    std::string FirstError() const { return errors.Messages().empty() ? "" : errors.Messages().front(); }
};
