// The sounds' chunks and files as the builder writes them, checked against
// the layouts the runtime reads: SOND records, AGRP names, AUDO entries in
// the data file for group 0 and in "audiogroup<N>.dat" for the others, and
// the files of streamed sounds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "builder/Builder.h"
#include "builder/FormVerifier.h"
#include "support/WaveImage.h"

namespace {
uint32_t U32(const std::vector<uint8_t>& b, uint32_t at) {
    uint32_t v = 0;
    EXPECT_LE(at + 4, b.size());
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}
float F32(const std::vector<uint8_t>& b, uint32_t at) {
    uint32_t u = U32(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
std::string Text(const std::vector<uint8_t>& b, uint32_t field) {
    const uint32_t at = U32(b, field);
    return std::string(reinterpret_cast<const char*>(b.data() + at), U32(b, at - 4));
}
uint32_t Chunk(const std::vector<uint8_t>& b, const char* tag) {
    for (uint32_t at = 8; at + 8 <= b.size(); at += 8 + U32(b, at + 4))
        if (std::memcmp(b.data() + at, tag, 4) == 0) return at + 8;
    return 0;
}
// The bytes of AUDO entry i of the chunk whose body starts at `body`.
std::vector<uint8_t> Entry(const std::vector<uint8_t>& b, uint32_t body, uint32_t i) {
    const uint32_t at = U32(b, body + 4 + 4 * i);
    EXPECT_EQ(at % 4, 0u);
    return std::vector<uint8_t>(b.begin() + at + 4, b.begin() + at + 4 + U32(b, at));
}

const std::vector<uint8_t> kOgg = {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9};

SoundDesc Sound(const std::string& name, std::vector<uint8_t> data,
                ResourceRef group = ResourceRef::Index(0)) {
    SoundDesc s;
    s.name = name;
    s.data = std::move(data);
    s.group = std::move(group);
    return s;
}

GameDescription WithSounds() {
    GameDescription d;
    d.options.flags |= 0x4;  // the audio engine
    d.rooms.resize(1);
    d.rooms[0].name = "Only";
    d.audioGroups = {{"audiogroup_default"}, {"music"}, {"empty"}};
    d.sounds.push_back(Sound("hit", Wave_Image16(Wave_Sine(100, 1, 22050, 440), 1, 22050)));
    d.sounds.push_back(Sound("theme", kOgg, ResourceRef::Named("music")));
    d.sounds.back().kind = 100;
    d.sounds.back().fileName = "music/theme.ogg";
    d.sounds.push_back(Sound("drum", Wave_Image16({1, 2, 3}, 1, 8000), ResourceRef::Named("music")));
    d.sounds.back().volume = 0.25f;
    d.sounds.push_back(Sound("wind", kOgg));
    d.sounds.back().kind = 103;
    return d;
}
}  // namespace

TEST(SoundBuilder, RecordsEntriesAndGroupFilesSitWhereTheReadersLook) {
    const GameDescription d = WithSounds();
    const BuildResult r = Builder_Build(d);
    const auto& b = r.bytes;

    const uint32_t sond = Chunk(b, "SOND");
    ASSERT_NE(sond, 0u);
    ASSERT_EQ(U32(b, sond), 4u);
    struct Row {
        const char* name;
        int32_t kind;
        const char* type;
        const char* file;
        float volume;
        int32_t group, audioIndex;
    } rows[] = {{"hit", 101, ".wav", "hit.wav", 1.0f, 0, 0},
                {"theme", 100, ".ogg", "music/theme.ogg", 1.0f, 1, -1},
                {"drum", 101, ".wav", "drum.wav", 0.25f, 1, 0},
                {"wind", 103, ".ogg", "wind.ogg", 1.0f, 0, 1}};
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t rec = U32(b, sond + 4 + 4 * i);
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(Text(b, rec), rows[i].name);
        EXPECT_EQ(static_cast<int32_t>(U32(b, rec + 4)), rows[i].kind);
        EXPECT_EQ(Text(b, rec + 8), rows[i].type);
        EXPECT_EQ(Text(b, rec + 12), rows[i].file);
        EXPECT_EQ(U32(b, rec + 16), 0u);
        EXPECT_EQ(F32(b, rec + 20), rows[i].volume);
        EXPECT_EQ(F32(b, rec + 24), 1.0f);
        EXPECT_EQ(static_cast<int32_t>(U32(b, rec + 28)), rows[i].group);
        EXPECT_EQ(static_cast<int32_t>(U32(b, rec + 32)), rows[i].audioIndex);
    }

    const uint32_t agrp = Chunk(b, "AGRP");
    ASSERT_EQ(U32(b, agrp), 3u);
    EXPECT_EQ(Text(b, U32(b, agrp + 8)), "music");
    EXPECT_LT(Chunk(b, "SOND"), Chunk(b, "AGRP"));
    EXPECT_LT(Chunk(b, "AGRP"), Chunk(b, "SPRT"));

    // Group 0's entries live in the data file, the audio chunk last.
    const uint32_t audo = Chunk(b, "AUDO");
    ASSERT_EQ(U32(b, audo), 2u);
    EXPECT_EQ(Entry(b, audo, 0), d.sounds[0].data);
    EXPECT_EQ(Entry(b, audo, 1), kOgg);
    EXPECT_EQ(audo - 8 + 8 + U32(b, audo - 4), b.size());

    // Group 1 in its own file, with the AUDO chunk at offset 8; the empty
    // group has none; the streamed sound's file keeps its name.
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].first, "audiogroup1.dat");
    const auto& g = r.files[0].second;
    EXPECT_EQ(std::memcmp(g.data(), "FORM", 4), 0);
    EXPECT_EQ(std::memcmp(g.data() + 8, "AUDO", 4), 0);
    EXPECT_EQ(U32(g, 16), 1u);
    EXPECT_EQ(Entry(g, 16, 0), d.sounds[2].data);
    EXPECT_EQ(r.files[1], (std::pair<std::string, std::vector<uint8_t>>("music/theme.ogg", kOgg)));

    EXPECT_TRUE(Form_Verify(b.data(), b.size()).empty());
    EXPECT_TRUE(Form_Verify(g.data(), g.size()).empty());
}

