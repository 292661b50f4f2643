// Character creation's two grids and the Random block: one pass over the race
// and class table lays out race cells (three columns, scrolled by rows,
// portraits, locks and prices, chosen while the button is held over them) and
// class cells (two columns, icons at double size, chosen on the press),
// interleaved in id order. Every cell answers the mouse whatever the picker's
// opacity. The section ends with the screen border over the whole view.
#include <cmath>

#include "game/GameCode.h"
#include "game/classes/ClassTable.h"
#include "game/menu/MenuDraw.h"
#include "game/world/WorldGrid.h"
#include "vm/DirectCalls.h"

namespace MenuDraw {
namespace {
constexpr int32_t ENTRY_COUNT = 101;  // ids 0 to 100, races and classes alike
constexpr double PITCH = 64;
constexpr double CELL_HIT = 56;
constexpr double PORTRAIT_FRAME = 16;
constexpr double PORTRAIT_SHADOW = Rgb(21, 21, 21);
// class_icon_holder_spr frames (0, the plain holder, is not drawn by the pickers)
constexpr double RACE_BACK = 3, CLASS_BACK = 4, LOCK = 5, LOCK_HELD = 6;

double Class(int32_t row, int32_t id) { return ElementReal(ClassData(), row, id); }

double NameColour(double highlight) { return highlight == 1 ? WHITE : highlight == 2 ? SILVER : GRAY; }

bool OverCell(const Pen& pen, double x0, double y0) {
    const double mx = pen.MouseX(), my = pen.MouseY();
    return mx > x0 && my > y0 && mx - CELL_HIT < x0 && my - CELL_HIT < y0;
}

void Name(const Pen& pen, int32_t id, double x, double y, double highlight) {
    pen.Colour(NameColour(highlight));
    pen.Font(GameFont::DamageFont);
    pen.HAlign(FA_CENTER);
    pen.Text(x, y, Element(ClassData(), ClassRow::Name, id));
    pen.HAlign(FA_LEFT);
}

void RaceCell(const Pen& pen, int32_t id, double highlight) {
    using namespace GameVar;
    const double x0 = pen.Var(RaceDrawX) + PITCH * pen.Var(RaceX), y0 = pen.Var(RaceDrawY) + PITCH * pen.Var(RaceY);
    pen.Sprite(GameSprite::class_icon_holder_spr, RACE_BACK, x0, y0);
    if (OverCell(pen, x0, y0)) {
        if (highlight != 1) highlight = 2;
        if (pen.Held()) {
            SetGlobal(PlayerRace, id);
            pen.Set(EssayScroll, 0);
        }
    }
    pen.Sprite(GameSprite::class_icon_holder_spr, highlight, x0, y0);
    const double portrait = Class(ClassRow::Sprite, id);
    if (CallBuiltin(pen.self, pen.other, Fn::sprite_exists, portrait).On()) {
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 0; ++dy)
                pen.SpriteExt(portrait, PORTRAIT_FRAME, x0 + 27 + dx,
                              y0 + 30 + dy, 1, 1, PORTRAIT_SHADOW, pen.Var(RaceMenuAlpha));
        pen.Sprite(portrait, PORTRAIT_FRAME, x0 + 27, y0 + 30);
    }
    Name(pen, id, x0 + 27, y0 + 38, highlight);
    if (!(ElementReal(Global(RaceUnlocked), 0, id) > 0.5)) {
        if (Above(Class(ClassRow::RaceTokenCost, id), GlobalReal(RaceTokens)))
            pen.Colour(highlight == 1 || highlight == 2 ? RED : MAROON);
        pen.Sprite(GameSprite::class_icon_holder_spr, LOCK, x0, y0);
        if (pen.Held() && highlight != 0) pen.Sprite(GameSprite::class_icon_holder_spr, LOCK_HELD, x0, y0);
        pen.Font(GameFont::DamageFont);
        pen.HAlign(FA_LEFT);
        pen.Text(x0 + 12, y0 + 5, pen.Str(Class(ClassRow::RaceTokenCost, id)));
    }
    pen.Set(RaceX, pen.Var(RaceX) + 1);
    if (pen.Var(RaceX) > 2) {
        pen.Set(RaceX, 0);
        pen.Set(RaceY, pen.Var(RaceY) + 1);
    }
}

void ClassCell(const Pen& pen, int32_t id, double highlight) {
    using namespace GameVar;
    const double x0 = pen.Var(ClassDrawX) + PITCH * pen.Var(ClassX), y0 = pen.Var(RaceDrawY) + PITCH * pen.Var(ClassY);
    pen.Sprite(GameSprite::class_icon_holder_spr, CLASS_BACK, x0, y0);
    if (OverCell(pen, x0, y0)) {
        if (highlight != 1) highlight = 2;
        if (pen.Pressed()) SetGlobal(PlayerClass, id);
    }
    // Every class the pass shows has an icon; one without is drawn as the
    // runtime draws a missing sprite (nothing).
    const double icon = Class(ClassRow::IconSprite, id);
    const double w = CallBuiltin(pen.self, pen.other, Fn::sprite_get_width, icon).Real();
    const double h = CallBuiltin(pen.self, pen.other, Fn::sprite_get_height, icon).Real();
    if (CallBuiltin(pen.self, pen.other, Fn::sprite_exists, icon).On())
        pen.SpriteExt(icon, Class(ClassRow::IconFrame, id), x0 + 27 - w, y0 + 21 - h, 2, 2, WHITE, pen.Var(RaceMenuAlpha));
    if (highlight > 0) pen.Sprite(GameSprite::class_icon_holder_spr, highlight, x0, y0);
    Name(pen, id, x0 + 27, y0 + 40, highlight);
    pen.Set(ClassX, pen.Var(ClassX) + 1);
    if (pen.Var(ClassX) > 1) {
        pen.Set(ClassX, 0);
        pen.Set(ClassY, pen.Var(ClassY) + 1);
    }
}

void RandomBlockAndBorder(const Pen& pen) {
    using namespace GameVar;
    pen.Font(GameFont::DamageFont);
    pen.HAlign(FA_CENTER);
    pen.Colour(GRAY);
    const double y = pen.Var(RaceDrawY) + PITCH * pen.Var(ClassY);
    const double r = CallScript(pen.self, pen.other, GameScript::DrawButtonSprite, GameSprite::random_block_spr, 0,
                                pen.Var(ClassDrawX) + PITCH, y)
                         .Real();
    if (r > 0.5) {
        SetGlobal(PlayerRace, Slot(pen.self, RandomRace));
        SetGlobal(PlayerClass, Slot(pen.self, RandomClass));
        pen.Set(FadeToStart, 1);
        CallScript(pen.self, pen.other, GameScript::PlaySound, "start");
        pen.Colour(WHITE);
    }
    if (r < 0) pen.Colour(pen.Held() ? WHITE : SILVER);
    pen.Text(pen.Var(ClassDrawX) + 91, y + 40, "Random");
    pen.HAlign(FA_LEFT);
    pen.Alpha(1);
    pen.Sprite(GameSprite::border_spr, 0, pen.ViewX(), pen.ViewY());
}
}  // namespace

