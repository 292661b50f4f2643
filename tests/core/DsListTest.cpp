#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <random>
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

namespace {
// The defining insertion sort, written out on plain values, as the
// reference the list's own sort must match element for element.
std::vector<const RValue*> ReferenceSort(std::vector<const RValue*> v, bool ascending) {
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t n = i; n > 0; --n) {
            const int r = Value_Compare(v[n - 1], v[n], g_DsPrecision);
            if (ascending ? r <= 0 : r > 0) break;
            std::swap(v[n - 1], v[n]);
        }
    return v;
}

// Sorts a list of the values and compares the result with the reference by
// identity (each value a distinct string or real record, told apart by its
// position in the input).
void ExpectSortsLikeTheInsertionSort(const std::vector<RValue>& values, bool ascending) {
    CDS_List l;
    for (const RValue& v : values) l.Add(&v);
    l.Sort(ascending);
    std::vector<const RValue*> input;
    for (const RValue& v : values) input.push_back(&v);
    const std::vector<const RValue*> expected = ReferenceSort(input, ascending);
    ASSERT_EQ(l.count, int32_t(values.size()));
    int differ = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const RValue& got = l.items[i];
        const RValue& want = *expected[i];
        const bool same = Value_Kind(&got) == Value_Kind(&want) &&
                          (Value_Kind(&got) == VALUE_STRING ? got.str == want.str
                                                            : std::memcmp(&got.i64, &want.i64, 8) == 0);
        differ += same ? 0 : 1;
    }
    EXPECT_EQ(differ, 0) << values.size() << " elements, " << (ascending ? "ascending" : "descending");
}
}  // namespace

// With a precision that makes values equal in chains (a equals b, b equals
// c, a below c) no other sort gives the insertion sort's order; lists of
// every length must still come out in exactly that order.
TEST_F(DsList, SortGivesTheInsertionSortsOrderWithPrecisionTies) {
    std::mt19937 random(1234);
    for (double precision : {0.1, 0.5, 1e-8, 0.0}) {
        DS_SetPrecision(precision);
        for (int round = 0; round < 40; ++round) {
            const int count = 60 + int(random() % 140);
            std::vector<RValue> values;
            for (int i = 0; i < count; ++i) {
                // Values a few hundredths apart, with repeats: chains of ties.
                const int step = int(random() % 60);
                values.push_back(Value_Real(round % 2 ? step * 0.03 : std::floor(step / 6.0) * 7));
            }
            for (bool ascending : {true, false}) ExpectSortsLikeTheInsertionSort(values, ascending);
        }
    }
    // The measured case: 65 values at precision 0.1.
    DS_SetPrecision(0.1);
    std::vector<RValue> measured;
    for (int i = 0; i < 65; ++i) measured.push_back(Value_Real((i * 7 % 65) * 0.05));
    for (bool ascending : {true, false}) ExpectSortsLikeTheInsertionSort(measured, ascending);
}

// Mixed kinds, NaN and strings have no consistent order under the value
// comparison: their lists too come out as the insertion sort leaves them.
TEST_F(DsList, SortOfMixedKindsFollowsTheInsertionSort) {
    std::mt19937 random(99);
    std::deque<Held> texts;
    for (int i = 0; i < 8; ++i) texts.emplace_back(std::string(1, char('a' + i % 4)).c_str());
    for (int round = 0; round < 30; ++round) {
        std::vector<RValue> values;
        for (int i = 0; i < 100; ++i) {
            switch (random() % 5) {
                case 0: values.push_back(*texts[random() % texts.size()].get()); break;
                case 1: values.push_back(Value_Real(std::nan(""))); break;
                case 2: values.push_back(Value_Undefined()); break;
                default: values.push_back(Value_Real(double(random() % 10))); break;
            }
        }
        for (bool ascending : {true, false}) ExpectSortsLikeTheInsertionSort(values, ascending);
    }
    // Strings alone are consistently ordered: the long-list path.
    std::vector<RValue> words;
    for (int i = 0; i < 200; ++i) words.push_back(*texts[random() % texts.size()].get());
    for (bool ascending : {true, false}) ExpectSortsLikeTheInsertionSort(words, ascending);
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