TEST(SoundBuilder, KindAndTypeFollowTheDataAndGamesWithoutSoundsHaveNoSoundChunks) {
    GameDescription d = WithSounds();
    d.audioGroups.clear();
    d.sounds = {Sound("a", Wave_Image16({0}, 1, 8000)), Sound("b", kOgg)};
    BuildResult r = Builder_Build(d);
    const uint32_t sond = Chunk(r.bytes, "SOND");
    EXPECT_EQ(U32(r.bytes, U32(r.bytes, sond + 4) + 4), 101u);
    EXPECT_EQ(U32(r.bytes, U32(r.bytes, sond + 8) + 4), 102u);
    EXPECT_EQ(Text(r.bytes, U32(r.bytes, sond + 8) + 8), ".ogg");
    const uint32_t agrp = Chunk(r.bytes, "AGRP");
    ASSERT_EQ(U32(r.bytes, agrp), 1u);
    EXPECT_EQ(Text(r.bytes, U32(r.bytes, agrp + 4)), "audiogroup_default");

    d.sounds.clear();
    r = Builder_Build(d);
    for (const char* tag : {"SOND", "AGRP", "AUDO"}) EXPECT_EQ(Chunk(r.bytes, tag), 0u) << tag;
    EXPECT_TRUE(r.files.empty());
}

TEST(SoundBuilder, RefusesSoundsThatCannotBeWritten) {
    struct Case {
        const char* message;
        void (*change)(GameDescription&);
    } cases[] = {
        {"neither a WAV file nor an Ogg Vorbis file",
         [](GameDescription& d) {
             d.sounds[0].data = {1, 2, 3};
         }},
        {"needs a WAV file", [](GameDescription& d) { d.sounds[0].kind = 101, d.sounds[0].data = kOgg; }},
        {"needs an Ogg Vorbis file", [](GameDescription& d) { d.sounds[3].data = d.sounds[0].data; }},
        {"no audiogroup named \"sfx\"",
         [](GameDescription& d) { d.sounds[0].group = ResourceRef::Named("sfx"); }},
        {"audio group 7 is not one of the 3",
         [](GameDescription& d) { d.sounds[0].group = ResourceRef::Index(7); }},
        {"only the audio engine", [](GameDescription& d) { d.options.flags &= ~0x4ull; }},
        {"must be a relative name", [](GameDescription& d) { d.sounds[1].fileName = "../theme.ogg"; }},
        {"must be a relative name", [](GameDescription& d) { d.sounds[1].fileName = "/tmp/theme.ogg"; }},
        {"another sound streams from",
         [](GameDescription& d) {
             d.sounds.push_back(d.sounds[1]);
             d.sounds.back().name = "theme2";
         }},
    };
    for (const Case& c : cases) {
        GameDescription d = WithSounds();
        c.change(d);
        try {
            Builder_Build(d);
            ADD_FAILURE() << "built: " << c.message;
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(SoundBuilder, JsonSoundsMatchTheCppOnes) {
    char name[] = "/tmp/marrowen-sounds-XXXXXX";
    const std::string dir = mkdtemp(name);
    const GameDescription cpp = WithSounds();
    auto put = [&](const char* file, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir + "/" + file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    put("hit.wav", cpp.sounds[0].data);
    put("theme.ogg", kOgg);
    put("drum.wav", cpp.sounds[2].data);
    const char* json = R"({
      "options": {"flags": "0x14"},
      "rooms": [{"name": "Only"}],
      "audioGroups": [{"name": "audiogroup_default"}, {"name": "music"}, {"name": "empty"}],
      "sounds": [{"name": "hit", "file": "hit.wav"},
                 {"name": "theme", "file": "theme.ogg", "kind": "streamed", "fileName": "music/theme.ogg",
                  "group": "music"},
                 {"name": "drum", "file": "drum.wav", "group": 1, "volume": 0.25},
                 {"name": "wind", "file": "theme.ogg", "kind": "decompressed"}]
    })";
    const BuildResult fromJson = Builder_Build(Description_FromJson(json, dir));
    const BuildResult fromCpp = Builder_Build(cpp);
    EXPECT_EQ(fromJson.bytes, fromCpp.bytes);
    EXPECT_EQ(fromJson.files, fromCpp.files);

    for (const char* bad :
         {R"({"sounds": [{"name": "x", "file": "hit.wav", "kind": "loud"}]})",
          R"({"sounds": [{"name": "x"}]})", R"({"sounds": [{"name": "x", "file": "nope.wav"}]})",
          R"({"sounds": [{"name": "x", "file": "hit.wav", "gain": 1}]})"}) {
        EXPECT_THROW(Description_FromJson(bad, dir), BuildError) << bad;
    }
    for (const char* f : {"hit.wav", "theme.ogg", "drum.wav"}) std::remove((dir + "/" + f).c_str());
    rmdir(dir.c_str());
}
