// The World's Step event: the floor's build state machine, the floor start,
// the failsafe and the per-step upkeep; and Alarm 0, the failsafe itself.
//
// The event is a chain of blocks guarded by BuildState, from the running
// floor (above 9) down to the fresh World (-1), then the upkeep. Every block
// moves the state upwards, so a state entered in a step is first acted on in
// the next one; a block that "ends the event" skips the blocks below it and
// the upkeep. Whole-grid passes are cut into ten rows a step.
#include <cmath>
#include <string>

#include "game/GameCode.h"
#include "game/ui/GameSpeed.h"
#include "game/world/WallCodes.h"
#include "game/world/WorldGrid.h"
#include "game/world/WorldText.h"
#include "vm/DirectCalls.h"
#include "vm/Services.h"

namespace {
using namespace GameVar;
using WorldGrid::At;
using WorldGrid::Equals;
using WorldGrid::Put;

constexpr int32_t ROWS_PER_STEP = 10;
constexpr int32_t PIPE_BUILDERS = 10;
using WorldGrid::FLOOR_SURFACE_SIZE;
constexpr int32_t FLOOR_REPAINT_STEPS = 5;
constexpr int32_t FAILSAFE_STEPS = 10;
constexpr double PARKED_X = 64;  // the player's side waits at (32, 32) while a floor is built
constexpr int32_t MAX_ROOMS = 40, MIN_ROOMS = 5, MAX_LAYOUTS = 10;

double Real(CInstance* self, int32_t slot) { return SlotReal(self, slot); }
void Set(CInstance* self, int32_t slot, double v) { SetSlotReal(self, slot, v); }
bool Flag(const RValue& v) { return WorldGrid::Equals(v, 1) || (Value_Kind(&v) == VALUE_REAL && v.real > 0.5); }

// script_exists for a value of Class_Data: a number naming a script.
bool ScriptExists(const RValue& v) {
    const uint32_t kind = Value_Kind(&v);
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64) return false;
    int32_t code = -1;
    return g_RunnerServices.scriptGetCode &&
           g_RunnerServices.scriptGetCode(Value_ToInt32(const_cast<RValue*>(&v)), &code);
}

// The start of the floor in pixels: the centre cell of the first seeded room,
// else the last way down in instance order, else, with several, one of them
// drawn at random (later ones favoured).
void StartPosition(CInstance* self, CInstance* other, double& sx, double& sy) {
    sx = (16 * std::floor(GlobalReal(RoomsWidth) / 3) + 8) * WorldGrid::CELL;
    sy = (16 * std::floor((GlobalReal(RoomsHeight) - 1) / 2) + 8) * WorldGrid::CELL;
    for (WithLoop with(self, other, GameObject::StairsDown); with.Next();) sx = self->x + 8, sy = self->y + 8;
    if (Instance_Number(self, other, GameObject::StairsDown) > 1)
        for (WithLoop with(self, other, GameObject::StairsDown); with.Next();)
            if (Math_IRandom(Instance_Number(self, other, GameObject::StairsDown) - 1) == 0)
                sx = self->x + 8, sy = self->y + 8;
}

void Announce(CInstance* self, CInstance* other, int32_t script, const std::string& text) {
    CallScript(self, other, script, text.c_str());
}

// ---------------------------------------------------------------- states
bool BuildNotHeld(CInstance* self) { return !(Real(self, CleanseWorld) > 0.5) && !(Real(self, FirstCleanse) > 0.5); }

