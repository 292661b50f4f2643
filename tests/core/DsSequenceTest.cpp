// Stacks, queues and priority queues.
#include <cstring>
#include <string>

#include "core/DsPriority.h"
#include "core/DsQueue.h"
#include "core/DsStack.h"
#include "core/DsTestUtil.h"

namespace {

class DsSequence : public DsTest {};

}  // namespace

TEST_F(DsSequence, StackPushPopAndText) {
    CDS_Stack s;
    EXPECT_EQ(s.Pop(), nullptr);
    EXPECT_EQ(s.count, 0);
    for (int i = 1; i <= 17; ++i) {
        Held v{double(i)};
        s.Push(v.get());
    }
    EXPECT_EQ(s.capacity, 32);
    EXPECT_EQ(s.Top()->real, 17.0);
    EXPECT_EQ(s.Pop()->real, 17.0);
    EXPECT_EQ(s.Size(), 16);

    CDS_Stack one;
    Held v(1.0);
    one.Push(v.get());
    const std::string text = Taken(one.WriteToString());
    EXPECT_EQ(text, "660000000100000000000000000000000000F03F");
    CDS_Stack back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(back.Pop()->real, 1.0);
    EXPECT_FALSE(back.ReadFromString("2E01000000000000", false));

    CDS_Stack copy;
    copy.Copy(&s);
    EXPECT_EQ(copy.Size(), 16);
    EXPECT_EQ(copy.Top()->real, 16.0);
    copy.Copy(&copy);
    EXPECT_EQ(copy.Size(), 16);
}

TEST_F(DsSequence, QueueTextKeepsEverySlot) {
    CDS_Queue q;
    for (double d : {1.0, 2.0, 3.0}) {
        Held v(d);
        q.Enqueue(v.get());
    }
    EXPECT_EQ(q.Dequeue()->real, 1.0);
    EXPECT_EQ(q.head, 1);
    EXPECT_EQ(q.tail, 3);
    EXPECT_EQ(q.capacity, 16);
    const std::string text = Taken(q.WriteToString());
    std::string want = "CA000000030000000100000010000000";
    for (double d : {1.0, 2.0, 3.0}) {
        char part[25];
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        std::snprintf(part, sizeof part, "00000000%016llX",
                      static_cast<unsigned long long>(__builtin_bswap64(bits)));
        want += part;
    }
    for (int i = 0; i < 13; ++i) want += "000000000000000000000000";
    EXPECT_EQ(text, want);

    CDS_Queue back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(back.Size(), 2);
    EXPECT_EQ(back.Head()->real, 2.0);
    EXPECT_EQ(back.Tail()->real, 3.0);

    back.Clear();
    EXPECT_EQ(Taken(back.WriteToString()), "CA000000000000000000000000000000");
    // Head and tail outside the slots are refused.
    EXPECT_FALSE(back.ReadFromString("CA000000050000000100000000000000", false));
}

TEST_F(DsSequence, QueueCompactsOncePastHalf) {
    CDS_Queue q;
    for (int i = 1; i <= 40; ++i) {
        Held v{double(i)};
        q.Enqueue(v.get());
    }
    for (int i = 1; i <= 17; ++i) EXPECT_EQ(q.Dequeue()->real, double(i));
    EXPECT_EQ(q.head, 17);  // 17 <= 40 / 2: not yet
    for (int i = 18; i <= 20; ++i) q.Dequeue();
    EXPECT_EQ(q.head, 20);
    EXPECT_EQ(q.Dequeue()->real, 21.0);  // still the 21st after the move
    EXPECT_EQ(q.head, 0);
    EXPECT_EQ(q.tail, 19);
    EXPECT_EQ(q.Head()->real, 22.0);
    EXPECT_EQ(q.Size(), 19);
}

