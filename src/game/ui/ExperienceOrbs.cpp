// Experience orbs. A world orb springs from a killed creature, arcs and
// settles, then homes in on the controlled character; there it is counted,
// may heal, and turns into an interface orb that flies across the view to
// the next bead of its experience row and only there adds the point.
// Worth is the kind: 0 blue, 1 green, 2 orange.
#include <algorithm>
#include <cmath>

#include "game/ui/UiCommon.h"
#include "vm/DirectCalls.h"

namespace {
constexpr double WAIT_TIME = 120, WAIT_RATE = 2, TURN = 3, LAUNCH_SPEED = 0.5;
constexpr double COLLECT_DISTANCE = 4, TARGET_ABOVE = 8, HOMING_SPEED = 4, HOMING_NEAR = 40;
constexpr int32_t TRAIL = 10, BLUE = 0, GREEN = 1, ORANGE = 2;

void Move(CInstance* self, CInstance* other, double distance, double direction) {
    const double dx = CallBuiltin(self, other, Fn::lengthdir_x, distance, direction).Real();
    const double dy = CallBuiltin(self, other, Fn::lengthdir_y, distance, direction).Real();
    self->SetPosition(static_cast<float>(self->x + dx), static_cast<float>(self->y + dy));
}

void Add(int32_t global, double amount) {
    SetGlobal(global, GlobalReal(global) + amount);
}

// The place, relative to the view, of the next bead of row `worth`.
double BeadAt(CInstance* hud, int32_t slot, int32_t worth) {
    RValue& v = Slot(hud, slot);
    return Value_Kind(&v) == VALUE_ARRAY ? ElementReal(v, 0, worth) : 0;
}

double Sign(double v) {
    return (v > 0) - (v < 0);
}

bool Controlled(CInstance* soul) {
    return Ui::IsNumberEqual(Slot(soul, GameVar::AI), 1);
}

void Collect(CInstance* soul, CInstance* orb, int32_t worth) {
    using namespace GameVar;
    CInstance* self = soul;
    CInstance* other = orb;
    if (!(worth == BLUE && SlotReal(soul, BlueExperience) >= SlotReal(soul, BlueExperienceMax))) {
        const double vx = Ui::View(soul, BuiltinVar::view_xview), vy = Ui::View(soul, BuiltinVar::view_yview);
        CInstance* shown = Instance_FindById(
            Instance_CreateId(static_cast<float>(soul->x - vx),
                              static_cast<float>(soul->y - TARGET_ABOVE - vy), GameObject::EXPOrbHUD));
        if (shown) SetSlotReal(shown, Worth, worth);
    }
    if (worth == BLUE) Add(BlueExpCollected, 1);
    if (worth == GREEN) Add(GreenExpCollected, 1);
    if (worth == ORANGE) {
        Add(OrangeExpCollected, 1);
        Add(CoinsCollected, 1);
    }
    if (Ui::IsNumberEqual(Slot(soul, Diet), 0)) {
        const double con = CallScript(self, other, GameScript::GetCON, soul->id).Real();
        CallScript(self, other, GameScript::Heal, soul->id, soul->id,
                   worth == BLUE ? std::ceil(con / 5) : con);
    }
    CallScript(self, other, GameScript::PlaySoundAt, "exp", double(soul->x), double(soul->y));
    Instance_DestroyArgs(orb, soul, 0, nullptr);
}
}  // namespace

void tsl_Object_EXPOrb_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_EXPOrb_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    SetSlotReal(self, Worth, BLUE);
    SetSlotReal(self, WaitTime, WAIT_TIME);
    SetSlotReal(self, Direction, 45 + CallBuiltin(self, other, Fn::irandom, 90).Real());
    SetSlotReal(self, TriedUpgrade, 0);
    SetBuiltinReal(self, BuiltinVar::image_speed.id, 0);
    for (int32_t i = 0; i < TRAIL; ++i) {
        SetElement(Slot(self, TrailX), 0, i, double(self->x));
        SetElement(Slot(self, TrailY), 0, i, double(self->y));
        SetElement(Slot(self, TrailAng), 0, i, 0.0);
    }
}

