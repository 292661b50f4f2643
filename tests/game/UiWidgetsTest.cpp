// The interface's widgets in the running game: the announcer's queue, damage
// numbers, tooltip zones and the tooltip widget, pick-up notices, interface
// particles, experience orbs, the key binder, teleports, the cutscene test,
// the warning shapes' state and positional sound.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "UiCalls.h"

namespace {
using namespace UiCalls;
using Results = std::map<std::string, std::string>;

CInstance* FreshAnnouncer(CInstance* self) {
    DestroyAll(self, GameObject::Anouncer);
    return Make(GameObject::Anouncer, 0, 0);
}
std::string Lines(CInstance* a) {
    using namespace GameVar;
    std::string out = Text(SlotReal(a, Anouncements)) + ":";
    for (int32_t i = 0; i < SlotInt(a, Anouncements); ++i)
        out += " " + Text(Element(Slot(a, Anouncement), 0, i)) + "/" +
               Text(ElementReal(Slot(a, AnouncementY), 0, i)) + "/" +
               Text(ElementReal(Slot(a, AnouncementTimer), 0, i));
    return out;
}

void AnnouncerCases(CInstance* self, Results& r) {
    using namespace GameVar;
    CInstance* a = FreshAnnouncer(self);
    Run(tsl_Script_CreateAnouncement, self, {"How are you seeing this?"});
    r["announce placeholder"] = Lines(a);
    Run(tsl_Script_CreateAnouncement, self, {"You need a bronze key to unlock this."});
    Run(tsl_Script_CreateAnouncement, self, {"You need a bronze key to unlock this."});
    r["announce twice"] = Lines(a);
    SetElement(Slot(a, AnouncementX), 0, 0, 3.0);
    Run(tsl_Script_CreateAnouncement, self, {"You need a bronze key to unlock this."});
    r["announce again once leaving"] = Text(SlotReal(a, Anouncements));
    SetElement(Slot(a, AnouncementY), 0, 0, 10.0);
    Run(tsl_Script_InstantAnouncement, self, {"Tip: hold Alt."});
    r["instant"] = Lines(a);

    a = FreshAnnouncer(self);
    Run(tsl_Script_InstantAnouncement, self, {"one"});
    r["instant on empty"] = Lines(a);
    a = FreshAnnouncer(self);
    for (int k = 0; k < 10; ++k)
        Run(tsl_Script_CreateAnouncement, self, {("line " + std::to_string(k)).c_str()});
    r["ten lines"] = Text(SlotReal(a, Anouncements)) + " oldest " + Text(Element(Slot(a, Anouncement), 0, 9));

    // One line through its life, a run shown (a HUD), no menu waiting and
    // the menu's floor built.
    a = FreshAnnouncer(self);
    std::vector<std::pair<CInstance*, double>> worlds;
    {
        CInstance *s = self, *o = self;
        for (WithLoop with(s, o, GameObject::World); with.Next();) {
            worlds.emplace_back(s, SlotReal(s, BuildState));
            SetSlotReal(s, BuildState, 10);
        }
    }
    const LocalValue race(Global(PlayerRace));
    SetGlobal(PlayerRace, 0.0);
    CInstance* hud = Make(GameObject::HUD, 0, 0);
    Run(tsl_Script_CreateAnouncement, self, {"Floor 2"});
    std::vector<double> heights;
    int steps = 0, standing = 0;
    while (SlotReal(a, Anouncements) > 0 && steps < 2000) {
        Step(a, GameObject::Anouncer);
        ++steps;
        if (SlotReal(a, Anouncements) > 0) {
            heights.push_back(ElementReal(Slot(a, AnouncementY), 0, 0));
            standing += ElementReal(Slot(a, AnouncementX), 0, 0) == 0 && heights.back() == 24;
        }
    }
    // It grows and settles at 24 (a last growing step may pass 24 a little).
    bool rising = true;
    for (size_t i = 1; i < heights.size(); ++i)
        rising = rising && (heights[i] >= heights[i - 1] || heights[i] == 24);
    r["life first step"] = Text(heights.empty() ? -1 : heights[0]);
    r["life rises to 24"] = rising && !heights.empty() && heights.back() == 24 ? "yes" : "no";
    r["life standing steps"] = Text(standing);
    r["life ends"] = Text(SlotReal(a, Anouncements)) + " after " + (steps < 2000 ? "an end" : "no end") +
                     ", last text " + Text(Element(Slot(a, Anouncement), 0, 0));
    Run(tsl_Script_CreateAnouncement, self, {"Floor 2"});
    r["same text after it left"] = Text(SlotReal(a, Anouncements));
    // In the menu before a race is chosen the timers are pinned below 300.
    SetGlobal(PlayerRace, -1.0);
    DestroyAll(self, GameObject::HUD);
    for (int k = 0; k < 400; ++k) Step(a, GameObject::Anouncer);
    r["menu pins timers"] =
        Text(ElementReal(Slot(a, AnouncementTimer), 0, 0)) + " lines " + Text(SlotReal(a, Anouncements));
    // While a floor is being built a timer is set back to 0 at every step
    // (the step then counts it once).
    SetGlobal(PlayerRace, 0.0);
    hud = Make(GameObject::HUD, 0, 0);
    for (auto& [world, state] : worlds) SetSlotReal(world, BuildState, 3);
    for (int k = 0; k < 400; ++k) Step(a, GameObject::Anouncer);
    r["building holds timers"] =
        Text(ElementReal(Slot(a, AnouncementTimer), 0, 0)) + " lines " + Text(SlotReal(a, Anouncements));
    for (auto& [world, state] : worlds) SetSlotReal(world, BuildState, state);
    DestroyAll(self, GameObject::HUD);
    SetGlobal(PlayerRace, race);
    FreshAnnouncer(self);
}

void DamageNumberCases(CInstance* self, Results& r) {
    using namespace GameVar;
    SetGlobal(WorldSpeed, 1.0);
    CInstance* n = Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {5.0, 100.0, 100.0}).Int());
    r["number defaults"] = Text(Slot(n, Num)) + " " + Text(Slot(n, Colour)) + " " + Text(Slot(n, Outline)) +
                           " " + Text(Slot(n, ExtraText)) + " " + Text(Slot(n, Brackets)) + " alpha " +
                           Text(BuiltinReal(n, BuiltinVar::image_alpha.id));
    const double y0 = n->y;
    const int32_t id = n->id;
    std::string opaqueFrom = "never", fadingFrom = "never", endsAt = "never";
    double yAt29 = 0, yAt40 = 0;
    for (int step = 1; step <= 70 && Exists(id); ++step) {
        const double before = BuiltinReal(n, BuiltinVar::image_alpha.id);
        Step(n, GameObject::DamageNumber);
        if (!Exists(id)) {
            endsAt = std::to_string(step);
            break;
        }
        const double alpha = BuiltinReal(n, BuiltinVar::image_alpha.id);
        if (opaqueFrom == "never" && alpha > 1 - 1e-6) opaqueFrom = std::to_string(step);
        if (fadingFrom == "never" && alpha < before - 1e-9) fadingFrom = std::to_string(step);
        if (step == 29) yAt29 = n->y;
        if (step == 40) yAt40 = n->y;
    }
    r["number rises"] =
        Text(std::round((y0 - yAt29) * 100) / 100) + " then " + Text(std::round((y0 - yAt40) * 100) / 100);
    r["number life"] = "opaque " + opaqueFrom + " fading " + fadingFrom + " ends " + endsAt;

    // Same look within 2 pixels: merged into the newer; another colour: pushed.
    CInstance* older = Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {7.0, 200.0, 200.0}).Int());
    CInstance* newer = Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {5.0, 200.0, 200.0}).Int());
    const int32_t olderId = older->id;
    Step(newer, GameObject::DamageNumber);
    r["merge"] = Text(Slot(newer, Num)) + (Exists(olderId) ? " older stays" : " older gone");
    CInstance* red =
        Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {3.0, 300.0, 300.0, "", 255.0}).Int());
    CInstance* white = Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {4.0, 305.0, 300.0}).Int());
    const double gap = white->x - red->x;
    Step(white, GameObject::DamageNumber);
    r["push"] = std::string(Exists(red->id) ? "kept" : "gone") +
                (white->x - red->x > gap ? " pushed away" : " not pushed");
    // A frozen world holds a number where it is.
    SetGlobal(WorldSpeed, 0.0);
    const double frozenY = red->y;
    for (int k = 0; k < 100; ++k) Step(red, GameObject::DamageNumber);
    r["frozen"] = std::string(Exists(red->id) ? "alive" : "gone") + (red->y == frozenY ? " still" : " moved");
    SetGlobal(WorldSpeed, 1.0);

    // The text drawn; with numbers switched off only extra text is drawn.
    SetGlobal(DamageNumbers, 1.0);
    CInstance* crit = Instance_FindById(
        Run(tsl_Script_CreateDamageNumber, self, {12.0, 10.0, 10.0, "!", 255.0, 0.0, 1.0}).Int());
    DrawEnd(crit, GameObject::DamageNumber);
    r["bracketed"] = Text(Slot(crit, str));
    SetGlobal(DamageNumbers, 0.0);
    CInstance* miss =
        Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {0.0, 10.0, 10.0, "Miss"}).Int());
    CInstance* hidden = Instance_FindById(Run(tsl_Script_CreateDamageNumber, self, {9.0, 10.0, 10.0}).Int());
    DrawEnd(miss, GameObject::DamageNumber);
    DrawEnd(hidden, GameObject::DamageNumber);
    r["numbers off"] =
        Text(Slot(miss, str)) + (Value_Kind(&Slot(hidden, str)) == VALUE_STRING ? " drawn" : " not drawn");
    SetGlobal(DamageNumbers, 1.0);
    DestroyAll(self, GameObject::DamageNumber);
}

