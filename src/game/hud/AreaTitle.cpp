// The area title: the name of a newly entered area near the top of the play
// area, outlined, between thin lines that grow with it; leaving, the lines
// drift left first and the text follows 10 pixels of drift later.
#include <algorithm>

#include "game/GameCode.h"
#include "game/hud/HudDraw.h"

namespace HudDraw {
namespace {
// The title's lines: how far below the top each lies and the fraction of
// the text's width each reaches to either side.
struct TitleLine {
    double y, reach;
};
constexpr TitleLine LINES[] = {{32, 1.0 / 4}, {30, 1.0 / 5}, {70, 1.0 / 3}, {72, 1.0 / 4}, {74, 1.0 / 5}};

// The centre copy is drawn last: the offsets (0, 0) and (1, 1) trade places.
void Swap(int32_t& i, int32_t& j, bool& centre) {
    centre = false;
    if (i == 0 && j == 0) {
        i = j = 1;
    } else if (i == 1 && j == 1) {
        i = j = 0;
        centre = true;
    }
}
}  // namespace

bool AreaTitle(const Pen& pen, Locals& locals) {
    using namespace GameVar;
    pen.HAlign(FA_CENTER);
    pen.Colour(OVERLAY);
    pen.Font(GameFont::AreaTitle);
    pen.Alpha(pen.Var(AreaTitleAlpha));
    locals.text = LocalValue(Slot(pen.self, AreaTitleText));
    const double slide = pen.Var(AreaTitleX) * 50;
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1 && Above(pen.Var(AreaTitleSize), 0); ++j) {
            bool centre = false;
            Swap(i, j, centre);
            if (centre) pen.Colour(WHITE);
            const double size = pen.Var(AreaTitleSize);
            const double cx = pen.ViewX() + i + (pen.ViewW() - pen.Var(MenuSlideIn)) / 2, top = pen.ViewY() + j;
            const double w = CallBuiltin(pen.self, pen.other, Fn::string_width, locals.text).Real();
            const double lineShift = std::min(-slide, 0.0);
            for (const TitleLine& line : LINES) {
                const double half = w * line.reach * size;
                pen.Rect(cx + lineShift - half, top + line.y, cx + lineShift + half, top + line.y);
                if (line.y == 30)
                    CallBuiltin(pen.self, pen.other, Fn::draw_text_transformed, cx + std::min(10 - slide, 0.0), top + 32,
                                locals.text, 0.5 * std::min(size, 1.0), 0.5, 0);
            }
            bool ignored = false;
            Swap(i, j, ignored);
        }
    pen.Alpha(1);
    pen.HAlign(FA_LEFT);
    return true;
}
}  // namespace HudDraw
