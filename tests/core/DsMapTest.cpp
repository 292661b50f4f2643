#include <algorithm>
#include <string>
#include <vector>

#include "core/DsMap.h"
#include "core/DsTestUtil.h"
#include "core/ValueTestUtil.h"

namespace {

class DsMap : public DsTest {};

std::vector<std::string> KeysInOrder(const CDS_Map& m) {
    std::vector<std::string> out;
    for (DsMapNode* n = m.FirstNode(); n; n = m.NextNode(n))
        out.push_back(Value_Kind(&n->entry.key) == VALUE_STRING ? TextOf(&n->entry.key)
                                                                : std::to_string(int(n->entry.key.real)));
    return out;
}

}  // namespace

TEST_F(DsMap, KeysOfEqualNumbersAreOneKey) {
    CDS_Map m;
    Held one(1.0), two(2.0);
    RValue i1 = Int32(1);
    EXPECT_TRUE(m.Add(one.get(), one.get()));
    EXPECT_FALSE(m.Add(&i1, two.get()));
    EXPECT_EQ(m.Size(), 1);
    m.Set(&i1, two.get());
    EXPECT_EQ(m.FindFirst()->key.kind, uint32_t(VALUE_INT32));
    EXPECT_EQ(m.FindFirst()->value.real, 2.0);

    // The string "1" is another key; two undefined keys are one.
    Held textOne("1");
    EXPECT_TRUE(m.Add(textOne.get(), one.get()));
    RValue u1 = Value_Undefined(), u2 = Value_Undefined();
    EXPECT_TRUE(m.Add(&u1, one.get()));
    EXPECT_FALSE(m.Add(&u2, two.get()));
    EXPECT_EQ(m.Size(), 3);
}

TEST_F(DsMap, HashIsTheCrcOfTheKeyBytes) {
    Held a("a"), empty("");
    EXPECT_EQ(CDS_Map::HashKey(a.get()), 0x174841BCu);
    EXPECT_EQ(CDS_Map::HashKey(empty.get()), 0xFFFFFFFFu);
    RValue undefinedKey = Value_Undefined();
    EXPECT_EQ(CDS_Map::HashKey(&undefinedKey), 0u);
    Held real(3.0);
    RValue asBool = Bool(3.0), asInt = Int32(3), asInt64 = Int64(3);
    EXPECT_EQ(CDS_Map::HashKey(&asBool), CDS_Map::HashKey(real.get()));
    EXPECT_EQ(CDS_Map::HashKey(&asInt), CDS_Map::HashKey(real.get()));
    EXPECT_EQ(CDS_Map::HashKey(&asInt64), CDS_Map::HashKey(real.get()));
}

TEST_F(DsMap, CollidingStringsShareAChainButStayApart) {
    CDS_Map m;
    Held p("plumless"), b("buckeroo"), one(1.0), two(2.0);
    ASSERT_EQ(CDS_Map::HashKey(p.get()), CDS_Map::HashKey(b.get()));
    m.Add(p.get(), one.get());
    m.Add(b.get(), two.get());
    EXPECT_EQ(m.Size(), 2);
    EXPECT_TRUE(m.Delete(p.get()));
    EXPECT_FALSE(m.Exists(p.get()));
    ASSERT_NE(m.Find(b.get()), nullptr);
    EXPECT_EQ(m.Find(b.get())->value.real, 2.0);
    EXPECT_FALSE(m.Delete(p.get()));
}

TEST_F(DsMap, IterationFollowsBucketsThenInsertion) {
    // The hashes of 5 and 71 share their low 8 bits: one bucket of 256,
    // visited in insertion order.
    CDS_Map m;
    Held k71(71.0), k5(5.0);
    ASSERT_EQ(CDS_Map::HashKey(k71.get()) & 255, CDS_Map::HashKey(k5.get()) & 255);
    m.Add(k71.get(), k71.get());
    m.Add(k5.get(), k5.get());
    EXPECT_EQ(KeysInOrder(m), (std::vector<std::string>{"71", "5"}));
    EXPECT_EQ(m.FindFirst()->key.real, 71.0);
    EXPECT_EQ(m.FindLast()->key.real, 5.0);
    EXPECT_EQ(m.FindNext(k71.get())->key.real, 5.0);
    EXPECT_EQ(m.FindNext(k5.get()), nullptr);
    EXPECT_EQ(m.FindPrevious(k5.get())->key.real, 71.0);
    EXPECT_EQ(m.FindPrevious(k71.get()), nullptr);
    Held absent(9.0);
    EXPECT_EQ(m.FindNext(absent.get()), nullptr);
    CDS_Map empty;
    EXPECT_EQ(empty.FindFirst(), nullptr);
    EXPECT_EQ(empty.FindLast(), nullptr);
}

// The walking order is fixed by buckets, whether the map is still small or
// has spread into its bucket array: compare with the order worked out from
// the hashes, while keys are added and deleted across the size at which the
// map spreads, for the default and a small bucket count.
TEST_F(DsMap, OrderIsTheSameBeforeAndAfterTheMapGrows) {
    for (int32_t buckets : {256, 4}) {
        CDS_Map m(buckets);
        std::vector<std::pair<uint32_t, int>> expected;  // (bucket, key) in insertion order
        const auto check = [&](const char* when) {
            std::vector<std::pair<uint32_t, int>> sorted = expected;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::string> keys;
            for (const auto& e : sorted) keys.push_back(std::to_string(e.second));
            EXPECT_EQ(KeysInOrder(m), keys) << when << ", " << buckets << " buckets";
            ASSERT_EQ(m.Size(), int32_t(expected.size()));
            if (!sorted.empty()) EXPECT_EQ(m.FindLast()->key.real, sorted.back().second);
        };
        for (int k = 0; k < 3 * CDS_Map::SMALL_ENTRIES; ++k) {
            Held key{double(k)};
            ASSERT_TRUE(m.Add(key.get(), key.get()));
            expected.push_back({CDS_Map::HashKey(key.get()) & uint32_t(buckets - 1), k});
            if (k % 5 == 4) {
                // Delete an older key and find the rest.
                Held old{double(k - 3)};
                ASSERT_TRUE(m.Delete(old.get()));
                std::erase_if(expected, [&](const auto& e) { return e.second == k - 3; });
            }
            check("after adding");
        }
        for (const auto& e : expected) {
            Held key{double(e.second)};
            ASSERT_NE(m.Find(key.get()), nullptr) << e.second;
        }
        m.Clear();
        EXPECT_EQ(m.FindFirst(), nullptr);
        Held again(7.0);
        EXPECT_TRUE(m.Add(again.get(), again.get()));
        EXPECT_EQ(m.Size(), 1);
    }
}

