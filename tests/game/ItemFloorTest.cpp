// Items lying on a real floor, drawn by the game on Mesa: the backdrop's
// floor (the menu hidden) with, at its start, a sword, a burning torch, an
// identified bound sword with its glints, a stack of coins, a hovering key
// with its shadow, a bow and a pile of items pushing each other apart. The
// frame is left in the save area as items_floor.actual.png; the committed
// tests/game/references/items_floor.png is one such frame for a person to
// look at (MARROWEN_UPDATE_REFERENCES=1 rewrites it). The frame itself is
// not compared: the glints and the pile move with the random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "WorldStandIns.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/BuiltinFunction.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;

struct Shown {
    std::string shot;
    std::vector<double> items;
    std::map<std::string, double> at;
};

double Make(CInstance* self, double id, double quantity, double x, double y, std::initializer_list<double> prefixes) {
    std::vector<LocalValue> values = {LocalValue(id), LocalValue(quantity), LocalValue(x), LocalValue(y)};
    for (double p : prefixes) values.emplace_back(p);
    std::vector<RValue*> argv;
    for (LocalValue& v : values) argv.push_back(&v);
    LocalValue made;
    Script_ExecuteByIndex(self, self, &made, int32_t(argv.size()), GameScript::CreateItem, argv.data());
    return made.Real();
}

const Shown& ShowOnce() {
    static Shown run = [] {
        Shown r;
        int placedAt = -1;
        bool shoot = false;
        double viewX = 0, viewY = 0;
        std::map<std::string, GameBoot::Action> after = WorldStandIns::Hooks(nullptr);
        after["tsl_Object_World_Step_0"] = [&](CInstance* world) {
            WorldStandIns::GiveCreaturesTheirUnwrittenState(world);
            if (SlotReal(world, BuildState) != 10) return;
            const int frame = GameBoot::Frames();
            if (placedAt < 0) {
                placedAt = frame;
                // The first open stretch of floor, 7 x 5 cells, from the top left.
                double x = 0, y = 0;
                const int32_t w = int32_t(GlobalReal(WorldWidth)), h = int32_t(GlobalReal(WorldHeight));
                for (int32_t cy = 3; cy < h - 3 && x == 0; ++cy)
                    for (int32_t cx = 4; cx < w - 4 && x == 0; ++cx) {
                        bool open = true;
                        for (int32_t dx = -3; dx <= 3 && open; ++dx)
                            for (int32_t dy = -2; dy <= 2 && open; ++dy)
                                open = ElementReal(Global(World_Data), cx + dx, cy + dy) == 0;
                        if (open) x = cx * 16 + 8, y = cy * 16 + 8;
                    }
                r.at["floor.x"] = x;
                viewX = x - 160, viewY = y - 90;
                r.items = {
                    Make(world, 107, 1, x - 40, y - 20, {}),           // a sword
                    Make(world, 105, 1, x - 16, y - 20, {8}),          // a burning torch
                    Make(world, 113, 1, x + 8, y - 20, {34}),          // a bound sword
                    Make(world, 1, 250, x + 32, y - 20, {}),           // 250 bronze coins
                    Make(world, 6, 1, x - 40, y + 8, {}),              // a bronze key, hovering
                    Make(world, 147, 1, x - 16, y + 8, {}),            // a bow
                    Make(world, 3, 12, x + 8, y + 8, {}),              // gold coins
                    Make(world, 120, 1, x + 32, y + 8, {}),            // a pile of three
                    Make(world, 115, 1, x + 32, y + 8, {}),
                    Make(world, 151, 1, x + 32, y + 8, {}),
                };
                SetSlotReal(Instance_FindById(int32_t(r.items[2])), Identified, 1);
            }
            SetGlobal(WorldSpeed, 1.0);  // the backdrop's time runs as a played floor's
            CInstance *s = world, *o = world;
            for (WithLoop with(s, o, GameObject::Camera); with.Next();) SetSlotReal(s, DisableScrolling, 1);
            SetBuiltinReal(world, BuiltinVar::view_xview.id, viewX, 0);
            SetBuiltinReal(world, BuiltinVar::view_yview.id, viewY, 0);
            if (frame == placedAt + 30) {
                CInstance* pile = Instance_FindById(int32_t(r.items[7]));
                CInstance* other = Instance_FindById(int32_t(r.items[8]));
                r.at["pile.apart"] = std::hypot(pile->x - other->x, pile->y - other->y);
                r.at["key.Z"] = SlotReal(Instance_FindById(int32_t(r.items[4])), Z);
                r.at["torch.FlameFrame"] = SlotReal(Instance_FindById(int32_t(r.items[1])), FlameFrame);
                shoot = true;
            }
            if (frame == placedAt + 32) Run_RequestGameEnd();
        };
        after["tsl_Object_Camera_Draw_73"] = [&](CInstance* camera) {
            if (!shoot) return;
            shoot = false;
            r.shot = GameBoot::SaveArea() + "/items_floor.actual.png";
            std::filesystem::remove(r.shot);
            LocalValue name("items_floor.actual.png");
            BuiltinReference save = {"screen_save", -1};
            Builtin_FindFunction("screen_save", &save.id);
            CallBuiltin(camera, camera, save, name);
        };
        r.at["exit"] = GameBoot::Run(after, 900, true);
        return r;
    }();
    return run;
}

TEST(ItemFloor, ItemsLieOnTheFloorDrawnWithTheirDecorations) {
    const Shown& r = ShowOnce();
    EXPECT_EQ(r.at.at("exit"), 0);
    ASSERT_EQ(r.items.size(), 10u);
    ASSERT_TRUE(r.at.count("pile.apart"));
    // Items dropped on one spot have edged apart; a key hovers; a burning
    // item's flame runs.
    EXPECT_GT(r.at.at("floor.x"), 0);
    EXPECT_GT(r.at.at("pile.apart"), 0);
    EXPECT_GT(r.at.at("key.Z"), 0);
    EXPECT_GT(r.at.at("torch.FlameFrame"), 0);
    ASSERT_FALSE(r.shot.empty());
    std::ifstream in(r.shot, std::ios::binary);
    const std::string frame((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(frame.empty()) << r.shot;
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    if (source && std::getenv("MARROWEN_UPDATE_REFERENCES"))
        std::ofstream(std::string(source) + "/tests/game/references/items_floor.png", std::ios::binary) << frame;
}
}  // namespace
