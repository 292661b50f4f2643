// Time control, the game's speed and the time and draw base objects, played
// in the game's own runtime once the menu has been handed over to: the test
// makes the instances it needs and runs their events.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameBoot.h"
#include "GameState.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr int32_t EVENT_STEP = 3;

using Results = std::map<std::string, std::string>;

CInstance* Make(int32_t object, float x, float y) { return Instance_FindById(Instance_CreateId(x, y, object)); }
void DestroyAll(CInstance* self, int32_t object) {
    CInstance* other = self;
    for (WithLoop with(self, other, object); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
}
std::string Text(double d) { return GameState_Text(Value_Real(d)); }
double Speed(CInstance* caller, int argc = 0, double target = -4) {
    LocalValue arg(target), result;
    RValue* args[] = {&arg};
    tsl_Script_GetSpeed(caller, caller, &result, argc, args);
    return result.Real();
}
void Stutter(CInstance* self, double amount) {
    LocalValue arg(amount), result;
    RValue* args[] = {&arg};
    tsl_Script_AddTimeStutter(self, self, &result, 1, args);
}
void Shake(CInstance* self, double severity, double time) {
    LocalValue a(severity), b(time), result;
    RValue* args[] = {&a, &b};
    tsl_Script_ScreenShake(self, self, &result, 2, args);
}
void Step(CInstance* inst, int32_t object) { Event_PerformObject(inst, inst, object, EVENT_STEP, 0); }
bool Active(int32_t id) { return Instance_Exists(nullptr, nullptr, id); }

void GameSpeedCases(CInstance* self, Results& r) {
    CInstance* other = self;
    using namespace GameVar;
    SetGlobal(WorldSpeed, 0.5);
    CInstance* clock = Make(GameObject::TimeParent, 100, 100);
    SetSlotReal(clock, PersonalTimeFactor, 0.5);
    r["own, not time-scaled"] = Text(Speed(self));
    r["own, time-scaled"] = Text(Speed(clock));
    r["argument, time-scaled instance"] = Text(Speed(self, 1, clock->id));
    r["argument, noone"] = Text(Speed(self, 1, -4));
    r["argument, object not time-scaled"] = Text(Speed(self, 1, GameObject::Menu));
    CInstance* slash = Make(GameObject::Slash, 0, 0);
    SetSlotReal(slash, PersonalTimeFactor, 2);
    SetSlotReal(slash, Follow, clock->id);
    r["attack, on its follow"] = Text(Speed(slash, 1, -4));
    SetSlotReal(slash, Follow, -4);
    r["attack, follow gone"] = Text(Speed(slash));
    CInstance* part = Make(GameObject::BodyPart, 0, 0);
    SetSlotReal(part, Owner, clock->id);
    r["body part, on its owner"] = Text(Speed(part));

    for (auto [before, add] : {std::pair{0.1, 0.2}, {0.5, 0.3}, {0.5, 0.5}}) {
        SetGlobal(TimeStutter, before);
        Stutter(self, add);
        r["stutter " + Text(before) + " + " + Text(add)] = Text(GlobalReal(TimeStutter));
    }

    // The camera MenuStart made, with a shake in progress.
    CInstance* camera = nullptr;
    for (WithLoop with(self, other, GameObject::Camera); with.Next();) camera = self;
    SetSlotReal(camera, ShakeSeverity, 5);
    SetSlotReal(camera, ShakeTime, 20);
    Shake(self, 5, 30);
    r["shake 5,30 over 5,20"] = Text(SlotReal(camera, ShakeSeverity)) + "," + Text(SlotReal(camera, ShakeTime));
    Shake(self, 6, 2);
    r["shake 6,2 over 5,20"] = Text(SlotReal(camera, ShakeSeverity)) + "," + Text(SlotReal(camera, ShakeTime));
}

void TimeControlCases(CInstance* self, Results& r) {
    using namespace GameVar;
    DestroyAll(self, GameObject::Menu);
    CInstance* tc = Make(GameObject::TimeControl, 0, 0);
    r["create"] = Text(GlobalReal(WorldSpeed)) + "," + Text(GlobalReal(TimeStutter)) + "," + Text(GlobalReal(Paused)) +
                  "," + Text(SlotReal(tc, respawn_timer));
    // In the menu's world (no HUD) the speed is left as it is.
    SetGlobal(TimeStutter, 0.8);
    Step(tc, GameObject::TimeControl);
    r["no run"] = Text(GlobalReal(WorldSpeed));

    // A HUD with its interface closed, as its create event leaves it.
    CInstance* hud = Make(GameObject::HUD, 0, 0);
    SetSlotReal(hud, MenuSlideIn, 210);
    for (int32_t slot : {LearningClass, TransformingRace, TooltipDeadtime, Crafting, SpellCopies}) SetSlotReal(hud, slot, 0);
    std::string stutter;
    for (int step = 0; step < 4; ++step) {
        Step(tc, GameObject::TimeControl);
        stutter += (step ? " " : "") + Text(GlobalReal(WorldSpeed));
    }
    r["stutter 0.8"] = stutter;
    SetGlobal(TimeStutter, 0);

    CInstance* soul = Make(GameObject::Soul, 100, 100);
    for (auto [slot, v] : {std::pair{AI, 1.0}, {Spirit, 1.0}, {PersonalTimeFactor, 1.0}, {Team, 0.0}}) SetSlotReal(soul, slot, v);
    SetGlobal(Paused, 1);
    Step(tc, GameObject::TimeControl);
    r["paused, no input"] = Text(GlobalReal(WorldSpeed));
    SetSlotReal(soul, Spirit, 0);
    Step(tc, GameObject::TimeControl);
    r["paused, spirit gone"] = Text(GlobalReal(WorldSpeed)) + " paused " + Text(GlobalReal(Paused));
    SetSlotReal(soul, Spirit, 1);

    for (int k = 0; k < 2; ++k) SetSlotReal(Make(GameObject::Buff_UncannySpeed, 100, 100), Target, soul->id);
    Step(tc, GameObject::TimeControl);
    r["two uncanny speeds"] = Text(GlobalReal(WorldSpeed));
    for (int k = 0; k < 2; ++k) SetSlotReal(Make(GameObject::TeleportParticle, 100, 100), ForceSlowDown, 1);
    Step(tc, GameObject::TimeControl);
    r["and two slowing teleports"] = Text(GlobalReal(WorldSpeed));
    DestroyAll(self, GameObject::TeleportParticle);
    DestroyAll(self, GameObject::Buff_UncannySpeed);

    CInstance* menu = Make(GameObject::Menu, 0, 0);
    Step(tc, GameObject::TimeControl);
    r["menu open"] = Text(GlobalReal(WorldSpeed));
    CInstance* cutscene = Make(GameObject::Cutscene, 0, 0);
    SetSlotReal(cutscene, AllowTimeSlow, 0);
    SetSlotReal(cutscene, Pause, 1);
    Step(tc, GameObject::TimeControl);
    r["menu open, cutscene"] = Text(GlobalReal(WorldSpeed)) + " pause " + Text(SlotReal(cutscene, Pause));
    DestroyAll(self, GameObject::Cutscene);
    Instance_DestroyArgs(menu, menu, 0, nullptr);

    // Deactivation: the kept region reaches 32 pixels before and 64 after the view.
    const double vx = BuiltinReal(self, BuiltinVar::view_xview.id, 0), vw = BuiltinReal(self, BuiltinVar::view_wview.id, 0);
    const double vy = BuiltinReal(self, BuiltinVar::view_yview.id, 0);
    const float far = static_cast<float>(vx + vw + 500), y = static_cast<float>(vy + 10);
    auto place = [&](int32_t object, float x) { return Make(object, x, y); };
    CInstance* nearThing = place(GameObject::TimeParent, static_cast<float>(vx + vw + 60));
    CInstance* farThing = place(GameObject::TimeParent, far);
    CInstance* farImmune = place(GameObject::TimeParent, far);
    SetSlotReal(farImmune, DeactivateImmune, 1);
    CInstance* farBuff = place(GameObject::Buff_Wet, far);
    CInstance* farStairs = place(GameObject::StairsDown, far);
    CInstance* farFriend = place(GameObject::Soul, far);
    CInstance* farFoe = place(GameObject::Soul, far);
    for (CInstance* s : {farFriend, farFoe}) {
        SetSlotReal(s, Team, s == farFriend ? 0 : 1);
        SetSlotReal(s, AI, 0);
        SetSlotReal(s, PersonalTimeFactor, 1);
        SetSlotReal(s, Spirit, 0);
    }
    CInstance* looseItem = place(GameObject::ItemObject, far);
    SetSlotReal(looseItem, Owner, -4);
    CInstance* foesItem = place(GameObject::ItemObject, far);
    SetSlotReal(foesItem, Owner, farFoe->id);
    for (CInstance* inst : {farFriend, farFoe, farThing, farImmune, nearThing, farBuff, farStairs, looseItem, foesItem})
        if (inst != looseItem && inst != foesItem) SetSlotReal(inst, DeactivateImmune, inst == farImmune ? 1 : 0);
    for (CInstance* item : {looseItem, foesItem}) {
        SetSlotReal(item, DeactivateImmune, 0);
        SetSlotReal(item, Locked, 0);
    }
    Step(tc, GameObject::TimeControl);
    const std::pair<const char*, CInstance*> kept[] = {
        {"near", nearThing},     {"far", farThing},           {"far immune", farImmune},
        {"far buff", farBuff},   {"far stairs", farStairs},   {"far friend", farFriend},
        {"far foe", farFoe},     {"far loose item", looseItem}, {"far foe's item", foesItem}};
    for (const auto& [name, inst] : kept) r[std::string("active: ") + name] = Active(inst->id) ? "yes" : "no";

    // The respawn timer runs on world time and ends the run after 300 steps of it.
    SetSlotReal(tc, respawn_timer, 301);
    SetGlobal(TimeStutter, 0);
    Step(tc, GameObject::TimeControl);
    r["respawn timer after defeat"] = Text(SlotReal(tc, respawn_timer));
}

void DrawParentCases(CInstance* self, Results& r) {
    using namespace GameVar;
    SetGlobal(WorldSpeed, 1);
    CInstance* d = Make(GameObject::DrawParent, 100, 200);
    for (const char* name : {"PersonalTimeFactor", "RoomID", "DeactivateImmune", "Sprite", "Frame", "SelfDraw",
                             "Shadow", "ShadowColour", "GreenButton", "Z", "CanFall", "CanSink", "Sunken",
                             "Sparkles", "Rolling", "WasRolling", "Trail", "CleanseTrail", "TrailTicker",
                             "TrailFrame", "TrailColour"}) {
        r[std::string("create ") + name] = GameState_Text(Slot(d, GameState_SlotOf(name)));
    }
    r["create trail"] = GameState_Text(Element(Slot(d, TrailX), 0, 9)) + "," +
                        GameState_Text(Element(Slot(d, TrailY), 0, 0)) + "," +
                        GameState_Text(Element(Slot(d, TrailAng), 0, 5));

    SetSlotReal(d, Rolling, 0.5);
    Step(d, GameObject::DrawParent);
    r["depth"] = Text(BuiltinReal(d, BuiltinVar::depth.id));
    r["rolled"] = Text(BuiltinReal(d, BuiltinVar::image_angle.id));
    Step(d, GameObject::DrawParent);
    r["rolled, next step"] = Text(BuiltinReal(d, BuiltinVar::image_angle.id));
    r["visible inside"] = Text(BuiltinReal(d, BuiltinVar::visible.id));

    SetSlotReal(d, Trail, 1);
    d->SetPosition(110, 200);
    Step(d, GameObject::DrawParent);
    r["trail after a shift"] = GameState_Text(Element(Slot(d, TrailX), 0, 9)) + " trail " +
                               Text(SlotReal(d, Trail)) + " ticker " + Text(SlotReal(d, TrailTicker));
    SetSlotReal(d, Trail, 1);
    SetSlotReal(d, TrailTicker, 3);
    Step(d, GameObject::DrawParent);
    r["trail ticker 3"] = Text(SlotReal(d, TrailTicker));

    // Sinking over a liquid floor: a third of the sprite's height, a tenth a step.
    RValue& floor = Global(Floor_Data);
    for (int32_t i = 0; i < 20; ++i)
        for (int32_t j = 0; j < 20; ++j) SetElement(floor, i, j, 2);
    SetSlotReal(d, Sprite, GameSprite::human_spr);
    SetSlotReal(d, CanSink, 1);
    d->SetPosition(5 * 16 + 8, 5 * 16 + 8);
    Step(d, GameObject::DrawParent);
    r["sunken after a step"] = Text(SlotReal(d, Sunken));
    r["floor cell"] = Text(SlotReal(d, FloorX)) + "," + Text(SlotReal(d, FloorY));
    for (int step = 0; step < 9; ++step) Step(d, GameObject::DrawParent);
    SetSlotReal(d, Z, 4);
    const double before = SlotReal(d, Sunken);
    Step(d, GameObject::DrawParent);
    r["in the air rises at 0.2"] = Text((before - SlotReal(d, Sunken)) / before);
    d->SetPosition(8, 5 * 16 + 8);
    SetSlotReal(d, Z, 0);
    const double edge = SlotReal(d, Sunken);
    Step(d, GameObject::DrawParent);
    r["first column keeps sunken"] = SlotReal(d, Sunken) == edge ? "yes" : "no";
    SetSlotReal(d, CanSink, -1);
    Step(d, GameObject::DrawParent);
    r["can sink -1"] = Text(SlotReal(d, CanSink)) + (SlotReal(d, Sunken) == edge ? " unchanged" : " changed");

    d->SetPosition(static_cast<float>(BuiltinReal(self, BuiltinVar::view_xview.id, 0)), 200);
    SetSlotReal(d, Sprite, -1);
    Step(d, GameObject::DrawParent);
    r["no sprite on the view's edge"] = Text(BuiltinReal(d, BuiltinVar::visible.id));
}

const Results& Played() {
    static const Results results = [] {
        Results r;
        std::map<std::string, GameBoot::Action> after;
        after["tsl_Script_ConvertToMenu"] = [&r](CInstance*) { r["defeat"] = "yes"; };
        after["tsl_Script_MenuStart"] = [&r](CInstance* self) {
            GameSpeedCases(self, r);
            TimeControlCases(self, r);
            DrawParentCases(self, r);
            Run_RequestGameEnd();
        };
        GameBoot::RemoveSettings();
        EXPECT_EQ(GameBoot::Run(after, 200), 0);
        return r;
    }();
    return results;
}

void ExpectResults(const Results& expected) {
    const Results& r = Played();
    for (const auto& [name, value] : expected) {
        auto it = r.find(name);
        ASSERT_NE(it, r.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
}
}  // namespace

TEST(GameSpeed, FollowsTheFirstRuleThatApplies) {
    ExpectResults({{"own, not time-scaled", "0.5"},
                   {"own, time-scaled", "0.25"},
                   {"argument, time-scaled instance", "0.25"},
                   {"argument, noone", "0.5"},
                   {"argument, object not time-scaled", "0.5"},
                   {"attack, on its follow", "0.25"},
                   {"attack, follow gone", "1"},
                   {"body part, on its owner", "0.25"}});
}

TEST(GameSpeed, TimeStutterAndScreenShake) {
    ExpectResults({{"stutter 0.1 + 0.2", "0.3"},
                   {"stutter 0.5 + 0.3", "0.5"},
                   {"stutter 0.5 + 0.5", "0.9"},
                   {"shake 5,30 over 5,20", "5,20"},
                   {"shake 6,2 over 5,20", "6,2"}});
}

TEST(TimeControl, SetsTheWorldSpeedEveryStep) {
    ExpectResults({{"create", "1,0,0,0"},
                   {"no run", "1"},
                   {"stutter 0.8", "0.2 0.6 0.8 0.9"},
                   {"paused, no input", "0.0001"},
                   {"paused, spirit gone", "1 paused 0"},
                   {"two uncanny speeds", "0.25"},
                   {"and two slowing teleports", "0.0625"},
                   {"menu open", "0.0001"},
                   {"menu open, cutscene", "1 pause 0"}});
}

TEST(TimeControl, DeactivatesFarInstancesButTheExemptOnes) {
    ExpectResults({{"active: near", "yes"},
                   {"active: far", "no"},
                   {"active: far immune", "yes"},
                   {"active: far buff", "yes"},
                   {"active: far stairs", "yes"},
                   {"active: far friend", "yes"},
                   {"active: far foe", "no"},
                   {"active: far loose item", "yes"},
                   {"active: far foe's item", "no"}});
}

TEST(TimeControl, RespawnTimerEndsTheRunInDefeat) {
    ExpectResults({{"defeat", "yes"}, {"respawn timer after defeat", "302"}});
}

TEST(DrawParent, CreateAndStep) {
    ExpectResults({{"create PersonalTimeFactor", "1"}, {"create RoomID", "\"\""}, {"create DeactivateImmune", "0"},
                   {"create Sprite", "-1"}, {"create Frame", "0"}, {"create SelfDraw", "1"}, {"create Shadow", "1"},
                   {"create ShadowColour", "0"}, {"create GreenButton", "0"}, {"create Z", "0"},
                   {"create CanFall", "0"}, {"create CanSink", "0"}, {"create Sunken", "0"},
                   {"create Sparkles", "0"}, {"create Rolling", "0"}, {"create WasRolling", "0"},
                   {"create Trail", "0"}, {"create CleanseTrail", "0"}, {"create TrailTicker", "0"},
                   {"create TrailFrame", "-1"}, {"create TrailColour", "16777215"}, {"create trail", "100,200,0"},
                   {"depth", "-200"}, {"rolled", "10"}, {"rolled, next step", "0"}, {"visible inside", "1"},
                   {"trail after a shift", "110 trail 0 ticker 0"}, {"trail ticker 3", "3"}});
}

TEST(DrawParent, SinksIntoLiquidAndCullsAgainstTheView) {
    ExpectResults({{"sunken after a step", Text(16.0 / 3 * 0.1)},
                   {"floor cell", "5,5"},
                   {"in the air rises at 0.2", "0.2"},
                   {"first column keeps sunken", "yes"},
                   {"can sink -1", "1 unchanged"},
                   {"no sprite on the view's edge", "0"}});
}
