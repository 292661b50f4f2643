// The race, class and critter rows of Class_Data and the ability entries the
// Necro line and the undead races write, built by InitClasses inside the
// running game and compared with the rows the tables state.
#include <gtest/gtest.h>

#include <string>

#include "GameState.h"
#include "StatScene.h"

namespace {
struct Cell {
    int32_t row, id;
    const char* expect;  // as GameState_Text shows it
};

// Class_Data cells: names, sprites, scripts, abilities, ranks, ties and the
// defaults the entries keep.
const Cell CLASS_CELLS[] = {
    {0, 0, "\"Uninitialised Class Name\""}, {21, 0, "0"}, {0, 33, "\"Uninitialised Class Name\""}, {21, 44, "0"},
    // critters
    {0, 45, "\"Rat\""}, {23, 45, "\"A tiny disgusting creature\""}, {21, 45, "1"}, {2, 45, "0"}, {20, 45, "0"},
    {0, 54, "\"Coyl Fouhl\""}, {5, 54, "54"}, {4, 54, "54"}, {3, 54, "-4"}, {6, 54, "0"},
    {1, 49, "\"Energy manifested as a simple living being.#Notoriously naive yet evil\""},
    // basic and melee classes
    {0, 92, "\"Fighter\""}, {3, 92, "110"}, {12, 92, "0"}, {14, 92, "1"}, {11, 92, "0"}, {20, 92, "3"}, {24, 92, "115"},
    {0, 97, "\"Bard\""}, {14, 97, "0"}, {11, 97, "2"}, {2, 100, "0"}, {2, 99, "0"}, {2, 96, "1"}, {8, 96, "137"},
    {24, 100, "99"}, {3, 99, "118"}, {0, 64, "\"MnstrSlayr\""}, {16, 63, "92"}, {15, 61, "1"}, {4, 62, "62"},
    {20, 62, "6"}, {9, 62, "3"},
    // ranged and caster families
    {15, 55, "-2"}, {6, 55, "178"}, {17, 55, "95"}, {19, 55, "0"}, {17, 69, "92"}, {19, 69, "1"}, {4, 58, "70"},
    {16, 60, "70"}, {15, 59, "2"}, {20, 70, "3"}, {9, 71, "3"}, {20, 71, "6"}, {17, 73, "10"}, {24, 72, "133"},
    {4, 70, "70"},
    // scholar, craftsman and social families
    {9, 78, "3"}, {14, 78, "0"}, {20, 78, "6"}, {11, 76, "1"}, {9, 76, "3"}, {10, 80, "2"}, {9, 80, "3"},
    {10, 81, "3"}, {8, 84, "0"}, {11, 84, "3"}, {7, 87, "260"}, {18, 87, "96"}, {19, 85, "1"},
    {1, 83, "\"A preacher of the Lord's word.#Class incompatible with cultist.\""},
    // athelete and flexi families
    {9, 89, "2"}, {20, 89, "3"}, {9, 88, "3"}, {18, 65, "0"}, {17, 65, "100"}, {15, 90, "1"}, {21, 91, "0"},
    // necro line
    {0, 56, "\"Necro III\""}, {4, 56, "79"}, {10, 56, "4"}, {15, 56, "3"}, {25, 57, "1"}, {4, 79, "79"},
    {19, 79, "1"}, {7, 56, "216"},
    // base races
    {0, 5, "\"Grobold\""}, {27, 35, "1"}, {28, 35, "0"}, {23, 35, "\"Uninitialised Class essay\""}, {8, 35, "0"},
    {9, 43, "3"}, {12, 43, "1"}, {20, 43, "0"}, {44, 12, "-2"}, {44, 8, "-2"}, {44, 1, "0"}, {5, 22, "20"},
    {5, 20, "20"}, {0, 10, "\"Bld. Fallen\""}, {0, 43, "\"Blood Lord\""}, {27, 43, "100"}, {45, 43, "1"},
    {29, 1, "3"}, {32, 2, "3"}, {40, 22, "1"}, {38, 5, "1"}, {22, 1, "0"}, {3, 1, "75"}, {9, 1, "1"}, {20, 1, "3"},
    // animated item
    {9, 42, "1"}, {14, 42, "1"}, {20, 42, "3"}, {5, 42, "42"}, {23, 42, "\"Uninitialised Class essay\""},
    {29, 42, "0"}, {36, 42, "0"}, {3, 42, "127"}, {25, 42, "7"},
    // hot, wet and putrid races
    {0, 11, "\"Rnd Tooth\""}, {1, 11, "\" A creature with murderous intentions\""}, {2, 32, "0"}, {27, 32, "9999"},
    {5, 18, "16"}, {40, 18, "2"}, {2, 31, "0"}, {38, 14, "1"}, {42, 14, "1"}, {22, 15, "68"}, {0, 15, "\"Trunkit\""},
    {0, 28, "\"E.M.P.U.\""}, {4, 34, "30"}, {5, 34, "30"}, {16, 34, "30"}, {2, 34, "0"}, {12, 34, "0"},
    {26, 30, "1"}, {37, 30, "3"}, {5, 24, "23"}, {31, 23, "6"}, {35, 23, "7"}, {32, 23, "3"}, {36, 23, "1"},
    // undead races
    {20, 41, "6"}, {20, 39, "0"}, {20, 40, "0"}, {20, 37, "9"}, {7, 40, "0"}, {8, 40, "0"}, {6, 40, "15"},
    {3, 37, "123"}, {3, 36, "-4"}, {22, 36, "-4"}, {23, 36, "\"Uninitialised Class essay\""}, {16, 37, "36"},
    {26, 36, "1"}, {24, 39, "153"}, {25, 37, "22"},
};

// Ability_Data cells the class and race scripts write.
const Cell ABILITY_CELLS[] = {
    {0, 1, "\"Grave Shock\""}, {15, 2, "420"}, {17, 2, "\"dash\""}, {17, 6, "\"dash\""}, {15, 13, "415"},
    {18, 1, "1"}, {18, 2, "0"}, {24, 13, "1"}, {7, 11, "1"}, {14, 8, "222"}, {16, 12, "60"},
    {0, 216, "\"Afterlife\""}, {5, 216, "\"You transform into a Lich.\""}, {18, 216, "1"}, {14, 215, "299"},
    {17, 211, "\"rip_bone\""}, {16, 211, "300"}, {9, 207, "21"}, {19, 207, "1"}, {22, 215, "1"},
};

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

TEST(ClassTables, RowsStandAsStated) {
    const Tables& t = Built();
    for (const Cell& c : CLASS_CELLS) EXPECT_EQ(At(t.classes, c.row, c.id), c.expect) << "[" << c.row << ", " << c.id << "]";
    for (const Cell& c : ABILITY_CELLS)
        EXPECT_EQ(At(t.abilities, c.row, c.id), c.expect) << "ability [" << c.row << ", " << c.id << "]";
}

TEST(ClassTables, CountsUnlocksAndEssays) {
    const Tables& t = Built();
    int races = 0, classes = 0;
    for (int32_t id = 0; id <= 100; ++id) (std::stod(At(t.classes, 21, id)) > 0.5 ? races : classes) += 1;
    EXPECT_EQ(races, 52);
    EXPECT_EQ(classes, 49);
    for (int32_t id = 0; id <= 100; ++id)
        EXPECT_EQ(At(t.unlocked, 0, id), id >= 1 && id <= 3 ? "1" : "0") << id;
    // Essays begin with the words the tables give.
    const std::pair<int32_t, const char*> essays[] = {
        {1, "The most common of all"}, {8, "Potentially one of the most"}, {11, "Barely civilized, the Round"},
        {13, "Upon tall stilted legs,"}, {28, "The records indicate there"}, {43, "The bloodfallen are the first"}};
    for (const auto& [id, begins] : essays)
        EXPECT_EQ(At(t.classes, 23, id).rfind(std::string("\"") + begins, 0), 0u) << id;
}
}  // namespace
