// Calling built-ins by name the way compiled code does (by index through
// the table), with the families of this area registered for each test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/RValue.h"
#include "support/ErrorCapture.h"

class CInstance;

// A value that releases what it holds when it goes.
struct Held {
    RValue v;
    Held();
    explicit Held(double d);
    explicit Held(int i) : Held(static_cast<double>(i)) {}
    explicit Held(const char* text);
    Held(const Held& other);
    Held& operator=(const Held& other);
    ~Held();
    double Real() const;
    std::string Text() const;
    uint32_t Kind() const { return Value_Kind(&v); }
};

class BuiltinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls the registered built-in with these arguments.
    Held Call(const char* name, std::initializer_list<Held> args = {}, CInstance* self = nullptr,
              CInstance* other = nullptr);
    double Real(const char* name, std::initializer_list<Held> args = {}, CInstance* self = nullptr,
                CInstance* other = nullptr) {
        return Call(name, args, self, other).Real();
    }

    ErrorCapture errors;
};
