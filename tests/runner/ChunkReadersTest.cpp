// The readers of the header, options, languages and the dispatcher, on
// builder-made files and on files written byte by byte from the layouts.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "core/Console.h"
#include "runner/ChunkDispatch.h"
#include "runner/CommandLine.h"
#include "runner/GameHeader.h"
#include "runner/Language.h"
#include "runner/Options.h"
#include "runner/ShaderChunk.h"
#include "resources/ResourceChunks.h"

namespace {
GameDescription Game() {
    GameDescription d;
    d.general.projectName = "Proj";
    d.general.windowWidth = 1024;
    d.general.windowHeight = 768;
    d.general.infoFlags = INFO_FULLSCREEN | INFO_SHOW_CURSOR;
    d.rooms.resize(3);
    d.rooms[0].name = "A";
    d.rooms[1].name = "B";
    d.rooms[2].name = "C";
    d.general.roomOrder = {ResourceRef::Index(2), ResourceRef::Index(0)};
    d.general.roomOrderGiven = true;
    return d;
}
}  // namespace

TEST(GameHeaderReader, FieldsOfEveryFormat) {
    for (uint8_t format : {7, 8, 10, 11, 12, 13, 14, 16}) {
        GameDescription d = Game();
        d.general.formatVersion = format;
        d.general.steamAppId = 77;
        d.general.functionClasses = 0x0200000000000004ull;
        FixtureImage f = Fixture_Build(d);
        GameHeader h = Header_Parse(f.Body("GEN8"));
        SCOPED_TRACE(int(format));
        EXPECT_EQ(h.formatVersion, format);
        EXPECT_EQ(h.lastInstanceId, 100000);
        EXPECT_EQ(h.roomCount, 2u);
        EXPECT_EQ(h.RoomOrderEntry(f.image, 0), 2);
        EXPECT_EQ(h.RoomOrderEntry(f.image, 1), 0);
        EXPECT_EQ(h.hasWindow, format >= 8);
        EXPECT_EQ(h.windowWidth, format >= 8 ? 1024u : 0u);
        EXPECT_STREQ(h.projectName, format >= 8 ? "Proj" : nullptr);
        EXPECT_EQ(h.functionClasses, format >= 12 ? 0x0200000000000004ull : ~0ull);
        EXPECT_EQ(h.steamAppId, format >= 13 ? 77 : 0);
        EXPECT_FALSE(h.hasGameSpeed);
    }
    GameDescription d = Game();
    d.general.majorVersion = 2;
    d.general.gameSpeed = 50;
    FixtureImage f = Fixture_Build(d);
    GameHeader h = Header_Parse(f.Body("GEN8"));
    EXPECT_TRUE(h.Version2());
    EXPECT_TRUE(h.hasGameSpeed);
    EXPECT_EQ(h.gameSpeed, 50.0f);
}

TEST(GameHeaderReader, DamagedHeaderIsRefused) {
    FixtureImage f = Fixture_Build(Game());
    const uint32_t gen = f.Chunk("GEN8");
    f.Put(gen + 40, 0xFFFFFFF0);
    EXPECT_THROW(Header_Parse(f.Body("GEN8")), DataFileError);
    f = Fixture_Build(Game());
    f.Put(gen + 128, 0x40000000);  // room order far past the end
    EXPECT_THROW(Header_Parse(f.Body("GEN8")), DataFileError);
}

// A header cut short must not take the next chunk's bytes for its fields:
// each length that leaves out a field the format has is refused.
TEST(GameHeaderReader, HeaderCutShortIsRefusedNotReadFromTheNextChunk) {
    const FixtureImage f = Fixture_Build(Game());
    const ChunkBody whole = f.Body("GEN8");
    EXPECT_NO_THROW(Header_Parse(whole));
    for (uint32_t length : {0u, 60u, 64u, 68u, 100u, 131u, whole.length - 1}) {
        SCOPED_TRACE(length);
        try {
            Header_Parse(ChunkBody{f.image, whole.body, length, "GEN8"});
            ADD_FAILURE() << "a header of " << length << " bytes was read";
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find("outside its chunk"), std::string::npos) << e.what();
        }
    }
}

TEST(OptionsReader, GameOptionsOfTheBuiltInFile) {
    GameDescription d = Game();
    d.options.flags = 0x04CC7A04;
    d.options.constants = {{"@@SleepMargin", "1"}, {"@@DrawColour", "4294967295"}};
    FixtureImage f = Fixture_Build(d);
    Options_SetDefaults();
    ASSERT_TRUE(Options_LoadChunk(f.Body("OPTN"), 16, false, false));
    EXPECT_TRUE(g_Options.newAudioEngine);
    EXPECT_TRUE(g_Options.altEnterFullScreen);
    EXPECT_TRUE(g_Options.collisionTree);
    EXPECT_FALSE(g_Options.showCursor);
    EXPECT_FALSE(g_Options.freezeWhenInactive);
    EXPECT_EQ(g_Options.sleepMargin, 1);
    EXPECT_EQ(g_Options.drawColour, 0xFFFFFFFFu);
    EXPECT_EQ(g_Options.constantCount, 0);
    Options_SetDefaults();
}

