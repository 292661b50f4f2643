// "settings.ini": read at start-up with its defaults, written back whole by
// the begin step and the game end; missing, empty and corrupt files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "GameBoot.h"
#include "GameState.h"
#include "game/GameVariables.h"
#include "vm/GameApi.h"

namespace {
using Keys = std::map<std::string, std::string>;  // "section/key" -> value text

// The keys of an INI text (quotes around values dropped).
Keys Parse(const std::string& text) {
    Keys keys;
    std::istringstream in(text);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
        } else if (size_t eq = line.find('='); eq != std::string::npos) {
            std::string value = line.substr(eq + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            keys[section + "/" + line.substr(0, eq)] = value;
        }
    }
    return keys;
}

const Keys DEFAULT_FILE = {
    {"graphics/bloom", "1.000000"},         {"gameplay/advanced_mode", "0.000000"},
    {"debug/force_crash", "0.000000"},      {"gameplay/debug", "0.000000"},
    {"graphics/fullscreen", "0.000000"},    {"graphics/show_keybinds", "1.000000"},
    {"graphics/damage_numbers", "1.000000"}, {"graphics/screen_shake", "1.000000"},
    {"graphics/vertex_buffer", "0.000000"}, {"controls/up", "87.000000"},
    {"controls/down", "83.000000"},         {"controls/left", "65.000000"},
    {"controls/right", "68.000000"},        {"controls/interact", "69.000000"},
    {"controls/pause", "32.000000"},        {"controls/inv", "9.000000"},
    {"controls/eat", "-4.000000"},          {"audio/sound", "1.000000"},
    {"audio/music", "1.000000"},            {"audio/sound_volume", "0.500000"},
    {"audio/music_volume", "0.500000"}};

struct Started {
    Keys globals;              // the settings globals after the create event
    std::string unlocked;      // RaceUnlocked after the create event
    Keys written;              // the file after the run
};

// Plays one begin step on a settings file (none when `file` is null).
Started StartWith(const char* file) {
    if (file)
        GameBoot::WriteSettings(file);
    else
        GameBoot::RemoveSettings();
    Started s;
    std::map<std::string, GameBoot::Action> after;
    after["tsl_Object_DataInitialiser_Create_0"] = [&s](CInstance*) {
        const std::pair<const char*, int32_t> globals[] = {
            {"RaceTokens", GameVar::RaceTokens}, {"VertexBuffer", GameVar::VertexBuffer},
            {"UPKEY", GameVar::UPKEY},           {"EATKEY", GameVar::EATKEY},
            {"SoundVolume", GameVar::SoundVolume}, {"Options_Bloom", GameVar::Options_Bloom},
            {"Option_ShockWave", GameVar::Option_ShockWave}};
        for (const auto& [name, slot] : globals) s.globals[name] = GameState_Text(Global(slot));
        for (const auto& row : GameState_Table(Global(GameVar::RaceUnlocked)))
            for (const std::string& v : row) s.unlocked += v == "0" ? "." : "U";
    };
    EXPECT_EQ(GameBoot::Run(after, 1), 0);
    s.written = Parse(GameBoot::ReadSettings());
    return s;
}
}  // namespace

TEST(Settings, WithoutAFileTheDefaultsAreUsedAndEveryKeyIsWritten) {
    const Started s = StartWith(nullptr);
    EXPECT_EQ(s.globals.at("UPKEY"), "87");
    EXPECT_EQ(s.globals.at("EATKEY"), "-4");
    EXPECT_EQ(s.globals.at("SoundVolume"), "0.5");
    EXPECT_EQ(s.globals.at("Option_ShockWave"), "1");
    EXPECT_EQ(s.written, DEFAULT_FILE);  // 21 keys, no "races" section
}

TEST(Settings, EmptyAndCorruptFilesGiveTheDefaultsAndAreRewrittenWhole) {
    for (const char* file : {"", "\x01\x02\xff\xfe garbage\n[graphics\nbloom\n=\n\x00\x00", "[graphics]\nbloom=\n"}) {
        const Started s = StartWith(file);
        EXPECT_EQ(s.globals.at("UPKEY"), "87");
        EXPECT_EQ(s.globals.at("RaceTokens"), "0");
        for (const auto& [key, value] : DEFAULT_FILE)
            if (key != "graphics/bloom") EXPECT_EQ(s.written.at(key), value) << key;
    }
    // A value that is not a number reads as 0.
    EXPECT_EQ(StartWith("[graphics]\nbloom=abc\n").globals.at("Options_Bloom"), "0");
}

TEST(Settings, RaceTokensReadTheLargerKeyAndWriteBoth) {
    EXPECT_EQ(StartWith("[gameplay]\ndebug=5\n").globals.at("RaceTokens"), "5");
    const Started s = StartWith("[debug]\nforce_crash=7\n[gameplay]\ndebug=3\n");
    EXPECT_EQ(s.globals.at("RaceTokens"), "7");
    EXPECT_EQ(s.written.at("debug/force_crash"), "7.000000");
    EXPECT_EQ(s.written.at("gameplay/debug"), "7.000000");
}

TEST(Settings, KeysAreReadAsStored) {
    const Started s = StartWith("[graphics]\nvertex_buffer=5\n[controls]\nup=38\neat=81\n[audio]\nsound_volume=0.25\n");
    EXPECT_EQ(s.globals.at("VertexBuffer"), "5");  // passed on unchanged
    EXPECT_EQ(s.globals.at("UPKEY"), "38");
    EXPECT_EQ(s.globals.at("EATKEY"), "81");
    EXPECT_EQ(s.globals.at("SoundVolume"), "0.25");
    // With the eat key Q no begin step writes the file; the game end does.
    EXPECT_EQ(s.written.at("controls/up"), "38.000000");
}

// Every entry is looked up under its name; the entries no script names keep
// "Uninitialised Class Name", which is looked up too.
TEST(Settings, RacesSectionUnlocksEntriesByName) {
    const Started on = StartWith("[races]\nUninitialised Class Name=1\n");
    EXPECT_EQ(on.unlocked[0], 'U');
    EXPECT_EQ(on.unlocked[33], 'U');
    EXPECT_EQ(on.unlocked[44], 'U');
    EXPECT_EQ(on.written.count("races/Uninitialised Class Name"), 1u);  // the file keeps what it had
    const Started half = StartWith("[races]\nUninitialised Class Name=0.5\n");
    EXPECT_EQ(half.unlocked[0], '.');
    EXPECT_EQ(half.unlocked[33], '.');
}

// While the game loads, its draw event saves the settings in every frame; a
// save that would leave the file's bytes as they are does not write it.
TEST(Settings, SavesThatChangeNothingLeaveTheFileAlone) {
    GameBoot::RemoveSettings();
    int saves = 0;
    std::set<ino_t> files;  // every write replaces the file by a new one
    std::map<std::string, GameBoot::Action> after;
    after["tsl_Script_SaveSettings"] = [&](CInstance*) {
        ++saves;
        struct stat st {};
        if (stat(GameBoot::SettingsPath().c_str(), &st) == 0) files.insert(st.st_ino);
    };
    EXPECT_EQ(GameBoot::Run(after, 20), 0);
    EXPECT_GT(saves, 10);
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(Parse(GameBoot::ReadSettings()), DEFAULT_FILE);
}
