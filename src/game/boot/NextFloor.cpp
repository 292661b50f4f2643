// NextFloor: the run goes one floor down. The world discards the floor and
// builds the next while time stands still; items and prefixes that change
// between floors change in every inventory; the moon moves on; the run
// counts how long it has stayed in one zone.
#include <cmath>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixTable.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr int32_t FLAMING = 8;
constexpr double NOONE = -4;
constexpr double LUNAR_PHASES = 6;
// Every fourth floor entered grants a coin.
constexpr int32_t COIN_EVERY = 4;
constexpr double PARKED = 32;  // where the player's side waits while the floor is rebuilt

// The item rule for one item; false when the item was destroyed, so that
// its slot is to be cleared.
bool ChangeItem(CInstance* self, CInstance* other, CInstance* item) {
    using namespace GameVar;
    const int32_t itemId = item->id;
    const int32_t id = SlotInt(item, ItemID);
    if (CallScript(self, other, GameScript::HasPrefix, FLAMING, itemId).On()) {
        CallScript(self, other, GameScript::RemovePrefix, FLAMING, itemId);
        LocalValue smother(Element(ItemData(), ItemRow::SmotherPrefix, id));
        if (smother.Real() > 0.5)
            CallScript(self, other, GameScript::GivePrefix, smother, itemId);
    }
    // The count and the prefix at k are read afresh in every pass: the
    // prefix scripts reorder the list.
    for (int32_t k = 0; k < SlotReal(item, Prefixes); ++k) {
        const int32_t p = Value_ToInt32(&Element(Slot(item, Prefix), 0, k));
        const double n = ElementReal(PrefixData(), ItemRow::NextFloorItem, p);
        if (WorldGrid::Equals(n, -1)) continue;
        CallScript(self, other, GameScript::RemovePrefix, p, itemId);
        if (!WorldGrid::Equals(n, 0)) CallScript(self, other, GameScript::GivePrefix, n, itemId);
    }
    const double n = ElementReal(ItemData(), ItemRow::NextFloorItem, id);
    if (WorldGrid::Equals(n, -1)) return true;
    if (WorldGrid::Equals(n, 0)) {
        LocalValue target(itemId);
        RValue* argv[] = {&target};
        Instance_DestroyArgs(self, other, 1, argv);
        return false;
    }
    SetSlotReal(item, ItemID, n);
    return true;
}
}  // namespace

RValue* tsl_Script_NextFloor(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_NextFloor", 1);
    ScriptResult_Begin(result);
    const double zone = Value_ToReal(args[0]);
    for (WithLoop with(self, other, GameObject::Soul); with.Next();)
        if (WorldGrid::Equals(Slot(self, Team), 0)) self->SetPosition(PARKED, PARKED);
    trace.SetLine(2);
    for (WithLoop with(self, other, GameObject::World); with.Next();) SetSlotReal(self, CleanseWorld, 1);
    trace.SetLine(3);
    SetGlobal(Floor, GlobalReal(Floor) + 1);
    if (WorldGrid::Equals(std::fmod(GlobalReal(Floor), COIN_EVERY), 0))
        SetGlobal(CoinsCollected, GlobalReal(CoinsCollected) + 1);
    trace.SetLine(4);
    CallBuiltin(self, other, Fn::instance_activate_all);
    trace.SetLine(5);
    for (WithLoop with(self, other, GameObject::TimeControl); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
    SetGlobal(WorldSpeed, 0.0001);

    trace.SetLine(6);
    for (WithLoop with(self, other, GameObject::Inventory); with.Next();) {
        CInstance* holder = self;
        const int32_t width = SlotInt(holder, InventoryWidth), height = SlotInt(holder, InventoryHeight);
        for (int32_t i = 0; i < width; ++i)
            for (int32_t j = 0; j < height; ++j) {
                CInstance* item = Instance_FindById(Value_ToInt32(&Element(Slot(holder, InventorySlot), i, j)));
                if (item && !ChangeItem(self, other, item)) SetElement(Slot(holder, InventorySlot), i, j, NOONE);
            }
        const int32_t bodyWidth = SlotInt(holder, BodyWidth), bodyHeight = SlotInt(holder, BodyHeight);
        for (int32_t i = 0; i < bodyWidth; ++i)
            for (int32_t j = 0; j < bodyHeight; ++j) {
                CInstance* part = Instance_FindById(Value_ToInt32(&Element(Slot(holder, BodySlot), i, j)));
                if (!part) continue;
                CInstance* item = Instance_FindById(SlotInt(part, Equipped));
                if (item && !ChangeItem(self, other, item)) SetSlotReal(part, Equipped, NOONE);
            }
    }
    trace.SetLine(7);
    for (WithLoop with(self, other, GameObject::RoomGen); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
    trace.SetLine(8);
    SetGlobal(LunarPhase, std::fmod(GlobalReal(LunarPhase) + 1, LUNAR_PHASES));
    trace.SetLine(9);
    SetGlobal(ZoneSwitch, GlobalReal(ZoneSwitch) + 1);
    if (!WorldGrid::Equals(zone, GlobalReal(NextZone))) {
        SetGlobal(NextZone, zone);
        SetGlobal(ZoneSwitch, 0);
    }
    return result;
}
