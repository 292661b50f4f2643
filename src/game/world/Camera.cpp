// The camera steers view 0: it keeps the player's character in the middle of
// the part of the view that the HUD's side panel leaves free; without a
// player it glides towards the peddler in the royal castle, or lets the
// direction keys scroll, or tours the rooms of the floor (the menu's
// backdrop); while a cutscene exists it glides to the cutscene's point. Then
// the shake, and a margin of 64 room pixels at the top and left. At the end
// of drawing it draws the cursor at the mouse.
#include <cmath>

#include "game/GameCode.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using WorldGrid::Equals;
using WorldGrid::NOONE;
using WorldGrid::SetView;
using WorldGrid::ViewReal;
constexpr double PANEL_WIDTH = 210;
constexpr double MARGIN = 64;
constexpr double KEY_SCROLL = 4;

double ViewX(CInstance* self) { return ViewReal(self, BuiltinVar::view_xview); }
double ViewY(CInstance* self) { return ViewReal(self, BuiltinVar::view_yview); }
double ViewW(CInstance* self) { return ViewReal(self, BuiltinVar::view_wview); }
double ViewH(CInstance* self) { return ViewReal(self, BuiltinVar::view_hview); }
double CentreX(CInstance* self, double slide) { return ViewX(self) + (ViewW(self) - slide) / 2; }
double CentreY(CInstance* self) { return ViewY(self) + ViewH(self) / 2; }
double Round(CInstance* self, CInstance* other, double v) { return CallBuiltin(self, other, Fn::round, v).Real(); }

// One pixel towards (tx, ty): x first, then y from the moved view.
void Glide(CInstance* self, CInstance* other, double slide, double tx, double ty) {
    double d = Math_PointDirection(float(CentreX(self, slide)), float(CentreY(self)), float(tx), float(ty));
    SetView(self, BuiltinVar::view_xview, Round(self, other, ViewX(self) + Math_LengthDirX(1, float(d))));
    d = Math_PointDirection(float(CentreX(self, slide)), float(CentreY(self)), float(tx), float(ty));
    SetView(self, BuiltinVar::view_yview, Round(self, other, ViewY(self) + Math_LengthDirY(1, float(d))));
}

double Distance(CInstance* self, double slide, double tx, double ty) {
    return std::hypot(tx - CentreX(self, slide), ty - CentreY(self));
}

double RandomRoom(CInstance* self, CInstance* other) {
    const int32_t n = Instance_Number(self, other, GameObject::RoomGen);
    return CallBuiltin(self, other, Fn::instance_find, GameObject::RoomGen, Math_IRandom(n - 1)).Real();
}

void Tour(CInstance* self, CInstance* other) {
    const int32_t target = SlotInt(self, RoomTarget);
    CInstance* room = Instance_Exists(self, other, target) ? Instance_FindById(target) : nullptr;
    if (!room) {
        SetSlotReal(self, RoomTarget, RandomRoom(self, other));
        return;
    }
    const double tx = room->x * 16 + 128, ty = room->y * 16 + 128;
    if (Distance(self, PANEL_WIDTH, tx, ty) < 10) {
        if (SlotReal(self, Timer) > 60)
            SetSlotReal(self, RoomTarget, RandomRoom(self, other));
        else
            SetSlotReal(self, Timer, SlotReal(self, Timer) + 1);
    } else {
        SetSlotReal(self, Timer, 0);
        Glide(self, other, PANEL_WIDTH, tx, ty);
    }
}

void FollowTarget(CInstance* self, CInstance* other) {
    double slide = PANEL_WIDTH;
    for (WithLoop with(self, other, GameObject::HUD); with.Next();) slide = SlotReal(self, MenuSlideIn);
    bool found = false;
    CInstance* camera = self;
    for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
        if (!Equals(Slot(self, AI), 1)) continue;
        SetView(camera, BuiltinVar::view_xview, Round(self, other, self->x - (ViewW(self) - slide) / 2));
        SetView(camera, BuiltinVar::view_yview, Round(self, other, self->y - ViewH(self) / 2));
        found = true;
    }
    if (!found && Equals(GlobalReal(NextZone), 7)) {
        double target = NOONE;
        for (WithLoop with(self, other, GameObject::Peddler); with.Next();) {
            target = self->id;
            SetSlotString(self, Speech, "Why...");
            SetSlotReal(self, Spoken, 10);
        }
        CInstance* peddler = Instance_Exists(self, other, int32_t(target)) ? Instance_FindById(int32_t(target)) : nullptr;
        if (peddler && Distance(self, slide, peddler->x, peddler->y) > 2) Glide(self, other, slide, peddler->x, peddler->y);
    } else if (!found) {
        const struct {
            int32_t key;
            const VariableRecord& view;
            double step;
        } keys[] = {{UPKEY, BuiltinVar::view_yview, -KEY_SCROLL},
                    {DOWNKEY, BuiltinVar::view_yview, KEY_SCROLL},
                    {LEFTKEY, BuiltinVar::view_xview, -KEY_SCROLL},
                    {RIGHTKEY, BuiltinVar::view_xview, KEY_SCROLL}};
        for (const auto& k : keys)
            if (CallBuiltin(self, other, Fn::keyboard_check, Global(k.key)).On()) {
                SetView(self, k.view, ViewReal(self, k.view) + k.step);
                SetSlotReal(self, DisableScrolling, 1);
            }
        if (Equals(SlotReal(self, DisableScrolling), 0)) Tour(self, other);
    }
    CallBuiltin(self, other, Fn::window_set_fullscreen, Global(Fullscreen));
}

