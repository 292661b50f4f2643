// The Menu object: the game's front end and, during a run, its pause menu.
// The create event gives every variable its first value, draws the random
// start pair and asks for the version document and the two leaderboards; the
// destroy event frees the version map; the step event keeps the menu drawn
// over everything; the key events close the in-run menu and capture a key
// for a pending key binding.
#include <string>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/GameRandom.h"
#include "game/classes/ClassTable.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
constexpr double BUILD_NUMBER = 430;  // shown as "V" + BUILD_NUMBER / 10
constexpr double VERSION_WAIT = 300;
constexpr int32_t RANDOM_RACE_LAST = 33;
constexpr int32_t DS_TYPE_MAP = 1;
constexpr double NOONE = -4;
// The version document's address is a setting of the machine the game runs
// on; without it no request is made and the reply never comes, which the
// menu treats as a failed check.
constexpr const char* VERSION_URL_SETTING = "MARROWEN_VERSION_URL";

bool IsOneOf(double v, std::initializer_list<double> set) {
    for (double s : set)
        if (WorldGrid::Equals(v, s)) return true;
    return false;
}
}  // namespace

void tsl_Object_Menu_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Menu_Create_0", 1);
    SetSlotReal(self, FadeIn, 2);
    if (Instance_Exists(self, other, GameObject::HUD)) SetSlotReal(self, FadeIn, 0);

    trace.SetLine(2);
    for (int32_t slot : {PlayDropDown, OptionsRise, FadeToStart, RaceMenuAlpha, OptionsAlpha, Back, ShowDeathScreen,
                         ShowVictoryScreen, DeathFade, RaceScroll, MaxScroll, EssayScroll, GiveUp})
        SetSlotReal(self, slot, 0);

    trace.SetLine(3);
    LocalValue url = CallBuiltin(self, other, Fn::environment_get_variable, VERSION_URL_SETTING);
    const char* address = Value_GetStringText(&url);
    if (address && *address)
        SetSlot(self, HttpVersion, CallBuiltin(self, other, Fn::http_get, url));
    else
        SetSlotReal(self, HttpVersion, -1);
    SetSlotReal(self, VersionMap, NOONE);
    SetSlotReal(self, Version, BUILD_NUMBER);
    SetSlot(self, WebVersion, Slot(self, Version));
    SetSlotReal(self, VersionTimer, VERSION_WAIT);
    SetSlotString(self, Description, "");
    SetSlotReal(self, ShownVersion, 0);

    trace.SetLine(4);
    {
        LocalValue number = CallBuiltin(self, other, Fn::string, SlotReal(self, Version) / 10);
        const std::string text = std::string("Version: V") + Value_GetStringText(&number);
        CallScript(self, other, GameScript::CreateAnouncement, text.c_str());
    }
    trace.SetLine(5);
    SetSlotReal(self, Keybinding, 0);

    trace.SetLine(6);
    CallBuiltin(self, other, Fn::random_set_seed, CallBuiltin(self, other, Fn::get_timer));

    trace.SetLine(7);
    // There is always an unlocked race among 0..33: the settings keep the
    // starting races unlocked.
    auto drawRace = [] { return GameRandom::IRandom(RANDOM_RACE_LAST); };
    double race = drawRace();
    while (!(ElementReal(ClassData(), ClassRow::IsRace, int32_t(race)) > 0.5 &&
             ElementReal(Global(RaceUnlocked), 0, int32_t(race)) > 0.5))
        race = drawRace();
    SetSlotReal(self, RandomRace, race);

    trace.SetLine(8);
    auto drawClass = [] { return GameRandom::Choose({92, 93, 95, 94, 96, 97, 100, 99}); };
    double cls = drawClass();
    while ((IsOneOf(cls, {100, 99}) && !(GlobalReal(Advanced_Mode) > 0.5)) ||
           (IsOneOf(race, {24, 29}) && IsOneOf(cls, {95, 94, 97})))
        cls = drawClass();
    SetSlotReal(self, RandomClass, cls);

    trace.SetLine(9);
    SetSlotReal(self, SpeedRunScores, 0);
    SetSlotReal(self, CompleteRunScores, 0);
    SetSlotReal(self, SpeedAsync, -1);
    SetSlotReal(self, CompleteAsync, -1);
    SetSlot(self, CompleteAsync, CallBuiltin(self, other, Fn::steam_download_scores, "clear_time", 1, 5));
    SetSlot(self, SpeedAsync, CallBuiltin(self, other, Fn::steam_download_scores, "speed_time", 1, 5));

    trace.SetLine(10);
    SetSlotString(self, CompleteRunName, "Empty");
    SetSlotReal(self, CompleteRunScore, 36000);
    SetSlotReal(self, CompleteRunRank, 100);
    SetSlotString(self, SpeedRunName, "Empty");
    SetSlotReal(self, SpeedRunScore, 3600);
    SetSlotReal(self, SpeedRunRank, 100);
}

void tsl_Object_Menu_Destroy_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Menu_Destroy_0", 1);
    if (CallBuiltin(self, other, Fn::ds_exists, Slot(self, GameVar::VersionMap), DS_TYPE_MAP).On())
        CallBuiltin(self, other, Fn::ds_map_destroy, Slot(self, GameVar::VersionMap));
}

// The version check of this event is not built yet (see docs/limits.md); its
// last statement, which keeps the menu over everything the room draws, is.
void tsl_Object_Menu_Step_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_Menu_Step_0", 1);
    SetBuiltinReal(self, BuiltinVar::depth.id, -3 - BuiltinReal(self, BuiltinVar::room_height.id));
}

void tsl_Object_Menu_KeyPress_27(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_Menu_KeyPress_27", 1);
    if (Instance_Exists(self, other, GameObject::HUD)) Instance_DestroyArgs(self, other, 0, nullptr);
}

void tsl_Object_Menu_KeyPress_106(CInstance*, CInstance*) {}

void tsl_Object_Menu_KeyRelease_1(CInstance* self, CInstance*) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_Menu_KeyRelease_1", 1);
    const RValue& pending = Slot(self, Keybinding);
    if (WorldGrid::Equals(pending, 0)) return;
    trace.SetLine(2);
    static constexpr int32_t KEYS[] = {UPKEY, DOWNKEY, LEFTKEY, RIGHTKEY, INTERACTKEY, PAUSEKEY, INVKEY};
    for (int32_t n = 1; n <= 7; ++n)
        if (WorldGrid::Equals(pending, n)) {
            SetGlobal(KEYS[n - 1], BuiltinReal(self, BuiltinVar::keyboard_lastkey.id));
            break;
        }
    trace.SetLine(3);
    SetSlotReal(self, Keybinding, 0);
}
