// The legacy drag-and-drop actions: each does what one action block did.
// While the relative flag is set, the actions that say so add the calling
// instance's own value to their argument; the event runner clears the flag
// at the start of every event and restores it after.
#include <cmath>
#include <cstring>

#include "audio/Audio.h"
#include "audio/LegacySound.h"
#include "audio/SoundSystem.h"
#include "builtins/Actions.h"
#include "builtins/DialogBuiltins.h"
#include "builtins/InputDialogs.h"
#include "builtins/BuiltinArgs.h"
#include "builtins/Motion.h"
#include "builtins/MotionPlanning.h"
#include "builtins/Registrars.h"
#include "core/Console.h"
#include "core/Memory.h"
#include "core/Time.h"
#include "core/ValueConvert.h"
#include "core/ValueOps.h"
#include "files/FileSystem.h"
#include "input/InputState.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "resources/Text.h"
#include "runner/Options.h"
#include "runner/Random.h"
#include "vm/BuiltinFunction.h"
#include "vm/CollisionQuery.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Object.h"
#include "vm/Room.h"
#include "vm/ScriptCall.h"
#include "vm/Services.h"

void (*g_ActionRedrawFrame)() = nullptr;

namespace {

constexpr int32_t PENDING_END = -100;

bool Relative() { return g_RunState.actionRelative; }

// (x, y) made relative to self when the flag is set.
void Offset(CInstance* self, float* x, float* y) {
    if (Relative() && self) {
        *x += self->x;
        *y += self->y;
    }
}

void Nothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

void F_SetSprite(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    Instance_SetSprite(self, ArgInt(args, argc, 0));
    const float scale = ArgFloat(args, argc, 1);
    if (scale > 0) {
        self->SetImageXScale(scale);
        self->SetImageYScale(scale);
    }
}

void F_SetRelative(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    g_RunState.actionRelative = ArgBool(args, argc, 0);
}

void F_Move(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    ArgText text(args, argc, 0);
    const char* d = text.Get();
    if (std::strlen(d) != 9) {
        Vm_ReportError("Wrong argument to action_move().", false);
        return;
    }
    if (!self || !std::strchr(d, '1')) return;
    float speed = ArgFloat(args, argc, 1);
    if (Relative()) speed += self->speed;
    self->SetSpeed(speed);
    uint32_t p;
    do p = Random_IntBelow(9);
    while (d[p] != '1');
    static const float DIRECTIONS[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
    if (p == 4) {
        self->SetDirection(0);
        self->SetSpeed(0);
        return;
    }
    self->SetDirection(DIRECTIONS[p]);
}

void F_SetMotion(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    const float direction = ArgFloat(args, argc, 0), speed = ArgFloat(args, argc, 1);
    if (Relative()) {
        self->AddMotion(direction, speed);
        return;
    }
    self->SetDirection(direction);
    self->SetSpeed(speed);
}

void F_SetHSpeed(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->SetHSpeed(ArgFloat(args, argc, 0) + (Relative() ? self->hspeed : 0));
}

void F_SetVSpeed(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->SetVSpeed(ArgFloat(args, argc, 0) + (Relative() ? self->vspeed : 0));
}

void F_SetGravity(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    float direction = ArgFloat(args, argc, 0), gravity = ArgFloat(args, argc, 1);
    if (Relative()) {
        direction += self->gravityDirection;
        gravity += self->gravity;
    }
    self->gravityDirection = direction;
    self->gravity = gravity;
}

void F_SetFriction(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->friction = ArgFloat(args, argc, 0) + (Relative() ? self->friction : 0);
}

void F_MovePoint(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    Offset(self, &x, &y);
    Instance_MoveTowardsPoint(self, x, y, ArgFloat(args, argc, 2));
}

void F_MoveTo(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    Offset(self, &x, &y);
    self->SetPosition(x, y);
}

void F_MoveStart(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (self) self->SetPosition(self->xstart, self->ystart);
}

void F_MoveRandom(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Motion_MoveRandom(self, ArgInt(args, argc, 0), ArgInt(args, argc, 1), 99);
}

void F_Snap(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveSnap(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1));
}

void F_Wrap(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    const int32_t d = ArgInt(args, argc, 0);
    Instance_MoveWrap(self, d == 0 || d == 2, d == 1 || d == 2);
}

void F_ReverseXDir(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (self) self->SetHSpeed(-self->hspeed);
}

void F_ReverseYDir(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (self) self->SetVSpeed(-self->vspeed);
}

void F_MoveContact(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveContact(self, ArgFloat(args, argc, 0), ArgFloat(args, argc, 1), ArgBool(args, argc, 2));
}

void F_Bounce(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) Instance_MoveBounce(self, ArgBool(args, argc, 0), ArgBool(args, argc, 1));
}