void Pickers(const Pen& pen) {
    using namespace GameVar;
    pen.Set(RaceDrawX, pen.ViewX() + 48);
    pen.Set(RaceDrawY, pen.ViewY() + 72);
    pen.Set(ClassDrawX, pen.ViewX() + 300);
    pen.Set(RaceX, 0);
    pen.Set(RaceY, 0);
    pen.Set(ClassX, 0);
    const bool advanced = GlobalReal(Advanced_Mode) > 0.5;
    pen.Set(ClassY, advanced ? -0.5 : 0);

    const double alpha = pen.Var(RaceMenuAlpha);
    pen.Colour(BLACK);
    pen.Alpha(0.5 * alpha);
    pen.Rect(pen.Var(RaceDrawX) - 16, pen.ViewY(), pen.Var(RaceDrawX) + 198, pen.ViewY() + pen.ViewH());
    pen.Rect(pen.Var(ClassDrawX) - 16, pen.ViewY(), pen.Var(ClassDrawX) + 134, pen.ViewY() + pen.ViewH());
    pen.Alpha(alpha);

    pen.Colour(WHITE);
    pen.Font(GameFont::Font);
    pen.HAlign(FA_CENTER);
    pen.Text(pen.Var(ClassDrawX) + 59, pen.Var(RaceDrawY) + 32 * pen.Var(ClassY) - 40, "Pick Class:");
    pen.HAlign(FA_LEFT);

    double tokenColour = WHITE;
    int32_t races = 0;
    const bool advancedWhole = std::trunc(GlobalReal(Advanced_Mode)) >= 1;
    for (int32_t id = 0; id < ENTRY_COUNT; ++id) {
        if (!(Class(ClassRow::Selectable, id) > 0.5 || ((id == 99 || id == 100) && advancedWhole))) continue;
        const double highlight = WorldGrid::Equals(Global(PlayerRace), id) || WorldGrid::Equals(Global(PlayerClass), id) ? 1 : 0;
        if (Class(ClassRow::IsRace, id) > 0.5) {
            if (races >= 3 * pen.Var(RaceScroll)) RaceCell(pen, id, highlight);
            ++races;
        } else {
            ClassCell(pen, id, highlight);
        }
    }
    pen.Set(MaxScroll, std::floor((races - 1) / 3.0) - 3);

    pen.Colour(WHITE);
    pen.Font(GameFont::Font);
    const double tokens = GlobalReal(RaceTokens);
    const char* suffix = WorldGrid::Equals(tokens, 1) ? " Token" : " Tokens";
    const double race = GlobalReal(PlayerRace);
    if (race >= 0 && Above(Class(ClassRow::RaceTokenCost, int32_t(race)), tokens) &&
        !(ElementReal(Global(RaceUnlocked), 0, int32_t(race)) > 0.5))
        tokenColour = RED;
    pen.HAlign(FA_LEFT);
    pen.Text(pen.Var(RaceDrawX), pen.Var(RaceDrawY) - 40, "Pick Race:");
    pen.Colour(tokenColour);
    pen.HAlign(FA_RIGHT);
    pen.Text(pen.Var(RaceDrawX) + 182, pen.Var(RaceDrawY) - 40, (pen.Str(tokens) + suffix).c_str());

    RandomBlockAndBorder(pen);
}
}  // namespace MenuDraw
