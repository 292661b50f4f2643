// Every race a player can pick, in one game played on Mesa: each spawned as
// the run start spawns the player with a class (the classes dealt out in
// turn from a seeded start, so every class comes up), walking right while
// the right key is held, then lined up and drawn by its own draw event. The
// line-up is left in the save area as race_lineup.actual.png; the committed
// tests/game/references/race_lineup.png is one such picture, four times its
// size, for a person to look at (races 1 to 12 on the first row, 13 to 24
// on the second, then 25 to 32, the Slimegirl and the Golem; it is not
// compared; MARROWEN_UPDATE_REFERENCES=1 rewrites it). And enemies made by
// the enemy generator over every zone and many seeds: each of every race the
// pickers give has its body sprite and limbs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CorridorFloor.h"
#include "GameBoot.h"
#include "StatScene.h"
#include "game/GameCode.h"
#include "game/classes/ClassTable.h"
#include "input/InputState.h"
#include "vm/BuiltinFunction.h"
#include "vm/DirectCalls.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;

constexpr int32_t PER_ROW = 12, PITCH_X = 24, PITCH_Y = 28, SCALE = 4;
constexpr double GROUND = 3158064;  // (48, 48, 48)

BuiltinReference Builtin(const char* name) {
    BuiltinReference ref{name, -1};
    Builtin_FindFunction(name, &ref.id);
    return ref;
}

std::vector<int32_t> PlayableRaces() {
    std::vector<int32_t> races;
    for (int32_t race = 1; race <= 35; ++race)
        if (ElementReal(ClassData(), ClassRow::IsRace, race) > 0.5 && race != 33) races.push_back(race);
    return races;
}

struct LineUp {
    std::vector<int32_t> races, classes;
    std::vector<float> startX, walkedX;
    std::vector<int32_t> limbs, drawnPixels;
    std::vector<double> sprites;
    std::string shot;
};

const LineUp& PlayOnce() {
    static LineUp l = [] {
        LineUp r;
        std::vector<int32_t> spawned;  // ids: a creature that died is no longer found
        int frame = 0, rightKey = -1;
        std::map<std::string, GameBoot::Action> after;
        after["tsl_Object_DataInitialiser_Step_1"] = [&](CInstance* self) {
            ++frame;
            StatScene s(self);
            if (frame == 1) {
                SetGlobal(WorldSpeed, 1.0);
                CorridorFloor::Lay();
                r.races = PlayableRaces();
                CallBuiltin(self, self, Fn::random_set_seed, 39.0);
                const int32_t first = static_cast<int32_t>(CallBuiltin(self, self, Fn::irandom, 8.0).Real());
                const double rows[] = {40, 56, 88};  // corridor rows clear of the wall and the water
                for (size_t k = 0; k < r.races.size(); ++k) {
                    const double x = 40 + 20 * double(k % PER_ROW), y = rows[k / PER_ROW];
                    const int32_t race = r.races[k], cls = 92 + int32_t((first + k) % 9);
                    r.classes.push_back(cls);
                    CInstance* ch =
                        Instance_FindById(CallBuiltin(self, self, Fn::instance_create, x, y, GameObject::Character).Int());
                    SetSlotReal(ch, Team, 0);
                    CallScript(self, self, static_cast<int32_t>(ElementReal(ClassData(), ClassRow::SetUpScript, race)),
                               double(ch->id), double(race));
                    CallScript(self, self, GameScript::SetUp_Player, double(ch->id));
                    CallScript(self, self, static_cast<int32_t>(ElementReal(ClassData(), ClassRow::SetUpScript, cls)),
                               double(ch->id));
                    spawned.push_back(ch->id);
                    r.startX.push_back(ch->x);
                }
                rightKey = static_cast<int>(GlobalReal(RIGHTKEY));
                Input_OnKeyDown(rightKey, false);
            }
            if (frame == 12) Input_OnKeyUp(rightKey);
            if (frame < 16) return;
            const double width = PER_ROW * PITCH_X, height = 3 * PITCH_Y;
            const double small = CallBuiltin(self, self, Fn::surface_create, width, height).Real();
            const double big = CallBuiltin(self, self, Fn::surface_create, width * SCALE, height * SCALE).Real();
            CallBuiltin(self, self, Fn::surface_set_target, small);
            CallBuiltin(self, self, Fn::draw_clear_alpha, GROUND, 1.0);
            std::vector<std::pair<int32_t, int32_t>> at;
            for (size_t k = 0; k < spawned.size(); ++k) {
                CInstance* ch = Instance_FindById(spawned[k]);
                if (!ch) {
                    ADD_FAILURE() << "race " << r.races[k] << " is gone";
                    r.walkedX.push_back(0);
                    r.sprites.push_back(-4);
                    r.limbs.push_back(0);
                    at.emplace_back(-100, -100);
                    continue;
                }
                r.walkedX.push_back(ch->x);
                r.sprites.push_back(SlotReal(ch, Sprite));
                int32_t limbs = 0;
                for (int32_t x = 0; x < 3; ++x)
                    for (int32_t y = 0; y < 4; ++y) {
                        const double part = ElementReal(Slot(ch, BodySlot), x, y);
                        limbs += part >= 0 && CallBuiltin(self, self, Fn::instance_exists, part).On();
                    }
                r.limbs.push_back(limbs);
                const int32_t x = 12 + PITCH_X * int32_t(k % PER_ROW), y = 22 + PITCH_Y * int32_t(k / PER_ROW);
                ch->SetPosition(float(x), float(y));
                at.emplace_back(x, y);
                Event_PerformObject(ch, ch, GameObject::Character, EVENT_DRAW, 0);
            }
            for (auto [x, y] : at) {
                int32_t drawn = 0;
                for (int32_t px = x - 8; px < x + 8; ++px)
                    for (int32_t py = y - 15; py <= y; ++py)
                        drawn += CallBuiltin(self, self, Fn::surface_getpixel, small, double(px), double(py)).Real() != GROUND;
                r.drawnPixels.push_back(drawn);
            }
            CallBuiltin(self, self, Fn::surface_reset_target);
            CallBuiltin(self, self, Fn::surface_set_target, big);
            CallBuiltin(self, self, Fn::draw_clear_alpha, GROUND, 1.0);
            CallBuiltin(self, self, Builtin("draw_surface_ext"), small, 0.0, 0.0, double(SCALE), double(SCALE), 0.0,
                        16777215.0, 1.0);
            CallBuiltin(self, self, Fn::surface_reset_target);
            r.shot = GameBoot::SaveArea() + "/race_lineup.actual.png";
            std::filesystem::remove(r.shot);
            CallBuiltin(self, self, Builtin("surface_save"), big, "race_lineup.actual.png");
            CallBuiltin(self, self, Fn::surface_free, small);
            CallBuiltin(self, self, Fn::surface_free, big);
            Run_RequestGameEnd();
        };
        GameBoot::Run(after, 40, true);
        if (rightKey >= 0) Input_OnKeyUp(rightKey);
        return r;
    }();
    return l;
}
}  // namespace