void SeedFirstRoom(CInstance* self, CInstance* other) {
    Set(self, BuildNumMax, -1);
    const double rw = Real(self, RoomsWidth), rh = Real(self, RoomsHeight);
    const int32_t rg =
        Instance_CreateId(float(16 * std::floor(rw / 3)), float(16 * std::floor((rh - 1) / 2)), GameObject::RoomGen);
    Set(self, GameVar::rg, rg);
    CInstance* room = Instance_FindById(rg);
    if (room) SetSlot(room, ZoneType, Global(NextZone));
    const LocalValue icon(Element(Global(ZoneIconName), 0, static_cast<int32_t>(GlobalReal(NextZone))));
    SetGlobal(DiscordZoneName, icon);
    if (GlobalReal(PlayerRace) < 0) {
        if (room) SetSlotReal(room, RoomPathMax, 2);
    } else if (!(Real(self, GaveTip) > 0.5)) {
        const LocalValue tip = CallScript(self, other, GameScript::RandomTip);
        Announce(self, other, GameScript::InstantAnouncement, "Tip: " + WorldText_Of(self, other, tip));
        Set(self, GaveTip, 1);
    }
    Set(self, BuildState, 1);
}

// Returns true when the event ends.
bool JudgeRooms(CInstance* self, CInstance* other) {
    Set(self, BuildNumMax, -1);
    const int32_t n = Instance_Number(self, other, GameObject::RoomGen);
    if (!Equals(n, Real(self, RoomCount))) {
        Set(self, RoomCount, n);
        Set(self, RoomFinishTimer, 10);
    }
    if (Real(self, RoomFinishTimer) > 0) {
        Set(self, RoomFinishTimer, Real(self, RoomFinishTimer) - 1);
        return false;
    }
    const double zone = GlobalReal(NextZone);
    if ((n <= MAX_ROOMS && n > MIN_ROOMS) || Equals(zone, 1) || Equals(zone, 2) || Equals(zone, 7) ||
        Equals(GlobalReal(Floor), 1)) {
        Set(self, BuildState, 2);
    } else if (Real(self, RestartGiveUpTimer) < MAX_LAYOUTS) {
        for (WithLoop with(self, other, GameObject::RoomGen); with.Next();) Instance_DestroyArgs(self, other, 0, nullptr);
        Set(self, BuildState, 0);
        WorldText_Show(self, other, {"Too many or too little rooms, regenerating."});
        Set(self, RestartGiveUpTimer, Real(self, RestartGiveUpTimer) + 1);
    } else {
        Set(self, BuildState, 2);
        WorldText_Show(self, other, {"Too many or too little rooms, but giving up casuse this is taking too long."});
    }
    return true;
}

void ShiftRooms(CInstance* self, CInstance* other) {
    Set(self, BuildNumMax, -1);
    for (WithLoop with(self, other, GameObject::RoomGen); with.Next();) {
        self->SetPosition(self->x + 2, self->y + 2);
        if (Equals(Slot(self, RoomNum), -1)) {
            // The view centred on the top-left pixel of the room's centre cell.
            WorldGrid::SetView(self, BuiltinVar::view_xview,
                               (self->x + 6) * 16 - WorldGrid::ViewReal(self, BuiltinVar::view_wview) / 2);
            WorldGrid::SetView(self, BuiltinVar::view_yview,
                               (self->y + 6) * 16 - WorldGrid::ViewReal(self, BuiltinVar::view_hview) / 2);
        }
    }
    Set(self, BuildState, 3);
}

bool WaitForPlacedRooms(CInstance* self, CInstance* other) {
    Set(self, BuildNumMax, -1);
    for (WithLoop with(self, other, GameObject::RoomGen); with.Next();)
        if (!Flag(Slot(self, FoundOffset))) return false;
    Set(self, BuildState, 4);
    Set(self, BuildNum, -1);
    return true;
}

bool FillRooms(CInstance* self, CInstance* other) {
    Set(self, BuildNumMax, Instance_Number(self, other, GameObject::RoomGen));
    Set(self, BuildNum, Real(self, BuildNum) + 1);
    if (Real(self, BuildNum) < Real(self, BuildNumMax)) return false;
    Set(self, BuildState, 5);
    Set(self, BuildNum, 0);
    return true;
}

