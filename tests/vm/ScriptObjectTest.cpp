#include <vector>

#include "TestGame.h"
#include "core/ObjectContext.h"
#include "vm/ScriptObject.h"
#include "vm/VariableNames.h"

using ScriptObjectTest = VmTest;

TEST_F(ScriptObjectTest, MapSlotsAreCreatedOnFirstUseWithTheKindOfNewSlots) {
    ZVObjectBase* unsetSlots = ZVObject_Alloc(4, VALUE_UNSET, false);
    ZVObjectBase* undefinedSlots = ZVObject_Alloc(4, VALUE_UNDEFINED, false);
    EXPECT_EQ(unsetSlots->FindMapSlot(70), nullptr);
    EXPECT_EQ(Value_Kind(unsetSlots->GetSlot(70)), VALUE_UNSET);
    EXPECT_EQ(Value_Kind(undefinedSlots->GetSlot(3)), VALUE_UNDEFINED);
    EXPECT_EQ(unsetSlots->GetSlot(70), unsetSlots->FindMapSlot(70));
    ZVObject_Dispose(unsetSlots);
    ZVObject_Dispose(undefinedSlots);
}

TEST_F(ScriptObjectTest, CellsKeepTheirAddressWhileTheMapGrows) {
    ZVObjectBase* o = ZVObject_Alloc(64, VALUE_UNSET, false);
    RValue* first = o->GetSlot(0);
    Value_SetReal(first, 7);
    for (int32_t i = 1; i < 40; ++i) Value_SetReal(o->GetSlot(i * 3), i);
    EXPECT_GT(o->slotMap.capacity, SLOT_MAP_INITIAL);
    EXPECT_EQ(o->GetSlot(0), first);
    for (int32_t i = 1; i < 40; ++i) EXPECT_EQ(o->GetSlot(i * 3)->real, i);
    ZVObject_Dispose(o);
}

// A large map: the variables of several layers, runs of neighbouring numbers
// far apart, asked for layer by layer in turn (as an object's chain of
// create events does). Each run's cells stay where they were handed out,
// and the map holds and walks exactly what a plain map of the same keys
// inserted in the same order holds, in its order.
TEST_F(ScriptObjectTest, ALargeMapFindsEveryCellAndKeepsItsEntryOrder) {
    std::vector<int32_t> keys;
    for (int32_t step = 0; step < 60; ++step)
        for (int32_t layer : {0, 517, 1040, 1533, 2101}) keys.push_back(layer + step);
    for (int32_t copy : {0, 1}) {
        ZVObjectBase* source = ZVObject_Alloc(0, VALUE_UNSET, false);
        std::vector<RValue*> cells;
        for (int32_t k : keys) {
            cells.push_back(source->GetSlot(k));
            Value_SetReal(cells.back(), k);
        }
        ZVObjectBase* o = source;
        if (copy) {
            o = ZVObject_Alloc(0, VALUE_UNSET, false);
            o->CopySlotMap(source);
        }
        SlotMap plain;
        plain.Init(SLOT_MAP_INITIAL);
        for (size_t i = 0; i < keys.size(); ++i) plain.InsertInt(keys[i], copy ? o->FindMapSlot(keys[i]) : cells[i]);
        for (size_t i = 0; i < keys.size(); ++i) {
            RValue* cell = o->FindMapSlot(keys[i]);
            ASSERT_NE(cell, nullptr) << keys[i];
            EXPECT_EQ(cell->real, keys[i]);
            EXPECT_EQ(o->GetSlot(keys[i]), cell);
            if (!copy) EXPECT_EQ(cell, cells[i]);
        }
        for (int32_t absent : {60, 516, 577, 5000}) EXPECT_EQ(o->FindMapSlot(absent), nullptr) << absent;
        EXPECT_EQ(o->slotMap.capacity, plain.capacity);
        EXPECT_EQ(o->slotMap.count, plain.count);
        int32_t position = 0, slot = -1, walked = 0;
        while (RValue* cell = o->NextMapSlot(&position, &slot)) {
            ASSERT_EQ(plain.entries[position - 1].hash != 0, true);
            EXPECT_EQ(slot, plain.entries[position - 1].key);
            EXPECT_EQ(cell, plain.entries[position - 1].value);
            ++walked;
        }
        EXPECT_EQ(walked, int32_t(keys.size()));
        plain.Free();
        o->Reset();
        EXPECT_EQ(o->FindMapSlot(keys[0]), nullptr);
        EXPECT_EQ(Value_Kind(o->GetSlot(keys[0])), VALUE_UNSET);
        if (copy) ZVObject_Dispose(source);
        ZVObject_Dispose(o);
    }
}

TEST_F(ScriptObjectTest, SlotArraysHoldTheKindOfNewSlots) {
    ZVObjectBase* o = ZVObject_Alloc(3, VALUE_UNSET, true);
    ASSERT_NE(o->slots, nullptr);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Value_Kind(o->GetSlot(i)), VALUE_UNSET);
    EXPECT_EQ(o->GetSlot(2), &o->slots[2]);
    ZVObject_Dispose(o);
}

