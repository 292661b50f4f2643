// The zones of a floor. The floor's own zone (global.NextZone) is the start
// room's; on a floor that switches zones (global.ZoneSwitch 2, 3 or 4) the
// start room also grows a chain of another zone upwards, downwards or both.
// Every step the rules below keep each room's zone and area title current:
// the deepest Melt rooms become Forges rooms, and a deeper cavern room draws
// its kind right before it is filled.
#include "game/roomgen/RoomGen.h"

namespace {
using namespace GameVar;
using namespace RoomGen;

// "½": irandom(1) above 0 takes the first option.
bool Half() {
    return IRandom(1) > 0;
}

void SetTop(CInstance* self, double zone) {
    Set(self, TopZone, zone);
    Set(self, Top, 1);
}
void SetBottom(CInstance* self, double zone) {
    Set(self, BottomZone, zone);
    Set(self, Bottom, 1);
}
void SetMiddle(CInstance* self, double zone) {
    Set(self, MiddleZone, zone);
    Set(self, Middle, 1);
}

// One of two zones below and the other above; "a below" on the first option.
void BottomOrTop(CInstance* self, double zone) {
    if (Half())
        SetBottom(self, zone);
    else
        SetTop(self, zone);
}
void Split(CInstance* self, double below, double above) {
    if (Half()) {
        SetBottom(self, below);
        SetTop(self, above);
    } else {
        SetTop(self, below);
        SetBottom(self, above);
    }
}

// Zone 3 with switch 4: three chains, one of them the dungeon's (middle 1/2,
// bottom 1/4, top 1/4), the caverns and sewers on the two others.
void ThreeChains(CInstance* self) {
    Set(self, Top, 1);
    Set(self, Middle, 1);
    Set(self, Bottom, 1);
    if (Half()) {
        Set(self, MiddleZone, 0);
        if (Half())
            Set(self, BottomZone, 1), Set(self, TopZone, 5);
        else
            Set(self, TopZone, 1), Set(self, BottomZone, 5);
    } else if (Half()) {
        Set(self, BottomZone, 0);
        if (Half())
            Set(self, MiddleZone, 1), Set(self, TopZone, 5);
        else
            Set(self, TopZone, 1), Set(self, MiddleZone, 5);
    } else {
        Set(self, TopZone, 0);
        if (Half())
            Set(self, BottomZone, 1), Set(self, MiddleZone, 5);
        else
            Set(self, MiddleZone, 1), Set(self, BottomZone, 5);
    }
}
}  // namespace

namespace RoomGen {
void ZoneLayout(CInstance* self, CInstance*) {
    const double zone = Get(self, ZoneType), zoneSwitch = GlobalReal(ZoneSwitch);
    SetMiddle(self, zone);
    auto is = [](double a, double b) { return WorldGrid::Equals(a, b); };
    // The zone each switch adds: (switch 2, switch 3, and for 4 the pair
    // bottom-or-top first, the other second).
    struct Row {
        double zone, two, three, fourFirst, fourSecond;
    };
    static const Row ROWS[] = {{0, 5, 1, 1, 5}, {1, 4, 5, 5, 4}, {5, 1, 4, 1, 4}, {3, 5, 1, -1, -1}};
    for (const Row& row : ROWS) {
        if (!is(zone, row.zone)) continue;
        if (is(zoneSwitch, 2)) BottomOrTop(self, row.two);
        if (is(zoneSwitch, 3)) BottomOrTop(self, row.three);
        if (is(zoneSwitch, 4)) {
            if (row.fourFirst < 0) {
                ThreeChains(self);
            } else {
                Split(self, row.fourFirst, row.fourSecond);
                Set(self, Middle, 0);
            }
        }
    }
}

void ZoneRulesOfEveryStep(CInstance* self, CInstance*) {
    if (Get(self, RoomNum) >= Get(self, RoomPathMax) - g_MathEpsilon && Is(self, ZoneType, 3))
        Set(self, ZoneType, 4);
}

void CavernKindAtPlacement(CInstance* self, CInstance* other) {
    if (!Is(self, BuildState, 4) || !IsItsTurn(self, other) || Flag(self, PlacedRoom)) return;
    if (Get(self, RoomNum) > g_MathEpsilon && (Is(self, ZoneType, 1) || Is(self, ZoneType, 2)))
        Set(self, ZoneType, Choose({1, 2}));
}

void AreaTitle(CInstance* self, CInstance*) {
    const int32_t zone = static_cast<int32_t>(Get(self, ZoneType));
    SetSlot(self, MyAreaTitleText, Element(Global(ZoneName), 0, zone));
    if (Is(self, RoomNum, -1) && Is(self, ZoneType, 7))
        SetSlotString(self, MyAreaTitleText, "King's Banquet Hall");
}
}  // namespace RoomGen
