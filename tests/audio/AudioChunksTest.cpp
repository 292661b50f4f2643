// The sound chunks as the loader reads them: what each record gives, the
// legacy table when the options do not select the engine, and damaged
// records refused with the file's fault instead of read out of bounds.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "audio/AudioGroup.h"
#include "audio/LegacySound.h"

using namespace AudioTest;

namespace {
uint32_t U32(const std::vector<uint8_t>& b, uint32_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint32_t ChunkOf(const std::vector<uint8_t>& b, const char* tag) {
    for (uint32_t at = 8; at + 8 <= b.size(); at += 8 + U32(b, at + 4))
        if (!std::memcmp(b.data() + at, tag, 4)) return at + 8;
    return 0;
}

class Chunks : public ::testing::Test {
protected:
    void TearDown() override { engine.reset(); }
    ConsoleCapture console;
    std::unique_ptr<AudioTest::Engine> engine;
};

TEST_F(Chunks, SoundRecordsMakeAssetsByKind) {
    const auto wav = Wave_Image16({1, 2}, 1, 8000);
    const auto ogg = OggFixture("short_mono22k");
    SoundDesc loud = Sound("Loud", wav);
    loud.volume = 0.75f;
    engine = std::make_unique<AudioTest::Engine>(WithSounds(
        {loud, Sound("streamed", ogg, 100), Sound("compressed", ogg, 102), Sound("decompressed", ogg, 103),
         Sound("older", ogg, 7), Sound("raw", wav, 0), Sound("future", wav, 104)}));
    EXPECT_EQ(Audio_AssetCount(), 7);
    EXPECT_FLOAT_EQ(Audio_GetSoundGain(0), 0.75f);
    struct {
        int32_t id;
        bool file, whilePlaying, onLoad, buffer;
    } rows[] = {{0, false, false, false, true}, {1, true, true, false, false}, {2, false, true, false, false},
                {3, false, false, true, true},  {4, true, true, false, false}, {5, false, false, false, true},
                {6, false, false, false, true}};
    for (const auto& r : rows) {
        const AudioSound* s = Audio_GetSound(r.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->streamFromFile != 0, r.file) << r.id;
        EXPECT_EQ(s->decodeWhilePlaying != 0, r.whilePlaying) << r.id;
        EXPECT_EQ(s->decompressOnLoad != 0, r.onLoad) << r.id;
        EXPECT_EQ(Audio_HasBuffer(s), r.buffer) << r.id;
    }
    EXPECT_EQ(Audio_GetSound(1)->audioEntry, nullptr);  // streamed from its file: no entry
    EXPECT_EQ(Audio_FindByName("Loud"), 0);
    EXPECT_EQ(Audio_FindByName("loud"), -1);
    EXPECT_EQ(std::string(Audio_GetAssetName(2)), "compressed");
}

// An empty slot of the list is an empty asset without a name; a group
// index out of the table counts as no group; without an AGRP chunk every
// sound is in group 0.
TEST_F(Chunks, EmptySlotsAndMissingGroups) {
    GameDescription d =
        WithSounds({Sound("a", Wave_Image16({1}, 1, 8000)), Sound("b", Wave_Image16({2}, 1, 8000))});
    d.omitChunks = {"AGRP"};
    BuildResult built = Builder_Build(d);
    const uint32_t sond = ChunkOf(built.bytes, "SOND");
    std::memset(built.bytes.data() + sond + 4, 0, 4);  // slot 0 empty
    engine = std::make_unique<AudioTest::Engine>(built, true, false);
    EXPECT_EQ(AudioGroup_Count(), 0);
    EXPECT_FALSE(Audio_Exists(0));
    EXPECT_EQ(std::string(Audio_GetName(0)), "<undefined>");
    EXPECT_EQ(Audio_PlaySimple(0, 1, 0), 0);
    EXPECT_TRUE(Audio_Exists(1));
    EXPECT_EQ(Audio_GetSound(1)->group, 0);
}

// Records, lists and entries must lie inside their own chunk: the file is
// refused with a message naming what is wrong.
TEST_F(Chunks, RecordsOutsideTheirChunkAreTheFilesFault) {
    const GameDescription d = WithSounds({Sound("a", Wave_Image16({1, 2, 3, 4}, 1, 8000))});
    const BuildResult good = Builder_Build(d);
    struct Case {
        const char* tag;
        uint32_t at;  // from the chunk body
        uint32_t value;
        const char* message;
    } cases[] = {
        {"SOND", 4, 8, "sound record"},           // a record over the list
        {"SOND", 0, 1000, "sound list"},          // a count beyond the chunk
        {"AGRP", 4, 0x10, "audio group record"},  // in the header, outside AGRP
        {"AUDO", 4, 0x10, "audio entry"},
    };
    for (const Case& c : cases) {
        BuildResult bad = good;
        const uint32_t body = ChunkOf(bad.bytes, c.tag);
        std::memcpy(bad.bytes.data() + body + c.at, &c.value, 4);
        try {
            AudioTest::Engine e(bad, true, false);
            ADD_FAILURE() << "read: " << c.message;
        } catch (const DataFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // An entry whose length runs past the chunk's end.
    BuildResult bad = good;
    const uint32_t entry = U32(bad.bytes, ChunkOf(bad.bytes, "AUDO") + 4);
    const uint32_t huge = 1u << 30;
    std::memcpy(bad.bytes.data() + entry, &huge, 4);
    EXPECT_THROW(AudioTest::Engine(bad, true, false), DataFileError);
}

TEST_F(Chunks, TheLegacySystemTakesTheSoundsWhenTheEngineIsOff) {
    SoundDesc s = Sound("hit", Wave_Image16({1, 2, 3}, 1, 8000), 0);
    s.effects = 3;
    s.pitch = 0.5f;
    engine = std::make_unique<AudioTest::Engine>(WithSounds({s}, {}, false));
    EXPECT_EQ(Audio_AssetCount(), 0);
    LegacySound* legacy = Sound_GetByIndex(0);
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(std::string(legacy->extension), ".wav");
    EXPECT_EQ(legacy->effects, 3);
    EXPECT_EQ(legacy->pan, 0.5);
    EXPECT_EQ(legacy->preload, 0);  // group 0: loaded on first use
    EXPECT_NE(legacy->audioEntry, nullptr);
}
}  // namespace
