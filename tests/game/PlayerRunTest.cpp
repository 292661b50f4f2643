// A person's first steps in a run, played by the real game on Mesa with
// scripted input: Play and Start on the main menu (the menu's own pick, a
// human Fighter), floor 1 built with the player's character at its start,
// with its body and kit, then each bound movement key held in turn, walking
// the character through the floor at its speed and letting it stand when
// released. A frame of the player on floor 1 is left in the save area as
// player_floor1.actual.png; the committed tests/game/references/
// player_floor1.png is one such frame for a person to look at (the floor
// differs from run to run, so it is not compared; MARROWEN_UPDATE_REFERENCES=1
// rewrites it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "ScriptedVisit.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "game/classes/ClassTable.h"
#include "input/InputState.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
using namespace ScriptedVisit;

constexpr int kHeldFrames = 24;

CInstance* Player(CInstance* any) {
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, GameObject::Character); with.Next();)
        if (SlotReal(s, AI) == 1) return s;
    return nullptr;
}
// The item an equipped limb of the character holds, or -1.
double HeldItem(CInstance* ch, int32_t x, int32_t y) {
    CInstance* limb = Instance_FindById(Value_ToInt32(&Element(Slot(ch, BodySlot), x, y)));
    CInstance* item = limb ? Instance_FindById(Value_ToInt32(&Slot(limb, Equipped))) : nullptr;
    return item ? SlotReal(item, ItemID) : -1;
}

// One held key: the positions of the player at each frame's step.
struct Walk {
    const char* key;
    int32_t keyVariable;
    double dx, dy;  // the direction it walks
    std::vector<std::pair<float, float>> at;
    double speed = 0, timeScale = 0;  // the time scale: its own times the world's
};

struct PlayedRun {
    std::map<std::string, double> at;
    std::vector<Walk> walks = {{"right", RIGHTKEY, 1, 0}, {"down", DOWNKEY, 0, 1},
                               {"left", LEFTKEY, -1, 0},  {"up", UPKEY, 0, -1}};
    std::vector<std::pair<float, float>> standing;  // after the last key's release
    std::string shot;
    int exitCode = -1;
};

const PlayedRun& RunOnce() {
    static PlayedRun run = [] {
        PlayedRun r;
        GameBoot::RemoveSettings();
        ScriptedVisit::Script s;
        bool shootNow = false;
        auto drawX = [](CInstance* any) { return MenuVar(any, DrawX); };
        auto drawY = [](CInstance* any) { return MenuVar(any, DrawY); };
        s.Then([&](CInstance* self) {  // the cover lifts once the backdrop is built
            if (!(MenuVar(self, FadeIn) <= 1)) return false;
            s.Wait(10);
            return true;
        });
        s.Then([&](CInstance* self) {
            Press(drawX(self) + 100, drawY(self) + 140);  // Play
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 140);
            s.Wait(25);
            return true;
        });
        s.Then([&](CInstance* self) {
            r.at["pick.PlayerRace"] = GlobalReal(PlayerRace);
            r.at["pick.PlayerClass"] = GlobalReal(PlayerClass);
            Press(drawX(self) + 100, drawY(self) + 300);  // Start
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 300);
            return true;
        });
        s.Then([&](CInstance* self) {  // floor 1 built, its time running
            CInstance* player = Player(self);
            CInstance* world = First(self, GameObject::World);
            if (!player || !world || !First(self, GameObject::TimeControl) || GlobalReal(WorldSpeed) != 1) return false;
            r.at["start.Floor"] = GlobalReal(Floor);
            r.at["start.atStart"] = player->x == SlotReal(world, StartXCache) && player->y == SlotReal(world, StartYCache);
            r.at["start.Team"] = SlotReal(player, Team);
            r.at["start.Sprite"] = SlotReal(player, Sprite);
            r.at["start.humanSprite"] = ElementReal(ClassData(), ClassRow::Sprite, 1);
            r.at["start.rightHand"] = HeldItem(player, 0, 1);
            r.at["start.leftHand"] = HeldItem(player, 2, 1);
            r.at["start.torso"] = HeldItem(player, 1, 1);
            r.at["start.players"] = 0;
            CInstance *si = self, *o = self;
            for (WithLoop with(si, o, GameObject::Character); with.Next();) r.at["start.players"] += SlotReal(si, AI) == 1;
            s.Wait(30);
            return true;
        });
        for (size_t k = 0; k < r.walks.size(); ++k) {
            s.Then([&r, k](CInstance*) {
                Input_OnKeyDown(int(GlobalReal(r.walks[k].keyVariable)), false);
                return true;
            });
            s.Then([&r, &s, k](CInstance* self) {
                Walk& w = r.walks[k];
                CInstance* player = Player(self);
                w.at.push_back({player->x, player->y});
                w.speed = SlotReal(player, Speed);
                w.timeScale = SlotReal(player, PersonalTimeFactor) * GlobalReal(WorldSpeed);
                if (w.at.size() < size_t(kHeldFrames)) return false;
                Input_OnKeyUp(int(GlobalReal(w.keyVariable)));
                s.Wait(5);  // the step after the release still walks
                return true;
            });
        }
        s.Then([&](CInstance* self) {
            CInstance* player = Player(self);
            r.standing.push_back({player->x, player->y});
            if (r.standing.size() < 20) return false;
            shootNow = true;
            return true;
        });
        s.Then([](CInstance*) { return true; });  // the frame is drawn

        std::map<std::string, GameBoot::Action> after;
        after["tsl_Object_DataInitialiser_Step_1"] = [&s](CInstance* self) { s.Frame(self); };
        after["tsl_Object_Camera_Draw_73"] = [&](CInstance* camera) {
            if (!shootNow) return;
            shootNow = false;
            LocalValue name("player_floor1.actual.png");
            BuiltinReference save = {"screen_save", -1};
            Builtin_FindFunction("screen_save", &save.id);
            r.shot = GameBoot::SaveArea() + "/player_floor1.actual.png";
            std::filesystem::remove(r.shot);
            CallBuiltin(camera, camera, save, name);
        };
        r.exitCode = GameBoot::Run(after, 1500, true);
        return r;
    }();
    return run;
}

