// The marker of a melee swing's geometry: the swing keeps it up to date and
// it goes 10 steps after the last swing. When shown it draws the reach as
// three arrows and a line to every creature the arc covers in sight.
#include "game/combat/CombatCalls.h"

namespace {
using namespace GameVar;
using namespace Combat;
constexpr double RED = 255, YELLOW = 65535;
}  // namespace

void tsl_Object_SlashVisualiser_Create_0(CInstance* self, CInstance*) {
    StackTraceScope trace("tsl_Object_SlashVisualiser_Create_0", 1);
    Set(self, MyAngle, 0);
    Set(self, MyArc, 90);
    Set(self, Reach, 24);
    Set(self, MinReach, 4);
    Set(self, DID, -1);
}

void tsl_Object_SlashVisualiser_Alarm_0(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_SlashVisualiser_Alarm_0", 1);
    CallBuiltin(self, other, Fn::instance_destroy);
}

void tsl_Object_SlashVisualiser_Draw_73(CInstance* self, CInstance* other) {
    StackTraceScope trace("tsl_Object_SlashVisualiser_Draw_73", 1);
    CallBuiltin(self, other, Fn::draw_set_colour, RED);
    CallBuiltin(self, other, Fn::draw_set_alpha, 1);
    const double angle = Get(self, MyAngle), arc = Get(self, MyArc), reach = Get(self, Reach), least = Get(self, MinReach);
    for (double a : {angle, angle - arc / 2, angle + arc / 2})
        CallBuiltin(self, other, Fn::draw_arrow, self->x + LenX(self, other, least, a), self->y + LenY(self, other, least, a),
                    self->x + LenX(self, other, reach, a), self->y + LenY(self, other, reach, a), 1);
    trace.SetLine(3);
    SetBuiltinReal(self, BuiltinVar::depth.id, -3 - BuiltinReal(self, BuiltinVar::room_height.id));
    const double ox = self->x, oy = self->y;
    CallBuiltin(self, other, Fn::draw_set_colour, YELLOW);
    CInstance *s = self, *o = other;
    for (WithLoop with(s, o, GameObject::Stats); with.Next();) {
        if (!Sees(s, o, s->x, s->y, ox, oy)) continue;
        const double d = Distance(s, o, ox, oy, s->x, s->y);
        if (!Below(d, reach) || Below(d, least)) continue;
        if (Above(std::fabs(AngleDifference(s, o, DirectionTo(s, o, ox, oy, s->x, s->y), angle)), arc / 2)) continue;
        CallBuiltin(s, o, Fn::draw_line, ox, oy, double(s->x), double(s->y));
    }
}