void F_Path(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self)
        self->SetPath(ArgInt(args, argc, 0), ArgFloat(args, argc, 1), 1, 0, !ArgBool(args, argc, 3),
                      ArgInt(args, argc, 2));
}

void F_PathEnd(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (self) self->SetPath(-1, 0, 1, 0, false, 0);
}

void F_PathPosition(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->SetPathPosition(ArgFloat(args, argc, 0) + (Relative() ? self->pathPosition : 0));
}

void F_PathSpeed(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->SetPathSpeed(ArgFloat(args, argc, 0) + (Relative() ? self->pathSpeed : 0));
}

void F_LinearStep(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    Offset(self, &x, &y);
    Motion_LinearStep(self, x, y, ArgFloat(args, argc, 2), TARGET_ALL, ArgBool(args, argc, 3));
}

void F_PotentialStep(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    Offset(self, &x, &y);
    Motion_PotentialStep(self, x, y, ArgFloat(args, argc, 2), TARGET_ALL, ArgInt(args, argc, 3) > 0);
}

void F_KillObject(RValue*, CInstance* self, CInstance*, int32_t, RValue*) { Action_KillObject(self); }

CInstance* CreateAt(CInstance* self, int32_t object, float x, float y) {
    if (!Object_Exists(object)) {
        Instance_ReportNumber("Creating instance for non-existing object: ", object, false);
        return nullptr;
    }
    Offset(self, &x, &y);
    if (!g_CurrentRoom || !g_RoomServices.createInstance) return nullptr;
    return g_RoomServices.createInstance(g_CurrentRoom, x, y, object);
}

void F_CreateObject(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (CInstance* inst = CreateAt(self, ArgInt(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2)))
        Instance_RunCreateEvents(inst);
}

void F_CreateObjectMotion(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    CInstance* inst = CreateAt(self, ArgInt(args, argc, 0), ArgFloat(args, argc, 1), ArgFloat(args, argc, 2));
    if (!inst) return;
    inst->SetSpeed(ArgFloat(args, argc, 3));
    inst->SetDirection(ArgFloat(args, argc, 4));
    Instance_RunCreateEvents(inst);
}

void F_CreateObjectRandom(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    int32_t objects[4];
    bool any = false;
    for (int32_t i = 0; i < 4; ++i) {
        objects[i] = ArgInt(args, argc, i);
        any = any || Object_Exists(objects[i]);
    }
    if (!any) return;
    int32_t pick;
    do pick = objects[Random_IntBelow(4)];
    while (!Object_Exists(pick));
    if (CInstance* inst = CreateAt(self, pick, ArgFloat(args, argc, 4), ArgFloat(args, argc, 5)))
        Instance_RunCreateEvents(inst);
}

void F_ChangeObject(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Instance_ChangeObject(self, ArgInt(args, argc, 0), ArgBool(args, argc, 1));
}

void F_KillPosition(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    Offset(self, &x, &y);
    Instance_DestroyAtPosition(x, y);
}

void F_SpriteSet(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    Instance_SetSprite(self, ArgInt(args, argc, 0));
    const float frame = ArgFloat(args, argc, 1);
    if (frame >= 0) self->imageIndex = frame;
    self->imageSpeed = ArgFloat(args, argc, 2);
}

void F_SpriteTransform(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    const float xs = ArgFloat(args, argc, 0), ys = ArgFloat(args, argc, 1);
    const int32_t mirror = ArgInt(args, argc, 3);
    self->SetImageXScale(mirror == 1 || mirror == 3 ? -xs : xs);
    self->SetImageYScale(mirror == 2 || mirror == 3 ? -ys : ys);
    self->SetImageAngle(ArgFloat(args, argc, 2));
}

void F_SpriteColour(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    self->imageBlend = static_cast<uint32_t>(ArgInt(args, argc, 0));
    self->imageAlpha = ArgFloat(args, argc, 1);
}

