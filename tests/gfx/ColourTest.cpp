#include <gtest/gtest.h>

#include "gfx/Colour.h"
#include "gfx/DrawColour.h"

namespace {

TEST(Colour, ToARGBSwapsRedAndBlueAndClampsAlpha) {
    struct Case {
        uint32_t colour;
        float alpha;
        uint32_t want;
    } cases[] = {{0x0000FF, 0.5f, 0x7FFF0000}, {0x0000FF, 1.2f, 0xFFFF0000}, {0x0000FF, -0.1f, 0x00FF0000},
                 {0x123456, 1.0f, 0xFF563412}, {0xFF123456, 1.0f, 0xFF563412}};
    for (const Case& c : cases) EXPECT_EQ(Graphics_ColourToARGB(c.colour, c.alpha), c.want) << c.alpha;
    EXPECT_EQ(Graphics_ColourWithAlphaByte(0x11223344, 0x80), 0x80223344u);
    EXPECT_EQ(Graphics_UnitToByte(2.0f), 255u);
    EXPECT_EQ(Graphics_UnitToByte(-1.0f), 0u);
    EXPECT_EQ(Graphics_UnitToByte(0.5f), 127u);
    EXPECT_EQ(Colour_SwapRB(0xAA112233), 0xAA332211u);
}

TEST(Colour, MergeRoundsHalvesToEven) {
    EXPECT_EQ(Colour_Merge(0x000000, 0xFFFFFF, 0.5f), 0x808080u);
    EXPECT_EQ(Graphics_MergeColour(0xFF102030, 0x000000, 0.0f), 0x102030u);
    EXPECT_EQ(Colour_Merge(0x000000, 0x000001, 0.5f), 0u);    // 0.5 goes to 0
    EXPECT_EQ(Colour_Merge(0x000000, 0x000003, 0.5f), 2u);    // 1.5 goes to 2
    EXPECT_EQ(Colour_Merge(0x000000, 0x0000FF, 2.0f), 0xFEu);  // 510 cut to its low byte
}

TEST(Colour, HueSaturationValue) {
    struct Case {
        uint32_t colour;
        int h, s, v;
    } cases[] = {{0x0000FF, 0, 255, 255}, {0x00FF00, 85, 255, 255}, {0xFF0000, 170, 255, 255},
                 {0x000000, 0, 0, 0},     {0x808080, 0, 0, 128}};
    for (const Case& c : cases) {
        ColourBytes hsv = Colour_ToHSV(c.colour);
        EXPECT_EQ(hsv.b[0], c.h) << std::hex << c.colour;
        EXPECT_EQ(hsv.b[1], c.s) << std::hex << c.colour;
        EXPECT_EQ(hsv.b[2], c.v) << std::hex << c.colour;
    }
    EXPECT_EQ(Colour_FromHSV({{0, 0, 255}}), 0xFFFFFFu);
    EXPECT_EQ(Colour_FromHSV({{0, 255, 255}}), 0x0000FFu);
    EXPECT_EQ(Colour_FromHSV({{85, 255, 255}}), 0x00FF00u);
    for (int s : {0, 100, 255})
        for (int v : {0, 77, 255}) {
            ColourBytes a = {{255, static_cast<uint8_t>(s), static_cast<uint8_t>(v)}};
            ColourBytes b = {{0, static_cast<uint8_t>(s), static_cast<uint8_t>(v)}};
            EXPECT_EQ(Colour_FromHSV(a), Colour_FromHSV(b));
        }
    uint32_t grey = Colour_FromHSV({{123, 0, 77}});
    EXPECT_EQ(grey, 77u * 0x010101u);
}

TEST(Colour, MakeRGBDoesNotCutParts) {
    EXPECT_EQ(Colour_MakeRGB(300, 0, 0), 300);
    EXPECT_EQ(Colour_MakeRGB(21, 21, 21), 1381653);
    EXPECT_EQ(Colour_FromBytes(300, 1, 2), 44 | 1 << 8 | 2 << 16);
}

TEST(DrawColour, ColourAndAlphaKeepTheirInvariant) {
    DrawColour = {0xFF000000u, 255, 0xFF000000u};
    Draw_SetColour(255);
    EXPECT_EQ(DrawColour.colour, 0xFFFF0000u);
    EXPECT_EQ(Draw_GetColour() & 0xFFFFFF, 255u);
    Draw_SetAlpha(0.5f);
    EXPECT_EQ(DrawColour.alpha, 127);
    EXPECT_EQ(DrawColour.colour, 0x7FFF0000u);
    EXPECT_FLOAT_EQ(Draw_GetAlpha(), 127.0f / 255.0f);
    Draw_SetAlpha(0.4f);
    EXPECT_EQ(DrawColour.alpha, 102);
    Draw_SetAlpha(2.0f);
    EXPECT_EQ(DrawColour.alpha, 255);
    Draw_SetAlpha(-1.0f);
    EXPECT_EQ(DrawColour.alpha, 0);
    Draw_SetColour(static_cast<int32_t>(0xFF00FF00));  // the top byte is ignored
    EXPECT_EQ(DrawColour.colour, 0x0000FF00u);
    Draw_SetDefaultColourFromText("0x80112233");
    EXPECT_EQ(DrawColour.colour, 0x80112233u);
    Draw_SetColour(0);
    Draw_RestoreDefaultColour();
    EXPECT_EQ(DrawColour.colour, 0x80112233u);
    DrawColour = {0xFF000000u, 255, 0xFF000000u};
}

}  // namespace
