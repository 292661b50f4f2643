// The base draw event on a small scene: a 4 x 4 white sprite made in the
// test, drawn by one DrawParent instance onto a blue surface, read back pixel
// by pixel and written as a character map so a failure shows the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatScene.h"
#include "vm/BuiltinFunction.h"
#include "vm/Event.h"

namespace {
constexpr double BLUE = 16711680, RED = 255, WHITE = 16777215;
constexpr int32_t SIZE = 24;

BuiltinReference Builtin(const char* name) {
    BuiltinReference ref{name, -1};
    Builtin_FindFunction(name, &ref.id);
    return ref;
}

// One character per pixel: B the blue ground, W the white sprite, m the red
// shadow outline at half alpha over blue, d blue darkened by the ground
// shadow, n the outline over the ground shadow, ? anything else.
char Classify(int32_t colour) {
    const int32_t r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
    if (r == 0 && g == 0 && b == 255) return 'B';
    if (r > 250 && g > 250 && b > 250) return 'W';
    if (r > 120 && r < 136 && g == 0 && b > 120 && b < 136) return 'm';
    if (r == 0 && g == 0 && b > 195 && b < 210) return 'd';
    if (r > 120 && r < 136 && g == 0 && b > 95 && b < 110) return 'n';
    return '?';
}

struct Canvas {
    StatScene& s;
    double surface;

    explicit Canvas(StatScene& scene)
        : s(scene), surface(CallBuiltin(s.host, s.host, Fn::surface_create, double(SIZE), double(SIZE)).Real()) {}
    ~Canvas() { CallBuiltin(s.host, s.host, Fn::surface_free, surface); }

    // A 4 x 4 white sprite with its origin at the top left.
    double WhiteSprite() {
        Target();
        CallBuiltin(s.host, s.host, Fn::draw_clear_alpha, WHITE, 1.0);
        CallBuiltin(s.host, s.host, Fn::surface_reset_target);
        return CallBuiltin(s.host, s.host, Builtin("sprite_create_from_surface"), surface, 0.0, 0.0, 4.0, 4.0, 0.0,
                           0.0, 0.0, 0.0)
            .Real();
    }
    void Target() { CallBuiltin(s.host, s.host, Fn::surface_set_target, surface); }
    // Draws the instance's draw event on blue and returns rows y0..y1 of
    // columns x0..x1 as characters.
    std::vector<std::string> Draw(CInstance* inst, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        Target();
        CallBuiltin(s.host, s.host, Fn::draw_clear_alpha, BLUE, 1.0);
        Event_PerformObject(inst, inst, GameObject::DrawParent, EVENT_DRAW, 0);
        CallBuiltin(s.host, s.host, Fn::surface_reset_target);
        std::vector<std::string> rows;
        for (int32_t y = y0; y <= y1; ++y) {
            std::string row;
            for (int32_t x = x0; x <= x1; ++x)
                row += Classify(CallBuiltin(s.host, s.host, Fn::surface_getpixel, surface, double(x), double(y)).Int());
            rows.push_back(row);
        }
        return rows;
    }
};

CInstance* Standing(StatScene& s, double sprite) {
    using namespace GameVar;
    CInstance* inst = s.Make(GameObject::DrawParent, 10, 10);
    SetSlotReal(inst, Sprite, sprite);
    for (int32_t slot : {Frame, Trail, CleanseTrail, CanFall, Z, Sunken, GreenButton}) SetSlotReal(inst, slot, 0);
    SetSlotReal(inst, SelfDraw, 1);
    SetSlotReal(inst, Shadow, 1);
    SetSlotReal(inst, ShadowColour, RED);
    SetBuiltinReal(inst, BuiltinVar::image_xscale.id, 1);
    SetBuiltinReal(inst, BuiltinVar::image_yscale.id, 1);
    SetBuiltinReal(inst, BuiltinVar::image_angle.id, 0);
    SetBuiltinReal(inst, BuiltinVar::image_blend.id, WHITE);
    SetBuiltinReal(inst, BuiltinVar::image_alpha.id, 1);
    return inst;
}

using Map = std::vector<std::string>;

TEST(BaseDraw, ShadowOutlineGroundShadowAndSunkenCut) {
    ASSERT_TRUE(StatScene::Play([](StatScene& s) {
        using namespace GameVar;
        Canvas canvas(s);
        const double sprite = canvas.WhiteSprite();
        CInstance* inst = Standing(s, sprite);

        // The outline: copies at the left, the right and one pixel below, none
        // at the corners and none above.
        EXPECT_EQ(canvas.Draw(inst, 8, 15, 9, 15), (Map{"BBBBBBBB",  //
                                                        "BmWWWWmB",  //
                                                        "BmWWWWmB",  //
                                                        "BmWWWWmB",  //
                                                        "BmWWWWmB",  //
                                                        "BBmmmmBB",  //
                                                        "BBBBBBBB"}));
        EXPECT_EQ(SlotReal(inst, ShadowColour), 0);  // the one-frame request is cleared

        // Raised by Z = 2 with the ground shadow: the sprite and its outline
        // rise, the circle of radius 4 stays round (10, 10) on the ground.
        SetSlotReal(inst, ShadowColour, RED);
        SetSlotReal(inst, CanFall, 1);
        SetSlotReal(inst, Z, 2);
        const Map raised = canvas.Draw(inst, 8, 15, 7, 16);
        EXPECT_EQ(raised[0].substr(2, 3), "ddd");  // above the sprite: ground shadow only, no outline
        for (int32_t row = 1; row <= 4; ++row) EXPECT_EQ(raised[row].substr(2, 4), "WWWW");
        EXPECT_EQ(raised[5].substr(2, 4), "nnnn");  // the outline's lowest row, over the circle
        EXPECT_EQ(raised[6].substr(2, 2), "dd");    // (10, 13), (11, 13): below the outline, inside the circle
        EXPECT_EQ(raised[9], "BBBBBBBB");           // (x, 16): outside the circle

        // Sunken by 2 in liquid: the lower two rows are cut off, the rest
        // lowered by 2; the outline has no copy below, and a highlight request
        // is ignored but still cleared.
        SetSlotReal(inst, ShadowColour, RED);
        SetSlotReal(inst, CanFall, 0);
        SetSlotReal(inst, Z, 0);
        SetSlotReal(inst, Sunken, 2);
        SetSlotReal(inst, GreenButton, 1);
        EXPECT_EQ(canvas.Draw(inst, 8, 15, 9, 15), (Map{"BBBBBBBB",  //
                                                        "BBBBBBBB",  //
                                                        "BBBBBBBB",  //
                                                        "BmWWWWmB",  //
                                                        "BmWWWWmB",  //
                                                        "BBBBBBBB",  //
                                                        "BBBBBBBB"}));
        EXPECT_EQ(SlotReal(inst, GreenButton), 0);

        // Without SelfDraw nothing is drawn; the requests are cleared anyway.
        SetSlotReal(inst, Sunken, 0);
        SetSlotReal(inst, SelfDraw, 0);
        SetSlotReal(inst, ShadowColour, RED);
        EXPECT_EQ(canvas.Draw(inst, 8, 15, 9, 15), Map(7, "BBBBBBBB"));
        EXPECT_EQ(SlotReal(inst, ShadowColour), 0);
    }, true));
}

}  // namespace
