// Every race's body set-up run on a new Character inside the running game
// and dumped the way the stated table beside this test (stated_bodies.tsv)
// writes it; set-ups run over a body that is already there; the enemy
// pools' race pickers drawn over seeds against their stated chances; and the
// 16 x 16 sprite pixel reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameState.h"
#include "StatScene.h"
#include "game/GameCode.h"
#include "game/classes/ClassTable.h"
#include "spritemaps/SpriteSource.h"
#include "support/SourceTree.h"
#include "vm/DirectCalls.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;

std::string Text(const RValue& v) { return GameState_Text(v); }
std::string Unquoted(const RValue& v) {
    return Value_Kind(&v) == VALUE_STRING ? std::string(Value_GetStringText(&v)) : "<" + Text(v) + ">";
}

struct Kind {
    int32_t object;
    const char* name;
    double frame;
    const char* tags;
};
const Kind KINDS[] = {
    {GameObject::BodyHand, "Hand", 0, "grasp, throw, casting"}, {GameObject::BodyHead, "Head", 1, "helmet, hat, mask"},
    {GameObject::BodyTorso, "Torso", 3, "armour, naked"},       {GameObject::BodyFeet, "Feet", 2, "footwear"},
    {GameObject::BodyAntler, "Antler", 7, "casting, charm"},
};

// Every live part the creature owns, in the order they were made.
std::vector<CInstance*> OwnedParts(CInstance* any, CInstance* creature) {
    std::vector<CInstance*> parts;
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, GameObject::BodyPart); with.Next();)
        if (SlotReal(s, Owner) == creature->id) parts.push_back(s);
    std::sort(parts.begin(), parts.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
    return parts;
}

std::string CellOf(CInstance* creature, double id) {
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 4; ++y)
            if (ElementReal(Slot(creature, BodySlot), x, y) == id) return std::to_string(x) + "," + std::to_string(y);
    return "?";
}

// The parts as the table's limbs column writes them.
std::string Limbs(CInstance* any, CInstance* creature) {
    std::string out;
    for (CInstance* part : OwnedParts(any, creature)) {
        const Kind* kind = nullptr;
        for (const Kind& k : KINDS)
            if (part->objectIndex == k.object) kind = &k;
        if (!out.empty()) out += " | ";
        const std::string cell = CellOf(creature, part->id);
        std::string key = "?";
        if (cell != "?")
            key = Text(Element(Slot(creature, BodyAbilityKey), cell[0] - '0', cell[2] - '0'));
        out += std::string(kind ? kind->name : "Part") + "(" + cell + "," + key + ")";
        if (!kind) continue;
        const std::string name = Unquoted(Slot(part, Name)), tags = Unquoted(Slot(part, Tags));
        if (name != kind->name) out += " \"" + name + "\"";
        const double frame = BuiltinReal(part, BuiltinVar::image_index.id);
        if (frame != kind->frame) out += " img" + Text(LocalValue(frame));
        RValue& side = Slot(part, Side);
        if (Value_Kind(&side) == VALUE_REAL && Value_ToReal(&side) != 1) out += " side" + Text(side);
        if (SlotReal(part, LinkedPart) != -4) out += " <->" + CellOf(creature, SlotReal(part, LinkedPart));
        if (tags != kind->tags) out += " tags \"" + tags + "\"";
    }
    return out;
}

const char* const FLAGS[] = {"CanRegen", "Alive", "Animated", "EnergyAsHealth", "CanLvlCON", "CanLvlDEF", "DestroyAtZero"};

// The creature as the table's columns from `name` on write it; `fresh` is a
// new Character the flags are compared with.
std::vector<std::string> Dump(CInstance* any, CInstance* c, CInstance* fresh) {
    std::string flags;
    for (const char* name : FLAGS) {
        const int32_t slot = GameState_SlotOf(name);
        if (Text(Slot(c, slot)) == Text(Slot(fresh, slot))) continue;
        flags += (flags.empty() ? "" : " ") + std::string(name) + "=" + Text(Slot(c, slot));
    }
    std::string keys, classes;
    for (int32_t k = 0; k < 3; ++k) keys += (k ? " " : "") + Text(Element(Slot(c, ClassAbilityKey), 0, k));
    for (int32_t s = 0; s < SlotReal(c, ClassCount); ++s) classes += (s ? " " : "") + Text(Element(Slot(c, Class), s, 0));
    return {Text(Slot(c, ExpRaceName)),   Text(Slot(c, Sprite)),    Text(Slot(c, ParticleSprite)),
            Text(Slot(c, ParticleSpawn)), Text(Slot(c, Diet)),      Text(Slot(c, Textiles)),
            Text(Slot(c, SpecificMobDrop)), Text(Slot(c, ButcheryProduct)), Text(Slot(c, BoneItem)),
            Text(Slot(c, HasSkeleton)),   Text(Slot(c, BloodType)), Text(Slot(c, Team)),
            flags.empty() ? "-" : flags,  keys,                     classes,
            Limbs(any, c)};
}

