// Making and placing item instances: an item is an ItemObject (a phylactery,
// item 23, an ItemPhylactery) holding which item and how many, with the
// item's default prefixes and then those its creator names; it lies in the
// world when dropped, with a pick-up delay, and slides off when thrown.
#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameRandom.h"
#include "game/GameVariables.h"
#include "game/items/ItemTable.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr double PICK_UP_DELAY = 60;
constexpr double SCRIBES_NOTEBOOK = 188;
}  // namespace

// (item, quantity, x, y, prefix...) -> the new instance's id.
RValue* tsl_Script_CreateItem(CInstance* self, CInstance* other, RValue* result, int32_t argc, RValue** args) {
    StackTraceScope trace("tsl_Script_CreateItem", 1);
    ScriptResult_Begin(result);
    const int32_t object = WorldGrid::Equals(*args[0], 23) ? GameObject::ItemPhylactery : GameObject::ItemObject;
    const int32_t id = Instance_CreateId(float(Value_ToReal(args[2])), float(Value_ToReal(args[3])), object);
    trace.SetLine(3);
    for (WithLoop with(self, other, id); with.Next();) {
        SetSlot(self, ItemID, *args[0]);
        SetSlot(self, Quantity, *args[1]);
        for (int32_t row : {ItemRow::InnatePrefix1, ItemRow::InnatePrefix2}) {
            const LocalValue innate(Element(ItemData(), row, SlotInt(self, ItemID)));
            if (!WorldGrid::Equals(innate, 0)) CallScript(self, other, GameScript::AddPrefix, innate, double(self->id));
        }
        for (int32_t k = 4; k < argc; ++k) CallScript(self, other, GameScript::AddPrefix, *args[k], double(self->id));
        if (WorldGrid::Equals(*args[0], SCRIBES_NOTEBOOK)) {
            for (int32_t k = 0; k < 4; ++k)
                SetElement(Slot(self, ExtraSpell), 0, k, CallScript(self, other, GameScript::getRandomIncantation));
            const double a = CallScript(self, other, GameScript::getRandomIncantation).Real();
            const double b = CallScript(self, other, GameScript::getRandomIncantation).Real();
            const double c = CallScript(self, other, GameScript::getRandomSecretIncantation).Real();
            SetElement(Slot(self, ExtraSpell), 0, 4, GameRandom::Choose({a, b, c}));
            SetSlotReal(self, ExtraSpells, GameRandom::IRandom(2) + 3);
        }
    }
    Value_SetReal(result, id);
    return result;
}

// (item, x, y): lays the item in the world there.
RValue* tsl_Script_DropItem(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DropItem", 1);
    ScriptResult_Begin(result);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        self->SetPosition(float(Value_ToReal(args[1])), float(Value_ToReal(args[2])));
        SetSlotReal(self, Owner, NOONE);
        SetSlotReal(self, PickUpTimer, PICK_UP_DELAY);
    }
    return result;
}

// (item, thrower, x, y, direction, slide): drops the item at the thrower's
// feet and sets it sliding; the position passed is not used.
RValue* tsl_Script_ThrowItem(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_ThrowItem", 1);
    ScriptResult_Begin(result);
    CInstance* thrower = Game_First(self, other, *args[1]);
    const double tx = thrower ? thrower->x : 0, ty = thrower ? thrower->y : 0;
    CallScript(self, other, GameScript::DropItem, *args[0], tx, ty);
    trace.SetLine(2);
    for (WithLoop with(self, other, Value_ToInt32(args[0])); with.Next();) {
        if (CallScript(self, other, GameScript::CheckIfSolid, double(self->x), double(self->y)).Real() > 0.5)
            SetSlotReal(self, EtherealSlide, 1);
        SetSlot(self, Slide, *args[5]);
        SetSlot(self, SlideDir, *args[4]);
        SetSlot(self, Thrower, *args[1]);
        SetSlot(self, ThrowDamageID, CallScript(self, other, GameScript::GetAbilityID));
    }
    return result;
}

// (object) -> the name of the item a fresh instance of the object carries.
RValue* tsl_Script_GetItemName(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_GetItemName", 1);
    ScriptResult_Begin(result);
    LocalValue name("");
    const int32_t id = Instance_CreateId(0, 0, Value_ToInt32(args[0]));
    for (WithLoop with(self, other, id); with.Next();) {
        name = LocalValue(Element(ItemData(), ItemRow::Name, SlotInt(self, ItemID)));
        CallBuiltin(self, other, Fn::instance_destroy);
    }
    Value_Assign(result, &name);
    return result;
}
