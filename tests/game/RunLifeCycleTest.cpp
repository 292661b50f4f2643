// A person's whole visit, played by the real game on Mesa with scripted
// input: the boot and loading screen, the menu over the seed-0 backdrop, the
// Play panel opened, closed with Back and opened again, a race and a class
// picked with the mouse, a key bound, the run started through the fade, floor
// 1 left through a Stairs instance by holding the interact key, the in-run
// menu opened with Escape and the run given up by holding its button, the
// death screen, the tokens banked in "settings.ini", and a won run's screen.
// The frames of the loading screen, the menu and the death screen are
// compared with committed pictures (MARROWEN_UPDATE_REFERENCES=1 rewrites
// them; the actual frames stay in the save area as *.actual.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "GameState.h"
#include "ScriptedVisit.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "input/InputState.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;
using namespace ScriptedVisit;

constexpr int32_t KEY_ESCAPE = 27, KEY_E = 69, KEY_U = 85;

struct Visit {
    std::vector<std::string> log;                      // phases reached, in order
    std::map<std::string, double> at;                  // numbers seen along the way
    std::map<std::string, std::string> text;           // texts seen along the way
    std::vector<double> playOpening, playClosing, giveUp;  // per-frame values
    std::map<std::string, std::string> shots;          // name -> actual file
    std::string settingsAfterDeath;
    int exitCode = -1;
};

// The class table as the pickers lay it out: (id, is a race) of every
// playable entry in id order.
std::vector<std::pair<int32_t, bool>> PickerEntries() {
    std::vector<std::pair<int32_t, bool>> entries;
    for (int32_t id = 0; id <= 100; ++id)
        if (ElementReal(Global(Class_Data), 2, id) > 0.5) entries.push_back({id, ElementReal(Global(Class_Data), 21, id) > 0.5});
    return entries;
}

