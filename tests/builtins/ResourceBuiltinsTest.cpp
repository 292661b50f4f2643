// The sound, font, asset, object and room built-ins through the built-in
// table: their answers for resources that exist and that do not, and their
// messages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameFixture.h"
#include "builtins/SoundBuiltins.h"
#include "builtins/SpriteBuiltins.h"
#include "core/Array.h"
#include "core/String.h"
#include "vm/BuiltinFunction.h"
#include "resources/BackgroundTable.h"
#include "resources/Font.h"
#include "resources/FontTable.h"
#include "resources/PathTable.h"
#include "resources/ResourceChunks.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "runner/Options.h"
#include "runner/RoomClass.h"
#include "runner/RoomTable.h"
#include "vm/Constants.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
class ResourceBuiltins : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Resource_RegisterBuiltins();
        Resources_InstallChunkReaders([](const char*, ChunkReader, ChunkReset) { return true; }, [] { return false; });
    }
    void TearDown() override {
        Font_FreeTable();
        Sprite_FreeTable();
        Background_FreeTable();
        Path_FreeTable();
        Room_FreeAll();
        g_SoundBuiltinServices = SoundBuiltinServices{};
        g_Options.newAudioEngine = false;
        GameTest::TearDown();
    }
    // A sprite of `frames` frames of 4 x 4 white pixels.
    static int32_t Sprite(int frames) {
        const int32_t index = Sprite_AddNew();
        std::vector<uint32_t> px(4 * 4 * frames, 0xFFFFFFFF);
        Sprite_GetByIndex(index)->CreateFromPixels(px.data(), 4 * frames, 4, frames, false, false, false, 0, 0, false);
        return index;
    }
};
}  // namespace

