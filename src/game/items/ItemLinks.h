// The instance an item link names: an inventory cell, a body cell, a limb's
// `Equipped` or an item's `Owner` holds an instance id or -4, never an object
// index, so a number below the first instance id names nothing here. Only a
// live instance (neither marked for deletion nor deactivated) answers.
#pragma once

#include "core/RValue.h"
#include "core/ValueConvert.h"
#include "vm/Instance.h"
#include "vm/Limits.h"

inline CInstance* Item_Linked(CInstance*, CInstance*, const RValue& link) {
    RValue copy = link;
    const uint32_t kind = Value_Kind(&copy);
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64) return nullptr;
    const double id = Value_ToReal(&copy);
    if (id < INSTANCE_ID_FIRST || id > 2147483647.0) return nullptr;
    CInstance* inst = Instance_FindById(static_cast<int32_t>(id));
    return inst && !inst->marked && !inst->deactivated ? inst : nullptr;
}
