#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/DsTestUtil.h"

namespace {

class DsList : public DsTest {};

std::vector<double> Reals(CDS_List& l) {
    std::vector<double> out;
    for (int32_t i = 0; i < l.count; ++i) out.push_back(l.items[i].real);
    return out;
}

}  // namespace

TEST_F(DsList, AddGrowsBy16ThenByAnEighth) {
    CDS_List l;
    Held one(1.0);
    std::vector<int32_t> capacities;
    for (int i = 0; i < 144; ++i) {
        l.Add(one.get());
        if (capacities.empty() || capacities.back() != l.capacity) capacities.push_back(l.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144}));
    l.Add(one.get());
    EXPECT_EQ(l.capacity, 162);
}

TEST_F(DsList, InsertSetReplaceDeleteBounds) {
    CDS_List l;
    Held a(1.0), b(2.0), c(3.0);
    l.Insert(0, a.get());
    l.Insert(1, b.get());  // at the count: appends
    l.Insert(3, c.get());  // beyond it: nothing
    l.Insert(-1, c.get());
    EXPECT_EQ(Reals(l), (std::vector<double>{1, 2}));
    l.Replace(2, c.get());
    l.Delete(5);
    EXPECT_EQ(l.count, 2);

    CDS_List s;
    s.Set(5, a.get());
    EXPECT_EQ(s.count, 6);
    EXPECT_EQ(s.capacity, 22);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.items[i].kind, uint32_t(VALUE_REAL));
    Held out;
    s.Set(5, b.get(), out.get());
    EXPECT_EQ(out->real, 1.0);
    s.Set(-1, b.get());
    EXPECT_EQ(s.count, 6);
}

