// The telegraphs of a charging attack: arrow chains, shaded ring sectors and
// shaded discs, drawn in a colour that runs from dark red through red to a
// light orange as the charge completes. Attacks from the player's side
// (team 0) are never telegraphed.
#include <algorithm>

#include "game/ui/UiCommon.h"

namespace {
constexpr int32_t FRAME_PIECE = 0, FRAME_FIXED_PIECE = 1, FRAME_BASE = 2, FRAME_OUTLINE_DOT = 3;
constexpr int32_t PR_TRIANGLESTRIP = 5, PR_TRIANGLEFAN = 6;
constexpr double SHADE_ALPHA = 0.3, SINGLE_HEAD_LENGTH = 7, DOTS_ONLY_WITHIN = 25;

struct Shape {
    CInstance* self;
    CInstance* other;

    double Dx(double d, double a) const { return CallBuiltin(self, other, Fn::lengthdir_x, d, a).Real(); }
    double Dy(double d, double a) const { return CallBuiltin(self, other, Fn::lengthdir_y, d, a).Real(); }
    void Piece(int32_t frame, double x, double y, double angle, double colour) const {
        CallBuiltin(self, other, Fn::draw_sprite_ext, GameSprite::attack_warning_indicator_spr, frame, x, y,
                    1, 1, angle, colour, 1);
    }
    void Vertex(double x, double y) const { CallBuiltin(self, other, Fn::draw_vertex, x, y); }

    double Colour(double p) const {
        const double m = std::max(p - 0.5, 0.0);
        return CallBuiltin(self, other, Fn::make_colour_hsv, 24 * m * 2, 255 - 64 * m * 2,
                           127 + 64 * std::clamp(4 * p, 0.0, 1.0) + 64 * m * 2)
            .Real();
    }
    // The colour of the layer k pixels below: a quarter as bright below the top.
    double Layer(double colour, double k) const {
        return k > 0 && !Ui::Equal(k, 0) ? CallBuiltin(self, other, Fn::merge_colour, colour, 0, 0.75).Real()
                                         : colour;
    }
    void Triangle(double x, double y, double p, double direction, double length, double thickness) const;
};

double Progress(const RValue& v) {
    return std::clamp(Ui::Real(v), 0.0, 1.0);
}
bool PlayersSide(const RValue& team) {
    return Ui::IsNumberEqual(team, 0);
}
bool AtLeast(double a, double b) {
    return a > b || Ui::Equal(a, b);
}
bool AtMost(double a, double b) {
    return a < b || Ui::Equal(a, b);
}

void Shape::Triangle(double x, double y, double p, double direction, double length, double thickness) const {
    SetSlotReal(self, GameVar::Wiggle, 1 - p);
    const double colour = Colour(p);
    for (double k = thickness; AtLeast(k, 0); k -= 0.5) {
        const double c = Layer(colour, k);
        double e = 0, g = 0;
        for (double j = length; AtLeast(j, 0); j -= 1) {
            const double w = SlotReal(self, GameVar::Wiggle);
            double px = x + Dx(j, direction), py = y + Dy(j, direction) + k;
            if (j < 3 + 4 * w && length > SINGLE_HEAD_LENGTH && !Ui::Equal(length, SINGLE_HEAD_LENGTH)) break;
            if (AtMost(length, SINGLE_HEAD_LENGTH)) j = 0, px = x, py = y + k;
            if (AtMost(e, 0)) {
                if (Ui::Equal(g, 0)) {
                    for (double a : {direction + 180, direction + 300, direction + 60})
                        Piece(FRAME_PIECE, px + Dx(2 + 4 * w, a), py + Dy(2 + 4 * w, a), a, c);
                    for (double a : {direction + 180, direction + 300, direction + 60})
                        Piece(FRAME_FIXED_PIECE, px + Dx(4, a), py + Dy(4, a), a, c);
                    g = 5, e = 7;
                } else {
                    g -= 1;
                    if (AtMost(j, DOTS_ONLY_WITHIN)) g = 4;
                    e = 7;
                    if (g > 0) {
                        const double a = direction + 180;
                        Piece(FRAME_PIECE, px + Dx(2 + 4 * w, a), py + Dy(2 + 4 * w, a), a, c);
                    } else {
                        e = 6;
                    }
                }
            } else {
                e -= 1;
            }
        }
        if (length > SINGLE_HEAD_LENGTH && !Ui::Equal(length, SINGLE_HEAD_LENGTH))
            Piece(FRAME_BASE, x, y + k, direction, c);
    }
}
}  // namespace

