// The sprite and background built-ins called through the built-in table,
// on image files in a private game directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuiltinTest.h"
#include "builtins/SpriteBuiltins.h"
#include "builtins/SpriteDrawBuiltins.h"
#include "core/Array.h"
#include "core/Memory.h"
#include "core/String.h"
#include "gfx/ImageDecode.h"
#include "gfx/PngWrite.h"
#include "support/FileSandbox.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "support/ConsoleCapture.h"
#include "vm/BuiltinFunction.h"

namespace {
class SpriteBuiltins : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Builtin_Clear();
        Resource_RegisterBuiltins();
        SpriteDrawBuiltins_Register();
        // A 12 x 4 strip: opaque red except a clear bottom-left corner.
        std::vector<uint32_t> px(12 * 4, 0xFF0000FF);
        px[3 * 12] = 0x00000000;
        uint32_t size = 0;
        uint8_t* png = PNG_Encode(reinterpret_cast<uint8_t*>(px.data()), 12, 4, &size);
        Write(Game("strip.png"), std::string(reinterpret_cast<char*>(png), size));
        Memory_Free(png);
    }
    void TearDown() override {
        Sprite_FreeTable();
        Background_FreeTable();
        Builtin_Clear();
        FileSandbox::TearDown();
    }
    Held Call(const char* name, std::initializer_list<Held> args) {
        int32_t index = -1;
        EXPECT_TRUE(Builtin_FindFunction(name, &index)) << name;
        std::vector<RValue*> argv;
        for (const Held& a : args) argv.push_back(const_cast<RValue*>(&a.v));
        argv.push_back(nullptr);
        Held result;
        if (index >= 0)
            Builtin_CallByIndex(nullptr, nullptr, &result.v, static_cast<int32_t>(args.size()), index, argv.data());
        return result;
    }
    double Real(const char* name, std::initializer_list<Held> args) { return Call(name, args).Real(); }
    ErrorCapture errors;
};
}  // namespace

