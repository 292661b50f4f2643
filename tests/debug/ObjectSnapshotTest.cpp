// The debugger's view of a script object in JavaScript mode: every own
// property (enumerable or not, internal names included), then the elements
// of an Array, as the for-in walk gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "core/ObjectContext.h"
#include "core/Stream.h"
#include "debug/DebugPackets.h"
#include "debug/DebugSnapshots.h"
#include "debug/DebugWire.h"
#include "js/JsObject.h"
#include "support/JsMode.h"

namespace {

class ObjectSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override { JsMode_Start(); }
    void TearDown() override { JsMode_Stop(); }
    // The names the snapshot lists, in order.
    static std::vector<std::string> Names(ZVObjectBase* o) {
        CStream* s = Stream_New(256);
        Debug_WriteObjectProperties(s, o, true);
        Stream_SetPosition(s, 0);
        std::vector<std::string> names;
        const uint32_t count = Wire_ReadU32(s);
        for (uint32_t i = 0; i < count; ++i) {
            char* name = Debug_ReadString(s);
            names.push_back(name ? name : "");
            Memory_Free(name);
            const uint32_t kind = Wire_ReadU32(s) & 0x0FFFFFFF;
            switch (kind) {
                case VALUE_REAL: case VALUE_BOOL: case VALUE_INT64: case VALUE_ARRAY: case VALUE_PTR: case VALUE_OBJECT:
                    Wire_ReadU64(s);
                    break;
                case VALUE_STRING: Memory_Free(Debug_ReadString(s)); break;
                case VALUE_INT32: Wire_ReadU32(s); break;
                default: break;
            }
        }
        Stream_Delete(s);
        return names;
    }
};

TEST_F(ObjectSnapshotTest, EveryOwnPropertyThenTheElements) {
    RValue holder;
    ZVObjectBase* o = JS_NewObject(&holder);
    {
        ZVObjectContextScope context(o);
        o->AddRealProperty("shown", 1, PROPERTY_ENUMERABLE);
        o->AddRealProperty("hidden", 2, 0);
        o->AddRealProperty("[[Internal]]", 3, 0);
    }
    const std::vector<std::string> names = Names(o);
    for (const char* n : {"shown", "hidden", "[[Internal]]"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;

    RValue arrayHolder;
    ZVObjectBase* a = JS_NewArray(&arrayHolder, 0);
    const RValue x = Value_Real(7);
    JS_Array_Put(a, &x, "0");
    JS_Array_Put(a, &x, "1");
    const std::vector<std::string> elements = Names(a);
    ASSERT_GE(elements.size(), 2u);
    EXPECT_EQ(elements[elements.size() - 2], "0");
    EXPECT_EQ(elements.back(), "1");
}

}  // namespace
