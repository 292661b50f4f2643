// The script built-ins (script_exists, script_get_name, script_get_text,
// script_execute) and the name lookups asset_get_index and asset_get_type.
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/SpriteBuiltins.h"
#include "core/Error.h"
#include "core/ObjectContext.h"
#include "core/ObjectRuntime.h"
#include "core/String.h"
#include "core/ValueConvert.h"
#include "runner/ScriptTable.h"
#include "vm/Code.h"
#include "vm/Constants.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/ScriptCall.h"
#include "vm/Services.h"

namespace {
using Args = RValue*;
// At most this many values reach a script through script_execute: the
// index and 15 arguments.
constexpr int32_t EXECUTE_VALUES = 16;

void F_ScriptExists(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Result_Real(r, Script_Exists(ArgInt(a, argc, 0)) ? 1 : 0);
}

void F_ScriptGetName(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    Value_SetString(r, Script_GetName(ArgInt(a, argc, 0)));
}

// Scripts come compiled in the game module: none holds its source text or
// an encoded text stream, so every script's text is empty.
void F_ScriptGetText(RValue* r, CInstance*, CInstance*, int32_t, Args) { Value_SetString(r, ""); }

void F_ScriptExecute(RValue* r, CInstance* self, CInstance* other, int32_t argc, Args a) {
    if (argc < 1) {
        Vm_ReportError("Trying to execute non-existing script.", false);
        return;
    }
    const ObjectRuntimeHooks* js = ObjectRuntime_Hooks();
    if (g_ObjectModelEnabled && Value_Kind(&a[0]) == VALUE_OBJECT && a[0].obj && js->isFunctionObject &&
        js->isFunctionObject(a[0].obj)) {
        if (js->call) js->call(self, r, &a[0], argc - 1, a + 1);
        return;
    }
    const int32_t script = ArgInt(a, argc, 0);
    if (!Script_Exists(script)) {
        Vm_ReportError("Trying to execute non-existing script.", false);
        return;
    }
    if (argc > EXECUTE_VALUES) argc = EXECUTE_VALUES;
    RValue values[EXECUTE_VALUES];
    for (RValue& v : values) v = Value_Real(0);
    for (int32_t i = 1; i < argc; ++i) Value_Copy(&values[i - 1], &a[i]);
    ScriptArgs arguments = {EXECUTE_VALUES, values};
    RValue local = Value_Undefined();
    const int32_t savedCount = g_ScriptArgumentCount;
    g_ScriptArgumentCount = argc - 1;
    Script_Perform(script, self, other, argc - 1, &local, &arguments);
    g_ScriptArgumentCount = savedCount;
    if (g_ErrorPending) {
        const char* text = Value_Kind(&g_ErrorPendingMessage) == VALUE_STRING && g_ErrorPendingMessage.str
                               ? g_ErrorPendingMessage.str->text
                               : "";
        Vm_ReportError(text ? text : "", false);
    }
    Value_Release(r);
    *r = local;
    for (RValue& v : values) Value_Release(&v);
}

void F_AssetGetIndex(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText name(a, argc, 0);
    Constant_Find(name.Get(), r);
}

// asset_get_type's search order and the kind number each table answers.
struct AssetKind {
    ResourceKind table;
    int32_t type;
};
constexpr AssetKind ASSET_TYPES[] = {
    {RESOURCE_OBJECT, 0},     {RESOURCE_SPRITE, 1}, {RESOURCE_SOUND, 2},    {RESOURCE_AUDIO, 2},
    {RESOURCE_BACKGROUND, 4}, {RESOURCE_PATH, 5},   {RESOURCE_FONT, 7},     {RESOURCE_TIMELINE, 8},
    {RESOURCE_SCRIPT, 6},     {RESOURCE_ROOM, 3},   {RESOURCE_SHADER, 10},
};

int32_t FindInTable(ResourceKind table, const char* name) {
    if (table == RESOURCE_OBJECT) return Object_FindByName(name);
    if (table == RESOURCE_SCRIPT) return Script_FindByName(name);
    auto find = g_ResourceServices.findByName[table];
    return find ? find(name) : -1;
}

void F_AssetGetType(RValue* r, CInstance*, CInstance*, int32_t argc, Args a) {
    ArgText name(a, argc, 0);
    int32_t type = -1;
    for (const AssetKind& k : ASSET_TYPES)
        if (FindInTable(k.table, name.Get()) >= 0) {
            type = k.type;
            break;
        }
    Result_Real(r, type);
}

constexpr GfxBuiltin kScripts[] = {
    {"script_exists", F_ScriptExists, 1, 0},   {"script_get_name", F_ScriptGetName, 1, 0},
    {"script_get_text", F_ScriptGetText, 1, 0}, {"script_execute", F_ScriptExecute, -1, 0},
    {"asset_get_index", F_AssetGetIndex, 1, 1}, {"asset_get_type", F_AssetGetType, 1, 1},
};
}  // namespace

void ScriptBuiltins_Register() { Gfx_AddBuiltins(kScripts); }
