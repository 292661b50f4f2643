// The mover's create, begin step, step and separation on a hand-made floor
// inside the running game: walking in sub-steps along a corridor and into
// its walls, the wall escape and the push out of wall rows, speed from SPD,
// sand and low floors, knock-back and push-back, bobbing, facing, falling,
// and the separation rules of overlapping movers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CorridorFloor.h"
#include "StatScene.h"
#include "game/GameCode.h"
#include "game/stats/StatIds.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;

using CorridorFloor::CELL;
void LayFloor() { CorridorFloor::Lay(); }
const std::vector<std::string>& FLOOR = CorridorFloor::ROWS;

// A mover whose SPD reads `spd` in every step (its cache holds it, and the
// stale-cache rotation is kept away from it).
struct Mover {
    CInstance* inst;
    double spd = 0;

    // Objects below the mover whose creates are not written get the mover's.
    Mover(StatScene& s, double x, double y, int32_t object = GameObject::Movement)
        : inst(Instance_FindById(CallBuiltin(s.host, s.host, Fn::instance_create, x, y, object).Int())) {
        if (Value_Kind(&Slot(inst, Hitters)) == VALUE_UNSET)
            Event_PerformObject(inst, inst, GameObject::Movement, EVENT_CREATE, 0);
        SetSlotReal(inst, MentalState, 1);
        SetSlotReal(inst, Spirit, 1);
    }
    void BeginStep() {
        SetSlotReal(inst, AttributeRefreshCache, 50);
        SetSlotReal(inst, SPDCache, spd);
        Event_PerformObject(inst, inst, GameObject::Movement, EVENT_STEP, 1);
    }
    void Step() { Event_PerformObject(inst, inst, GameObject::Movement, EVENT_STEP, 0); }
    void Frame() {
        BeginStep();
        Step();
    }
    double x() const { return inst->x; }
    double y() const { return inst->y; }
    double Get(int32_t slot) const { return SlotReal(inst, slot); }
    void Set(int32_t slot, double v) { SetSlotReal(inst, slot, v); }
    void Go(bool up, bool down, bool left, bool right) {
        Set(GoUp, up), Set(GoDown, down), Set(GoLeft, left), Set(GoRight, right);
    }
};

using CorridorFloor::WalkedX;

TEST(Movement, CreateAndTimeScale) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        LayFloor();
        bool sawLeft = false, sawRight = false, sawFront = false, sawBack = false;
        for (int k = 0; k < 40; ++k) {
            Mover m(s, 60, 60);
            sawLeft |= m.Get(Facing) == -1, sawRight |= m.Get(Facing) == 1;
            sawFront |= m.Get(Backward) == 0, sawBack |= m.Get(Backward) == 1;
            ASSERT_TRUE(std::fabs(m.Get(Facing)) == 1 && (m.Get(Backward) == 0 || m.Get(Backward) == 1));
            EXPECT_EQ(m.inst->imageSpeed, 0);
            EXPECT_EQ(m.Get(AimX), 60);
            EXPECT_EQ(m.Get(AimY), 60);
            EXPECT_EQ(m.Get(MovementHitBoxSize), 6);
            EXPECT_EQ(m.Get(Pushes), 1);
            EXPECT_EQ(m.Get(IdleSpeed), 0.5);
            EXPECT_EQ(m.Get(BobbingRise), 1);
            EXPECT_EQ(m.Get(Slow), 1);  // the creature set-up ran first
            s.Destroy(m.inst);
        }
        EXPECT_TRUE(sawLeft && sawRight && sawFront && sawBack);

        Mover m(s, 60, 60);
        struct { double spd, factor; } rows[] = {{0, 1}, {20, 1.2}, {50, 1.5}, {-20, 1 / 1.2}, {-50, 1 / 1.5}};
        for (auto row : rows) {
            SCOPED_TRACE(row.spd);
            m.spd = row.spd;
            m.Set(Slow, 0.3);
            m.BeginStep();
            EXPECT_EQ(m.Get(spdCache), row.spd);
            EXPECT_NEAR(m.Get(PersonalTimeFactor), row.factor, 1e-12);
            EXPECT_EQ(m.Get(Slow), 1);  // a new step starts from full speed
        }
        // Two metal-taste buffs of Slow 0.5 on it: a quarter of the time factor.
        m.spd = 20;
        for (int k = 0; k < 2; ++k) {
            CInstance* b = s.Make(GameObject::Buff_MetalTaste);
            SetSlotReal(b, Target, m.inst->id);
            SetSlotReal(b, Slow, 0.5);
        }
        CInstance* elsewhere = s.Make(GameObject::Buff_MetalTaste);
        SetSlotReal(elsewhere, Target, -4);
        SetSlotReal(elsewhere, Slow, 0.5);
        m.BeginStep();
        EXPECT_NEAR(m.Get(PersonalTimeFactor), 1.2 / 4, 1e-12);
    }));
}

