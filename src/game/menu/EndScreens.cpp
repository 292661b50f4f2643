// The screens after a run, over the left of the view: the death screen's red
// title and the victory screen's gold one, each inside a glow of rings drawn
// from the outside in, then the run's statistics (and, after a victory, the
// run time and the quickest runs) drawn nine times for a one-pixel outline.
// Both fade in through DeathFade over 50 frames.
#include <cmath>
#include <string>

#include "game/GameCode.h"
#include "game/menu/MenuDraw.h"
#include "vm/DirectCalls.h"

namespace MenuDraw {
namespace {
constexpr double FADE_STEP = 0.02, FADE_OUT_STEP = 0.1;
constexpr double GLOW_RADIUS = 20;
constexpr double TEXT_ALPHA = 0.7;
constexpr double LABEL_X = 20, VALUE_X = 24;
constexpr double CASH = Rgb(217, 154, 38);
constexpr int32_t BM_NORMAL = 0, BM_ADD = 1;
// The outline passes; the centre pass comes last.
constexpr int32_t PASSES[9][2] = {{-1, -1}, {-1, 1}, {-1, 0}, {1, -1}, {1, 1}, {1, 0}, {0, -1}, {0, 1}, {0, 0}};

double Merge(const Pen& pen, double a, double b, double amount) {
    return CallBuiltin(pen.self, pen.other, Fn::merge_colour, a, b, amount).Real();
}

// Where the screens stand: the middle of the view left of the menu column.
double Anchor(const Pen& pen) { return pen.ViewX() + (pen.ViewW() - PANEL_WIDTH) / 2; }

// One text of the statistics block at the pass offset.
struct Block {
    const Pen& pen;
    double x, top;
    int32_t i, j;
    bool centre;