void F_AnotherRoom(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) { Room_Goto(ArgInt(args, argc, 0)); }
void F_CurrentRoom(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Room_Restart(); }
void F_PreviousRoom(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Room_GotoPrevious(); }
void F_NextRoom(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Room_GotoNext(); }

void F_IfPreviousRoom(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Result_Real(result, g_RoomServices.first && g_CurrentRoomIndex != g_RoomServices.first() ? 1 : 0);
}

void F_IfNextRoom(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Result_Real(result, g_RoomServices.last && g_CurrentRoomIndex != g_RoomServices.last() ? 1 : 0);
}

void F_SetAlarm(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Action_SetAlarm(self, ArgInt(args, argc, 0), ArgInt(args, argc, 1));
}

void F_Sleep(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double ms = ArgReal(args, argc, 0);
    if (ArgBool(args, argc, 1) && g_ActionRedrawFrame) g_ActionRedrawFrame();
    const double us = std::nearbyint(ms * 1000);
    Time_SleepMicroseconds(std::isfinite(us) && us < 9e18 ? static_cast<int64_t>(us) : 0);
}

void F_SetTimeline(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    self->timelineIndex = ArgInt(args, argc, 0);
    self->timelinePosition = ArgFloat(args, argc, 1);
    self->timelineRunning = 1;
}

void F_SetTimelinePosition(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->timelinePosition = ArgFloat(args, argc, 0) + (Relative() ? self->timelinePosition : 0);
}

void F_SetTimelineSpeed(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (self) self->timelineSpeed = ArgFloat(args, argc, 0) + (Relative() ? self->timelineSpeed : 0);
}

void F_TimelineSet(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    if (!self) return;
    self->timelineIndex = ArgInt(args, argc, 0);
    self->timelinePosition = ArgFloat(args, argc, 1);
    self->timelineRunning = ArgInt(args, argc, 2) == 0 ? 1 : 0;
    self->timelineLoop = ArgInt(args, argc, 3) == 1 ? 1 : 0;
}

void F_TimelineStart(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (self) self->timelineRunning = 1;
}
void F_TimelinePause(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (self) self->timelineRunning = 0;
}
void F_TimelineStop(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    if (!self) return;
    self->timelinePosition = 0;
    self->timelineRunning = 0;
}

void F_IfQuestion(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Value_SetReal(result, Dialog_Question("", Dialog_ShownText(args, argc, 0).c_str()) ? 1 : 0);
    IO_Clear();
}

void F_Message(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    constexpr int32_t START_BYTES = 16;
    char* start = static_cast<char*>(MEMORY_ALLOC(START_BYTES, false));
    start[0] = '\0';
    char* pos = start;
    int32_t capacity = START_BYTES;
    if (argc > 0) Value_AppendText(&pos, &start, &capacity, &args[0]);
    String_ExpandHashNewlines(start);
    if (g_RunnerServices.showMessage)
        g_RunnerServices.showMessage(start);
    else
        g_DebugConsole->Output("%s\n", start);
    IO_Clear();
    Memory_Free(start);
}

void F_ShowInfo(RValue*, CInstance*, CInstance*, int32_t, RValue*) { IO_Clear(); }

void F_ShowVideo(RValue*, CInstance*, CInstance*, int32_t, RValue*) { IO_Clear(); }

void F_EndGame(RValue*, CInstance*, CInstance*, int32_t, RValue*) { g_PendingRoom = PENDING_END; }
void F_RestartGame(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Game_Restart(); }

void F_ReplaceSprite(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t index = ArgInt(args, argc, 0);
    ArgText file(args, argc, 1);
    CSprite* sprite = Sprite_Exists(index) ? Sprite_GetByIndex(index) : nullptr;
    if (!sprite) {
        Vm_ReportError("Trying to replace non-existing resource.", false);
        return;
    }
    if (!File_IsFile(file.Get())) {
        Vm_ReportError("File does not exist.", false);
        return;
    }
    Sprite_ReplaceFromFile(index, file.Get(), ArgInt(args, argc, 2), sprite->precise, sprite->transparent,
                           sprite->smooth, sprite->preload, sprite->xOrigin, sprite->yOrigin);
}

// The sound actions go to the audio engine when the options select it,
// else to the legacy sound table.
LegacySound* LegacyRecord(int32_t index, const char* missing) {
    LegacySound* s = Sound_GetByIndex(index);
    if (!s && missing) Vm_ReportError(missing, false);
    return s;
}

