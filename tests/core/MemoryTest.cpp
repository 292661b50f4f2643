#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/Bucket.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/StringBuilderCrt.h"

namespace {

// Collects console output in memory.
class CaptureConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text += buffer;
    }
    std::string text;
};

int ReportedTotal() {
    testing::internal::CaptureStdout();
    const int total = Memory_ReportTotal();
    testing::internal::GetCapturedStdout();
    return total;
}

bool AllZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

TEST(Memory, ZeroSizesGiveNull) {
    EXPECT_EQ(Memory_Alloc(0, __FILE__, __LINE__, true), nullptr);
    EXPECT_EQ(Memory_Realloc(nullptr, 0, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(Memory_AllocBlock(0xFFFFFFFFu, __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(Memory_AllocBlock(0xFFFFFFF0u, __FILE__, __LINE__, false), nullptr);
    Memory_Free(nullptr);
}

struct RValue16 {
    unsigned char bytes[16];
};

// A size computed from a count (count x element size) reaches the manager
// whole: one beyond 32 bits ends the process as out of memory, never cut to
// the small block of its low bits, into which the caller would then write
// the whole count; a growth beyond the largest block does the same.
TEST(MemoryDeathTest, SizesBeyond32BitsAreOutOfMemoryNotCutToTheirLowBits) {
    const uint32_t count = (1u << 28) + 4;  // 16-byte elements: 2^32 + 64 bytes
    EXPECT_EXIT(Memory_Alloc(count * sizeof(RValue16), __FILE__, __LINE__, false), testing::ExitedWithCode(255),
                "");
    EXPECT_EXIT(Memory_AllocSimple((uint64_t(1) << 32) + 8), testing::ExitedWithCode(255), "");
    void* p = Memory_Alloc(64, __FILE__, __LINE__, false);
    EXPECT_EXIT(Memory_ReallocArray(&p, count * sizeof(RValue16), __FILE__, __LINE__), testing::ExitedWithCode(255),
                "");
    EXPECT_EXIT(Memory_Realloc(p, 0xFFFFFFF8u, __FILE__, __LINE__), testing::ExitedWithCode(255), "");
    Memory_Free(p);
}

TEST(Memory, SizeClassesServeUpTo256AndExactly16384) {
    struct Case {
        uint32_t size;
        int elementSize;  // 0: a heap block
    };
    const Case cases[] = {{1, 8},     {8, 8},       {9, 16},     {16, 16},   {17, 32},   {32, 32},
                          {33, 64},   {64, 64},     {65, 128},   {128, 128}, {129, 256}, {256, 256},
                          {257, 0},   {16383, 0},   {16384, 16384}, {16385, 0}, {20000, 0}};
    for (const Case& c : cases) {
        void* p = Memory_Alloc(c.size, __FILE__, __LINE__, true);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllZero(p, c.size)) << c.size;
        CBucketBase* pool = Memory_FindPool(p);
        if (c.elementSize) {
            ASSERT_NE(pool, nullptr) << c.size;
            EXPECT_EQ(pool->GetElementSize(), c.elementSize);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % uint32_t(c.elementSize), 0u) << c.size;
            EXPECT_FALSE(Memory_IsHeapBlock(p));
        } else {
            EXPECT_EQ(pool, nullptr) << c.size;
            EXPECT_TRUE(Memory_IsHeapBlock(p));
        }
        Memory_Free(p);
    }
}

TEST(Memory, HeapBlocksCountTowardsTheTotal) {
    const int before = ReportedTotal();
    void* a = Memory_Alloc(257, __FILE__, __LINE__, false);
    void* b = Memory_Alloc(20000, __FILE__, __LINE__, false);
    void* pooled = Memory_Alloc(100, __FILE__, __LINE__, false);
    EXPECT_EQ(ReportedTotal(), before + 257 + 20000);
    Memory_Free(a);
    EXPECT_EQ(ReportedTotal(), before + 20000);
    Memory_Free(b);
    Memory_Free(pooled);
    EXPECT_EQ(ReportedTotal(), before);

    testing::internal::CaptureStdout();
    Memory_ReportTotal();
    const std::string line = testing::internal::GetCapturedStdout();
    char expected[96];
    std::snprintf(expected, sizeof expected, "Total memory used = %d(0x%08x) bytes\n", before, unsigned(before));
    EXPECT_EQ(line, expected);
}

TEST(Memory, ReallocNeverShrinksAndZeroesTheGrowth) {
    auto* small = static_cast<char*>(Memory_Alloc(10, __FILE__, __LINE__, false));
    EXPECT_EQ(Memory_Realloc(small, 16, __FILE__, __LINE__), small);
    EXPECT_EQ(Memory_Realloc(small, 0, __FILE__, __LINE__), small);
    std::memset(small, 'a', 16);
    auto* moved = static_cast<char*>(Memory_Realloc(small, 100, __FILE__, __LINE__));
    ASSERT_NE(moved, small);
    EXPECT_EQ(std::string(moved, 16), std::string(16, 'a'));
    EXPECT_TRUE(AllZero(moved + 16, 128 - 16));
    Memory_Free(moved);

    auto* heap = static_cast<unsigned char*>(Memory_Alloc(300, __FILE__, __LINE__, false));
    for (int i = 0; i < 300; ++i) heap[i] = static_cast<unsigned char>(i | 1);
    const int before = ReportedTotal();
    auto* grown = static_cast<unsigned char*>(Memory_Realloc(heap, 400, __FILE__, __LINE__));
    ASSERT_NE(grown, heap);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(grown[i], static_cast<unsigned char>(i | 1));
    EXPECT_TRUE(AllZero(grown + 300, 100));
    EXPECT_EQ(ReportedTotal(), before - 300 + 400);

    void* p = nullptr;
    EXPECT_EQ(Memory_ReallocArray(&p, 24, __FILE__, __LINE__), p);
    EXPECT_TRUE(AllZero(p, 24));
    Memory_Free(p);
    Memory_Free(grown);
}

TEST(Memory, ForeignStandardHeapBlocksGoBackToTheStandardHeap) {
    char* text = static_cast<char*>(std::malloc(40));
    std::strcpy(text, "made on the standard heap");
    EXPECT_FALSE(Memory_IsHeapBlock(text));
    EXPECT_EQ(Memory_FindPool(text), nullptr);
    Memory_Free(text);  // AddressSanitizer reports a leak or a bad free otherwise
    EXPECT_FALSE(Memory_IsHeapBlock(nullptr));
}

TEST(MemoryDeathTest, ReallocOfAForeignBlockStops) {
    char* foreign = static_cast<char*>(std::malloc(32));
    EXPECT_DEATH(Memory_Realloc(foreign, 64, __FILE__, __LINE__), "");
    std::free(foreign);
}

TEST(MemoryDeathTest, OutOfMemoryShowsTheBoxAndExitsWithMinusOne) {
    Memory_SetOutOfMemoryBox([](const char* text, const char* caption) { std::fprintf(stderr, "box:%s|%s\n", text, caption); });
    EXPECT_EXIT(Platform_OutOfMemoryHandler(123), testing::ExitedWithCode(255), "box:Out of Memory!\\|Fatal Memory Error");
    Memory_SetOutOfMemoryBox(nullptr);
}

#if defined(MARROWEN_SANITIZE)
TEST(MemoryDeathTest, UseAfterFreeInAPoolIsCaught) {
    auto* p = static_cast<volatile char*>(Memory_Alloc(48, __FILE__, __LINE__, true));
    Memory_Free(const_cast<char*>(p));
    EXPECT_DEATH(p[8] = 1, "use-after-poison");
}

TEST(MemoryDeathTest, DoubleFreeInAPoolIsCaught) {
    void* p = Memory_Alloc(24, __FILE__, __LINE__, false);
    Memory_Free(p);
    EXPECT_DEATH(Memory_Free(p), "freed while already free");
}
#endif

TEST(Memory, BlockTableAnswersForTheOpenRangeOfABlock) {
    // A block of a made-up pool, registered for good: the table never
    // forgets a block, so the storage stays allocated too.
    static CBucket<64, 524288, 0> pool;
    const size_t bytes = 300000;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    CBucketBase* owner = &pool;
    std::memcpy(block + 8, &owner, sizeof owner);
    Memory_RegisterBlock(block, block + bytes - 1);

    EXPECT_EQ(Memory_FindPool(block - 1), nullptr);
    EXPECT_EQ(Memory_FindPool(block), nullptr);
    EXPECT_EQ(Memory_FindPool(block + 1), &pool);
    EXPECT_EQ(Memory_FindPool(block + bytes / 2), &pool);
    EXPECT_EQ(Memory_FindPool(block + bytes - 1), &pool);
    EXPECT_EQ(Memory_FindPool(block + bytes), nullptr);
}

TEST(Bucket, BlockLayoutAndOrderOfHandingOut) {
    CBucket<8, 131072, 0> pool;
    void* first = pool.Alloc(false);
    auto* block = static_cast<unsigned char*>(pool.blockList);
    ASSERT_NE(block, nullptr);
    const uintptr_t lowest = (reinterpret_cast<uintptr_t>(block) + 16 + 8) & ~uintptr_t(7);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first), lowest + (16383 - 1) * 8u) << "highest element first";
    EXPECT_EQ(pool.freeCount, 16382);
    EXPECT_EQ(pool.inUse, 1);

    std::vector<void*> all = {first};
    for (int i = 1; i < 16383; ++i) all.push_back(pool.Alloc(i % 2 == 0));
    EXPECT_EQ(pool.blockList, block) << "16383 elements from one block";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(all.back()), lowest);
    void* next = pool.Alloc(false);
    EXPECT_NE(pool.blockList, block);
    EXPECT_EQ(pool.Owns(next), pool.blockList);
    EXPECT_EQ(pool.Owns(first), block);

    int local = 0;
    EXPECT_FALSE(pool.Free(&local));
    EXPECT_TRUE(pool.Free(next));
    for (void* p : all) EXPECT_TRUE(pool.Free(p));
    EXPECT_EQ(pool.inUse, 0);
    pool.Validate();

    // Private pools give their blocks back only when the owner frees them.
    for (void* b = pool.blockList; b;) {
        void* n = CBucket<8, 131072, 0>::NextBlock(b);
        std::free(b);
        b = n;
    }
    pool.Reset();
}

