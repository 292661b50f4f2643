// The built-in global variables: room, score, lives and health, the legacy
// backgrounds and views of the current room, input, clocks, the current event
// and errors, and the arguments of the running script.
//
// Getters and setters ignore the instance they are given; those of the
// background and view arrays take the array index as the background or view
// number and read any other index (none, negative, 8 or more) as 0. Numeric
// getters overwrite the out value's kind and payload without releasing it;
// getters that produce strings, pointers or undefined release it first.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/Console.h"
#include "core/Array.h"
#include "core/ErrorReport.h"
#include "core/Memory.h"
#include "core/String.h"
#include "core/Time.h"
#include "core/ValueArgs.h"
#include "core/ValueConvert.h"
#include "vm/BuiltinVariable.h"
#include "vm/Event.h"
#include "vm/GameGlobals.h"
#include "vm/Instance.h"
#include "vm/Limits.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/ScriptCall.h"
#include "vm/Services.h"

GameGlobals g_GameGlobals;

namespace {

// ---------------------------------------------------------------- conversions
double Real(RValue* v) { return Value_ToReal(v); }

void OutReal(RValue* out, double d) {
    out->real = d;
    out->kind = VALUE_REAL;
}

void OutUndefined(RValue* out) { Value_SetUndefined(out); }

void OutRecord(RValue* out, RefString* record) { Value_SetStringRecord(out, record); }

// Replaces a counted reference with the string record a value holds (any
// other kind of value clears it).
void TakeRecord(RefString** held, RValue* value) {
    RefString* next = Value_Kind(value) == VALUE_STRING ? value->str : nullptr;
    if (next) ++next->refCount;
    if (*held) RefString_Release(*held);
    *held = next;
}

RefString* NewRecord(const char* text) {
    RValue v;
    Value_MakeString(&v, text);
    return v.str;
}

int32_t Slot8(int32_t index) { return index >= 0 && index < ROOM_BACKGROUND_COUNT ? index : 0; }

RoomBackground* Background(int32_t index) {
    return g_CurrentRoom ? &g_CurrentRoom->backgrounds[Slot8(index)] : nullptr;
}
RoomView* View(int32_t index) { return g_CurrentRoom ? &g_CurrentRoom->views[Slot8(index)] : nullptr; }

void InvalidateCull() {
    if (g_GraphicsServices.invalidateCullRect) g_GraphicsServices.invalidateCullRect();
}

// A directory text as the directory variables give it: ending with a
// separator ("/" on this platform; an empty text becomes "/").
void OutDirectory(RValue* out, const char* dir) {
    const size_t n = dir ? std::strlen(dir) : 0;
    if (n > 0 && (dir[n - 1] == '/' || dir[n - 1] == '\\')) {
        Value_SetString(out, dir);
        return;
    }
    char* text = static_cast<char*>(MEMORY_ALLOC(n + 2, false));
    if (n) std::memcpy(text, dir, n);
    text[n] = '/';
    text[n + 1] = 0;
    Value_SetString(out, text);
    Memory_Free(text);
}


// ---------------------------------------------------------------- identity
bool GV_DebugMode(CInstance*, int32_t, RValue* out) {
    Value_Release(out);
    OutReal(out, g_GameInfo.debugDisabled ? 0 : 1);
    out->flags = 0;
    return true;
}
bool GV_PointerInvalid(CInstance*, int32_t, RValue* out) {
    Value_Release(out);
    out->ptr = reinterpret_cast<void*>(intptr_t{-1});
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}
bool GV_PointerNull(CInstance*, int32_t, RValue* out) {
    Value_Release(out);
    out->ptr = nullptr;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}
bool GV_Undefined(CInstance*, int32_t, RValue* out) {
    OutUndefined(out);
    return true;
}
bool GV_GameId(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameInfo.gameId);
    return true;
}
bool GV_GameGuid(CInstance*, int32_t, RValue* out) {
    Value_SetString(out, "");
    return true;
}
bool GV_GameDisplayName(CInstance*, int32_t, RValue* out) {
    Value_SetString(out, g_GameInfo.displayName ? g_GameInfo.displayName : "");
    return true;
}
bool GV_GameProjectName(CInstance*, int32_t, RValue* out) {
    Value_SetString(out, g_GameInfo.projectName ? g_GameInfo.projectName : "");
    return true;
}
bool GV_SecureMode(CInstance*, int32_t, RValue* out) {
    OutReal(out, 0);
    return true;
}
bool GV_ApplicationSurface(CInstance*, int32_t, RValue* out) {
    const int32_t id = g_GraphicsServices.applicationSurfaceId ? g_GraphicsServices.applicationSurfaceId()
                                                               : static_cast<int32_t>(0xFEEEDEADu);
    OutReal(out, id);
    return true;
}