const Visit& VisitOnce() {
    static Visit visit = [] {
        Visit v;
        GameBoot::RemoveSettings();
        ScriptedVisit::Script s;
        // Where the menu's column and pickers stand (set by its draw each frame).
        auto drawX = [](CInstance* any) { return MenuVar(any, DrawX); };
        auto drawY = [](CInstance* any) { return MenuVar(any, DrawY); };
        // A frame to save at the camera's next draw.
        std::string shotName;
        auto shoot = [&shotName](const char* name) { shotName = name; };
        int32_t raceId = -1, classId = -1, clicked = 0, lunar = 0;
        double racePickX = 0, racePickY = 0, classPickX = 0, classPickY = 0;

        s.Then([&](CInstance* self) {  // the loading screen over the backdrop's build
            CInstance* menu = First(self, GameObject::Menu);
            if (!menu || !First(self, GameObject::World) || SlotReal(menu, FadeIn) <= 1.5) return false;
            v.log.push_back("loading");
            v.at["loading.FadeIn"] = SlotReal(menu, FadeIn);
            v.at["loading.drawers"] = Instance_Number(self, self, GameObject::WorldAxisDrawer);
            v.at["menu.Version"] = SlotReal(menu, Version);
            v.at["menu.RandomRace"] = SlotReal(menu, RandomRace);
            v.at["menu.RandomClass"] = SlotReal(menu, RandomClass);
            v.at["menu.RandomRace.isRace"] = ElementReal(Global(Class_Data), 21, SlotInt(menu, RandomRace));
            v.at["menu.RandomRace.unlocked"] = ElementReal(Global(RaceUnlocked), 0, SlotInt(menu, RandomRace));
            shoot("menu_loading");
            return true;
        });
        s.Then([&](CInstance* self) {  // the cover lifts once the backdrop has its wall rows
            if (!(MenuVar(self, FadeIn) <= 1)) return false;
            v.log.push_back("menu");
            v.at["menu.drawers"] = Instance_Number(self, self, GameObject::WorldAxisDrawer);
            v.at["menu.WorldSpeed"] = GlobalReal(WorldSpeed);
            s.Wait(60);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["menu.FadeIn.settled"] = MenuVar(self, FadeIn);
            v.at["menu.PlayerRace.idle"] = GlobalReal(PlayerRace);
            shoot("menu");
            // Escape before a run does nothing.
            Input_OnKeyDown(KEY_ESCAPE, false);
            return true;
        });
        s.Then([&](CInstance* self) {
            Input_OnKeyUp(KEY_ESCAPE);
            v.at["menu.afterEscape"] = Instance_Number(self, self, GameObject::Menu);
            Press(drawX(self) + 100, drawY(self) + 140);  // Play
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 140);
            return true;
        });
        s.Then([&](CInstance* self) {  // the panel slides down, eased, over 22 frames
            v.playOpening.push_back(MenuVar(self, PlayDropDown));
            if (v.playOpening.size() < 24) return false;
            v.at["play.PlayerRace"] = GlobalReal(PlayerRace);
            v.at["play.PlayerClass"] = GlobalReal(PlayerClass);
            Press(drawX(self) + 100, drawY(self) + 335);  // Back
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 335);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.playClosing.push_back(MenuVar(self, PlayDropDown));
            if (MenuVar(self, Back) > 0.5 || v.playClosing.size() < 2) return false;
            PointAt(0, 0);
            Press(drawX(self) + 100, drawY(self) + 140);  // Play again
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["back.PlayerRace"] = GlobalReal(PlayerRace);  // the idle menu's draw cleared it
            Release(drawX(self) + 100, drawY(self) + 140);
            s.Wait(25);
            return true;
        });
        s.Then([&](CInstance* self) {  // the first unlocked race's cell, held
            CInstance* menu = First(self, GameObject::Menu);
            int32_t races = 0, classes = 0;
            for (auto [id, isRace] : PickerEntries()) {
                if (isRace) {
                    if (raceId < 0 && id != 1 && ElementReal(Global(RaceUnlocked), 0, id) > 0.5 && races < 12) {
                        raceId = id;
                        racePickX = SlotReal(menu, RaceDrawX) + 64 * (races % 3) + 20;
                        racePickY = SlotReal(menu, RaceDrawY) + 64 * (races / 3) + 20;
                    }
                    ++races;
                } else {
                    if (classes == 1) {  // the second class: right column, first row
                        classId = id;
                        classPickX = SlotReal(menu, ClassDrawX) + 64 + 20;
                        classPickY = SlotReal(menu, RaceDrawY) + 20;
                    }
                    ++classes;
                }
            }
            v.at["pick.raceId"] = raceId;
            v.at["pick.classId"] = classId;
            v.at["pick.MaxScroll"] = SlotReal(menu, MaxScroll);
            v.at["pick.races"] = races;
            Press(racePickX, racePickY);
            return true;
        });
        s.Then([](CInstance*) { return true; });  // the press reaches the menu's draw
        s.Then([&](CInstance* self) {  // held: the race is taken while the button is down
            v.at["pick.PlayerRace.held"] = GlobalReal(PlayerRace);
            Release(racePickX, racePickY);
            Press(classPickX, classPickY);
            return true;
        });
        s.Then([](CInstance*) { return true; });
        s.Then([&](CInstance* self) {  // pressed: the class is taken on the press
            v.at["pick.PlayerClass.pressed"] = GlobalReal(PlayerClass);
            Release(classPickX, classPickY);
            // A key binding waits (the binding page is not drawn yet): the next
            // key released is stored.
            SetSlotReal(First(self, GameObject::Menu), Keybinding, 1);
            Input_OnKeyDown(KEY_U, false);
            return true;
        });
        s.Then([&](CInstance* self) {
            Input_OnKeyUp(KEY_U);
            return true;
        });
        s.Then([](CInstance*) { return true; });  // the release reaches the keyboard stage
        s.Then([&](CInstance* self) {
            v.at["keys.UPKEY"] = GlobalReal(UPKEY);
            v.at["keys.Keybinding"] = MenuVar(self, Keybinding);
            Press(drawX(self) + 100, drawY(self) + 300);  // Start
            return true;
        });
        s.Then([&](CInstance* self) {
            Release(drawX(self) + 100, drawY(self) + 300);
            clicked = s.FrameNumber() + 1;  // the release is seen in the next frame
            return true;
        });
        s.Then([&](CInstance* self) {  // the fade to the run start
            if (!Instance_Exists(self, self, GameObject::HUD)) return false;
            v.log.push_back("run");
            v.at["start.frames"] = s.FrameNumber() - clicked;
            v.at["start.menus"] = Instance_Number(self, self, GameObject::Menu);
            v.at["start.WorldSpeed"] = GlobalReal(WorldSpeed);
            v.at["start.Floor"] = GlobalReal(Floor);
            v.at["start.PlayerRace"] = GlobalReal(PlayerRace);
            v.at["start.PlayerClass"] = GlobalReal(PlayerClass);
            return true;
        });
        s.Then([&](CInstance* self) {  // floor 1 built: the player's character stands at its start
            CInstance* player = nullptr;
            CInstance *si = self, *o = self;
            for (WithLoop with(si, o, GameObject::Character); with.Next();)
                if (SlotReal(si, AI) == 1) player = si;
            if (!player || !First(self, GameObject::TimeControl)) return false;
            v.log.push_back("floor1");
            v.at["floor1.NextZone"] = GlobalReal(NextZone);
            v.at["floor1.ZoneSwitch"] = GlobalReal(ZoneSwitch);
            v.at["floor1.WorldSpeed"] = GlobalReal(WorldSpeed);
            lunar = SlotInt(g_GlobalObject, LunarPhase);
            v.at["floor1.LunarPhase"] = lunar;
            // A way down under the player's feet: its centre on the player.
            const int32_t stairs = Instance_CreateId(player->x - 8, player->y - 8, GameObject::Stairs);
            v.at["stairs.id"] = stairs;
            Input_OnKeyDown(KEY_E, false);  // the interact key, held from now on
            return true;
        });
        s.Then([&](CInstance* self) {
            if (CInstance* stairs = Instance_FindById(int32_t(v.at["stairs.id"]))) {
                v.at["stairs.Open"] = SlotReal(stairs, Open);
                v.at["stairs.Descend.max"] = std::max(v.at["stairs.Descend.max"], SlotReal(stairs, Descend));
            }
            if (GlobalReal(Floor) < 2) return false;
            Input_OnKeyUp(KEY_E);
            v.at["floor2.Floor"] = GlobalReal(Floor);
            v.at["floor2.ZoneSwitch"] = GlobalReal(ZoneSwitch);
            v.at["floor2.LunarPhase"] = GlobalReal(LunarPhase);
            v.at["floor2.expectedLunarPhase"] = (lunar + 1) % 6;
            v.at["floor2.WorldSpeed"] = GlobalReal(WorldSpeed);
            v.at["floor2.timeControls"] = Instance_Number(self, self, GameObject::TimeControl);
            return true;
        });
        s.Then([&](CInstance* self) {  // floor 2 built
            if (!First(self, GameObject::TimeControl)) return false;
            v.log.push_back("floor2");
            s.Wait(30);
            return true;
        });
        // Escape hides the side panel first, then brings up the in-run menu.
        for (int press = 0; press < 2; ++press) {
            s.Then([&](CInstance* self) {
                Input_OnKeyDown(KEY_ESCAPE, false);
                return true;
            });
            s.Then([&](CInstance* self) {
                Input_OnKeyUp(KEY_ESCAPE);
                return true;
            });
        }
        s.Then([&](CInstance* self) {  // the in-run menu, then the give-up button held
            v.at["pause.menus"] = Instance_Number(self, self, GameObject::Menu);
            v.at["pause.FadeIn"] = MenuVar(self, FadeIn);
            v.at["pause.WorldSpeed"] = GlobalReal(WorldSpeed);
            Press(drawX(self) + 100, drawY(self) + 335);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.giveUp.push_back(MenuVar(self, GiveUp));
            if (v.giveUp.back() < 1) return false;
            Release(drawX(self) + 100, drawY(self) + 335);
            return true;
        });
        s.Then([&](CInstance* self) {  // given up: the death screen over the run's last floor
            if (Instance_Exists(self, self, GameObject::HUD)) return false;
            v.log.push_back("death");
            CInstance* menu = First(self, GameObject::Menu);
            v.at["death.menus"] = Instance_Number(self, self, GameObject::Menu);
            v.at["death.ShowDeathScreen"] = SlotReal(menu, ShowDeathScreen);
            v.at["death.RaceTokens"] = GlobalReal(RaceTokens);
            v.at["death.Floor"] = GlobalReal(Floor);
            s.Wait(70);
            return true;
        });
        s.Then([&](CInstance* self) {
            v.at["death.DeathFade"] = MenuVar(self, DeathFade);
            v.settingsAfterDeath = GameBoot::ReadSettings();
            shoot("death_screen");
            return true;
        });
        s.Then([&](CInstance* self) {  // a won run's end, from the same floor
            SetGlobal(CoinsCollected, 3);
            SetGlobal(ScoreboardTimer, 3661 * 60);
            CallScript(self, self, GameScript::ConvertToMenu, 1);
            v.at["victory.RaceTokens"] = GlobalReal(RaceTokens);
            v.at["victory.ShowVictoryScreen"] = MenuVar(self, ShowVictoryScreen);
            s.Wait(70);
            return true;
        });
        s.Then([&](CInstance* self) {
            shoot("victory_screen");
            return true;
        });
        s.Then([](CInstance*) { return true; });

        std::map<std::string, GameBoot::Action> after;
        after["tsl_Object_DataInitialiser_Step_1"] = [&s](CInstance* self) { s.Frame(self); };
        after["tsl_Object_Camera_Draw_73"] = [&](CInstance* camera) {
            if (shotName.empty()) return;
            const std::string file = shotName + ".actual.png";
            LocalValue name(file.c_str());
            BuiltinReference save = {"screen_save", -1};
            Builtin_FindFunction("screen_save", &save.id);
            std::filesystem::remove(GameBoot::SaveArea() + "/" + file);
            CallBuiltin(camera, camera, save, name);
            v.shots[shotName] = GameBoot::SaveArea() + "/" + file;
            shotName.clear();
        };
        v.exitCode = GameBoot::Run(after, 4000, true);
        v.at["frames"] = GameBoot::Frames();
        return v;
    }();
    return visit;
}