double At(const char* key) {
    const auto& at = RunOnce().at;
    auto it = at.find(key);
    if (it == at.end()) ADD_FAILURE() << "never reached: " << key;
    return it == at.end() ? NAN : it->second;
}

// One visit per process: every check reads the same run.
TEST(PlayerRun, StartARunAndWalkFloorOneByTheBoundKeys) {
    const PlayedRun& r = RunOnce();
    EXPECT_EQ(r.exitCode, 0);
    // The menu's pick: a human Fighter, spawned at the floor's start with
    // the human body and the Fighter's kit (sword, torch, rags).
    EXPECT_EQ(At("pick.PlayerRace"), 1);
    EXPECT_EQ(At("pick.PlayerClass"), 92);
    EXPECT_EQ(At("start.Floor"), 1);
    EXPECT_EQ(At("start.players"), 1);
    EXPECT_EQ(At("start.atStart"), 1);
    EXPECT_EQ(At("start.Team"), 0);
    EXPECT_EQ(At("start.Sprite"), At("start.humanSprite"));
    EXPECT_EQ(At("start.rightHand"), 100);
    EXPECT_EQ(At("start.leftHand"), 105);
    EXPECT_EQ(At("start.torso"), 32);

    // Each held key walks the character its way at no more than its speed a
    // step, and for most of the time held at full speed (a wall may stop it).
    for (const Walk& w : r.walks) {
        SCOPED_TRACE(w.key);
        ASSERT_EQ(w.at.size(), size_t(kHeldFrames));
        const double full = w.speed * w.timeScale;
        EXPECT_GT(full, 0.5);
        int fullSteps = 0;
        for (size_t i = 1; i < w.at.size(); ++i) {
            const double along = (w.at[i].first - w.at[i - 1].first) * w.dx + (w.at[i].second - w.at[i - 1].second) * w.dy;
            const double across = (w.at[i].first - w.at[i - 1].first) * w.dy + (w.at[i].second - w.at[i - 1].second) * w.dx;
            EXPECT_GE(along, 0) << i;
            EXPECT_LE(along, full + 1e-3) << i;
            EXPECT_EQ(across, 0) << i;
            fullSteps += std::fabs(along - full) < 1e-3;
        }
        EXPECT_GE(fullSteps, kHeldFrames / 2);
    }
    // Released, it stands.
    ASSERT_GE(r.standing.size(), 2u);
    for (size_t i = 2; i < r.standing.size(); ++i) EXPECT_EQ(r.standing[i], r.standing[1]) << i;

    ASSERT_FALSE(r.shot.empty());
    std::ifstream in(r.shot, std::ios::binary);
    const std::string frame((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(frame.empty()) << r.shot;
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    if (source && std::getenv("MARROWEN_UPDATE_REFERENCES"))
        std::ofstream(std::string(source) + "/tests/game/references/player_floor1.png", std::ios::binary) << frame;
}
}  // namespace
