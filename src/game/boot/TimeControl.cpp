// Time control: the world's speed, computed once per step from the pause
// toggle, the player's own time factor, time-bending buffs and effects and
// the stutter after hits; the deactivation of what lies far outside the view
// and the reactivation of what comes near it; and the defeat that follows a
// fixed span of world time once the player's character stops clearing the
// respawn timer.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/ui/GameSpeed.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t ANY_KEY = 1;
constexpr double FROZEN = 0.0001;
constexpr double RESPAWN_DEFEAT_AFTER = 300;
// The kept region reaches this far beyond the view's left and top edges...
constexpr double KEEP_BEFORE = 32;
// ...and this far beyond its right and bottom edges.
constexpr double KEEP_AFTER = 64;

struct View {
    double x, y, w, h;
    bool Outside(const CInstance* inst) const {
        return inst->x < x - KEEP_BEFORE || inst->y < y - KEEP_BEFORE || inst->x > x + w + KEEP_AFTER ||
               inst->y > y + h + KEEP_AFTER;
    }
};

bool Descends(CInstance*, CInstance*, int32_t object, int32_t ancestor) { return Object_IsAncestor(object, ancestor); }
void Deactivate(CInstance* self, CInstance* other, const RValue& target) {
    CallBuiltin(self, other, Fn::instance_deactivate_object, target);
}
bool Flag(CInstance* inst, int32_t slot) { return SlotReal(inst, slot) > 0.5; }

// Part A: the world's speed during a run.
void WorldSpeedOfRun(CInstance* self, CInstance* other) {
    using namespace GameVar;
    if (CallBuiltin(self, other, Fn::keyboard_check_pressed, Global(PAUSEKEY)).On())
        SetGlobal(Paused, GlobalReal(Paused) > 0.5 ? 0 : 1);
    if (CallBuiltin(self, other, Fn::steam_is_overlay_activated).On()) SetGlobal(Paused, 1);

    bool acting = false;
    if (!CallBuiltin(self, other, Fn::keyboard_check, KEY_ESCAPE).On() &&
        !Instance_Exists(self, other, GameObject::Menu) &&
        !CallBuiltin(self, other, Fn::keyboard_check, Global(INVKEY)).On())
        acting = CallBuiltin(self, other, Fn::keyboard_check, ANY_KEY).On() ||
                 CallScript(self, other, GameScript::CheckMB, 1).Real() > -1 ||
                 CallScript(self, other, GameScript::CheckMB, 2).Real() > -1;

    double factor = 1;
    bool spirit = false;
    for (WithLoop with(self, other, GameObject::Soul); with.Next();)
        if (SlotReal(self, AI) == 1) {
            factor = SlotReal(self, PersonalTimeFactor);
            if (Flag(self, Spirit)) spirit = true;
        }
    for (WithLoop with(self, other, GameObject::Soul); with.Next();)
        if (SlotReal(self, AI) != 1 && SlotReal(self, PersonalTimeFactor) > 90)
            factor = SlotReal(self, PersonalTimeFactor) / 10;
    if (!spirit) SetGlobal(Paused, 0);
    for (WithLoop with(self, other, GameObject::Buff_UncannySpeed); with.Next();)
        if (OnTargetReal(SlotInt(self, Target), AI) == 1) factor *= 2;
    bool slowDown = false;
    for (WithLoop with(self, other, GameObject::TeleportParticle); with.Next();)
        if (Flag(self, ForceSlowDown)) slowDown = true;
    if (slowDown) factor *= 4;

    if ((SlotInt(g_GlobalObject, Paused) > 0 && !acting) || Instance_Exists(self, other, GameObject::Menu)) {
        SetGlobal(WorldSpeed, FROZEN);
    } else {
        SetGlobal(WorldSpeed, (1 - GlobalReal(TimeStutter)) / factor);
        SetGlobal(TimeStutter, GlobalReal(TimeStutter) * 0.5);
    }
    for (WithLoop with(self, other, GameObject::Cutscene); with.Next();)
        if (!Flag(self, AllowTimeSlow)) {
            SetSlotReal(self, Pause, 0);
            SetGlobal(WorldSpeed, 1);
        }
}