TEST(Movement, WalkingAlongACorridorAndIntoItsWall) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        LayFloor();
        // Along row 3 to the right, SPD 10: Speed 1.5, time factor 1.1, so
        // 16.5 sub-steps a step, the last of 0.05 pixel.
        Mover m(s, 40.5, 3 * CELL + 8);
        m.spd = 10;
        m.Go(false, false, false, true);
        for (int k = 0; k < 30; ++k) m.Frame();
        EXPECT_EQ(m.Get(Speed), 1.5);
        EXPECT_NEAR(m.Get(Measurement), 0.05, 1e-9);
        EXPECT_EQ(m.x(), WalkedX(40.5f, 1.5, 1.1, 30));
        EXPECT_NEAR(m.x(), 40.5 + 30 * 1.65, 1e-3);
        EXPECT_EQ(m.y(), 3 * CELL + 8);
        EXPECT_EQ(m.Get(Facing), 1);
        EXPECT_NEAR(m.Get(Moving), 0.9, 1e-9);

        // On to the wall (column 20 starts at 320): the right probe 3 pixels
        // from the feet stops it just short.
        for (int k = 0; k < 300; ++k) m.Frame();
        EXPECT_LT(m.x() + 3, 20 * CELL);
        EXPECT_GE(m.x() + 0.1 + 3, 20 * CELL);
        EXPECT_EQ(m.y(), 3 * CELL + 8);
        // Moving decays 0.1 a step once the walk is blocked, while it is
        // above 0.5 by the script comparison: it rests a rounding above 0.5.
        for (int k = 0; k < 8; ++k) m.Frame();
        EXPECT_NEAR(m.Get(Moving), 0.5, 1e-9);

        // Up and left under the top wall (row 1 ends at y 32): y stays, x
        // goes the whole distance. SPD 0: 1 pixel a step.
        Mover u(s, 200, 2 * CELL + 6.05);
        u.Go(true, false, true, false);
        u.Frame();
        EXPECT_EQ(u.y(), float(2 * CELL + 6.05));
        EXPECT_NEAR(u.x(), 199, 1e-4);
        EXPECT_EQ(u.Get(Facing), -1);

        // A crawl (N below 1): one sub-step of the whole distance, no turn.
        Mover c(s, 100, 5 * CELL + 8);
        c.Set(Facing, -1);
        c.Go(false, false, false, true);
        c.BeginStep();
        c.Set(Slow, 0.05);
        c.Step();
        EXPECT_NEAR(c.x(), 100.05, 1e-5);
        EXPECT_EQ(c.Get(Facing), -1);

        // Stunned, knocked back (by 1, which moves it 0.2) or held: no walking.
        struct { int32_t slot; double value, x; } held[] = {{MentalState, 0, 100}, {Knockback, 1, 100.2}, {ForceStandStill, 1, 100}};
        for (auto row : held) {
            Mover h(s, 100, 3 * CELL + 8);
            h.Go(false, false, false, true);
            h.Set(row.slot, row.value);
            h.Frame();
            EXPECT_NEAR(h.x(), row.x, 1e-4) << row.slot;
        }
    }));
}

