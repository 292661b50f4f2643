// The legacy score, lives and health actions, their caption settings and
// the action particle slots' reports.
#include <gtest/gtest.h>

#include "builtins/ActionServices.h"
#include "support/BuiltinHarness.h"
#include "support/ErrorCapture.h"
#include "vm/GameGlobals.h"
#include "vm/Services.h"

namespace {
class ScoreActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameGlobals_Reset();
        ScoreActions_ResetParticles();
        ScoreActions_Register();
    }
    void TearDown() override {
        g_RunState.actionRelative = false;
        Builtin_Clear();
        GameGlobals_Reset();
    }
    ErrorCapture errors;
};

TEST_F(ScoreActionsTest, SettersTestsAndTheRelativeFlag) {
    CallBuiltin("action_set_score", {R(10)});
    g_RunState.actionRelative = true;
    CallBuiltin("action_set_score", {R(5)});
    CallBuiltin("action_set_health", {R(-110)});
    g_RunState.actionRelative = false;
    EXPECT_EQ(g_GameGlobals.score, 15);
    EXPECT_EQ(g_GameGlobals.health, -10);
    struct Case {
        double value;
        int op;
        double want;
    } cases[] = {{20, 1, 1}, {20, 2, 0}, {15, 0, 1}, {15, 7, 1}, {14, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(CallBuiltin("action_if_score", {R(c.value), R(c.op)}).Real(), c.want);
    CallBuiltin("action_set_life", {R(3)});
    EXPECT_EQ(CallBuiltin("action_if_life", {R(3), R(0)}).Real(), 1);
}

TEST_F(ScoreActionsTest, CaptionsAndParticleSlots) {
    CallBuiltin("action_set_caption", {R(1), S("Score: "), R(0), S("Lives: "), R(1), S("HP: ")});
    EXPECT_TRUE(g_GameGlobals.captionChanged);
    EXPECT_FALSE(g_GameGlobals.showLives);
    EXPECT_STREQ(g_GameGlobals.captionHealth->text, "HP: ");
    CallBuiltin("action_partemit_burst", {R(0), R(0), R(10)});
    CallBuiltin("action_partemit_stream", {R(99), R(0), R(10)});
    CallBuiltin("action_snapshot", {S("")});
    EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"The particle emitter must first be created.",
                                                           "The particle emitter must first be created.",
                                                           "Trying to save screen to empty image file name."}));
}
}  // namespace
