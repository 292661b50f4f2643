// The player's creature collecting what lies on the floor (coins pulled in
// and banked on touch; items taken with the interact key, by the pick-up
// rules, by Pack Mule, or a shield straight into a free hand with Shield
// Toss), and the upkeep of what any creature carries: the player's cash and
// worth tallied with its items following it, and the periodic pass over the
// grid that spreads fire upwards and lets animated items wander.
#include <cmath>

#include "game/GameCode.h"
#include "game/GameQueries.h"
#include "game/GameRandom.h"
#include "game/items/CarriedItems.h"
#include "game/items/ItemLinks.h"
#include "game/items/ItemTable.h"
#include "game/prefixes/PrefixList.h"
#include "game/ui/GameSpeed.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
constexpr double NOONE = -4;
constexpr double KEEN_EYE = 67, PIRATES_BANDANA = 74, PACK_MULE = 90, SHIELD_TOSS = 142;
constexpr double ANIMATED = 29;

double Passive(CInstance* self, CInstance* other, double ability) {
    return CallScript(self, other, GameScript::HasPassive, double(self->id), ability).Real();
}
double Distance(CInstance* a, CInstance* b) {
    return std::hypot(double(a->x) - double(b->x), double(a->y) - double(b->y));
}
void PlayAt(CInstance* self, CInstance* other, const char* name, CInstance* at) {
    CallScript(self, other, GameScript::PlaySoundAt, name, double(at->x), double(at->y));
}
double Category(CInstance* item) { return ElementReal(ItemData(), ItemRow::ItemType, SlotInt(item, ItemID)); }
}  // namespace

void Items_CollectCoins(CInstance* self, CInstance* other) {
    double amount = 1;
    if (Passive(self, other, KEEN_EYE) > 0.5) amount *= 2;
    if (CallScript(self, other, GameScript::HasEquipped, double(self->id), PIRATES_BANDANA).Real() > 0.5 &&
        GameRandom::IRandom(1) == 0)
        amount *= 2;
    CInstance* creature = self;
    CInstance* coin = self;
    CInstance* by = other;
    for (WithLoop with(coin, by, GameObject::Coin); with.Next();) {
        SetSlotReal(coin, dis, Distance(creature, coin));
        const double d = SlotReal(coin, dis);
        if (d < 4) {
            for (int32_t worth = 0; worth <= 2; ++worth)
                if (WorldGrid::Equals(Slot(coin, Worth), worth))
                    CallScript(creature, other, GameScript::AddItemIDToInventory, double(creature->id), worth + 1.0,
                               amount);
            PlayAt(creature, other, "coin", coin);
            CallBuiltin(coin, creature, Fn::instance_destroy);
        } else if (d < 32 && CallScript(creature, other, GameScript::RaycastVision, double(coin->x), double(coin->y),
                                        double(creature->x), double(creature->y))
                                     .Real() > 0.5) {
            SetSlotReal(coin, dir, Math_PointDirection(coin->x, coin->y, creature->x, creature->y));
            SetSlotReal(coin, spd, 24 / d * GameSpeed_Get(coin, creature));
            const double s = SlotReal(coin, spd), a = SlotReal(coin, dir);
            coin->SetPosition(float(coin->x + Math_LengthDirX(float(s), float(a))),
                              float(coin->y + Math_LengthDirY(float(s), float(a))));
            SetSlotReal(coin, Trail, 1);
        }
    }
}

namespace {
// A shield for a creature with Shield Toss goes into the first free part
// whose tags take it.
bool EquipShield(CInstance* creature, CInstance* other, CInstance* item) {
    const RValue& slot = Element(ItemData(), ItemRow::EquipSlot, SlotInt(item, ItemID));
    for (int32_t i = 0; i < SlotReal(creature, BodyWidth); ++i)
        for (int32_t j = 0; j < SlotReal(creature, BodyHeight); ++j) {
            RValue* cell = Game_Element(Slot(creature, BodySlot), i, j);
            CInstance* part = cell ? Item_Linked(creature, other, *cell) : nullptr;
            if (!part || Item_Linked(creature, other, Slot(part, Equipped))) continue;
            if (!(CallBuiltin(creature, other, Fn::string_count, slot, Slot(part, Tags)).Real() > 0)) continue;
            SetSlotReal(part, Equipped, item->id);
            SetSlotReal(item, Equipped, 1);
            item->SetPosition(0, 0);
            return true;
        }
    return false;
}

void Take(CInstance* creature, CInstance* other, CInstance* item) {
    SetBuiltinReal(item, BuiltinVar::image_angle.id, 0);
    SetSlotReal(item, Z, 0);
    SetSlotReal(item, Owner, creature->id);
    if (CInstance* anima = Item_Linked(creature, other, Slot(item, Anima))) {
        SetSlotReal(anima, MySelf, NOONE);
        CallBuiltin(anima, creature, Fn::instance_destroy);
        SetSlotReal(item, Anima, NOONE);
    }
    if (WorldGrid::Equals(Category(item), 6) &&
        CallScript(creature, other, GameScript::HasPassive, double(creature->id), SHIELD_TOSS).Real() > 0.5 &&
        EquipShield(creature, other, item))
        return;
    const double stack =
        CallScript(creature, other, GameScript::GetItemStat, double(item->id), double(ItemRow::MaxStack)).Real();
    if (WorldGrid::Equals(stack, 1)) {
        CallScript(creature, other, GameScript::AddObjectToInventory, double(creature->id), double(item->id));
        PlayAt(creature, other, "pickup", item);
        return;
    }
    CallScript(creature, other, GameScript::AddItemIDToInventory, double(creature->id), Slot(item, ItemID),
               Slot(item, Quantity));
    PlayAt(creature, other, "pickup", item);
    CallBuiltin(item, creature, Fn::instance_destroy);
}
}  // namespace