TEST_F(SpriteBuiltins, QueriesOnMissingSpritesAnswerMinusOne) {
    for (const char* q : {"sprite_get_width", "sprite_get_number", "sprite_get_transparent", "sprite_get_xoffset",
                          "sprite_get_bbox_left", "sprite_get_precise"})
        EXPECT_EQ(Real(q, {Held(-1)}), -1) << q;
    EXPECT_EQ(Call("sprite_get_name", {Held(-1)}).Text(), "<undefined>");
    EXPECT_EQ(Real("sprite_exists", {Held(3)}), 0);
    EXPECT_EQ(Real("background_get_width", {Held(0)}), -1);
    EXPECT_EQ(Call("background_get_name", {Held(0)}).Text(), "<undefined>");
    EXPECT_EQ(Real("sprite_add_sprite", {Held(0)}), -1);
    EXPECT_EQ(Real("sprite_set_cache_size", {Held(0), Held(0)}), 0);
    EXPECT_EQ(Real("sprite_prefetch", {Held(4)}), 0);
    EXPECT_EQ(Real("sprite_prefetch_multi", {Held(4)}), -1);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(SpriteBuiltins, AddTruncatesCountsAndTestsFlagsAboveZero) {
    int one = static_cast<int>(Real("sprite_add", {Held("strip.png"), Held(1.9), Held(0.9), Held(0), Held(2), Held(1)}));
    ASSERT_GE(one, 0);
    EXPECT_EQ(Real("sprite_get_number", {Held(one)}), 1);
    EXPECT_EQ(Real("sprite_get_width", {Held(one)}), 12);
    EXPECT_EQ(Real("sprite_get_transparent", {Held(one)}), 0);  // 0.9 is off
    EXPECT_EQ(Real("sprite_get_precise", {Held(one)}), 0);
    EXPECT_EQ(Real("sprite_get_xoffset", {Held(one)}), 2);
    EXPECT_EQ(Call("sprite_get_name", {Held(one)}).Text(), "__newsprite" + std::to_string(one));

    int three = static_cast<int>(Real("sprite_add", {Held("strip.png"), Held(3), Held(1), Held(0), Held(0), Held(0)}));
    EXPECT_EQ(Real("sprite_get_width", {Held(three)}), 4);
    EXPECT_EQ(Real("sprite_get_transparent", {Held(three)}), 1);
    EXPECT_EQ(Real("sprite_add", {Held("missing.png"), Held(1), Held(0), Held(0), Held(0), Held(0)}), -1);
    EXPECT_EQ(Sprite_GetCount(), 2);

    int bg = static_cast<int>(Real("background_add", {Held("strip.png"), Held(0.9), Held(0)}));
    EXPECT_EQ(Real("background_get_transparent", {Held(bg)}), 1);  // 0.9 is on for backgrounds
    EXPECT_EQ(Real("background_get_width", {Held(bg)}), 12);
    EXPECT_EQ(Real("background_add", {Held("nope.png"), Held(0), Held(0)}), -1);
    EXPECT_EQ(Real("background_create_gradient", {Held(4), Held(4), Held(0), Held(0xFFFFFF), Held(0)}), bg + 1);
}

TEST_F(SpriteBuiltins, SettingsAndCollisionMasks) {
    int s = static_cast<int>(Real("sprite_add", {Held("strip.png"), Held(3), Held(1), Held(0), Held(0), Held(0)}));
    Call("sprite_set_bbox", {Held(s), Held(0), Held(0), Held(1), Held(1)});
    EXPECT_EQ(Real("sprite_get_bbox_right", {Held(s)}), 3);  // not manual yet
    Call("sprite_set_bbox_mode", {Held(s), Held(2)});
    Call("sprite_set_bbox", {Held(s), Held(0), Held(0), Held(1), Held(1)});
    EXPECT_EQ(Real("sprite_get_bbox_right", {Held(s)}), 1);
    Call("sprite_set_offset", {Held(s), Held(2), Held(3)});
    EXPECT_EQ(Real("sprite_get_yoffset", {Held(s)}), 3);
    Call("sprite_collision_mask", {Held(s), Held(1), Held(1), Held(0), Held(0), Held(0), Held(0), Held(1), Held(0)});
    EXPECT_EQ(Real("sprite_get_precise", {Held(s)}), 1);
    CSprite* sp = Sprite_GetByIndex(s);
    EXPECT_EQ(sp->maskCount, 3);
    EXPECT_EQ(sp->masks[0].bytes[0], 1);
    Call("sprite_set_precise", {Held(s), Held(0.9)});
    EXPECT_EQ(Real("sprite_get_precise", {Held(s)}), 0);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(SpriteBuiltins, DuplicatesMergesAndStrips) {
    int s = static_cast<int>(Real("sprite_add", {Held("strip.png"), Held(3), Held(0), Held(0), Held(0), Held(0)}));
    int d = static_cast<int>(Real("sprite_duplicate", {Held(s)}));
    EXPECT_EQ(d, s + 1);
    EXPECT_EQ(Real("sprite_get_number", {Held(d)}), 3);
    Call("sprite_merge", {Held(d), Held(s)});
    EXPECT_EQ(Real("sprite_get_number", {Held(d)}), 6);
    Call("sprite_merge", {Held(d), Held(99)});
    EXPECT_EQ(errors.Only(), "Cannot merge to or from non-existing sprite");
    errors.Clear();
    Call("sprite_save_strip", {Held(d), Held("strip_out.png")});
    // Saved images are files of the save area, never of the current folder.
    EXPECT_FALSE(Exists("strip_out.png"));
    std::string bytes = Read(Save("strip_out.png"));
    int w = 0, h = 0;
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(Texture_GetPNGSize(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                   &w, &h, false));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(Real("sprite_delete", {Held(d)}), 1);
    EXPECT_EQ(Real("sprite_delete", {Held(d)}), -1);
    Call("sprite_assign", {Held(d), Held(s)});
    EXPECT_EQ(errors.Only(), "Cannot assign to or from non-existing sprite");
}

// A name that leads out of the save area is refused like any file
// built-in's: nothing is written and no folder is made outside.
TEST_F(SpriteBuiltins, SavedImagesStayInsideTheSaveArea) {
    int s = static_cast<int>(Real("sprite_add", {Held("strip.png"), Held(3), Held(0), Held(0), Held(0), Held(0)}));
    ConsoleCapture console;
    for (const char* name : {"../outside/shot.png", "../../escape.png", "/tmp/../outside-abs/shot.png"}) {
        Call("sprite_save", {Held(s), Held(0), Held(name)});
        Call("sprite_save_strip", {Held(s), Held(name)});
    }
    EXPECT_FALSE(Exists((root / "outside").string()));
    EXPECT_FALSE(Exists((root.parent_path() / "escape.png").string()));
    EXPECT_FALSE(Exists("/tmp/../outside-abs"));
    Call("sprite_save", {Held(s), Held(1), Held("shots/one.png")});
    EXPECT_FALSE(Read(Save("shots/one.png")).empty());
    EXPECT_FALSE(Exists("shots"));
}

TEST_F(SpriteBuiltins, DrawingMissingResourcesReportsAndDrawsNothing) {
    Call("draw_sprite", {Held(7), Held(0), Held(0), Held(0)});
    Call("draw_background", {Held(7), Held(0), Held(0)});
    ASSERT_EQ(errors.Messages().size(), 2u);
    EXPECT_EQ(errors.Messages()[0], "Trying to draw non-existing sprite.");
    EXPECT_EQ(errors.Messages()[1], "Trying to draw non-existing background.");
    EXPECT_EQ(Real("string_width", {Held("")}), 0);
    EXPECT_GT(Real("string_height", {Held("A")}), 0);
}

// Addresses download (tests/net/ResourceDownloadTest.cpp); the scheme is
// compared with its case, so this is a (missing) local file.
TEST_F(SpriteBuiltins, OnlyLowerCaseSchemesAreAddresses) {
    ConsoleCapture console;
    EXPECT_EQ(
        Real("sprite_add", {Held("HTTP://example.com/a.png"), Held(1), Held(0), Held(0), Held(0), Held(0)}),
        -1);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(SpriteBuiltins, MultiFormsCheckTheirArrayAndEachEntry) {
    ConsoleCapture console;
    for (int i = 0; i < 3; ++i)
        Real("sprite_add", {Held("strip.png"), Held(1), Held(0), Held(0), Held(0), Held(0)});
    console.Clear();
    // [0, "x", 2, 7]: the string is skipped with its position, 7 is missing.
    Held list;
    Value_SetReal(Array_Write2D(&list.v, Array_Index(0, 3)), 7);
    Value_SetReal(Array_Write2D(&list.v, Array_Index(0, 0)), 0);
    Value_SetString(Array_Write2D(&list.v, Array_Index(0, 1)), "x");
    Value_SetReal(Array_Write2D(&list.v, Array_Index(0, 2)), 2);
    EXPECT_EQ(Real("sprite_prefetch_multi", {list}), 0);
    EXPECT_EQ(console.Debug(),
              "sprite_prefetch_multi: array entry 1 has wrong type\n"
              "sprite_prefetch_multi: Sprite id 7 not found\n");
    console.Clear();
    EXPECT_EQ(Real("background_flush_multi", {list}), 0);
    EXPECT_NE(console.Debug().find("background_flush_multi: Background id 0 not found\n"), std::string::npos);

    console.Clear();
    EXPECT_EQ(Real("sprite_flush_multi", {Held(3)}), -1);
    EXPECT_EQ(console.Debug(), "sprite_flush_multi: parameter should be array of sprite indices\n");
    Held grid;
    Value_SetReal(Array_Write2D(&grid.v, Array_Index(1, 0)), 0);
    console.Clear();
    EXPECT_EQ(Real("sprite_prefetch_multi", {grid}), -1);
    EXPECT_EQ(console.Debug(), "sprite_prefetch_multi: array parameter invalid\n");
}
