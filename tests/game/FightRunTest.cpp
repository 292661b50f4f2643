// A fight on floor 1, played by the real game on Mesa with scripted input:
// a run started from the menu on a hand-made floor (an open hall with a
// pillar around the start), an enemy of the generator's kind set on the
// player, who aims at it and holds the attack button until it dies (its
// death, reward and count checked); then a second enemy kills the player,
// who stands idle, and the run ends with the death screen through the run's
// life cycle. A frame of the fight is left in the save area as
// fight_floor1.actual.png; the committed tests/game/references/
// fight_floor1.png is one such frame for a person to look at
// (MARROWEN_UPDATE_REFERENCES=1 rewrites it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Arena.h"
#include "GameBoot.h"
#include "ScriptedVisit.h"
#include "WorldStandIns.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
using namespace ScriptedVisit;

const std::vector<std::string> HALL = {
    "#######################",
    "#.....................#",
    "#.....................#",
    "#.....................#",
    "#.........##..........#",
    "#.........##..........#",
    "#.....................#",
    "#.....................#",
    "#.....................#",
    "#######################",
};

// The hall laid with the floor's start (the centre of its first room) in
// its left part.
void LayHall() {
    const int32_t sx = 16 * int32_t(std::floor(GlobalReal(RoomsWidth) / 3)) + 8;
    const int32_t sy = 16 * int32_t(std::floor((GlobalReal(RoomsHeight) - 1) / 2)) + 8;
    Arena::Lay(HALL, sx - 5, sy - 3);
}

CInstance* Player(CInstance* any) {
    CInstance *s = any, *o = any;
    for (WithLoop with(s, o, GameObject::Character); with.Next();)
        if (SlotReal(s, AI) == 1) return s;
    return nullptr;
}

struct Fight {
    std::map<std::string, double> at;
    std::string shot;
    int exitCode = -1;
};

