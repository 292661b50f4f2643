// The drawing built-ins and their direct forms: frame selection from the
// instance's image_index, drawn and read back.
#include <gtest/gtest.h>

#include <vector>

#include "BuiltinTest.h"
#include "builtins/SpriteDrawBuiltins.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/VertexBatch.h"
#include "gfx/ViewArea.h"
#include "gfx/Window.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "support/GfxTestEnv.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"

namespace {
// Four 2 x 2 frames of one colour each; the colour of frame f.
uint32_t FrameColour(int f) { return 0xFF000000u | static_cast<uint32_t>(0x40 * (f + 1)) << 8; }

class SpriteDrawBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GFX_GL();
        Texture_SetInterpolation(false);
        Graphics_SetViewport(0, 0, 64, 64);
        Graphics_SetViewTransform(0, 0, 64, 64, 0);
        Graphics_InvalidateCullRect();
        Draw_SetAlpha(1.0f);
        Builtin_Clear();
        SpriteDrawBuiltins_Register();
        std::vector<uint32_t> px(8 * 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x) px[y * 8 + x] = FrameColour(x / 2);
        sprite = Sprite_AddNew();
        Sprite_GetByIndex(sprite)->CreateFromPixels(px.data(), 8, 2, 4, false, false, false, 0, 0, true);
    }
    void TearDown() override {
        Sprite_FreeTable();
        Builtin_Clear();
    }
    // The frame drawn at (x, y), or -1.
    static int FrameAt(int x, int y) {
        Graphics_FlushBatch();
        uint32_t abgr = Graphics_GetPixel(x, y);
        uint32_t argb = (abgr & 0xFF00FF00u) | ((abgr & 0xFF) << 16) | ((abgr >> 16) & 0xFF);
        for (int f = 0; f < 4; ++f)
            if (argb == FrameColour(f)) return f;
        return -1;
    }
    void Call(const char* name, CInstance* self, std::initializer_list<double> args) {
        int32_t index = -1;
        ASSERT_TRUE(Builtin_FindFunction(name, &index));
        std::vector<Held> held;
        for (double a : args) held.emplace_back(a);
        std::vector<RValue*> argv;
        for (Held& h : held) argv.push_back(&h.v);
        Held result;
        Builtin_CallByIndex(self, nullptr, &result.v, static_cast<int32_t>(argv.size()), index, argv.data());
    }
    int sprite = -1;
    ErrorCapture errors;
};
}  // namespace

TEST_F(SpriteDrawBuiltins, NegativeSubimagesFollowTheInstance) {
    CInstance inst(0, 0, 100001, -1, false);
    inst.imageIndex = 2.7f;
    Graphics_Clear(0xFF000000, 1.0f, 0, 1);
    Call("draw_sprite", &inst, {static_cast<double>(sprite), -1, 4, 4});
    Draw_Sprite(&inst, sprite, -1, 10, 4);
    inst.imageIndex = -0.5f;
    Call("draw_sprite", &inst, {static_cast<double>(sprite), -1, 16, 4});  // floor: -1, the last frame
    Draw_Sprite(&inst, sprite, -1, 22, 4);                                  // truncated: 0
    Call("draw_sprite_pos", &inst, {static_cast<double>(sprite), -1, 28, 4, 30, 4, 30, 6, 28, 6, 1});
    EXPECT_EQ(FrameAt(4, 4), 2);
    EXPECT_EQ(FrameAt(10, 4), 2);
    EXPECT_EQ(FrameAt(16, 4), 3);
    EXPECT_EQ(FrameAt(22, 4), 0);
    EXPECT_EQ(FrameAt(28, 4), 3);

    inst.SetSpriteIndex(sprite);
    inst.imageIndex = 1.2f;
    inst.SetPosition(40, 40);
    Draw_Self(&inst);
    EXPECT_EQ(FrameAt(40, 40), 1);
    EXPECT_TRUE(errors.Messages().empty());
    Draw_Sprite(&inst, 42, 0, 0, 0);
    EXPECT_EQ(errors.Only(), "Trying to draw non-existing sprite.");
}
