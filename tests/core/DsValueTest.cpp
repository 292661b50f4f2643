// The text form of one value, and how container texts choose its layout.
#include <string>

#include "core/Array.h"
#include "core/DsList.h"
#include "core/DsTestUtil.h"
#include "core/Stream.h"
#include "core/ValueTestUtil.h"
#include "support/ConsoleCapture.h"

namespace {

class DsValue : public DsTest {};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
    return out;
}
std::string I32(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string F64(double v) {
    return std::string(reinterpret_cast<const char*>(&v), 8);
}

// One value written and read back through a list text.
void RoundTrip(const RValue* in, RValue* out) {
    CDS_List l;
    l.Add(in);
    const std::string text = Taken(l.WriteToString());
    CDS_List back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    ASSERT_EQ(back.count, 1);
    Value_Assign(out, &back.items[0]);
}

}  // namespace

TEST_F(DsValue, KindsRoundTrip) {
    RValue cases[] = {Bool(1.0),
                      Int32(-7),
                      Int64(int64_t(1) << 40),
                      Value_Undefined(),
                      Ptr(reinterpret_cast<void*>(0x1234)),
                      Value_Real(-2.5)};
    for (const RValue& c : cases) {
        Held out;
        RoundTrip(&c, out.get());
        EXPECT_EQ(out->kind, c.kind);
        EXPECT_EQ(out->i64, c.i64) << c.kind;
    }
    Held empty("");
    Held out;
    RoundTrip(empty.get(), out.get());
    EXPECT_EQ(TextOf(out.get()), "");
}

TEST_F(DsValue, NestedArraysRoundTrip) {
    Held arr;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            Held v(double(r * 10 + c));
            if (r == 1 && c == 2) Value_SetString(v.get(), "x");
            Value_SetIndexed(arr.get(), v.get(), Array_Index(r, c));
        }
    Held outer;
    Value_SetIndexed(outer.get(), arr.get(), Array_Index(0, 1));
    Held out;
    RoundTrip(outer.get(), out.get());
    ASSERT_EQ(Value_Kind(out.get()), uint32_t(VALUE_ARRAY));
    const RValue* inner = &out->arr->rows[0].values[1];
    ASSERT_EQ(Value_Kind(inner), uint32_t(VALUE_ARRAY));
    ASSERT_EQ(inner->arr->rowCount, 2);
    EXPECT_EQ(inner->arr->rows[1].values[1].real, 11.0);
    EXPECT_EQ(TextOf(&inner->arr->rows[1].values[2]), "x");
}

TEST_F(DsValue, UnsupportedKindsWriteTheirWordAlone) {
    ConsoleCapture console;
    CDS_List l;
    RValue nested = Marked(3, DS_MARK_MAP);
    l.Add(&nested);
    const std::string text = Taken(l.WriteToString());
    EXPECT_EQ(text, Hex(I32(302) + I32(1) + I32(int32_t(0x80000000))));
    EXPECT_EQ(console.Debug(), "Attempting to WriteValue for unsupported type -2147483648\n");
    l.items[0].kind = VALUE_REAL;

    CDS_List back;
    ASSERT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(back.items[0].kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_NE(console.Debug().find("Attempting to ReadValue for unsupported type -2147483648\n"),
              std::string::npos);
}

TEST_F(DsValue, OlderTagsReadTheOlderLayout) {
    // Tag 301: a pointer kind keeps its word, reads no payload; the next
    // element follows at once.
    CDS_List l;
    const std::string old = Hex(I32(301) + I32(2) + I32(VALUE_PTR) + I32(VALUE_REAL) + F64(4.0));
    ASSERT_TRUE(l.ReadFromString(old.c_str(), false));
    EXPECT_EQ(l.items[0].kind, uint32_t(VALUE_PTR));
    EXPECT_EQ(l.items[0].ptr, nullptr);
    EXPECT_EQ(l.items[1].real, 4.0);

    // The legacy flag: kind, real and text always present.
    const std::string legacy =
        Hex(I32(302) + I32(2) + I32(0) + F64(2.5) + I32(0) + I32(1) + F64(0) + I32(1) + "x");
    ASSERT_TRUE(l.ReadFromString(legacy.c_str(), true));
    EXPECT_EQ(l.items[0].kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(l.items[0].real, 2.5);
    EXPECT_EQ(TextOf(&l.items[1]), "x");
}

TEST_F(DsValue, MalformedTextsStayWithinTheirBytes) {
    const std::string cases[] = {
        // a string longer than the text
        Hex(I32(302) + I32(1) + I32(VALUE_STRING) + I32(1000) + "ab"),
        // a negative string length
        Hex(I32(302) + I32(1) + I32(VALUE_STRING) + I32(-5)),
        // an array promising more rows and elements than there are bytes
        Hex(I32(302) + I32(1) + I32(VALUE_ARRAY) + I32(0x7FFFFFFF)),
        Hex(I32(302) + I32(1) + I32(VALUE_ARRAY) + I32(1) + I32(0x7FFFFFFF)),
        // a count beyond the bytes
        Hex(I32(302) + I32(0x10000000)),
        Hex(I32(302) + I32(-1)),
        "2E01000",
        "zz",
    };
    for (const std::string& text : cases) {
        CDS_List l;
        l.ReadFromString(text.c_str(), false);
        l.ReadFromString(text.c_str(), true);
        Taken(l.WriteToString());
    }
    // Arrays nested deeper than any the runtime writes.
    std::string deep = I32(302) + I32(1);
    for (int i = 0; i < 5000; ++i) deep += I32(VALUE_ARRAY) + I32(1) + I32(1);
    CDS_List l;
    EXPECT_TRUE(l.ReadFromString(Hex(deep).c_str(), false));

    Held s;
    CStream stream;
    Stream_Construct(&stream, 0);
    Stream_FromHex(&stream, Hex(I32(VALUE_STRING) + I32(3) + "abc").c_str());
    ReadValue(s.get(), &stream, DS_LAYOUT_CURRENT);
    EXPECT_EQ(TextOf(s.get()), "abc");
    Stream_Destroy(&stream);
}
