// The operator built-ins through which code compiled in JavaScript mode
// reaches typeof, new, delete, instanceof, try, throw, literals, for-in and
// the special values, and the report built-ins of test scripts. They are
// registered in every mode, so the built-in table has the same entries
// whatever data file is loaded.
#include "js/JsArrayMethods.h"
#include "js/JsBuiltins.h"
#include "js/JsConvert.h"
#include "js/JsError.h"
#include "js/JsFunction.h"
#include "js/JsIntrinsics.h"
#include "js/JsObject.h"
#include "vm/BuiltinFunction.h"

void JS_Operators_Register() {
    int32_t id = -1;
    if (Builtin_FindFunction("@@typeof@@", &id)) return;
    const struct {
        const char* name;
        BuiltinRoutine routine;
        int32_t argumentCount;
    } operators[] = {
        {"$PRINT", F_JS_Print, 1},
        {"$FAIL", F_JS_Fail, 1},
        {"$ERROR", F_JS_Fail, 1},
        {"ERROR", F_JS_Fail, 1},
        {"testFailed", F_JS_Fail, 1},
        {"@@typeof@@", F_JS_TypeOf, 1},
        {"@@new@@", F_JS_New, 1},
        {"@@delete@@", F_JS_Delete, 1},
        {"@@try_hook@@", F_JS_TryHook, 2},
        {"@@try_unhook@@", F_JS_TryUnhook, 0},
        {"@@throw@@", F_JS_Throw, 1},
        {"@@finish_catch@@", F_JS_FinishCatch, 0},
        {"@@finish_finally@@", F_JS_FinishFinally, 0},
        {"@@script_ref@@", F_JS_ScriptRef, 0},
        {"@@instanceof@@", F_JS_InstanceOf, 2},
        {"@@This@@", F_JS_This, 0},
        {"@@Null@@", F_JS_Null, 0},
        {"@@Other@@", F_JS_Other, 0},
        {"@@GlobalScope@@", F_JS_GlobalScope, 0},
        {"@@NewTSLArray@@", F_JS_NewTSLArray, 0},
        {"@@NewArray@@", JS_Array_NewLiteral, 0},
        {"@@NewObject@@", F_JS_NewObject, 0},
        {"@@NewProperty@@", F_JS_NewProperty, 0},
        {"@@ForInIterator@@", F_JS_ForInIterator, 0},
        {"@@ForInIteratorGetNext@@", F_JS_ForInIteratorGetNext, 0},
        {"@@ForInIteratorDelete@@", F_JS_ForInIteratorDelete, 0},
    };
    for (const auto& o : operators) Builtin_AddFunction(o.name, o.routine, o.argumentCount, 1);
}