double At(const char* key) {
    const auto& at = VisitOnce().at;
    auto it = at.find(key);
    if (it == at.end()) ADD_FAILURE() << "never reached: " << key;
    return it == at.end() ? NAN : it->second;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void CompareShot(const char* name) {
    const auto& shots = VisitOnce().shots;
    auto it = shots.find(name);
    ASSERT_NE(it, shots.end()) << "no frame taken: " << name;
    const std::string actual = Bytes(it->second);
    ASSERT_FALSE(actual.empty()) << it->second;
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string reference = std::string(source) + "/tests/game/references/" + name + ".png";
    if (std::getenv("MARROWEN_UPDATE_REFERENCES")) std::ofstream(reference, std::ios::binary) << actual;
    EXPECT_TRUE(actual == Bytes(reference)) << "differs from " << reference << "; see " << it->second;
}
}  // namespace

namespace {
void AVisitGoesFromTheLoadingScreenThroughARunToTheEndScreens() {
    const Visit& v = VisitOnce();
    EXPECT_EQ(v.exitCode, 0);
    const std::vector<std::string> phases = {"loading", "menu", "run", "floor1", "floor2", "death"};
    EXPECT_EQ(v.log, phases);
}

void TheMenuOpensOverTheBackdropOnceItsWallRowsExist() {
    EXPECT_GT(At("loading.FadeIn"), 1.5);
    EXPECT_LT(At("loading.drawers"), 25);
    EXPECT_GE(At("menu.drawers"), 25);
    EXPECT_EQ(At("menu.WorldSpeed"), 1);  // the backdrop's time control runs
    // Then the overlay thins by 0.001 a frame towards 0.5.
    EXPECT_LT(At("menu.FadeIn.settled"), 1);
    EXPECT_GT(At("menu.FadeIn.settled"), 0.5);
    EXPECT_EQ(At("menu.PlayerRace.idle"), -1);
    EXPECT_EQ(At("menu.afterEscape"), 1);
    EXPECT_EQ(At("menu.Version"), 430);
    EXPECT_GT(At("menu.RandomRace.isRace"), 0.5);
    EXPECT_GT(At("menu.RandomRace.unlocked"), 0.5);
    const double c = At("menu.RandomClass");
    EXPECT_TRUE(c == 92 || c == 93 || c == 94 || c == 95 || c == 96 || c == 97) << c;  // not advanced mode
}

void PlayAndBackSlideThePanelEased() {
    const Visit& v = VisitOnce();
    // 1, then 30.81, 55.04, ... 160.34: 22 steps in 22 frames.
    ASSERT_GE(v.playOpening.size(), 24u);
    // Each value is read at the next frame's begin step, before that frame's
    // draw; the click's frame sets 1 and already makes the first step.
    const double expected[] = {0, 30.8125, 55.0352, 74.7161};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(v.playOpening[k], expected[k], 0.01) << k;
    EXPECT_NEAR(v.playOpening[21], 159.34, 0.01);
    EXPECT_NEAR(v.playOpening[22], 160.34, 0.01);
    EXPECT_NEAR(v.playOpening[23], 160.34, 0.01);
    EXPECT_EQ(At("play.PlayerRace"), 1);
    EXPECT_EQ(At("play.PlayerClass"), 92);
    // Back closes it in 22 frames and leaves it at -0.30.
    int closingSteps = 0;
    for (size_t k = 1; k < v.playClosing.size(); ++k) closingSteps += v.playClosing[k] < v.playClosing[k - 1];
    EXPECT_EQ(closingSteps, 22);
    EXPECT_NEAR(v.playClosing.back(), -0.30, 0.01);
    EXPECT_EQ(At("back.PlayerRace"), -1);
}

void TheMouseChoosesTheRaceAndTheClassAndAKeyIsBound() {
    EXPECT_GE(At("pick.raceId"), 0);
    EXPECT_EQ(At("pick.PlayerRace.held"), At("pick.raceId"));
    EXPECT_EQ(At("pick.PlayerClass.pressed"), At("pick.classId"));
    EXPECT_EQ(At("pick.MaxScroll"), std::floor((At("pick.races") - 1) / 3) - 3);
    EXPECT_EQ(At("keys.UPKEY"), KEY_U);
    EXPECT_EQ(At("keys.Keybinding"), 0);
}

void StartFadesForFiftyFramesAndBuildsFloorOne() {
    EXPECT_EQ(At("start.frames"), 50);
    EXPECT_EQ(At("start.menus"), 0);
    EXPECT_EQ(At("start.WorldSpeed"), 0.0001);
    EXPECT_EQ(At("start.Floor"), 1);
    EXPECT_EQ(At("start.PlayerRace"), At("pick.raceId"));
    EXPECT_EQ(At("start.PlayerClass"), At("pick.classId"));
    EXPECT_EQ(At("floor1.NextZone"), 0);
    EXPECT_EQ(At("floor1.ZoneSwitch"), 0);
    EXPECT_EQ(At("floor1.WorldSpeed"), 1);
}

void TheStairsTakeTheRunToFloorTwo() {
    EXPECT_GE(At("stairs.Open"), 3);
    EXPECT_GT(At("stairs.Descend.max"), 0.9);
    EXPECT_EQ(At("floor2.Floor"), 2);
    EXPECT_EQ(At("floor2.ZoneSwitch"), 1);
    EXPECT_EQ(At("floor2.LunarPhase"), At("floor2.expectedLunarPhase"));
    EXPECT_EQ(At("floor2.WorldSpeed"), 0.0001);  // frozen until the new floor's time control
    EXPECT_EQ(At("floor2.timeControls"), 0);
}

void GivingUpEndsTheRunWithTheDeathScreenAndBanksTheTokens() {
    const Visit& v = VisitOnce();
    EXPECT_EQ(At("pause.menus"), 1);
    EXPECT_EQ(At("pause.FadeIn"), 0);
    EXPECT_EQ(At("pause.WorldSpeed"), 0.0001);
    // 80 frames of holding fill the bar; the release after it gives up.
    ASSERT_FALSE(v.giveUp.empty());
    // Read before each frame's draw: 0, then the 80 held frames.
    ASSERT_EQ(v.giveUp.size(), 81u);
    EXPECT_EQ(v.giveUp[0], 0);
    EXPECT_NEAR(v.giveUp[1], 0.025, 1e-9);
    EXPECT_LT(v.giveUp[79], 1);
    EXPECT_EQ(At("death.menus"), 1);
    EXPECT_EQ(At("death.ShowDeathScreen"), 1);
    EXPECT_EQ(At("death.Floor"), 2);
    EXPECT_GE(At("death.DeathFade"), 1);
    EXPECT_NE(v.settingsAfterDeath.find("force_crash"), std::string::npos) << v.settingsAfterDeath;
    EXPECT_EQ(At("victory.RaceTokens"), At("death.RaceTokens") + 3);
    EXPECT_EQ(At("victory.ShowVictoryScreen"), 1);
}

void TheLoadingMenuAndEndScreensLookAsCommitted() {
    // The victory title's halo jitters by the random generator, which the
    // menu seeds from the clock: that frame is left in the save area only.
    for (const char* name : {"menu_loading", "menu", "death_screen"}) {
        SCOPED_TRACE(name);
        CompareShot(name);
    }
}
}  // namespace