// ---------------------------------------------------------------- directories
bool GV_WorkingDirectory(CInstance*, int32_t, RValue* out) {
    OutDirectory(out, g_GameGlobals.workingDirectory);
    return true;
}
bool GV_GameSaveId(CInstance*, int32_t, RValue* out) {
    if (!g_RunnerServices.savePrepend) return false;
    OutDirectory(out, g_RunnerServices.savePrepend());
    return true;
}
bool GV_TempDirectory(CInstance*, int32_t, RValue* out) {
    if (!g_RunnerServices.tempDirectory) return false;
    OutDirectory(out, g_RunnerServices.tempDirectory());
    return true;
}
bool GV_ProgramDirectory(CInstance*, int32_t, RValue* out) {
    if (!g_RunnerServices.executablePath) return false;
    const char* path = g_RunnerServices.executablePath();
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    const char* back = path ? std::strrchr(path, '\\') : nullptr;
    const char* cut = slash > back ? slash : back;
    char* dir = String_Duplicate(path ? path : "");
    dir[cut ? cut - path : 0] = 0;
    OutDirectory(out, dir);
    Memory_Free(dir);
    return true;
}

// ---------------------------------------------------------------- room
bool GV_Room(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_CurrentRoomIndex);
    return true;
}
bool SV_Room(CInstance*, int32_t, RValue* value) {
    if (!g_RunnerServices.roomGoto) return false;
    g_RunnerServices.roomGoto(Variable_RoundToInt(Real(value)));
    g_GameGlobals.transitionKind = 0;
    return true;
}
bool GV_RoomFirst(CInstance*, int32_t, RValue* out) {
    if (!g_RunnerServices.roomFirst) return false;
    OutReal(out, g_RunnerServices.roomFirst());
    return true;
}
bool GV_RoomLast(CInstance*, int32_t, RValue* out) {
    if (!g_RunnerServices.roomLast) return false;
    OutReal(out, g_RunnerServices.roomLast());
    return true;
}
bool GV_TransitionKind(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.transitionKind);
    return true;
}
bool SV_TransitionKind(CInstance*, int32_t, RValue* value) {
    g_GameGlobals.transitionKind = Variable_RoundToInt(Real(value));
    g_DebugConsole->Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    g_GameGlobals.transitionKind = 0;
    return true;
}
bool GV_TransitionSteps(CInstance*, int32_t, RValue* out) {
    OutReal(out, 0);
    return true;
}
bool SV_TransitionSteps(CInstance*, int32_t, RValue*) { return true; }

bool GV_RoomWidth(CInstance*, int32_t, RValue* out) {
    if (!g_CurrentRoom) return false;
    OutReal(out, g_CurrentRoom->width);
    return true;
}
bool SV_RoomWidth(CInstance*, int32_t, RValue* value) {
    if (!g_CurrentRoom) return false;
    g_CurrentRoom->width = Variable_RoundToInt(Real(value));
    return true;
}
bool GV_RoomHeight(CInstance*, int32_t, RValue* out) {
    if (!g_CurrentRoom) return false;
    OutReal(out, g_CurrentRoom->height);
    return true;
}
bool SV_RoomHeight(CInstance*, int32_t, RValue* value) {
    if (!g_CurrentRoom) return false;
    g_CurrentRoom->height = Variable_RoundToInt(Real(value));
    return true;
}
bool GV_RoomCaption(CInstance*, int32_t, RValue* out) {
    if (!g_CurrentRoom) return false;
    Value_SetString(out, g_CurrentRoom->caption ? g_CurrentRoom->caption : "");
    return true;
}
bool SV_RoomCaption(CInstance*, int32_t, RValue* value) {
    if (!g_CurrentRoom) return false;
    char* caption = nullptr;
    if (Value_Kind(value) == VALUE_STRING) caption = String_Duplicate(Value_GetStringText(value));
    if (g_CurrentRoom->caption) Memory_Free(g_CurrentRoom->caption);
    g_CurrentRoom->caption = caption;
    return true;
}
bool GV_RoomSpeed(CInstance*, int32_t, RValue* out) {
    if (g_GameInfo.version2) {
        if (!g_RunnerServices.gameSpeedGet) return false;
        OutReal(out, g_RunnerServices.gameSpeedGet());
        return true;
    }
    if (!g_CurrentRoom) return false;
    OutReal(out, g_CurrentRoom->speed);
    return true;
}
bool SV_RoomSpeed(CInstance*, int32_t, RValue* value) {
    const double d = Real(value);
    if (Variable_RoundToInt(d) < 1) {
        Vm_ReportError("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (g_GameInfo.version2) {
        if (!g_RunnerServices.gameSpeedSet) return false;
        g_RunnerServices.gameSpeedSet(d);
        return true;
    }
    if (!g_CurrentRoom) return false;
    g_CurrentRoom->speed = static_cast<int32_t>(std::trunc(d));
    return true;
}
bool GV_RoomPersistent(CInstance*, int32_t, RValue* out) {
    if (!g_CurrentRoom) return false;
    OutReal(out, g_CurrentRoom->persistent ? 1 : 0);
    return true;
}
bool SV_RoomPersistent(CInstance*, int32_t, RValue* value) {
    if (!g_CurrentRoom) return false;
    g_CurrentRoom->persistent = Variable_Truth(Real(value));
    return true;
}
bool GV_InstanceCount(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_CurrentRoom ? g_CurrentRoom->active.count : 0);
    return true;
}
bool GV_InstanceId(CInstance*, int32_t index, RValue* out) {
    const CInstance* inst = nullptr;
    if (g_CurrentRoom && index >= 0 && index < g_CurrentRoom->active.count) {
        inst = g_CurrentRoom->active.head;
        for (int32_t i = 0; i < index && inst; ++i) inst = inst->next;
    }
    OutReal(out, inst ? inst->id : TARGET_NOONE);
    return true;
}

