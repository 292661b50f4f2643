// A data file written word by word from the layout tables, without the
// builder, read by the runtime's readers: a misreading that the builder and
// the readers share would pass every builder-made test but fail here.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "runner/GameHeader.h"
#include "runner/Language.h"
#include "runner/Options.h"

namespace {
// The built-in data file's header and options as the layouts give them.
struct HandMade {
    uint32_t gen = 0, optn = 0, lang = 0;
    FixtureImage file;

    HandMade() {
        RawFile f;
        // Strings first, so that their offsets are known when the chunks
        // that use them are written.
        f.Begin("STRG");
        f.U32(0);
        const uint32_t name = f.String("Marrowen"), config = f.String("Default");
        const uint32_t sleep = f.String("@@SleepMargin"), one = f.String("1");
        const uint32_t draw = f.String("@@DrawColour"), white = f.String("4294967295");
        f.End();

        gen = f.Begin("GEN8");
        f.Zeros(132);
        f.b[gen + 0] = 1;   // debugger disabled
        f.b[gen + 1] = 16;  // format version
        f.Put(gen + 4, name);
        f.Put(gen + 8, config);
        f.Put(gen + 12, 100001);
        f.Put(gen + 16, 10000000);
        f.Put(gen + 40, name);
        f.Put(gen + 44, 1);
        f.Put(gen + 60, 1280);
        f.Put(gen + 64, 720);
        f.Put(gen + 68, 0x60);
        f.Put(gen + 100, name);
        f.Put(gen + 112, 0xFFFFFFFF);
        f.Put(gen + 116, 0xFFFFFFFF);
        f.Put(gen + 128, 2);
        f.U32(0);
        f.U32(1);
        f.End();

        optn = f.Begin("OPTN");
        f.Zeros(64);
        f.Put(optn + 0, 0x80000000);
        f.Put(optn + 4, 2);
        f.Put(optn + 8, 0x04CC7A04);
        f.Put(optn + 16, 100);
        f.Put(optn + 60, 2);
        f.U32(sleep);
        f.U32(one);
        f.U32(draw);
        f.U32(white);
        f.End();

        lang = f.Begin("LANG");
        f.U32(1);
        f.U32(0);
        f.U32(0);
        f.End();
        file.Set(f.Finish());
    }
};
}  // namespace

TEST(HandMadeFixture, HeaderReadsAsTheLayoutSays) {
    HandMade m;
    ASSERT_TRUE(Form_Check(m.file.image).empty());
    GameHeader h = Header_Parse(m.file.image, m.gen, "GEN8");
    EXPECT_EQ(h.formatVersion, 16);
    EXPECT_STREQ(h.fileName, "Marrowen");
    EXPECT_STREQ(h.configName, "Default");
    EXPECT_STREQ(h.displayName, "Marrowen");
    EXPECT_EQ(h.lastInstanceId, 100001);
    EXPECT_EQ(h.lastTileId, 10000000);
    EXPECT_EQ(h.majorVersion, 1u);
    EXPECT_FALSE(h.Version2());
    EXPECT_EQ(h.windowWidth, 1280u);
    EXPECT_EQ(h.infoFlags, 0x60u);
    EXPECT_EQ(h.functionClasses, ~0ull);
    EXPECT_EQ(h.roomCount, 2u);
    EXPECT_EQ(h.RoomOrderEntry(m.file.image, 1), 1);
}

TEST(HandMadeFixture, OptionsAndLanguagesReadAsTheLayoutSays) {
    HandMade m;
    Options_SetDefaults();
    ASSERT_TRUE(Options_LoadChunk(m.file.image, m.optn, 16, false, false));
    EXPECT_TRUE(g_Options.newAudioEngine && g_Options.altEnterFullScreen && g_Options.collisionTree);
    EXPECT_EQ(g_Options.sleepMargin, 1);
    EXPECT_EQ(g_Options.drawColour, 0xFFFFFFFFu);
    EXPECT_EQ(g_Options.constantCount, 0);
    Options_SetDefaults();
    Language_LoadChunk(m.file.image, m.lang);
    EXPECT_EQ(g_Languages.current, -1);
}