    void Colour(double c) const {
        if (centre) pen.Colour(c);
    }
    void At(int32_t align, double dx, double row, const std::string& text) const {
        pen.HAlign(align);
        pen.Text(x + dx + i, top + row + j, text.c_str());
    }
    void Row(double row, const char* label, double value) const {
        At(FA_RIGHT, LABEL_X, row, label);
        At(FA_LEFT, VALUE_X, row, pen.Str(value));
    }
    void Separator(double row) const {
        Colour(MAROON);
        At(FA_CENTER, 0, row, "----");
    }
};

// Rows 1 to 10 of the run statistics.
void Statistics(const Block& b) {
    using namespace GameVar;
    auto counted = [](int32_t global, const char* label) { return Above(GlobalReal(global), 0) ? label : "??? :"; };
    b.Row(32, counted(LivesTaken, "Lives Taken:"), GlobalReal(LivesTaken));
    b.Colour(Rgb(0, 132, 255));
    b.Row(44, counted(BlueExpCollected, "Blue Experience:"), GlobalReal(BlueExpCollected));
    b.Colour(Rgb(106, 180, 23));
    b.Row(56, counted(GreenExpCollected, "Green Experience:"), GlobalReal(GreenExpCollected));
    b.Separator(80);
    b.Colour(CASH);
    b.Row(92, "Cash:", GlobalReal(InvCash));
    b.Row(104, "Inventory worth:", GlobalReal(InvWorth));
    b.Separator(116);
    b.Colour(WHITE);
    b.Row(128, "Level:", GlobalReal(FinalLevel));
    b.Row(140, "Floor:", GlobalReal(Floor));
    b.Row(152, "Race Tokens:", GlobalReal(CoinsCollected));
}

void Records(const Block& b) {
    using namespace GameVar;
    auto complete = [&b] { return CallScript(b.pen.self, b.pen.other, GameScript::IsCompleteRun).On(); };
    b.Separator(164);
    b.Colour(WHITE);
    b.At(FA_CENTER, 0, 176, "Time: " + RunTimeText(GlobalReal(ScoreboardTimer) / 60));
    b.Colour(WHITE);
    b.At(FA_CENTER, 0, 188, complete() ? "Type: Complete Run" : "Type: Speed Run");
    b.Separator(200);
    b.Colour(WHITE);
    b.At(FA_CENTER, 0, 212, complete() ? "Quickest Completionist Marrowen:" : "Quickest Marrowen:");
    struct Board {
        int32_t count, rank, name, score;
    };
    const Board boards[2] = {{CompleteRunScores, CompleteRunRank, CompleteRunName, CompleteRunScore},
                             {SpeedRunScores, SpeedRunRank, SpeedRunName, SpeedRunScore}};
    for (int32_t n = 0; n < 2; ++n) {
        if (complete() != (n == 0)) continue;
        const Board& board = boards[n];
        CInstance* menu = b.pen.self;
        for (int32_t k = 0; k < SlotReal(menu, board.count); ++k) {
            b.Colour(WHITE);
            const std::string entry = b.pen.Str(Element(Slot(menu, board.rank), 0, k)) + ". " +
                                      b.pen.Str(Element(Slot(menu, board.name), 0, k)) + ": " +
                                      RunTimeText(ElementReal(Slot(menu, board.score), 0, k));
            b.At(FA_CENTER, 0, 224 + 12 * k, entry);
        }
    }
}

// The ring glow of a title sprite, from ring `outer` in to 0.
struct Glow {
    double sprite, x, y, inner, outer;  // title colours: ring 0 and the outermost mix
    bool victory, bloom;
};

void DrawGlow(const Pen& pen, const Glow& g, double fade) {
    const int32_t rings = g.bloom ? int32_t(std::floor(GLOW_RADIUS * fade)) : 2;
    for (int32_t i = rings; i >= 0; --i) {
        const double tint = Merge(pen, g.inner, g.outer, 3 * (1 - 1.0 / (i + 1)) / 4);
        const bool wide = g.victory && g.bloom;  // the victory halo's rows run -i..i
        const double firstRow = wide ? -i : -i / 2.0, lastRow = wide ? i : 2 * i;
        for (double j = firstRow; !Above(j, lastRow); j += 1) {
            const double m = std::ceil(i - std::fabs(j) / 2);
            for (double k = -m; !Above(k, m); k += 1) {
                if (Above(std::sqrt(k * k + j * j), i)) continue;
                double alpha = fade / ((i + 1) * 4.0);
                if (g.victory) alpha *= 0.5;
                const bool additive = g.victory && g.bloom && i > 2;
                if (i <= 2) alpha = fade;
                if (additive) CallBuiltin(pen.self, pen.other, Fn::draw_set_blend_mode, BM_ADD);
                pen.Alpha(alpha);
                const double colour = i >= 1 && i <= 2 ? 0 : tint;
                double dx = 0, dy = 0;
                if (g.victory && g.bloom) {
                    dy = Math_IRandom(4) - 2;
                    dx = Math_IRandom(4) - 2;
                    if (i <= 2) dx = dy = 0;
                }
                pen.SpriteExt(g.sprite, 0, g.x + k + dx, g.y + j + dy, 1, 1, colour, alpha);
                if (additive) CallBuiltin(pen.self, pen.other, Fn::draw_set_blend_mode, BM_NORMAL);
            }
        }
    }
}

template <typename Rows>
void OutlinedBlock(const Pen& pen, double top, Rows rows) {
    const double outline = Merge(pen, BLACK, MAROON, 0.25), centre = Merge(pen, RED, MAROON, 0.5);
    for (const auto& pass : PASSES) {
        const bool isCentre = pass[0] == 0 && pass[1] == 0;
        pen.Colour(isCentre ? centre : outline);
        rows(Block{pen, Anchor(pen), top, pass[0], pass[1], isCentre});
    }
    pen.HAlign(FA_LEFT);
    pen.Alpha(1);
}

void FadeIn(const Pen& pen) {
    if (Below(pen.Var(GameVar::DeathFade), 1)) pen.Set(GameVar::DeathFade, pen.Var(GameVar::DeathFade) + FADE_STEP);
}
}  // namespace

std::string RunTimeText(double s) {
    int64_t m = 0, h = 0;
    while (!Below(s, 60)) s -= 60, ++m;
    while (m >= 60) m -= 60, ++h;
    const int64_t whole = int64_t(std::floor(s));
    const std::string seconds = (whole < 10 ? "0" : "") + std::to_string(whole);
    const std::string minutes = (m < 10 ? "0" : "") + std::to_string(m);
    return std::to_string(h) + ":" + minutes + ":" + seconds;
}

void DeathScreen(const Pen& pen) {
    using namespace GameVar;
    FadeIn(pen);
    const double fade = pen.Var(DeathFade);
    pen.Alpha(fade);
    pen.Colour(WHITE);
    pen.Font(GameFont::DamageFont);
    pen.HAlign(FA_CENTER);
    const double top = pen.ViewY() + pen.ViewH() / 4;
    DrawGlow(pen, {GameSprite::defeat_spr, Anchor(pen), top, MAROON, BLACK, false, GlobalReal(Options_Bloom) > 0.5},
             fade);
    pen.Alpha(fade * TEXT_ALPHA);
    const bool advanced = GlobalReal(Advanced_Mode) > 0.5;
    OutlinedBlock(pen, top, [advanced](const Block& b) {
        Statistics(b);
        if (advanced) return;
        b.Separator(164);
        b.Colour(WHITE);
        b.At(FA_CENTER, 0, 176, "Race tokens unlock races.#They are earned from:#- Every 3 levels#- Every 4 floors");
    });
}

void EndScreenFadeOut(const Pen& pen) {
    using namespace GameVar;
    if (!(pen.Var(ShowDeathScreen) > 0.5) && !(pen.Var(ShowVictoryScreen) > 0.5) && Above(pen.Var(DeathFade), 0))
        pen.Set(DeathFade, pen.Var(DeathFade) - FADE_OUT_STEP);
}

void VictoryScreen(const Pen& pen) {
    using namespace GameVar;
    FadeIn(pen);
    const double fade = pen.Var(DeathFade);
    pen.Alpha(fade);
    const double top = pen.ViewY() + pen.ViewH() / 6;
    pen.Font(GameFont::DamageFont);
    DrawGlow(pen,
             {GameSprite::victory_spr, Anchor(pen), top, Rgb(255, 243, 155), Rgb(255, 117, 0), true,
              GlobalReal(Options_Bloom) > 0.5},
             fade);
    pen.Alpha(fade * TEXT_ALPHA);
    OutlinedBlock(pen, top, [](const Block& b) {
        Statistics(b);
        Records(b);
    });
}
}  // namespace MenuDraw
