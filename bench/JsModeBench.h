// JavaScript mode for a benchmark that runs no data file: the runtime's
// globals, the object model on, the global object with its library, and
// names 0 and 1 kept for slots 0 and 1 as a data file's compiler keeps them.
// Once per process.
#pragma once

#include "core/Globals.h"
#include "js/JsGlobal.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"
#include "vm/Services.h"
#include "vm/VariableNames.h"

inline bool Bench_StartJsMode() {
    static bool started = false;
    if (started) return false;
    started = true;
    Globals_StartUp();
    g_GameInfo.formatVersion = 17;
    g_ObjectModelEnabled = true;
    for (const char* name : {"[[Slot0]]", "[[Slot1]]"}) Variable_FindOrAddSlot(nullptr, name);
    ZVObject_CreateGlobal(0);
    JS_InitGlobalObject();
    return true;
}