// Glides the view a tenth of the way (and half a pixel) to each cutscene's
// point, and tells the cutscene whether the view is there.
void Cutscenes(CInstance* self, CInstance* other) {
    SetSlotReal(self, InCutscene, 0);
    CInstance* camera = self;
    for (WithLoop with(self, other, GameObject::Cutscene); with.Next();) {
        SetSlotReal(camera, InCutscene, 1);
        double reached = 1;
        const struct {
            const VariableRecord& view;
            const VariableRecord& size;
            double target;
        } axes[] = {{BuiltinVar::view_xview, BuiltinVar::view_wview, self->x},
                    {BuiltinVar::view_yview, BuiltinVar::view_hview, self->y}};
        for (const auto& a : axes) {
            const double centre = ViewReal(self, a.view) + ViewReal(self, a.size) / 2;
            const double d = a.target - centre;
            if (centre >= a.target - 0.5 && centre <= a.target + 0.5) {
                SetView(self, a.view, a.target - ViewReal(self, a.size) / 2);
            } else {
                SetView(self, a.view, ViewReal(self, a.view) + d * 0.1 + Math_Sign(d) * 0.5);
                reached = 0;
            }
        }
        SetSlotReal(self, CameraInPosition, reached);
    }
}

void Shake(CInstance* self) {
    if (!(SlotReal(self, ShakeTime) > 0 && std::trunc(GlobalReal(ScreenShakeOption)) >= 1)) {
        SetSlotReal(self, ShakeTime, 0);
        SetSlotReal(self, ShakeSeverity, 0);
        return;
    }
    SetSlotReal(self, ShakeTime, SlotReal(self, ShakeTime) - 1);
    const double severity = SlotReal(self, ShakeSeverity);
    if (severity > 0.5) {
        const int32_t s = static_cast<int32_t>(std::trunc(severity));
        SetSlotReal(self, xRand, Math_IRandom(s) - severity / 2);
        SetSlotReal(self, yRand, Math_IRandom(s) - severity / 2);
    } else {
        SetSlotReal(self, xRand, 0);
        SetSlotReal(self, yRand, 0);
        if (Math_IRandom(1) == 1)
            SetSlotReal(self, xRand, Math_IRandom(2) - 1);
        else
            SetSlotReal(self, yRand, Math_IRandom(2) - 1);
    }
    SetView(self, BuiltinVar::view_xview, ViewX(self) + SlotReal(self, xRand));
    SetView(self, BuiltinVar::view_yview, ViewY(self) + SlotReal(self, yRand));
    SetSlotReal(self, ShakeSeverity, SlotReal(self, ShakeSeverity) * 0.9);
    if (SlotReal(self, ShakeSeverity) < 0.01) SetSlotReal(self, ShakeTime, SlotReal(self, ShakeTime) - 10);
}
}  // namespace

void tsl_Object_Camera_Create_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Camera_Create_0", 1);
    SetSlotReal(self, RoomTarget, NOONE);
    SetSlotReal(self, Timer, -300);
    SetSlotReal(self, DisableScrolling, 0);
    SetSlotReal(self, InCutscene, 0);
    SetSlotReal(self, ShakeSeverity, 0);
    SetSlotReal(self, ShakeTime, 0);
}

void tsl_Object_Camera_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Camera_Step_0", 1);
    if (Equals(SlotReal(self, InCutscene), 0)) FollowTarget(self, other);
    trace.SetLine(2);
    Cutscenes(self, other);
    trace.SetLine(3);
    Shake(self);
    trace.SetLine(4);
    if (ViewX(self) < MARGIN) SetView(self, BuiltinVar::view_xview, MARGIN);
    if (ViewY(self) < MARGIN) SetView(self, BuiltinVar::view_yview, MARGIN);
    SetBuiltinReal(self, BuiltinVar::depth.id, -8 - BuiltinReal(self, BuiltinVar::room_height.id));
}

// The cursor at the mouse, in room pixels worked out from the window; where
// that is more than 2 pixels from mouse_x, mouse_y, those are used.
void tsl_Object_Camera_Draw_73(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Camera_Draw_73", 1);
    const double width = CallBuiltin(self, other, Fn::window_get_width).Real();
    const double height = CallBuiltin(self, other, Fn::window_get_height).Real();
    const double mouseX = BuiltinReal(self, BuiltinVar::mouse_x.id), mouseY = BuiltinReal(self, BuiltinVar::mouse_y.id);
    // A window of no size has no mouse position of its own: the room's is used.
    double drawX = mouseX, drawY = mouseY;
    if (width > 0 && height > 0) {
        drawX = ViewX(self) + CallBuiltin(self, other, Fn::window_mouse_get_x).Real() / width * ViewW(self);
        drawY = ViewY(self) + CallBuiltin(self, other, Fn::window_mouse_get_y).Real() / height * ViewH(self);
    }
    if (std::hypot(drawX - mouseX, drawY - mouseY) > 2) drawX = mouseX, drawY = mouseY;
    SetSlotReal(self, DrawX, drawX);
    SetSlotReal(self, DrawY, drawY);
    CallBuiltin(self, other, Fn::draw_sprite, Global(mouse_sprite), 0, drawX, drawY);
}

void tsl_Object_Camera_Draw_75(CInstance*, CInstance*) {}
