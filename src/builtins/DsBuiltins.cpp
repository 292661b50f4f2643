// The family's registrar, the built-ins shared by every kind, and the
// helpers of the ds_* routines.
#include "builtins/DsBuiltins.h"

#include <cstring>

#include "builtins/DsSecureMap.h"
#include "core/DsCommon.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/ValueArgs.h"
#include "runner/Random.h"
#include "vm/BuiltinFunction.h"

namespace {

DS_BUILTIN(F_DsSetPrecision) {
    DS_SetPrecision(Value_GetArgReal(args, 0));
}

DS_BUILTIN(F_DsExists) {
    const int32_t id = Value_GetArgInt32(args, 0);
    const int32_t kind = Value_GetArgInt32(args, 1);
    DsLockGuard lock;
    const DsIndexTable* table = DS_TableOfKind(kind);
    Value_SetReal(result, table && DS_Slot(table, id) ? 1 : 0);
}

// The registration order of the family: the order scripts and the byte-code
// compiler know the built-ins' indices by.
const char* const kOrder[] = {
    "ds_set_precision",
    "ds_exists",
    "ds_stack_create",
    "ds_stack_destroy",
    "ds_stack_clear",
    "ds_stack_copy",
    "ds_stack_size",
    "ds_stack_empty",
    "ds_stack_push",
    "ds_stack_pop",
    "ds_stack_top",
    "ds_stack_write",
    "ds_stack_read",
    "ds_queue_create",
    "ds_queue_destroy",
    "ds_queue_clear",
    "ds_queue_copy",
    "ds_queue_size",
    "ds_queue_empty",
    "ds_queue_enqueue",
    "ds_queue_dequeue",
    "ds_queue_head",
    "ds_queue_tail",
    "ds_queue_write",
    "ds_queue_read",
    "ds_list_create",
    "ds_list_destroy",
    "ds_list_clear",
    "ds_list_copy",
    "ds_list_size",
    "ds_list_empty",
    "ds_list_add",
    "ds_list_insert",
    "ds_list_replace",
    "ds_list_delete",
    "ds_list_find_index",
    "ds_list_find_value",
    "ds_list_mark_as_list",
    "ds_list_mark_as_map",
    "ds_list_sort",
    "ds_list_shuffle",
    "ds_list_write",
    "ds_list_read",
    "ds_list_set",
    "ds_list_set_post",
    "ds_list_set_pre",
    "ds_map_create",
    "ds_map_destroy",
    "ds_map_clear",
    "ds_map_copy",
    "ds_map_size",
    "ds_map_empty",
    "ds_map_add",
    "ds_map_set",
    "ds_map_set_pre",
    "ds_map_set_post",
    "ds_map_add_list",
    "ds_map_add_map",
    "ds_map_replace",
    "ds_map_replace_list",
    "ds_map_replace_map",
    "ds_map_delete",
    "ds_map_exists",
    "ds_map_find_value",
    "ds_map_find_previous",
    "ds_map_find_next",
    "ds_map_find_first",
    "ds_map_find_last",
    "ds_map_write",
    "ds_map_read",
    "ds_map_secure_save",
    "ds_map_secure_load",
    "ds_map_secure_load_buffer",
    "ds_map_secure_save_buffer",
    "ds_priority_create",
    "ds_priority_destroy",
    "ds_priority_clear",
    "ds_priority_copy",
    "ds_priority_size",
    "ds_priority_empty",
    "ds_priority_add",
    "ds_priority_change_priority",
    "ds_priority_find_priority",
    "ds_priority_delete_value",
    "ds_priority_delete_min",
    "ds_priority_find_min",
    "ds_priority_delete_max",
    "ds_priority_find_max",
    "ds_priority_write",
    "ds_priority_read",
    "ds_grid_create",
    "ds_grid_destroy",
    "ds_grid_copy",
    "ds_grid_resize",
    "ds_grid_width",
    "ds_grid_height",
    "ds_grid_clear",
    "ds_grid_set",
    "ds_grid_set_pre",
    "ds_grid_set_post",
    "ds_grid_add",
    "ds_grid_multiply",
    "ds_grid_set_region",
    "ds_grid_add_region",
    "ds_grid_multiply_region",
    "ds_grid_set_disk",
    "ds_grid_add_disk",
    "ds_grid_multiply_disk",
    "ds_grid_set_grid_region",
    "ds_grid_add_grid_region",
    "ds_grid_multiply_grid_region",
    "ds_grid_get",
    "ds_grid_get_sum",
    "ds_grid_get_max",
    "ds_grid_get_min",
    "ds_grid_get_mean",
    "ds_grid_get_disk_sum",
    "ds_grid_get_disk_max",
    "ds_grid_get_disk_min",
    "ds_grid_get_disk_mean",
    "ds_grid_value_exists",
    "ds_grid_value_x",
    "ds_grid_value_y",
    "ds_grid_value_disk_exists",
    "ds_grid_value_disk_x",
    "ds_grid_value_disk_y",
    "ds_grid_shuffle",
    "ds_grid_write",
    "ds_grid_read",
    "ds_grid_sort",
};

const DsBuiltinEntry kShared[] = {
    {"ds_set_precision", F_DsSetPrecision, 1},
    {"ds_exists", F_DsExists, 2},
};

const DsBuiltinEntry* FindEntry(const char* name) {
    for (std::span<const DsBuiltinEntry> family :
         {std::span<const DsBuiltinEntry>(kShared), DS_MapBuiltins(), DS_ListBuiltins(),
          DS_SequenceBuiltins(), DS_GridBuiltins(), DS_SecureMapBuiltins()})
        for (const DsBuiltinEntry& e : family)
            if (!std::strcmp(e.name, name)) return &e;
    return nullptr;
}

}  // namespace

void DS_RegisterFunctions() {
    for (const char* name : kOrder)
        if (const DsBuiltinEntry* e = FindEntry(name))
            Builtin_AddFunction(e->name, e->routine, e->argumentCount, 1);
    // The shuffles draw from the game's generator, so random_set_seed
    // repeats them; tsl_release_mode switches the grid accessors.
    DS_SetRandomSource(Random_IntBelow);
    DS_AddGridReleaseSwitches();
}

void* DS_CheckedArg(DsIndexTable* table, const RValue* args, int index) {
    void* p = DS_Slot(table, Value_GetArgInt32(args, index));
    if (!p) DS_ReportBadIndex();
    return p;
}

void DS_ResultText(RValue* result, char* text) {
    Value_SetString(result, text);
    Memory_Free(text);
}

bool DS_LegacyArg(int32_t argc, RValue* args) {
    return argc == 3 && Value_GetArgInt32(args, 2) > 0;
}
