#include "vm/BuiltinFunction.h"

#include <cstring>

#include "core/Console.h"
#include "core/Error.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "vm/Code.h"
#include "vm/Services.h"

namespace {

struct FunctionTable {
    BuiltinFunction* records;
    int32_t count;
    int32_t capacity;
};
FunctionTable s_Functions;

const char* FullName(const BuiltinFunction& f) { return f.longName ? f.longName : f.name; }

// Arguments of up to this many values are copied on the stack.
constexpr int32_t STACK_ARGUMENTS = 16;

}  // namespace

void Builtin_AddFunction(const char* name, BuiltinRoutine routine, int32_t argumentCount, uint8_t flag) {
    if (s_Functions.count == s_Functions.capacity) {
        s_Functions.capacity += BUILTIN_FUNCTION_GROWTH;
        s_Functions.records = static_cast<BuiltinFunction*>(
            MEMORY_REALLOC(s_Functions.records, sizeof(BuiltinFunction) * s_Functions.capacity));
    }
    BuiltinFunction& f = s_Functions.records[s_Functions.count++];
    std::memset(&f, 0, sizeof f);
    const char* text = name ? name : "";
    std::strncpy(f.name, text, BUILTIN_NAME_MAX);
    f.name[BUILTIN_NAME_MAX] = 0;
    if (std::strlen(text) > static_cast<size_t>(BUILTIN_NAME_MAX)) f.longName = String_Duplicate(text);
    f.routine = routine;
    f.argumentCount = argumentCount;
    f.flag = flag;
    f.reserved = -1;
}

void Builtin_ReplaceFunction(const char* name, BuiltinRoutine routine) {
    for (int32_t i = 0; i < s_Functions.count; ++i) {
        if (std::strcmp(FullName(s_Functions.records[i]), name) == 0) {
            s_Functions.records[i].routine = routine;
            return;
        }
    }
}

bool Builtin_FindFunction(const char* name, int32_t* id) {
    *id = -1;
    if (!name || !*name) return false;
    if (g_RunnerServices.scriptFindByName) {
        const int32_t script = g_RunnerServices.scriptFindByName(name);
        if (script >= 0) {
            *id = CALL_ID_SCRIPT_BASE + script;
            return true;
        }
    }
    if (g_RunnerServices.extensionFindByName) {
        const int32_t extension = g_RunnerServices.extensionFindByName(name);
        if (extension >= 0) {
            *id = CALL_ID_EXTENSION_BASE + extension;
            return true;
        }
    }
    // Byte code calls scripts by index itself; compiled code calls the
    // built-in.
    if (g_ByteCodeSource.count > 0 && std::strcmp(name, "script_execute") == 0) {
        *id = CALL_ID_SCRIPT_EXECUTE;
        return true;
    }
    for (int32_t i = 0; i < s_Functions.count; ++i) {
        if (std::strcmp(FullName(s_Functions.records[i]), name) == 0) {
            *id = i;
            return true;
        }
    }
    return false;
}

void Builtin_GetFunction(int32_t index, const char** name, BuiltinRoutine* routine, int32_t* argumentCount,
                         uint8_t* flag) {
    if (index < 0 || index >= s_Functions.count) return;
    const BuiltinFunction& f = s_Functions.records[index];
    if (name) *name = FullName(f);
    if (routine) *routine = f.routine;
    if (argumentCount) *argumentCount = f.argumentCount;
    if (flag) *flag = f.flag;
}

const BuiltinFunction* Builtin_GetRecord(int32_t index) {
    return index >= 0 && index < s_Functions.count ? &s_Functions.records[index] : nullptr;
}

int32_t Builtin_FunctionCount() { return s_Functions.count; }

void Builtin_Clear() {
    for (int32_t i = 0; i < s_Functions.count; ++i)
        if (s_Functions.records[i].longName) Memory_Free(s_Functions.records[i].longName);
    if (s_Functions.records) Memory_Free(s_Functions.records);
    s_Functions = FunctionTable{};
}

RValue* Builtin_CallByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t index,
                            RValue** args) {
    if (index >= CALL_ID_EXTENSION_BASE && g_RunnerServices.extensionCall) {
        // An extension function bound by name: its arguments as the call gave them.
        RValue stackValues[STACK_ARGUMENTS];
        const int32_t n = argc < 0 ? 0 : argc;
        RValue* values = n <= STACK_ARGUMENTS
                             ? stackValues
                             : static_cast<RValue*>(MEMORY_ALLOC(sizeof(RValue) * static_cast<uint32_t>(n), false));
        for (int32_t i = 0; i < n; ++i) values[i] = *args[i];
        Value_SetReal(result, 0);
        g_RunnerServices.extensionCall(index - CALL_ID_EXTENSION_BASE, n, values, result);
        if (values != stackValues) Memory_Free(values);
        return result;
    }
    if (index < 0 || index >= s_Functions.count) {
        Value_SetUndefined(result);
        Error_Runtime("Unable to find built-in function with index %d", index);
        return result;
    }
    BuiltinFunction* f = &s_Functions.records[index];
    if (argc < 0) argc = 0;
    const int32_t slots = f->argumentCount > argc ? f->argumentCount : argc;
    RValue stackValues[STACK_ARGUMENTS];
    RValue* values = slots <= STACK_ARGUMENTS
                         ? stackValues
                         : static_cast<RValue*>(MEMORY_ALLOC(sizeof(RValue) * static_cast<uint32_t>(slots), false));
    for (int32_t i = 0; i < argc; ++i) values[i] = *args[i];
    for (int32_t i = argc; i < slots; ++i) values[i] = Value_Undefined();
    Value_SetUndefined(result);
    BuiltinFunction* saved = g_CurrentBuiltin;
    g_CurrentBuiltin = f;
    ++g_VmCounters.builtinCalls;
    f->routine(result, self, other, argc, values);
    g_CurrentBuiltin = saved;
    if (values != stackValues) Memory_Free(values);
    return result;
}

void InitTSLFunctions(const BuiltinFamilies& families) {
    tagIConsole* trace = Vm_TraceConsole();
    auto run = [](void (*registrar)()) {
        if (registrar) registrar();
    };
    trace->Output("HighScore..");
    run(families.inputDialogs);
    trace->Output("Game..");
    run(families.game);
    trace->Output("Math..");
    run(families.math);
    trace->Output("Graphic..");
    run(families.graphics);
    trace->Output("Action..");
    run(families.actions);
    trace->Output("File..");
    run(families.files);
    trace->Output("Resource..");
    run(families.resources);
    trace->Output("Interaction..");
    run(families.interaction);
    trace->Output("3D..");
    run(families.d3d);
    trace->Output("Particle..");
    run(families.particles);
    trace->Output("Misc..");
    run(families.misc);
    trace->Output("DS..");
    run(families.dataStructures);
    trace->Output("Sound..");
    run(families.sound);
    trace->Output("Physics..");
    run(families.physics);
    trace->Output("Gamepad..");
    run(families.gamepad);
    trace->Output("Buffers..");
    run(families.buffers);
    run(families.vertexBuffers);
    trace->Output("Networking..");
    run(families.networking);
    trace->Output("Shaders..");
    run(families.shaders);
    run(families.vertexFormats);
    run(families.steam);
    run(families.push);
    trace->Output("Zuvo..");
    run(families.platform);
    run(families.liveTiles);
    run(families.layers);
    trace->Output("Fini\n");
}
