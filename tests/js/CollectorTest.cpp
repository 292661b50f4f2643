// The collector of script objects: what the roots reach stays (through
// properties, prototypes, scopes, containers, instances and array
// elements), everything else goes, cycles included; a soak of creating and
// dropping objects keeps the object table flat.
#include <vector>

#include "JsByteCodeFixture.h"
#include "core/Array.h"
#include "core/DsList.h"
#include "core/DsTables.h"
#include "js/JsObject.h"
#include "vm/Collector.h"
#include "vm/Instance.h"
#include "vm/Limits.h"

namespace {

class CollectorTest : public JsByteCodeTest {
protected:
    static ZVObjectBase* New(RValue* holder) { return JS_NewObject(holder); }
    static RValue ValueOf(ZVObjectBase* o) {
        RValue v;
        v.obj = o;
        v.flags = 0;
        v.kind = VALUE_OBJECT;
        return v;
    }
    static void Link(ZVObjectBase* from, const char* name, ZVObjectBase* to) {
        const RValue v = ValueOf(to);
        JS_Put(from, &v, name, false);
    }
    // Whether the object is still the live one at its table entry.
    static bool Alive(ZVObjectBase* o, int32_t index) { return ZVObject_Get(index) == o && o->tableIndex == index; }
};

TEST_F(CollectorTest, WhatTheRootsReachStaysAndTheRestGoesCyclesIncluded) {
    RValue h;
    // Held by the global object, and through it a prototype and a cycle.
    ZVObjectBase* held = New(&h);
    ZVObjectBase* proto = New(&h);
    ZVObjectBase* partner = New(&h);
    held->prototype = proto;
    Link(held, "partner", partner);
    Link(partner, "back", held);
    Link(g_GlobalObject, "held", held);
    // A cycle nothing reaches, and a lone object.
    ZVObjectBase* a = New(&h);
    ZVObjectBase* b = New(&h);
    Link(a, "b", b);
    Link(b, "a", a);
    const int32_t aIndex = a->tableIndex, bIndex = b->tableIndex;
    ZVObject_CollectGarbage();
    EXPECT_FALSE(Alive(a, aIndex));
    EXPECT_FALSE(Alive(b, bIndex));
    EXPECT_TRUE(Alive(partner, partner->tableIndex));
    ZVObjectBase* lone = New(&h);
    // Held only by an instance's variable, only by a list, only as an
    // element of a script array in a global property.
    CInstance* inst = Spawn(OBJ_WALL);
    ZVObjectBase* byInstance = New(&h);
    Link(inst, "keep", byInstance);
    ZVObjectBase* byList = New(&h);
    const int32_t list = DS_ReserveIndex(&g_DsListTable);
    g_DsListTable.items[list] = new CDS_List();
    const RValue listed = ValueOf(byList);
    static_cast<CDS_List*>(g_DsListTable.items[list])->Add(&listed);
    ZVObjectBase* byArray = New(&h);
    RValue arr;
    arr.arr = nullptr;
    arr.flags = 0;
    arr.kind = VALUE_ARRAY;
    const RValue element = ValueOf(byArray);
    Array_SetElement(&arr, &element, 3);
    g_GlobalObject->AddValueProperty("arr", &arr, 7);
    Value_Release(&arr);

    struct Expect {
        ZVObjectBase* object;
        int32_t index;
        bool stays;
    };
    const std::vector<Expect> expects = {
        {held, held->tableIndex, true},         {proto, proto->tableIndex, true},
        {partner, partner->tableIndex, true},   {byInstance, byInstance->tableIndex, true},
        {byList, byList->tableIndex, true},     {byArray, byArray->tableIndex, true},
        {lone, lone->tableIndex, false},
    };
    const uint64_t disposed = g_CollectorCounters.disposed;
    ZVObject_CollectGarbage();
    for (size_t i = 0; i < expects.size(); ++i) EXPECT_EQ(Alive(expects[i].object, expects[i].index), expects[i].stays) << "expectation " << i;
    EXPECT_EQ(g_CollectorCounters.disposed - disposed, 1u);
    // Taking the element out of the list makes its object collectable.
    static_cast<CDS_List*>(g_DsListTable.items[list])->Clear();
    ZVObject_CollectGarbage();
    EXPECT_FALSE(Alive(byList, expects[4].index));
    EXPECT_TRUE(Alive(held, expects[0].index));
    DS_DestroyAnyAt(&g_DsListTable, list);
}

TEST_F(CollectorTest, AFunctionsScopeStaysWhileTheFunctionDoes) {
    RValue h;
    RValue fn;
    CScriptRef* f = Value_SetNewScriptRef(&fn);
    ZVObjectBase* scope = ZVObject_CreateLocals(2);
    ZVObjectBase* outer = ZVObject_CreateLocals(2);
    scope->outerScope = outer;
    f->scope = ValueOf(scope);
    fn.flags = 0;
    g_GlobalObject->AddValueProperty("fn", &fn, 7);
    const int32_t si = scope->tableIndex, oi = outer->tableIndex;
    ZVObject_CollectGarbage();
    EXPECT_TRUE(Alive(scope, si));
    EXPECT_TRUE(Alive(outer, oi));
    (void)h;
}

TEST_F(CollectorTest, ALongChainIsMarkedWithoutDeepRecursion) {
    RValue h;
    ZVObjectBase* head = New(&h);
    ZVObjectBase* at = head;
    for (int i = 0; i < 200000; ++i) {
        ZVObjectBase* next = New(&h);
        Link(at, "next", next);
        at = next;
    }
    const int32_t tail = at->tableIndex;
    Link(g_GlobalObject, "chain", head);
    ZVObject_CollectGarbage();
    EXPECT_TRUE(Alive(at, tail));
    const RValue undefined = Value_Undefined();
    JS_Put(g_GlobalObject, &undefined, "chain", false);
    const int32_t live = g_VmCounters.objectTableLive;
    ZVObject_CollectGarbage();
    EXPECT_FALSE(Alive(at, tail));
    EXPECT_LE(g_VmCounters.objectTableLive, live - 200000);
}

TEST_F(CollectorTest, CreatingAndDroppingObjectsKeepsTheTableFlat) {
    RValue h;
    ZVObject_CollectGarbage();
    const int32_t baseline = g_VmCounters.objectTableLive;
    int32_t capacity = 0;
    for (int round = 0; round < 20; ++round) {
        // 20,000 objects a round, every fourth in a cycle, one kept.
        ZVObjectBase* previous = nullptr;
        for (int i = 0; i < 20000; ++i) {
            ZVObjectBase* o = New(&h);
            if (previous && i % 4) Link(o, "p", previous), Link(previous, "n", o);
            previous = o;
        }
        Link(g_GlobalObject, "kept", previous);
        ZVObject_CollectGarbage();
        if (round == 2) capacity = ZVObject_TableCapacity();
        if (round > 2) EXPECT_EQ(ZVObject_TableCapacity(), capacity) << round;
        EXPECT_LE(g_VmCounters.objectTableLive, baseline + 8) << round;
    }
}

TEST_F(CollectorTest, NothingIsCollectedWithTheObjectModelOff) {
    RValue h;
    ZVObjectBase* lone = New(&h);
    const int32_t index = lone->tableIndex;
    g_ObjectModelEnabled = false;
    ZVObject_CollectGarbage();
    g_ObjectModelEnabled = true;
    EXPECT_TRUE(Alive(lone, index));
}

}  // namespace
