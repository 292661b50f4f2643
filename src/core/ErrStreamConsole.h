// A console that collects everything written to it in memory; the error
// report is assembled in two of them (the call stack and the framed report).
#pragma once

#include <cstdint>

#include "core/Console.h"

class TErrStreamConsole final : public tagIConsole {
public:
    static constexpr uint32_t INITIAL_CAPACITY = 102400;

    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;

    // Appends the formatted text (each call cut to 16383 bytes); when the text
    // would no longer fit, the block grows by the formatted length plus 1024.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    uint32_t capacity;
    char* text;  // NUL-terminated, a memory-manager block of `capacity` bytes
};