// One row of the path grids: rock and lava block the floor's grid; the
// danger grid leaves lava and the ledges of types 21 and 22 open, so a
// creature caught there can still find a way out.
void PathRow(CInstance* self, CInstance* other, int32_t y) {
    const double width = GlobalReal(WorldWidth);
    for (int32_t x = 0; x < width; ++x) {
        const double floorType = At(Floor_Data, x, y);
        if (!(At(World_Data, x, y) > 0 || Equals(floorType, 0))) continue;
        CallBuiltin(self, other, Fn::mp_grid_add_cell, Slot(self, WorldPath), x, y);
        if (!Equals(floorType, 0) && !Equals(floorType, 21) && !Equals(floorType, 22))
            CallBuiltin(self, other, Fn::mp_grid_add_cell, Slot(self, WorldDangerPath), x, y);
    }
}

// One row of wall visibility: a wall is visible when one of its eight
// neighbours is not a shadow wall; a cell without wall always is.
void VisibilityRow(int32_t y) {
    static const int32_t NEIGHBOURS[8][2] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const double width = GlobalReal(WorldWidth);
    for (int32_t x = 1; x < width - 1; ++x) {
        if (!(At(Wall_Data, x, y) > 0)) {
            Put(Wall_Visible, x, y, 1);
            continue;
        }
        for (const auto& d : NEIGHBOURS)
            if (!WallCodes_IsShadow(Element(Global(Wall_Data), x + d[0], y + d[1]))) {
                Put(Wall_Visible, x, y, 1);
                break;
            }
    }
}

// States 6 and 7: ten rows a step, each pass testing the state again.
bool RowPasses(CInstance* self, CInstance* other, int32_t state) {
    for (int32_t pass = 0; pass < ROWS_PER_STEP && Equals(Real(self, BuildState), state); ++pass) {
        const double bound = state == 6 ? GlobalReal(WorldHeight) : GlobalReal(WorldHeight) - 1;
        Set(self, BuildNumMax, bound);
        const double row = Real(self, BuildNum);
        if (row >= bound) {
            Set(self, BuildState, state + 1);
            Set(self, BuildNum, state == 6 ? 1 : -1);
            return true;
        }
        if (state == 6)
            PathRow(self, other, static_cast<int32_t>(row));
        else
            VisibilityRow(static_cast<int32_t>(row));
        Set(self, BuildNum, row + 1);
    }
    return false;
}

// Patches of smooth stone turn rough, and now and then a rough cell of a
// patch becomes water.
void VaryFloor(CInstance* self) {
    const double width = GlobalReal(WorldWidth), height = GlobalReal(WorldHeight);
    for (int32_t x = 1; x < width - 8; ++x)
        for (int32_t y = 1; y < height - 8; ++y) {
            if (Math_IRandom(5) != 0) continue;
            Set(self, w, Math_IRandom(2) + 1);
            Set(self, h, Math_IRandom(2) + 1);
            for (int32_t i = 0; i < Real(self, w); ++i)
                for (int32_t j = 0; j < Real(self, h); ++j) {
                    const bool open = Equals(At(Wall_Data, x + i, y + j), 0);
                    if (Equals(At(Floor_Data, x + i, y + j), 14) && open) Put(Floor_Data, x + i, y + j, 13);
                    if (Math_IRandom(100) == 0 && open && Equals(At(Floor_Data, x + i, y + j), 13))
                        Put(Floor_Data, x + i, y + j, 3);
                }
        }
}

void SeedPipeBuilders(CInstance* self) {
    const double width = GlobalReal(WorldWidth), height = GlobalReal(WorldHeight);
    for (int32_t k = 0; k < PIPE_BUILDERS; ++k) {
        CInstance* pipe = Instance_FindById(Instance_CreateId(0, 0, GameObject::PipeBuilder));
        const int32_t direction = Math_IRandom(3);
        double x = 0, y = 0;
        switch (direction) {
            case 0: x = 0, y = Math_IRandom(static_cast<int32_t>(height)); break;
            case 1: x = Math_IRandom(static_cast<int32_t>(width)), y = height - 1; break;
            case 2: x = width - 1, y = Math_IRandom(static_cast<int32_t>(height)); break;
            default: x = Math_IRandom(static_cast<int32_t>(width)), y = 0; break;
        }
        if (!pipe) continue;
        SetSlotReal(pipe, PrimaryDirection, direction);
        pipe->SetPosition(float(std::floor(x / 2) * 2), float(std::floor(y / 2) * 2));
    }
    (void)self;
}