TEST(OptionsReader, ConstantsVersionsAndForms) {
    GameDescription d = Game();
    d.options.flags = (1u << 15) | (1u << 21) | 1u;
    d.options.windowColour = 0x12345678;
    d.options.constants = {{"@@DrawColour", "0xFF0000"}, {"VersionMajor", "3"}, {"Other", "x"}};
    for (bool newForm : {true, false}) {
        d.options.newForm = newForm;
        FixtureImage f = Fixture_Build(d);
        Options_SetDefaults();
        ASSERT_TRUE(Options_LoadChunk(f.Body("OPTN"), 16, false, true));
        SCOPED_TRACE(newForm);
        EXPECT_EQ(g_Options.drawColour, 0xFF0000u);
        EXPECT_EQ(g_Options.versionMajor, 3);
        ASSERT_EQ(g_Options.constantCount, 2);
        EXPECT_STREQ(g_Options.constantNames[0], "VersionMajor");
        EXPECT_STREQ(g_Options.constantValues[1], "x");
        EXPECT_TRUE(g_Options.freezeWhenInactive);
        EXPECT_TRUE(g_Options.everyErrorAborts);
        EXPECT_FALSE(g_Options.fullScreenAtStart);  // "-inawindow"
        EXPECT_EQ(g_Options.windowColour, 0xFF345678u);
        EXPECT_FALSE(g_Options.collisionTree);
    }
    // Version-2 projects always use the collision tree; a form version
    // other than 2 is refused and changes nothing.
    d.options.newForm = true;
    FixtureImage f = Fixture_Build(d);
    Options_SetDefaults();
    Options_LoadChunk(f.Body("OPTN"), 16, true, false);
    EXPECT_TRUE(g_Options.collisionTree && g_Options.collisionTreeBounding);
    Options_SetDefaults();
    f.Put(f.Chunk("OPTN") + 4, 3);
    EXPECT_FALSE(Options_LoadChunk(f.Body("OPTN"), 16, false, false));
    EXPECT_EQ(g_Options.constantCount, 0);
    Options_SetDefaults();
}

TEST(LanguageReader, TableAndEmptyCases) {
    GameDescription d = Game();
    d.languages.entryIds = {"hi", "bye"};
    d.languages.languages = {{"English", "en", {"Hi", "Bye"}}, {"German", "de", {"Hallo", "Tschuss"}}};
    FixtureImage f = Fixture_Build(d);
    Language_LoadChunk(f.Body("LANG"));
    EXPECT_EQ(g_Languages.current, 0);
    ASSERT_EQ(g_Languages.languageCount, 2);
    EXPECT_STREQ(g_Languages.entryIds[1], "bye");
    EXPECT_STREQ(g_Languages.languages[1].name, "German");
    EXPECT_STREQ(g_Languages.languages[1].texts[1], "Tschuss");
    EXPECT_TRUE(f.image.Contains(g_Languages.languages[1].texts[1]));  // not copies

    // Two languages and no entries: an empty table.
    f.Put(f.Chunk("LANG") + 8, 0);
    Language_LoadChunk(f.Body("LANG"));
    EXPECT_EQ(g_Languages.current, -1);
    EXPECT_EQ(g_Languages.languageCount, 0);
    f.Put(f.Chunk("LANG") + 8, 0x7FFFFFFF);
    EXPECT_THROW(Language_LoadChunk(f.Body("LANG")), DataFileError);
    Language_Free();
}

TEST(ChunkDispatch, UnknownTagsFailTheLoadButOtherChunksAreRead) {
    RawFile raw;
    raw.Begin("ABCD");
    raw.U32(1);
    raw.End();
    raw.Begin("GLOB");
    raw.U32(2);
    raw.U32(7);
    raw.U32(9);
    raw.End();
    raw.Begin("SPRT");  // known, no reader yet
    raw.U32(0);
    raw.End();
    raw.Begin("STAT");  // known, never read
    raw.End();
    FixtureImage f(raw.Finish());
    DataImage saved = g_GameData;
    g_GameData = f.image;
    EXPECT_FALSE(Chunk_Dispatch(f.image));
    EXPECT_EQ(g_GlobalInits.count, 2u);
    EXPECT_EQ(GlobalInit_CodeIndex(1), 9);
    g_GameData = saved;
}