std::string State() {
    using namespace GameVar;
    std::string out =
        Text(Global(Tooltip)) + " " + Text(Global(ToolTipName)) + " " + Text(Global(ToolTipNameColour));
    for (int32_t k = 0; k < 3; ++k)
        out += " " + Text(Element(Global(ToolTipSubTitle), 0, k)) + " " +
               Text(Element(Global(ToolTipSubTitleColour), 0, k));
    return out + " simple " + Text(Global(SimpleTooltip));
}

void TooltipCases(CInstance* self, Results& r) {
    using namespace GameVar;
    CInstance* widget = nullptr;
    {
        CInstance *s = self, *o = self;
        for (WithLoop with(s, o, GameObject::ToolTip); with.Next();) widget = s;
    }
    auto reset = [&] { Event(widget, GameObject::ToolTip, EVENT_STEP, 1); };
    const double mx = BuiltinReal(self, BuiltinVar::mouse_x.id),
                 my = BuiltinReal(self, BuiltinVar::mouse_y.id);
    struct Zone {
        const char* name;
        double x, y, w, h;
    };
    const Zone zones[] = {
        {"left edge", mx, my - 1, 10, 5},       {"top edge", mx - 1, my, 10, 5},
        {"right edge", mx - 10, my - 1, 10, 5}, {"bottom edge", mx - 1, my - 5, 10, 5},
        {"width 0", mx, my - 1, 0, 5},          {"height 0", mx - 1, my, 10, 0},
        {"outside", mx + 1, my - 1, 10, 5},
    };
    SetGlobal(DebugMode, 0.0);
    for (const Zone& z : zones) {
        reset();
        Run(tsl_Script_TooltipZone, self, {"text", z.x, z.y, z.w, z.h});
        r[std::string("zone ") + z.name] = Text(Global(Tooltip));
    }
    reset();
    r["reset"] = State();
    Run(tsl_Script_TooltipZone, self, {"first", mx, my, 1.0, 1.0, "Title", 255.0});
    Run(tsl_Script_TooltipZone, self,
        {"second", mx, my, 1.0, 1.0, "Name", 65280.0, "a", 1.0, "b", 2.0, "c", 3.0});
    r["full zone"] = State();
    reset();
    Run(tsl_Script_ForceTooltip, self, {"forced"});
    r["force"] = State();
    reset();
    Run(tsl_Script_SimpleTooltipZone, self, {"simple", mx, my, 1.0, 1.0});
    r["simple cursor"] = Text(Global(mouse_sprite)) + " priority " + Text(Global(CursorPriority));
    Run(tsl_Script_TooltipZone, self, {"full", mx, my, 1.0, 1.0, "Name"});
    r["simple then full"] = State();

    // The debug overlay leaves its colour and alpha 1 behind.
    CallBuiltin(self, self, Fn::draw_set_alpha, 0.4);
    SetGlobal(DebugMode, 2.0);
    Run(tsl_Script_SimpleTooltipZone, self, {"x", -100.0, -100.0, 1.0, 1.0});
    r["overlay simple"] = Text(CallBuiltin(self, self, Fn::draw_get_colour)) + " " +
                          Text(CallBuiltin(self, self, Fn::draw_get_alpha));
    Run(tsl_Script_TooltipZone, self, {"x", -100.0, -100.0, 1.0, 1.0});
    r["overlay full"] = Text(CallBuiltin(self, self, Fn::draw_get_colour));
    SetGlobal(DebugMode, 0.0);
    CallBuiltin(self, self, Fn::draw_set_colour, 0.0);
    Run(tsl_Script_TooltipZone, self, {"x", -100.0, -100.0, 1.0, 1.0});
    Run(tsl_Script_DebugTooltipZone, self, {"x", -100.0, -100.0, 1.0, 1.0});
    r["overlay debug zone"] = Text(CallBuiltin(self, self, Fn::draw_get_colour));
    CallBuiltin(self, self, Fn::draw_set_alpha, 1.0);

    // The widget's fade: the menu holds the mouse, so a full tooltip counts
    // its frames up to 30; a frame without one starts again.
    reset();
    SetSlotReal(widget, ToolTipTime, 0);
    std::string times;
    for (int frame = 0; frame < 32; ++frame) {
        reset();
        Run(tsl_Script_ForceTooltip, self, {"Health"});
        DrawEnd(widget, GameObject::ToolTip);
        if (frame == 0 || frame == 15 || frame == 31) times += Text(SlotReal(widget, ToolTipTime)) + " ";
    }
    reset();
    DrawEnd(widget, GameObject::ToolTip);
    r["fade timer"] = times + "then " + Text(SlotReal(widget, ToolTipTime));
    r["full layout"] = Text(SlotReal(widget, DrawW)) + " " + Text(SlotReal(widget, DrawH));
    CallBuiltin(self, self, Fn::draw_set_font, 1);
    CallBuiltin(self, self, Fn::draw_set_font, 0);
    const double inMain = CallBuiltin(self, self, Fn::string_width, "Health").Real();
    CallBuiltin(self, self, Fn::draw_set_font, 1);
    const double inDamage = CallBuiltin(self, self, Fn::string_width, "Health").Real();
    r["full layout expected"] = Text(std::min(std::max(std::max(16.0, std::min(128.0, inMain)), inDamage),
                                              BuiltinReal(self, BuiltinVar::view_wview.id, 0) / 2) +
                                     11) +
                                " " + Text(CallBuiltin(self, self, Fn::string_height, "Health").Real() + 11);
}

