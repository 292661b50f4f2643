// external_define*, external_call* and external_free: the script side of
// the native library calls.
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/ExternalCalls.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
#define EXT_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

void Defined(RValue* result, int32_t id) {
    Value_SetReal(result, id);
    if (id < 0) Vm_ReportError("Error defining an external function.", false);
}

EXT_BUILTIN(F_ExternalDefine) {
    Value_SetReal(result, -1);
    if (argc < 5 || static_cast<int64_t>(argc) != static_cast<int64_t>(ArgInt(args, argc, 4)) + 5) {
        Vm_ReportError("Wrong number of arguments to external_define()", false);
        return;
    }
    const int32_t n = ArgInt(args, argc, 4);
    if (n > DLL_MAX_ARGS) {
        Vm_ReportError("DLL functions can have at most 16 arguments", false);
        return;
    }
    bool text[DLL_MAX_ARGS] = {};
    bool anyText = false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t type = ArgInt(args, argc, 5 + i);
        text[i] = type == 1;
        anyText = anyText || type != 0;
    }
    if (n > DLL_MAX_ARGS_WITH_TEXT && anyText) {
        Vm_ReportError("DLL functions with more than 4 arguments cannot have string arguments", false);
        return;
    }
    ArgText dll(args, argc, 0), name(args, argc, 1);
    Defined(result, DLL_Define(dll.Get(), name.Get(), ArgInt(args, argc, 2), n, text, ArgInt(args, argc, 3) == 1));
}

// external_define0 .. 4: (dll, name, type 1 .. type k, result type).
template <int K>
EXT_BUILTIN(F_ExternalDefineK) {
    bool text[DLL_MAX_ARGS] = {};
    for (int i = 0; i < K; ++i) text[i] = ArgInt(args, argc, 2 + i) == 1;
    ArgText dll(args, argc, 0), name(args, argc, 1);
    Defined(result, DLL_Define(dll.Get(), name.Get(), 0, K, text, ArgInt(args, argc, 2 + K) == 1));
}

// external_define5 .. 8: (dll, name, result type), every argument real.
template <int K>
EXT_BUILTIN(F_ExternalDefineReals) {
    const bool text[DLL_MAX_ARGS] = {};
    ArgText dll(args, argc, 0), name(args, argc, 1);
    Defined(result, DLL_Define(dll.Get(), name.Get(), 0, K, text, ArgInt(args, argc, 2) == 1));
}

template <int K>
EXT_BUILTIN(F_ExternalCallK) {
    RValue values[DLL_MAX_ARGS + 1];
    for (int i = 0; i <= DLL_MAX_ARGS; ++i) values[i] = Value_Real(0);
    // Arguments the call did not get count as 0.
    for (int i = 0; i < K && i + 1 < argc; ++i) values[i] = args[i + 1];
    DLL_Call(ArgInt(args, argc, 0), K, values, result);
}

EXT_BUILTIN(F_ExternalCall) {
    const int32_t id = ArgInt(args, argc, 0);
    if (id < 0) {
        Value_SetReal(result, -1);
        return;
    }
    RValue values[DLL_MAX_ARGS + 1];
    for (int i = 0; i <= DLL_MAX_ARGS; ++i) values[i] = Value_Real(0);
    for (int32_t i = 0; i + 1 < argc && i < DLL_MAX_ARGS; ++i) values[i] = args[i + 1];
    DLL_Call(id, argc - 1, values, result);
}

EXT_BUILTIN(F_ExternalFree) {
    ArgText dll(args, argc, 0);
    DLL_FreeLibrary(dll.Get());
}
}  // namespace

void ExternalBuiltins_Register() {
    Builtin_AddFunction("external_define", F_ExternalDefine, -1, 1);
    Builtin_AddFunction("external_define0", F_ExternalDefineK<0>, 3, 1);
    Builtin_AddFunction("external_define1", F_ExternalDefineK<1>, 4, 1);
    Builtin_AddFunction("external_define2", F_ExternalDefineK<2>, 5, 1);
    Builtin_AddFunction("external_define3", F_ExternalDefineK<3>, 6, 1);
    Builtin_AddFunction("external_define4", F_ExternalDefineK<4>, 7, 1);
    Builtin_AddFunction("external_define5", F_ExternalDefineReals<5>, 3, 1);
    Builtin_AddFunction("external_define6", F_ExternalDefineReals<6>, 3, 1);
    Builtin_AddFunction("external_define7", F_ExternalDefineReals<7>, 3, 1);
    Builtin_AddFunction("external_define8", F_ExternalDefineReals<8>, 3, 1);
    Builtin_AddFunction("external_call", F_ExternalCall, -1, 1);
    Builtin_AddFunction("external_call0", F_ExternalCallK<0>, 1, 1);
    Builtin_AddFunction("external_call1", F_ExternalCallK<1>, 2, 1);
    Builtin_AddFunction("external_call2", F_ExternalCallK<2>, 3, 1);
    Builtin_AddFunction("external_call3", F_ExternalCallK<3>, 4, 1);
    Builtin_AddFunction("external_call4", F_ExternalCallK<4>, 5, 1);
    Builtin_AddFunction("external_call5", F_ExternalCallK<5>, 6, 1);
    Builtin_AddFunction("external_call6", F_ExternalCallK<6>, 7, 1);
    Builtin_AddFunction("external_call7", F_ExternalCallK<7>, 8, 1);
    Builtin_AddFunction("external_call8", F_ExternalCallK<8>, 9, 1);
    Builtin_AddFunction("external_free", F_ExternalFree, 1, 1);
}