// Every playable race with a class stands in the world with its body: a
// sprite, live limbs, pixels drawn where it stands, and it walks while the
// right key is held; every class came up.
TEST(RaceLineUp, EveryPickableRaceStandsDrawnAndWalks) {
    const LineUp& l = PlayOnce();
    ASSERT_EQ(l.races.size(), 34u);
    ASSERT_EQ(l.drawnPixels.size(), l.races.size());
    EXPECT_EQ(std::set<int32_t>(l.classes.begin(), l.classes.end()).size(), 9u);
    for (size_t k = 0; k < l.races.size(); ++k) {
        SCOPED_TRACE("race " + std::to_string(l.races[k]) + " class " + std::to_string(l.classes[k]));
        EXPECT_GE(l.sprites[k], 0);
        EXPECT_GE(l.limbs[k], 1);
        EXPECT_GT(l.drawnPixels[k], 20);
        EXPECT_GT(l.walkedX[k], l.startX[k] + 2);
    }
    std::ifstream in(l.shot, std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(picture.empty()) << l.shot;
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    if (source && std::getenv("MARROWEN_UPDATE_REFERENCES"))
        std::ofstream(std::string(source) + "/tests/game/references/race_lineup.png", std::ios::binary) << picture;
}

// Enemies made by the generator in every zone over seeds: every creature it
// makes has a body sprite that exists and live limbs of its own, and every
// race the zone pickers can give comes up.
TEST(RaceLineUp, GeneratedEnemiesOfEveryRaceHaveBodies) {
    std::set<int32_t> seen;
    int32_t made = 0;
    ASSERT_TRUE(StatScene::Play([&](StatScene& s) {
        CorridorFloor::Lay();
        SetGlobal(Floor, 1.0);
        CallBuiltin(s.host, s.host, Fn::random_set_seed, 3939.0);
        for (int32_t zone = 0; zone <= 7; ++zone)
            for (int k = 0; k < 80; ++k) {
                const double id = s.Script(GameScript::GenerateEnemy, {100, 60, 1, 1, double(zone)});
                if (id < 0) continue;
                CInstance* e = Instance_FindById(int32_t(id));
                ASSERT_NE(e, nullptr);
                ++made;
                // Its race: the last race among its class slots (a Slimegirl
                // learns hers over the slime's).
                int32_t race = -1;
                for (int32_t slot = 0; slot < SlotReal(e, ClassCount); ++slot) {
                    const int32_t entry = static_cast<int32_t>(ElementReal(Slot(e, Class), slot, 0));
                    if (ElementReal(ClassData(), ClassRow::IsRace, entry) > 0.5) race = entry;
                }
                seen.insert(race);
                SCOPED_TRACE("zone " + std::to_string(zone) + " race " + std::to_string(race));
                EXPECT_TRUE(CallBuiltin(s.host, s.host, Fn::sprite_exists, Slot(e, Sprite)).On());
                int32_t limbs = 0;
                for (int32_t x = 0; x < 3; ++x)
                    for (int32_t y = 0; y < 4; ++y) {
                        const double part = ElementReal(Slot(e, BodySlot), x, y);
                        if (part < 0) continue;
                        CInstance* limb = Instance_FindById(int32_t(part));
                        ASSERT_NE(limb, nullptr);
                        EXPECT_EQ(SlotReal(limb, Owner), e->id);
                        ++limbs;
                    }
                EXPECT_GE(limbs, 1);
                s.Destroy(e);
            }
    }));
    EXPECT_GT(made, 500);
    // The races of every picker's list (the sewer's, the caverns', the hot
    // zones', the neutral, rare and human ones, the labs' four).
    for (int32_t race : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26,
                         27, 28, 30, 31, 32, 34})
        EXPECT_TRUE(seen.count(race)) << "race " << race << " never made";
}