void CursorAndMouseCases(CInstance* self, Results& r) {
    using namespace GameVar;
    SetGlobal(CursorPriority, -1.0);
    SetGlobal(mouse_sprite, double(GameSprite::cursor_spr));
    std::string seen;
    for (auto [sprite, priority] : {std::pair{GameSprite::cursor_spr, 0.0},
                                    {GameSprite::cursor_item_spr, 1.0},
                                    {GameSprite::cursor_sell_spr, 1.0},
                                    {GameSprite::scroll_cursor_spr, 0.5}}) {
        Run(tsl_Script_SetCursor, self, {double(sprite), priority});
        seen += Text(Global(mouse_sprite)) + " ";
    }
    r["cursor requests"] = seen;
    r["cursor requests expected"] =
        std::to_string(GameSprite::cursor_spr) + " " + std::to_string(GameSprite::cursor_item_spr) + " " +
        std::to_string(GameSprite::cursor_item_spr) + " " + std::to_string(GameSprite::cursor_item_spr) + " ";
}

void PickupAndParticleCases(CInstance* self, Results& r) {
    using namespace GameVar;
    CInstance* plain = Instance_FindById(
        Run(tsl_Script_CreateItemPickup, self, {double(GameSprite::exp_orb_spr), 1.0, 50.0, 60.0}).Int());
    CInstance* outlined = Instance_FindById(
        Run(tsl_Script_CreateItemPickup, self, {double(GameSprite::exp_orb_spr), 2.0, 50.0, 60.0, 1.0, 1.0})
            .Int());
    r["pickup"] = Text(Slot(plain, Outline)) + " " + Text(Slot(plain, Scale)) + " / " +
                  Text(Slot(outlined, Outline)) + " " + Text(Slot(outlined, Scale)) + " frame " +
                  Text(BuiltinReal(outlined, BuiltinVar::image_index.id));
    int steps = 0;
    for (const int32_t id = plain->id; Exists(id) && steps < 100; ++steps)
        Step(plain, GameObject::ItemPickUp);
    r["pickup ends"] = Text(steps);
    DestroyAll(self, GameObject::ItemPickUp);

    const double vx = BuiltinReal(self, BuiltinVar::view_xview.id, 0),
                 vy = BuiltinReal(self, BuiltinVar::view_yview.id, 0);
    Run(tsl_Script_CreateHUDParticles, self, {double(GameObject::HUDRedFlame), vx + 40, vy + 20});
    CInstance* flame = nullptr;
    {
        CInstance *s = self, *o = self;
        for (WithLoop with(s, o, GameObject::HUDRedFlame); with.Next();) flame = s;
    }
    r["particle place"] = Text(SlotReal(flame, PositionX)) + "," + Text(SlotReal(flame, PositionY));
    steps = 0;
    for (const int32_t id = flame->id; Exists(id) && steps < 200; ++steps)
        Step(flame, GameObject::HUDRedFlame);
    r["flame ends"] = Text(steps);

    // Teleports: a second one on the same creature replaces the first.
    CInstance* one = Make(GameObject::TimeParent, 10, 10);
    CInstance* two = Make(GameObject::TimeParent, 20, 20);
    Run(tsl_Script_TeleportCharacter, self, {double(one->id), 100.0, 100.0, 0.0});
    Run(tsl_Script_TeleportCharacter, self, {double(two->id), 100.0, 100.0, 1.0});
    Run(tsl_Script_TeleportCharacter, self, {double(one->id), 150.0, 100.0, 0.0});
    Run(tsl_Script_TeleportCharacter, self, {-4.0, 150.0, 100.0, 0.0});
    std::string particles;
    {
        CInstance *s = self, *o = self;
        for (WithLoop with(s, o, GameObject::TeleportParticle); with.Next();)
            particles += "[" + Text(SlotReal(s, Owner) == one->id ? 1 : 2) + " from " +
                         Text(SlotReal(s, StartX)) + " at " + Text(s->x) + " slow " +
                         Text(Slot(s, ForceSlowDown)) + "]";
    }
    r["teleports"] = particles;
    DestroyAll(self, GameObject::TeleportParticle);

    r["cutscene none"] = Text(Run(tsl_Script_CutsceneRunning, self, {}));
    CInstance* scene = Make(GameObject::Cutscene_King_Charm, 0, 0);
    r["cutscene child"] = Text(Run(tsl_Script_CutsceneRunning, self, {}));
    CallBuiltin(self, self, Fn::instance_deactivate_object, double(scene->id));
    r["cutscene deactivated"] = Text(Run(tsl_Script_CutsceneRunning, self, {}));
    CallBuiltin(self, self, Fn::instance_activate_object, double(scene->id));
    DestroyAll(self, GameObject::Cutscene);
}

