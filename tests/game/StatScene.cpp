#include "StatScene.h"

#include <gtest/gtest.h>

#include <vector>

#include "GameBoot.h"
#include "game/stats/StatFormulas.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
// The item ids the tests give fields to get the table's plain values first.
void ItemDefaults(int32_t itemId) {
    RValue& table = Global(GameVar::Item_Data);
    if (Value_Kind(&table) == VALUE_ARRAY && Array_Lookup(&table, Array_Index(119, itemId))) return;
    for (int32_t field = 0; field < 120; ++field) SetElement(table, field, itemId, 0.0);
    for (int32_t field : {69, 70, 72}) SetElement(table, field, itemId, -1.0);
    for (int32_t field : {80, 99, 101, 102}) SetElement(table, field, itemId, 1.0);
}
}  // namespace

bool StatScene::Play(const std::function<void(StatScene&)>& scene, bool drawn) {
    bool ran = false;
    GameBoot::Run({{"tsl_Object_DataInitialiser_Step_1",
                    [&](CInstance* self) {
                        if (!ran) {
                            ran = true;
                            SetGlobal(GameVar::WorldSpeed, 1.0);
                            StatScene s(self);
                            scene(s);
                        }
                        Run_RequestGameEnd();
                    }}},
                  5, drawn);
    return ran;
}

CInstance* StatScene::Make(int32_t object, double x, double y) {
    const int32_t id = CallBuiltin(host, host, Fn::instance_create, x, y, object).Int();
    CInstance* inst = Instance_FindById(id);
    // The creature set-up leaves a hitters map; without one the object's own
    // create did not reach it.
    if (object != GameObject::Stats && CallBuiltin(host, host, Fn::object_is_ancestor, object, GameObject::Stats).On() &&
        Value_Kind(&Slot(inst, GameVar::Hitters)) == VALUE_UNSET)
        Event_PerformObject(inst, inst, GameObject::Stats, EVENT_CREATE, 0);
    return inst;
}

CInstance* StatScene::Creature() {
    CInstance* c = Make(GameObject::Character, 100, 100);
    SetSlotReal(c, GameVar::BodyWidth, 3);
    SetSlotReal(c, GameVar::BodyHeight, 4);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 4; ++j) SetElement(Slot(c, GameVar::BodySlot), i, j, -4.0);
    for (int32_t k = 0; k <= 280; ++k) SetElement(Slot(c, GameVar::HasPassiveCache), 0, k, 0.0);
    SetSlotReal(c, GameVar::Leader, -4);
    SetSlotReal(c, GameVar::CurrentFollowers, 0);
    return c;
}

CInstance* StatScene::Part(CInstance* creature, int32_t i, int32_t j, const char* tags) {
    CInstance* part = Make(GameObject::BodyPart);
    SetSlotReal(part, GameVar::Equipped, -4);
    SetSlotString(part, GameVar::Tags, tags);
    SetSlotReal(part, GameVar::Owner, creature->id);
    SetElement(Slot(creature, GameVar::BodySlot), i, j, double(part->id));
    return part;
}

CInstance* StatScene::Wear(CInstance* part, int32_t itemId) {
    ItemDefaults(itemId);
    CInstance* item = Make(GameObject::ItemObject);
    SetSlotReal(item, GameVar::ItemID, itemId);
    SetSlotReal(item, GameVar::Prefixes, 0);
    SetSlotReal(item, GameVar::ChargeUp, 0);
    SetSlotReal(item, GameVar::Quantity, 1);
    SetSlotReal(part, GameVar::Equipped, item->id);
    return item;
}

void StatScene::ItemFieldSet(int32_t itemId, int32_t field, double value) {
    ItemDefaults(itemId);
    SetElement(Global(GameVar::Item_Data), field, itemId, value);
}

CInstance* StatScene::Buff(CInstance* target, int32_t object, double stacks, double rank) {
    CInstance* buff = Make(object);
    using namespace GameVar;
    SetSlotReal(buff, Target, target->id);
    SetSlotReal(buff, Stacks, stacks);
    SetSlotReal(buff, Rank, rank);
    SetSlotReal(buff, AntiATTRLoop, 0);
    for (int32_t slot : {AddCON, AddDEF, AddENG, AddSTR, AddDEX, AddSPD, AddINT, AddCHM}) SetSlotReal(buff, slot, 0);
    for (int32_t slot : {MultiCON, MultiDEF, MultiENG, MultiSTR, MultiDEX, MultiSPD, MultiINT, MultiCHM})
        SetSlotReal(buff, slot, 1);
    return buff;
}

void StatScene::Passive(CInstance* creature, int32_t passive, double rank) {
    SetElement(Slot(creature, GameVar::HasPassiveCache), 0, passive, rank);
}

double StatScene::Stat(int32_t stat, CInstance* who) { return Stat_Value(host, host, stat, who ? who->id : -4); }
double StatScene::Stat(int32_t stat, CInstance* who, double flag) {
    return Stat_Value(host, host, stat, who ? who->id : -4, flag);
}

double StatScene::Script(int32_t script, std::initializer_list<double> args) {
    std::vector<LocalValue> values(args.begin(), args.end());
    std::vector<RValue*> argv;
    for (LocalValue& v : values) argv.push_back(&v);
    LocalValue result;
    Script_ExecuteByIndex(host, host, &result, static_cast<int32_t>(argv.size()), script, argv.data());
    return result.Real();
}

void StatScene::Destroy(CInstance* inst) { CallBuiltin(host, host, Fn::instance_destroy, double(inst->id)); }