// ---------------------------------------------------------------- score, lives, health
bool GV_Score(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.score);
    return true;
}
bool SV_Score(CInstance*, int32_t, RValue* value) {
    g_GameGlobals.score = Variable_RoundToInt(Real(value));
    return true;
}
bool GV_Lives(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.lives);
    return true;
}
bool SV_Lives(CInstance*, int32_t, RValue* value) {
    const int32_t was = g_GameGlobals.lives;
    g_GameGlobals.lives = Variable_RoundToInt(Real(value));
    if (was > 0 && g_GameGlobals.lives < 1) Event_PerformAll(EVENT_OTHER, 6);
    return true;
}
bool GV_Health(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.health);
    return true;
}
bool SV_Health(CInstance*, int32_t, RValue* value) {
    const double was = g_GameGlobals.health;
    g_GameGlobals.health = Real(value);
    if (was > 0 && g_GameGlobals.health <= 0) Event_PerformAll(EVENT_OTHER, 9);
    return true;
}

template <bool GameGlobals::*Flag>
bool GetShow(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.*Flag ? 1 : 0);
    return true;
}
template <bool GameGlobals::*Flag>
bool SetShow(CInstance*, int32_t, RValue* value) {
    g_GameGlobals.*Flag = Variable_Truth(Real(value));
    return true;
}
bool SV_ShowScore(CInstance* inst, int32_t index, RValue* value) {
    g_GameGlobals.captionChanged = true;
    return SetShow<&GameGlobals::showScore>(inst, index, value);
}

template <RefString* GameGlobals::*Caption>
bool GetCaption(CInstance*, int32_t, RValue* out) {
    OutRecord(out, g_GameGlobals.*Caption);
    return true;
}
template <RefString* GameGlobals::*Caption>
bool SetCaption(CInstance*, int32_t, RValue* value) {
    TakeRecord(&(g_GameGlobals.*Caption), value);
    return true;
}

// ---------------------------------------------------------------- backgrounds
bool GV_BackgroundColor(CInstance*, int32_t, RValue* out) {
    if (!g_CurrentRoom) return false;
    OutReal(out, static_cast<uint32_t>(g_CurrentRoom->colour));
    return true;
}
bool SV_BackgroundColor(CInstance*, int32_t, RValue* value) {
    if (!g_CurrentRoom) return false;
    g_CurrentRoom->colour = Variable_RoundToInt(Real(value));
    return true;
}
bool GV_BackgroundShowcolor(CInstance*, int32_t, RValue* out) {
    if (!g_CurrentRoom) return false;
    OutReal(out, g_CurrentRoom->showColour ? 1 : 0);
    return true;
}
bool SV_BackgroundShowcolor(CInstance*, int32_t, RValue* value) {
    if (!g_CurrentRoom) return false;
    g_CurrentRoom->showColour = Variable_Truth(Real(value));
    return true;
}