void OrbCases(CInstance* self, Results& r) {
    using namespace GameVar;
    for (double start : {90.0, 91.0}) {
        CInstance* orb = Make(GameObject::EXPOrb, 300, 300);
        SetSlotReal(orb, Direction, start);
        Step(orb, GameObject::EXPOrb);
        r["orb bends from " + Text(start)] = Text(SlotReal(orb, Direction));
    }
    DestroyAll(self, GameObject::EXPOrb);

    CInstance* soul = Make(GameObject::Soul, 400, 400);
    for (auto [slot, v] : {std::pair{AI, 1.0},
                           {Spirit, 1.0},
                           {Diet, 1.0},
                           {BlueExperience, 0.0},
                           {BlueExperienceMax, 5.0},
                           {GreenExperience, 0.0}})
        SetSlotReal(soul, slot, v);
    const double orange = GlobalReal(OrangeExpCollected), coins = GlobalReal(CoinsCollected);
    for (double worth : {2.0, 0.0}) {
        CInstance* orb = Make(GameObject::EXPOrb, 400, 392);
        SetSlotReal(orb, Worth, worth);
        SetSlotReal(orb, WaitTime, 0);
        const int32_t id = orb->id;
        Step(orb, GameObject::EXPOrb);
        r["orb collected " + Text(worth)] = Exists(id) ? "no" : "yes";
    }
    r["orange and coins"] =
        Text(GlobalReal(OrangeExpCollected) - orange) + " " + Text(GlobalReal(CoinsCollected) - coins);
    // Far away, it homes at 160 / distance pixels a step.
    CInstance* far = Make(GameObject::EXPOrb, 400, 392 - 200);
    SetSlotReal(far, WaitTime, 0);
    Step(far, GameObject::EXPOrb);
    r["orb homes"] = Text(std::round((far->y - 192) * 1000) / 1000) + " trail " + Text(SlotReal(far, Trail));
    DestroyAll(self, GameObject::EXPOrb);

    // The interface orbs fly to the HUD's bead and add the point there once.
    CInstance* hud = Make(GameObject::HUD, 0, 0);
    const double vx = BuiltinReal(self, BuiltinVar::view_xview.id, 0),
                 vy = BuiltinReal(self, BuiltinVar::view_yview.id, 0);
    SetElement(Slot(hud, EXPx), 0, 0, vx + 10);
    SetElement(Slot(hud, EXPy), 0, 0, vy + 10);
    SetElement(Slot(hud, EXPx), 0, 1, vx + 200);
    SetElement(Slot(hud, EXPy), 0, 1, vy + 10);
    std::vector<CInstance*> shown;
    {
        CInstance *s = self, *o = self;
        for (WithLoop with(s, o, GameObject::EXPOrbHUD); with.Next();) shown.push_back(s);
    }
    r["interface orbs made"] = Text(double(shown.size()));
    CInstance* blue = Make(GameObject::EXPOrbHUD, 100, 100);
    Event(blue, GameObject::EXPOrbHUD, EVENT_STEP, 1);
    r["blue snaps"] = Text(blue->x) + "," + Text(blue->y) + " given " + Text(SlotReal(blue, Given)) +
                      " blue " + Text(SlotReal(soul, BlueExperience));
    const int32_t blueId = blue->id;
    Event(blue, GameObject::EXPOrbHUD, EVENT_STEP, 1);
    r["blue ends"] = Exists(blueId) ? "no" : "yes";
    CInstance* green = Make(GameObject::EXPOrbHUD, 100, 100);
    SetSlotReal(green, Worth, 1);
    Event(green, GameObject::EXPOrbHUD, EVENT_STEP, 1);
    r["green flies"] = Text(std::round(double(green->x) * 10) / 10) + "," +
                       Text(std::round(double(green->y) * 10) / 10) + " given " +
                       Text(SlotReal(green, Given));
    DestroyAll(self, GameObject::EXPOrbHUD);
    DestroyAll(self, GameObject::HUD);
    DestroyAll(self, GameObject::Soul);
}

