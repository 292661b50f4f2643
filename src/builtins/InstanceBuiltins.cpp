// Instance built-ins: existence and counts, creation, destruction, copies
// and changes, with the direct entry points the compiled code calls for the
// hottest of them.
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/Registrars.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinFunction.h"
#include "vm/CollisionQuery.h"
#include "vm/DirectCalls.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/Services.h"
#include "vm/DebugTags.h"

namespace {

constexpr int32_t DEBUG_LINE_MAX = 1024;
constexpr int32_t DEBUG_PIECE = 1023;

bool Live(const CInstance* inst) { return inst && !inst->marked && !inst->deactivated; }

// The created instance as the script result: its id, or the instance
// itself in object-model mode; `none` when nothing was made.
void CreatedResult(RValue* result, CInstance* inst, double none) {
    if (g_ObjectModelEnabled) {
        Value_Release(result);
        result->obj = inst;
        result->flags = 0;
        result->kind = VALUE_OBJECT;
        return;
    }
    Result_Real(result, inst ? inst->id : none);
}

void DestroyTarget(CInstance* self, CInstance* other, int32_t target, bool performEvents) {
    InstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current()) {
        if (!Live(inst)) continue;
        if (performEvents)
            Instance_Destroy(inst);
        else
            Instance_DestroyQuietly(inst);
    }
}

void F_InstanceExists(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, Instance_Exists(self, other, ArgInt(args, argc, 0)) ? 1 : 0);
}

void F_InstanceNumber(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Result_Real(result, Instance_Number(self, other, ArgInt(args, argc, 0)));
}

void F_InstanceCreate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    CreatedResult(result, Instance_Create(ArgInt(args, argc, 2), x, y), -1);
}

void F_InstanceDestroy(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    const int32_t target = argc > 0 ? Value_GetArgInt32(args, 0) : TARGET_SELF;
    const bool events = argc > 1 ? Value_GetArgBool(args, 1) : true;
    DestroyTarget(self, other, target, events);
}

void F_InstanceFind(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    const int32_t target = ArgInt(args, argc, 0), n = ArgInt(args, argc, 1);
    CInstance* found = nullptr;
    if (n >= 0) {
        InstanceIterator it;
        it.Begin(target, self, other, false);
        int32_t count = 0;
        for (CInstance* inst = it.Current(); inst && !found; it.Next(), inst = it.Current())
            if (Live(inst) && count++ == n) found = inst;
    }
    if (g_ObjectModelEnabled) {
        CreatedResult(result, found, TARGET_NOONE);
        return;
    }
    Result_Real(result, found ? found->id : TARGET_NOONE);
}

// instance_nearest and instance_furthest: all instances or an object's;
// an id or self and other give noone.
template <bool NEAREST>
void F_InstanceExtreme(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    const int32_t target = ArgInt(args, argc, 2);
    CInstance* inst = nullptr;
    if (target == TARGET_ALL || (target >= 0 && target < INSTANCE_ID_FIRST)) {
        const bool narrow = target != TARGET_ALL;
        inst = NEAREST ? Instance_Nearest(x, y, target, narrow) : Instance_Furthest(x, y, target, narrow);
    }
    Result_Real(result, inst ? inst->id : TARGET_NOONE);
}

void F_InstanceIdGet(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t n = ArgInt(args, argc, 0);
    CInstance* inst = g_CurrentRoom && n >= 0 ? g_CurrentRoom->active.head : nullptr;
    for (int32_t i = 0; inst && i < n; ++i) inst = inst->next;
    Result_Real(result, inst ? inst->id : TARGET_NOONE);
}

void F_InstanceCreateDepth(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    const int32_t depth = ArgInt(args, argc, 2), object = ArgInt(args, argc, 3);
    CreatedResult(result, Instance_CreateDepth(object, x, y, depth), -1);
}

void F_InstanceCreateLayer(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    const int32_t object = ArgInt(args, argc, 3);
    CInstance* inst;
    if (argc > 2 && Value_Kind(&args[2]) == VALUE_STRING)
        inst = Instance_CreateLayerByName(object, x, y, Value_GetStringText(&args[2]));
    else
        inst = Instance_CreateLayerById(object, x, y, ArgInt(args, argc, 2));
    CreatedResult(result, inst, TARGET_NOONE);
}

void F_InstanceCopy(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, TARGET_NOONE);
    if (!self || !g_CurrentRoom || !g_RoomServices.createInstance) return;
    const bool events = ArgBool(args, argc, 0);
    CInstance* copy = g_RoomServices.createInstance(g_CurrentRoom, self->x, self->y, self->objectIndex);
    if (!copy) return;
    const int32_t id = copy->id;
    copy->CopyFrom(self, true);
    copy->id = id;
    if (events) Instance_RunCreateEvents(copy);
    Result_Real(result, id);
}