bool VaryAndLayPipes(CInstance* self, CInstance* other) {
    if (Equals(Real(self, BuildNum), -1)) {
        VaryFloor(self);
        CallScript(self, other, GameScript::ResetShadowSurfaces);
        Set(self, BuildNum, 0);
        SeedPipeBuilders(self);
        return true;
    }
    if (!Instance_Exists(self, other, GameObject::PipeBuilder)) {
        Set(self, BuildNum, 0);
        Set(self, BuildState, 9);
    }
    return true;
}

// ---------------------------------------------------------------- floor start
void StartFloor(CInstance* self, CInstance* other) {
    Set(self, BuildNumMax, -1);
    Instance_CreateId(0, 0, GameObject::TimeControl);
    double sx, sy;
    StartPosition(self, other, sx, sy);
    Instance_CreateId(float(sx), float(sy), GameObject::Peddler);

    bool found = false;
    for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
        if (!Equals(Slot(self, Team), 0) || Equals(Slot(self, AI), 0)) continue;
        self->SetPosition(float(sx), float(sy));
        if (Equals(Slot(self, AI), 1)) {
            found = true;
            CallScript(self, other, GameScript::UpdateDiscordStatus, self->id);
        } else {
            CallScript(self, other, GameScript::LevelUp, self->id);
        }
    }

    if (!Instance_Exists(self, other, GameObject::Menu) && GlobalReal(PlayerRace) >= 0) {
        if (!found) {
            const int32_t ch = Instance_CreateId(float(sx), float(sy), GameObject::Character);
            Set(self, GameVar::ch, ch);
            if (CInstance* character = Instance_FindById(ch)) SetSlotReal(character, Team, 0);
            const double race = GlobalReal(PlayerRace), cls = GlobalReal(PlayerClass);
            if (race > 0) {
                LocalValue script(Element(Global(Class_Data), 3, static_cast<int32_t>(race)));
                if (ScriptExists(script)) CallScript(self, other, script.Int(), ch, race);
            }
            CallScript(self, other, GameScript::SetUp_Player, ch);
            if (cls > 0) {
                LocalValue script(Element(Global(Class_Data), 3, static_cast<int32_t>(cls)));
                if (ScriptExists(script)) CallScript(self, other, script.Int(), ch);
            }
            CallScript(self, other, GameScript::UpdateDiscordStatus, ch);
        }
        Set(self, StartXCache, sx);
        Set(self, StartYCache, sy);
        Announce(self, other, GameScript::CreateAnouncement,
                 "Welcome to floor " + WorldText_Of(self, other, Global(Floor)) + "!");
        const LocalValue music = CallScript(self, other, GameScript::GetMusicFromZone, Global(NextZone));
        CallScript(self, other, GameScript::SwitchMusic, music);
    } else {
        SetGlobal(WorldSpeed, 1);
    }

    for (int32_t surface : {WaterSurface, LavaSurface, PuddleSurface})
        if (WorldGrid::SurfaceExists(self, other, Slot(self, surface)))
            CallBuiltin(self, other, Fn::surface_free, Slot(self, surface));
    if (!Instance_Exists(self, other, GameObject::WorldAxisDrawer)) Instance_CreateId(0, 0, GameObject::WorldAxisDrawer);

    const LocalValue rooms(Instance_Number(self, other, GameObject::RoomGen));
    const LocalValue instances(Instance_Number(self, other, TARGET_ALL));
    WorldText_Show(self, other, {"generated world, rooms:", WorldText_Of(self, other, rooms)});
    WorldText_Show(self, other, {"instances:", WorldText_Of(self, other, instances)});
    Set(self, BuildState, 10);
}

