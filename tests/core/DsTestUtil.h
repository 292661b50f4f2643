// Helpers of the container tests: values that release themselves, and a
// fixture that leaves every container table empty after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/DsCommon.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/String.h"

// A value owned by the test.
class Held {
public:
    Held() : v_(Value_Undefined()) {}
    explicit Held(double d) : v_(Value_Real(d)) {}
    explicit Held(const char* text) : v_(Value_Undefined()) { Value_SetString(&v_, text); }
    explicit Held(const RValue& v) : v_(Value_Undefined()) { Value_Assign(&v_, &v); }
    ~Held() { Value_Release(&v_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    RValue* get() { return &v_; }
    const RValue* get() const { return &v_; }
    RValue* operator->() { return &v_; }

private:
    RValue v_;
};

inline std::string TextOf(const RValue* v) {
    return v && Value_Kind(v) == VALUE_STRING && v->str && v->str->text ? v->str->text : "<not a string>";
}

// Takes a container text and frees it.
inline std::string Taken(char* text) {
    std::string s = text ? text : "";
    if (text) Memory_Free(text);
    return s;
}

class DsTest : public ::testing::Test {
protected:
    void TearDown() override {
        DS_DestroyAll();
        DS_SetPrecision(1e-8);
    }
    static int32_t NewList() {
        const int32_t id = DS_ReserveIndex(&g_DsListTable);
        g_DsListTable.items[id] = new CDS_List();
        return id;
    }
    static int32_t NewMap() {
        DsLockGuard lock;
        const int32_t id = DS_MapReserveIndex();
        g_DsMapTable.items[id] = new CDS_Map();
        return id;
    }
    static RValue Marked(int32_t id, uint32_t mark) {
        RValue v = Value_Real(id);
        v.kind |= mark;
        return v;
    }
};