void KeyBinderCases(CInstance* self, Results& r) {
    using namespace GameVar;
    for (double key : {27.0, 65.0}) {
        CInstance* binder = Make(GameObject::Keybinder, 0, 0);
        const int32_t id = binder->id;
        r["binder name"] = Text(Slot(binder, abilName));
        Step(binder, GameObject::Keybinder);
        r["binder waits"] = Exists(id) ? "yes" : "no";
        SetBuiltinReal(binder, BuiltinVar::keyboard_lastkey.id, key);
        Event(binder, GameObject::Keybinder, EVENT_KEYRELEASE, 1);
        r["binder " + Text(key)] =
            Text(Global(Keybind)) + (Exists(id) ? " open" : " closed") +
            (Instance_Exists(self, self, GameObject::DataInitialiser) ? " active" : " inactive");
    }
}

void WarningCases(CInstance* self, Results& r) {
    using namespace GameVar;
    SetSlotReal(self, Wiggle, 7);
    CallBuiltin(self, self, Fn::draw_set_colour, 123.0);
    Run(tsl_Script_DrawWarningTriangle, self, {0.0, 0.0, 0.5, 0.0, 0.0, 50.0, 1.0});
    r["warning team 0"] =
        Text(SlotReal(self, Wiggle)) + " " + Text(CallBuiltin(self, self, Fn::draw_get_colour));
    for (double p : {-0.5, 0.25, 3.0}) {
        Run(tsl_Script_DrawWarningTriangle, self, {0.0, 0.0, p, -1.0, 0.0, -5.0, 0.0});
        r["wiggle at " + Text(p)] = Text(SlotReal(self, Wiggle));
    }
    CallBuiltin(self, self, Fn::draw_set_colour, 123.0);
    Run(tsl_Script_DrawWarningCircle, self, {0.0, 0.0, 0.0, 1.0, 5.0});
    r["small circle colour"] = Text(CallBuiltin(self, self, Fn::draw_get_colour));
    for (double p : {0.0, 0.25, 1.0}) {
        Run(tsl_Script_DrawWarningCircle, self, {0.0, 0.0, p, 1.0, 10.0});
        r["circle colour " + Text(p)] = Text(CallBuiltin(self, self, Fn::draw_get_colour)) + " alpha " +
                                        Text(CallBuiltin(self, self, Fn::draw_get_alpha));
        r["circle colour expected " + Text(p)] =
            Text(CallBuiltin(self, self, Fn::make_colour_hsv, 24 * std::max(p - 0.5, 0.0) * 2,
                             255 - 64 * std::max(p - 0.5, 0.0) * 2,
                             127 + 64 * std::min(4 * p, 1.0) + 64 * std::max(p - 0.5, 0.0) * 2)) +
            " alpha 1";
    }
    CallBuiltin(self, self, Fn::draw_set_colour, 123.0);
    Run(tsl_Script_DrawWarningArc, self, {0.0, 0.0, 0.0, 2.0, 90.0, 0.0, 30.0, 60.0});
    r["arc colour"] = Text(CallBuiltin(self, self, Fn::draw_get_colour));
}

