// The data initialiser's create event: the game's first code. It builds every
// definition table, gives every global its start value, reads the settings,
// creates the interface objects that live for the whole program, asks the
// Steam and rich-presence state, and leaves the game in the loading state
// that the begin step carries on from. Later steps rely on the tables that
// earlier ones build.
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameVariables.h"
#include "game/boot/Settings.h"
#include "game/classes/ClassTable.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
// The game's rich-presence application id: a setting of the build.
constexpr const char* DISCORD_APPLICATION_ID = "480713966152319017";

constexpr const char* STAT_NAMES[] = {"CON", "DEF", "ENG", "STR", "DEX", "SPD", "INT", "CHM"};

struct Zone {
    const char* name;
    const char* icon;
};
constexpr Zone ZONES[] = {
    {"The Dungeon", "dungeonicon"},   {"The Caverns", "cavernicon"},     {"The Caverns", "cavernicon"},
    {"The Melt", "melticon"},         {"The Forges", "melticon"},        {"The Putrid Sewers", "sewericon"},
    {"The Labs", "sewericon"},        {"The Royal Castle", "castleicon"},
};

constexpr const char* DIET_NAMES[] = {"None", "Everything", "Omnivore", "Carnivore",
                                      "Scavenger", "Vegetarian", "Herbivore"};

struct Fire {
    int32_t flame;
    int32_t largeFlame;
    int32_t buff;
};
constexpr Fire FIRES[] = {
    {GameSprite::flame_spr, GameSprite::large_flame_spr, GameObject::Buff_OnFire},
    {GameSprite::flame_spr, GameSprite::large_flame_spr, GameObject::Buff_OnFire},
    {GameSprite::flux_flame_spr, GameSprite::large_flux_flame_spr, GameObject::Buff_OnFireFlux},
    {GameSprite::curse_flame_spr, GameSprite::large_curse_flame_spr, GameObject::Buff_OnFireCurse},
};

// The travelling shopkeeper's floor-1 greetings by race row; no row 0.
constexpr const char* QUIPS[][2] = {
    {"Welcome to the dungeon, hopefully this isn't your first time.",
     "I wish I were younger as you are, then I could do this alone."},
    {"I've always liked marrowing with dwarves, they're always the first to fall behind when we're chased!",
     "Here we are dwarf, try not to trip."},
    {"And here we are, try not to bump your head again on the door frames.",
     "Honestly, you elves should really work out more..."},
    {"I feel bad for asking for your help, but it's not like you mind right?",
     "Remember, the shiney round things are not edible..."},
};

void CreateObject(int32_t object) { Instance_CreateId(0, 0, object); }
}  // namespace

