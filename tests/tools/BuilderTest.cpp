// The builder's output checked against the byte offsets of the data-file
// layouts, independently of the runtime's reader.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "builder/Builder.h"
#include "builder/FormVerifier.h"

namespace {
struct Bytes {
    const std::vector<uint8_t>& b;
    uint32_t U32(uint32_t at) const {
        EXPECT_LE(at + 4, b.size());
        uint32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    int32_t I32(uint32_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(uint32_t at) const {
        uint32_t u = U32(at);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // The text a string field points at, checked against its length word.
    std::string Str(uint32_t field) const {
        uint32_t at = U32(field);
        uint32_t length = U32(at - 4);
        EXPECT_EQ(b.at(at + length), 0);
        return std::string(reinterpret_cast<const char*>(b.data() + at), length);
    }
    // Body offset of the chunk with this tag, or 0.
    uint32_t Chunk(const char* tag) const {
        for (uint32_t at = 8; at + 8 <= b.size(); at += 8 + U32(at + 4))
            if (std::memcmp(b.data() + at, tag, 4) == 0) return at + 8;
        return 0;
    }
};

GameDescription TwoRooms() {
    GameDescription d;
    d.general.projectName = "Proj";
    d.general.displayName = "Display";
    d.general.windowWidth = 800;
    d.general.windowHeight = 600;
    d.objects.push_back({});
    d.objects[0].name = "Player";
    d.objects[0].depth = -7;
    d.objects[0].events.push_back({3, 1, {}, ""});
    d.objects[0].events.push_back({0, 0, {}, ""});
    d.objects.push_back({});
    d.objects[1].name = "Enemy";
    d.objects[1].parent = ResourceRef::Named("Player");
    d.rooms.resize(2);
    d.rooms[0].name = "First";
    d.rooms[0].speed = 60;
    d.rooms[0].instances.push_back({});
    d.rooms[0].instances[0].object = ResourceRef::Named("Enemy");
    d.rooms[0].instances[0].x = 32;
    d.rooms[0].instances[0].creationCode = "tsl_Room_First_Inst";
    d.rooms[1].name = "Second";
    d.general.roomOrder = {ResourceRef::Named("Second"), ResourceRef::Named("First")};
    d.general.roomOrderGiven = true;
    return d;
}
}  // namespace

TEST(Builder, HeaderFieldsSitWhereTheReaderLooks) {
    GameDescription d = TwoRooms();
    BuildResult r = Builder_Build(d);
    Bytes b{r.bytes};
    ASSERT_EQ(b.U32(4) + 8, r.bytes.size());
    uint32_t gen = b.Chunk("GEN8");
    ASSERT_EQ(gen, 16u);
    EXPECT_EQ(r.bytes[gen + 1], 16);
    EXPECT_EQ(b.U32(gen + 12), 100001u);  // one above the placed instance
    EXPECT_EQ(b.U32(gen + 16), 10000000u);
    EXPECT_EQ(b.Str(gen + 40), "Proj");
    EXPECT_EQ(b.U32(gen + 44), 1u);
    EXPECT_EQ(b.U32(gen + 60), 800u);
    EXPECT_EQ(b.U32(gen + 64), 600u);
    EXPECT_EQ(b.Str(gen + 100), "Display");
    EXPECT_EQ(b.U32(gen + 128), 2u);
    EXPECT_EQ(b.U32(gen + 132), 1u);
    EXPECT_EQ(b.U32(gen + 136), 0u);
}

TEST(Builder, RoomOrderFollowsTheFormatVersion) {
    const struct {
        uint8_t format;
        uint32_t countAt;
    } cases[] = {{7, 36}, {8, 100}, {9, 100}, {10, 104}, {11, 112}, {12, 120}, {13, 124}, {14, 128}, {16, 128}};
    for (auto c : cases) {
        GameDescription d = TwoRooms();
        d.general.formatVersion = c.format;
        BuildResult r = Builder_Build(d);
        Bytes b{r.bytes};
        uint32_t gen = b.Chunk("GEN8");
        EXPECT_EQ(b.U32(gen + c.countAt), 2u) << "format " << int(c.format);
        EXPECT_EQ(b.U32(gen + c.countAt + 4), 1u) << "format " << int(c.format);
        EXPECT_EQ(b.U32(gen - 4), c.countAt + 12) << "format " << int(c.format);
    }
}

TEST(Builder, VersionTwoHeaderCarriesTheGameSpeed) {
    GameDescription d = TwoRooms();
    d.general.majorVersion = 2;
    d.general.gameSpeed = 45.5f;
    BuildResult r = Builder_Build(d);
    Bytes b{r.bytes};
    uint32_t gen = b.Chunk("GEN8");
    EXPECT_FLOAT_EQ(b.F32(gen + 132 + 8 + 40), 45.5f);
    EXPECT_EQ(b.U32(gen - 4), 132u + 8 + 40 + 4 + 4 + 16);
}

TEST(Builder, StringTableListsRecordsAndFieldsPointAtText) {
    BuildResult r = Builder_Build(TwoRooms());
    Bytes b{r.bytes};
    uint32_t strg = b.Chunk("STRG");
    ASSERT_NE(strg, 0u);
    uint32_t count = b.U32(strg);
    ASSERT_GT(count, 4u);
    bool foundProject = false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = b.U32(strg + 4 + 4 * i);
        if (record + 4 == b.U32(b.Chunk("GEN8") + 40)) foundProject = true;
    }
    EXPECT_TRUE(foundProject);
}

TEST(Builder, ObjectRecordAndEventCodeIndex) {
    BuildResult r = Builder_Build(TwoRooms());
    Bytes b{r.bytes};
    uint32_t objt = b.Chunk("OBJT");
    ASSERT_EQ(b.U32(objt), 2u);
    uint32_t player = b.U32(objt + 4), enemy = b.U32(objt + 8);
    EXPECT_EQ(b.Str(player), "Player");
    EXPECT_EQ(b.I32(player + 4), -1);
    EXPECT_EQ(b.U32(player + 8), 1u);
    EXPECT_EQ(b.I32(player + 16), -7);
    EXPECT_EQ(b.I32(player + 24), -1);
    EXPECT_EQ(b.I32(enemy + 24), 0);
    // Format 16: 12 physics words, then the points (none), then the lists.
    uint32_t kinds = player + 32 + 48;
    ASSERT_EQ(b.U32(kinds), 15u);
    uint32_t step = b.U32(kinds + 4 + 4 * 3);
    ASSERT_EQ(b.U32(step), 1u);
    uint32_t entry = b.U32(step + 4);
    EXPECT_EQ(b.I32(entry), 1);
    EXPECT_EQ(b.U32(entry + 4), 1u);
    uint32_t action = b.U32(entry + 8);
    int32_t code = b.I32(action + 32);
    ASSERT_GE(code, 0);
    EXPECT_EQ(r.codeNames.at(code), "tsl_Object_Player_Step_1");
    uint32_t create = b.U32(kinds + 4);
    EXPECT_EQ(r.codeNames.at(b.I32(b.U32(b.U32(create + 4) + 8) + 32)), "tsl_Object_Player_Create_0");
    // Kinds without events still get a real, empty list.
    EXPECT_EQ(b.U32(b.U32(kinds + 4 + 4 * 14)), 0u);
}

TEST(Builder, RoomRecordAndLists) {
    BuildResult r = Builder_Build(TwoRooms());
    Bytes b{r.bytes};
    uint32_t room = b.Chunk("ROOM");
    ASSERT_EQ(b.U32(room), 2u);
    uint32_t first = b.U32(room + 4), second = b.U32(room + 8);
    EXPECT_EQ(b.Str(first), "First");
    EXPECT_EQ(b.Str(first + 4), "");
    EXPECT_EQ(b.I32(first + 8), 640);
    EXPECT_EQ(b.I32(first + 16), 60);
    EXPECT_EQ(b.U32(first + 24), 0xC0C0C0u);
    EXPECT_EQ(b.I32(first + 32), -1);
    EXPECT_EQ(b.U32(b.U32(first + 40)), 8u);
    EXPECT_EQ(b.U32(b.U32(first + 44)), 8u);
    uint32_t instances = b.U32(first + 48);
    ASSERT_EQ(b.U32(instances), 1u);
    uint32_t inst = b.U32(instances + 4);
    EXPECT_EQ(b.I32(inst), 32);
    EXPECT_EQ(b.I32(inst + 8), 1);
    EXPECT_EQ(b.I32(inst + 12), 100000);
    EXPECT_EQ(r.codeNames.at(b.I32(inst + 16)), "tsl_Room_First_Inst");
    EXPECT_FLOAT_EQ(b.F32(inst + 20), 1.0f);
    EXPECT_EQ(b.U32(inst + 28), 0xFFFFFFFFu);
    EXPECT_EQ(b.I32(inst + 36), -1);
    // The empty room still has real instance and tile lists.
    EXPECT_EQ(b.U32(b.U32(second + 48)), 0u);
    EXPECT_EQ(b.U32(b.U32(second + 52)), 0u);
    // A view entry: border 32, speeds -1, no object followed.
    uint32_t view = b.U32(b.U32(first + 44) + 4);
    EXPECT_EQ(b.I32(view + 12), 640);
    EXPECT_EQ(b.I32(view + 36), 32);
    EXPECT_EQ(b.I32(view + 44), -1);
    EXPECT_EQ(b.I32(view + 52), -1);
}

TEST(Builder, OptionsBothForms) {
    GameDescription d = TwoRooms();
    d.options.flags = 0x04CC7A04;
    d.options.constants = {{"@@SleepMargin", "1"}, {"Name", "Value"}};
    BuildResult r = Builder_Build(d);
    Bytes b{r.bytes};
    uint32_t optn = b.Chunk("OPTN");
    EXPECT_LT(b.I32(optn), 0);
    EXPECT_EQ(b.U32(optn + 4), 2u);
    EXPECT_EQ(b.U32(optn + 8), 0x04CC7A04u);
    EXPECT_EQ(b.U32(optn + 60), 2u);
    EXPECT_EQ(b.Str(optn + 64), "@@SleepMargin");
    EXPECT_EQ(b.Str(optn + 76), "Value");

    d.options.newForm = false;
    d.options.flags = (1u << 2) | (1u << 15) | (1u << 21);
    r = Builder_Build(d);
    Bytes o{r.bytes};
    optn = o.Chunk("OPTN");
    EXPECT_EQ(o.U32(optn + 8), 1u);
    EXPECT_EQ(o.U32(optn + 16), 0u);
    EXPECT_EQ(o.U32(optn + 88), 1u);
    EXPECT_EQ(o.U32(optn + 128), 1u);
    EXPECT_EQ(o.U32(optn + 140), 2u);
    EXPECT_EQ(o.Str(optn + 144), "@@SleepMargin");
}

TEST(Builder, LanguageTableLayout) {
    GameDescription d = TwoRooms();
    d.languages.entryIds = {"hello", "bye"};
    d.languages.languages = {{"English", "en", {"Hello", "Bye"}}, {"French", "fr", {"Bonjour", "Salut"}}};
    BuildResult r = Builder_Build(d);
    Bytes b{r.bytes};
    uint32_t lang = b.Chunk("LANG");
    EXPECT_EQ(b.U32(lang + 4), 2u);
    EXPECT_EQ(b.U32(lang + 8), 2u);
    EXPECT_EQ(b.Str(lang + 16), "bye");
    // Language 1: +12 + 4E + 4(E+2)*1 = +36.
    EXPECT_EQ(b.Str(lang + 36), "French");
    EXPECT_EQ(b.Str(lang + 40), "fr");
    EXPECT_EQ(b.Str(lang + 48), "Salut");
}

TEST(Builder, CodeTableAndHeaderComeFromTheSameDescription) {
    GameDescription d = TwoRooms();
    d.scripts = {{"Helper", ""}};
    d.globals = {"tsl_Global_Init"};
    BuildResult r = Builder_Build(d);
    ASSERT_EQ(r.codeNames.size(), 5u);
    EXPECT_EQ(r.codeNames[0], "tsl_Script_Helper");
    EXPECT_EQ(r.codeNames[1], "tsl_Global_Init");
    std::string h = Builder_ResourceHeader(r, "test.json");
    EXPECT_NE(h.find("inline constexpr int32_t Enemy = 1;"), std::string::npos);
    EXPECT_NE(h.find("inline constexpr int32_t Second = 1;"), std::string::npos);
    EXPECT_NE(h.find("X(2, tsl_Object_Player_Step_1, CODE)"), std::string::npos);
    EXPECT_NE(h.find("X(0, tsl_Script_Helper, SCRIPT)"), std::string::npos);
    EXPECT_NE(h.find("GAME_CODE_COUNT = 5;"), std::string::npos);
    Bytes b{r.bytes};
    EXPECT_EQ(b.I32(b.U32(b.Chunk("SCPT") + 4) + 4), 0);
    EXPECT_EQ(b.I32(b.Chunk("GLOB") + 4), 1);
}

TEST(Builder, RejectsWhatCannotBeWritten) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON (the text ends early at line 1, column 2)"},
        {"{\n  \"rooms\": [\n    {\"name\" \"A\"}\n  ]\n}", "at line 3, column 13)"},
        {"{\"general\": {\"displayName\": \"\xC3\xA9\" x}}", "at line 1, column 33)"},
        {"{}\n {}", "not valid JSON (more text after its object at line 2, column 2)"},
        {R"({"rooms":[{"name":"A","widht":3}]})", "unknown key \"widht\""},
        {R"({"rooms":[{"name":"A","instances":[{"object":"Nope"}]}]})", "no object named \"Nope\""},
        {R"({"objects":[{"name":"O","events":[{"type":"Stepp"}]}]})", "unknown event kind"},
        {R"({"rooms":[{"name":"A","instances":[{"object":0,"id":5},{"object":0,"id":5}]}],"objects":[{"name":"O"}]})",
         "share the id 5"},
        {R"({"rooms":[{"name":"A","width":"wide"}]})", "is not a number"},
        {R"({"general":{"roomOrder":["Missing"]}})", "no room named \"Missing\""},
    };
    for (auto c : cases) {
        try {
            Builder_Build(Description_FromJson(c.json));
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Builder, JsonDescriptionMatchesTheCppOne) {
    const char* json = R"({
      "general": {"projectName": "Proj", "displayName": "Display", "windowWidth": 800, "windowHeight": 600,
                  "roomOrder": ["Second", "First"]},
      "objects": [{"name": "Player", "depth": -7, "events": [{"type": "Step", "subtype": 1}, {"type": 0}]},
                  {"name": "Enemy", "parent": "Player"}],
      "rooms": [{"name": "First", "speed": 60,
                 "instances": [{"object": "Enemy", "x": 32, "creationCode": "tsl_Room_First_Inst"}]},
                {"name": "Second"}]
    })";
    EXPECT_EQ(Builder_Build(Description_FromJson(json)).bytes, Builder_Build(TwoRooms()).bytes);
}