void SoundCases(CInstance* self, Results& r) {
    using namespace GameVar;
    const LocalValue enabled(Global(SoundsEnabled)), volume(Global(SoundVolume));
    SetGlobal(SoundsEnabled, 0.0);
    r["sound off"] = Text(Run(tsl_Script_PlaySound, self, {"hit"})) + " " +
                     Text(Run(tsl_Script_PlaySoundAt, self, {"hit", 0.0, 0.0}));
    SetGlobal(SoundsEnabled, 1.0);
    SetGlobal(SoundVolume, 0.5);
    DestroyAll(self, GameObject::HUD);
    const double lx = BuiltinReal(self, BuiltinVar::view_xview.id, 0) +
                      (BuiltinReal(self, BuiltinVar::view_wview.id, 0) - 210) / 2;
    const double ly =
        BuiltinReal(self, BuiltinVar::view_yview.id, 0) + BuiltinReal(self, BuiltinVar::view_hview.id, 0) / 2;
    // The crackle's asset gain moves halfway to the gain of each call.
    CallBuiltin(self, self, Fn::audio_sound_gain, double(GameSound::fire_snd), 0.0, 0.0);
    std::string gains;
    for (double d : {100.0, 0.0, 250.0}) {
        Run(tsl_Script_PlaySoundAt, self, {"fire", lx + d * 0.6, ly + d * 0.8});
        gains += Text(CallBuiltin(self, self, Fn::audio_sound_get_gain, double(GameSound::fire_snd))) + " ";
    }
    r["fire gains"] = gains;
    r["unknown name"] =
        Text(Run(tsl_Script_PlaySound, self, {"Hit"})) + " " + Text(Run(tsl_Script_PlaySound, self, {5.0}));
    SetGlobal(SoundsEnabled, enabled);
    SetGlobal(SoundVolume, volume);
}