TEST(Movement, SpeedFromSpdAndTerrain) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        LayFloor();
        Mover m(s, 100, 3 * CELL + 8);
        struct { double spd, speed; } rows[] = {{-20, 0.5}, {-10, 0.5}, {0, 1}, {10, 1.5}, {20, 2}, {30, 2.5}, {40, 2.5}};
        for (auto row : rows) {
            m.spd = row.spd;
            m.Frame();
            EXPECT_NEAR(m.Get(Speed), row.speed, 1e-12) << row.spd;
            EXPECT_EQ(m.Get(Steps), 10);
            EXPECT_EQ(m.Get(FloorX), 6);
            EXPECT_EQ(m.Get(FloorY), 3);
        }
        // Water (code 3) slows to 0.65; stone (code 4) does not.
        Mover w(s, 15 * CELL + 8, 4 * CELL + 8);
        w.Frame();
        EXPECT_NEAR(w.Get(Speed), 0.65, 1e-12);
        Mover stone(s, 14 * CELL + 15.9, 4 * CELL + 8);
        stone.Frame();
        EXPECT_EQ(stone.Get(Speed), 1);
        // Passive 48 (a creature that holds it) keeps its speed in water.
        CInstance* stilts = s.Creature();
        Event_PerformObject(stilts, stilts, GameObject::Movement, EVENT_CREATE, 0);
        stilts->SetPosition(15 * CELL + 8, 4 * CELL + 8);
        SetSlotReal(stilts, AI, 1);
        SetSlotReal(stilts, SPDCache, 0);
        s.Passive(stilts, 48);
        Event_PerformObject(stilts, stilts, GameObject::Movement, EVENT_STEP, 0);
        EXPECT_EQ(SlotReal(stilts, Speed), 1);
        // Outside the grid the cell is clamped.
        Mover out(s, -40, 2000);
        out.Set(Spirit, 0);
        out.Frame();
        EXPECT_EQ(out.Get(FloorX), 0);
        EXPECT_EQ(out.Get(FloorY), double(FLOOR.size()) - 2);

        // Sand: strictly within 12 pixels; 0.8 a tile until Slow is 0.5 or less.
        auto sand = [&](double x, double y) { return s.Make(GameObject::FloorSand, x, y); };
        Mover n(s, 100, 5 * CELL + 8);
        CInstance* far = sand(112, 5 * CELL + 8);
        n.Frame();
        EXPECT_EQ(n.Get(Speed), 1);  // 12 pixels away: not near
        far->SetPosition(111.9f, far->y);
        n.Frame();
        EXPECT_NEAR(n.Get(Speed), 0.8, 1e-6);
        for (int k = 0; k < 4; ++k) sand(100, 5 * CELL + 8);
        n.Frame();
        EXPECT_NEAR(n.Get(Speed), 0.4096, 1e-6);  // five tiles as four
        n.Set(QuickSandMove, 1);
        n.Frame();
        EXPECT_NEAR(n.Get(Speed), 2, 1e-6);  // doubled once, however many
    }));
}

TEST(Movement, WallEscapeAndWallRows) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        LayFloor();
        // Inside the pillar at cell (9, 4), stunned: it still escapes, a
        // pixel a rule, until its footprint is free.
        Mover m(s, 9 * CELL + 8, 4 * CELL + 8);
        m.Set(MentalState, 0);
        int steps = 0;
        auto blocked = [&] {
            return !CallScript(m.inst, m.inst, GameScript::CheckIfMovementFree, m.x(), m.y(), 3.0).On();
        };
        while (blocked() && steps < 20) m.Frame(), ++steps;
        EXPECT_FALSE(blocked());
        EXPECT_LT(steps, 20);

        // Below the top wall, its upper probe in row 1. Each pass: above
        // solid and below free, down a pixel; left free, left a pixel; down
        // and right free, down-right. Free after the two passes, it is not
        // pushed out of the wall row.
        Mover r(s, 100, 2 * CELL + 3);
        r.Set(Spirit, 0);
        r.Step();
        EXPECT_EQ(r.y(), 2 * CELL + 3 + 4);
        EXPECT_EQ(r.x(), 100);

        // A mind-walked soul (AI 2) skips the walking block, escape included,
        // but is still pushed down out of the wall row.
        Mover soul(s, 100, 2 * CELL + 3, GameObject::Soul);
        soul.Set(AI, 2);
        soul.Go(false, true, false, true);
        soul.Step();
        EXPECT_EQ(soul.x(), 100);
        EXPECT_EQ(soul.y(), 2 * CELL + 3 + 4);
        EXPECT_EQ(soul.Get(Moving), 0);
    }));
}