void F_Sound(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t sound = ArgInt(args, argc, 0);
    const bool loop = ArgBool(args, argc, 1);
    if (g_Options.newAudioEngine) {
        Audio_PlaySimple(sound, 1, loop ? 1 : 0);
    } else if (LegacySound* s = LegacyRecord(sound, "Trying to play non-existing sound.")) {
        Sound_Play(s->fileName, Sound_GetHardwareId(s), loop);
    }
}

void F_EndSound(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t sound = ArgInt(args, argc, 0);
    if (g_Options.newAudioEngine) {
        Audio_StopSound(sound);
    } else if (LegacySound* s = LegacyRecord(sound, "Trying to stop non-existing sound.")) {
        Sound_Stop(s->fileName, Sound_GetHardwareId(s));
    }
}

void F_IfSound(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t sound = ArgInt(args, argc, 0);
    bool playing = false;
    if (g_Options.newAudioEngine)
        playing = Audio_IsPlaying(sound);
    else if (LegacySound* s = LegacyRecord(sound, nullptr))
        playing = Sound_IsPlaying(s->fileName, Sound_GetHardwareId(s));
    Result_Real(result, playing ? 1 : 0);
}

void F_ReplaceSound(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t index = ArgInt(args, argc, 0);
    ArgText file(args, argc, 1);
    if (!Sound_Exists(index)) {
        Vm_ReportError("Trying to replace non-existing resource.", false);
        return;
    }
    if (!File_IsFile(file.Get())) {
        Vm_ReportError("File does not exist.", false);
        return;
    }
    const LegacySound* s = Sound_GetByIndex(index);
    Sound_Replace(index, file.Get(), s->kind, s->preload != 0);
}

void F_ReplaceBackground(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t index = ArgInt(args, argc, 0);
    ArgText file(args, argc, 1);
    CBackground* background = Background_Exists(index) ? Background_GetByIndex(index) : nullptr;
    if (!background) {
        Vm_ReportError("Trying to replace non-existing resource.", false);
        return;
    }
    if (!File_IsFile(file.Get())) {
        Vm_ReportError("File does not exist.", false);
        return;
    }
    Background_ReplaceFromFile(index, file.Get(), background->GetTransparent(), background->GetSmooth(),
                               background->GetPreload());
}

template <bool EMPTY>
void F_IfEmpty(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    float x = ArgFloat(args, argc, 0), y = ArgFloat(args, argc, 1);
    Offset(self, &x, &y);
    const bool free = ArgInt(args, argc, 2) != 0 ? Collision_PlaceEmpty(self, x, y) : Collision_PlaceFree(self, x, y);
    Result_Real(result, free == EMPTY ? 1 : 0);
}

void F_If(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc > 0) Value_Assign(result, &args[0]);
}

void F_IfNumber(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double n = Instance_Count(ArgInt(args, argc, 0));
    const double number = ArgReal(args, argc, 1);
    const int32_t op = ArgInt(args, argc, 2);
    const bool r = op == 1 ? n < number : op == 2 ? n > number : n == number;
    Result_Real(result, r ? 1 : 0);
}

void F_IfObject(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    float x = ArgFloat(args, argc, 1), y = ArgFloat(args, argc, 2);
    Offset(self, &x, &y);
    Result_Real(result, self && Collision_PlaceMeeting(self, ArgInt(args, argc, 0), x, y) ? 1 : 0);
}

void F_IfDice(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double sides = ArgReal(args, argc, 0);
    if (sides <= 1) {
        Result_Real(result, 1);
        return;
    }
    const double m = std::nearbyint(sides * 1000);
    const int32_t n = m < 2147483647.0 ? static_cast<int32_t>(m) : 2147483647;
    Result_Real(result, Random_IntBelow(n) <= 1000 ? 1 : 0);
}

void F_IfMouse(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const int32_t button = ArgInt(args, argc, 0);
    bool r;
    if (button >= 1 && button <= 3)
        r = Mouse_IsButtonDown(button, 0) || Mouse_IsButtonReleased(button, 0);
    else
        r = Mouse_GetButton(0) == 0;
    Result_Real(result, r ? 1 : 0);
}

void F_IfAligned(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    Result_Real(result, Motion_PlaceSnapped(self, ArgReal(args, argc, 0), ArgReal(args, argc, 1)) ? 1 : 0);
}

