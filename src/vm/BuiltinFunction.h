// The built-in function table: every script-callable function of the
// runtime, registered once by name, called by index.
#pragma once

#include <cstdint>

#include "vm/Limits.h"
#include "vm/ScriptObject.h"

// One registered built-in. The record begins with its name: the argument
// getters print the current built-in's name from there.
struct BuiltinFunction {
    char name[BUILTIN_NAME_MAX + 1];
    BuiltinRoutine routine;
    int32_t argumentCount;  // -1: any number
    uint8_t flag;
    int32_t reserved;   // always -1
    char* longName;     // the whole name when it does not fit `name`, else null
};

void Builtin_AddFunction(const char* name, BuiltinRoutine routine, int32_t argumentCount, uint8_t flag);
// One row of a family's registration table.
struct BuiltinRow {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;
    uint8_t flag;
};
// Registers the rows in their order.
template <int N>
void Builtin_AddRows(const BuiltinRow (&rows)[N]) {
    for (const BuiltinRow& r : rows) Builtin_AddFunction(r.name, r.routine, r.argumentCount, r.flag);
}
void Builtin_ReplaceFunction(const char* name, BuiltinRoutine routine);
// Call id of a name: a script (100000 + index), an extension function
// (500000 + index), a built-in (its index); false and -1 when none.
bool Builtin_FindFunction(const char* name, int32_t* id);
void Builtin_GetFunction(int32_t index, const char** name, BuiltinRoutine* routine, int32_t* argumentCount,
                         uint8_t* flag);
const BuiltinFunction* Builtin_GetRecord(int32_t index);
int32_t Builtin_FunctionCount();
void Builtin_Clear();

// Calls the built-in at `index` with the values `args` points to. The values
// are copied bit for bit into one array (no reference taken: the built-in
// borrows them), the result is released and made undefined first, and the
// record is the current built-in for the length of the call. The argument
// count goes through unchanged; when it is below the count the built-in was
// registered with, the array is padded with undefined values so that a
// built-in that does not check never reads past it. An index outside the
// table is reported as a runtime error.
RValue* Builtin_CallByIndex(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t index,
                            RValue** args);

// The families' registrars in the order InitTSLFunctions runs them, each
// after its label on the trace console; a null entry is a family not built.
struct BuiltinFamilies {
    void (*inputDialogs)();   // "HighScore.."
    void (*game)();           // "Game.."
    void (*math)();           // "Math.."
    void (*graphics)();       // "Graphic.."
    void (*actions)();        // "Action.."
    void (*files)();          // "File.."
    void (*resources)();      // "Resource.."
    void (*interaction)();    // "Interaction.."
    void (*d3d)();            // "3D.."
    void (*particles)();      // "Particle.."
    void (*misc)();           // "Misc.."
    void (*dataStructures)(); // "DS.."
    void (*sound)();          // "Sound.."
    void (*physics)();        // "Physics.."
    void (*gamepad)();        // "Gamepad.."
    void (*buffers)();        // "Buffers..", then the vertex buffers
    void (*vertexBuffers)();
    void (*networking)();     // "Networking.."
    void (*shaders)();        // "Shaders..", then vertex formats, Steam, push notifications
    void (*vertexFormats)();
    void (*steam)();
    void (*push)();
    void (*platform)();       // "Zuvo..", then live tiles, layers
    void (*liveTiles)();
    void (*layers)();
};
void InitTSLFunctions(const BuiltinFamilies& families);