template <bool RoomBackground::*F>
bool GetBackgroundFlag(CInstance*, int32_t index, RValue* out) {
    RoomBackground* b = Background(index);
    if (!b) return false;
    OutReal(out, b->*F ? 1 : 0);
    return true;
}
template <bool RoomBackground::*F>
bool SetBackgroundFlag(CInstance*, int32_t index, RValue* value) {
    RoomBackground* b = Background(index);
    if (!b) return false;
    b->*F = Variable_Truth(Real(value));
    return true;
}
template <int32_t RoomBackground::*F>
bool GetBackgroundInt(CInstance*, int32_t index, RValue* out) {
    RoomBackground* b = Background(index);
    if (!b) return false;
    OutReal(out, b->*F);
    return true;
}
template <int32_t RoomBackground::*F>
bool SetBackgroundInt(CInstance*, int32_t index, RValue* value) {
    RoomBackground* b = Background(index);
    if (!b) return false;
    b->*F = Variable_RoundToInt(Real(value));
    return true;
}
template <float RoomBackground::*F>
bool GetBackgroundFloat(CInstance*, int32_t index, RValue* out) {
    RoomBackground* b = Background(index);
    if (!b) return false;
    OutReal(out, b->*F);
    return true;
}
template <float RoomBackground::*F>
bool SetBackgroundFloat(CInstance*, int32_t index, RValue* value) {
    RoomBackground* b = Background(index);
    if (!b) return false;
    b->*F = static_cast<float>(Real(value));
    return true;
}
bool BackgroundSize(int32_t index, int32_t* width, int32_t* height) {
    const RoomBackground* b = Background(index);
    *width = *height = 0;
    if (!b) return false;
    if (g_ResourceServices.backgroundSize && !g_ResourceServices.backgroundSize(b->index, width, height))
        *width = *height = 0;
    return true;
}
bool GV_BackgroundWidth(CInstance*, int32_t index, RValue* out) {
    int32_t w, h;
    if (!BackgroundSize(index, &w, &h)) return false;
    OutReal(out, w);
    return true;
}
bool GV_BackgroundHeight(CInstance*, int32_t index, RValue* out) {
    int32_t w, h;
    if (!BackgroundSize(index, &w, &h)) return false;
    OutReal(out, h);
    return true;
}

// ---------------------------------------------------------------- views
bool GV_ViewEnabled(CInstance*, int32_t, RValue* out) {
    if (!g_CurrentRoom) return false;
    OutReal(out, g_CurrentRoom->viewsEnabled ? 1 : 0);
    return true;
}
bool SV_ViewEnabled(CInstance*, int32_t, RValue* value) {
    if (!g_CurrentRoom) return false;
    g_CurrentRoom->viewsEnabled = Variable_Truth(Real(value));
    return true;
}
bool GV_ViewCurrent(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_RunState.currentView);
    return true;
}
template <bool RoomView::*F>
bool GetViewFlag(CInstance*, int32_t index, RValue* out) {
    RoomView* v = View(index);
    if (!v) return false;
    OutReal(out, v->*F ? 1 : 0);
    return true;
}
template <bool RoomView::*F>
bool SetViewFlag(CInstance*, int32_t index, RValue* value) {
    RoomView* v = View(index);
    if (!v) return false;
    v->*F = Variable_Truth(Real(value));
    return true;
}
template <float RoomView::*F>
bool GetViewFloat(CInstance*, int32_t index, RValue* out) {
    RoomView* v = View(index);
    if (!v) return false;
    OutReal(out, v->*F);
    return true;
}
template <float RoomView::*F>
bool SetViewArea(CInstance*, int32_t index, RValue* value) {
    RoomView* v = View(index);
    if (!v) return false;
    v->*F = static_cast<float>(Real(value));
    InvalidateCull();
    return true;
}
template <int32_t RoomView::*F>
bool GetViewInt(CInstance*, int32_t index, RValue* out) {
    RoomView* v = View(index);
    if (!v) return false;
    OutReal(out, v->*F);
    return true;
}
template <int32_t RoomView::*F>
bool SetViewInt(CInstance*, int32_t index, RValue* value) {
    RoomView* v = View(index);
    if (!v) return false;
    v->*F = Variable_RoundToInt(Real(value));
    return true;
}
template <int32_t RoomView::*F>
bool SetViewPort(CInstance* inst, int32_t index, RValue* value) {
    if (!SetViewInt<F>(inst, index, value)) return false;
    InvalidateCull();
    return true;
}