TEST_F(DsList, VacatedSlotsReadAsTheirHistorySays) {
    CDS_List l;
    Held v("text"), one(1.0);
    for (int i = 0; i < 10; ++i) l.Add(v.get());
    l.Clear();
    l.Set(3, one.get());
    EXPECT_EQ(l.count, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value_Kind(&l.items[i]), uint32_t(VALUE_UNDEFINED)) << i;

    // A delete leaves real 0 behind, whatever the element held.
    CDS_List d;
    d.Add(one.get());
    d.Add(v.get());
    d.Delete(1);
    d.Set(2, one.get());
    EXPECT_EQ(d.items[1].kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(d.items[1].real, 0.0);
}

TEST_F(DsList, ElementsShareStringsByReference) {
    Held s("shared");
    {
        CDS_List l;
        l.Add(s.get());
        l.Add(s.get());
        EXPECT_EQ(s->str->refCount, 3);
        l.Delete(0);
        EXPECT_EQ(s->str->refCount, 2);
    }
    EXPECT_EQ(s->str->refCount, 1);
}

TEST_F(DsList, SortKeepsOrFlipsRunsOfEqualElements) {
    // Tag each element with a string so that equal keys can be told apart:
    // the key is compared, the flag says which one it was.
    CDS_List l;
    Held first(1.0), two(2.0), second(1.0);
    second->real = 1.0 + 1e-9;  // equal to the first within the precision
    l.Add(first.get());
    l.Add(two.get());
    l.Add(second.get());
    l.Sort(true);
    EXPECT_EQ(Reals(l), (std::vector<double>{1.0, 1.0 + 1e-9, 2.0}));
    l.Sort(false);
    EXPECT_EQ(Reals(l), (std::vector<double>{2.0, 1.0 + 1e-9, 1.0}));

    DS_SetPrecision(0.1);
    CDS_List p;
    Held x(1.05), y(1.0);
    p.Add(x.get());
    p.Add(y.get());
    p.Sort(true);
    EXPECT_EQ(Reals(p), (std::vector<double>{1.05, 1.0}));
}

TEST_F(DsList, LongListsSortLikeTheInsertionSort) {
    // Above the insertion-sort limit the list must come out as the defining
    // insertion sort leaves it, runs of equal elements included.
    auto insertionSort = [](std::vector<double> v, bool ascending) {
        auto cmp = [](double a, double b) { return std::abs(a - b) <= 1e-8 ? 0 : a < b ? -1 : 1; };
        for (size_t i = 1; i < v.size(); ++i)
            for (size_t n = i; n > 0; --n) {
                const int r = cmp(v[n - 1], v[n]);
                if (ascending ? r <= 0 : r > 0) break;
                std::swap(v[n - 1], v[n]);
            }
        return v;
    };
    std::vector<double> values;
    for (int i = 0; i < 300; ++i) values.push_back(double((i * 37) % 11) + (i % 3) * 1e-9);
    for (bool ascending : {true, false}) {
        CDS_List l;
        for (double d : values) {
            Held v(d);
            l.Add(v.get());
        }
        l.Sort(ascending);
        EXPECT_EQ(Reals(l), insertionSort(values, ascending)) << ascending;
    }
}

TEST_F(DsList, FindIndexUsesThePrecision) {
    CDS_List l;
    Held a(1.0), b(5.0), probe(1.4);
    l.Add(b.get());
    l.Add(a.get());
    l.Add(a.get());
    EXPECT_EQ(l.FindIndex(a.get()), 1);
    EXPECT_EQ(l.FindIndex(probe.get()), -1);
    DS_SetPrecision(-0.5);
    EXPECT_EQ(g_DsPrecision, 0.5);
    EXPECT_EQ(l.FindIndex(probe.get()), 1);
}

TEST_F(DsList, ShuffleKeepsTheElements) {
    CDS_List l;
    for (int i = 0; i < 50; ++i) {
        Held v{double(i)};
        l.Add(v.get());
    }
    l.Shuffle();
    std::vector<double> got = Reals(l);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(got[size_t(i)], double(i));
    CDS_List empty;
    empty.Shuffle();
    EXPECT_EQ(empty.count, 0);
}

TEST_F(DsList, ClearDestroysMarkedContainersButDeleteDoesNot) {
    const int32_t outer = NewList();
    const int32_t inner = NewMap();
    const int32_t innerList = NewList();
    // The nested map owns a list of its own.
    RValue markedList = Marked(innerList, DS_MARK_LIST);
    Held key("k");
    DS_MapAt(inner)->Add(key.get(), &markedList);

    RValue markedMap = Marked(inner, DS_MARK_MAP);
    DS_ListAt(outer)->Add(&markedMap);
    DS_ListAt(outer)->Delete(0);
    EXPECT_NE(DS_MapAt(inner), nullptr);

    DS_ListAt(outer)->Add(&markedMap);
    CDS_List copy;
    copy.Copy(DS_ListAt(outer));
    DS_ListAt(outer)->Clear();
    EXPECT_EQ(DS_MapAt(inner), nullptr);
    EXPECT_EQ(DS_ListAt(innerList), nullptr);
    // The copy still names the destroyed map.
    EXPECT_EQ(copy.items[0].kind, DS_MARK_MAP);
    copy.items[0].kind = VALUE_REAL;  // nothing left to destroy
}

TEST_F(DsList, ContainersMarkedInsideThemselvesEnd) {
    const int32_t self = NewList();
    RValue mark = Marked(self, DS_MARK_LIST);
    DS_ListAt(self)->Add(&mark);
    DS_ListAt(self)->Clear();  // the list survives its own clear
    ASSERT_NE(DS_ListAt(self), nullptr);
    EXPECT_EQ(DS_ListAt(self)->count, 0);

    // A cycle of two lists: destroying one destroys the other once.
    const int32_t a = NewList(), b = NewList();
    RValue toB = Marked(b, DS_MARK_LIST), toA = Marked(a, DS_MARK_LIST);
    DS_ListAt(a)->Add(&toB);
    DS_ListAt(b)->Add(&toA);
    DS_DestroyListAt(a);
    EXPECT_EQ(DS_ListAt(a), nullptr);
    EXPECT_EQ(DS_ListAt(b), nullptr);
}

TEST_F(DsList, CopyOfNothingClearsAndOfItselfChangesNothing) {
    CDS_List l;
    Held v(3.0);
    l.Add(v.get());
    l.Copy(&l);
    EXPECT_EQ(l.count, 1);
    l.Copy(nullptr);
    EXPECT_EQ(l.count, 0);
}

TEST_F(DsList, TextFormRoundTrips) {
    CDS_List l;
    EXPECT_EQ(Taken(l.WriteToString()), "2E01000000000000");
    EXPECT_TRUE(l.ReadFromString("2E01000000000000", false));
    EXPECT_EQ(l.count, 0);

    Held one(1.0), ab("ab");
    l.Add(one.get());
    l.Add(ab.get());
    const std::string text = Taken(l.WriteToString());
    EXPECT_EQ(text, "2E0100000200000000000000000000000000F03F01000000020000006162");
    CDS_List back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back.items[0].real, 1.0);
    EXPECT_EQ(TextOf(&back.items[1]), "ab");

    // A queue's text is not a list's.
    EXPECT_FALSE(back.ReadFromString("CA000000000000000000000000000000", false));
    EXPECT_EQ(back.count, 2);
}
