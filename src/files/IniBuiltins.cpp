#include "files/IniBuiltins.h"

#include "core/String.h"
#include "core/ValueConvert.h"
#include "files/BuiltinArgs.h"
#include "files/IniFile.h"
#include "files/IoHooks.h"
#include "files/IoText.h"
#include "vm/BuiltinFunction.h"

namespace {
constexpr const char* READ_UNDEFINED = "Trying to read from undefined INI file";
constexpr const char* CHANGE_UNDEFINED = "Trying to change undefined INI file";

// The current INI, or null after the report of its absence.
IniFile* CurrentOr(const char* message) {
    if (!g_CurrentIni) g_IoReportError(message, false);
    return g_CurrentIni;
}

void F_IniOpen(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText name(args, 0);
    Ini_Open(name);
}

void F_IniOpenFromString(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText text(args, 0);
    Ini_OpenFromString(text.Get() ? text.Get() : "");
}

void F_IniClose(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    char* text = Ini_Close();
    Value_SetString(result, text ? text : "");
    Memory_FreeText(text);
}

void F_IniReadString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0), key(args, 1);
    IniFile* ini = CurrentOr(READ_UNDEFINED);
    if (!ini) return;
    if (IniKey* k = ini->FindKey(section, key)) {
        Value_SetString(result, k->value);
        return;
    }
    // The default in its text form: integral reals without decimals.
    char* start = static_cast<char*>(MEMORY_ALLOC(16, true));
    char* pos = start;
    int32_t capacity = 16;
    Value_AppendText(&pos, &start, &capacity, &args[2]);
    Value_SetString(result, start);
    Memory_Free(start);
}

void F_IniReadReal(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0), key(args, 1);
    const double fallback = Value_GetArgReal(args, 2);
    Value_SetReal(result, Ini_ReadReal(section, key, fallback));
}

void F_IniWriteString(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0), key(args, 1), value(args, 2);
    if (IniFile* ini = CurrentOr(CHANGE_UNDEFINED)) ini->SetValue(section, key, value);
}

void F_IniWriteReal(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0), key(args, 1);
    Ini_WriteReal(section, key, Value_GetArgReal(args, 2));
}

void F_IniKeyExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0), key(args, 1);
    if (IniFile* ini = CurrentOr(READ_UNDEFINED)) Value_SetReal(result, ini->FindKey(section, key) ? 1 : 0);
}

void F_IniSectionExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0);
    if (IniFile* ini = CurrentOr(READ_UNDEFINED)) Value_SetReal(result, ini->FindSection(section) ? 1 : 0);
}

void F_IniKeyDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0), key(args, 1);
    if (IniFile* ini = CurrentOr(CHANGE_UNDEFINED)) ini->DeleteKey(section, key);
}

void F_IniSectionDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    ArgText section(args, 0);
    if (IniFile* ini = CurrentOr(CHANGE_UNDEFINED)) ini->DeleteSection(section);
}
}  // namespace

void Ini_RegisterBuiltins() {
    Builtin_AddFunction("ini_open_from_string", F_IniOpenFromString, 1, 0);
    Builtin_AddFunction("ini_open", F_IniOpen, 1, 0);
    Builtin_AddFunction("ini_close", F_IniClose, 0, 0);
    Builtin_AddFunction("ini_read_string", F_IniReadString, 3, 0);
    Builtin_AddFunction("ini_read_real", F_IniReadReal, 3, 0);
    Builtin_AddFunction("ini_write_string", F_IniWriteString, 3, 0);
    Builtin_AddFunction("ini_write_real", F_IniWriteReal, 3, 0);
    Builtin_AddFunction("ini_key_exists", F_IniKeyExists, 2, 0);
    Builtin_AddFunction("ini_section_exists", F_IniSectionExists, 1, 0);
    Builtin_AddFunction("ini_key_delete", F_IniKeyDelete, 2, 0);
    Builtin_AddFunction("ini_section_delete", F_IniSectionDelete, 1, 0);
}
