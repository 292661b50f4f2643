// The two covers of the menu: the loading screen, held opaque while the game
// preloads, caches, connects or builds the menu's floor and faded out with
// the overlay once enough wall rows exist; and the run-start fade, which
// brings the cover up over 50 frames and then starts the run.
#include <algorithm>
#include <string>

#include "game/GameCode.h"
#include "game/menu/MenuDraw.h"
#include "vm/DirectCalls.h"

namespace MenuDraw {
namespace {
constexpr double RACES_TO_CACHE = 33;
constexpr int32_t ROWS_SHOWN = 25;  // wall-row drawers of a floor the menu can stand on
constexpr double COVER = 1;         // border_spr frame
constexpr double FADE_TO_START_STEP = 2, FADE_TO_START_END = 100;

std::string WithPercent(const Pen& pen, const char* text, double fraction) {
    LocalValue percent = CallScript(pen.self, pen.other, GameScript::Percent, fraction);
    const char* p = Value_GetStringText(&percent);
    return std::string(text) + (p ? p : "");
}

std::string StatusText(const Pen& pen) {
    using namespace GameVar;
    std::string status;
    bool found = false;
    CInstance *s = pen.self, *o = pen.other;
    CInstance* menu = pen.self;
    for (WithLoop with(s, o, GameObject::World); with.Next();) {
        for (int32_t slot : {BuildState, BuildNum, BuildNumMax}) SetSlot(menu, slot, Slot(s, slot));
        found = true;
    }
    if (found) return Above(SlotReal(menu, BuildState), 9) ? "Done!" : "Building Menu Room";
    for (WithLoop with(s, o, GameObject::DataInitialiser); with.Next();) {
        if (Below(SlotReal(s, RoomLoadProgress), SlotReal(s, RoomTypes)))
            status = WithPercent(pen, "Preloading room data ", SlotReal(s, RoomLoadProgress) / SlotReal(s, RoomTypes));
        else if (Below(SlotReal(s, RaceCacheCounter), RACES_TO_CACHE))
            status = WithPercent(pen, "Caching race sprites ", SlotReal(s, RaceCacheCounter) / RACES_TO_CACHE);
    }
    if (!(GlobalReal(SteamOnline) > 0.5)) status = "Connecting to Steam";
    return status;
}
}  // namespace

void LoadingAndRunStart(const Pen& pen) {
    using namespace GameVar;
    const std::string status = StatusText(pen);
    if (Instance_Number(pen.self, pen.other, GameObject::WorldAxisDrawer) < ROWS_SHOWN) pen.Set(FadeIn, 2);

    if (Above(pen.Var(FadeIn), 1)) {
        pen.Alpha(std::max(pen.Var(FadeIn) - 1, 0.0));
        pen.Sprite(GameSprite::border_spr, COVER, pen.ViewX(), pen.ViewY());
        pen.Font(GameFont::Font);
        pen.Colour(WHITE);
        pen.VAlign(FA_MIDDLE);
        pen.HAlign(FA_CENTER);
        const double cx = pen.ViewX() + pen.ViewW() / 2, cy = pen.ViewY() + pen.ViewH() / 2;
        pen.Text(cx, cy - 8, "Loading...");
        pen.Text(cx, cy + 8, status.c_str());
        pen.VAlign(FA_TOP);
        pen.HAlign(FA_LEFT);
        pen.Alpha(1);
    }

    if (Above(pen.Var(FadeToStart), 0)) {
        pen.Set(FadeToStart, pen.Var(FadeToStart) + FADE_TO_START_STEP);
        // The run starts here; the Menu is destroyed and the event ends its frame.
        if (Above(pen.Var(FadeToStart), FADE_TO_START_END)) CallScript(pen.self, pen.other, GameScript::GameStart);
        pen.Alpha(pen.Var(FadeToStart) / FADE_TO_START_END);
        pen.Sprite(GameSprite::border_spr, COVER, pen.ViewX(), pen.ViewY());
        pen.Alpha(1);
    }
}
}  // namespace MenuDraw