TEST(Movement, KnockbackAndPushback) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        LayFloor();
        Mover m(s, 100, 3 * CELL + 8);
        m.Set(Knockback, 0.1);
        m.Frame();
        EXPECT_EQ(m.Get(Knockback), 0);
        EXPECT_EQ(m.x(), 100);

        // Strength 5 to the right on open floor: 1, 0.8, 0.6, 0.4, 0.2 pixels.
        m.Set(Knockback, 5);
        m.Set(KnockbackDir, 0);
        const double moves[] = {1, 0.8, 0.6, 0.4, 0.2}, left[] = {4, 3, 2, 1, 0};
        for (int k = 0; k < 5; ++k) {
            const double before = m.x();
            m.Frame();
            EXPECT_NEAR(m.x() - before, moves[k], 1e-4) << k;
            EXPECT_NEAR(m.Get(Knockback), left[k], 1e-12) << k;
        }
        m.Frame();
        EXPECT_EQ(m.Get(Knockback), 0);

        // Into the wall on the right: no move, the same countdown, no walking.
        Mover w(s, 20 * CELL - 5.05, 3 * CELL + 8);
        w.Set(Knockback, 5);
        w.Go(false, false, true, false);
        for (int k = 0; k < 4; ++k) {
            w.Frame();
            EXPECT_EQ(w.x(), float(20 * CELL - 5.05));
        }
        EXPECT_EQ(w.Get(Knockback), 1);

        // At 45 degrees into the top-right corner: ended at the first sub-step.
        Mover c(s, 20 * CELL - 5.05, 2 * CELL + 10.05);
        c.Set(Knockback, 5);
        c.Set(KnockbackDir, 45);
        c.Frame();
        EXPECT_EQ(c.Get(Knockback), -1);
        c.Frame();
        EXPECT_EQ(c.Get(Knockback), 0);

        // At 45 degrees under the top wall: x still moves.
        Mover t(s, 100, 2 * CELL + 10.05);
        t.Set(Knockback, 5);
        t.Set(KnockbackDir, 45);
        t.Frame();
        EXPECT_EQ(t.y(), float(2 * CELL + 10.05));
        EXPECT_NEAR(t.x(), 100 + std::cos(M_PI / 4), 1e-3);

        // Push-back moves alike and lets the instance walk in the same step.
        Mover p(s, 100, 5 * CELL + 8);
        p.Set(Pushback, 5);
        p.Set(PushbackDir, 180);
        p.Go(false, false, false, true);
        p.Frame();
        EXPECT_NEAR(p.x(), 100, 1e-4);  // one pixel walked right, one pushed left
        EXPECT_EQ(p.Get(Pushback), 4);

        // Time standing still keeps both untouched.
        SetGlobal(WorldSpeed, 0.0);
        m.Set(Knockback, 5);
        m.Set(Pushback, 3);
        const double x0 = m.x();
        m.Frame();
        EXPECT_EQ(m.Get(Knockback), 5);
        EXPECT_EQ(m.Get(Pushback), 3);
        EXPECT_EQ(m.x(), x0);
        SetGlobal(WorldSpeed, 1.0);
    }));
}

