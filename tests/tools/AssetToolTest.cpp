// The game's asset tool: its tables refuse bad rows with the file and line,
// its checks name the rule a picture or the game's code breaks, pages never
// overlap, and generating twice gives the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/GameChecks.h"
#include "assets/GameGenerate.h"
#include "assets/PagePacker.h"
#include "assets/Placeholder.h"
#include "support/SourceTree.h"

namespace {
namespace fs = std::filesystem;

// A copy of assets/tables in a fresh folder, for tests that damage a table.
struct TableCopy {
    fs::path dir = fs::temp_directory_path() / ("assettool-" + std::to_string(getpid()));
    TableCopy() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(SourceDir() + "/assets/tables", dir);
    }
    ~TableCopy() { fs::remove_all(dir); }
    void Append(const char* file, const std::string& line) {
        std::ofstream(dir / file, std::ios::app) << line << "\n";
    }
    std::string Error() {
        try {
            Tables_Load(dir.string());
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

bool Has(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

AssetImage GoodFourWay() {
    SpriteRow s;
    s.name = "four_way_room";
    s.width = 27;
    s.height = 13;
    s.look = "template";
    return Placeholder_Frame(s, 0);
}
}  // namespace

TEST(AssetTables, TheGamesTablesLoad) {
    const GameTables t = Tables_Load(SourceDir() + "/assets/tables");
    EXPECT_EQ(t.objects.size(), 377u);
    EXPECT_EQ(t.sprites.size(), 839u);
    EXPECT_EQ(t.fonts.size(), 3u);
    EXPECT_EQ(t.sounds.size(), 30u);
    EXPECT_EQ(t.shaders.size(), 10u);
    EXPECT_EQ(t.variables[30].name, "Class_Data");
    EXPECT_EQ(t.variables[29].name, "unused_variable_29");
}

TEST(AssetTables, BadRowsAreRefusedWithTheirLine) {
    const struct {
        const char* file;
        std::string row;
        const char* message;
    } cases[] = {
        {"objects.tsv", "999\tLate\t-\t-\t-\t0\t0\t1\t0\t-\tchosen", "index 999 where 377 comes next"},
        {"objects.tsv", "377\tDataInitialiser\t-\t-\t-\t0\t0\t1\t0\t-\tchosen", "is named twice"},
        {"objects.tsv", "377\tOdd\t-\t-\t-\t0\t0\t1\t0\tStep_one\tchosen", "\"Step_one\" is not an event"},
        {"objects.tsv", "377\tOdd\t-\t-\t-\tdeep\t0\t1\t0\t-\tchosen", "\"deep\" is not a number"},
        {"sprites.tsv", "839\tbig_spr\t4096\t16\t0\t0\t1\tworld\tchosen", "a size outside 1..2048"},
        {"sounds.tsv", "30\tboom_snd\tloud\t1\twave=sine", "is not effect or music"},
        {"variables.tsv", "5\tEarly\tstated", "slot 5 is not above the slot before it"},
        {"shaders.tsv", "10\tShort\tpassthrough.vsh", "has 3 columns, not 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TableCopy copy;
        copy.Append(c.file, c.row);
        const std::string error = copy.Error();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AssetChecks, TemplateFramesKeepTheLegendAndTheirOpenings) {
    std::vector<std::string> problems;
    Check_TemplateFrame("four_way_room", 0, GoodFourWay(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();

    const struct {
        const char* what;
        void (*damage)(AssetImage&);
        const char* message;
    } cases[] = {
        {"colour", [](AssetImage& i) { i.At(3, 3) = Rgba(1, 2, 3); }, "has the colour (1, 2, 3), which no reader knows"},
        {"hole", [](AssetImage& i) { i.At(3, 3) = Rgba(255, 255, 255, 0); }, "pixel (3, 3) is not opaque"},
        {"separator", [](AssetImage& i) { i.At(13, 5) = Rgba(255, 255, 255); }, "is not the magenta separator"},
        {"marker", [](AssetImage& i) { i.At(12, 6) = Rgba(255, 255, 255); }, "lacks the E entrance marker"},
        {"free cell", [](AssetImage& i) { i.At(6, 6) = Rgba(255, 255, 255); }, "has no free cell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AssetImage img = GoodFourWay();
        c.damage(img);
        problems.clear();
        Check_TemplateFrame("four_way_room", 0, img, problems);
        EXPECT_TRUE(Has(problems, c.message)) << (problems.empty() ? "no problem" : problems.front());
    }
    // A corner room opens north and west only: the four-way picture's east
    // and south markers are wrong there.
    const AssetImage corner = GoodFourWay();
    problems.clear();
    Check_TemplateFrame("two_way_corner_room", 0, corner, problems);
    EXPECT_TRUE(Has(problems, "has an E entrance marker but no such opening"));
    EXPECT_TRUE(Has(problems, "has an S entrance marker but no such opening"));
}

TEST(AssetChecks, BodyMapsHoldOnlyKeyColours) {
    AssetImage map(16, 16, Rgba(0, 0, 0));
    map.At(5, 5) = Rgba(0, 255, 0);
    map.At(6, 6) = Rgba(0, 0, 0, 0);
    std::vector<std::string> problems;
    Check_BodyFrame("human_spr", 12, map, problems);
    EXPECT_TRUE(problems.empty());
    map.At(7, 7) = Rgba(0, 250, 0);
    Check_BodyFrame("human_spr", 12, map, problems);
    EXPECT_TRUE(Has(problems, "pixel (7, 7) has the colour (0, 250, 0, alpha 255), which is no body key"));
}

TEST(AssetChecks, AMisspeltHandlerIsNamed) {
    const GameTables t = Tables_Load(SourceDir() + "/assets/tables");
    const fs::path dir = fs::temp_directory_path() / ("assetcode-" + std::to_string(getpid()));
    fs::create_directories(dir / "world");
    std::ofstream(dir / "world" / "Code.cpp") << "void tsl_Object_World_Create_0(CInstance* self, CInstance* other) {}\n"
                                                "void tsl_Object_world_step_0(CInstance* self, CInstance* other) {}\n"
                                                "RValue* tsl_Script_NoSuchScript(CInstance*, CInstance*, RValue*, "
                                                "int32_t, RValue**) { return nullptr; }\n";
    std::vector<std::string> problems;
    Check_Code(t, dir.string(), problems);
    fs::remove_all(dir);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(Has(problems, "Code.cpp:2: tsl_Object_world_step_0 is spelt tsl_Object_World_Step_0 in the tables"));
    EXPECT_TRUE(Has(problems, "Code.cpp:3: tsl_Script_NoSuchScript is named by no event list or script"));
}

TEST(AssetPages, ImagesNeverOverlapAndKeepTheirGutter) {
    std::vector<AssetImage> images;
    for (int i = 0; i < 300; ++i) images.emplace_back(1 + (i * 37) % 200, 1 + (i * 53) % 150, Rgba(i, 0, 0));
    std::vector<const AssetImage*> list;
    for (const AssetImage& i : images) list.push_back(&i);
    const PackedPages packed = Pages_Pack(list, 512);
    ASSERT_GT(packed.pages.size(), 1u);
    for (size_t a = 0; a < images.size(); ++a) {
        const PagePlacement& p = packed.placements[a];
        EXPECT_LE(p.x + images[a].width, 512);
        EXPECT_LE(p.y + images[a].height, packed.pages[p.page].height);
        EXPECT_EQ(packed.pages[p.page].At(p.x, p.y), images[a].At(0, 0));
        for (size_t b = a + 1; b < images.size(); ++b) {
            const PagePlacement& q = packed.placements[b];
            if (p.page != q.page) continue;
            const bool apart = p.x + images[a].width + 1 <= q.x || q.x + images[b].width + 1 <= p.x ||
                               p.y + images[a].height + 1 <= q.y || q.y + images[b].height + 1 <= p.y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
    EXPECT_THROW(Pages_Pack({&images[0]}, 1), AssetError);
}

// Generated art says what it is: the words and glyphs land inside the
// button or panel that carries them, an item of a known kind becomes its
// shape on a clear ground, and no frame changes size.
TEST(AssetPlaceholders, WordsAndShapesStayInsideWhatCarriesThem) {
    const GameTables t = Tables_Load(SourceDir() + "/assets/tables");
    const Lettering letters(t.fonts);
    auto row = [&t](const std::string& name) {
        for (const SpriteRow& s : t.sprites)
            if (s.name == name) return s;
        ADD_FAILURE() << "no sprite " << name;
        return SpriteRow{};
    };
    const struct {
        const char* sprite;
        int32_t frame;
        int32_t x1, y1, x2, y2;  // where the word or glyph may draw (exclusive ends)
    } cases[] = {
        {"menu_spr", 1, 64, 123, 146, 156},   // Play
        {"menu_spr", 8, 64, 185, 146, 218},   // Options
        {"menu_spr", 13, 64, 320, 146, 353},  // Quit, the foot button's label
        {"menu_spr", 16, 64, 320, 146, 353},  // Back
        {"menu_spr", 20, 64, 320, 146, 353},  // Give up
        {"marrowen_logo_spr", 0, 2, 2, 156, 64},
        {"victory_spr", 0, 2, 2, 77, 24},
        {"craft_button_spr", 1, 1, 1, 65, 15},
        {"fighter_icon_spr", 0, 1, 1, 15, 15},
        {"keybindings_spr", 3, 2, 2, 52, 52},  // the up arrow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " frame " + std::to_string(c.frame));
        const SpriteRow s = row(c.sprite);
        const AssetImage plain = Placeholder_Frame(s, c.frame), said = Placeholder_Frame(s, c.frame, &letters);
        ASSERT_EQ(said.width, s.width);
        ASSERT_EQ(said.height, s.height);
        int inked = 0, outside = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                if (said.At(x, y) == plain.At(x, y)) continue;
                ++inked;
                if (x < c.x1 || y < c.y1 || x >= c.x2 || y >= c.y2) ++outside;
            }
        EXPECT_GT(inked, 12);
        EXPECT_EQ(outside, 0);
    }
    // Two different words make two different pictures.
    EXPECT_NE(Placeholder_Frame(row("menu_spr"), 13, &letters).pixels,
              Placeholder_Frame(row("menu_spr"), 16, &letters).pixels);

    for (const char* item : {"sword_spr", "health_potion_spr", "boots_spr", "key_spr"}) {
        SCOPED_TRACE(item);
        const AssetImage shape = Placeholder_Frame(row(item), 0, &letters);
        EXPECT_EQ(shape.At(0, 0) >> 24, 0u);  // a clear corner
        int solid = 0;
        for (uint32_t p : shape.pixels) solid += (p >> 24) == 255;
        EXPECT_GT(solid, 20);
        EXPECT_LT(solid, 16 * 16 - 40);
    }
}

TEST(AssetGenerate, TwoRunsWriteTheSameBytes) {
    const fs::path a = fs::temp_directory_path() / ("assetgen-a-" + std::to_string(getpid()));
    const fs::path b = fs::temp_directory_path() / ("assetgen-b-" + std::to_string(getpid()));
    Game_Generate(SourceDir() + "/assets", a.string());
    Game_Generate(SourceDir() + "/assets", b.string());
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        ++files;
        const fs::path other = b / fs::relative(e.path(), a);
        EXPECT_EQ(read(e.path()), read(other)) << e.path();
    }
    EXPECT_GT(files, 30u);
    fs::remove_all(a);
    fs::remove_all(b);
}