void tsl_Object_EXPOrb_Step_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_EXPOrb_Step_0", 1);
    const int32_t worth = SlotInt(self, Worth);
    CInstance* orb = self;
    if (SlotReal(self, WaitTime) > 0) {
        SetSlotReal(self, WaitTime, SlotReal(self, WaitTime) - WAIT_RATE);
        const double d = SlotReal(self, Direction);
        if (d > 90 && d < 270)
            SetSlotReal(self, Direction, d + TURN);
        else if (d > -90)
            SetSlotReal(self, Direction, d - TURN);
        const double turned = SlotReal(self, Direction);
        if (turned > -90 && turned < 270) Move(self, other, LAUNCH_SPEED, turned);
    } else {
        trace.SetLine(2);
        for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
            if (!Controlled(self) || !(SlotReal(self, Spirit) > 0.5)) continue;
            const double tx = self->x, ty = self->y - TARGET_ABOVE;
            SetSlotReal(orb, Trail, 1);
            SetSlotReal(self, dis,
                        CallBuiltin(self, other, Fn::point_distance, orb->x, orb->y, tx, ty).Real());
            if (SlotReal(self, dis) < COLLECT_DISTANCE) {
                Collect(self, orb, worth);
                continue;
            }
            SetSlotReal(self, dir,
                        CallBuiltin(self, other, Fn::point_direction, orb->x, orb->y, tx, ty).Real());
            SetSlotReal(self, spd,
                        std::max(HOMING_SPEED / std::max(SlotReal(self, dis) / HOMING_NEAR, 1.0), 1.0));
            Move(orb, self, SlotReal(self, spd), SlotReal(self, dir));
        }
    }
    trace.SetLine(3);
    SetSlotReal(self, Sprite, GameSprite::exp_orb_spr);
    SetSlotReal(self, Frame, worth);
    SetBuiltinReal(self, BuiltinVar::depth.id, -self->y - BuiltinReal(self, BuiltinVar::room_height.id));
    for (int32_t i = 0; i < TRAIL - 1; ++i)
        for (int32_t slot : {TrailX, TrailY, TrailAng}) {
            const LocalValue next(Element(Slot(self, slot), 0, i + 1));
            SetElement(Slot(self, slot), 0, i, next);
        }
    SetElement(Slot(self, TrailX), 0, TRAIL - 1, double(self->x));
    SetElement(Slot(self, TrailY), 0, TRAIL - 1, double(self->y));
    SetElement(Slot(self, TrailAng), 0, TRAIL - 1, BuiltinReal(self, BuiltinVar::image_angle.id));
}

void tsl_Object_EXPOrb_Draw_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_EXPOrb_Draw_0", 1);
    const double sprite = BuiltinReal(self, BuiltinVar::sprite_index.id), worth = SlotReal(self, Worth);
    const double xs = BuiltinReal(self, BuiltinVar::image_xscale.id),
                 ys = BuiltinReal(self, BuiltinVar::image_yscale.id);
    const double blend = BuiltinReal(self, BuiltinVar::image_blend.id),
                 alpha = BuiltinReal(self, BuiltinVar::image_alpha.id);
    for (int32_t i = 0; i < TRAIL; ++i) {
        const double size = (80 + 2.0 * i) / 100;
        CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, worth, ElementReal(Slot(self, TrailX), 0, i),
                    ElementReal(Slot(self, TrailY), 0, i), xs * size, ys * size,
                    ElementReal(Slot(self, TrailAng), 0, i), blend, alpha * i / 20);
    }
    CallBuiltin(self, other, Fn::draw_sprite_ext, sprite, worth, double(self->x), double(self->y), xs, ys,
                BuiltinReal(self, BuiltinVar::image_angle.id), blend, alpha);
}

void tsl_Object_EXPOrbHUD_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_EXPOrbHUD_Create_0", 1);
    Event_Inherited(self, other);
    SetSlotReal(self, Worth, BLUE);
    SetBuiltinReal(self, BuiltinVar::image_speed.id, 0);
    SetSlotReal(self, Given, 0);
}

// The orb's x and y are relative to the view's top-left corner.
void tsl_Object_EXPOrbHUD_Step_1(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_EXPOrbHUD_Step_1", 1);
    if (SlotReal(self, Given) > 0.5) {
        Instance_DestroyArgs(self, other, 0, nullptr);
        return;
    }
    trace.SetLine(2);
    CInstance* orb = self;
    const int32_t worth = SlotInt(orb, Worth);
    for (WithLoop with(self, other, GameObject::HUD); with.Next();) {
        const double tx = BeadAt(self, EXPx, worth) - Ui::View(self, BuiltinVar::view_xview);
        const double ty = BeadAt(self, EXPy, worth) - Ui::View(self, BuiltinVar::view_yview);
        const double dx = tx - orb->x, dy = ty - orb->y;
        orb->SetPosition(static_cast<float>(orb->x + dx * 0.1 + Sign(dx) * 0.1),
                         static_cast<float>(orb->y + dy * 0.1 + Sign(dy) * 0.1));
        if (dx + dy < 0.1) {
            if (!(SlotReal(orb, Given) > 0.5)) {
                for (WithLoop souls(self, other, GameObject::Soul); souls.Next();) {
                    if (!Controlled(self)) continue;
                    if (worth == BLUE && SlotReal(self, BlueExperience) < SlotReal(self, BlueExperienceMax))
                        SetSlotReal(self, BlueExperience, SlotReal(self, BlueExperience) + 1);
                    if (worth == GREEN)
                        SetSlotReal(self, GreenExperience, SlotReal(self, GreenExperience) + 1);
                }
                SetSlotReal(orb, Given, 1);
            }
            orb->SetPosition(static_cast<float>(tx), static_cast<float>(ty));
        }
    }
    trace.SetLine(5);
    SetBuiltinReal(orb, BuiltinVar::depth.id, -5 - BuiltinReal(orb, BuiltinVar::room_height.id));
}

// Drawn at the end of the frame only, as the bead it becomes.
void tsl_Object_EXPOrbHUD_Draw_0(CInstance*, CInstance*) {
    StackTraceScope trace("tsl_Object_EXPOrbHUD_Draw_0", 1);
}

void tsl_Object_EXPOrbHUD_Draw_73(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_EXPOrbHUD_Draw_73", 1);
    Ui::DrawSprite(self, other, GameSprite::exp_spr, SlotReal(self, GameVar::Worth) * 2 + 1,
                   Ui::View(self, BuiltinVar::view_xview) + self->x,
                   Ui::View(self, BuiltinVar::view_yview) + self->y);
}