TEST(Bucket, FreshBlocksAreFilledWithX) {
    CBucket<256, 1048576, 0> pool;
    auto* e = static_cast<unsigned char*>(pool.Alloc(false));
    for (int i = 8; i < 256; ++i) ASSERT_EQ(e[i], 0x78);  // the first 8 held the free-list link
    EXPECT_TRUE(AllZero(pool.Alloc(true), 256));
    std::free(pool.blockList);
}

TEST(Memory, ThreadsShareThePools) {
    constexpr int THREADS = 8, ROUNDS = 200, BLOCKS = 64;
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &bad] {
            for (int r = 0; r < ROUNDS; ++r) {
                uint32_t* blocks[BLOCKS];
                for (int i = 0; i < BLOCKS; ++i) {
                    const uint32_t size = 4u + uint32_t((i * 37 + r) % 300);
                    blocks[i] = static_cast<uint32_t*>(Memory_Alloc(size, __FILE__, __LINE__, false));
                    blocks[i][0] = uint32_t(t * 1000000 + i);
                }
                for (int i = 0; i < BLOCKS; ++i) {
                    if (blocks[i][0] != uint32_t(t * 1000000 + i)) ++bad;
                    Memory_Free(blocks[i]);
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(Memory, LeakReportListsLiveBlocksWithTheirTags) {
    const uint64_t mark = Memory_TrackBegin();
    void* kept = Memory_Alloc(40, "Files/Test/Kept", 12, false);
    void* freed = Memory_Alloc(4000, "Files/Test/Freed", 34, false);
    void* moved = Memory_Alloc(8, "Files/Test/Moved", 56, false);
    moved = Memory_Realloc(moved, 100, "Files/Test/Grown", 78);
    Memory_Free(freed);
    CaptureConsole report;
    EXPECT_EQ(Memory_TrackEnd(mark, &report), 2);
    EXPECT_NE(report.text.find("Files/Test/Kept(12): 40 bytes at "), std::string::npos) << report.text;
    EXPECT_NE(report.text.find("Files/Test/Grown(78): 100 bytes at "), std::string::npos) << report.text;
    EXPECT_EQ(report.text.find("Freed"), std::string::npos);
    EXPECT_EQ(report.text.find("Moved"), std::string::npos);
    Memory_Free(kept);
    Memory_Free(moved);

    // Blocks from before the mark are not this scope's leaks.
    void* older = Memory_Alloc(16, __FILE__, __LINE__, false);
    const uint64_t outer = Memory_TrackBegin();
    void* early = Memory_Alloc(16, __FILE__, __LINE__, false);
    const uint64_t inner = Memory_TrackBegin();
    EXPECT_EQ(Memory_TrackEnd(inner, nullptr), 0);
    EXPECT_EQ(Memory_TrackEnd(outer, nullptr), 1);
    Memory_Free(early);
    Memory_Free(older);
}

TEST(Memory, CapturedCallStackIsNumberedToTheOutermostFrame) {
    char* text = Memory_CaptureCallStack();
    ASSERT_NE(text, nullptr);
    const std::string stack = text;
    Memory_Free(text);  // a standard-heap text
    // Lines "%i: %s - 0x%X\r\n", numbers falling to 0.
    std::vector<int> numbers;
    size_t at = 0;
    while (at < stack.size()) {
        const size_t end = stack.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << stack;
        const std::string line = stack.substr(at, end - at);
        numbers.push_back(std::atoi(line.c_str()));
        EXPECT_NE(line.find(": "), std::string::npos) << line;
        EXPECT_NE(line.find(" - 0x"), std::string::npos) << line;
        at = end + 2;
    }
    ASSERT_GE(numbers.size(), 3u);
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], int(numbers.size() - 1 - i));
    EXPECT_NE(stack.find("__libc_start"), std::string::npos) << stack;
}

TEST(StringBuilderCrt, GrowsByHalfAndFormatsLongTexts) {
    StringBuilder b = {nullptr, 0, 0};
    StringBuilder_GrowCrt(&b, 10);
    EXPECT_EQ(b.capacity, 15);
    StringBuilder_PrintfCrt(&b, "%d-%s", 42, "x");
    EXPECT_STREQ(b.text, "42-x");
    const std::string longText(5000, 'q');
    StringBuilder_PrintfCrt(&b, "[%s]", longText.c_str());
    EXPECT_EQ(b.length, 4 + 5002);
    EXPECT_EQ(std::string(b.text), "42-x[" + longText + "]");
    EXPECT_GT(b.capacity, b.length);
    StringBuilder_FreeCrt(&b);
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length, 0);
}

}  // namespace