// A folder of its own holding one page image, removed at the end.
struct PageFolder {
    std::string dir;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4};
    PageFolder() {
        char name[] = "/tmp/marrowen-builder-XXXXXX";
        dir = mkdtemp(name);
        std::ofstream(dir + "/page0.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::ofstream(dir + "/notpng.png") << "GIF89a";
    }
    ~PageFolder() {
        std::remove((dir + "/page0.png").c_str());
        std::remove((dir + "/notpng.png").c_str());
        rmdir(dir.c_str());
    }
};

TEST(Builder, JsonGraphicsResourcesMatchTheCppOnes) {
    PageFolder folder;
    const char* json = R"({
      "general": {"majorVersion": 2},
      "texturePages": [{"file": "page0.png", "flags": 1, "extra": 7}, {}],
      "pageItems": [{"sourceX": 1, "sourceY": 2, "sourceWidth": 3, "sourceHeight": 4, "targetX": -5, "targetY": 6,
                     "targetWidth": 7, "targetHeight": 8, "boundingWidth": 9, "boundingHeight": 10, "page": 1},
                    {"sourceWidth": 16, "sourceHeight": 16}],
      "sprites": [{"name": "Hero", "width": 3, "height": 2, "bboxRight": 2, "bboxBottom": 1, "xOrigin": 1,
                   "collisionKind": 0, "frames": [0, 1, -1], "masks": [["#.#", ".1."]],
                   "extended": true, "playbackSpeed": 15, "playbackSpeedType": 1}],
      "backgrounds": [{"name": "Tiles", "transparent": true, "item": 1, "tileVersion": 2, "tileWidth": 8,
                       "tileHeight": 8, "columns": 2, "framesPerTile": 2, "tileFrameTime": 100000,
                       "tileIds": [0, 1, 2, 3]}],
      "fonts": [{"name": "Body", "face": "Sans", "size": 10, "bold": true, "first": 32, "last": 126,
                 "antialias": 3, "item": 0, "scaleX": 0.5,
                 "glyphs": [{"code": 66, "x": 4, "w": 5, "h": 9, "shift": 6, "offset": -1},
                            {"code": 65, "w": 5, "h": 9, "shift": 6, "kerning": [{"code": 86, "amount": -2}]}]}],
      "objects": [{"name": "Player", "sprite": "Hero"}]
    })";
    GameDescription d;
    d.general.majorVersion = 2;
    d.texturePages = {{folder.png, 1, 7}, {}};
    d.pageItems = {{1, 2, 3, 4, -5, 6, 7, 8, 9, 10, 1}, {0, 0, 16, 16, 0, 0, 0, 0, 0, 0, 0}};
    SpriteDesc s;
    s.name = "Hero";
    s.width = 3;
    s.height = 2;
    s.bboxRight = 2;
    s.bboxBottom = 1;
    s.xOrigin = 1;
    s.collisionKind = 0;
    s.frames = {0, 1, -1};
    s.masks = {{1, 0, 1, 0, 1, 0}};
    s.extended = true;
    s.playbackSpeed = 15;
    s.playbackSpeedType = 1;
    d.sprites.push_back(s);
    BackgroundDesc b;
    b.name = "Tiles";
    b.transparent = true;
    b.item = 1;
    b.tileVersion = 2;
    b.tileWidth = b.tileHeight = 8;
    b.columns = 2;
    b.framesPerTile = 2;
    b.tileFrameTime = 100000;
    b.tileIds = {0, 1, 2, 3};
    d.backgrounds.push_back(b);
    FontDesc f;
    f.name = "Body";
    f.face = "Sans";
    f.size = 10;
    f.bold = true;
    f.last = 126;
    f.antialias = 3;
    f.item = 0;
    f.scaleX = 0.5f;
    f.glyphs = {{66, 4, 0, 5, 9, 6, -1, {}}, {65, 0, 0, 5, 9, 6, 0, {{86, -2}}}};
    d.fonts.push_back(f);
    d.objects.push_back({});
    d.objects[0].name = "Player";
    d.objects[0].sprite = ResourceRef::Named("Hero");
    BuildResult r = Builder_Build(Description_FromJson(json, folder.dir));
    EXPECT_EQ(r.bytes, Builder_Build(d).bytes);
    EXPECT_TRUE(Form_Verify(r.bytes.data(), r.bytes.size()).empty());
    Bytes bytes{r.bytes};
    // The first page's image is the file's bytes.
    uint32_t page = bytes.U32(bytes.Chunk("TXTR") + 4);
    EXPECT_EQ(std::memcmp(r.bytes.data() + bytes.U32(page + 8), folder.png.data(), folder.png.size()), 0);

    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {R"({"texturePages": [{"file": "missing.png"}]})", "is not a file"},
        {R"({"texturePages": [{"file": "/dev/zero"}]})", "is not a file"},
        {R"({"general": {"guid": "0123456789abcdef0123456789abcdeg"}})", "needs 32 hexadecimal digits"},
        {R"({"sprites": [{"name": "S", "width": 1e83}]})", "\"width\" is out of range"},
        {R"({"sprites": [{"name": "S", "playbackSpeed": 1e300}]})", "\"playbackSpeed\" is out of range"},
        {R"({"texturePages": [{"file": "notpng.png"}]})", "not a PNG file"},
        {R"({"pageItems": [{"sourceX": 40000}]})", "\"sourceX\" is out of range"},
        {R"({"pageItems": [{"page": 3}]})", "names page 3 of 0"},
        {R"({"sprites": [{"name": "S", "width": 2, "height": 1, "masks": [["#"]]}]})", "needs 2 characters"},
        {R"({"sprites": [{"name": "S", "width": 2, "height": 2, "masks": [["##"]]}]})", "needs 2 rows"},
        {R"({"sprites": [{"name": "S", "width": 1, "height": 1, "masks": [["x"]]}]})", "holds 'x'"},
        {R"({"sprites": [{"name": "S", "frames": [4]}]})", "names texture-page item 4 of 0"},
        {R"({"fonts": [{"name": "F", "glyphs": [{"code": 70000}]}]})", "\"code\" is out of range"},
        {R"({"fonts": [{"name": "F", "antialias": 300}]})", "antialias must be"},
        {R"({"backgrounds": [{"name": "B", "tileId": [1]}]})", "unknown key \"tileId\""},
        {R"({"objects": [{"name": "O", "sprite": "Nope"}]})", "no sprite named \"Nope\""},
    };
    for (const auto& c : cases) {
        try {
            Builder_Build(Description_FromJson(c.json, folder.dir));
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Verifier, SoundFileHasNoProblems) {
    GameDescription d = TwoRooms();
    d.languages.entryIds = {"a"};
    d.languages.languages = {{"L", "l", {"x"}}};
    d.extensions.push_back({"Pkg", "", "", {{"lib.so", "", "init", 1, {{"fn", "", 1, 2, 0, {1, 2}}}}}});
    d.scripts = {{"S", ""}};
    BuildResult r = Builder_Build(d);
    EXPECT_TRUE(Form_Verify(r.bytes.data(), r.bytes.size()).empty());
}

TEST(Verifier, ReportsOffsetsAndLengthsOutsideTheFileOrChunk) {
    BuildResult r = Builder_Build(TwoRooms());
    Bytes b{r.bytes};
    const uint32_t room = b.Chunk("ROOM"), gen = b.Chunk("GEN8");
    auto put = [](std::vector<uint8_t>& v, uint32_t at, uint32_t x) { std::memcpy(v.data() + at, &x, 4); };
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* expect;
    } cases[] = {
        {"FORM length", [&](auto& v) { put(v, 4, b.U32(4) - 1); }, "FORM length"},
        {"room record", [&](auto& v) { put(v, room + 4, 0x7FFFFFF0); }, "room 0 record"},
        {"instance list", [&](auto& v) { put(v, b.U32(room + 4) + 48, gen); }, "room 0 instance list"},
        {"string", [&](auto& v) { put(v, gen + 40, 0xFFFFFF00); }, "project name: string offset"},
        {"zero string", [&](auto& v) { put(v, gen + 40, 0); }, "string offset 0"},
        {"chunk length", [&](auto& v) { put(v, room - 4, 0x10000000); }, "runs past the end"},
        {"list count", [&](auto& v) { put(v, room, 1000000); }, "room list offsets"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = r.bytes;
        c.damage(bad);
        auto problems = Form_Verify(bad.data(), bad.size());
        bool found = false;
        for (const auto& p : problems) found |= p.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << (problems.empty() ? "no problem" : problems[0]);
    }
    // A cut file: every cut reports something and never reads past the end.
    for (size_t cut = 0; cut < r.bytes.size(); cut += 7) {
        std::vector<uint8_t> part(r.bytes.begin(), r.bytes.begin() + cut);
        EXPECT_FALSE(Form_Verify(part.data(), part.size()).empty()) << cut;
    }
}
