#include <cmath>
#include <cstring>
#include <vector>

#include "GameFixture.h"
#include "builtins/Debug.h"
#include "builtins/MotionGrid.h"
#include "builtins/MotionPlanning.h"
#include "core/ValueOps.h"
#include "support/ExtremeArguments.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Services.h"

namespace {

class BadArgumentsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        epsilon = g_MathEpsilon;
        debug = g_DebugSwitches;
    }
    void TearDown() override {
        g_MathEpsilon = epsilon;
        g_DebugSwitches = debug;
        g_RunState.actionRelative = false;
        g_PotentialSettings = PotentialSettings{};
        Call("date_set_timezone", {Held(0)});
        MotionGrid_FreeAll();
        GameTest::TearDown();
    }
    double epsilon = 0;
    DebugSwitches debug{};
};

// Every built-in of the game-logic families, called with every argument at
// an end of the integer range, NaN, an infinity or a huge real, and with
// fewer arguments than it reads: messages and soft failures, never a crash
// or an overflow. Left out: the sleeps (they wait), the contact and outside
// moves (a huge distance is walked pixel by pixel, as asked), array_create
// (a huge size asks for more memory than there is) and the string and data
// structure families, which have their own tests.
TEST_F(BadArgumentsTest, ExtremeArgumentsNeverCrash) {
    CInstance* self = Make(OBJ_UNIT, 10, 10);
    Make(OBJ_WALL, 40, 10);
    const char* skip[] = {"sleep",           "action_sleep",     "move_contact",       "move_contact_solid",
                          "move_contact_all", "move_outside_solid", "move_outside_all", "action_move_contact",
                          "array_create"};
    const int32_t called = Builtins_CallWithExtremeArguments(
        self,
        [&](const char* name) {
            bool skipped = !std::strncmp(name, "string", 6) || !std::strncmp(name, "ds_", 3);
            for (const char* s : skip) skipped = skipped || !std::strcmp(s, name);
            return skipped;
        },
        true,
        [&] {
            self->marked = 0;
            self->deactivated = 0;
        });
    EXPECT_GT(called, 300);
}

}  // namespace