void F_ExecuteScript(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    RValue copies[5];
    RValue* pointers[6];
    for (int32_t i = 0; i < 5; ++i) {
        if (i + 1 < argc)
            Value_Copy(&copies[i], &args[i + 1]);
        else
            copies[i] = Value_Real(0);
        pointers[i] = &copies[i];
    }
    pointers[5] = nullptr;
    Script_ExecuteByIndex(self, other, result, 5, ArgInt(args, argc, 0), pointers);
    for (RValue& c : copies) Value_Release(&c);
}

void F_Inherited(RValue*, CInstance* self, CInstance* other, int32_t, RValue*) {
    const CObject* object = Object_FindByIndex(g_CurrentEventObject);
    if (object && Object_Exists(object->parentIndex))
        Event_PerformObject(self, other, object->parentIndex, g_CurrentEventKind, g_CurrentEventNumber);
}

void F_IfVariable(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const RValue zero = Value_Real(0);
    const int c = Value_Compare(argc > 0 ? &args[0] : &zero, argc > 1 ? &args[1] : &zero, g_MathEpsilon);
    const int32_t op = ArgInt(args, argc, 2);
    const bool r = op == 1 ? c < 0 : op == 2 ? c > 0 : op == 3 ? c <= 0 : op == 4 ? c >= 0 : c == 0;
    Result_Real(result, r ? 1 : 0);
}

}  // namespace

void Action_KillObject(CInstance* inst) { Instance_Destroy(inst); }

void Action_SetAlarm(CInstance* self, int32_t steps, int32_t alarm) {
    if (!self) return;
    if (Relative() && self->GetAlarm(alarm) >= 0) steps += self->GetAlarm(alarm);
    self->SetAlarm(alarm, steps);
}