// ---------------------------------------------------------------- input
bool GV_MouseX(CInstance*, int32_t, RValue* out) {
    double x, y;
    if (!g_GraphicsServices.mouseRoomPosition || !g_GraphicsServices.mouseRoomPosition(0, &x, &y)) return false;
    OutReal(out, x);
    return true;
}
bool GV_MouseY(CInstance*, int32_t, RValue* out) {
    double x, y;
    if (!g_GraphicsServices.mouseRoomPosition || !g_GraphicsServices.mouseRoomPosition(0, &x, &y)) return false;
    OutReal(out, y);
    return true;
}
template <InputField Field>
bool GetInput(CInstance*, int32_t, RValue* out) {
    if (!g_InputServices.get) return false;
    OutReal(out, g_InputServices.get(Field));
    return true;
}
template <InputField Field, int32_t Low, int32_t High>
bool SetInputInRange(CInstance*, int32_t, RValue* value) {
    if (!g_InputServices.set) return false;
    const int32_t n = Variable_RoundToInt(Real(value));
    if (n >= Low && n <= High) g_InputServices.set(Field, n);
    return true;
}
bool SV_KeyboardLastkey(CInstance*, int32_t, RValue* value) {
    if (!g_InputServices.set) return false;
    g_InputServices.set(INPUT_LAST_KEY, Variable_RoundToInt(Real(value)));
    return true;
}
bool GV_KeyboardLastchar(CInstance*, int32_t, RValue* out) {
    if (!g_InputServices.get) return false;
    // The last character is a 16-bit code: one to three bytes of UTF-8.
    const uint32_t c = static_cast<uint16_t>(g_InputServices.get(INPUT_LAST_CHAR));
    char text[4] = {};
    if (c < 0x80) {
        text[0] = static_cast<char>(c);
    } else if (c < 0x800) {
        text[0] = static_cast<char>(0xC0 | (c >> 6));
        text[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text[0] = static_cast<char>(0xE0 | (c >> 12));
        text[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text[2] = static_cast<char>(0x80 | (c & 0x3F));
    }
    Value_SetString(out, text);
    return true;
}
bool SV_KeyboardLastchar(CInstance*, int32_t, RValue* value) {
    if (!g_InputServices.set) return false;
    const char* text = Value_Kind(value) == VALUE_STRING ? Value_GetStringText(value) : nullptr;
    if (text) g_InputServices.set(INPUT_LAST_CHAR, static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(text[0]))));
    return true;
}
bool GV_KeyboardString(CInstance*, int32_t, RValue* out) {
    if (!g_InputServices.getTypedText) return false;
    const char* text = g_InputServices.getTypedText();
    Value_SetString(out, text ? text : "");
    return true;
}
bool SV_KeyboardString(CInstance*, int32_t, RValue* value) {
    if (!g_InputServices.setTypedText) return false;
    const char* text = Value_Kind(value) == VALUE_STRING ? Value_GetStringText(value) : nullptr;
    g_InputServices.setTypedText(text ? text : "");
    return true;
}
bool GV_CursorSprite(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.cursorSprite);
    return true;
}
bool SV_CursorSprite(CInstance*, int32_t, RValue* value) {
    g_GameGlobals.cursorSprite = Variable_RoundToInt(Real(value));
    return true;
}

// ---------------------------------------------------------------- clocks
bool GV_Fps(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_RunState.fps);
    return true;
}
bool GV_FpsReal(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_RunState.fpsReal);
    return true;
}
bool GV_CurrentTime(CInstance*, int32_t, RValue* out) {
    OutReal(out, static_cast<double>(Time_GetMicroseconds() / 1000));
    return true;
}
template <int Field>
bool GetDate(CInstance*, int32_t, RValue* out) {
    if (!g_RunnerServices.currentTime) return false;
    int32_t t[7];
    g_RunnerServices.currentTime(t);
    const int32_t v = Field == 0 ? t[0] + 1900 : Field == 1 ? t[1] + 1 : t[Field];
    OutReal(out, v);
    return true;
}

// ---------------------------------------------------------------- events and errors
bool GV_EventType(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_CurrentEventKind);
    return true;
}
bool GV_EventNumber(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_CurrentEventNumber);
    return true;
}
bool GV_EventObject(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_CurrentEventObject);
    return true;
}
bool GV_EventAction(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_CurrentEventAction);
    return true;
}
bool GV_ErrorOccurred(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.errorOccurred ? 1 : 0);
    return true;
}
bool SV_ErrorOccurred(CInstance*, int32_t, RValue* value) {
    g_GameGlobals.errorOccurred = Real(value) >= 0.5;
    return true;
}
bool GV_FontTexturePageSize(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_GameGlobals.fontTexturePageSize);
    return true;
}
bool SV_FontTexturePageSize(CInstance*, int32_t, RValue* value) {
    g_GameGlobals.fontTexturePageSize = Value_GetArgInt32(value, 0);
    return true;
}

// ---------------------------------------------------------------- arguments
bool GV_ArgumentRelative(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_RunState.actionRelative ? 1 : 0);
    return true;
}
bool GV_Argument(CInstance*, int32_t index, RValue* out) {
    Value_Release(out);
    if (index < 0 || index >= g_ScriptArgumentCount || !g_ScriptArguments) {
        Vm_ReportError("illegal access of argument, argument is not provided to script", true);
        *out = Value_Undefined();
        return true;
    }
    Value_Copy(out, &g_ScriptArguments[index]);
    return true;
}
bool SV_Argument(CInstance*, int32_t index, RValue* value) {
    const int32_t k = index >= 0 && index < 16 ? index : 0;
    if (k >= g_ScriptArgumentCount || !g_ScriptArguments) return false;
    Value_SetIndexed(&g_ScriptArguments[k], value, ARRAY_INDEX_NONE);
    return true;
}
template <int K>
bool GetArgumentK(CInstance*, int32_t index, RValue* out) {
    if (K < g_ScriptArgumentCount && g_ScriptArguments) return Value_GetIndexed(out, &g_ScriptArguments[K], index);
    OutUndefined(out);
    return true;
}
template <int K>
bool SetArgumentK(CInstance*, int32_t index, RValue* value) {
    if (K >= g_ScriptArgumentCount || !g_ScriptArguments) return false;
    Value_SetIndexed(&g_ScriptArguments[K], value, index);
    return true;
}
bool GV_ArgumentCount(CInstance*, int32_t, RValue* out) {
    OutReal(out, g_ScriptArgumentCount);
    return true;
}