TEST_F(ResourceBuiltins, FontsAddedFromSpritesAndTheirQueries) {
    const int32_t letters = Sprite(26);
    const int32_t f = int32_t(Real("font_add_sprite", {Held(letters), Held(65), Held(1), Held(2)}));
    ASSERT_TRUE(Font_Exists(f));
    const CFontTS* font = Font_GetByIndex(f);
    EXPECT_EQ(font->glyphCount, 27);  // the 26 frames and a space
    EXPECT_NE(const_cast<CFontTS*>(font)->GetGlyph('A'), nullptr);
    EXPECT_NE(const_cast<CFontTS*>(font)->GetGlyph('Z'), nullptr);
    EXPECT_EQ(const_cast<CFontTS*>(font)->GetGlyph('Z')->w, 25);  // the frame drawn for Z
    EXPECT_EQ(Call("font_get_name", {Held(f)}).Text(), "__newfont0");
    EXPECT_EQ(Real("font_exists", {Held(f)}), 1);
    EXPECT_EQ(Real("font_add_sprite_ext", {Held(letters), Held("xyz"), Held(0), Held(0)}), 1);
    EXPECT_EQ(Font_GetByIndex(1)->glyphCount, 4);

    // Missing fonts: size, bold and italic 0, first and last -1.
    EXPECT_EQ(Real("font_get_size", {Held(9)}), 0);
    EXPECT_EQ(Real("font_get_bold", {Held(9)}), 0);
    EXPECT_EQ(Real("font_get_first", {Held(9)}), -1);
    EXPECT_EQ(Real("font_get_last", {Held(9)}), -1);
    EXPECT_EQ(Call("font_get_fontname", {Held(9)}).Text(), "");
    EXPECT_EQ(Call("font_get_name", {Held(9)}).Text(), "<undefined>");

    EXPECT_EQ(Real("font_add_sprite", {Held(77), Held(65), Held(1), Held(2)}), -1);
    EXPECT_EQ(errors.Only(), "Trying to create font from non-existing sprite.");
    errors.Clear();
    EXPECT_EQ(Real("font_replace_sprite", {Held(1), Held(letters), Held(97), Held(1), Held(0)}), 1);
    EXPECT_EQ(Font_GetByIndex(1)->glyphCount, 27);
    EXPECT_TRUE(errors.Messages().empty());
    // A missing font is reported and the replacement still tried: outside
    // the table it gives 0.
    EXPECT_EQ(Real("font_replace_sprite_ext", {Held(40), Held(letters), Held("ab"), Held(1), Held(0)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to replace non-existing font.");
    errors.Clear();
    EXPECT_EQ(Real("font_replace_sprite", {Held(1), Held(99), Held(97), Held(1), Held(0)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to replace font from non-existing sprite.");
    errors.Clear();

    EXPECT_EQ(Real("font_delete", {Held(1)}), 1);
    EXPECT_EQ(Real("font_delete", {Held(1)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to delete non-existing font.");

    EXPECT_EQ(Real("font_add_get_enable_aa"), 1);
    Call("font_add_enable_aa", {Held(0)});
    EXPECT_EQ(Real("font_add_get_enable_aa"), 0);
    Call("font_add_enable_aa", {Held(1)});
    Call("font_set_dynamic_texture_size", {Held(2048)});
    EXPECT_EQ(Real("font_get_dynamic_texture_size"), 2048);
    Call("font_set_dynamic_texture_size", {Held(1024)});
}

TEST_F(ResourceBuiltins, AFontFileThatCannotBeReadStillGivesAFont) {
    const int32_t f = int32_t(Real("font_add", {Held("no-such-font.ttf"), Held(12), Held(1), Held(0), Held(32),
                                               Held(127)}));
    EXPECT_TRUE(Font_Exists(f));
    EXPECT_EQ(Real("font_get_size", {Held(f)}), 12);
    EXPECT_EQ(Real("font_get_bold", {Held(f)}), 1);
    EXPECT_EQ(Font_GetByIndex(f)->glyphCount, 0);
}

TEST_F(ResourceBuiltins, SoundsAskTheAudioAreaOrAnswerMissing) {
    // No audio area: nothing exists.
    EXPECT_EQ(Real("sound_exists", {Held(0)}), 0);
    EXPECT_EQ(Call("sound_get_name", {Held(0)}).Text(), "<undefined>");
    EXPECT_EQ(Real("sound_get_kind", {Held(0)}), -1);
    EXPECT_EQ(Real("sound_get_preload", {Held(0)}), 0);
    EXPECT_EQ(Real("sound_add", {Held("a.wav"), Held(0), Held(1)}), -1);
    EXPECT_EQ(Real("sound_delete", {Held(0)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to delete non-existing sound.");
    errors.Clear();

    // A legacy sound 3 and an audio asset 5.
    static int32_t removed = -1;
    g_SoundBuiltinServices.soundExists = [](int32_t i) { return i == 3; };
    g_SoundBuiltinServices.soundGetName = [](int32_t i) { return i == 3 ? "snd_door" : nullptr; };
    g_SoundBuiltinServices.soundGetKind = [](int32_t) { return 1; };
    g_SoundBuiltinServices.soundRemove = [](int32_t i) { return (removed = i) == 3; };
    g_SoundBuiltinServices.audioExists = [](int32_t i) { return i == 5; };
    g_SoundBuiltinServices.audioGetName = [](int32_t i) { return i == 5 ? "aud_music" : nullptr; };
    EXPECT_EQ(Real("sound_exists", {Held(3)}), 1);
    EXPECT_EQ(Call("sound_name", {Held(3)}).Text(), "snd_door");
    EXPECT_EQ(Real("sound_get_kind", {Held(3)}), 1);
    EXPECT_EQ(Real("sound_delete", {Held(3)}), 1);
    EXPECT_EQ(removed, 3);

    // With the audio-engine option the engine's ids answer, and adding and
    // deleting leave their results undefined and change nothing.
    g_Options.newAudioEngine = true;
    removed = -1;
    EXPECT_EQ(Real("sound_exists", {Held(5)}), 1);
    EXPECT_EQ(Real("sound_exists", {Held(3)}), 0);
    EXPECT_EQ(Call("sound_get_name", {Held(5)}).Text(), "aud_music");
    EXPECT_EQ(Call("sound_add", {Held("a.wav"), Held(0), Held(1)}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("audio_delete", {Held(3)}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(removed, -1);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(ResourceBuiltins, AssetLookupsByName) {
    // A sprite and an object share a name: the index search meets sprites
    // first, the type search objects.
    const int32_t s = Sprite(1);
    EXPECT_EQ(s, 0);
    Object_FindByIndex(OBJ_WALL)->SetName(Sprite_GetName(s));
    EXPECT_EQ(Real("asset_get_index", {Held("__newsprite0")}), 0);
    EXPECT_EQ(Real("asset_get_type", {Held("__newsprite0")}), 0);
    EXPECT_EQ(Real("asset_get_index", {Held("Soldier")}), OBJ_SOLDIER);
    const int32_t p = Path_AddNew();
    EXPECT_EQ(Real("asset_get_type", {Held(Path_GetName(p))}), 5);
    EXPECT_EQ(Real("asset_get_index", {Held("nothing")}), -1);
    EXPECT_EQ(Real("asset_get_type", {Held("nothing")}), -1);
    // A constant of any kind is found by asset_get_index only.
    RValue text = Value_Undefined();
    Value_SetString(&text, "hello");
    Constant_Add("c_greeting", &text);
    Value_Release(&text);
    EXPECT_EQ(Call("asset_get_index", {Held("c_greeting")}).Text(), "hello");
    EXPECT_EQ(Real("asset_get_type", {Held("c_greeting")}), -1);
    Constant_FreeAll();
}

TEST_F(ResourceBuiltins, ObjectsTheirParentsAndFlags) {
    EXPECT_EQ(Call("object_get_name", {Held(OBJ_SOLDIER)}).Text(), "Soldier");
    EXPECT_EQ(Real("object_exists", {Held(OBJ_WALL)}), 1);
    EXPECT_EQ(Real("object_get_solid", {Held(OBJ_WALL)}), 1);
    EXPECT_EQ(Real("object_get_visible", {Held(OBJ_WALL)}), 1);
    EXPECT_EQ(Real("object_get_solid", {Held(50)}), 0);
    EXPECT_EQ(Real("object_get_sprite", {Held(50)}), -1);
    EXPECT_EQ(Real("object_get_parent", {Held(OBJ_SOLDIER)}), OBJ_UNIT);
    Call("object_set_solid", {Held(OBJ_WALL), Held(0)});
    Call("object_set_persistent", {Held(OBJ_WALL), Held(1)});
    Call("object_set_sprite", {Held(OBJ_WALL), Held(7)});
    Call("object_set_depth", {Held(OBJ_WALL), Held(-5)});
    EXPECT_EQ(Real("object_get_solid", {Held(OBJ_WALL)}), 0);
    EXPECT_EQ(Real("object_get_persistent", {Held(OBJ_WALL)}), 1);
    EXPECT_EQ(Real("object_get_sprite", {Held(OBJ_WALL)}), 7);
    EXPECT_EQ(Real("object_get_depth", {Held(OBJ_WALL)}), -5);
    Call("object_set_collisions", {Held(OBJ_WALL), Held(0)});
    EXPECT_EQ(Object_FindByIndex(OBJ_WALL)->flags & OBJECT_COLLISIONS_ON, 0u);

    // A three-level chain: Unit <- Soldier <- a new object.
    const int32_t c = int32_t(Real("object_add"));
    EXPECT_EQ(c, GAME_OBJECT_COUNT);
    EXPECT_EQ(Call("object_get_name", {Held(c)}).Text(), "__newobject" + std::to_string(c));
    Call("object_set_parent", {Held(c), Held(OBJ_SOLDIER)});
    EXPECT_EQ(Real("object_is_ancestor", {Held(c), Held(OBJ_UNIT)}), 1);
    EXPECT_EQ(Real("object_is_ancestor", {Held(OBJ_UNIT), Held(c)}), 0);
    EXPECT_EQ(Real("object_is_ancestor", {Held(c), Held(c)}), 0);
    EXPECT_EQ(Real("object_is_ancestor", {Held(99), Held(c)}), 0);
    // Instances of the new object join their ancestors' lists.
    CInstance* inst = Make(c, 0, 0);
    EXPECT_EQ(Object_FindByIndex(OBJ_UNIT)->instancesWithDescendants.count, 1);

    Call("object_set_parent", {Held(OBJ_UNIT), Held(c)});
    EXPECT_EQ(errors.Only(), "Creating a cycle in the parent relation.");
    errors.Clear();
    EXPECT_EQ(Real("object_get_parent", {Held(OBJ_UNIT)}), -1);
    Call("object_set_parent", {Held(OBJ_WALL), Held(77)});
    EXPECT_EQ(errors.Only(), "Setting a non-existing parent.");
    errors.Clear();

    // Deleting a parent leaves its children's index and nothing else.
    EXPECT_EQ(Real("object_delete", {Held(OBJ_SOLDIER)}), 1);
    EXPECT_EQ(Real("object_exists", {Held(OBJ_SOLDIER)}), 0);
    EXPECT_EQ(Real("object_get_parent", {Held(c)}), OBJ_SOLDIER);
    EXPECT_EQ(Real("object_is_ancestor", {Held(c), Held(OBJ_UNIT)}), 0);
    Make(c, 10, 0);  // walks the parent chain through the table
    EXPECT_EQ(Real("object_delete", {Held(OBJ_SOLDIER)}), 0);
    EXPECT_EQ(errors.Only(), "Trying to delete non-existing object.");
    (void)inst;
}

TEST_F(ResourceBuiltins, RoomDefinitions) {
    const int32_t r = int32_t(Real("room_add"));
    EXPECT_EQ(Real("room_exists", {Held(r)}), 1);
    EXPECT_EQ(Call("room_get_name", {Held(r)}).Text(), "__newroom" + std::to_string(r));
    Call("room_set_width", {Held(r), Held(800)});
    Call("room_set_caption", {Held(r), Held("Depths")});
    Call("room_set_code", {Held(r), Held("x = 1")});
    Call("room_set_persistent", {Held(r), Held(1)});
    Call("room_set_background_colour", {Held(r), Held(0x123456), Held(1)});
    CRoom* room = Room_GetByIndex(r);
    EXPECT_EQ(room->width, 800);
    EXPECT_STREQ(room->caption, "Depths");
    EXPECT_STREQ(room->creationCodeText, "x = 1");
    EXPECT_TRUE(room->persistent);
    EXPECT_EQ(room->colour, 0x123456);

    Call("room_set_background", {Held(r), Held(2), Held(1), Held(0), Held(4), Held(10), Held(20), Held(1), Held(0),
                                 Held(1.5), Held(0), Held(0.5)});
    EXPECT_TRUE(room->backgrounds[2].visible);
    EXPECT_EQ(room->backgrounds[2].index, 4);
    EXPECT_EQ(room->backgrounds[2].y, 20);
    EXPECT_EQ(room->backgrounds[2].hspeed, 1.5f);
    EXPECT_EQ(room->backgrounds[2].alpha, 0.5f);
    EXPECT_EQ(room->backgrounds[2].xscale, 1.0f);
    const RoomBackground before = room->backgrounds[7];
    Call("room_set_background", {Held(r), Held(8), Held(1), Held(1), Held(4), Held(10), Held(20), Held(1), Held(0),
                                 Held(1.5), Held(0), Held(0.5)});
    EXPECT_EQ(room->backgrounds[7].visible, before.visible);
    Call("room_set_view", {Held(r), Held(1), Held(1), Held(0), Held(0), Held(320), Held(240), Held(0), Held(0),
                           Held(640), Held(480), Held(32), Held(32), Held(-1), Held(-1), Held(OBJ_UNIT)});
    EXPECT_EQ(room->views[1].wview, 320);
    EXPECT_EQ(room->views[1].object, OBJ_UNIT);

    // Stored instances stay through room_instance_clear; tiles need their
    // background and blend white with the clamped alpha.
    const int32_t id = int32_t(Real("room_instance_add", {Held(r), Held(5), Held(6), Held(OBJ_UNIT)}));
    EXPECT_GE(id, 100000);
    EXPECT_EQ(Real("room_instance_add", {Held(999), Held(5), Held(6), Held(OBJ_UNIT)}), -1);
    Real("room_instance_add", {Held(r), Held(1e300), Held(NAN), Held(OBJ_UNIT)});
    Call("room_instance_clear", {Held(r)});
    EXPECT_EQ(room->storedInstances->count, 2);
    EXPECT_EQ(Real("room_tile_add", {Held(r), Held(0), Held(0), Held(0), Held(8), Held(8), Held(0), Held(0), Held(0)}),
              -1);
    EXPECT_EQ(errors.Only(), "Background does not exist.");
    errors.Clear();
    Background_AddNew();
    for (auto [alpha, blend] : {std::pair{2.0, 0xFFFFFFFFu}, {0.5, 0x7FFFFFFFu}, {-1.0, 0x00FFFFFFu}}) {
        Real("room_tile_add_ext", {Held(r), Held(0), Held(0), Held(0), Held(8), Held(8), Held(0), Held(0), Held(0),
                                   Held(2), Held(2), Held(alpha)});
        const uint8_t* tile = room->storedTiles->entries[room->storedTiles->count - 1];
        EXPECT_EQ(static_cast<uint32_t>(RoomEntry_I32(tile, 44)), blend) << alpha;
    }
    Call("room_tile_clear", {Held(r)});
    EXPECT_EQ(room->storedTiles->count, 0);

    const int32_t copy = int32_t(Real("room_duplicate", {Held(r)}));
    EXPECT_EQ(Room_GetByIndex(copy)->width, 800);
    EXPECT_EQ(Real("room_duplicate", {Held(-3)}), -1);
    Call("room_assign", {Held(-3), Held(r)});
    EXPECT_EQ(errors.Only(), "Error assigning a room.");
    // Version-1 projects have no viewports or cameras.
    int32_t unused;
    EXPECT_FALSE(Builtin_FindFunction("room_get_viewport", &unused));
    EXPECT_TRUE(Builtin_FindFunction("object_get_depth", &unused));
}

TEST_F(ResourceBuiltins, VersionTwoProjectsHaveViewportsAndCamerasNotDepths) {
    g_ResourcesVersion2 = [] { return true; };
    Builtin_Clear();
    Resource_RegisterBuiltins();
    int32_t unused;
    EXPECT_FALSE(Builtin_FindFunction("object_get_depth", &unused));
    EXPECT_FALSE(Builtin_FindFunction("room_set_view", &unused));
    const int32_t r = int32_t(Real("room_add"));
    Call("room_set_viewport", {Held(r), Held(3), Held(1), Held(10), Held(20), Held(300), Held(200)});
    Call("room_set_camera", {Held(r), Held(3), Held(42)});
    EXPECT_EQ(Real("room_get_camera", {Held(r), Held(3)}), 42);
    EXPECT_EQ(Real("room_get_camera", {Held(r), Held(9)}), -1);
    auto viewport = [&](int slot) {
        Held v = Call("room_get_viewport", {Held(r), Held(slot)});
        std::vector<double> out;
        for (int i = 0; i < 5; ++i) out.push_back(v.v.arr->rows[0].values[i].real);
        return out;
    };
    EXPECT_EQ(viewport(3), (std::vector<double>{1, 10, 20, 300, 200}));
    EXPECT_EQ(viewport(8), (std::vector<double>{0, 0, 0, 0, 0}));
    g_ResourcesVersion2 = nullptr;
}
