// The race, class and critter entries of Class_Data and the ability entries
// the Necro line and the undead races write, built by InitClasses inside the
// running game and compared with the stated tables beside this test
// (stated_classes.tsv, stated_abilities.tsv).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameState.h"
#include "StatScene.h"
#include "support/SourceTree.h"

namespace {
// The tab-separated lines of a stated table beside this test, comments and
// the heading line left out.
std::vector<std::vector<std::string>> StatedRows(const std::string& name) {
    std::vector<std::vector<std::string>> rows = TsvRows(SourceDir() + "/tests/game/" + name);
    EXPECT_FALSE(rows.empty()) << name;
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
}

// What every entry holds before the entry scripts run: ids below 33 the race
// defaults of the ability-rank rows, the others the class defaults.
std::string ClassDefault(int32_t id, int32_t row) {
    switch (row) {
        case 0: return "\"Uninitialised Class Name\"";
        case 1: return "\"Uninitialised Class description\"";
        case 23: return "\"Uninitialised Class essay\"";
        case 3: case 22: case 24: return "-4";
        case 4: case 5: return std::to_string(id);
        case 27: return "1";
        case 12: case 13: case 14: return id < 33 ? "1" : "0";
        case 9: case 10: case 11: return id < 33 ? "1" : "3";
        case 20: return id < 33 ? "3" : "6";
        default: return (row >= 29 && row <= 36) || row == 45 ? "3" : "0";
    }
}

// A stated cell against the value the game holds. "N chars: words" asks for
// a text of N characters that begins with the words ("with one #": holding
// exactly one line break); "N chars: same as A" for the text of entry A.
void ExpectCell(const std::string& stated, const std::string& got, const std::function<std::string(int32_t)>& textOf,
                const std::string& where) {
    static const std::regex LENGTH(R"(^(\d+) chars( with one #)?: (.*)$)");
    std::smatch m;
    if (!std::regex_match(stated, m, LENGTH)) {
        EXPECT_EQ(got, stated) << where;
        return;
    }
    ASSERT_TRUE(got.size() >= 2 && got.front() == '"' && got.back() == '"') << where << ": " << got;
    const std::string text = got.substr(1, got.size() - 2);
    const std::string words = m[3];
    EXPECT_EQ(text.size(), std::stoul(m[1])) << where << ": " << text;
    if (words.rfind("same as ", 0) == 0)
        EXPECT_EQ(got, textOf(std::stoi(words.substr(8)))) << where;
    else
        EXPECT_EQ(text.rfind(words, 0), 0u) << where << ": " << text;
    if (m[2].matched) EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 1) << where;
}

struct Tables {
    GameTable classes, abilities, unlocked;
};

const Tables& Built() {
    static Tables t;
    static bool done = false;
    if (!done) {
        done = true;
        EXPECT_TRUE(StatScene::Play([](StatScene& s) {
            s.Script(GameScript::InitAbilities, {});
            s.Script(GameScript::InitClasses, {});
            t.classes = GameState_Table(Global(GameVar::Class_Data));
            t.abilities = GameState_Table(Global(GameVar::Ability_Data));
            t.unlocked = GameState_Table(Global(GameVar::RaceUnlocked));
        }));
    }
    return t;
}

std::string At(const GameTable& t, int32_t row, int32_t id) {
    if (row >= static_cast<int32_t>(t.size()) || id >= static_cast<int32_t>(t[row].size())) return "<missing>";
    return t[row][id];
}

// Every element of every entry 0 to 100: the stated value, or the default
// where the entry's line says "-" or the entry has no line.
TEST(ClassTables, EveryEntryStandsAsStated) {
    const Tables& t = Built();
    std::map<int32_t, std::vector<std::string>> stated;
    for (const std::vector<std::string>& line : StatedRows("stated_classes.tsv")) {
        ASSERT_EQ(line.size(), 48u) << line[0];
        stated[std::stoi(line[0])] = line;
    }
    ASSERT_EQ(stated.size(), 98u);
    auto text = [&](int32_t id) { return At(t.classes, 23, id); };
    for (int32_t id = 0; id <= 100; ++id) {
        const auto line = stated.find(id);
        for (int32_t row = 0; row < 46; ++row) {
            const std::string cell = line == stated.end() ? "-" : line->second[row + 1];
            ExpectCell(cell == "-" ? ClassDefault(id, row) : cell, At(t.classes, row, id), text,
                       "[" + std::to_string(row) + ", " + std::to_string(id) + "]");
        }
        const std::string unlocked = line == stated.end() ? "-" : line->second[47];
        EXPECT_EQ(At(t.unlocked, 0, id), unlocked == "-" ? "0" : unlocked) << "RaceUnlocked " << id;
    }
}

TEST(ClassTables, NecroAndUndeadAbilitiesStandAsStated) {
    const Tables& t = Built();
    auto text = [&](int32_t id) { return At(t.abilities, 1, id); };
    for (const std::vector<std::string>& line : StatedRows("stated_abilities.tsv")) {
        ASSERT_EQ(line.size(), 3u);
        const int32_t id = std::stoi(line[0]), row = std::stoi(line[1]);
        ExpectCell(line[2], At(t.abilities, row, id), text,
                   "ability [" + std::to_string(row) + ", " + std::to_string(id) + "]");
    }
    EXPECT_EQ(At(t.abilities, 0, 214), "\"Uninitialised Ability Name\"");  // no script writes 214
}

TEST(ClassTables, CountsRacesAndClasses) {
    const Tables& t = Built();
    int races = 0, classes = 0;
    for (int32_t id = 0; id <= 100; ++id) (std::stod(At(t.classes, 21, id)) > 0.5 ? races : classes) += 1;
    EXPECT_EQ(races, 52);
    EXPECT_EQ(classes, 49);
}
}  // namespace
