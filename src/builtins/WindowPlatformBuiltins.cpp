// The window and platform built-ins that the misc family registers: the raw
// window and device handles, the process priority, the title bar text and
// the clipboard. Every failing system call gives the neutral result (0, an
// empty text) and nothing reaches the script as an error.
#include <cstdlib>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/Registrars.h"
#include "core/String.h"
#include "gfx/Graphics.h"
#include "gfx/Window.h"
#include "platform/PlatformWindow.h"

namespace {
void F_WindowHandle(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    IPlatformWindow* w = g_WindowState.window;
    Value_SetPointer(r, reinterpret_cast<intptr_t>(w ? w->NativeHandle() : nullptr));
}

void F_WindowDevice(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetPointer(r, reinterpret_cast<intptr_t>(g_GraphicsDevice));
}

// 1 to 3 raise, -1 to -3 lower the priority; anything else is normal.
void F_SetProgramPriority(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    const int32_t p = ArgInt(a, argc, 0);
    Platform_SetPriority(p >= -3 && p <= 3 ? p : 0);
}

void F_SetApplicationTitle(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    ArgText text(a, argc, 0);
    Window_SetCaption(text.Get());
}

void F_ClipboardHasText(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    Value_SetReal(r, Clipboard_HasText() ? 1.0 : 0.0);
}

void F_ClipboardGetText(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    char* text = Clipboard_GetText();
    Value_SetString(r, text ? text : "");
    std::free(text);
}

void F_ClipboardSetText(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    if (argc < 1 || Value_Kind(&a[0]) != VALUE_STRING) {
        Value_SetReal(r, 0);
        return;
    }
    ArgText text(a, argc, 0);
    Clipboard_SetText(text.Get());
}
}  // namespace

void WindowPlatformBuiltins_Register() {
    Builtin_AddFunction("window_handle", F_WindowHandle, 0, 0);
    Builtin_AddFunction("window_device", F_WindowDevice, 0, 0);
    Builtin_AddFunction("set_program_priority", F_SetProgramPriority, 1, 0);
    Builtin_AddFunction("set_application_title", F_SetApplicationTitle, 1, 0);
    Builtin_AddFunction("clipboard_has_text", F_ClipboardHasText, 0, 0);
    Builtin_AddFunction("clipboard_set_text", F_ClipboardSetText, 1, 0);
    Builtin_AddFunction("clipboard_get_text", F_ClipboardGetText, 0, 0);
}