void Items_PickUp(CInstance* self, CInstance* other) {
    const double mule = Passive(self, other, PACK_MULE);
    CInstance* creature = self;
    CInstance* item = self;
    CInstance* by = other;
    for (WithLoop with(item, by, GameObject::ItemObject); with.Next();) {
        if (SlotReal(item, Locked) > 0.5) continue;
        CInstance* owner = Item_Linked(creature, other, Slot(item, Owner));
        if (owner) {
            RValue o = Slot(item, Owner);
            if (Value_Compare(&o, &Slot(item, Anima), g_MathEpsilon) != 0) continue;
        }
        // The reach first: what decides `pick` has no effects of its own.
        if (!(Distance(item, creature) < 12 + 52 * mule)) continue;
        const bool ready = WorldGrid::Equals(Slot(item, PickUpTimer), 0);
        bool pick = std::trunc(mule) >= 1 && ready;
        if (CallBuiltin(creature, other, Fn::keyboard_check_pressed, Global(INTERACTKEY)).On() ||
            (CallScript(creature, other, GameScript::MustAutoPickUp, double(creature->id), double(item->id)).Real() >
                 0.5 &&
             ready))
            pick = true;
        if (Prefix_Has(creature, other, ANIMATED, item->id) > 0.5) {
            RValue team = Slot(item, Team);
            if (Value_Compare(&team, &Slot(creature, Team), g_MathEpsilon) != 0) continue;
        }
        if (WorldGrid::Equals(Slot(item, Anima), creature->id)) continue;
        if (pick) {
            Take(creature, other, item);
        } else if (!WorldGrid::Equals(Category(item), 12)) {
            SetSlotReal(creature, Button, 1);
            SetSlotReal(item, GreenButton, 1);
        }
    }
}

namespace {
double Stat(CInstance* self, CInstance* other, CInstance* item, int32_t row) {
    return CallScript(self, other, GameScript::GetItemStat, double(item->id), double(row)).Real();
}
}  // namespace

void Items_Tally(CInstance* self, CInstance* other) {
    SetGlobal(InvCash, 0);
    SetGlobal(InvWorth, 0);
    for (int32_t i = 0; i < SlotReal(self, InventoryWidth); ++i)
        for (int32_t j = 0; j < SlotReal(self, InventoryHeight); ++j) {
            CInstance* item = Item_Linked(self, other, Element(Slot(self, InventorySlot), i, j));
            if (!item) continue;
            const double currency = Stat(self, other, item, ItemRow::Tier);
            double factor = 0;
            for (int32_t c = 1; c <= 4; ++c)
                if (WorldGrid::Equals(currency, c)) factor = c == 1 ? 1 : c == 2 ? 10 : 100;
            const double quantity = SlotReal(item, Quantity);
            SetGlobal(InvWorth, GlobalReal(InvWorth) + Stat(self, other, item, ItemRow::Value) * factor * quantity);
            const double id = SlotReal(item, ItemID);
            double cash = 0;
            if (WorldGrid::Equals(id, 1)) cash = quantity;
            if (WorldGrid::Equals(id, 2)) cash = 10 * quantity;
            if (WorldGrid::Equals(id, 3) || WorldGrid::Equals(id, 4)) cash = 100 * quantity;
            SetGlobal(InvCash, GlobalReal(InvCash) + cash);
            item->SetPosition(self->x, self->y);
        }
}

void Items_SlotPass(CInstance* self, CInstance* other) {
    const int32_t w = SlotInt(self, InventoryWidth), h = SlotInt(self, InventoryHeight);
    RValue& slots = Slot(self, InventorySlot);
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j) {
            if (ElementReal(Slot(self, IgnoreUpdate), i, j) > 0.5) continue;
            CInstance* item = Item_Linked(self, other, Element(slots, i, j));
            if (!item) continue;
            const double lit = Prefix_FlameLevel(self, other, item->id);
            if (j != 0 && lit > 0.5) {
                CInstance* above = Item_Linked(self, other, Element(slots, i, j - 1));
                if (above && Stat(self, other, above, ItemRow::Flammable) > 0.5)
                    CallScript(self, other, GameScript::LightItem, double(above->id), lit);
            }
            if (!(Prefix_Has(self, other, ANIMATED, item->id) > 0.5)) continue;
            const int32_t d = static_cast<int32_t>(GameRandom::IRandom(3));
            const int32_t ti = i + (d == 0) - (d == 2), tj = j - (d == 1) + (d == 3);
            if (ti < 0 || ti >= w || tj < 0 || tj >= h) continue;
            if (!WorldGrid::Equals(Element(slots, ti, tj), NOONE)) continue;
            SetElement(slots, ti, tj, double(item->id));
            SetElement(slots, i, j, NOONE);
            SetElement(Slot(self, IgnoreUpdate), ti, tj, 1);
        }
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j) SetElement(Slot(self, IgnoreUpdate), i, j, 0.0);
}
