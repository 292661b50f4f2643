// The spot readers: a key, a staircase, a chest, a lever or a group of
// enemies put on one spot drawn at random among the layer-0 pixels of a
// template frame that carry the reader's colour. Each makes the same double
// scan, column by column: the first counts the spots, one irandom picks a
// number, the second places the thing at the spot of that number. With no
// spot nothing is placed, whatever irandom(-1) gave. The block reader has
// already opened the spot cells.
#include <cmath>
#include <functional>

#include "game/GameBuiltins.h"
#include "game/GameCode.h"
#include "game/GameRandom.h"
#include "game/generation/TemplatePixels.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace {
using namespace GameVar;
using GameRandom::IRandom;
using TemplatePixels::Rgb;

struct Template {
    double x, y;
    bool flipX, flipY;
    double sprite, frame;
};
Template FrameOf(RValue** args) {
    return Template{Value_ToReal(args[0]), Value_ToReal(args[1]), Value_ToReal(args[2]) > 0.5,
            Value_ToReal(args[3]) > 0.5, Value_ToReal(args[4]), Value_ToReal(args[5])};
}

// One scan of layer 0, columns outer, rows inner, leaving each pixel in the
// caller's `colour`; `spot` receives the pixel corner (X, Y) of each cell
// whose colour is one of the reader's.
void Scan(CInstance* self, CInstance* other, const Template& f, std::initializer_list<double> colours,
          const std::function<void(double X, double Y)>& spot) {
    for (int32_t c = 0; c < TemplatePixels::ROOM_CELLS; ++c)
        for (int32_t r = 0; r < TemplatePixels::ROOM_CELLS; ++r) {
            const double colour = TemplatePixels::Read(self, other, f.sprite, f.frame, TemplatePixels::Mirror(c, f.flipX),
                                                       TemplatePixels::Mirror(r, f.flipY));
            SetSlotReal(self, GameVar::colour, colour);
            for (double wanted : colours)
                if (WorldGrid::Equals(colour, wanted)) {
                    spot(16 * (std::floor(f.x) + c), 16 * (std::floor(f.y) + r));
                    break;
                }
        }
}

int32_t Count(CInstance* self, CInstance* other, const Template& f, std::initializer_list<double> colours) {
    int32_t count = 0;
    Scan(self, other, f, colours, [&](double, double) { ++count; });
    return count;
}

// Counts, draws one spot, and calls `place` there; `other` spots go to `rest`.
void PickOne(CInstance* self, CInstance* other, const Template& f, double colour,
             const std::function<void(double X, double Y)>& place,
             const std::function<void(double X, double Y)>& rest = nullptr) {
    const int32_t count = Count(self, other, f, {colour});
    const double pick = IRandom(count - 1);
    int32_t n = 0;
    Scan(self, other, f, {colour}, [&](double X, double Y) {
        if (n == pick)
            place(X, Y);
        else if (rest)
            rest(X, Y);
        ++n;
    });
}

CInstance* Create(double x, double y, int32_t object) {
    return Instance_FindById(Instance_CreateId(float(x), float(y), object));
}
}  // namespace

// (x, y, flip x, flip y, sprite, frame, key tier)
RValue* tsl_Script_LoadPNGKeys(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LoadPNGKeys", 1);
    ScriptResult_Begin(result);
    const double tier = Value_ToReal(args[6]);
    PickOne(self, other, FrameOf(args), Rgb(128, 128, 128), [&](double X, double Y) {
        for (int32_t t = 0; t < 4; ++t)
            if (WorldGrid::Equals(tier, t)) CallScript(self, other, GameScript::CreateItem, 5.0 + t, 1.0, X + 8, Y + 8);
    });
    return result;
}

// (x, y, flip x, flip y, sprite, frame, stairs sprite, zone led to)
RValue* tsl_Script_LoadPNGStairs(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LoadPNGStairs", 1);
    ScriptResult_Begin(result);
    PickOne(self, other, FrameOf(args), Rgb(150, 0, 200), [&](double X, double Y) {
        if (CInstance* stairs = Create(X, Y, GameObject::Stairs)) {
            SetSlot(stairs, LeadToZone, *args[7]);
            SetBuiltinReal(stairs, BuiltinVar::sprite_index.id, Value_ToReal(args[6]));
        }
    });
    return result;
}

// (x, y, flip x, flip y, sprite, frame, tier, zone type): one chest, and
// clutter on about half the other chest spots outside the castle.
RValue* tsl_Script_LoadPNGChest(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LoadPNGChest", 1);
    ScriptResult_Begin(result);
    const double tier = Value_ToReal(args[6]);
    const bool castle = WorldGrid::Equals(Value_ToReal(args[7]), 7);
    PickOne(
        self, other, FrameOf(args), Rgb(200, 255, 60),
        [&](double X, double Y) {
            if (IRandom(1) == 1 || tier >= 3 - g_MathEpsilon) {
                if (CInstance* chest = Create(X + 8, Y + 15, GameObject::FreeChest)) SetSlotReal(chest, LockRank, tier);
            } else if (CInstance* chest = Create(X + 8, Y + 15, GameObject::Chest)) {
                SetSlotReal(chest, LockRank, tier + 1);
            }
        },
        [&](double X, double Y) {
            if (castle || !(IRandom(1) > 0)) return;
            using namespace GameObject;
            Create(X + 8, Y + 8,
                   static_cast<int32_t>(GameRandom::Choose({Crate, Jar, Debris, Barrel, Lamp})));
        });
    return result;
}

// (x, y, flip x, flip y, sprite, frame, unused, room id)
RValue* tsl_Script_LoadPNGLever(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LoadPNGLever", 1);
    ScriptResult_Begin(result);
    PickOne(self, other, FrameOf(args), Rgb(150, 0, 200), [&](double X, double Y) {
        if (CInstance* lever = Create(X, Y, GameObject::Lever)) SetSlot(lever, RoomID, *args[7]);
    });
    return result;
}

// (x, y, flip x, flip y, sprite, frame, tier): 1 + tier + irandom(tier)
// enemies, each on a spot drawn afresh (two may share one).
RValue* tsl_Script_LoadPNGEnemies(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_LoadPNGEnemies", 1);
    ScriptResult_Begin(result);
    const Template f = FrameOf(args);
    const double tier = Value_ToReal(args[6]);
    const std::initializer_list<double> spots = {Rgb(128, 128, 128), Rgb(64, 64, 64)};
    const int32_t count = Count(self, other, f, spots);
    const double times = 1 + tier + IRandom(tier);
    for (double k = 0; k < times; ++k) {
        SetSlotReal(self, enemies, 0);
        SetSlotReal(self, enemy, IRandom(count - 1));
        Scan(self, other, f, spots, [&](double X, double Y) {
            if (WorldGrid::Equals(Slot(self, enemy), SlotReal(self, enemies)))
                CallScript(self, other, GameScript::GenerateEnemy, X + 8, Y + 8, tier, Slot(g_GlobalObject, Floor),
                           0.0);
            SetSlotReal(self, enemies, SlotReal(self, enemies) + 1);
        });
    }
    return result;
}
