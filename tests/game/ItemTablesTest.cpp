// The item rows of the coins, keys, simple melee weapons, swords, blades,
// rapiers and bows, and every prefix of the catalogue, built inside the
// running game and compared cell by cell with the stated tables beside this
// test (stated_items.tsv, stated_prefixes.tsv): every stated cell, and every
// other cell of those ids at its default.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameState.h"
#include "StatScene.h"
#include "support/SourceTree.h"
#include "vm/BuiltinFunction.h"

namespace {
// The rows the stated tables name, numbered as the design's item table
// numbers them.
const std::map<std::string, int32_t> ROWS = {
    {"Name", 0},           {"PluralName", 1},        {"Description", 2},      {"FlavourText", 3},
    {"PluralFlavourText", 4}, {"Category", 5},       {"EffectText", 6},       {"UseScript", 7},
    {"UseText", 9},        {"Colour", 13},           {"Sprite", 14},          {"StackSprite", 16},
    {"Highlighted", 17},   {"HoldAngle", 18},        {"HitParticleSprite", 19}, {"ImageIndex", 20},
    {"FlameSize", 21},     {"ShowChargeBar", 22},    {"NeedsIdentify", 26},   {"ItemType", 33},
    {"MaxStack", 34},      {"Value", 35},            {"Tier", 36},            {"AutoPickUp", 37},
    {"Component1", 38},    {"Component2", 39},       {"Component3", 40},      {"NextFloorItem", 43},
    {"LitItem", 44},       {"Flammable", 45},        {"EatHealth", 47},       {"EatOverheal", 48},
    {"EatEnergy", 49},     {"EatHunger", 50},        {"EquipSlot", 52},       {"LevelBonusDEF", 62},
    {"LevelBonusENG", 63}, {"LevelBonusSTR", 64},    {"LevelBonusDEX", 65},   {"LevelBonusSPD", 66},
    {"LevelBonusCHM", 68}, {"UseTime", 76},          {"TwoHanded", 77},       {"DamageMultiplier", 80},
    {"CritDamageScale", 81}, {"DamageFromCON", 82},  {"DamageFromDEF", 83},   {"DamageFromENG", 84},
    {"DamageFromSTR", 85}, {"DamageFromDEX", 86},    {"DamageFromSPD", 87},   {"DamageType", 90},
    {"AmmoTip", 91},       {"AmmoShape", 94},        {"Knockback", 96},       {"Pushback", 97},
    {"WeaponLength", 98},  {"EnergyScale", 99},      {"FluxScale", 100},      {"ApplyBuff", 105},
    {"BuffPower", 106},    {"BuffTime", 107},        {"Pages", 110},          {"EnchantSlots", 115},
    {"InnatePrefix1", 116}, {"InnatePrefix2", 117},  {"CannotRemove", 118},   {"IsEnchantment", 119},
    {"IsCurse", 120},      {"AmountNotation", 122},
};

struct Built {
    GameTable items, prefixes;
    std::map<std::string, std::string> assets;  // "sprite:name" -> its index as text
};

std::vector<std::vector<std::string>> Stated(const std::string& name) {
    auto rows = TsvRows(SourceDir() + "/tests/game/" + name);
    EXPECT_FALSE(rows.empty()) << name;
    return rows;
}

const Built& Tables() {
    static Built b;
    static bool done = false;
    if (done) return b;
    done = true;
    std::set<std::string> names;
    for (const char* file : {"stated_items.tsv", "stated_prefixes.tsv"})
        for (const auto& line : Stated(file))
            if (line.size() == 3 && line[2].find(':') != std::string::npos && line[2][0] != '"') names.insert(line[2]);
    EXPECT_TRUE(StatScene::Play([&](StatScene& s) {
        b.items = GameState_Table(Global(GameVar::Item_Data));
        b.prefixes = GameState_Table(Global(GameVar::Prefix_Data));
        BuiltinReference lookup = {"asset_get_index", -1};
        Builtin_FindFunction("asset_get_index", &lookup.id);
        for (const std::string& n : names)
            b.assets[n] = GameState_Text(CallBuiltin(s.host, s.host, lookup, n.substr(n.find(':') + 1).c_str()));
    }));
    return b;
}

std::string At(const GameTable& t, int32_t row, int32_t id) {
    if (row >= static_cast<int32_t>(t.size()) || id >= static_cast<int32_t>(t[row].size())) return "<missing>";
    return t[row][id];
}

std::string Number(double d) {
    RValue v = Value_Real(d);
    return GameState_Text(v);
}

// A stated value as the game shows it: rgb() and merge() worked out,
// resources looked up by name.
std::string Expected(const std::string& stated) {
    static const std::regex RGB(R"(rgb\((\d+), (\d+), (\d+)\))");
    static const std::regex MERGE(R"(merge\((\d+), (\d+), ([\d.]+)\))");
    std::smatch m;
    if (std::regex_match(stated, m, RGB))
        return Number(std::stod(m[1]) + 256 * std::stod(m[2]) + 65536 * std::stod(m[3]));
    if (std::regex_match(stated, m, MERGE)) {
        const long a = std::stol(m[1]), b = std::stol(m[2]);
        const double f = std::stod(m[3]);
        double colour = 0;
        for (int shift : {0, 8, 16}) {
            const double ca = (a >> shift) & 255, cb = (b >> shift) & 255;
            colour += std::round(ca * (1 - f) + cb * f) * (1 << shift);
        }
        return Number(colour);
    }
    if (stated[0] != '"' && stated.find(':') != std::string::npos) {
        const auto it = Tables().assets.find(stated);
        return it == Tables().assets.end() ? "<unknown " + stated + ">" : it->second;
    }
    return stated;
}

// The stated cells by [id][row]; ranges "a-b" expand; later lines win.
std::map<int32_t, std::map<int32_t, std::string>> Cells(const std::string& file) {
    std::map<int32_t, std::map<int32_t, std::string>> cells;
    for (const auto& line : Stated(file)) {
        if (line.size() != 3 || line[0] == "id" || line[0] == "ids") continue;
        const auto row = ROWS.find(line[1]);
        EXPECT_NE(row, ROWS.end()) << line[1];
        if (row == ROWS.end()) continue;
        const size_t dash = line[0].find('-');
        const int32_t first = std::stoi(line[0].substr(0, dash));
        const int32_t last = dash == std::string::npos ? first : std::stoi(line[0].substr(dash + 1));
        for (int32_t id = first; id <= last; ++id) cells[id][row->second] = line[2];
    }
    return cells;
}

TEST(ItemTables, CoinKeyMeleeAndBowRowsStandAsStated) {
    const GameTable& t = Tables().items;
    const auto cells = Cells("stated_items.tsv");
    ASSERT_EQ(cells.size(), 11u + 23u + 1u + 10u);
    // The rows filled from another row of the same item when left unset.
    const std::map<int32_t, int32_t> DERIVED = {{1, 0}, {4, 3}, {16, 14}, {28, 0}, {31, 14}, {32, 20}};
    for (const auto& [id, stated] : cells)
        for (int32_t row = 0; row < 118; ++row) {
            std::string want;
            if (const auto cell = stated.find(row); cell != stated.end()) {
                want = Expected(cell->second);
            } else if (const auto from = DERIVED.find(row); from != DERIVED.end()) {
                const auto source = stated.find(from->second);
                want = source != stated.end() ? Expected(source->second) : At(t, from->second, 0);
            } else {
                want = At(t, row, 0);
            }
            EXPECT_EQ(At(t, row, id), want) << "item " << id << " row " << row;
        }
}

TEST(ItemTables, EveryPrefixStandsAsStated) {
    const GameTable& t = Tables().prefixes;
    const auto cells = Cells("stated_prefixes.tsv");
    ASSERT_EQ(cells.size(), 39u);
    for (const auto& [id, stated] : cells)
        for (int32_t row = 0; row < 123; ++row) {
            const auto cell = stated.find(row);
            const std::string want = cell != stated.end() ? Expected(cell->second) : At(t, row, 0);
            EXPECT_EQ(At(t, row, id), want) << "prefix " << id << " row " << row;
        }
    // Prefix 0 keeps the set-up's defaults: no word, the folded rows neutral.
    EXPECT_EQ(At(t, 0, 0), "\"Uninitialised Item Name\"");
    EXPECT_EQ(At(t, 28, 0), "\"Enchanted\"");
    EXPECT_EQ(At(t, 122, 0), "\"x\"");
    EXPECT_EQ(At(t, 98, 0), "1");
    EXPECT_EQ(At(t, 115, 0), "0");
}
}  // namespace