// ---------------------------------------------------------------- upkeep
// Every floor block keeps a surface; a block whose surface was (re)made is
// counted down over the following steps, one a step, and painted once when
// its countdown runs out.
void KeepFloorSurfaces(CInstance* self, CInstance* other) {
    const double columns = Real(self, FloorSurfacesWidth), rows = Real(self, FloorSurfacesHeight);
    for (int32_t a = 0; a < columns; ++a)
        for (int32_t b = 0; b < rows; ++b) {
            RValue& update = ElementForWrite(Slot(self, FloorUpdate), a, b);
            if (!WorldGrid::SurfaceExists(self, other, Element(Slot(self, FloorSurface), a, b))) {
                const LocalValue surface =
                    CallBuiltin(self, other, Fn::surface_create, FLOOR_SURFACE_SIZE, FLOOR_SURFACE_SIZE);
                SetElement(Slot(self, FloorSurface), a, b, surface);
                SetElement(Slot(self, FloorUpdate), a, b, FLOOR_REPAINT_STEPS);
            } else if (Value_ToReal(&update) > 0) {
                const double left = Value_ToReal(&update) - 1;
                SetElement(Slot(self, FloorUpdate), a, b, left);
                if (left <= 0) {
                    const LocalValue surface(Element(Slot(self, FloorSurface), a, b));
                    RValue result = Value_Real(0);
                    LocalValue column(a), row(b), id(surface);
                    RValue* args[3] = {&column, &row, &id};
                    tsl_Script_UpdateFloor(self, other, &result, 3, args);
                    Value_Release(&result);
                }
            }
        }
}

void Upkeep(CInstance* self, CInstance* other) {
    Set(self, Ripple, 0.5);
    Set(self, Wave, Real(self, Wave) - 0.1 * GameSpeed_Get(self, other));
    if (Real(self, Wave) <= 0) Set(self, Wave, Real(self, Wave) + 4);
    if (Real(self, BuildState) >= 9) KeepFloorSurfaces(self, other);
}
}  // namespace

void tsl_Object_World_Step_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_World_Step_0", 1);
    const auto state = [self](int32_t n) { return Equals(SlotReal(self, BuildState), n); };
    if (Real(self, BuildState) > 9 && Equals(Real(self, UsedFailSafe), 0)) {
        Action_SetAlarm(self, FAILSAFE_STEPS, 0);
        Set(self, UsedFailSafe, 1);
    }
    trace.SetLine(2);
    if (state(9)) StartFloor(self, other);
    trace.SetLine(3);
    if (state(8) && VaryAndLayPipes(self, other)) return;
    if (state(7) && RowPasses(self, other, 7)) return;
    if (state(6) && RowPasses(self, other, 6)) return;
    trace.SetLine(4);
    if (state(5)) {
        Set(self, BuildNumMax, -1);
        Set(self, BuildState, 6);
        return;
    }
    if (state(4) && FillRooms(self, other)) return;
    if (state(3) && WaitForPlacedRooms(self, other)) return;
    if (state(2)) {
        ShiftRooms(self, other);
        return;
    }
    if (state(1) && JudgeRooms(self, other)) return;
    trace.SetLine(5);
    if (state(0) && BuildNotHeld(self)) {
        SeedFirstRoom(self, other);
        return;
    }
    if (state(-1) && BuildNotHeld(self)) {
        Set(self, BuildState, 0);
        return;
    }
    trace.SetLine(6);
    Upkeep(self, other);
}

// The failsafe: ten steps after the floor started, the player's side still
// parked by the floor change is brought to the start.
void tsl_Object_World_Alarm_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_World_Alarm_0", 1);
    double sx, sy;
    StartPosition(self, other, sx, sy);
    trace.SetLine(2);
    for (WithLoop with(self, other, GameObject::Soul); with.Next();) {
        if (!Equals(Slot(self, Team), 0) || !(self->x < PARKED_X)) continue;
        self->SetPosition(float(sx), float(sy));
        if (Equals(Slot(self, AI), 1))
            CallScript(self, other, GameScript::CreateAnouncement,
                       "Failsafe used, please contact Larkspire if you're see this after a new update.");
        else
            CallScript(self, other, GameScript::LevelUp, self->id);
    }
}
