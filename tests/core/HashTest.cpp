#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Hash.h"
#include "core/InstanceArray.h"
#include "core/Memory.h"
#include "core/OpenHashMap.h"
#include "core/PtrList.h"

namespace {

// Collects what the memory manager still holds from a scope.
class LeakScope {
public:
    LeakScope() : mark_(Memory_TrackBegin()) {}
    int End() { return Memory_TrackEnd(mark_, nullptr); }

private:
    uint64_t mark_;
};

TEST(CHash, DuplicateKeysKeepTwoNodesAndTheOlderWins) {
    CHash<int> table(8);
    int older = 1, newer = 2;
    table.Insert(13, &older);
    table.Insert(13, &newer);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.Find(13), &older);
    EXPECT_TRUE(table.Delete(13));
    EXPECT_EQ(table.Find(13), &newer);
    EXPECT_EQ(table.count, 1);
    EXPECT_FALSE(table.Delete(99));
    EXPECT_FALSE(table.DeleteWithMode(99, HASH_DISPOSE_FREE));
}

TEST(CHash, IteratesBucketsInOrderAndEachBucketInInsertionOrder) {
    CHash<int> table(8);
    int a = 0, b = 1, c = 2;
    table.Insert(5, &a);   // bucket 5
    table.Insert(10, &b);  // bucket 2
    table.Insert(2, &c);   // bucket 2
    CHashIterator<int> it;
    std::vector<int*> seen;
    for (int* v = it.First(&table); v; v = it.Next()) seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<int*>{&b, &c, &a}));
    EXPECT_EQ(it.bucket, -1);
    EXPECT_EQ(it.Next(), nullptr);

    CHash<int> empty(4);
    EXPECT_EQ(it.First(&empty), nullptr);
    EXPECT_EQ(it.bucket, -1);
}

struct Counted {
    static inline int destroyed = 0;
    virtual ~Counted() { ++destroyed; }
};
struct CountedChild : Counted {
    static inline int childDestroyed = 0;
    ~CountedChild() override { ++childDestroyed; }
};

TEST(CHash, ClearDisposesOfValuesByMode) {
    {
        LeakScope scope;
        CHash<int> table(4);
        for (int k = 0; k < 5; ++k) table.Insert(k, static_cast<int*>(Memory_Alloc(sizeof(int), __FILE__, __LINE__, true)));
        table.Clear(HASH_DISPOSE_FREE);
        EXPECT_EQ(table.count, 0);
        table.Destroy(HASH_DISPOSE_NONE);
        EXPECT_EQ(scope.End(), 0);
    }
    {
        LeakScope scope;
        CHash<int> table(4);
        int* value = static_cast<int*>(Memory_Alloc(sizeof(int), __FILE__, __LINE__, true));
        table.Insert(1, value);
        table.Clear(HASH_DISPOSE_NONE);
        EXPECT_EQ(table.count, 0);
        table.Destroy(HASH_DISPOSE_NONE);
        EXPECT_EQ(scope.End(), 1) << "mode 0 frees only the nodes";
        Memory_Free(value);
    }
    Counted::destroyed = CountedChild::childDestroyed = 0;
    CHash<Counted> owned(4);
    owned.Insert(1, new CountedChild);
    owned.Insert(2, new CountedChild);
    EXPECT_TRUE(owned.DeleteWithMode(1, HASH_DISPOSE_DELETE));
    owned.Clear(HASH_DISPOSE_DELETE);
    EXPECT_EQ(Counted::destroyed, 2);
    EXPECT_EQ(CountedChild::childDestroyed, 2) << "the virtual destructor runs";

    LeakScope scope;
    auto* inPlace = new (Memory_Alloc(sizeof(CountedChild), __FILE__, __LINE__, true)) CountedChild;
    owned.Insert(3, inPlace);
    owned.Clear(HASH_DISPOSE_DESTROY);
    EXPECT_EQ(CountedChild::childDestroyed, 3);
    EXPECT_EQ(scope.End(), 0);
}