template <int... K>
void AddArgumentVariables(std::integer_sequence<int, K...>) {
    static const char* const NAMES[] = {"argument0",  "argument1",  "argument2",  "argument3",
                                        "argument4",  "argument5",  "argument6",  "argument7",
                                        "argument8",  "argument9",  "argument10", "argument11",
                                        "argument12", "argument13", "argument14", "argument15"};
    (Builtin_AddVariable(NAMES[K], GetArgumentK<K>, SetArgumentK<K>), ...);
}

}  // namespace

int32_t Variable_RoundToInt(double d) {
    const double r = std::nearbyint(d);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return INT32_MIN;
    return static_cast<int32_t>(r);
}

bool Variable_Truth(double d) { return Variable_RoundToInt(d) >= 1; }

void GameGlobals_Reset() {
    GameGlobals& g = g_GameGlobals;
    for (RefString** r : {&g.captionScore, &g.captionLives, &g.captionHealth, &g.errorLast}) {
        if (*r) RefString_Release(*r);
        *r = nullptr;
    }
    g.score = 0;
    g.lives = -1;
    g.health = 100;
    g.showScore = true;
    g.showLives = false;
    g.showHealth = false;
    g.captionChanged = false;
    g.captionHealth = NewRecord("Health: ");
    g.cursorSprite = -1;
    g.transitionKind = 0;
    g.errorOccurred = false;
    g.fontTexturePageSize = 1024;
    g_RunState.currentView = 0;
}

void GameGlobals_NoteError(const char* message) {
    RefString* record = NewRecord(message ? message : "");
    if (g_GameGlobals.errorLast) RefString_Release(g_GameGlobals.errorLast);
    g_GameGlobals.errorLast = record;
    g_GameGlobals.errorOccurred = true;
}

void Variable_InitWorkingDirectory(const char* path) {
    if (g_GameGlobals.workingDirectory) return;
    const char* cut = path ? std::strrchr(path, '/') : nullptr;
    if (!cut && path) cut = std::strrchr(path, '\\');
    const size_t n = cut ? static_cast<size_t>(cut - path) + 1 : 0;
    char* dir = static_cast<char*>(MEMORY_ALLOC(n + 1, false));
    if (n) std::memcpy(dir, path, n);
    dir[n] = 0;
    g_GameGlobals.workingDirectory = dir;
    if (n == 0) return;
    char row[75];
    std::memset(row, '#', 73);
    row[73] = '\n';
    row[74] = 0;
    tagIConsole* trace = Vm_TraceConsole();
    trace->Output("%s", row);
    trace->Output("####!!!!$$$$$$ pwd - %s\n", dir);
    trace->Output("%s", row);
}