CInstance* NewCharacter(StatScene& s, double team = 1) {
    CInstance* c = s.Make(GameObject::Character, 120, 90);
    SetSlotReal(c, Team, team);
    return c;
}

double RunSetUp(StatScene& s, double script, CInstance* c, double race) {
    return s.Script(static_cast<int32_t>(script), {double(c->id), race});
}
}  // namespace

// Each line of the stated table: the set-up script run with the race id on
// a new Character of team 1 on floor 1 gives exactly the stated values and
// parts; every part it made is the creature's, made at its position.
TEST(RaceBodies, EveryRaceIsBuiltAsStated) {
    const auto rows = TsvRows(SourceDir() + "/tests/game/stated_bodies.tsv");
    ASSERT_GT(rows.size(), 1u);
    const std::vector<std::string>& heading = rows[0];
    ASSERT_TRUE(StatScene::Play([&](StatScene& s) {
        SetGlobal(Floor, 1.0);
        CInstance* fresh = NewCharacter(s);
        std::vector<int32_t> races;
        for (size_t r = 1; r < rows.size(); ++r) {
            const std::vector<std::string>& row = rows[r];
            ASSERT_EQ(row.size(), heading.size()) << "line " << r;
            const double race = std::stod(row[0]), script = std::stod(row[1]);
            SCOPED_TRACE("race " + row[0] + " script " + row[1]);
            // The race entry names the script (the template is named by no entry).
            if (script != 93) EXPECT_EQ(ElementReal(ClassData(), ClassRow::SetUpScript, int32_t(race)), script);
            races.push_back(int32_t(race));
            CInstance* c = NewCharacter(s);
            EXPECT_EQ(RunSetUp(s, script, c, race), 0);
            const std::vector<std::string> got = Dump(s.host, c, fresh);
            for (size_t k = 0; k < got.size(); ++k) {
                const std::string& stated = row[k + 2];
                if (stated.find('|') != std::string::npos && heading[k + 2] == "sprite")
                    EXPECT_NE(("|" + stated + "|").find("|" + got[k] + "|"), std::string::npos) << "sprite " << got[k];
                else
                    EXPECT_EQ(got[k], stated) << heading[k + 2];
            }
            for (CInstance* part : OwnedParts(s.host, c)) {
                EXPECT_EQ(part->x, 120);
                EXPECT_EQ(part->y, 90);
            }
            s.Destroy(c);
        }
        // Every race whose entry names a body set-up has a line.
        for (int32_t id = 1; id <= 43; ++id)
            if (ElementReal(ClassData(), ClassRow::IsRace, id) > 0.5 &&
                ElementReal(ClassData(), ClassRow::SetUpScript, id) >= GameScript::SetUp_Human &&
                ElementReal(ClassData(), ClassRow::SetUpScript, id) <= GameScript::SetUp_Wrought)
                EXPECT_NE(std::find(races.begin(), races.end(), id), races.end()) << "no line for race " << id;
    }));
}