// One visit per process: every check reads the same run (a drawn visit takes
// minutes under the sanitizers).
TEST(RunLifeCycle, AVisitFromTheMenuThroughARunToTheEndScreens) {
    {
        SCOPED_TRACE("AVisitGoesFromTheLoadingScreenThroughARunToTheEndScreens");
        AVisitGoesFromTheLoadingScreenThroughARunToTheEndScreens();
    }
    {
        SCOPED_TRACE("TheMenuOpensOverTheBackdropOnceItsWallRowsExist");
        TheMenuOpensOverTheBackdropOnceItsWallRowsExist();
    }
    {
        SCOPED_TRACE("PlayAndBackSlideThePanelEased");
        PlayAndBackSlideThePanelEased();
    }
    {
        SCOPED_TRACE("TheMouseChoosesTheRaceAndTheClassAndAKeyIsBound");
        TheMouseChoosesTheRaceAndTheClassAndAKeyIsBound();
    }
    {
        SCOPED_TRACE("StartFadesForFiftyFramesAndBuildsFloorOne");
        StartFadesForFiftyFramesAndBuildsFloorOne();
    }
    {
        SCOPED_TRACE("TheStairsTakeTheRunToFloorTwo");
        TheStairsTakeTheRunToFloorTwo();
    }
    {
        SCOPED_TRACE("GivingUpEndsTheRunWithTheDeathScreenAndBanksTheTokens");
        GivingUpEndsTheRunWithTheDeathScreenAndBanksTheTokens();
    }
    {
        SCOPED_TRACE("TheLoadingMenuAndEndScreensLookAsCommitted");
        TheLoadingMenuAndEndScreensLookAsCommitted();
    }
}