const Results& Played() {
    static const Results results = [] {
        Results r;
        bool ran = false;
        // Played once the menu is shown: the menu holds the mouse.
        GameBoot::Run({{"tsl_Script_MenuStart",
                        [&](CInstance* self) {
                            ran = true;
                            SetGlobal(GameVar::WorldSpeed, 1.0);
                            AnnouncerCases(self, r);
                            DamageNumberCases(self, r);
                            TooltipCases(self, r);
                            CursorAndMouseCases(self, r);
                            PickupAndParticleCases(self, r);
                            OrbCases(self, r);
                            WarningCases(self, r);
                            SoundCases(self, r);
                            KeyBinderCases(self, r);
                            Run_RequestGameEnd();
                        }}},
                      200);
        EXPECT_TRUE(ran);
        return r;
    }();
    return results;
}

std::string At(const std::string& key) {
    auto it = Played().find(key);
    return it == Played().end() ? "<missing>" : it->second;
}

void ExpectAll(std::initializer_list<std::pair<const char*, const char*>> expected) {
    for (const auto& [key, value] : expected) EXPECT_EQ(At(key), value) << key;
}

TEST(UiWidgets, AnnouncerQueue) {
    ExpectAll({
        {"announce placeholder", "0:"},
        {"announce twice", "1: \"You need a bronze key to unlock this.\"/0/0"},
        {"announce again once leaving", "2"},
        {"instant",
         "3: \"Tip: hold Alt.\"/24/-120 \"You need a bronze key to unlock this.\"/-14/0 "
         "\"You need a bronze key to unlock this.\"/0/0"},
        {"instant on empty", "1: \"one\"/24/-120"},
        {"ten lines", "10 oldest \"line 0\""},
        {"life first step", "0.48"},
        {"life rises to 24", "yes"},
        {"life standing steps", "300"},
        {"life ends", "0 after an end, last text \"Floor 2\""},
        {"same text after it left", "1"},
        {"menu pins timers", "299 lines 1"},
        {"building holds timers", "1 lines 1"},
    });
}