void ActionBuiltins_Register() {
    SaveGameActions_Register();
    Builtin_AddFunction("action_path_old", Nothing, 3, 0);
    Builtin_AddFunction("action_set_sprite", F_SetSprite, 2, 0);
    Builtin_AddFunction("action_draw_font", Nothing, 1, 0);
    Builtin_AddFunction("action_draw_font_old", Nothing, 6, 0);
    Builtin_AddFunction("action_fill_color", Nothing, 1, 0);
    Builtin_AddFunction("action_fill_colour", Nothing, 1, 0);
    Builtin_AddFunction("action_line_color", Nothing, 1, 0);
    Builtin_AddFunction("action_line_colour", Nothing, 1, 0);
    Builtin_AddFunction("action_highscore", Nothing, 0, 0);
    Builtin_AddFunction("action_set_relative", F_SetRelative, 1, 0);
    Builtin_AddFunction("action_move", F_Move, 2, 0);
    Builtin_AddFunction("action_set_motion", F_SetMotion, 2, 0);
    Builtin_AddFunction("action_set_hspeed", F_SetHSpeed, 1, 0);
    Builtin_AddFunction("action_set_vspeed", F_SetVSpeed, 1, 0);
    Builtin_AddFunction("action_set_gravity", F_SetGravity, 2, 0);
    Builtin_AddFunction("action_set_friction", F_SetFriction, 1, 0);
    Builtin_AddFunction("action_move_point", F_MovePoint, 3, 0);
    Builtin_AddFunction("action_move_to", F_MoveTo, 2, 0);
    Builtin_AddFunction("action_move_start", F_MoveStart, 0, 0);
    Builtin_AddFunction("action_move_random", F_MoveRandom, 2, 0);
    Builtin_AddFunction("action_snap", F_Snap, 2, 0);
    Builtin_AddFunction("action_wrap", F_Wrap, 1, 0);
    Builtin_AddFunction("action_reverse_xdir", F_ReverseXDir, 0, 0);
    Builtin_AddFunction("action_reverse_ydir", F_ReverseYDir, 0, 0);
    Builtin_AddFunction("action_move_contact", F_MoveContact, 3, 0);
    Builtin_AddFunction("action_bounce", F_Bounce, 2, 0);
    Builtin_AddFunction("action_path", F_Path, 4, 0);
    Builtin_AddFunction("action_path_end", F_PathEnd, 0, 0);
    Builtin_AddFunction("action_path_position", F_PathPosition, 1, 0);
    Builtin_AddFunction("action_path_speed", F_PathSpeed, 1, 0);
    Builtin_AddFunction("action_linear_step", F_LinearStep, 4, 0);
    Builtin_AddFunction("action_potential_step", F_PotentialStep, 4, 0);
    Builtin_AddFunction("action_kill_object", F_KillObject, 0, 0);
    Builtin_AddFunction("action_create_object", F_CreateObject, 3, 0);
    Builtin_AddFunction("action_create_object_motion", F_CreateObjectMotion, 5, 0);
    Builtin_AddFunction("action_create_object_random", F_CreateObjectRandom, 6, 0);
    Builtin_AddFunction("action_change_object", F_ChangeObject, 2, 0);
    Builtin_AddFunction("action_kill_position", F_KillPosition, 2, 0);
    Builtin_AddFunction("action_sprite_set", F_SpriteSet, 3, 0);
    Builtin_AddFunction("action_sprite_transform", F_SpriteTransform, 4, 1);
    Builtin_AddFunction("action_sprite_color", F_SpriteColour, 2, 1);
    Builtin_AddFunction("action_sprite_colour", F_SpriteColour, 2, 1);
    Builtin_AddFunction("action_sound", F_Sound, 2, 0);
    Builtin_AddFunction("action_end_sound", F_EndSound, 1, 0);
    Builtin_AddFunction("action_if_sound", F_IfSound, 1, 0);
    Builtin_AddFunction("action_another_room", F_AnotherRoom, 1, 0);
    Builtin_AddFunction("action_current_room", F_CurrentRoom, 0, 0);
    Builtin_AddFunction("action_previous_room", F_PreviousRoom, 0, 0);
    Builtin_AddFunction("action_next_room", F_NextRoom, 0, 0);
    Builtin_AddFunction("action_if_previous_room", F_IfPreviousRoom, 0, 0);
    Builtin_AddFunction("action_if_next_room", F_IfNextRoom, 0, 0);
    Builtin_AddFunction("action_set_alarm", F_SetAlarm, 2, 0);
    Builtin_AddFunction("action_sleep", F_Sleep, 2, 0);
    Builtin_AddFunction("action_set_timeline", F_SetTimeline, 2, 0);
    Builtin_AddFunction("action_set_timeline_position", F_SetTimelinePosition, 1, 0);
    Builtin_AddFunction("action_set_timeline_speed", F_SetTimelineSpeed, 1, 0);
    Builtin_AddFunction("action_timeline_set", F_TimelineSet, 4, 0);
    Builtin_AddFunction("action_timeline_start", F_TimelineStart, 0, 0);
    Builtin_AddFunction("action_timeline_pause", F_TimelinePause, 0, 0);
    Builtin_AddFunction("action_timeline_stop", F_TimelineStop, 0, 0);
    Builtin_AddFunction("action_message", F_Message, 1, 0);
    Builtin_AddFunction("action_show_info", F_ShowInfo, 0, 0);
    Builtin_AddFunction("action_show_video", F_ShowVideo, 3, 1);
    Builtin_AddFunction("action_end_game", F_EndGame, 0, 0);
    Builtin_AddFunction("action_restart_game", F_RestartGame, 0, 0);
    Builtin_AddFunction("action_replace_sprite", F_ReplaceSprite, 3, 1);
    Builtin_AddFunction("action_replace_sound", F_ReplaceSound, 2, 1);
    Builtin_AddFunction("action_replace_background", F_ReplaceBackground, 2, 1);
    Builtin_AddFunction("action_if_empty", F_IfEmpty<true>, 3, 0);
    Builtin_AddFunction("action_if_collision", F_IfEmpty<false>, 3, 0);
    Builtin_AddFunction("action_if", F_If, 1, 0);
    Builtin_AddFunction("action_if_number", F_IfNumber, 3, 0);
    Builtin_AddFunction("action_if_object", F_IfObject, 3, 0);
    Builtin_AddFunction("action_if_question", F_IfQuestion, 1, 0);
    Builtin_AddFunction("action_if_dice", F_IfDice, 1, 0);
    Builtin_AddFunction("action_if_mouse", F_IfMouse, 1, 0);
    Builtin_AddFunction("action_if_aligned", F_IfAligned, 2, 0);
    Builtin_AddFunction("action_execute_script", F_ExecuteScript, 6, 0);
    Builtin_AddFunction("action_inherited", F_Inherited, 0, 0);
    Builtin_AddFunction("action_if_variable", F_IfVariable, 3, 0);
}