TEST(Movement, BobbingFacingAndFalling) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        LayFloor();
        Mover m(s, 60, 3 * CELL + 8);
        m.Go(false, false, false, true);
        m.Frame();
        EXPECT_EQ(m.Get(Bobbing), 1);
        EXPECT_EQ(m.inst->imageYScale, 1);
        m.Frame();
        EXPECT_FLOAT_EQ(m.inst->imageYScale, 0.99f);
        // Up to 11, then down to 0 and up again: a cycle of 22 steps.
        std::vector<double> seen;
        for (int k = 0; k < 22; ++k) m.Frame(), seen.push_back(m.Get(Bobbing));
        const std::vector<double> cycle = {3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
        EXPECT_EQ(seen, cycle);
        EXPECT_EQ(m.Get(Resting), 0);
        EXPECT_EQ(m.inst->imageXScale, 1);
        EXPECT_EQ(m.Get(bob), 0);

        // Stopping at 0.5 sinks to -0.5 and stays.
        m.Go(false, false, false, false);
        m.Set(Bobbing, 0.5);
        for (int k = 0; k < 3; ++k) m.Frame();
        EXPECT_EQ(m.Get(Bobbing), -0.5);
        EXPECT_EQ(m.Get(BobbingRise), 1);
        // Facing and Backward drive the drawing state; sunken never bobs.
        m.Set(Facing, -1);
        m.Set(Backward, 1);
        m.Go(false, false, true, false);
        m.BeginStep();
        m.Step();
        EXPECT_EQ(m.inst->imageXScale, -1);
        EXPECT_EQ(m.Get(Frame), 1);

        // A lift of 1 pixel falls 0.1 a step; CanFall clears the step after.
        Mover f(s, 100, 5 * CELL + 8);
        f.Set(CanFall, 1);
        f.Set(Z, 1);
        int steps = 0;
        while (f.Get(Z) > 1e-9 && steps < 20) f.Frame(), ++steps;
        EXPECT_EQ(steps, 10);
        EXPECT_EQ(f.Get(CanFall), 1);
        f.Frame();
        EXPECT_EQ(f.Get(CanFall), 0);
        EXPECT_EQ(f.Get(Z), 0);
    }));
}

TEST(Movement, SeparationOfOverlappingMovers) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        LayFloor();
        auto collide = [](Mover& a, Mover& b) {
            tsl_Object_Movement_Collision_29(a.inst, b.inst);
            tsl_Object_Movement_Collision_29(b.inst, a.inst);
        };
        struct Row {
            const char* what;
            int32_t objectA;
            double teamA, teamB, pushesA, pushesB, mentalA, mentalB;
            bool aMoves, bMoves;
        } rows[] = {
            {"same team", GameObject::Movement, 1, 1, 1, 1, 1, 1, false, false},
            {"other teams", GameObject::Movement, 0, 1, 1, 1, 1, 1, true, true},
            {"critter of the same team", GameObject::MeleeCritter, 1, 1, 1, 1, 1, 1, true, false},
            {"a plain critter is not one", GameObject::Critter, 1, 1, 1, 1, 1, 1, false, false},
            {"no pushes on one side", GameObject::Movement, 0, 1, 0, 1, 1, 1, false, false},
            {"pushes of 0.7 are not set", GameObject::Movement, 0, 1, 1, 0.7, 1, 1, false, false},
            {"a stunned one", GameObject::Movement, 0, 1, 1, 1, 0, 1, true, false},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            Mover a(s, 100, 3 * CELL + 8, row.objectA), b(s, 104, 3 * CELL + 8);
            a.Set(Team, row.teamA), b.Set(Team, row.teamB);
            a.Set(Pushes, row.pushesA), b.Set(Pushes, row.pushesB);
            a.Set(MentalState, row.mentalA), b.Set(MentalState, row.mentalB);
            collide(a, b);
            EXPECT_NEAR(a.x(), row.aMoves ? 99.8 : 100, 1e-5);
            EXPECT_NEAR(b.x(), row.bMoves ? 104.2 : 104, 1e-5);
            EXPECT_EQ(a.y(), 3 * CELL + 8);
            s.Destroy(a.inst), s.Destroy(b.inst);
        }
        // At one point: the first goes right (direction 0), the second then left.
        Mover a(s, 100, 3 * CELL + 8), b(s, 100, 3 * CELL + 8);
        a.Set(Team, 0);
        collide(a, b);
        EXPECT_NEAR(a.x(), 100.2, 1e-5);
        EXPECT_NEAR(b.x(), 99.8, 1e-5);
        // Against a wall: the blocked one stays, the other still moves.
        Mover w(s, 20 * CELL - 3.1, 3 * CELL + 8), o(s, 20 * CELL - 6, 3 * CELL + 8);
        w.Set(Team, 0);
        collide(w, o);
        EXPECT_EQ(w.x(), float(20 * CELL - 3.1));
        EXPECT_NEAR(o.x(), 20 * CELL - 6.2, 1e-4);
    }));
}
}  // namespace
