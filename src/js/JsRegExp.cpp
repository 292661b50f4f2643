// RegExp objects, the RegExp constructor, toString, test and exec.
//
// Matching runs on the UTF-8 bytes of the subject: its length, the start,
// "lastIndex" and "index" are byte offsets.
#include "js/JsRegExp.h"

#include <cstring>
#include <string>

#include "core/ObjectContext.h"
#include "core/String.h"
#include "core/StringBuilder.h"
#include "core/ValueArgs.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsGlobal.h"
#include "js/JsObject.h"
#include "js/JsRegex.h"
#include "js/JsValue.h"

namespace {

bool IsRegExpObject(ZVObjectBase* o) { return o && o->className && !std::strcmp(o->className, "RegExp"); }

// [[Get]] of a property into a value the caller releases.
RValue Property(ZVObjectBase* o, const char* name) {
    RValue v = JS_Unset();
    JS_Get(o, &v, name);
    RValue owned = Value_Undefined();
    if (!JS_IsUnset(&v)) Value_Copy(&owned, &v);
    return owned;
}

bool BoolProperty(ZVObjectBase* o, const char* name) {
    RValue v = Property(o, name);
    const bool b = Value_GetArgBool(&v, 0);
    Value_Release(&v);
    return b;
}

void PutReal(ZVObjectBase* o, const char* name, double x, bool throwFlag) {
    const RValue v = Value_Real(x);
    JS_Put(o, &v, name, throwFlag);
}

// The start offset of exec and test: "lastIndex" for a global RegExp, else
// 0; both properties are converted either way, in this order.
int32_t StartOffset(ZVObjectBase* o) {
    RValue lastIndex = Property(o, "lastIndex");
    const int32_t i = Value_GetArgInt32(&lastIndex, 0);
    Value_Release(&lastIndex);
    return BoolProperty(o, "global") ? i : 0;
}

// The RegExp and the subject text of exec and test; null when this is no
// RegExp or the subject does not convert (the error thrown).
ZVObjectBase* ThisAndSubject(CInstance* self, int32_t argc, RValue* args, RValue* subject) {
    ZVObjectBase* o = JS_This(self);
    if (!IsRegExpObject(o)) {
        JS_ThrowTypeErrorText("NoMessage");
        return nullptr;
    }
    const RValue undefined = Value_Undefined();
    const int status = F_JS_ToString(subject, argc > 0 ? &args[0] : &undefined);
    if (status == 1) JS_ThrowTypeErrorText("Could not convert pattern argument to a string in new RegExp");
    return status == 0 ? o : nullptr;
}

}  // namespace

ZVObjectBase* JS_RegExpOf(const RValue* value) {
    ZVObjectBase* o = JS_ObjectOf(value);
    return IsRegExpObject(o) ? o : nullptr;
}

const JsRegexCode* JS_RegExp_Code(ZVObjectBase* regexp) {
    return regexp ? static_cast<const JsRegexCode*>(regexp->regexCode) : nullptr;
}

void JS_RegExp_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue made;
    ZVObjectBase* o = JS_NewObjectOf(&made, g_JsPrototypes.regexp, "RegExp");
    Value_Release(result);
    *result = made;
    const RValue undefined = Value_Undefined();
    const RValue* pattern = argc >= 1 ? &args[0] : &undefined;
    const RValue* flagsArg = argc >= 2 ? &args[1] : &undefined;
    std::string patternText, flagsText;
    if (ZVObjectBase* source = JS_RegExpOf(pattern)) {
        if (Value_Kind(flagsArg) != VALUE_UNDEFINED) {
            JS_ThrowTypeErrorText("flags is not undefined at RegExp construction");
            return;
        }
        RValue s = Property(source, "source");
        const char* text = Value_GetArgString(&s, 0);
        patternText = text ? text : "";
        Value_Release(&s);
        if (BoolProperty(source, "global")) flagsText += 'g';
        if (BoolProperty(source, "ignoreCase")) flagsText += 'i';
        if (BoolProperty(source, "multiline")) flagsText += 'm';
    } else {
        if (Value_Kind(pattern) != VALUE_UNDEFINED) {
            RValue s = JS_Unset();
            const int status = F_JS_ToString(&s, pattern);
            if (status == 1) JS_ThrowTypeErrorText("Could not convert pattern argument to a string in new RegExp");
            if (status != 0) return;
            patternText = JS_TextOf(&s);
            Value_Release(&s);
        }
        if (Value_Kind(flagsArg) != VALUE_UNDEFINED) {
            RValue s = JS_Unset();
            const int status = F_JS_ToString(&s, flagsArg);
            if (status == 1) JS_ThrowTypeErrorText("Could not convert flags argument to a string in new RegExp");
            if (status != 0) return;
            flagsText = JS_TextOf(&s);
            Value_Release(&s);
        }
    }
    bool global = false, ignoreCase = false, multiline = false;
    for (const char c : flagsText) {
        bool* flag = c == 'g' ? &global : c == 'i' ? &ignoreCase : c == 'm' ? &multiline : nullptr;
        if (!flag || *flag) {
            JS_ThrowSyntaxError("malformed flags in RegExp");
            return;
        }
        *flag = true;
    }
    const char* error = nullptr;
    JsRegexCode* code = JsRegex_Compile(patternText.c_str(), ignoreCase, multiline, &error);
    if (!code) {
        JS_ThrowSyntaxError(error);
        return;
    }
    o->regexCode = code;
    o->AddStringProperty("source", patternText.c_str(), 0);
    o->AddBoolProperty("global", global, 0);
    o->AddBoolProperty("ignoreCase", ignoreCase, 0);
    o->AddBoolProperty("multiline", multiline, 0);
    o->AddIntProperty("lastIndex", 0, PROPERTY_WRITABLE);
}

