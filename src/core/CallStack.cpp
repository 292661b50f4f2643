#include "core/Memory.h"

#include <cstring>

#include "core/StringBuilderCrt.h"
#include "platform/NativeStack.h"

char* Memory_CaptureCallStack() {
    constexpr int MAX_FRAMES = 100;
    void* frames[MAX_FRAMES];
    const int n = Platform_CaptureStack(frames, MAX_FRAMES);
    if (n <= 1) return nullptr;

    StringBuilder text = {nullptr, 0, 0};
    for (int i = 1; i < n; ++i) {
        char name[256];
        uintptr_t start;
        Platform_DescribeAddress(frames[i], name, sizeof name, &start);
        StringBuilder_PrintfCrt(&text, "%i: %s - 0x%0X\r\n", n - i - 1, name, static_cast<unsigned>(start & 0xFFFFFFFFu));
    }
    auto* copy = static_cast<char*>(Memory_CrtAlloc(size_t(text.length) + 1));
    std::memcpy(copy, text.text, size_t(text.length) + 1);
    StringBuilder_FreeCrt(&text);
    return copy;
}
