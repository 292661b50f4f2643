#include "runner/GlobalsRecord.h"

#include <cstring>

#include "core/Error.h"
#include "core/Memory.h"
#include "core/ValueArgs.h"
#include "buffers/Buffer.h"
#include "buffers/ValueBuffer.h"
#include "vm/ScriptObject.h"
#include "vm/Variable.h"
#include "vm/VariableNames.h"

namespace {
constexpr const char* GLOBALS_FILE = "Files/Variable/Variable_BuiltIn";

// Slots of the global object that hold global variables.
int32_t GlobalSlots() {
    if (!g_GlobalObject) return 0;
    return g_GlobalVariableCount < g_GlobalObject->slotCount ? g_GlobalVariableCount : g_GlobalObject->slotCount;
}
}  // namespace

void Variable_SaveGlobals(IBuffer* b) {
    const int32_t count = GlobalSlots();
    b->WriteS32(count);
    for (int32_t i = 0; i < count; ++i) Value_WriteToBuffer(g_GlobalObject->Slot(i), b);
    const int32_t flagCount = Variable_GlobalFlagCount();
    b->WriteS32(flagCount);
    for (int32_t i = 0; i < flagCount; ++i) b->WriteS32(Variable_GlobalFlag(i));
}

bool SavedGlobals_Read(SavedGlobals* saved, IBuffer* b) {
    SavedGlobals_Free(saved);
    const bool failedBefore = b->readFailed;
    b->readFailed = false;
    const int32_t savedCount = b->ReadS32();
    // A buffer that ends here is damaged; a whole count other than the
    // game's is a saved game of another format.
    if (b->readFailed || savedCount != GlobalSlots()) {
        saved->formatChanged = !b->readFailed;
        b->readFailed |= failedBefore;
        return false;
    }
    const int32_t count = GlobalSlots();
    saved->count = count;
    if (count > 0) {
        saved->values =
            static_cast<RValue*>(Memory_Alloc(uint64_t(count) * sizeof(RValue), GLOBALS_FILE, __LINE__, true));
        for (int32_t i = 0; i < count; ++i) {
            saved->values[i] = Value_Undefined();
            Value_ReadFromBuffer(&saved->values[i], b);
        }
    }
    const int32_t flagCount = b->ReadS32();
    // One s32 item per flag: a count the rest of the buffer cannot hold is
    // damage.
    if (flagCount < 0 || flagCount > (b->size - b->position) / 4) b->readFailed = true;
    if (!b->readFailed && flagCount > 0) {
        saved->flags = static_cast<uint8_t*>(Memory_Alloc(flagCount, GLOBALS_FILE, __LINE__, true));
        saved->flagCount = flagCount;
        for (int32_t i = 0; i < flagCount; ++i) {
            b->Read(BUFFER_S32, &b->scratch);
            saved->flags[i] = Value_GetArgBool(&b->scratch, 0) ? 1 : 0;
        }
    }
    const bool ok = !b->readFailed;
    b->readFailed |= failedBefore;
    if (!ok) SavedGlobals_Free(saved);
    return ok;
}

void SavedGlobals_Apply(SavedGlobals* saved) {
    for (int32_t i = 0; i < saved->count && i < GlobalSlots(); ++i) {
        RValue* cell = g_GlobalObject->Slot(i);
        const uint32_t flags = cell->flags & ~VALUE_FLAG_OWNS_PTR;
        Value_Release(cell);
        *cell = saved->values[i];
        cell->flags = flags;
        saved->values[i] = Value_Undefined();
    }
    Variable_ReplaceGlobalFlags(saved->flags, saved->flagCount);
    saved->flags = nullptr;
    saved->flagCount = 0;
    SavedGlobals_Free(saved);
}

void SavedGlobals_Free(SavedGlobals* saved) {
    for (int32_t i = 0; i < saved->count; ++i)
        if (saved->values) Value_Release(&saved->values[i]);
    Memory_Free(saved->values);
    Memory_Free(saved->flags);
    *saved = SavedGlobals{};
}

bool Variable_LoadGlobals(IBuffer* b) {
    SavedGlobals saved;
    if (!SavedGlobals_Read(&saved, b)) {
        if (saved.formatChanged) Error_Runtime("Save game format has changed");
        return false;
    }
    SavedGlobals_Apply(&saved);
    return true;
}
