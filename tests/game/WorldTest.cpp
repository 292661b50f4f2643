// The world played by the real game module on a hand-made floor: the room
// generator is stood in for by a hook that places one room and writes the
// floor below, and the pipe builders end at once. One run drives the
// menu's backdrop World through its build and floor start, looks at the
// grids, the cell queries, the wall caches and a frame, then condemns it and
// follows the fresh World through a played floor start and the failsafe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GameBoot.h"
#include "GameState.h"
#include "WorldStandIns.h"
#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/GameApi.h"

namespace {
using namespace GameVar;

// The hand-made floor, laid with its top-left cell at (OX, OY); every cell
// not written stays the fresh World's rock (wall 4 over floor 14).
constexpr int32_t OX = 44, OY = 60;
const char* const FLOOR_MAP[] = {
    "##############################",
    "#HHHHHHHHHHH#CCCCCCCC#########",
    "#H.........H#C......C#########",
    "#H..ddddd..H#C.cccc.C#########",
    "#H..dwwld..H#C.cccc.C#########",
    "#H..dwwdd..HHC......C#########",
    "#H..ddddd...........C#########",
    "#H..dpdmd..H#CCC.CCCC#########",
    "#H..ddgdd..H###.......########",
    "#H..ddd....H###.eeee.P########",
    "#H..LLLL...H###.eeee.P########",
    "#H..LLLL...H###......P########",
    "#HHHHHHHHHHH#######PPP########",
    "##############################",
};
struct Legend {
    char c;
    double world, wall, floor;
};
const Legend LEGEND[] = {{'H', 2, 1, 14},  {'C', 2, 15, 14}, {'P', 2, 11, 14}, {'.', 0, 0, 14}, {'d', 0, 0, 5},
                         {'e', 0, 0, 17},  {'c', 0, 0, 19},  {'w', 0, 0, 3},   {'l', 0, 0, 0},  {'p', 0, 0, 1},
                         {'m', 0, 0, 2},   {'g', 0, 0, 4},   {'L', 1, 0, 21}};

void LayFloor() {
    for (int32_t y = 0; y < int32_t(std::size(FLOOR_MAP)); ++y)
        for (int32_t x = 0; FLOOR_MAP[y][x]; ++x)
            for (const Legend& l : LEGEND)
                if (l.c == FLOOR_MAP[y][x]) {
                    SetElement(Global(World_Data), OX + x, OY + y, l.world);
                    SetElement(Global(Wall_Data), OX + x, OY + y, l.wall);
                    SetElement(Global(Floor_Data), OX + x, OY + y, l.floor);
                }
}

double Cell(int32_t grid, int32_t x, int32_t y) { return ElementReal(Global(grid), OX + x, OY + y); }
double Px(int32_t cx) { return (OX + cx) * 16.0; }
double Py(int32_t cy) { return (OY + cy) * 16.0; }

double Query(ScriptRoutine script, CInstance* self, std::initializer_list<double> args) {
    std::vector<LocalValue> values(args.begin(), args.end());
    std::vector<RValue*> argv;
    for (LocalValue& v : values) argv.push_back(&v);
    LocalValue result;
    script(self, self, &result, int32_t(argv.size()), argv.data());
    return result.Real();
}

CInstance* Make(double x, double y, int32_t object) { return Instance_FindById(Instance_CreateId(float(x), float(y), object)); }

constexpr double VIEW_X = OX * 16, VIEW_Y = OY * 16;

struct WorldRun {
    int creates = 0;
    std::vector<std::pair<double, double>> timeline;  // (World id, BuildState) after each World step
    std::map<std::string, double> at;                 // named values
    std::vector<std::string> failures;
    std::vector<std::vector<double>> visible, water, xx, yy, ul, cache;
    std::map<std::string, std::vector<double>> queries;
    std::vector<double> drawerYs;
    bool shoot = false;
    std::string screenshot;
    double firstWorld = -1, secondWorld = -1;
    int startedAt = -1, secondStartedAt = -1;
    int32_t parked = -4, follower = -4;
};

std::vector<std::vector<double>> Region(int32_t grid) {
    std::vector<std::vector<double>> rows;
    for (int32_t y = 0; y < int32_t(std::size(FLOOR_MAP)); ++y) {
        rows.emplace_back();
        for (int32_t x = 0; FLOOR_MAP[y][x]; ++x) rows.back().push_back(Cell(grid, x, y));
    }
    return rows;
}

void RunQueries(WorldRun& r, CInstance* world) {
    // Doors: a locked one on open floor (16, 6), an unlocked one at (14, 6)
    // and a locked one inside the rock at (12, 3).
    CInstance* locked = Make(Px(16), Py(6), GameObject::Door);
    CInstance* unlocked = Make(Px(14), Py(6), GameObject::Door);
    CInstance* inRock = Make(Px(12) + 3, Py(3) + 3, GameObject::Door);
    for (CInstance* d : {locked, inRock}) SetSlotReal(d, Unlocked, 0);
    // Time control reads every creature's team; their own set-up is not written yet.
    for (CInstance* d : {locked, unlocked, inRock}) SetSlotReal(d, Team, 1);
    SetSlotReal(unlocked, Unlocked, 1);
    const auto creature = [](double ai, double corpse, double y) {
        CInstance* c = Make(Px(2), y, GameObject::Character);
        SetSlotReal(c, AI, ai);
        SetSlotReal(c, Corpse, corpse);
        SetSlotReal(c, Team, 1);
        return c;
    };
    CInstance* player = creature(1, 0, Py(2));
    CInstance* npc = creature(2, 0, Py(2));
    CInstance* spirit = creature(2, 3, Py(2));
    CInstance* skull = Make(Px(2), Py(2), GameObject::SkullTossed);
    CInstance* highOnLedge = creature(2, 0, Py(10) + 5);
    CInstance* lowOnLedge = creature(2, 0, Py(10) + 6);
    const double lockedEdge = Px(16) + 16, doorY = Py(6) + 8;
    struct Case {
        const char* name;
        ScriptRoutine script;
        CInstance* self;
        std::initializer_list<double> args;
    };
    const Case cases[] = {
        {"player.solid.lockedEdge", tsl_Script_CheckIfSolid, player, {lockedEdge, doorY}},
        {"player.vision.lockedEdge", tsl_Script_CheckIfVision, player, {lockedEdge, doorY}},
        {"player.solid.unlocked", tsl_Script_CheckIfSolid, player, {Px(14) + 8, doorY}},
        {"npc.solid.lockedEdge", tsl_Script_CheckIfSolid, npc, {lockedEdge, doorY}},
        {"npc.vision.lockedEdge", tsl_Script_CheckIfVision, npc, {lockedEdge, doorY}},
        {"spirit.solid.doorInRock", tsl_Script_CheckIfSolid, spirit, {Px(12) + 8, Py(3) + 8}},
        {"npc.solid.doorInRock", tsl_Script_CheckIfSolid, npc, {Px(12) + 8, Py(3) + 8}},
        {"skull.solid.locked", tsl_Script_CheckIfSolid, skull, {Px(16) + 8, doorY}},
        {"skull.vision.locked", tsl_Script_CheckIfVision, skull, {Px(16) + 8, doorY}},
        {"skull.solid.unlocked", tsl_Script_CheckIfSolid, skull, {Px(14) + 8, doorY}},
        {"highOnLedge.solid", tsl_Script_CheckIfSolid, highOnLedge, {Px(5) + 8, Py(10) + 8}},
        {"lowOnLedge.solid", tsl_Script_CheckIfSolid, lowOnLedge, {Px(5) + 8, Py(10) + 8}},
        {"door.solid.ledge", tsl_Script_CheckIfSolid, locked, {Px(5) + 8, Py(10) + 8}},
        {"npc.vision.ledge", tsl_Script_CheckIfVision, npc, {Px(5) + 8, Py(10) + 8}},
        {"npc.solid.wall", tsl_Script_CheckIfSolid, npc, {Px(1) + 8, Py(5) + 8}},
        {"npc.vision.wall", tsl_Script_CheckIfVision, npc, {Px(1) + 8, Py(5) + 8}},
        {"npc.solid.x0", tsl_Script_CheckIfSolid, npc, {0, Py(5)}},
        {"npc.vision.x0", tsl_Script_CheckIfVision, npc, {0, Py(5)}},
        {"npc.solid.farEdge", tsl_Script_CheckIfSolid, npc, {146 * 16, Py(5)}},
        {"npc.free.open", tsl_Script_CheckIfMovementFree, npc, {Px(5) + 8, Py(2) + 12, 4}},
        {"npc.free.besideWall", tsl_Script_CheckIfMovementFree, npc, {Px(2) + 2, Py(3) + 8, 4}},
        {"npc.free.belowWall", tsl_Script_CheckIfMovementFree, npc, {Px(5) + 8, Py(2) + 6, 4}},
    };
    for (const Case& c : cases) r.queries[c.name].push_back(Query(c.script, c.self, c.args));
    for (CInstance* i : {locked, unlocked, inRock, player, npc, spirit, skull, highOnLedge, lowOnLedge})
        Instance_DestroyArgs(i, i, 0, nullptr);
    (void)world;
}

double XOf(int32_t id) { return Instance_FindById(id) ? Instance_FindById(id)->x : -1; }

void WorldStep(WorldRun& r, CInstance* world) {
    WorldStandIns::GiveCreaturesTheirUnwrittenState(world);
    const double state = SlotReal(world, BuildState);
    r.timeline.emplace_back(world->id, state);
    const int frame = GameBoot::Frames();
    if (r.firstWorld < 0) r.firstWorld = world->id;
    if (world->id == r.firstWorld) {
        if (state == 10 && r.startedAt < 0) {
            r.startedAt = frame;
            r.at["backdrop.WorldSpeed"] = GlobalReal(WorldSpeed);
            r.at["backdrop.StartXCache"] = SlotReal(world, StartXCache);
            r.visible = Region(Wall_Visible);
            r.at["visible.outerRing"] = ElementReal(Global(Wall_Visible), 0, OY + 5);
            for (CInstance *s = world, *o = world; s;) {
                for (WithLoop with(s, o, GameObject::Camera); with.Next();) SetSlotReal(s, DisableScrolling, 1);
                break;
            }
        }
        if (r.startedAt >= 0 && frame <= r.startedAt + 40) {
            SetBuiltinReal(world, BuiltinVar::view_xview.id, VIEW_X, 0);
            SetBuiltinReal(world, BuiltinVar::view_yview.id, VIEW_Y, 0);
        }
        if (r.startedAt >= 0 && frame == r.startedAt + 40) {
            r.water = Region(Water_Cache);
            r.xx = Region(Wall_XXCache), r.yy = Region(Wall_YYCache), r.ul = Region(Wall_ULCache);
            r.cache = Region(Wall_Cache);
            r.at["Ripple"] = SlotReal(world, Ripple);
            r.at["Wave"] = SlotReal(world, Wave);
            r.at["WorldAxisDrawers"] = Instance_Number(world, world, GameObject::WorldAxisDrawer);
            for (int32_t a = 0; a < 2; ++a)
                for (int32_t b = 0; b < 2; ++b) {
                    const LocalValue s(Element(Slot(world, FloorSurface), a, b));
                    r.at["surface" + std::to_string(a) + std::to_string(b)] =
                        CallBuiltin(world, world, Fn::surface_exists, s).Real();
                    r.at["update" + std::to_string(a) + std::to_string(b)] = ElementReal(Slot(world, FloorUpdate), a, b);
                }
            CInstance *s = world, *o = world;
            for (WithLoop with(s, o, GameObject::WorldAxisDrawer); with.Next();) r.drawerYs.push_back(SlotReal(s, Y));
            RunQueries(r, world);
            r.shoot = true;
        }
        if (r.startedAt >= 0 && frame == r.startedAt + 42) {
            // Condemn the backdrop: a played floor 3 follows.
            CInstance *s = world, *o = world;
            for (WithLoop with(s, o, GameObject::Menu); with.Next();) Instance_DestroyArgs(s, o, 0, nullptr);
            // As the floor change does: time control goes with the floor.
            for (WithLoop with(s, o, GameObject::TimeControl); with.Next();) Instance_DestroyArgs(s, o, 0, nullptr);
            SetGlobal(PlayerRace, 0);
            SetGlobal(PlayerClass, 0);
            SetGlobal(Floor, 3);
            CInstance* parked = Make(32, 32, GameObject::Soul);
            CInstance* follower = Make(40, 32, GameObject::Soul);
            for (CInstance* c : {parked, follower}) {
                WorldStandIns::SetUpAsCreature(c);
                c->persistent = 1;
                SetSlotReal(c, Team, 0);
            }
            SetSlotReal(parked, AI, 0);
            SetSlotReal(follower, AI, 2);
            r.parked = parked->id, r.follower = follower->id;
            SetSlotReal(world, CleanseWorld, 1);
        }
        return;
    }
    if (r.secondWorld < 0) r.secondWorld = world->id;
    if (state == 10 && r.secondStartedAt < 0) {
        r.secondStartedAt = frame;
        r.at["played.RestartGiveUpTimer"] = SlotReal(world, RestartGiveUpTimer);
        r.at["played.StartXCache"] = SlotReal(world, StartXCache);
        r.at["played.StartYCache"] = SlotReal(world, StartYCache);
        r.at["played.WorldSpeed"] = GlobalReal(WorldSpeed);
        const int32_t ch = SlotInt(world, GameVar::ch);
        CInstance* character = Instance_FindById(ch);
        r.at["played.ch.isCharacter"] = character && character->objectIndex == GameObject::Character;
        if (character) r.at["played.ch.x"] = character->x, r.at["played.ch.y"] = character->y;
        r.at["played.follower.x"] = XOf(r.follower);
        r.at["played.parked.x"] = XOf(r.parked);
        r.at["played.firstWorldGone"] = !Instance_Exists(world, world, int32_t(r.firstWorld));
        r.at["played.Worlds"] = Instance_Number(world, world, GameObject::World);
    }
    if (r.secondStartedAt >= 0 && frame == r.secondStartedAt + 12) {
        r.at["failsafe.parked.x"] = XOf(r.parked);
        r.at["failsafe.parked.y"] = Instance_FindById(r.parked) ? Instance_FindById(r.parked)->y : -1;
        r.at["failsafe.UsedFailSafe"] = SlotReal(world, UsedFailSafe);
        Run_RequestGameEnd();
    }
}

void Shoot(WorldRun& r, CInstance* camera) {
    if (!r.shoot) return;
    r.shoot = false;
    // The runtime keeps the files a game writes inside its save area.
    r.screenshot = GameBoot::SaveArea() + "/world_floor.actual.png";
    LocalValue name("world_floor.actual.png");
    BuiltinReference save = {"screen_save", -1};
    Builtin_FindFunction("screen_save", &save.id);
    CallBuiltin(camera, camera, save, name);
}

const WorldRun& RunOnce() {
    static WorldRun run = [] {
        WorldRun r;
        std::map<std::string, GameBoot::Action> after = WorldStandIns::Hooks(LayFloor);
        after["tsl_Object_World_Create_0"] = [&r](CInstance*) {
            ++r.creates;
            r.at["WorldWidth"] = GlobalReal(WorldWidth);
            r.at["RoomsWidth"] = GlobalReal(RoomsWidth);
            r.at["fresh.Wall_Data"] = ElementReal(Global(Wall_Data), 147, 0);
            r.at["fresh.Floor_Data"] = ElementReal(Global(Floor_Data), 0, 147);
        };
        after["tsl_Object_World_Step_0"] = [&r](CInstance* self) { WorldStep(r, self); };
        after["tsl_Object_Camera_Draw_73"] = [&r](CInstance* self) { Shoot(r, self); };
        r.at["exit"] = GameBoot::Run(after, 900, true);
        return r;
    }();
    return run;
}

std::vector<double> States(const WorldRun& r, double world) {
    std::vector<double> states;
    for (const auto& [id, s] : r.timeline)
        if (id == world && std::find(states.begin(), states.end(), s) == states.end()) states.push_back(s);
    return states;
}
int StepsIn(const WorldRun& r, double world, double state) {
    int n = 0;
    for (const auto& [id, s] : r.timeline) n += id == world && s == state;
    return n;
}

void BuildsTheBackdropFloorThroughItsStatesInOrder() {
    const WorldRun& r = RunOnce();
    ASSERT_GE(r.startedAt, 0) << "the backdrop floor never started";
    EXPECT_EQ(r.at.at("WorldWidth"), 148);
    EXPECT_EQ(r.at.at("RoomsWidth"), 9);
    EXPECT_EQ(r.at.at("fresh.Wall_Data"), 4);
    EXPECT_EQ(r.at.at("fresh.Floor_Data"), 14);
    // The state after each step: the states in order, with the path and
    // visibility passes taking 15 steps each at ten rows a step.
    EXPECT_EQ(States(r, r.firstWorld), std::vector<double>({-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(StepsIn(r, r.firstWorld, 6), 15);
    EXPECT_EQ(StepsIn(r, r.firstWorld, 7), 15);
    // The backdrop runs at full speed and keeps no start.
    EXPECT_EQ(r.at.at("backdrop.WorldSpeed"), 1);
    EXPECT_EQ(r.at.at("backdrop.StartXCache"), 0);
    EXPECT_EQ(r.at.at("Ripple"), 0.5);
    EXPECT_GT(r.at.at("Wave"), 0);
    EXPECT_LE(r.at.at("Wave"), 4);
    for (const char* block : {"00", "01", "10", "11"}) {
        EXPECT_EQ(r.at.at(std::string("surface") + block), 1) << block;
        EXPECT_EQ(r.at.at(std::string("update") + block), 0) << block;
    }
}

void WallVisibilityHidesOnlyRockEnclosedByShadowWalls() {
    const WorldRun& r = RunOnce();
    ASSERT_FALSE(r.visible.empty());
    const auto v = [&](int x, int y) { return r.visible[y][x]; };
    EXPECT_EQ(v(25, 5), 0);   // rock in rock
    EXPECT_EQ(v(12, 2), 1);   // rock between hard and castle walls
    EXPECT_EQ(v(22, 9), 1);   // rock beside a pipe
    EXPECT_EQ(v(1, 1), 1);    // hard wall beside rock
    EXPECT_EQ(v(0, 5), 1);    // rock beside a hard wall
    EXPECT_EQ(v(5, 4), 1);    // open cells
    EXPECT_EQ(r.at.at("visible.outerRing"), 0);
}

void LiquidCacheTakesTheSmallestLiquidCodeOfTheNeighbourhood() {
    const WorldRun& r = RunOnce();
    ASSERT_FALSE(r.water.empty());
    const auto w = [&](int x, int y) { return r.water[y][x]; };
    EXPECT_EQ(w(7, 4), 3);  // lava
    EXPECT_EQ(w(6, 4), 3);  // water beside lava shows lava
    EXPECT_EQ(w(8, 3), 3);  // dirt beside lava
    EXPECT_EQ(w(5, 4), 1);  // water
    EXPECT_EQ(w(4, 4), 1);  // dirt beside water
    EXPECT_EQ(w(5, 7), 2);  // puddle
    EXPECT_EQ(w(4, 6), 2);  // puddle before water
    EXPECT_EQ(w(7, 7), 4);  // mana water
    EXPECT_EQ(w(6, 8), 4);  // a grate shows mana water in its own cell
    EXPECT_EQ(w(5, 9), 0);  // beside the grate: nothing from it
    EXPECT_EQ(w(3, 3), 0);
}

void WallCachesFollowTheTilingRules() {
    const WorldRun& r = RunOnce();
    ASSERT_FALSE(r.xx.empty());
    struct Case {
        int x, y;
        double sprite, xx, yy, ul;
    };
    const Case cases[] = {
        {1, 1, GameSprite::hard_walls_spr, 1, 2, 0},    // top-left corner: right and down
        {25, 5, GameSprite::hard_cave_spr, 3, 3, 1},    // rock joined all round
        {13, 1, GameSprite::castle_walls_spr, 1, 2, 0}, // castle corner
        {12, 5, GameSprite::hard_walls_spr, 1, 1, 1},   // between a hard and a castle wall, hard wall up-left
        {11, 5, GameSprite::hard_walls_spr, 3, 0, 0},   // joined right and up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.cache[c.y][c.x], c.sprite) << c.x << "," << c.y;
        EXPECT_EQ(r.xx[c.y][c.x], c.xx) << c.x << "," << c.y;
        EXPECT_EQ(r.yy[c.y][c.x], c.yy) << c.x << "," << c.y;
        EXPECT_EQ(r.ul[c.y][c.x], c.ul) << c.x << "," << c.y;
    }
    // A view 360 pixels high: drawers for rows -1 to 23.
    std::vector<double> ys = r.drawerYs;
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 25u);
    EXPECT_EQ(ys.front(), -1);
    EXPECT_EQ(ys.back(), 23);
}

void CellQueriesAnswerForWhoAsks() {
    const WorldRun& r = RunOnce();
    const std::map<std::string, double> expected = {
        {"player.solid.lockedEdge", 1}, {"player.vision.lockedEdge", 0}, {"player.solid.unlocked", 0},
        {"npc.solid.lockedEdge", 0},    {"npc.vision.lockedEdge", 1},    {"spirit.solid.doorInRock", 0},
        {"npc.solid.doorInRock", 1},    {"skull.solid.locked", 1},       {"skull.vision.locked", 0},
        {"skull.solid.unlocked", 0},    {"highOnLedge.solid", 0},        {"lowOnLedge.solid", 1},
        {"door.solid.ledge", 1},        {"npc.vision.ledge", 1},         {"npc.solid.wall", 1},
        {"npc.vision.wall", 0},         {"npc.solid.x0", 0},             {"npc.vision.x0", 0},
        {"npc.solid.farEdge", 0},       {"npc.free.open", 1},            {"npc.free.besideWall", 0},
        {"npc.free.belowWall", 0}};
    for (const auto& [name, value] : expected) {
        ASSERT_EQ(r.queries.count(name), 1u) << name;
        EXPECT_EQ(r.queries.at(name).front(), value) << name;
    }
}

void DrawsTheHandMadeFloorAsTheCommittedReference() {
    const WorldRun& r = RunOnce();
    ASSERT_FALSE(r.screenshot.empty());
    const char* source = std::getenv("MARROWEN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string reference = std::string(source) + "/tests/game/references/world_floor.png";
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string actual = bytes(r.screenshot);
    ASSERT_FALSE(actual.empty());
    if (std::getenv("MARROWEN_UPDATE_REFERENCES")) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        std::ofstream(reference, std::ios::binary) << actual;
    }
    EXPECT_TRUE(actual == bytes(reference)) << "the frame differs from " << reference << "; see " << r.screenshot;
}

void CleanseReplacesTheWorldAndStartsAPlayedFloor() {
    const WorldRun& r = RunOnce();
    ASSERT_GE(r.secondStartedAt, 0) << "the played floor never started";
    EXPECT_EQ(r.creates, 2);
    EXPECT_EQ(r.at.at("played.firstWorldGone"), 1);
    EXPECT_EQ(r.at.at("played.Worlds"), 1);
    // One room on floor 3 of zone 0 is too few: ten layouts thrown away.
    EXPECT_EQ(r.at.at("played.RestartGiveUpTimer"), 10);
    EXPECT_EQ(r.at.at("played.StartXCache"), 896);
    EXPECT_EQ(r.at.at("played.StartYCache"), 1152);
    EXPECT_EQ(r.at.at("played.ch.isCharacter"), 1);
    EXPECT_EQ(r.at.at("played.ch.x"), 896);
    EXPECT_EQ(r.at.at("played.ch.y"), 1152);
    // The follower is brought along; the creature with AI 0 is left parked
    // until the failsafe fetches it.
    EXPECT_EQ(r.at.at("played.follower.x"), 896);
    EXPECT_EQ(r.at.at("played.parked.x"), 32);
    EXPECT_EQ(r.at.at("failsafe.parked.x"), 896);
    EXPECT_EQ(r.at.at("failsafe.parked.y"), 1152);
    EXPECT_EQ(r.at.at("failsafe.UsedFailSafe"), 1);
}
}  // namespace

// One boot of the game serves every check.
TEST(World, BuildsDrawsQueriesAndReplacesTheFloor) {
    {
        SCOPED_TRACE("BuildsTheBackdropFloorThroughItsStatesInOrder");
        BuildsTheBackdropFloorThroughItsStatesInOrder();
    }
    {
        SCOPED_TRACE("WallVisibilityHidesOnlyRockEnclosedByShadowWalls");
        WallVisibilityHidesOnlyRockEnclosedByShadowWalls();
    }
    {
        SCOPED_TRACE("LiquidCacheTakesTheSmallestLiquidCodeOfTheNeighbourhood");
        LiquidCacheTakesTheSmallestLiquidCodeOfTheNeighbourhood();
    }
    {
        SCOPED_TRACE("WallCachesFollowTheTilingRules");
        WallCachesFollowTheTilingRules();
    }
    {
        SCOPED_TRACE("CellQueriesAnswerForWhoAsks");
        CellQueriesAnswerForWhoAsks();
    }
    {
        SCOPED_TRACE("DrawsTheHandMadeFloorAsTheCommittedReference");
        DrawsTheHandMadeFloorAsTheCommittedReference();
    }
    {
        SCOPED_TRACE("CleanseReplacesTheWorldAndStartsAPlayedFloor");
        CleanseReplacesTheWorldAndStartsAPlayedFloor();
    }
}