TEST(ChunkDispatch, InstalledReadersAreCalledInFileOrder) {
    static std::vector<std::string> seen;
    seen.clear();
    ASSERT_TRUE(Chunk_SetReader("SPRT", [](const ChunkBody& c) { return seen.push_back(c.tag), true; },
                                [] { seen.push_back("reset"); }));
    ASSERT_TRUE(Chunk_SetReader("AGRP", [](const ChunkBody& c) { return seen.push_back(c.tag), true; }, nullptr));
    EXPECT_FALSE(Chunk_SetReader("STRG", nullptr, nullptr));
    EXPECT_FALSE(Chunk_SetReader("NOPE", nullptr, nullptr));
    RawFile raw;
    for (const char* tag : {"SPRT", "AGRP"}) {
        raw.Begin(tag);
        raw.U32(0);
        raw.End();
    }
    FixtureImage f(raw.Finish());
    EXPECT_TRUE(Chunk_Dispatch(f.image));
    // AGRP is read only with the new audio engine, which OPTN did not choose.
    EXPECT_EQ(seen, (std::vector<std::string>{"reset", "SPRT"}));
    Chunk_SetReader("SPRT", nullptr, nullptr);
    Chunk_SetReader("AGRP", nullptr, nullptr);
}

TEST(ChunkDispatch, PrePassKeepsTheHeaderAndStringTable) {
    FixtureImage f = Fixture_Build(Game());
    Code_Load(f.image);
    EXPECT_TRUE(g_GameHeaderRead);
    EXPECT_STREQ(g_GameHeader.projectName, "Proj");
    EXPECT_GT(g_StringTable.count, 3u);
    EXPECT_FALSE(g_ByteCodePresent);
    // "-inawindow" clears the full-screen bit.
    Runner_ParseCommandLine("p -inawindow");
    Code_Load(f.image);
    EXPECT_EQ(g_GameHeader.infoFlags, INFO_SHOW_CURSOR);
    CommandLine_FreeAll();
}

namespace {
// A file with a record in every chunk that has a fixed-record reader.
const char* const EVERY_CHUNK = R"({
  "general": {"projectName": "Every", "roomOrder": ["R"]},
  "options": {"constants": [{"name": "Named", "value": "1"}]},
  "languages": {"entries": ["a", "b"], "languages": [{"name": "En", "text": "e", "texts": ["A", "B"]}]},
  "scripts": [{"name": "S1"}, {"name": "S2"}],
  "globals": ["tsl_Global_0", "tsl_Global_1"],
  "texturePages": [{}],
  "pageItems": [{"sourceWidth": 4, "sourceHeight": 4, "targetWidth": 4, "targetHeight": 4,
                 "boundingWidth": 4, "boundingHeight": 4}],
  "sprites": [{"name": "spr", "width": 4, "height": 4, "frames": [0]}],
  "backgrounds": [{"name": "bg", "item": 0}],
  "fonts": [{"name": "fnt", "face": "f", "item": 0, "glyphs": [{"code": 65, "w": 3, "h": 4, "shift": 4}]}],
  "shaders": [{"name": "sh", "vertex": "void main() {}", "fragment": "void main() {}"}],
  "objects": [{"name": "O", "events": [{"type": "Create"}, {"type": "Step"}]}],
  "rooms": [{"name": "R", "instances": [{"object": "O"}], "views": [{"visible": true}], "tiles": [{"background": 0}]}]
})";
}  // namespace

// Each reader, given its chunk cut short, is refused where before it read
// the bytes after its chunk (here the next chunk's) as its own records.
TEST(ChunkReaders, EveryReaderStaysInsideItsChunk) {
    ShaderChunk_Install();
    Resources_InstallChunkReaders(Chunk_SetReader, [] { return false; });
    FixtureImage f = Fixture_FromJson(EVERY_CHUNK);
    g_GameHeader = Header_Parse(f.Body("GEN8"));
    for (const char* tag : {"GEN8", "OPTN", "LANG", "SCPT", "GLOB", "SHDR", "OBJT", "ROOM", "SPRT", "BGND", "FONT"}) {
        SCOPED_TRACE(tag);
        ChunkReader reader = nullptr;
        ChunkReset reset = nullptr;
        ASSERT_TRUE(Chunk_GetReader(tag, &reader, &reset));
        ASSERT_NE(reader, nullptr);
        const ChunkBody whole = f.Body(tag);
        ASSERT_GT(whole.length, 8u);
        if (reset) reset();
        EXPECT_NO_THROW(reader(whole));
        for (uint32_t length : {4u, (whole.length / 2) & ~3u}) {
            if (reset) reset();
            EXPECT_THROW(reader(ChunkBody{f.image, whole.body, length, tag}), DataFileError) << length;
        }
        if (reset) reset();
    }
    Options_SetDefaults();
    Language_Free();
}