void F_InstanceChange(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Instance_ChangeObject(self, ArgInt(args, argc, 0), ArgBool(args, argc, 1));
}

void F_InstanceSprite(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Instance_SetSprite(self, ArgInt(args, argc, 0));
}

void F_ShowDebugMessage(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue undefined = Value_Undefined();
    Debug_ShowMessage(argc > 0 ? &args[0] : &undefined);
}

void F_GameEnd(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Run_RequestGameEnd(); }

}  // namespace

// ---------------------------------------------------------------- direct entry points
bool Instance_Exists(CInstance* self, CInstance* other, int32_t target) {
    InstanceIterator it;
    it.Begin(target, self, other, false);
    for (CInstance* inst = it.Current(); inst; it.Next(), inst = it.Current())
        if (Live(inst)) return true;
    return false;
}

int32_t Instance_Number(CInstance* self, CInstance* other, int32_t target) {
    if (target == TARGET_SELF) return Live(self) ? 1 : 0;
    if (target == TARGET_OTHER) return Live(other) ? 1 : 0;
    return Instance_Count(target);
}

int32_t Instance_CreateId(float x, float y, int32_t object) {
    CInstance* inst = Instance_Create(object, x, y);
    return inst ? inst->id : -1;
}

void Instance_DestroyArgs(CInstance* self, CInstance* other, int32_t argc, RValue** args) {
    const int32_t target = argc > 0 ? Value_ToInt32(args[0]) : TARGET_SELF;
    const bool events = argc > 1 ? Value_ToBool(args[1]) : true;
    DestroyTarget(self, other, target, events);
}

void Instance_ChangeForCode(CInstance* inst, int32_t object, bool performEvents) {
    Instance_ChangeObject(inst, object, performEvents);
}

void Debug_ShowMessage(RValue* value) {
    char* rendered = nullptr;
    const char* text;
    if (Value_Kind(value) == VALUE_STRING) {
        text = Value_GetStringText(value);
        if (!text) text = "";
    } else {
        constexpr int32_t START_BYTES = 256;
        rendered = static_cast<char*>(MEMORY_ALLOC(START_BYTES, false));
        rendered[0] = '\0';
        char* pos = rendered;
        int32_t capacity = START_BYTES;
        Value_AppendText(&pos, &rendered, &capacity, value);
        text = rendered;
    }
    const size_t length = std::strlen(text);
    if (length <= static_cast<size_t>(DEBUG_LINE_MAX)) {
        g_DebugConsole->Output("%s\n", text);
    } else {
        // Whole pieces of 1023 bytes without a line break, then the rest.
        const size_t pieces = (length - 1) / DEBUG_PIECE;
        for (size_t i = 0; i < pieces; ++i) g_DebugConsole->Output("%.*s", DEBUG_PIECE, text + i * DEBUG_PIECE);
        g_DebugConsole->Output("%s\n", text + pieces * DEBUG_PIECE);
    }
    if (g_DebugTagsOn) Debug_AddTag(DEBUG_TAG_USER, "%s", text);
    if (rendered) Memory_Free(rendered);
}

void Run_RequestGameEnd() { g_PendingRoom = -100; }

void InstanceBuiltins_Register() {
    Builtin_AddFunction("instance_exists", F_InstanceExists, 1, 0);
    Builtin_AddFunction("instance_number", F_InstanceNumber, 1, 0);
    Builtin_AddFunction("instance_create", F_InstanceCreate, 3, 0);
    Builtin_AddFunction("instance_destroy", F_InstanceDestroy, -1, 0);
    Builtin_AddFunction("instance_find", F_InstanceFind, 2, 0);
    Builtin_AddFunction("instance_nearest", F_InstanceExtreme<true>, 3, 0);
    Builtin_AddFunction("instance_furthest", F_InstanceExtreme<false>, 3, 0);
    Builtin_AddFunction("instance_id_get", F_InstanceIdGet, 1, 0);
    Builtin_AddFunction("instance_create_depth", F_InstanceCreateDepth, 4, 0);
    Builtin_AddFunction("instance_create_layer", F_InstanceCreateLayer, 4, 0);
    Builtin_AddFunction("instance_copy", F_InstanceCopy, 1, 0);
    Builtin_AddFunction("instance_change", F_InstanceChange, 2, 0);
    Builtin_AddFunction("instance_sprite", F_InstanceSprite, 1, 0);
    Builtin_AddFunction("show_debug_message", F_ShowDebugMessage, 1, 0);
    Builtin_AddFunction("game_end", F_GameEnd, 0, 0);
}
