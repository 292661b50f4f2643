// Sprite sources: text maps converted to the pixels their legend names, and
// every malformed source refused with a message that says where and why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "spritemaps/SpriteSource.h"

namespace {
const char* GOOD = R"(# a comment
sprite tiny
size 4 2
origin 2 1
colour a 10 20 30   a note
colour b 255 0 128
colour . clear

frames 0 1
ab.a ....
baab bbbb
frame 2
a..b
.ab.
)";

std::string Error(const std::string& text, const std::string& path = "src.txt") {
    try {
        SpriteSource_Parse(text, path);
    } catch (const SpriteSourceError& e) {
        return e.what();
    }
    return "(accepted)";
}
}  // namespace

TEST(SpriteSource, TextMapPixelsAreTheLegendColours) {
    const SpriteSource s = SpriteSource_Parse(GOOD, "tiny.txt");
    EXPECT_EQ(s.name, "tiny");
    EXPECT_EQ(s.check, "plain");
    EXPECT_EQ(s.width, 4);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(s.xOrigin, 2);
    EXPECT_EQ(s.yOrigin, 1);
    ASSERT_EQ(s.frames.size(), 3u);
    const std::map<char, std::array<uint8_t, 4>> legend = {
        {'a', {10, 20, 30, 255}}, {'b', {255, 0, 128, 255}}, {'.', {0, 0, 0, 0}}};
    const char* rows[3][2] = {{"ab.a", "baab"}, {"....", "bbbb"}, {"a..b", ".ab."}};
    for (size_t f = 0; f < 3; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const auto& want = legend.at(rows[f][y][x]);
                const uint8_t* got = &s.frames[f][(y * 4 + x) * 4];
                EXPECT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(want.begin(), want.end()))
                    << "frame " << f << " (" << x << ", " << y << ")";
            }
    EXPECT_EQ(s.Colour(0, 1, 0), Rgb(255, 0, 128));
    EXPECT_EQ(s.Alpha(0, 2, 0), 0);
}

TEST(SpriteSource, MalformedSourcesAreRefusedWithTheirLine) {
    const std::string head = "sprite t\nsize 2 1\ncolour a 1 2 3\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"size 2 1\n", "src.txt:1: a sprite source starts with \"sprite NAME\""},
        {head + "frame 0\naz\n", "src.txt:5: 'z' at column 1 of frame 0 is not in the legend"},
        {head + "frame 0\naaa\n", "src.txt:5: row 0 has 3 characters, not 2"},
        {head + "frames 0 1\naaaa\n", "row 0 has 4 characters, not 5 (2 frames of 2 with one space between)"},
        {head + "frames 0 1\naa-aa\n", "column 2 must be the space between two frames"},
        {head + "frame 1\naa\n", "frame 0 is missing"},
        {head + "frame 0\naa\nframe 0\naa\n", "frame 0 is given twice"},
        {head + "frames 0 0\naa aa\n", "frame 0 is given twice"},
        {head + "frame 0\n", "needs 1 rows; the file ends after 0"},
        {head + "colour a 4 5 6\n", "src.txt:4: character 'a' is already in the legend (src.txt:3)"},
        {head + "colour b 4 5 256\n", "a colour component must be 0 to 255"},
        {head + "colour bb 4 5 6\n", "with one printable character C"},
        {"sprite t\nframe 0\n", "frames come after the \"size\" line"},
        {"sprite t\nsize 0 1\n", "the width must be a whole number from 1 to 2048"},
        {head + "shade 1\n", "\"shade\" is not a sprite source keyword"},
        {head + "check bodies\n", "\"bodies\" is not a family"},
        {head + "legend nowhere.legend\n", "cannot read the legend file"},
        {head + "count 1\nframe 0\naa\n", "\"count\" belongs to formula sources"},
        {head, "no frames and no formula"},
        {head + "formula light\n", "states its frame count with \"count N\" first"},
        {"sprite t\nsize 2048 2048\ncount 5\nformula light\n", "src.txt:4: the frames would hold more than"},
        {head + "frame 0\naa\ncount 1\nformula light\n", "either frames or a formula"},
        {head + "count 1\nformula sparkle\n", "\"sparkle\" is not a formula (shadow-quarters, light"},
        {head + "count 1\nformula light\nglow 3\n", "src.txt:6: \"glow\" is not a parameter of this formula"},
        {head + "count 1\nformula light\ncolour 1 2\n", "\"colour\" takes a colour"},
        {head + "count 1\nformula light\ncolour 1 2 3\ncolour 1 2 3\n", "\"colour\" is given twice"},
    };
    for (const auto& c : cases) EXPECT_NE(Error(c.text).find(c.message), std::string::npos) << Error(c.text);
}

TEST(SpriteSource, LegendFilesAreReadBesideTheSource) {
    char name[] = "/tmp/marrowen-sources-XXXXXX";
    const std::filesystem::path dir = mkdtemp(name);
    std::ofstream(dir / "shared.legend") << "# shared\ncolour a 1 2 3\ncolour b clear\n";
    std::ofstream(dir / "bad.legend") << "colour a 1 2 3\nsize 1 1\n";
    const SpriteSource s = SpriteSource_Parse("sprite t\nsize 2 1\nlegend shared.legend\nframe 0\nab\n",
                                              (dir / "t.txt").string());
    EXPECT_EQ(s.Colour(0, 0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(s.Alpha(0, 1, 0), 0);
    EXPECT_NE(Error("sprite t\nsize 1 1\nlegend bad.legend\n", (dir / "t.txt").string())
                  .find("bad.legend:2: a legend file holds only"),
              std::string::npos);
    EXPECT_NE(
        Error("sprite t\nsize 1 1\nlegend shared.legend\ncolour a 9 9 9\n", (dir / "t.txt").string())
            .find("character 'a' is already in the legend (" + (dir / "shared.legend").string() + ":2)"),
        std::string::npos);

    // A folder check reports every source that does not hold, and names
    // that disagree with their files.
    std::ofstream(dir / "t.txt") << "sprite t\nsize 2 1\nlegend shared.legend\nframe 0\nab\n";
    std::ofstream(dir / "u.txt") << "sprite t\nsize 2 1\nlegend shared.legend\nframe 0\nab\n";
    std::ofstream(dir / "v.txt") << "sprite v\nsize 2 1\nlegend shared.legend\nframe 0\nax\n";
    const std::vector<std::string> problems = SpriteSource_CheckFolder(dir.string());
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("named after \"u\" but makes \"t\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("\"t\" is also made by"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("'x' at column 1"), std::string::npos) << problems[2];
    std::filesystem::remove_all(dir);
}
