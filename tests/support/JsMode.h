// JavaScript mode for a test that runs no data file: the object model on,
// a global object with the runtime's prototypes, and the names a data
// file's compiler would give.
#pragma once

#include "js/JsGlobal.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

inline void JsMode_Start() {
    // Object-mode data files are of a format whose property names are the
    // instance-variable names (what for-in and JSON read back).
    g_GameInfo.formatVersion = 17;
    g_ObjectModelEnabled = true;
    // Names 0 and 1 address slots 0 and 1 (a function's prototype, an
    // Array's elements); a test process starts with no names, so it takes
    // them before any property name can.
    if (Variable_InstanceNameCount() == 0)
        for (const char* name : {"[[Slot0]]", "[[Slot1]]"}) Variable_FindOrAddSlot(nullptr, name);
    ZVObject_CreateGlobal(0);
    JS_InitGlobalObject();
}

inline void JsMode_Stop() {
    ZVObject_FreeAll();
    JS_ShutdownGlobalObject();
    g_ObjectModelEnabled = false;
    g_GameInfo.formatVersion = 0;
}