TEST_F(ScriptObjectTest, PropertyAddersRespectExtensibilityAndFlags) {
    ZVObjectBase* o = ZVObject_Alloc(0, VALUE_UNSET, false);
    o->AddRealProperty("hp", 5, PROPERTY_WRITABLE);
    RValue* hp = o->FindProperty("hp");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->real, 5);
    EXPECT_EQ(hp->flags, PROPERTY_WRITABLE);
    EXPECT_TRUE(o->HasProperty("hp"));
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    o->AddRealProperty("hp", 9, 0);
    o->AddStringProperty("tag", "x", 0);
    EXPECT_EQ(o->FindProperty("hp")->real, 5);
    EXPECT_FALSE(o->HasProperty("tag"));
    EXPECT_EQ(o->FindProperty("never_named_anywhere"), nullptr);
    ZVObject_Dispose(o);
}

TEST_F(ScriptObjectTest, CopySlotMapSharesStringsByReference) {
    ZVObjectBase* a = ZVObject_Alloc(0, VALUE_UNSET, false);
    Value_SetString(a->GetSlot(SLOT_TAG), "shared");
    RefString* record = a->GetSlot(SLOT_TAG)->str;
    ZVObjectBase* b = ZVObject_Alloc(0, VALUE_UNSET, false);
    b->CopySlotMap(a);
    EXPECT_EQ(b->GetSlot(SLOT_TAG)->str, record);
    EXPECT_EQ(record->refCount, 2);
    ZVObject_Dispose(b);
    EXPECT_EQ(record->refCount, 1);
    ZVObject_Dispose(a);
}

TEST_F(ScriptObjectTest, TheObjectTableGrowsByHalfAndReusesTheLowestFreeEntry) {
    // The table is process-wide: earlier tests may have grown it already.
    std::vector<ZVObjectBase*> objects;
    const int32_t before = ZVObject_TableCapacity();
    while (ZVObject_TableCapacity() == before || objects.size() < 2)
        objects.push_back(ZVObject_Alloc(0, VALUE_UNSET, false));
    EXPECT_EQ(ZVObject_TableCapacity(), before * 3 / 2);
    const int32_t freed = objects[1]->tableIndex;
    ZVObject_Dispose(objects[1]);
    ZVObjectBase* next = ZVObject_Alloc(0, VALUE_UNSET, false);
    EXPECT_EQ(next->tableIndex, freed);
    EXPECT_EQ(ZVObject_Get(freed), next);
    objects[1] = next;
    for (ZVObjectBase* o : objects) ZVObject_Dispose(o);
}

TEST_F(ScriptObjectTest, PlainObjectsArePooledAndFunctionObjectsDeleted) {
    ZVObjectBase* plain = ZVObject_Alloc(2, VALUE_UNSET, false);
    ZVObject_Dispose(plain);
    EXPECT_EQ(plain->tableIndex, -1);
    EXPECT_EQ(ZVObject_Alloc(1, VALUE_UNSET, false), plain);
    ZVObject_Dispose(plain);

    auto* function = new CScriptRef(0, VALUE_UNSET);
    EXPECT_GE(function->tableIndex, 0);
    ZVObject_Dispose(function);  // deleted: the sanitizer would catch a later use
    ZVObjectBase* again = ZVObject_Alloc(0, VALUE_UNSET, false);
    EXPECT_EQ(again, plain);
    ZVObject_Dispose(again);
}

TEST_F(ScriptObjectTest, ContextStackFillsOnlyWithTheObjectModel) {
    ZVObjectBase* o = ZVObject_Alloc(0, VALUE_UNSET, false);
    ZVObject_PopContext();
    EXPECT_EQ(ZVObject_ContextDepth(), 0);
    ZVObject_PushContext(o);
    EXPECT_EQ(ZVObject_GetContextTop(), nullptr);
    g_ObjectModelEnabled = true;
    {
        ZVObjectContextScope scope(o);
        EXPECT_EQ(ZVObject_GetContextTop(), o);
    }
    EXPECT_EQ(ZVObject_GetContextTop(), nullptr);
    g_ObjectModelEnabled = false;
    ZVObject_Dispose(o);
}

TEST_F(ScriptObjectTest, NewObjectsInValuesAndLocals) {
    RValue v = Value_Real(0);
    ZVObjectBase* o = Value_SetNewObject(&v);
    EXPECT_EQ(Value_Kind(&v), VALUE_OBJECT);
    EXPECT_EQ(o->slotCount, TEST_SLOT_COUNT);
    Value_SetReal(o->GetSlot(SLOT_HP), 3);
    o->GetSlot(SLOT_HP)->flags = PROPERTY_CONFIGURABLE;
    CScriptRef* f = Value_SetNewScriptRef(&v);
    EXPECT_EQ(f->objectKind, OBJECT_KIND_FUNCTION);
    f->CopyProperties(o);
    EXPECT_EQ(f->GetSlot(SLOT_HP)->real, 3);
    EXPECT_EQ(f->GetSlot(SLOT_HP)->flags, PROPERTY_CONFIGURABLE);
    ZVObjectBase* locals = ZVObject_CreateLocals(2);
    EXPECT_STREQ(locals->className, "Locals");
    for (ZVObjectBase* x : {o, static_cast<ZVObjectBase*>(f), locals}) ZVObject_Dispose(x);
}