TEST(UiWidgets, DamageNumbersRiseFadeMergeAndPush) {
    ExpectAll({
        {"number defaults", "5 16777215 0 \"\" 0 alpha 0"},
        {"number rises", "14.5 then 14.5"},
        {"number life", "opaque 10 fading 51 ends 61"},
        {"merge", "12 older gone"},
        {"push", "kept pushed away"},
        {"frozen", "alive still"},
        {"bracketed", "\"(12)!\""},
        {"numbers off", "\"Miss\" not drawn"},
    });
}

TEST(UiWidgets, TooltipZonesAndWidget) {
    ExpectAll({
        {"zone left edge", "\"text\""},
        {"zone top edge", "\"text\""},
        {"zone right edge", "\"text\""},
        {"zone bottom edge", "\"\""},
        {"zone width 0", "\"text\""},
        {"zone height 0", "\"\""},
        {"zone outside", "\"\""},
        {"reset", "\"\" \"\" 16777215 \"\" 16777215 \"\" 16777215 \"\" 16777215 simple 0"},
        {"full zone", "\"second\" \"Name\" 65280 \"a\" 1 \"b\" 2 \"c\" 3 simple 0"},
        {"force", "\"forced\" \"\" 16777215 \"\" 16777215 \"\" 16777215 \"\" 16777215 simple 0"},
        {"simple then full", "\"full\" \"Name\" 16777215 \"\" 16777215 \"\" 16777215 \"\" 16777215 simple 1"},
        {"overlay simple", "128 1"},
        {"overlay full", "255"},
        {"overlay debug zone", "255"},
        {"fade timer", "1 16 30 then 0"},
    });
    EXPECT_EQ(At("simple cursor"), std::to_string(GameSprite::cursor_item_spr) + " priority 1");
    EXPECT_EQ(At("full layout"), At("full layout expected"));
    EXPECT_EQ(At("cursor requests"), At("cursor requests expected"));
}

TEST(UiWidgets, PickupsParticlesTeleportsAndCutscenes) {
    ExpectAll({
        {"pickup", "0 0.5 / 1 1 frame 2"},
        {"pickup ends", "61"},
        {"particle place", "40,20"},
        {"flame ends", "64"},
        {"teleports", "[1 from 10 at 150 slow 0][2 from 20 at 100 slow 1]"},
        {"cutscene none", "0"},
        {"cutscene child", "1"},
        {"cutscene deactivated", "0"},
    });
}

TEST(UiWidgets, ExperienceOrbs) {
    ExpectAll({
        {"orb bends from 90", "87"},
        {"orb bends from 91", "94"},
        {"orb collected 2", "yes"},
        {"orb collected 0", "yes"},
        {"orange and coins", "1 1"},
        {"orb homes", "1 trail 1"},
        {"interface orbs made", "2"},
        {"blue snaps", "10,10 given 1 blue 1"},
        {"blue ends", "yes"},
        {"green flies", "110.1,90.9 given 0"},
    });
}

TEST(UiWidgets, KeyBinderWarningsAndSounds) {
    ExpectAll({
        {"binder name", "\"\""},
        {"binder waits", "yes"},
        {"binder 27", "-1 closed active"},
        {"binder 65", "65 closed active"},
        {"warning team 0", "7 123"},
        {"wiggle at -0.5", "1"},
        {"wiggle at 0.25", "0.75"},
        {"wiggle at 3", "0"},
        {"small circle colour", "123"},
        {"sound off", "-4 -4"},
        {"unknown name", "-4 -4"},
        {"fire gains", "0.125 0.3125 0.15625 "},
    });
    for (const char* p : {"0", "0.25", "1"})
        EXPECT_EQ(At(std::string("circle colour ") + p), At(std::string("circle colour expected ") + p)) << p;
    EXPECT_EQ(At("arc colour"), At("circle colour 0").substr(0, At("circle colour 0").find(' ')));
}
}  // namespace