void tsl_Object_DataInitialiser_Create_0(CInstance* self, CInstance* other) {
    using namespace GameVar;
    StackTraceScope trace("tsl_Object_DataInitialiser_Create_0", 1);
    CallScript(self, other, GameScript::ResetStats);
    SetGlobal(ClearedBanquetHall, 0);
    SetGlobal(AlliedWithCastle, 0);
    for (int32_t i = 0; i < 8; ++i) SetElement(Global(StatName), 0, i, STAT_NAMES[i]);
    SetGlobal(AbilityIDGenerator, 0);

    trace.SetLine(5);
    CallScript(self, other, GameScript::InitAbilities);
    CallScript(self, other, GameScript::InitClasses);
    CallScript(self, other, GameScript::InitItemData);
    CallScript(self, other, GameScript::InitPrefixData);

    // Every entry counts as a race or as a class.
    trace.SetLine(6);
    SetGlobal(RaceAmount, 0);
    SetGlobal(ClassAmount, 0);
    for (int32_t i = 0; i < CLASS_ENTRY_COUNT; ++i) {
        const int32_t counter = ElementReal(ClassData(), ClassRow::IsRace, i) > 0.5 ? RaceAmount : ClassAmount;
        SetGlobal(counter, GlobalReal(counter) + 1);
    }

    trace.SetLine(7);
    SetGlobal(Floor, 1);
    SetGlobal(NextZone, 0);
    SetGlobal(ZoneSwitch, 0);
    SetSlot(self, KillList, CallBuiltin(self, other, Fn::ds_map_create));
    SetGlobal(Keybind, -4);
    SetGlobal(WorldSpeed, 0.0001);
    SetGlobal(LunarPhase, 0);

    trace.SetLine(10);
    CreateObject(GameObject::ToolTip);
    CreateObject(GameObject::Anouncer);
    SetGlobal(PlayerRace, -1);
    SetGlobal(PlayerClass, -1);
    SetGlobal(DiscoveredScrolls, "");
    SetGlobal(ScrollColour, CallBuiltin(self, other, Fn::ds_list_create));
    SetGlobal(DiscoveredPotions, "");
    SetGlobal(PotionColour, CallBuiltin(self, other, Fn::ds_list_create));

    trace.SetLine(13);
    Settings_ReadAtStartUp(self, other);
    CallBuiltin(self, other, Fn::display_set_windows_vertex_buffer_method, Global(VertexBuffer));
    CallScript(self, other, GameScript::SetUpRunSpecificData);
    SetSlotReal(self, StartedGame, 0);
    CreateObject(GameObject::Menu);
    SetGlobal(COMPILED, CallBuiltin(self, other, Fn::code_is_compiled));
    SetGlobal(CursorPriority, 0);
    SetGlobal(FireSound, -4);
    SetGlobal(CurrentMusic, "none");
    if (!Instance_Exists(self, other, GameObject::HUD)) CallScript(self, other, GameScript::SwitchMusic, "main_menu");

    trace.SetLine(21);
    SetGlobal(SteamOnline, CallBuiltin(self, other, Fn::steam_initialised));
    LocalValue message(GlobalReal(SteamOnline) > 0.5 ? "Steam online!" : "Steam offline?");
    Debug_ShowMessage(&message);
    CallScript(self, other, GameScript::discord_init_dll);
    SetGlobal(DiscordOnline, CallScript(self, other, GameScript::discord_init_app, DISCORD_APPLICATION_ID));
    CallScript(self, other, GameScript::MenuDiscordStatus);

    trace.SetLine(23);
    SetGlobal(DiscordZoneName, "mainicon");
    for (int32_t z = 0; z < 8; ++z) {
        SetElement(Global(ZoneName), 0, z, ZONES[z].name);
        SetElement(Global(ZoneIconName), 0, z, ZONES[z].icon);
    }

    trace.SetLine(24);
    SetSlotReal(self, RoomSpriteListCount, 0);
    SetElement(Slot(self, RoomSpriteList), 0, 0, 0);
    SetElement(Slot(self, RoomData), 0, 0, 0);
    SetSlotReal(self, RoomLoadProgress, 0);
    SetSlotReal(self, RoomTypes, 1);
    SetSlotReal(self, SpriteCacheListCount, 0);
    SetElement(Slot(self, SpriteCacheList), 0, 0, 0);
    SetElement(Slot(self, SpriteCache), 0, 0, 0);
    SetSlotReal(self, RaceCacheCounter, 0);
    SetGlobal(DebugMode, 0);
    SetGlobal(ATTRFromBuffs, 0);
    SetGlobal(ATTRFromEquipment, 0);
    SetGlobal(ATTRFromPassives, 0);

    trace.SetLine(27);
    for (int32_t d = 0; d < 7; ++d) SetElement(Global(DietName), 0, d, DIET_NAMES[d]);
    for (int32_t f = 0; f < 4; ++f) {
        SetElement(Global(FlameSprite), 0, f, FIRES[f].flame);
        SetElement(Global(LargeFlameSprite), 0, f, FIRES[f].largeFlame);
        SetElement(Global(FireBuff), 0, f, FIRES[f].buff);
    }
    for (int32_t race = 1; race <= 4; ++race) {
        SetElement(Global(PeddlerRacialQuips), race, 0, 2);
        SetElement(Global(PeddlerRacialQuips), race, 1, QUIPS[race - 1][0]);
        SetElement(Global(PeddlerRacialQuips), race, 2, QUIPS[race - 1][1]);
    }
    CallScript(self, other, GameScript::sw_init);
}
