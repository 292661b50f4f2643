#include "FloorBuilder.h"

#include <cmath>
#include <map>

#include "WorldStandIns.h"
#include "game/GameBuiltins.h"
#include "game/GameResources.h"
#include "game/GameVariables.h"
#include "vm/DirectCalls.h"
#include "vm/BuiltinFunction.h"
#include "vm/GameApi.h"

namespace FloorBuilder {
namespace {
using namespace GameVar;

double Real(CInstance* self, int32_t slot) {
    return SlotReal(self, slot);
}
double At(CInstance* self, int32_t slot, int32_t d) {
    return ElementReal(Slot(self, slot), 0, d);
}
// A variable the instance's own (unwritten) create would have set: NaN when unset.
double Maybe(CInstance* self, int32_t slot) {
    RValue& v = Slot(self, slot);
    return Value_Kind(&v) == VALUE_REAL ? Value_ToReal(&v) : NAN;
}

std::vector<Room> Rooms(CInstance* world) {
    std::vector<Room> rooms;
    CInstance *s = world, *o = world;
    for (WithLoop with(s, o, GameObject::RoomGen); with.Next();) {
        Room r{s->id,
               s->x,
               s->y,
               s->xstart,
               s->ystart,
               Real(s, RoomNum),
               Real(s, RoomPathMax),
               Real(s, ZoneType),
               Real(s, Tier),
               Real(s, WillSpawnKey),
               Real(s, RequiresIronKey),
               Real(s, RoomSprite),
               Real(s, RoomIndex),
               Real(s, FlipX),
               Real(s, FlipY),
               Real(s, PlacedRoom),
               Real(s, PlacedPaths),
               Real(s, Positions),
               Maybe(s, StartX),
               Maybe(s, StartY),
               Real(s, hasChildren),
               {},
               {},
               {}};
        for (int32_t d = 0; d < 4; ++d) {
            r.connection[d] = At(s, Connection, d);
            r.entranceX[d] = At(s, EntranceX, d);
            r.entranceY[d] = At(s, EntranceY, d);
        }
        rooms.push_back(r);
    }
    return rooms;
}

void Grid(int32_t grid, int32_t w, int32_t h, std::vector<int16_t>& out) {
    out.resize(size_t(w) * h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            out[size_t(x) * h + y] = static_cast<int16_t>(ElementReal(Global(grid), x, y));
}

void Contents(CInstance* world, BuiltFloor& f) {
    f.width = static_cast<int32_t>(GlobalReal(WorldWidth));
    f.height = static_cast<int32_t>(GlobalReal(WorldHeight));
    Grid(World_Data, f.width, f.height, f.world);
    Grid(Wall_Data, f.width, f.height, f.wall);
    Grid(Floor_Data, f.width, f.height, f.floor);
    const int32_t kept[] = {GameObject::Door,       GameObject::Lever,     GameObject::Stairs,
                            GameObject::StairsDown, GameObject::ItemObject, GameObject::Character,
                            GameObject::Chest,      GameObject::FreeChest, GameObject::Coin};
    for (int32_t object : kept) {
        CInstance *s = world, *o = world;
        for (WithLoop with(s, o, object); with.Next();) {
            if (s->objectIndex != object && object != GameObject::Stairs && object != GameObject::Character)
                continue;
            Thing t{s->objectIndex, s->x, s->y, Maybe(s, LockRank), Maybe(s, Unlocked), Maybe(s, LeverNum),
                    Maybe(s, ItemID), ""};
            RValue& id = Slot(s, RoomID);
            if (Value_Kind(&id) == VALUE_STRING) t.roomId = Value_GetStringText(&id);
            f.things.push_back(t);
        }
    }
}

void Regenerate(CInstance* world, const Layout& layout) {
    CInstance *s = world, *o = world;
    // Everything the floor made goes with it, as the World's cleanse would.
    for (int32_t object : {GameObject::RoomGen, GameObject::Door, GameObject::Lever, GameObject::Stairs,
                           GameObject::StairsDown, GameObject::ItemObject, GameObject::Character, GameObject::Chest,
                           GameObject::FreeChest, GameObject::Coin, GameObject::Furniture, GameObject::Lamp,
                           GameObject::Torch, GameObject::Debris, GameObject::Chair})
        for (WithLoop with(s, o, object); with.Next();) Instance_DestroyArgs(s, o, 0, nullptr);
    SetGlobal(NextZone, layout.zone);
    SetGlobal(ZoneSwitch, layout.zoneSwitch);
    SetGlobal(Floor, layout.floor);
    const int32_t w = static_cast<int32_t>(GlobalReal(WorldWidth)), h = static_cast<int32_t>(GlobalReal(WorldHeight));
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            // The rock the World's create leaves.
            SetElement(Global(World_Data), x, y, 2.0);
            SetElement(Global(Wall_Data), x, y, 4.0);
            SetElement(Global(Floor_Data), x, y, 14.0);
        }
    SetSlotReal(world, RoomCount, -1);
    SetSlotReal(world, RoomFinishTimer, 0);
    SetSlotReal(world, RestartGiveUpTimer, 0);
    SetSlotReal(world, BuildState, 0);
    CallBuiltin(world, world, Fn::random_set_seed, double(layout.seed));
}
}  // namespace

std::vector<BuiltFloor> BuildFloors(const std::vector<Layout>& layouts, bool drawn, bool contents,
                                    BuiltFloor* backdrop, const std::map<std::string, GameBoot::Action>& extra) {
    std::vector<BuiltFloor> floors;
    size_t next = 0;
    int32_t startedAt = 0;
    std::map<std::string, GameBoot::Action> after = extra;
    const GameBoot::Action extraWorldStep = after["tsl_Object_World_Step_0"];
    bool quiet = false;
    after["tsl_Object_World_Step_0"] = [&](CInstance* world) {
        if (extraWorldStep) extraWorldStep(world);
        // Nothing here looks at the frames: no draw events, so a drawn run
        // spends its time on the floors (the templates are still read through
        // surfaces from the steps).
        if (!quiet) {
            BuiltinReference off = {"draw_enable_drawevent", -1};
            Builtin_FindFunction(off.name, &off.id);
            CallBuiltin(world, world, off, 0.0);
            quiet = true;
        }
        if (std::fabs(Real(world, BuildState) - 6) > 1e-9) return;
        BuiltFloor f{next == 0 ? Layout{0, 0, 0, 1} : layouts[next - 1], Rooms(world), GlobalReal(RoomsWidth),
                     GlobalReal(RoomsHeight)};
        f.frames = GameBoot::Frames() - startedAt;
        if (contents) Contents(world, f);
        if (next > 0)
            floors.push_back(std::move(f));
        else if (backdrop)
            *backdrop = std::move(f);
        if (next == layouts.size()) return Run_RequestGameEnd();
        startedAt = GameBoot::Frames();
        Regenerate(world, layouts[next++]);
    };
    // The creates of the creatures, furniture and doors are not written: the
    // creature set-up they would reach gives golems and enemies what their
    // level-ups read, and everything what the creature's begin step reads.
    auto chain = [&after](const char* routine, GameBoot::Action standIn) {
        after[routine] = [first = after[routine], standIn](CInstance* self) {
            if (first) first(self);
            standIn(self);
        };
    };
    chain("tsl_Object_Character_Create_0", WorldStandIns::SetUpAsEnemy);
    chain("tsl_Object_RoomGen_Step_0", WorldStandIns::SetUpUnsetCreatures);
    GameBoot::Run(after, 200000, drawn);
    return floors;
}

}  // namespace FloorBuilder
