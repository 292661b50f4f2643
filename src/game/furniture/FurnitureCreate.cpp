// The set-up of the props, doors and levers the floor generator places. The
// breakable props (Furniture) and the unbreakable ones (InvincibleFurniture)
// are inanimate Stats instances registered on the grid five steps after
// creation; doors snap to their cell's centre and start closed; a lever
// starts unpulled. The props' own children (chairs, racks, tables, statues,
// the anvil ...) and the peddler's mats, tables and jars keep their parents'
// set-up until their own events are written.
#include <cmath>

#include "game/GameCode.h"
#include "game/InheritedCreate.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double CELL = 16;
constexpr int32_t REGISTER_AFTER = 5;  // steps before a prop claims its cell
constexpr double DOOR_HEALTH_PER_FLOOR = 50;

void Set(CInstance* self, int32_t slot, double v) { SetSlotReal(self, slot, v); }

// What Furniture and InvincibleFurniture share, in the order it is set.
void Prop(CInstance* self, double con, int32_t team, bool breakable) {
    using namespace GameVar;
    self->imageSpeed = 0;
    Set(self, CON, con);
    Set(self, Team, team);
    if (breakable) Set(self, Scavange, 1);
    Set(self, CanSink, 1);
    if (breakable) {
        Set(self, ProjectilePassThrough, 1);
        Set(self, DestroyAtZero, 1);
        Set(self, CanSelfExtinguish, 0);
    }
    Action_SetAlarm(self, REGISTER_AFTER, 0);
    for (int32_t slot : {Alive, Animated, Spirit, Corpse}) Set(self, slot, 0);
    Set(self, ParticleSprite, GameSprite::wood_particle_spr);
    Set(self, LightSprite, GameSprite::light_circle_2_spr);
    Set(self, LightScale, 1);
    Set(self, LightScaleStart, 1);
    Set(self, Light, 0);
}

}  // namespace

void tsl_Object_Furniture_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Furniture_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Prop(self, GlobalReal(GameVar::Floor), -1, true);
}

void tsl_Object_InvincibleFurniture_Create_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_InvincibleFurniture_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Prop(self, 10 * GlobalReal(GameVar::Floor), -2, false);
}

void tsl_Object_Door_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Door_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, Unlocked, 0);
    self->imageSpeed = 0;
    for (int32_t slot : {Bounce, BounceDir, LockRank, DualLock, Open}) Set(self, slot, 0);
    Set(self, LeverNum, -1);
    Set(self, Verticle, 1);
    Set(self, DeactivateImmune, 1);
    Set(self, StaysInSolids, 1);
    trace.SetLine(3);
    self->SetPosition(float(std::floor(self->x / CELL) * CELL + 8), self->y);
    self->SetPosition(self->x, float(std::floor(self->y / CELL) * CELL + 8));
    trace.SetLine(4);
    Set(self, ProjectilePassThrough, 1);
    Set(self, IgnoreProjectileDamage, 1);
    Set(self, HealthMax, GlobalReal(Floor) * DOOR_HEALTH_PER_FLOOR);
    Set(self, Health, SlotReal(self, HealthMax));
    Set(self, DestroyAtZero, 1);
    trace.SetLine(5);
    for (int32_t slot : {Left, Blocked, started_open, knocked}) Set(self, slot, 0);
    Set(self, OpenState, 1);
    trace.SetLine(6);
    for (int32_t slot : {Alive, Animated, Spirit, Corpse}) Set(self, slot, 0);
    Set(self, ParticleSprite, GameSprite::wood_particle_spr);
    Set(self, Sprite, GameSprite::door_spr);
    Set(self, Type, 0);
}

void tsl_Object_Lever_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Lever_Create_0", 1);
    Event_Inherited(self, other);
    trace.SetLine(2);
    Set(self, Activated, 0);
    Set(self, Jammed, 0);
    Set(self, LeverNum, -1);
    Set(self, Sound, 0);
}

INHERITED_CREATE(Chair)
INHERITED_CREATE(Rack)
INHERITED_CREATE(Shelf)
INHERITED_CREATE(Workbench)
INHERITED_CREATE(BanquetTable)
INHERITED_CREATE(SideTable)
INHERITED_CREATE(FlowerPot)
INHERITED_CREATE(Anvil)
INHERITED_CREATE(RockStatue)
INHERITED_CREATE(Pillar)
INHERITED_CREATE(PowerCrystal)
INHERITED_CREATE(PeddlerMat)
INHERITED_CREATE(PeddlerTable)
INHERITED_CREATE(PeddlerJar)
INHERITED_CREATE(PeddlersMat)
INHERITED_CREATE(Chest)
INHERITED_CREATE(FreeChest)
INHERITED_CREATE(Lamp)
INHERITED_CREATE(Torch)
INHERITED_CREATE(Crate)
INHERITED_CREATE(Jar)
INHERITED_CREATE(Barrel)
INHERITED_CREATE(WasteCrate)
INHERITED_CREATE(WasteBarrel)
INHERITED_CREATE(Rubble)
INHERITED_CREATE(HerbParent)
INHERITED_CREATE(SpringOnion)
INHERITED_CREATE(Yesterday)