void JS_RegExp_Call(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    JS_RegExp_Construct(result, self, other, argc, args);
}

void JS_RegExp_prototype_toString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    ZVObjectBase* o = JS_This(self);
    if (!IsRegExpObject(o)) {
        JS_ThrowTypeErrorText("NoMessage");
        return;
    }
    RValue source = Property(o, "source");
    const bool global = BoolProperty(o, "global");
    const bool ignoreCase = BoolProperty(o, "ignoreCase");
    const bool multiline = BoolProperty(o, "multiline");
    const char* text = Value_GetArgString(&source, 0);
    StringBuilder b = {nullptr, 0, 0};
    StringBuilder_AppendText(&b, "/");
    StringBuilder_AppendText(&b, text ? text : "");
    StringBuilder_AppendText(&b, "/");
    if (global) StringBuilder_AppendText(&b, "g");
    if (ignoreCase) StringBuilder_AppendText(&b, "i");
    if (multiline) StringBuilder_AppendText(&b, "m");
    Value_SetString(result, StringBuilder_Text(&b));
    StringBuilder_Free(&b);
    Value_Release(&source);
}

void JS_RegExp_prototype_test(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    ZVObjectBase* o = ThisAndSubject(self, argc, args, &s);
    if (!o) return;
    const int32_t start = StartOffset(o);
    int32_t vector[JS_REGEX_SMALL_VECTOR];
    const int32_t rc = JsRegex_Search(JS_RegExp_Code(o), JS_TextOf(&s), JS_TextLength(&s), start, vector,
                                      JS_REGEX_SMALL_VECTOR, JS_REGEXP_UNKNOWN_ERROR);
    Value_Release(&s);
    Value_Release(result);
    *result = JS_Bool(rc >= 0);
}

int32_t JS_RegExp_MatchFrom(ZVObjectBase* regexp, const char* text, int32_t length, int32_t* vector,
                            int32_t vectorSize, int32_t* pairCount, int32_t start) {
    const int32_t rc =
        JsRegex_Search(JS_RegExp_Code(regexp), text, length, start, vector, vectorSize, JS_REGEXP_UNKNOWN_ERROR);
    if (rc < 0) {
        PutReal(regexp, "lastIndex", 0, false);
        return -1;
    }
    PutReal(regexp, "lastIndex", vector[1], true);
    *pairCount = rc;
    return vector[1];
}

void JS_RegExp_prototype_exec(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    RValue s = JS_Unset();
    ZVObjectBase* o = ThisAndSubject(self, argc, args, &s);
    if (!o) return;
    const char* text = JS_TextOf(&s);
    const int32_t start = StartOffset(o);
    int32_t vector[JS_REGEX_VECTOR];
    int32_t rc = 0;
    if (JS_RegExp_MatchFrom(o, text, JS_TextLength(&s), vector, JS_REGEX_VECTOR, &rc, start) < 0) {
        Value_Release(&s);
        Value_Release(result);
        *result = JS_NullValue();
        return;
    }
    const int32_t n = JS_RegExp_Code(o)->captureCount;
    RValue made;
    ZVObjectBase* a = JS_NewArray(&made, n + 1);
    a->AddIntProperty("index", vector[0], 7);
    a->AddStringProperty("input", text, 7);
    for (int32_t j = 0; j <= n; ++j) {
        const char* group = JsRegex_CopyGroup(text, vector, rc, j);
        RValue element = Value_Undefined();
        if (group) Value_MakeString(&element, group);
        JS_Array_Push(a, &element);
        Value_Release(&element);
        JsRegex_FreeGroup(group);
    }
    Value_Release(&s);
    Value_Release(result);
    *result = made;
}

void JS_RegExp_Init() {
    RValue holder;
    ZVObjectBase* p = JS_NewObjectOf(&holder, g_JsPrototypes.object, "RegExp");
    g_JsPrototypes.regexp = p;
    JS_AddMethod(p, "toString", JS_RegExp_prototype_toString, 0, 6);
    JS_AddMethod(p, "exec", JS_RegExp_prototype_exec, 1, 6);
    JS_AddMethod(p, "test", JS_RegExp_prototype_test, 1, 6);
    CScriptRef* c = JS_NewConstructor(JS_RegExp_Call, JS_ConstructWith<JS_RegExp_Construct>, 2, p, 6, 0);
    const RValue v = JS_ObjectValue(c);
    JS_AddProperty(g_GlobalObject, "RegExp", &v, 0);
}
