// Announcements: one-line messages stacked at the bottom left of the view,
// the newest at the bottom. The announcer keeps them in four parallel
// arrays, index 0 the newest: each line grows in, stands 300 steps while a
// run is shown, slides out to the left and is dropped once the lines older
// than it have gone.
#include <algorithm>
#include <string>

#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

namespace {
constexpr double LINE_HEIGHT = 24, STAND_STEPS = 300, GROW_RATE = 0.02, GROW_LEAST = 0.2;
constexpr double INSTANT_EXTRA_STEPS = 120, BUILT = 10, PIECE = 6;
constexpr const char* PLACEHOLDER = "How are you seeing this?";

double At(CInstance* a, int32_t slot, int32_t i) {
    return ElementReal(Slot(a, slot), 0, i);
}
void Put(CInstance* a, int32_t slot, int32_t i, double v) {
    SetElement(Slot(a, slot), 0, i, v);
}

// Every line moves one place older; `lowerNewest` takes a line's height from
// the line that was the newest.
void Shift(CInstance* a, double lowerNewest) {
    using namespace GameVar;
    for (int32_t i = SlotInt(a, Anouncements) - 1; i >= 0; --i) {
        for (int32_t slot : {Anouncement, AnouncementX, AnouncementY, AnouncementTimer}) {
            const LocalValue v(Element(Slot(a, slot), 0, i));
            SetElement(Slot(a, slot), 0, i + 1, v);
        }
        if (i == 0) Put(a, AnouncementY, 1, At(a, AnouncementY, 1) - lowerNewest);
    }
}

void AddNewest(CInstance* a, const RValue& text, double height, double timer) {
    using namespace GameVar;
    SetElement(Slot(a, Anouncement), 0, 0, text);
    Put(a, AnouncementX, 0, 0);
    Put(a, AnouncementY, 0, height);
    Put(a, AnouncementTimer, 0, timer);
    SetSlotReal(a, Anouncements, SlotReal(a, Anouncements) + 1);
}
}  // namespace

// (text): slides a new line in, unless the same text is the newest line and
// has not started to leave.
RValue* tsl_Script_CreateAnouncement(CInstance* self, CInstance* other, RValue* result, int32_t,
                                     RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_CreateAnouncement", 1);
    ScriptResult_Begin(result);
    const LocalValue text(*args[0]);
    for (WithLoop with(self, other, GameObject::Anouncer); with.Next();) {
        if (Value_Compare(&text, &Element(Slot(self, Anouncement), 0, 0), g_MathEpsilon) == 0 &&
            !(At(self, AnouncementX, 0) > 0))
            continue;
        Shift(self, 0);
        AddNewest(self, text, 0, 0);
    }
    return result;
}

// (text): shows a new line at its full height at once, 120 steps longer.
RValue* tsl_Script_InstantAnouncement(CInstance* self, CInstance* other, RValue* result, int32_t,
                                      RValue** args) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Script_InstantAnouncement", 1);
    ScriptResult_Begin(result);
    const LocalValue text(*args[0]);
    for (WithLoop with(self, other, GameObject::Anouncer); with.Next();) {
        Shift(self, LINE_HEIGHT);
        AddNewest(self, text, LINE_HEIGHT, -INSTANT_EXTRA_STEPS);
    }
    return result;
}

void tsl_Object_Anouncer_Create_0(CInstance* self, CInstance*) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Anouncer_Create_0", 1);
    SetSlotReal(self, Anouncements, 0);
    SetElement(Slot(self, Anouncement), 0, 0, PLACEHOLDER);
    Put(self, AnouncementX, 0, 0);
    Put(self, AnouncementY, 0, 0);
    Put(self, AnouncementTimer, 0, 0);
}

void tsl_Object_Anouncer_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Anouncer_Step_0", 1);
    double buildState = BUILT;
    CInstance* announcer = self;
    for (WithLoop with(self, other, GameObject::World); with.Next();) buildState = SlotReal(self, BuildState);
    const bool inMenuBeforeRace =
        Instance_Exists(self, other, GameObject::Menu) && Ui::IsNumberEqual(Global(PlayerRace), -1);
    const bool hud = Instance_Exists(self, other, GameObject::HUD);

    trace.SetLine(2);
    for (int32_t i = SlotInt(announcer, Anouncements) - 1; i >= 0; --i) {
        if (buildState < BUILT) Put(self, AnouncementTimer, i, 0);
        if (inMenuBeforeRace) Put(self, AnouncementTimer, i, STAND_STEPS - 1);
        if (At(self, AnouncementTimer, i) < STAND_STEPS && Ui::Equal(At(self, AnouncementX, i), 0)) {
            const double y = At(self, AnouncementY, i);
            if (y < LINE_HEIGHT) {
                Put(self, AnouncementY, i, y + std::max((LINE_HEIGHT - y) * GROW_RATE, GROW_LEAST));
            } else {
                Put(self, AnouncementY, i, LINE_HEIGHT);
                if (hud) Put(self, AnouncementTimer, i, At(self, AnouncementTimer, i) + 1);
            }
            continue;
        }
        const double x = At(self, AnouncementX, i);
        if (x < Ui::View(self, BuiltinVar::view_wview)) {
            Put(self, AnouncementX, i, x + x * 0.1 + 0.1);
        } else if (i == SlotInt(self, Anouncements) - 1) {
            SetSlotReal(self, Anouncements, SlotReal(self, Anouncements) - 1);
            break;
        }
    }
    trace.SetLine(3);
    SetBuiltinReal(self, BuiltinVar::depth.id, -5 - BuiltinReal(self, BuiltinVar::room_height.id));
}

void tsl_Object_Anouncer_Draw_73(CInstance* self, CInstance* other) {
    using namespace GameVar;
    using namespace Ui;
    StackTraceScope trace("tsl_Object_Anouncer_Draw_73", 1);
    SetSlotReal(self, Y, 0);
    for (int32_t i = 0; i < SlotInt(self, Anouncements); ++i) {
        SetSlotReal(self, Y, SlotReal(self, Y) + At(self, AnouncementY, i));
        const double bx = View(self, BuiltinVar::view_xview) - At(self, AnouncementX, i);
        const double by =
            View(self, BuiltinVar::view_yview) + View(self, BuiltinVar::view_hview) - SlotReal(self, Y) - 4;
        DrawSprite(self, other, GameSprite::anouncements_spr, 0, bx, by);
        SetColour(self, other, WHITE);
        SetFont(self, other, FONT_DAMAGE);
        const LocalValue text(Element(Slot(self, Anouncement), 0, i));
        const double width = CallBuiltin(self, other, Fn::string_width, text).Real();
        for (SetSlotReal(self, j, 1); SlotReal(self, j) < width / PIECE + 2;
             SetSlotReal(self, j, SlotReal(self, j) + 1))
            DrawSprite(self, other, GameSprite::anouncements_spr, 1, bx + SlotReal(self, j) * PIECE, by);
        DrawSprite(self, other, GameSprite::anouncements_spr, 2, bx + SlotReal(self, j) * PIECE, by);
        CallBuiltin(self, other, Fn::draw_text, bx + 8, by + 6, text);
    }
}