TEST_F(DsMap, SetAndReplaceReportTheOldOrNewValue) {
    CDS_Map m;
    Held k("k"), one(1.0), two(2.0), out;
    m.Set(k.get(), one.get(), out.get());
    EXPECT_EQ(out->real, 1.0);  // absent key: the new value
    m.Set(k.get(), two.get(), out.get());
    EXPECT_EQ(out->real, 1.0);  // present key: the old value
    EXPECT_TRUE(m.Replace(k.get(), one.get()));
    Held other("other");
    EXPECT_FALSE(m.Replace(other.get(), one.get()));
    EXPECT_EQ(m.Size(), 2);
}

TEST_F(DsMap, ClearDestroysWhatValuesMarkButNotKeys) {
    const int32_t map = NewMap(), list = NewList(), keyList = NewList();
    RValue value = Marked(list, DS_MARK_LIST), key = Marked(keyList, DS_MARK_LIST);
    DS_MapAt(map)->Add(&key, &value);
    DS_MapAt(map)->Clear();
    EXPECT_EQ(DS_ListAt(list), nullptr);
    EXPECT_NE(DS_ListAt(keyList), nullptr);

    // A map marked inside itself survives its clear and dies once when
    // destroyed.
    RValue self = Marked(map, DS_MARK_MAP);
    Held k("self");
    DS_MapAt(map)->Add(k.get(), &self);
    DS_MapAt(map)->Clear();
    ASSERT_NE(DS_MapAt(map), nullptr);
    DS_MapAt(map)->Add(k.get(), &self);
    DS_DestroyMapAt(map);
    EXPECT_EQ(DS_MapAt(map), nullptr);
}

TEST_F(DsMap, CopyKeepsItsOwnBucketCount) {
    CDS_Map source, copy(1);
    for (double d : {71.0, 5.0, 3.0}) {
        Held k(d);
        source.Add(k.get(), k.get());
    }
    copy.Copy(&source);
    EXPECT_EQ(copy.Size(), 3);
    EXPECT_EQ(copy.BucketCount(), 1);
    EXPECT_EQ(KeysInOrder(copy), KeysInOrder(source));  // one bucket keeps the source's order
    copy.Copy(&copy);
    EXPECT_EQ(copy.Size(), 3);
    CDS_Map odd(0);
    EXPECT_EQ(odd.BucketCount(), CDS_Map::DEFAULT_BUCKETS);
}

TEST_F(DsMap, TextFormsReadAndWrite) {
    CDS_Map m;
    Held a("a"), one(1.0);
    m.Add(a.get(), one.get());
    const std::string text = Taken(m.WriteToString());
    EXPECT_EQ(text, "920100000100000001000000010000006100000000000000000000F03F");

    CDS_Map back;
    ASSERT_TRUE(back.ReadFromString(text.c_str()));
    ASSERT_NE(back.Find(a.get()), nullptr);
    EXPECT_EQ(back.Find(a.get())->value.real, 1.0);

    // Tag 401 reads the same; a repeated key keeps its first value.
    std::string old =
        "910100000200000001000000010000006100000000000000000000F03F"
        "010000000100000061000000000000000000000040";
    ASSERT_TRUE(back.ReadFromString(old.c_str()));
    EXPECT_EQ(back.Size(), 1);
    EXPECT_EQ(back.Find(a.get())->value.real, 1.0);

    // A foreign tag empties the map and is refused.
    EXPECT_FALSE(back.ReadFromString("E703000000000000"));
    EXPECT_EQ(back.Size(), 0);
    back.Add(a.get(), one.get());
    EXPECT_FALSE(back.ReadFromString("9"));
    EXPECT_EQ(back.Size(), 0);
}

TEST_F(DsMap, OldestTextForm) {
    CDS_Map m;
    ASSERT_TRUE(m.ReadFromString("1:6B6579,3FF0000000000000"));
    Held key("key");
    ASSERT_NE(m.Find(key.get()), nullptr);
    EXPECT_EQ(m.Find(key.get())->value.real, 1.0);

    ASSERT_TRUE(m.ReadFromString("0:3FF0000000000000:4000000000000000"));
    Held one(1.0);
    ASSERT_NE(m.Find(one.get()), nullptr);
    EXPECT_EQ(m.Find(one.get())->value.real, 2.0);

    // Two entries, string values; malformed pieces read as far as they go.
    ASSERT_TRUE(m.ReadFromString("3:61:62,3:63:6"));
    EXPECT_EQ(m.Size(), 2);
    Held c("c");
    ASSERT_NE(m.Find(c.get()), nullptr);
    EXPECT_EQ(TextOf(&m.Find(c.get())->value), "");
    EXPECT_TRUE(m.ReadFromString("0:"));
    EXPECT_TRUE(m.ReadFromString("2:1122334455667788990011:zz"));
}
