// The game boots: the data initialiser's create event, the loading stages of
// its begin steps and the hand-off to the menu, played once by the real game
// module and looked at through copies of its variables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "GameBoot.h"
#include "GameState.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "spritemaps/SpriteSource.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "support/SourceTree.h"

namespace {
struct Boot {
    int exitCode = -1;
    int menuFrame = -1;                              // the begin step that entered the menu
    std::map<std::string, std::string> atCreate;     // globals and own variables after the create event
    std::map<std::string, GameTable> tables;         // arrays at the menu hand-off
    std::map<std::string, std::string> atMenu;       // values at the menu hand-off
    std::vector<std::string> unboundBuiltins;
    std::vector<std::string> cachedBodyNames;  // the sprites of SpriteCacheList, by name
};

const char* const CREATE_GLOBALS[] = {
    "AbilityIDGenerator", "RaceAmount", "ClassAmount", "Keybind", "WorldSpeed", "LunarPhase", "PlayerRace",
    "PlayerClass", "DiscoveredScrolls", "Option_ShockWave", "VertexBuffer", "COMPILED", "CursorPriority", "FireSound",
    "CurrentMusic", "SteamOnline", "DiscordOnline", "DiscordZoneName", "DebugMode", "ATTRFromBuffs",
    "ATTRFromEquipment", "ATTRFromPassives", "ClearedBanquetHall", "AlliedWithCastle", "Floor", "NextZone",
    "ZoneSwitch", "DiscoveredPotions", "Options_Bloom", "Advanced_Mode", "RaceTokens", "Fullscreen", "ShowKeybinds",
    "DamageNumbers", "ScreenShakeOption", "UPKEY", "DOWNKEY", "LEFTKEY", "RIGHTKEY", "INTERACTKEY", "PAUSEKEY",
    "INVKEY", "EATKEY", "SoundsEnabled", "MusicEnabled", "SoundVolume", "MusicVolume"};

int32_t SlotOf(const std::string& name) {
    const int32_t slot = GameState_SlotOf(name.c_str());
    if (slot < 0) ADD_FAILURE() << "no variable " << name;
    return slot < 0 ? 0 : slot;
}

// One boot per test process and device: the pixel caches need Mesa, the rest
// runs faster on the null device.
const Boot& BootOnce(bool drawn = false) {
    static Boot boots[2];
    static bool done[2] = {};
    if (done[drawn]) return boots[drawn];
    done[drawn] = true;
    boots[drawn] = [drawn] {
        Boot b;
        GameBoot::RemoveSettings();
        std::map<std::string, GameBoot::Action> after;
        after["tsl_Object_DataInitialiser_Create_0"] = [&b](CInstance* self) {
            for (const char* name : CREATE_GLOBALS) b.atCreate[name] = GameState_Text(Global(SlotOf(name)));
            for (const char* name : {"StartedGame", "RoomSpriteListCount", "RoomLoadProgress", "RoomTypes",
                                     "SpriteCacheListCount", "RaceCacheCounter"})
                b.atCreate[name] = GameState_Text(Slot(self, SlotOf(name)));
            for (const char* name : {"StatName", "ZoneName", "ZoneIconName", "DietName", "FlameSprite",
                                     "LargeFlameSprite", "FireBuff", "PeddlerRacialQuips", "RaceUnlocked"})
                b.tables[name] = GameState_Table(Global(SlotOf(name)));
            for (const char* name : {"RoomSpriteList", "RoomData", "SpriteCacheList", "SpriteCache"})
                b.tables[std::string("create.") + name] = GameState_Table(Slot(self, SlotOf(name)));
            b.atCreate["instances.ToolTip"] = std::to_string(Instance_Number(self, self, GameObject::ToolTip));
            b.atCreate["instances.Anouncer"] = std::to_string(Instance_Number(self, self, GameObject::Anouncer));
            b.atCreate["instances.Menu"] = std::to_string(Instance_Number(self, self, GameObject::Menu));
            b.atCreate["KillList"] = GameState_Text(Slot(self, GameVar::KillList));
            for (BuiltinReference** r = GameBuiltins_References(); *r; ++r)
                if ((*r)->id < 0) b.unboundBuiltins.push_back((*r)->name);
        };
        after["tsl_Script_MenuStart"] = [&b](CInstance* self) {
            b.menuFrame = GameBoot::Frames() + 1;  // the begin step now running
            for (const char* name : {"Class_Data", "Ability_Data", "Item_Data", "Prefix_Data", "PrefixToItemCalc",
                                     "IdentifiedItem", "RaceUnlocked"})
                b.tables[name] = GameState_Table(Global(SlotOf(name)));
            for (const char* name : {"RoomSpriteList", "RoomData", "SpriteCacheList", "SpriteCache"})
                b.tables[name] = GameState_Table(Slot(self, SlotOf(name)));
            for (const char* name : {"RoomSpriteListCount", "SpriteCacheListCount", "RaceCacheCounter",
                                     "RoomLoadProgress", "StartedGame"})
                b.atMenu[name] = GameState_Text(Slot(self, SlotOf(name)));
            for (const char* name : {"CursorPriority", "mouse_sprite", "WorldSpeed"})
                b.atMenu[name] = GameState_Text(Global(SlotOf(name)));
            const GameTable list = GameState_Table(Slot(self, GameVar::SpriteCacheList));
            for (int32_t n = 0; n < SlotInt(self, GameVar::SpriteCacheListCount); ++n) {
                LocalValue name = CallBuiltin(self, self, Fn::sprite_get_name, std::stod(list[0][n]));
                b.cachedBodyNames.push_back(Value_GetStringText(&name));
            }
            b.atMenu["instances.Menu"] = std::to_string(Instance_Number(self, self, GameObject::Menu));
            b.atMenu["instances.World"] = std::to_string(Instance_Number(self, self, GameObject::World));
            Run_RequestGameEnd();
        };
        b.exitCode = GameBoot::Run(after, 200, drawn);
        return b;
    }();
    return boots[drawn];
}

std::string Q(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

TEST(GameBoot, RunsFromStartUpToTheMenuHandOffOnBeginStep52) {
    const Boot& b = BootOnce();
    EXPECT_EQ(b.exitCode, 0);
    // The first begin step only moves the loader to stage 1; templates are
    // cached on begin steps 2 to 19, the race entries on 20 to 52.
    EXPECT_EQ(b.menuFrame, 52);
    EXPECT_EQ(b.atMenu.at("RoomSpriteListCount"), "17");
    EXPECT_EQ(b.atMenu.at("RaceCacheCounter"), "33");
    EXPECT_EQ(b.atMenu.at("RoomLoadProgress"), "52");
    EXPECT_EQ(b.atMenu.at("StartedGame"), "0");  // set once MenuStart returns
    EXPECT_EQ(b.atMenu.at("instances.Menu"), "1");
    EXPECT_EQ(b.atMenu.at("instances.World"), "1");
    EXPECT_EQ(b.atMenu.at("WorldSpeed"), "0.0001");
    // The cursor starts every step plain, at priority 0.
    EXPECT_EQ(b.atMenu.at("CursorPriority"), "0");
    EXPECT_EQ(b.atMenu.at("mouse_sprite"), std::to_string(GameSprite::cursor_spr));
}

TEST(GameBoot, GivesTheGlobalsTheirStartValues) {
    const Boot& b = BootOnce();
    const std::map<std::string, std::string> expected = {
        {"AbilityIDGenerator", "0"}, {"Keybind", "-4"}, {"WorldSpeed", "0.0001"},
        {"PlayerRace", "-1"}, {"PlayerClass", "-1"}, {"DiscoveredScrolls", Q("")}, {"DiscoveredPotions", Q("")},
        {"Option_ShockWave", "1"}, {"VertexBuffer", "0"}, {"COMPILED", "1"}, {"CursorPriority", "0"},
        {"FireSound", "-4"}, {"CurrentMusic", Q("none")}, {"SteamOnline", "0"}, {"DiscordZoneName", Q("mainicon")},
        {"DebugMode", "0"}, {"ATTRFromBuffs", "0"}, {"ATTRFromEquipment", "0"}, {"ATTRFromPassives", "0"},
        {"ClearedBanquetHall", "0"}, {"AlliedWithCastle", "0"}, {"Floor", "1"}, {"NextZone", "0"},
        {"ZoneSwitch", "0"},
        // Loader state.
        {"StartedGame", "0"}, {"RoomSpriteListCount", "0"}, {"RoomLoadProgress", "0"}, {"RoomTypes", "1"},
        {"SpriteCacheListCount", "0"}, {"RaceCacheCounter", "0"},
        {"instances.ToolTip", "1"}, {"instances.Anouncer", "1"}, {"instances.Menu", "1"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(b.atCreate.at(name), value) << name;
    // The run data set up last gives the moon a random phase.
    const double phase = std::stod(b.atCreate.at("LunarPhase"));
    EXPECT_TRUE(phase >= 0 && phase <= 5 && phase == std::floor(phase)) << phase;
    EXPECT_EQ(b.atCreate.at("KillList").rfind("<", 0), std::string::npos) << "KillList holds a map id";

    EXPECT_EQ(b.tables.at("StatName"), GameTable({{Q("CON"), Q("DEF"), Q("ENG"), Q("STR"), Q("DEX"), Q("SPD"),
                                                    Q("INT"), Q("CHM")}}));
    EXPECT_EQ(b.tables.at("ZoneName"),
              GameTable({{Q("The Dungeon"), Q("The Caverns"), Q("The Caverns"), Q("The Melt"), Q("The Forges"),
                          Q("The Putrid Sewers"), Q("The Labs"), Q("The Royal Castle")}}));
    EXPECT_EQ(b.tables.at("ZoneIconName"),
              GameTable({{Q("dungeonicon"), Q("cavernicon"), Q("cavernicon"), Q("melticon"), Q("melticon"),
                          Q("sewericon"), Q("sewericon"), Q("castleicon")}}));
    EXPECT_EQ(b.tables.at("DietName"), GameTable({{Q("None"), Q("Everything"), Q("Omnivore"), Q("Carnivore"),
                                                   Q("Scavenger"), Q("Vegetarian"), Q("Herbivore")}}));
    auto n = [](int32_t i) { return std::to_string(i); };
    EXPECT_EQ(b.tables.at("FlameSprite"), GameTable({{n(GameSprite::flame_spr), n(GameSprite::flame_spr),
                                                      n(GameSprite::flux_flame_spr), n(GameSprite::curse_flame_spr)}}));
    EXPECT_EQ(b.tables.at("LargeFlameSprite"),
              GameTable({{n(GameSprite::large_flame_spr), n(GameSprite::large_flame_spr),
                          n(GameSprite::large_flux_flame_spr), n(GameSprite::large_curse_flame_spr)}}));
    EXPECT_EQ(b.tables.at("FireBuff"), GameTable({{"169", "169", "170", "171"}}));
    // Rows 1 to 4, each with its count and two quips; no row 0, none above 4.
    const GameTable& quips = b.tables.at("PeddlerRacialQuips");
    ASSERT_EQ(quips.size(), 5u);
    EXPECT_TRUE(quips[0].empty());
    for (size_t race = 1; race <= 4; ++race) EXPECT_EQ(quips[race].size(), 3u) << race;
    EXPECT_EQ(quips[1][0], "2");
    EXPECT_EQ(quips[1][1], Q("Welcome to the dungeon, hopefully this isn't your first time."));
    EXPECT_EQ(quips[4][2], Q("Remember, the shiney round things are not edible..."));
    // The loader's caches start as [0] = 0.
    for (const char* name : {"create.RoomSpriteList", "create.RoomData", "create.SpriteCacheList", "create.SpriteCache"})
        EXPECT_EQ(b.tables.at(name), GameTable({{"0"}})) << name;
}

TEST(GameBoot, BindsEveryBuiltInButTheAbsentSteamClient) {
    const Boot& b = BootOnce();
    // The Steam client is absent here; blending switched off by script
    // arrives with the rest of the GPU state built-ins.
    const std::set<std::string> mayBeUnbound = {"steam_initialised", "steam_is_user_logged_on",
                                                "steam_is_overlay_activated", "steam_download_scores",
                                                "steam_upload_score", "draw_enable_alphablend"};
    for (const std::string& name : b.unboundBuiltins) EXPECT_TRUE(mayBeUnbound.count(name)) << name;
    EXPECT_GE(b.unboundBuiltins.size(), 3u);
}

namespace {
const GameTable& Table(const char* name) { return BootOnce().tables.at(name); }
// Every row of a table has `columns` entries and there are `rows` of them.
void ExpectShape(const char* name, size_t rows, size_t columns) {
    const GameTable& t = Table(name);
    ASSERT_EQ(t.size(), rows) << name;
    for (size_t r = 0; r < rows; ++r) EXPECT_EQ(t[r].size(), columns) << name << " row " << r;
}
std::vector<std::string> Column(const GameTable& t, size_t column) {
    std::vector<std::string> out;
    for (const auto& row : t) out.push_back(row.at(column));
    return out;
}
}  // namespace

TEST(GameTableData, HaveTheirStatedShapes) {
    ExpectShape("Class_Data", 46, 101);
    ExpectShape("Ability_Data", 26, 281);
    ExpectShape("Item_Data", 118, 247);
    ExpectShape("Prefix_Data", 123, 40);
    ExpectShape("PrefixToItemCalc", 1, 123);
    ExpectShape("IdentifiedItem", 1, 247);
    ExpectShape("RaceUnlocked", 1, 101);
}

// Entries 0, 33 and 44 are written by no entry script: every row keeps the
// default of ids 33 to 100 (id 0 the race defaults of ids below 33).
TEST(GameTableData, ClassEntriesNoScriptWritesKeepTheDefaults) {
    const GameTable& t = Table("Class_Data");
    auto defaults = [](int32_t id) {
        std::vector<std::string> rows(46, "0");
        rows[0] = "\"Uninitialised Class Name\"";
        rows[1] = "\"Uninitialised Class description\"";
        rows[23] = "\"Uninitialised Class essay\"";
        rows[3] = rows[22] = rows[24] = "-4";
        rows[4] = rows[5] = std::to_string(id);
        for (int r : {9, 10, 11, 29, 30, 31, 32, 33, 34, 35, 36, 45}) rows[r] = "3";
        rows[20] = "6";
        rows[27] = "1";
        if (id < 33) {
            for (int r = 9; r <= 14; ++r) rows[r] = "1";
            rows[20] = "3";
        }
        return rows;
    };
    for (int32_t id : {0, 33, 44}) EXPECT_EQ(Column(t, id), defaults(id)) << "entry " << id;
    // Every entry counts once, as a race (IsRace above 0.5) or as a class.
    int races = 0;
    for (int32_t id = 0; id < 101; ++id) races += std::stod(t[21][id]) > 0.5;
    EXPECT_EQ(BootOnce().atCreate.at("RaceAmount"), std::to_string(races));
    EXPECT_EQ(BootOnce().atCreate.at("ClassAmount"), std::to_string(101 - races));
    // The same for every entry that no script has written yet.
    for (int32_t id = 1; id < 101; ++id)
        if (t[0][id] == "\"Uninitialised Class Name\"") EXPECT_EQ(Column(t, id), defaults(id)) << "entry " << id;
}

TEST(GameTableData, AbilityRowsOfThisTableAndTheDefaultRow) {
    const GameTable& t = Table("Ability_Data");
    auto row = [](std::map<int, std::string> set) {
        std::vector<std::string> r = {"\"Uninitialised Ability Name\"", "\"Uninitialised Ability Description\"",
                                      "\"\"", "\"\"", "\"\"", "\"\"", "100", "1", "675", "0", "0", "0", "0", "3",
                                      "221", "414", "1", "\"\"", "0", "0", "0", "0", "0", "0", "0", "0"};
        for (auto& [f, v] : set) r[f] = v;
        return r;
    };
    for (int32_t id : {214, 221, 222, 227}) EXPECT_EQ(Column(t, id), row({})) << "ability " << id;
    EXPECT_EQ(Column(t, 0), row({{0, "\"No Ability\""}, {1, "\"\""}, {14, "222"}, {18, "1"}}));
    const std::string sheet = std::to_string(GameSprite::shieldmaster_abilities_spr);
    EXPECT_EQ(Column(t, 140), row({{0, "\"Shield Mastery\""},
                                   {1, "\"Shields block for double and recover twice as fast.\""},
                                   {6, sheet}, {7, "0"}, {14, "222"}, {18, "1"}, {20, "1"}}));
    EXPECT_EQ(Column(t, 141),
              row({{0, "\"Shield Bash\""},
                   {1, "\"Dash Attack: This skill activates Dash (deals 100% STR) and improves it.#Dash now also "
                       "deals damage based on shields equipped.\""},
                   {3, "\"Dash now stuns any enemies hit for 1 second and knocksback.\""},
                   {6, sheet}, {7, "1"}, {14, "224"}, {15, "420"}, {16, "120"}, {17, "\"dash\""}}));
    EXPECT_EQ(Column(t, 142),
              row({{0, "\"Shield Toss\""},
                   {1, "\"Throw your shield, dealing DEF damage based on the shield used.#Shields are now "
                       "automatically picked up and equipped.#Cooldown is half the shield's recover time.\""},
                   {3, "\"Shields now boomerang back to the caster.\""},
                   {6, sheet}, {7, "2"}, {14, std::to_string(GameScript::Ability_ShieldToss)}}));
    // Strings only in fields 0-5 and 17.
    for (size_t f = 0; f < t.size(); ++f)
        for (const std::string& v : t[f])
            EXPECT_EQ(v[0] == '"', f <= 5 || f == 17) << "field " << f << ": " << v;
}

TEST(GameTableData, ItemZeroAfterTheSetUpAndPropertiesNoCategorySets) {
    const GameTable& t = Table("Item_Data");
    std::vector<std::string> zero(118, "0");
    auto set = [&](std::initializer_list<int> ps, const std::string& v) {
        for (int p : ps) zero[p] = v;
    };
    set({0, 1, 28}, "\"Uninitialised Item Name\"");
    set({2}, "\"Uninitialised Item Description\"");
    set({3, 4}, "\"Uninitialised Item Flavour Text\"");
    set({5}, "\"Item\"");
    set({9}, "\"Use\"");
    set({10}, "\"Alternate Use\"");
    set({52}, "\"none\"");
    set({6, 29, 30}, "\"\"");
    set({7, 8, 11, 12, 19, 73, 104, 105}, "-4");
    set({43, 44, 69, 70, 72}, "-1");
    set({34, 35, 36, 75, 80, 81, 95, 99, 101, 102, 106}, "1");
    set({14, 15, 16, 31}, "100");  // StackSprite and UnidentifiedSprite filled from Sprite
    set({13}, "16777215");
    set({46}, "11");
    set({98}, "24");
    set({107}, "60");
    EXPECT_EQ(Column(t, 0), zero);
    for (int32_t id = 0; id < 247; ++id) {
        EXPECT_EQ(t[12][id], "-4") << id;  // AltUseRequireScript
        EXPECT_EQ(t[42][id], "0") << id;   // Component5
    }
    const GameTable& identified = Table("IdentifiedItem");
    for (int32_t id = 0; id < 247; ++id)
        if (id != 193) EXPECT_EQ(identified[0][id], "0") << id;
}

TEST(GameTableData, PrefixDefaultsAndCombinationModes) {
    const GameTable& calc = Table("PrefixToItemCalc");
    std::vector<std::string> modes(123, "0");
    for (int r : {17, 23, 24, 25, 37, 45, 77, 78, 79}) modes[r] = "3";
    for (int r : {35, 47, 48, 49, 50, 76, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 95, 98, 99, 100, 101, 102})
        modes[r] = "2";
    for (int r = 53; r <= 68; ++r) modes[r] = "1";
    for (int r : {96, 97, 110, 115}) modes[r] = "1";
    EXPECT_EQ(calc[0], modes);

    const GameTable& t = Table("Prefix_Data");
    const GameTable& items = Table("Item_Data");
    const std::vector<std::string> zero = Column(t, 0);
    for (int r = 0; r < 118; ++r) {
        const std::string expected = r == 28   ? "\"Enchanted\""
                                     : r == 29 ? "\"It has one or more enchantments.\""
                                     : modes[r] == "1" || modes[r] == "3" ? "0"
                                     : modes[r] == "2"                    ? "1"
                                                                          : items[r][0];
        EXPECT_EQ(zero[r], expected) << "row " << r;
    }
    EXPECT_EQ(std::vector<std::string>(zero.begin() + 118, zero.end()),
              std::vector<std::string>({"0", "0", "0", "0", "\"x\""}));
    for (int32_t p = 0; p < 40; ++p) EXPECT_EQ(t[98][p], "1") << "prefix " << p;
}

namespace {
// The template sprites in the order the loading stages cache them.
const char* const STAGE_TEMPLATES[] = {
    "four_way_room",     "three_way_horizontal_room", "three_way_vertical_room", "two_way_corner_room",
    "start_rooms",       "start_extra_rooms",         "lever_rooms",             "castle_rooms",
    "forge_room",        "forge_start_room",          "forge_lever_room",        "cavern_start_room",
    "cavern_levers_room", "waterworks_rooms",         "sewer_rooms",             "sewer_start_room",
    "power_lab_rooms"};
}  // namespace

// Every template frame read back through a surface matches its source map
// pixel for pixel (the templates are opaque).
TEST(GameBoot, CachesEveryTemplatePixelAsItsSourceMapHasIt) {
    const Boot& b = BootOnce(true);
    const GameTable& list = b.tables.at("RoomSpriteList");
    const GameTable& data = b.tables.at("RoomData");
    ASSERT_EQ(list.at(0).size(), 17u);
    ASSERT_EQ(data.size(), 17u * 27);
    for (size_t n = 0; n < 17; ++n) {
        const SpriteSource src =
            SpriteSource_Load(SourceDir() + "/assets/sprites/rooms/" + STAGE_TEMPLATES[n] + ".txt");
        SCOPED_TRACE(src.name);
        int mismatches = 0;
        for (int32_t px = 0; px < 27; ++px) {
            const std::vector<std::string>& row = data[n * 27 + px];
            ASSERT_EQ(row.size(), src.frames.size() * 13);
            for (size_t f = 0; f < src.frames.size(); ++f)
                for (int32_t py = 0; py < 13; ++py)
                    mismatches += row[f * 13 + py] != std::to_string(src.Colour(f, px, py));
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(data[n * 27 + 13][0], "16711935");  // the magenta separator
    }
}

// Race body sprites are read with the skip flag: frames 0 to 11 hold 0, the
// body-map frames the colours drawn over opaque black.
TEST(GameBoot, CachesTheRaceSpritesBodyMapFrames) {
    const Boot& b = BootOnce(true);
    const GameTable& data = b.tables.at("SpriteCache");
    for (size_t n = 0; n < b.cachedBodyNames.size(); ++n) {
        const SpriteSource src = SpriteSource_Load(SourceDir() + "/assets/sprites/bodies/" + b.cachedBodyNames[n] + ".txt");
        SCOPED_TRACE(src.name);
        for (int32_t px = 0; px < 16; ++px)
            for (size_t f = 0; f < src.frames.size(); ++f)
                for (int32_t py = 0; py < 16; ++py) {
                    const std::string& got = data.at(n * 16 + px).at(f * 16 + py);
                    const uint8_t alpha = src.Alpha(f, px, py);
                    if (f < 12 || alpha == 0)
                        EXPECT_EQ(got, "0") << f << " " << px << "," << py;
                    else if (alpha == 255)
                        EXPECT_EQ(got, std::to_string(src.Colour(f, px, py))) << f << " " << px << "," << py;
                }
    }
}