// (x, y, progress, team, direction, length, thickness): an arrow chain.
RValue* tsl_Script_DrawWarningTriangle(CInstance* self, CInstance* other, RValue* result, int32_t,
                                       RValue** args) {
    StackTraceScope trace("tsl_Script_DrawWarningTriangle", 1);
    ScriptResult_Begin(result);
    const double p = Progress(*args[2]);
    if (PlayersSide(*args[3])) return result;
    trace.SetLine(2);
    Shape{self, other}.Triangle(Value_ToReal(args[0]), Value_ToReal(args[1]), p, Value_ToReal(args[4]),
                                Value_ToReal(args[5]), Value_ToReal(args[6]));
    return result;
}

// (x, y, progress, team, width, direction, inner radius, outer radius): a
// ring sector with a dotted outline and three chains across it.
RValue* tsl_Script_DrawWarningArc(CInstance* self, CInstance* other, RValue* result, int32_t, RValue** args) {
    StackTraceScope trace("tsl_Script_DrawWarningArc", 1);
    ScriptResult_Begin(result);
    const double p = Progress(*args[2]);
    if (PlayersSide(*args[3])) return result;
    trace.SetLine(2);
    const Shape s{self, other};
    const double x = Value_ToReal(args[0]), y = Value_ToReal(args[1]), width = Value_ToReal(args[4]);
    const double direction = Value_ToReal(args[5]), inner = Value_ToReal(args[6]),
                 outer = Value_ToReal(args[7]);
    const double half = width / 2, colour = s.Colour(p);
    Ui::SetColour(self, other, colour);
    Ui::SetAlpha(self, other, SHADE_ALPHA);
    CallBuiltin(self, other, Fn::draw_primitive_begin, PR_TRIANGLESTRIP);
    for (double i = 0; AtMost(i, width); ++i) {
        const double a = direction - half + i;
        s.Vertex(x + s.Dx(outer - 4, a), y + s.Dy(outer - 4, a));
        s.Vertex(x + s.Dx(inner, a), y + s.Dy(inner, a));
    }
    CallBuiltin(self, other, Fn::draw_primitive_end);
    Ui::SetAlpha(self, other, 1);

    auto chains = [&](double thickness) {
        for (double a : {direction - half, direction + half, direction})
            s.Triangle(x + s.Dx(inner, a), y + s.Dy(inner, a), p, a, outer - inner, thickness);
    };
    trace.SetLine(3);
    chains(1);
    // The dotted rows; a radius that would step them backwards draws none.
    auto row = [&](double radius, double start, double step, double k) {
        if (!(step > 0)) return;
        for (double i = start; AtMost(i, half); i += step)
            for (double a : {direction + i, direction - i})
                s.Piece(FRAME_OUTLINE_DOT, x + s.Dx(radius, a), y + k + s.Dy(radius, a), a,
                        s.Layer(colour, k));
    };
    for (double k : {1.0, 0.5, 0.0}) {
        row(inner, 128 / inner, 512 / inner, k);
        row(outer - 4, 256 / inner, 512 / outer, k);
    }
    trace.SetLine(5);
    chains(0);
    return result;
}

// (x, y, progress, team, radius): a disc with a dotted outline and arrow
// heads in it.
RValue* tsl_Script_DrawWarningCircle(CInstance* self, CInstance* other, RValue* result, int32_t,
                                     RValue** args) {
    StackTraceScope trace("tsl_Script_DrawWarningCircle", 1);
    ScriptResult_Begin(result);
    const double p = Progress(*args[2]);
    if (PlayersSide(*args[3])) return result;
    trace.SetLine(2);
    const Shape s{self, other};
    const double x = Value_ToReal(args[0]), y = Value_ToReal(args[1]), radius = Value_ToReal(args[4]);
    if (AtLeast(radius, 8)) {
        const double colour = s.Colour(p);
        Ui::SetColour(self, other, colour);
        Ui::SetAlpha(self, other, SHADE_ALPHA);
        CallBuiltin(self, other, Fn::draw_primitive_begin, PR_TRIANGLEFAN);
        s.Vertex(x, y);
        for (int i = 0; i <= 360; ++i) s.Vertex(x + s.Dx(radius, i), y + s.Dy(radius, i));
        CallBuiltin(self, other, Fn::draw_primitive_end);
        Ui::SetAlpha(self, other, 1);
        for (double k : {1.0, 0.5, 0.0}) {
            const double c = s.Layer(colour, k);
            for (double i = 0; AtMost(i, 180); i += 512 / radius)
                for (double a : {90 + i, 90 - i})
                    s.Piece(FRAME_OUTLINE_DOT, x + s.Dx(radius, a), y + k + s.Dy(radius, a), a, c);
            s.Piece(FRAME_OUTLINE_DOT, x + s.Dx(radius, 270), y + k + s.Dy(radius, 270), 270, c);
        }
    }
    trace.SetLine(3);
    s.Triangle(x, y, p, 90, 0, 1);
    if (AtLeast(radius, 20))
        for (double a : {90.0, 210.0, 330.0})
            s.Triangle(x + s.Dx(radius / 2 + 5, a), y + s.Dy(radius / 2 + 5, a), p, a + 180, 0, 1);
    return result;
}
