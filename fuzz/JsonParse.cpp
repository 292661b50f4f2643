// JSON.parse on any bytes: text that is no JSON (or nests past the
// tokener's depth) throws its SyntaxError and loses nothing; text that is
// JSON becomes script values whose JSON.stringify text parses again to the
// same text. Errors are caught so that a refusal returns as it does inside
// a running game's try.
#include <json-c/json.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzQuiet.h"
#include "builtins/JsonText.h"
#include "core/Error.h"
#include "core/String.h"
#include "js/JsGlobal.h"
#include "js/JsJson.h"
#include "vm/Collector.h"
#include "vm/ObjectMode.h"
#include "vm/ScriptObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz_StartQuietly();
    g_ObjectModelEnabled = true;
    ZVObject_CreateGlobal(0);
    JS_InitGlobalObject();
    g_JsServices.jsonFromValue = Json_FromValue;
    g_JsServices.jsonText = Json_WriteText;
    g_ErrorsCaught = true;
    return 0;
}

namespace {

// Parses `text`; the JSON text of the result, or "" when it was refused.
std::string RoundTrip(const std::string& text) {
    RValue arg;
    arg.flags = 0;
    Value_MakeString(&arg, text.c_str());
    RValue parsed = Value_Undefined();
    g_ErrorPending = false;
    JS_JSON_parse(&parsed, nullptr, nullptr, 1, &arg);
    Value_Release(&arg);
    std::string written;
    if (!g_ErrorPending) {
        RValue out = Value_Undefined();
        F_JS_JsonStringify(&out, nullptr, nullptr, 1, &parsed);
        if (Value_Kind(&out) == VALUE_STRING && out.str && out.str->text) written = out.str->text;
        Value_Release(&out);
        // The text written as it goes is the text json-c writes of the tree.
        json_object* tree = Json_FromValue(&parsed, 0);
        if (written != json_object_to_json_string(tree)) __builtin_trap();
        json_object_put(tree);
    }
    Value_Release(&parsed);
    g_ScriptException.pending = false;
    g_ErrorPending = false;
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    const std::string once = RoundTrip(text);
    if (!once.empty()) {
        const std::string twice = RoundTrip(once);
        if (twice != once) __builtin_trap();
    }
    ZVObject_CollectGarbage();
    return 0;
}