TEST(OpenHashMap, ThresholdIsSixTenthsOfTheCapacity) {
    const int32_t expected[][2] = {{8, 4}, {16, 9}, {128, 76}, {256, 153}, {1024, 614}};
    for (const auto& e : expected) EXPECT_EQ((OpenHashMap<int32_t, int32_t>::ThresholdOf(e[0])), e[1]) << e[0];
}

TEST(OpenHashMap, GrowsOnTheSixthKeyOfEightAndKeepsEveryKey) {
    OpenHashMap<int32_t, int32_t> map;
    map.capacity = 8;
    map.Init();
    for (int k = 0; k < 5; ++k) map.InsertInt(k * 8, k + 100);  // every key wants home 1
    EXPECT_EQ(map.capacity, 8);
    map.InsertInt(3, 200);
    EXPECT_EQ(map.capacity, 16);
    EXPECT_EQ(map.threshold, 9);
    EXPECT_EQ(map.count, 6);
    for (int k = 0; k < 5; ++k) {
        const int32_t at = map.FindInt(k * 8);
        ASSERT_GE(at, 0);
        EXPECT_EQ(map.entries[at].value, k + 100);
    }
    EXPECT_EQ(map.entries[map.FindInt(3)].value, 200);
    EXPECT_EQ(map.FindInt(4), -1);

    map.InsertInt(3, 300);
    EXPECT_EQ(map.count, 6) << "an existing key is replaced";
    EXPECT_EQ(map.entries[map.FindInt(3)].value, 300);
    map.Free();
}

TEST(OpenHashMap, NameKeysAreMatchedByPointerOnInsertAndByHashOnFind) {
    OpenHashMap<const char*, int32_t> map;
    map.Init(8);
    const char* name = "speed";
    const std::string copy = "speed";
    map.InsertStr(name, 1);
    map.InsertStr(name, 2);
    EXPECT_EQ(map.count, 1);
    map.InsertStr(copy.c_str(), 3);
    EXPECT_EQ(map.count, 2);
    EXPECT_EQ(map.entries[map.FindStr("speed")].value, 2) << "the first found";
    map.Free();
}

TEST(OpenHashMap, ExactFindTellsCollidingNamesApart) {
    // Two names with the same 31-bit hash.
    ASSERT_EQ(Hash_String("var47053") & 0x7FFFFFFF, Hash_String("var66952") & 0x7FFFFFFF);
    OpenHashMap<const char*, int32_t> map;
    map.Init(128);
    map.InsertStr("var47053", 1);
    EXPECT_EQ(map.entries[map.FindStr("var66952")].value, 1);
    EXPECT_EQ(map.FindStrExact("var66952"), -1);
    map.InsertStr("var66952", 2);
    EXPECT_EQ(map.entries[map.FindStrExact("var66952")].value, 2);
    EXPECT_EQ(map.entries[map.FindStrExact("var47053")].value, 1);
    map.Free();

    OpenHashMap<const char*, int32_t> unmade;
    EXPECT_EQ(unmade.FindStr("x"), -1);
    EXPECT_EQ(unmade.FindStrExact("x"), -1);
}

TEST(OpenHashMap, NthAndNextWalkTheEntriesInUse) {
    OpenHashMap<int32_t, int32_t> map;
    map.Init(16);
    for (int k : {7, 3, 11}) map.InsertInt(k, k * 10);
    int32_t key = 0;
    EXPECT_EQ(map.GetNth(3, &key), nullptr);
    EXPECT_EQ(map.GetNth(-1, &key), nullptr);
    std::vector<int32_t> byNth, byNext;
    for (int n = 0; n < map.count; ++n) {
        ASSERT_NE(map.GetNth(n, &key), nullptr);
        byNth.push_back(key);
    }
    int32_t position = 0;
    while (int32_t* v = map.Next(&position, &key)) {
        EXPECT_EQ(*v, key * 10);
        byNext.push_back(key);
    }
    EXPECT_EQ(byNth, byNext);
    EXPECT_EQ(byNth, (std::vector<int32_t>{3, 7, 11})) << "entry order: homes key + 1";
    EXPECT_GT(position, map.capacity);
    map.Free();
}

