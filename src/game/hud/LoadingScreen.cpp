// The floor loading screen: while the world builds a floor, the cover over
// the whole view with a live map of the rooms the generators lay out, the
// floor's number, the build's stage and how much is done; once the floor is
// built and its wall rows stand, it fades out. Last of all the HUD copies the
// build's progress from the world for the next frame.
#include <cmath>
#include <string>

#include "game/GameCode.h"
#include "game/hud/HudDraw.h"
#include "vm/DirectCalls.h"

namespace HudDraw {
namespace {
constexpr int32_t COVER = 1;
constexpr int32_t ROWS_SHOWN = 25;  // wall-row drawers of a floor that can be shown
constexpr double DONE = 9;
constexpr const char* STAGES[] = {"Creating Spawn Room",     "Creating Rooms", "Shifting Rooms",
                                  "Creating Room Entrances", "Placing Rooms",  "Creating Paths",
                                  "Initilising Pathfinding", "Hiding Things",  "Placing Floor",
                                  "Spawning Player"};
constexpr int32_t TO_0 = 9, TO_1 = 10, TO_3 = 11;  // single connections: there is none for direction 2

bool Connected(CInstance* gen, int32_t k, CInstance* other) {
    LocalValue id(Element(Slot(gen, GameVar::Connection), 0, k));
    return Instance_Exists(gen, other, id.Int());
}

double TileOf(CInstance* gen, CInstance* other) {
    const bool c0 = Connected(gen, 0, other), c1 = Connected(gen, 1, other), c2 = Connected(gen, 2, other),
               c3 = Connected(gen, 3, other);
    SetSlotReal(gen, GameVar::Connections, c0 + c1 + c2 + c3);
    return MapTile(c0, c1, c2, c3);
}

void RoomMap(const Pen& pen) {
    using namespace GameVar;
    CInstance *s = pen.self, *o = pen.other;
    const double vx = pen.ViewX(), vy = pen.ViewY(), vw = pen.ViewW(), vh = pen.ViewH();
    for (WithLoop with(s, o, GameObject::RoomGen); with.Next();) {
        const double sep = SlotReal(s, Seperation);
        SetSlotReal(s, DrawX, vx + vw / 2 + GlobalReal(RoomsWidth) / 2 * sep - sep);
        SetSlotReal(s, DrawY, vy + vh / 2 + 48 - GlobalReal(RoomsHeight) / 2 * sep);
        SetBuiltinReal(s, BuiltinVar::sprite_index.id, GameSprite::room_gen_runes_spr);
        SetSlotReal(s, GameVar::index, 0);
        if (!Below(SlotReal(s, RoomNum), 0)) SetSlotReal(s, GameVar::index, TileOf(s, o));
        SetBuiltinReal(s, BuiltinVar::image_index.id, SlotReal(s, GameVar::index));
        SetBuiltinReal(s, BuiltinVar::image_alpha.id, 0);
        CInstance* gen = s;
        for (WithLoop hud(s, o, GameObject::HUD); hud.Next();)
            SetBuiltinReal(gen, BuiltinVar::image_alpha.id, SlotReal(s, LoadFadeIn));
        if (!Below(SlotReal(s, SpawnedChildren), 0)) continue;

        SetSlotReal(s, colour, DKGRAY);
        const double flipX = SlotReal(s, FlipX), flipY = SlotReal(s, FlipY);
        const double x = SlotReal(s, DrawX) - BuiltinReal(s, BuiltinVar::ystart.id) + 13 * flipY;
        const double y = SlotReal(s, DrawY) + BuiltinReal(s, BuiltinVar::xstart.id) + 13 * flipX;
        const double sprite = BuiltinReal(s, BuiltinVar::sprite_index.id), alpha = BuiltinReal(s, BuiltinVar::image_alpha.id);
        const Pen genPen{s, o};
        auto tile = [&](double frame) {
            genPen.SpriteExt(sprite, frame, x, y, 1 - 2 * flipY, 1 - 2 * flipX, SlotReal(s, colour), alpha);
        };
        tile(SlotReal(s, GameVar::index));
        if (SlotReal(s, GameVar::index) == 0) {
            if (Connected(s, 0, o)) tile(TO_0);
            if (Connected(s, 1, o)) tile(TO_1);
            if (Connected(s, 3, o)) tile(TO_3);
        }
    }
}
}  // namespace

int32_t MapTile(bool c0, bool c1, bool c2, bool c3) {
    switch (c0 + c1 + c2 + c3) {
        case 4: return 1;
        case 3: return c0 && c2 ? 2 : 3;
        case 2: return c1 && c3 ? 5 : (c1 || c3 ? 6 : 4);
        case 1: return c1 || c3 ? 8 : 7;
        default: return 0;
    }
}

bool LoadingScreen(const Pen& pen, Locals& locals) {
    using namespace GameVar;
    const double state = pen.Var(BuildState);
    locals.text = LocalValue("");
    for (int32_t stage = 0; stage <= 9; ++stage)
        if (std::fabs(state - stage) <= 1e-10) locals.text = LocalValue(STAGES[stage]);
    if (Above(state, DONE)) {
        locals.text = LocalValue("Done!");
        if (Instance_Number(pen.self, pen.other, GameObject::WorldAxisDrawer) >= ROWS_SHOWN)
            pen.Set(LoadFadeIn, pen.Var(LoadFadeIn) - 0.01);
    } else {
        pen.Set(LoadFadeIn, 1);
    }
    if (!Above(pen.Var(LoadFadeIn), 0)) {
        pen.Set(LoadFadeIn, 0);
        return true;
    }
    pen.Alpha(pen.Var(LoadFadeIn));
    pen.Sprite(GameSprite::border_spr, COVER, pen.ViewX(), pen.ViewY());
    RoomMap(pen);

    pen.Font(GameFont::Font);
    pen.Colour(WHITE);
    pen.VAlign(FA_MIDDLE);
    pen.HAlign(FA_CENTER);
    const double cx = pen.ViewX() + pen.ViewW() / 2, cy = pen.ViewY() + pen.ViewH() / 2;
    pen.Text(cx, cy - 16, "Loading Floor " + pen.Str(Global(Floor)) + "...");
    pen.Text(cx, cy, locals.text);
    const double done = pen.Var(BuildNum), of = pen.Var(BuildNumMax);
    if (Above(of, 0) && Above(done, 0)) {
        const LocalValue percent = CallBuiltin(pen.self, pen.other, Fn::round, done / of * 100);
        pen.Text(cx, cy + 16, pen.Str(percent) + "%");
    }
    pen.VAlign(FA_TOP);
    pen.HAlign(FA_LEFT);
    pen.Alpha(1);
    return true;
}

bool BuildProgressCopy(const Pen& pen, Locals&) {
    using namespace GameVar;
    CInstance *s = pen.self, *o = pen.other;
    for (WithLoop with(s, o, GameObject::World); with.Next();)
        for (int32_t slot : {BuildState, BuildNum, BuildNumMax}) SetSlot(o, slot, Slot(s, slot));
    return true;
}
}  // namespace HudDraw
