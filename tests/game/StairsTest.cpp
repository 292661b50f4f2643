// The way down: the step in which a player creature standing on the stairs is
// first offered the interact prompt, with the door's opening summed step by
// step as the game sums it.
#include <gtest/gtest.h>

#include "StatScene.h"
#include "vm/Event.h"
#include "vm/Instance.h"

namespace {
using namespace GameVar;

constexpr double SX = 320, SY = 320;  // the stairs; their centre is (SX + 8, SY + 8)
constexpr int NEVER = 0;

struct Stand {
    const char* what;
    float dx;           // the creature's distance right of the centre
    double canInteract;
    bool thumbSized;
    int promptStep;     // first step with the prompt shown, NEVER within 200
};

TEST(Stairs, ThePromptAppearsInTheStatedStep) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        SetGlobal(INTERACTKEY, 69.0);  // held by nobody
        // The cell left of the stairs is open, so the door may swing on past 3.
        SetElement(Global(World_Data), int32_t(SX / 16) - 1, int32_t((SY + 8) / 16), 0.0);
        const Stand stands[] = {
            // 0.3 - 0.25 a step: Open sums to 2.9999999999999973 after 55 steps,
            // a rounding error short of 3, and still counts as ready.
            {"on the centre", 0, 1, false, 55},
            {"with Thumb Sized", 0, 1, true, 138},
            {"unable to interact", 0, 0, false, 1},
            {"9.9 px off the centre", 9.9f, 0, false, 1},
            {"10 px off the centre", 10, 0, false, NEVER},
        };
        for (const Stand& st : stands) {
            SCOPED_TRACE(st.what);
            CInstance* stairs = s.Make(GameObject::Stairs, SX, SY);
            CInstance* c = s.Creature();
            c->SetPosition(float(SX + 8) + st.dx, float(SY + 8));
            SetSlotReal(c, AI, 1);
            SetSlotReal(c, Spirit, 1);
            SetSlotReal(c, CanInteract, st.canInteract);
            if (st.thumbSized) s.Passive(c, 81);
            int shown = NEVER;
            double openBefore = 0;
            for (int step = 1; step <= 200 && shown == NEVER; ++step) {
                SetSlotReal(c, Button, 0);
                openBefore = SlotReal(stairs, Open);
                Event_PerformObject(stairs, stairs, GameObject::Stairs, EVENT_STEP, 0);
                if (SlotReal(c, Button) > 0.5) shown = step;
            }
            EXPECT_EQ(shown, st.promptStep);
            if (st.promptStep == 55) {
                // The growth of the prompt's step is what the ready test saw.
                const double seen = openBefore + 0.3;
                EXPECT_LT(seen, 3.0);
                EXPECT_NEAR(seen, 3.0, 1e-12);
            }
            s.Destroy(c);
            s.Destroy(stairs);
        }
    }));
}
}  // namespace