TEST_F(DsSequence, PriorityTakesTheFirstOfEqualsAndRefillsFromTheEnd) {
    CDS_Priority p;
    Held a("a"), b("b"), c("c"), one(1.0);
    p.Add(a.get(), one.get());
    p.Add(b.get(), one.get());
    p.Add(c.get(), one.get());
    Held out;
    p.DeleteMin(out.get());
    EXPECT_EQ(TextOf(out.get()), "a");
    p.DeleteMin(out.get());
    EXPECT_EQ(TextOf(out.get()), "c");
    p.DeleteMin(out.get());
    EXPECT_EQ(TextOf(out.get()), "b");
    p.DeleteMin(out.get());
    EXPECT_EQ(out->kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(out->real, 0.0);
    EXPECT_EQ(p.FindMin(), nullptr);
}

TEST_F(DsSequence, PrioritySearches) {
    CDS_Priority p;
    Held x("x"), y("y"), z("z"), two(2.0), five(5.0);
    p.Add(x.get(), two.get());
    p.Add(y.get(), five.get());
    p.Add(z.get(), five.get());
    EXPECT_EQ(TextOf(p.FindMax()), "y");
    EXPECT_EQ(p.FindPriority(z.get())->real, 5.0);
    Held absent("w");
    EXPECT_EQ(p.FindPriority(absent.get()), nullptr);
    p.ChangePriority(absent.get(), two.get());  // nothing
    p.DeleteValue(absent.get());
    EXPECT_EQ(p.Size(), 3);

    // A string priority orders after a real one.
    CDS_Priority mixed;
    Held sa("a"), r("real"), s("string");
    mixed.Add(s.get(), sa.get());
    mixed.Add(r.get(), two.get());
    EXPECT_EQ(TextOf(mixed.FindMin()), "real");

    // Only the first of two equal values changes.
    CDS_Priority twice;
    twice.Add(x.get(), two.get());
    twice.Add(x.get(), two.get());
    twice.ChangePriority(x.get(), five.get());
    EXPECT_EQ(twice.priorities[0].real, 5.0);
    EXPECT_EQ(twice.priorities[1].real, 2.0);
    twice.DeleteValue(x.get());
    EXPECT_EQ(twice.Size(), 1);
    EXPECT_EQ(twice.priorities[0].real, 2.0);
}

TEST_F(DsSequence, PriorityText) {
    CDS_Priority p;
    Held v("v"), pr(3.0);
    p.Add(v.get(), pr.get());
    const std::string text = Taken(p.WriteToString());
    CDS_Priority back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(TextOf(back.FindMax()), "v");
    EXPECT_EQ(back.priorities[0].real, 3.0);
    EXPECT_FALSE(back.ReadFromString("F6010000FFFFFF7F", false));
    EXPECT_EQ(back.Size(), 1);
}

TEST_F(DsSequence, CopiesTakeEverySlotAndReleaseWhatTheSourceLacks) {
    Held text("held");
    const int32_t before = text->str->refCount;

    // A queue copy keeps tail, head and capacity, dequeued slots included;
    // the destination's slots beyond the source's capacity let go.
    CDS_Queue big;
    for (int i = 0; i < 20; ++i) big.Enqueue(text.get());
    CDS_Queue small;
    for (double d : {1.0, 2.0, 3.0}) {
        Held v(d);
        small.Enqueue(v.get());
    }
    small.Dequeue();
    big.Copy(&small);
    EXPECT_EQ(big.head, 1);
    EXPECT_EQ(big.tail, 3);
    EXPECT_EQ(big.capacity, 16);
    EXPECT_EQ(big.items[0].real, 1.0);
    EXPECT_EQ(big.Head()->real, 2.0);
    EXPECT_EQ(text->str->refCount, before);

    // A priority copy takes both arrays.
    CDS_Priority p;
    Held a("a"), one(1.0), two(2.0);
    p.Add(a.get(), two.get());
    p.Add(text.get(), one.get());
    CDS_Priority q;
    q.Copy(&p);
    EXPECT_EQ(q.Size(), 2);
    EXPECT_EQ(TextOf(q.FindMin()), "held");
    EXPECT_EQ(q.FindPriority(a.get())->real, 2.0);
    EXPECT_EQ(text->str->refCount, before + 2);
    q.Copy(nullptr);
    EXPECT_EQ(q.Size(), 0);
    EXPECT_EQ(text->str->refCount, before + 1);
}