void Builtin_RegisterGlobalVariables() {
    Builtin_AddVariable("argument_relative", GV_ArgumentRelative, nullptr);
    Builtin_AddVariable("argument", GV_Argument, SV_Argument);
    AddArgumentVariables(std::make_integer_sequence<int, 16>{});
    Builtin_AddVariable("argument_count", GV_ArgumentCount, nullptr);
    Builtin_AddVariable("debug_mode", GV_DebugMode, nullptr);
    Builtin_AddVariable("pointer_invalid", GV_PointerInvalid, nullptr);
    Builtin_AddVariable("pointer_null", GV_PointerNull, nullptr);
    Builtin_AddVariable("undefined", GV_Undefined, nullptr);
    Builtin_AddVariable("room", GV_Room, SV_Room);
    Builtin_AddVariable("room_first", GV_RoomFirst, nullptr);
    Builtin_AddVariable("room_last", GV_RoomLast, nullptr);
    Builtin_AddVariable("transition_kind", GV_TransitionKind, SV_TransitionKind);
    Builtin_AddVariable("transition_steps", GV_TransitionSteps, SV_TransitionSteps);
    Builtin_AddVariable("score", GV_Score, SV_Score);
    Builtin_AddVariable("lives", GV_Lives, SV_Lives);
    Builtin_AddVariable("health", GV_Health, SV_Health);
    Builtin_AddVariable("game_id", GV_GameId, nullptr);
    Builtin_AddVariable("game_guid", GV_GameGuid, nullptr);
    Builtin_AddVariable("game_display_name", GV_GameDisplayName, nullptr);
    Builtin_AddVariable("game_project_name", GV_GameProjectName, nullptr);
    Builtin_AddVariable("game_save_id", GV_GameSaveId, nullptr);
    Builtin_AddVariable("working_directory", GV_WorkingDirectory, nullptr);
    Builtin_AddVariable("temp_directory", GV_TempDirectory, nullptr);
    Builtin_AddVariable("program_directory", GV_ProgramDirectory, nullptr);
    Builtin_AddVariable("instance_count", GV_InstanceCount, nullptr);
    Builtin_AddVariable("instance_id", GV_InstanceId, nullptr);
    Builtin_AddVariable("room_width", GV_RoomWidth, SV_RoomWidth);
    Builtin_AddVariable("room_height", GV_RoomHeight, SV_RoomHeight);
    Builtin_AddVariable("room_caption", GV_RoomCaption, SV_RoomCaption);
    Builtin_AddVariable("room_speed", GV_RoomSpeed, SV_RoomSpeed);
    Builtin_AddVariable("room_persistent", GV_RoomPersistent, SV_RoomPersistent);
    Builtin_AddVariable("background_color", GV_BackgroundColor, SV_BackgroundColor);
    Builtin_AddVariable("background_showcolor", GV_BackgroundShowcolor, SV_BackgroundShowcolor);
    Builtin_AddVariable("background_colour", GV_BackgroundColor, SV_BackgroundColor);
    Builtin_AddVariable("background_showcolour", GV_BackgroundShowcolor, SV_BackgroundShowcolor);
    Builtin_AddVariable("background_visible", GetBackgroundFlag<&RoomBackground::visible>,
                        SetBackgroundFlag<&RoomBackground::visible>);
    Builtin_AddVariable("background_foreground", GetBackgroundFlag<&RoomBackground::foreground>,
                        SetBackgroundFlag<&RoomBackground::foreground>);
    Builtin_AddVariable("background_index", GetBackgroundInt<&RoomBackground::index>,
                        SetBackgroundInt<&RoomBackground::index>);
    Builtin_AddVariable("background_x", GetBackgroundFloat<&RoomBackground::x>, SetBackgroundFloat<&RoomBackground::x>);
    Builtin_AddVariable("background_y", GetBackgroundFloat<&RoomBackground::y>, SetBackgroundFloat<&RoomBackground::y>);
    Builtin_AddVariable("background_width", GV_BackgroundWidth, nullptr);
    Builtin_AddVariable("background_height", GV_BackgroundHeight, nullptr);
    Builtin_AddVariable("background_htiled", GetBackgroundFlag<&RoomBackground::htiled>,
                        SetBackgroundFlag<&RoomBackground::htiled>);
    Builtin_AddVariable("background_vtiled", GetBackgroundFlag<&RoomBackground::vtiled>,
                        SetBackgroundFlag<&RoomBackground::vtiled>);
    Builtin_AddVariable("background_xscale", GetBackgroundFloat<&RoomBackground::xscale>,
                        SetBackgroundFloat<&RoomBackground::xscale>);
    Builtin_AddVariable("background_yscale", GetBackgroundFloat<&RoomBackground::yscale>,
                        SetBackgroundFloat<&RoomBackground::yscale>);
    Builtin_AddVariable("background_hspeed", GetBackgroundFloat<&RoomBackground::hspeed>,
                        SetBackgroundFloat<&RoomBackground::hspeed>);
    Builtin_AddVariable("background_vspeed", GetBackgroundFloat<&RoomBackground::vspeed>,
                        SetBackgroundFloat<&RoomBackground::vspeed>);
    Builtin_AddVariable("background_blend", GetBackgroundInt<&RoomBackground::blend>,
                        SetBackgroundInt<&RoomBackground::blend>);
    Builtin_AddVariable("background_alpha", GetBackgroundFloat<&RoomBackground::alpha>,
                        SetBackgroundFloat<&RoomBackground::alpha>);
    Builtin_AddVariable("view_enabled", GV_ViewEnabled, SV_ViewEnabled);
    Builtin_AddVariable("view_current", GV_ViewCurrent, nullptr);
    Builtin_AddVariable("view_visible", GetViewFlag<&RoomView::visible>, SetViewFlag<&RoomView::visible>);
    Builtin_AddVariable("view_xview", GetViewFloat<&RoomView::xview>, SetViewArea<&RoomView::xview>);
    Builtin_AddVariable("view_yview", GetViewFloat<&RoomView::yview>, SetViewArea<&RoomView::yview>);
    Builtin_AddVariable("view_wview", GetViewFloat<&RoomView::wview>, SetViewArea<&RoomView::wview>);
    Builtin_AddVariable("view_hview", GetViewFloat<&RoomView::hview>, SetViewArea<&RoomView::hview>);
    Builtin_AddVariable("view_xport", GetViewInt<&RoomView::xport>, SetViewPort<&RoomView::xport>);
    Builtin_AddVariable("view_yport", GetViewInt<&RoomView::yport>, SetViewPort<&RoomView::yport>);
    Builtin_AddVariable("view_wport", GetViewInt<&RoomView::wport>, SetViewPort<&RoomView::wport>);
    Builtin_AddVariable("view_hport", GetViewInt<&RoomView::hport>, SetViewPort<&RoomView::hport>);
    Builtin_AddVariable("view_angle", GetViewFloat<&RoomView::angle>, SetViewArea<&RoomView::angle>);
    Builtin_AddVariable("view_hborder", GetViewInt<&RoomView::hborder>, SetViewInt<&RoomView::hborder>);
    Builtin_AddVariable("view_vborder", GetViewInt<&RoomView::vborder>, SetViewInt<&RoomView::vborder>);
    Builtin_AddVariable("view_hspeed", GetViewInt<&RoomView::hspeed>, SetViewInt<&RoomView::hspeed>);
    Builtin_AddVariable("view_vspeed", GetViewInt<&RoomView::vspeed>, SetViewInt<&RoomView::vspeed>);
    Builtin_AddVariable("view_object", GetViewInt<&RoomView::object>, SetViewInt<&RoomView::object>);
    Builtin_AddVariable("view_surface_id", GetViewInt<&RoomView::surfaceId>, SetViewInt<&RoomView::surfaceId>);
    Builtin_AddVariable("view_camera", GetViewInt<&RoomView::cameraId>, SetViewInt<&RoomView::cameraId>);
    Builtin_AddVariable("mouse_x", GV_MouseX, nullptr);
    Builtin_AddVariable("mouse_y", GV_MouseY, nullptr);
    Builtin_AddVariable("mouse_button", GetInput<INPUT_MOUSE_BUTTON>, SetInputInRange<INPUT_MOUSE_BUTTON, 1, 3>);
    Builtin_AddVariable("mouse_lastbutton", GetInput<INPUT_MOUSE_LAST_BUTTON>,
                        SetInputInRange<INPUT_MOUSE_LAST_BUTTON, 1, 3>);
    Builtin_AddVariable("keyboard_key", GetInput<INPUT_KEY>, SetInputInRange<INPUT_KEY, 0, 255>);
    Builtin_AddVariable("keyboard_lastkey", GetInput<INPUT_LAST_KEY>, SV_KeyboardLastkey);
    Builtin_AddVariable("keyboard_lastchar", GV_KeyboardLastchar, SV_KeyboardLastchar);
    Builtin_AddVariable("keyboard_string", GV_KeyboardString, SV_KeyboardString);
    Builtin_AddVariable("cursor_sprite", GV_CursorSprite, SV_CursorSprite);
    Builtin_AddVariable("show_score", GetShow<&GameGlobals::showScore>, SV_ShowScore);
    Builtin_AddVariable("show_lives", GetShow<&GameGlobals::showLives>, SetShow<&GameGlobals::showLives>);
    Builtin_AddVariable("show_health", GetShow<&GameGlobals::showHealth>, SetShow<&GameGlobals::showHealth>);
    Builtin_AddVariable("caption_score", GetCaption<&GameGlobals::captionScore>,
                        SetCaption<&GameGlobals::captionScore>);
    Builtin_AddVariable("caption_lives", GetCaption<&GameGlobals::captionLives>,
                        SetCaption<&GameGlobals::captionLives>);
    Builtin_AddVariable("caption_health", GetCaption<&GameGlobals::captionHealth>,
                        SetCaption<&GameGlobals::captionHealth>);
    Builtin_AddVariable("fps", GV_Fps, nullptr);
    Builtin_AddVariable("fps_real", GV_FpsReal, nullptr);
    Builtin_AddVariable("current_time", GV_CurrentTime, nullptr);
    Builtin_AddVariable("current_year", GetDate<0>, nullptr);
    Builtin_AddVariable("current_month", GetDate<1>, nullptr);
    Builtin_AddVariable("current_day", GetDate<2>, nullptr);
    Builtin_AddVariable("current_weekday", GetDate<3>, nullptr);
    Builtin_AddVariable("current_hour", GetDate<4>, nullptr);
    Builtin_AddVariable("current_minute", GetDate<5>, nullptr);
    Builtin_AddVariable("current_second", GetDate<6>, nullptr);
    Builtin_AddVariable("event_type", GV_EventType, nullptr);
    Builtin_AddVariable("event_number", GV_EventNumber, nullptr);
    Builtin_AddVariable("event_object", GV_EventObject, nullptr);
    Builtin_AddVariable("event_action", GV_EventAction, nullptr);
    Builtin_AddVariable("secure_mode", GV_SecureMode, nullptr);
    Builtin_AddVariable("error_occurred", GV_ErrorOccurred, SV_ErrorOccurred);
    Builtin_AddVariable("error_last", GetCaption<&GameGlobals::errorLast>, SetCaption<&GameGlobals::errorLast>);
    Builtin_AddVariable("application_surface", GV_ApplicationSurface, nullptr);
    Builtin_AddVariable("font_texture_page_size", GV_FontTexturePageSize, SV_FontTexturePageSize);
    if (g_PlatformRegisterGlobalVariables) g_PlatformRegisterGlobalVariables();
}