// A set-up run over a body that is already there, as a race transformation
// runs it: most races make a whole new set of parts over the old ones, the
// Fragshin only those whose cells hold no live part, a Slimegirl keeps a
// slime's race and torso; a slime on the player's side stays there; a
// Trunkit is either kind about half of the time; a Golem or Magnite counts
// one class slot whatever it had.
TEST(RaceBodies, SetUpsOverABodyAndTheirChoices) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        SetGlobal(Floor, 1.0);
        CInstance* h = NewCharacter(s);
        RunSetUp(s, 75, h, 1);
        const double oldRight = ElementReal(Slot(h, BodySlot), 0, 1);
        RunSetUp(s, 75, h, 1);
        EXPECT_EQ(OwnedParts(s.host, h).size(), 10u);
        const double right = ElementReal(Slot(h, BodySlot), 0, 1), left = ElementReal(Slot(h, BodySlot), 2, 1);
        EXPECT_NE(right, oldRight);
        EXPECT_EQ(SlotReal(Instance_FindById(int32_t(right)), LinkedPart), left);
        EXPECT_EQ(SlotReal(Instance_FindById(int32_t(left)), LinkedPart), right);

        // A Crabman over a human keeps the human's head, torso and feet.
        const double torso = ElementReal(Slot(h, BodySlot), 1, 1);
        RunSetUp(s, 89, h, 14);
        EXPECT_EQ(ElementReal(Slot(h, BodySlot), 1, 1), torso);
        EXPECT_EQ(OwnedParts(s.host, h).size(), 12u);

        CInstance* f = NewCharacter(s);
        RunSetUp(s, 108, f, 12);
        ASSERT_EQ(OwnedParts(s.host, f).size(), 5u);
        auto destroyAt = [&](int32_t x, int32_t y) {
            s.Destroy(Instance_FindById(Value_ToInt32(&Element(Slot(f, BodySlot), x, y))));
        };
        destroyAt(1, 0);  // the head
        destroyAt(0, 1);  // one hand: the other still stands
        RunSetUp(s, 108, f, 12);
        const std::vector<CInstance*> regrown = OwnedParts(s.host, f);
        ASSERT_EQ(regrown.size(), 4u);  // the left hand, torso and feet, and a new head
        EXPECT_EQ(regrown.back()->objectIndex, GameObject::BodyHead);
        EXPECT_EQ(ElementReal(Slot(f, BodySlot), 1, 0), regrown.back()->id);
        destroyAt(2, 1);
        RunSetUp(s, 108, f, 12);
        EXPECT_EQ(OwnedParts(s.host, f).size(), 5u);  // torso, feet, head and two new hands
        EXPECT_EQ(SlotReal(Instance_FindById(Value_ToInt32(&Element(Slot(f, BodySlot), 0, 1))), LinkedPart),
                  ElementReal(Slot(f, BodySlot), 2, 1));

        CInstance* slime = NewCharacter(s, 0);
        RunSetUp(s, 81, slime, 30);
        EXPECT_EQ(SlotReal(slime, Team), 0);
        EXPECT_TRUE(SlotReal(slime, AIClass) == 0 || SlotReal(slime, AIClass) == 1);
        RunSetUp(s, 82, slime, 34);  // the slime becomes a Slimegirl
        EXPECT_EQ(Unquoted(Slot(slime, ExpRaceName)), "Slime");
        EXPECT_EQ(SlotReal(slime, Team), 0);
        EXPECT_EQ(SlotReal(slime, Sprite), 8);
        EXPECT_EQ(Limbs(s.host, slime),
                  "Torso(1,1,-1) tags \"armour, casting\" | Head(1,0,-1) | Hand(0,1,-2) \"Right Pseudopod\" img4 <->2,1"
                  " | Hand(2,1,-3) \"Left Pseudopod\" side-1 <->0,1");
        EXPECT_EQ(ElementReal(Slot(slime, Class), 1, 0), 34);
        EXPECT_EQ(SlotReal(slime, ClassCount), 2);

        for (double script : {79.0, 80.0}) {
            CInstance* c = NewCharacter(s);
            SetSlotReal(c, ClassCount, 3);
            RunSetUp(s, script, c, script == 79 ? 18 : 35);
            EXPECT_EQ(SlotReal(c, ClassCount), 1) << script;
        }

        CallBuiltin(s.host, s.host, Fn::random_set_seed, 39.0);
        int trunkettes = 0;
        const int made = 200;
        for (int k = 0; k < made; ++k) {
            CInstance* t = NewCharacter(s);
            RunSetUp(s, 103, t, 15);
            const double sprite = SlotReal(t, Sprite);
            ASSERT_TRUE(sprite == 68 || sprite == 69) << sprite;
            trunkettes += sprite == 68;
            s.Destroy(t);
        }
        EXPECT_GT(trunkettes, made / 2 - 30);
        EXPECT_LT(trunkettes, made / 2 + 30);

        // No instance named: nothing happens, and the result is 0.
        EXPECT_EQ(s.Script(98, {-4.0, 6.0}), 0);
    }));
}

// The race pickers over many seeded draws: each gives only its races, each
// about as often as its lists make it (a zone picker two times in three from
// the zone's list, else from the neutral one).
TEST(RaceBodies, RacePickersDrawTheirRacesAtTheirChances) {
    const std::vector<double> neutral = {30, 1, 3, 2, 4, 8};
    struct Picker {
        int32_t script;
        std::vector<double> list;
        bool zone;
    } pickers[] = {
        {GameScript::GetRandomNeutralRace, neutral, false},
        {GameScript::GetRandomRareRace, {22, 12, 34, 24, 9, 10, 5}, false},
        {GameScript::GetRandomHumanRace, {1, 1, 2, 3}, false},
        {GameScript::GetRandomSewerRace, {30, 7, 5, 23, 6, 14, 25}, true},
        {GameScript::GetRandomCavernRace, {13, 14, 26, 31, 16, 6, 15}, true},
        {GameScript::GetRandomHotRace, {18, 17, 19, 11, 20, 32, 27, 12}, true},
    };
    ASSERT_TRUE(StatScene::Play([&](StatScene& s) {
        const int draws = 6000;
        for (const Picker& p : pickers) {
            SCOPED_TRACE("script " + std::to_string(p.script));
            std::map<double, double> chance;
            for (double race : p.list) chance[race] += (p.zone ? 2.0 / 3 : 1.0) / p.list.size();
            if (p.zone)
                for (double race : neutral) chance[race] += 1.0 / 3 / neutral.size();
            CallBuiltin(s.host, s.host, Fn::random_set_seed, double(p.script));
            std::map<double, int> seen;
            for (int k = 0; k < draws; ++k) ++seen[s.Script(p.script, {})];
            for (auto [race, n] : seen) EXPECT_TRUE(chance.count(race)) << "drew race " << race;
            for (auto [race, pr] : chance) {
                const double expected = pr * draws, spread = 5 * std::sqrt(draws * pr * (1 - pr));
                EXPECT_NEAR(seen[race], expected, spread) << "race " << race;
            }
        }
        // A sewer slime comes from either list: 2/3 x 1/7 + 1/3 x 1/6.
        EXPECT_NEAR(2.0 / 3 / 7 + 1.0 / 3 / 6, 19.0 / 126, 1e-12);
    }));
}

