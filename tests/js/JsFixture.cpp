#include "JsFixture.h"

#include "core/String.h"

RValue JsTest::Str(const char* text) {
    RValue v;
    Value_MakeString(&v, text);
    return v;
}