// Whether an instance's owner keeps its item active: the owner is near the
// view, of the player's team, or immune.
bool OwnerKeepsItem(const View& view, int32_t owner) {
    CInstance* inst = owner >= 100000 ? Instance_FindById(owner) : nullptr;
    if (!inst) return true;
    return !view.Outside(inst) || SlotReal(inst, GameVar::Team) == 0 || Flag(inst, GameVar::DeactivateImmune);
}

void DeactivateOutside(CInstance* self, CInstance* other, const View& view) {
    using namespace GameVar;
    static constexpr int32_t EXEMPT[] = {GameObject::BuffParent, GameObject::PeddlerSellSpots, GameObject::LightParent,
                                         GameObject::TimeTear,   GameObject::GreaterTimeTear,  GameObject::StairsDown};
    for (WithLoop with(self, other, GameObject::TimeParent); with.Next();) {
        if (!view.Outside(self) || Flag(self, DeactivateImmune)) continue;
        const int32_t object = self->objectIndex;
        const LocalValue id(self->id);
        if (Descends(self, other, object, GameObject::Soul)) {
            if (SlotReal(self, Team) == 0) continue;
            if (Descends(self, other, object, GameObject::Body)) {
                const int32_t width = SlotInt(self, BodyWidth), height = SlotInt(self, BodyHeight);
                for (int32_t i = 0; i < width; ++i)
                    for (int32_t j = 0; j < height; ++j) {
                        LocalValue slot(Element(Slot(self, BodySlot), i, j));
                        // An empty slot (-4) has no worn item to read.
                        LocalValue equipped(-4);
                        Variable_GetOnTarget(slot.Int(), Equipped, ARRAY_INDEX_NONE, &equipped);
                        Deactivate(self, other, equipped);
                        Deactivate(self, other, slot);
                    }
            }
            Deactivate(self, other, id);
        } else if (Descends(self, other, object, GameObject::Stats)) {
            if (SlotReal(self, Team) == 0 || object == GameObject::Peddler) continue;
            Deactivate(self, other, id);
        } else if (object == GameObject::ItemObject) {
            const int32_t owner = SlotInt(self, Owner);
            const bool hasOwner = owner >= 100000 && Instance_FindById(owner);
            if (hasOwner && !OwnerKeepsItem(view, owner) && !Flag(self, Locked)) Deactivate(self, other, id);
        } else {
            bool exempt = object == GameObject::StairsDown;
            for (int32_t ancestor : EXEMPT) exempt = exempt || Descends(self, other, object, ancestor);
            if (!exempt) Deactivate(self, other, id);
        }
    }
}
}  // namespace

void tsl_Object_TimeControl_Create_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_TimeControl_Create_0", 1);
    SetGlobal(GameVar::WorldSpeed, 1);
    SetGlobal(GameVar::TimeStutter, 0);
    SetGlobal(GameVar::Paused, 0);
    SetSlotReal(self, GameVar::respawn_timer, 0);
}

void tsl_Object_TimeControl_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_TimeControl_Step_0", 1);
    if (Instance_Exists(self, other, GameObject::HUD)) WorldSpeedOfRun(self, other);

    trace.SetLine(12);
    const View view = {BuiltinReal(self, BuiltinVar::view_xview.id, 0), BuiltinReal(self, BuiltinVar::view_yview.id, 0),
                       BuiltinReal(self, BuiltinVar::view_wview.id, 0), BuiltinReal(self, BuiltinVar::view_hview.id, 0)};
    DeactivateOutside(self, other, view);
    trace.SetLine(13);
    CallBuiltin(self, other, Fn::instance_activate_region, view.x - KEEP_BEFORE, view.y - KEEP_BEFORE,
                view.w + 2 * KEEP_BEFORE, view.h + 2 * KEEP_BEFORE, 1);

    trace.SetLine(14);
    if (!Instance_Exists(self, other, GameObject::HUD)) SetSlotReal(self, GameVar::respawn_timer, 0);
    if (CallScript(self, other, GameScript::CutsceneRunning).On()) SetSlotReal(self, GameVar::respawn_timer, 0);
    if (SlotReal(self, GameVar::respawn_timer) > RESPAWN_DEFEAT_AFTER)
        CallScript(self, other, GameScript::ConvertToMenu, 0);
    SetSlotReal(self, GameVar::respawn_timer, SlotReal(self, GameVar::respawn_timer) + GameSpeed_Get(self, other));
}