// The 16 x 16 reader against the sprite's source map: a frame past the
// count wraps, a sprite is read once, frames below 12 read 0 only for a
// sprite first read with the skip flag, a transparent pixel reads 0, a
// column past 15 reads the next cached sprite's, and what cannot be found
// (a negative frame or a column past every cached sprite) reads 0.
TEST(RaceBodies, SixteenBySixteenReaderReadsTheSourceMaps) {
    const SpriteSource king = SpriteSource_Load(SourceDir() + "/assets/sprites/bodies/human_king_spr.txt");
    const SpriteSource priest = SpriteSource_Load(SourceDir() + "/assets/sprites/bodies/boss_priest_spr.txt");
    ASSERT_TRUE(StatScene::Play(
        [&](StatScene& s) {
            CInstance* init = nullptr;
            CInstance *si = s.host, *o = s.host;
            for (WithLoop with(si, o, GameObject::DataInitialiser); with.Next();) init = init ? init : si;
            ASSERT_NE(init, nullptr);
            auto read = [&](double sprite, double frame, double x, double y, double skip = -1) {
                return skip < 0 ? s.Script(GameScript::Get16x16Pixel, {sprite, frame, x, y})
                                : s.Script(GameScript::Get16x16Pixel, {sprite, frame, x, y, skip});
            };
            const double kingSpr = GameSprite::human_king_spr, priestSpr = GameSprite::boss_priest_spr;
            const int frames = int(king.frames.size());
            ASSERT_EQ(CallBuiltin(s.host, s.host, Fn::sprite_get_number, kingSpr).Int(), frames);
            const double before = SlotReal(init, SpriteCacheListCount);
            int differ = 0, transparent = 0;
            for (int f = 0; f < frames; ++f)
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 16; ++y) {
                        const uint8_t alpha = king.Alpha(f, x, y);
                        if (alpha != 0 && alpha != 255) continue;
                        const double want = alpha == 0 ? 0 : king.Colour(f, x, y);
                        transparent += alpha == 0;
                        differ += read(kingSpr, f, x, y) != want;
                        differ += read(kingSpr, f + frames, x, y, 1) != want;
                    }
            EXPECT_EQ(differ, 0);
            EXPECT_GT(transparent, 0);
            EXPECT_EQ(SlotReal(init, SpriteCacheListCount), before + 1);  // read once

            // First read with the skip flag: frames 0 to 11 keep 0.
            const double priestBlock = SlotReal(init, SpriteCacheListCount);
            differ = 0;
            for (int f = 0; f < int(priest.frames.size()); ++f)
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 16; ++y) {
                        const uint8_t alpha = priest.Alpha(f, x, y);
                        const double got = read(priestSpr, f, x, y, f == 0 && x == 0 && y == 0 ? 1 : 0);
                        if (f >= 12 && alpha != 0 && alpha != 255) continue;
                        differ += got != (f < 12 || alpha == 0 ? 0 : priest.Colour(f, x, y));
                    }
            EXPECT_EQ(differ, 0);
            EXPECT_EQ(SlotReal(init, SpriteCacheListCount), priestBlock + 1);

            // Column 16 + x of the king reads column x of the sprite cached after it.
            const int32_t f = 13;
            differ = 0;
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    if (priest.Alpha(f, x, y) == 0 || priest.Alpha(f, x, y) == 255)
                        differ += read(kingSpr, f, 16 + x, y) != (priest.Alpha(f, x, y) == 0 ? 0 : priest.Colour(f, x, y));
            EXPECT_EQ(differ, 0);
            EXPECT_EQ(read(priestSpr, 0, 16 * 40, 0), 0);
            EXPECT_EQ(read(kingSpr, -1, 8, 8), 0);
            EXPECT_EQ(read(kingSpr, 2, -20, 8), 0);
        },
        true));
}