TEST(OpenHashMap, DeleteAtShiftsTheProbeRunBack) {
    OpenHashMap<int32_t, int32_t> map;
    map.Init(16);
    for (int k : {0, 16, 32, 1}) map.InsertInt(k, k);  // 0, 16, 32 share home 1; 1 wants home 2
    map.DeleteAt(map.FindInt(16));
    EXPECT_EQ(map.count, 3);
    EXPECT_EQ(map.FindInt(16), -1);
    for (int k : {0, 32, 1}) {
        const int32_t at = map.FindInt(k);
        ASSERT_GE(at, 0) << k;
        EXPECT_EQ(map.entries[at].value, k);
    }
    EXPECT_EQ(map.FindInt(1), 3) << "one step nearer its home";
    map.Free();
}

TEST(HashString, IsMurmur3X86With32BitsAndSeedZero) {
    EXPECT_EQ(Hash_String(""), 0u);
    EXPECT_EQ(Hash_String("a"), 0x3c2569b2u);
    EXPECT_EQ(Hash_String("hello"), 0x248bfa47u);
    EXPECT_EQ(Hash_String("The quick brown fox jumps over the lazy dog"), 0x2e4ff723u);
}

TEST(PtrList, AddFillsHolesThenGrowsByTheStep) {
    PtrList list = {0, 0, 8, nullptr};
    PtrList_SetCapacity(&list, 8);
    int items[20];
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PtrList_Add(&list, &items[i]), i);
    EXPECT_EQ(list.capacity, 8);
    EXPECT_EQ(PtrList_Add(&list, &items[8]), 8);
    EXPECT_EQ(list.capacity, 16);
    EXPECT_EQ(PtrList_Get(&list, 15), nullptr) << "grown slots read null";
    list.items[3] = nullptr;
    EXPECT_EQ(PtrList_Add(&list, &items[9]), 3);
    EXPECT_EQ(list.count, 9);

    PtrList_Set(&list, 40, &items[10]);
    EXPECT_EQ(list.count, 41);
    EXPECT_GE(list.capacity, 41);
    EXPECT_EQ(PtrList_Get(&list, 40), &items[10]);
    EXPECT_EQ(PtrList_Get(&list, 1000), nullptr);

    void** before = list.items;
    PtrList_SetCapacity(&list, list.capacity);
    EXPECT_EQ(list.items, before);
    PtrList_SetCapacity(&list, 4);
    EXPECT_EQ(list.count, 4) << "no slot past the capacity stays counted";
    PtrList_SetCapacity(&list, 0);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 0);
}

TEST(InstanceArray, AddUniqueFindsPresentInstancesButStillGrows) {
    InstanceArray a;
    InstanceArray_Init(&a, 2);
    auto* x = reinterpret_cast<CInstance*>(0x1000);
    auto* y = reinterpret_cast<CInstance*>(0x2000);
    EXPECT_EQ(InstanceArray_AddUnique(&a, x), 0);
    EXPECT_EQ(InstanceArray_AddUnique(&a, y), 1);
    EXPECT_EQ(InstanceArray_AddUnique(&a, x), 0);
    EXPECT_EQ(a.capacity, 4) << "a full array doubles even for a present instance";
    EXPECT_EQ(a.count, 2);
    InstanceArray_Add(&a, x);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(InstanceArray_Get(&a, 2), x);
    EXPECT_EQ(InstanceArray_Get(&a, 3), nullptr);
    EXPECT_EQ(InstanceArray_Get(&a, -1), nullptr);
    InstanceArray_Free(&a);
    EXPECT_EQ(a.items, nullptr);
}

}  // namespace