const Fight& FightOnce() {
    static Fight fight = [] {
        Fight f;
        GameBoot::RemoveSettings();
        ScriptedVisit::Script s;
        CInstance *player = nullptr, *first = nullptr, *second = nullptr;
        bool shootNow = false, shot = false;
        double lives = 0;
        auto drawX = [](CInstance* any) { return MenuVar(any, DrawX); };
        auto drawY = [](CInstance* any) { return MenuVar(any, DrawY); };
        s.Then([&](CInstance* self) {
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
            Press(drawX(self) + 100, drawY(self) + 300);  // Start
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 300);
            return true;
        });
        s.Then([&](CInstance* self) {  // floor 1 running
            player = Player(self);
            CInstance* world = First(self, GameObject::World);
            if (!player || !world || SlotReal(world, BuildState) != 10 || GlobalReal(WorldSpeed) != 1) return false;
            s.Wait(40);
            return true;
        });
        s.Then([&](CInstance* self) {
            // Bare hands: the kit's weapons are put away, so the fight is
            // the punches' own.
            for (int32_t x = 0; x < 3; ++x)
                for (int32_t y = 0; y < 4; ++y) {
                    CInstance* limb = Instance_FindById(Value_ToInt32(&Element(Slot(player, BodySlot), x, y)));
                    if (!limb || SlotReal(limb, GameVar::Script) != GameScript::Limb_Grasp) continue;
                    CInstance* item = Instance_FindById(Value_ToInt32(&Slot(limb, Equipped)));
                    if (item) Instance_DestroyArgs(item, item, 0, nullptr);
                    SetSlotReal(limb, Equipped, -4);
                }
            SetSlotReal(player, Invinciblity, 1e6);
            first = Arena::Enemy(self, player->x + 48, player->y);
            f.at["first.Team"] = SlotReal(first, Team);
            f.at["first.player"] = SlotReal(player, Team);
            lives = GlobalReal(LivesTaken);
            s.Wait(2);
            return true;
        });
        s.Then([&](CInstance*) {
            SetSlotReal(first, Health, 3);
            SetSlotReal(first, Invinciblity, 0);
            PointAt(first->x, first->y);
            Press(first->x, first->y);  // the attack button, held
            return true;
        });
        s.Then([&](CInstance* self) {
            if (SlotReal(first, Health) < 3 && !shot) shot = shootNow = true;
            if (SlotReal(first, Alive) > 0.5) {
                PointAt(first->x, first->y);
                return s.FrameNumber() < 4000 ? false : true;
            }
            Release(first->x, first->y);
            f.at["first.Alive"] = SlotReal(first, Alive);
            f.at["first.Corpse"] = SlotReal(first, Corpse);
            f.at["first.HandledDeath"] = SlotReal(first, HandledDeath);
            f.at["first.byPlayer"] = SlotReal(first, Killer) == player->id;
            f.at["first.counted"] = CallScript(self, self, GameScript::GetKillCount, double(player->id), SlotReal(first, RaceID)).Real();
            f.at["first.lives"] = GlobalReal(LivesTaken) - lives;
            f.at["first.orbs"] = Instance_Number(self, self, GameObject::EXPOrb);
            f.at["first.targetedPlayer"] = SlotReal(first, Target) == player->id;
            // The player now stands idle and weak; another enemy comes.
            SetSlotReal(player, Invinciblity, 0);
            SetSlotReal(player, Health, 3);
            second = Arena::Enemy(self, player->x - 40, player->y);
            return true;
        });
        s.Then([&](CInstance* self) {
            if (SlotReal(player, Alive) > 0.5) return false;
            f.at["player.Killer"] = SlotReal(player, Killer) == second->id;
            f.at["player.diedAt"] = s.FrameNumber();
            (void)self;
            return true;
        });
        s.Then([&](CInstance* self) {
            CInstance* menu = First(self, GameObject::Menu);
            if (!menu || !(SlotReal(menu, ShowDeathScreen) > 0.5)) return false;
            f.at["death.ShowDeathScreen"] = 1;
            f.at["death.after"] = s.FrameNumber() - f.at["player.diedAt"];
            return true;
        });

        std::map<std::string, GameBoot::Action> after = WorldStandIns::Hooks(LayHall);
        after.erase("tsl_Object_Menu_Create_0");  // the menu is played
        after["tsl_Object_DataInitialiser_Step_1"] = [&s](CInstance* self) { s.Frame(self); };
        after["tsl_Object_Camera_Draw_73"] = [&](CInstance* camera) {
            if (!shootNow) return;
            shootNow = false;
            LocalValue name("fight_floor1.actual.png");
            BuiltinReference save = {"screen_save", -1};
            Builtin_FindFunction("screen_save", &save.id);
            f.shot = GameBoot::SaveArea() + "/fight_floor1.actual.png";
            std::filesystem::remove(f.shot);
            CallBuiltin(camera, camera, save, name);
        };
        f.exitCode = GameBoot::Run(after, 6000, true);
        return f;
    }();
    return fight;
}

double At(const char* key) {
    const auto& at = FightOnce().at;
    auto it = at.find(key);
    if (it == at.end()) ADD_FAILURE() << "never reached: " << key;
    return it == at.end() ? NAN : it->second;
}

TEST(FightRun, ThePlayerKillsAnEnemyAndAnotherKillsThePlayer) {
    const Fight& f = FightOnce();
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_EQ(At("first.Team"), 1);
    EXPECT_EQ(At("first.player"), 0);
    // The enemy fought back, died by the player's blows and was rewarded once.
    EXPECT_EQ(At("first.targetedPlayer"), 1);
    EXPECT_EQ(At("first.Alive"), 0);
    EXPECT_EQ(At("first.Corpse"), 1);
    EXPECT_EQ(At("first.HandledDeath"), 1);
    EXPECT_EQ(At("first.byPlayer"), 1);
    EXPECT_EQ(At("first.counted"), 1);
    EXPECT_EQ(At("first.lives"), 1);
    EXPECT_EQ(At("first.orbs"), 2);  // the first of its kind: green and blue
    // The second enemy killed the idle player, and the run ended.
    EXPECT_EQ(At("player.Killer"), 1);
    EXPECT_EQ(At("death.ShowDeathScreen"), 1);

    ASSERT_FALSE(f.shot.empty());
    std::ifstream in(f.shot, std::ios::binary);
    const std::string frame((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(frame.empty()) << f.shot;
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    if (source && std::getenv("MARROWEN_UPDATE_REFERENCES"))
        std::ofstream(std::string(source) + "/tests/game/references/fight_floor1.png", std::ios::binary) << frame;
}
}  // namespace
