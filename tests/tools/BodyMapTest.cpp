// Body sprites: the body-map frames hold only the armour colour keys; the
// drawn frames and the creatures that wear their own picture are free.
#include <gtest/gtest.h>

#include "spritemaps/BodyMap.h"
#include "spritemaps/SpriteSource.h"

namespace {
// Frames 0-11 a skin-coloured block, 12-15 a torso of key (0, 255, 0) over
// legs of key (255, 255, 0); `mapChar` replaces one torso pixel of frame 13.
struct Shape {
    int size = 16, originY = 15, frames = 16;
};
std::string Body(char mapChar = 't', Shape shape = {}) {
    const int n = shape.size;
    std::string t = "sprite b\nsize " + std::to_string(n) + " " + std::to_string(n) + "\norigin 8 " +
                    std::to_string(shape.originY) +
                    "\ncheck body\ncolour . clear\ncolour s 200 150 120\ncolour k 0 0 0\ncolour t 0 255 0\n"
                    "colour l 255 255 0\ncolour q 1 255 0\ncolour h 0 255 0\n";
    for (int f = 0; f < shape.frames; ++f) {
        t += "frame " + std::to_string(f) + "\n";
        for (int y = 0; y < n; ++y) {
            std::string row(n, '.');
            for (int x = 5; x < 11; ++x)
                if (y >= 4) row[x] = f < 12 ? 's' : y < 10 ? 't' : 'l';
            if (f == 13 && y == 6) row[7] = mapChar;
            t += row + "\n";
        }
    }
    return t;
}

std::string Error(const std::string& text) {
    try {
        SpriteSource_Parse(text, "b.txt");
    } catch (const SpriteSourceError& e) {
        return e.what();
    }
    return "(accepted)";
}
}  // namespace

TEST(BodyMap, OnlyColourKeysPaintArmour) {
    EXPECT_EQ(Error(Body()), "(accepted)");
    EXPECT_EQ(Error(Body('k')), "(accepted)");  // black: not painted
    EXPECT_EQ(Error(Body('h', {16, 15, 21})), "(accepted)");
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {Body('q'), "b.txt: b frame 13 at (7, 6) is (1, 255, 0), not one of the body-map colour keys"},
        {Body('s'), "frame 13 at (7, 6) is (200, 150, 120), not one of the body-map colour keys"},
        {Body('t', {15, 15, 16}), "is 15 x 15; body sprites are 16 x 16"},
        {Body('t', {16, 14, 16}), "has its origin at (8, 14); body sprites stand on (8, 15)"},
        {Body('t', {16, 15, 15}), "has 15 frames; body sprites have at least 16"},
    };
    for (const auto& c : cases) EXPECT_NE(Error(c.text).find(c.message), std::string::npos) << Error(c.text);

    // A body-map with nothing keyed would show no armour in that pose.
    std::string blank = Body();
    const size_t frame14 = blank.find("frame 14\n") + 9;
    for (int y = 0; y < 16; ++y) blank.replace(frame14 + y * 17, 16, std::string(16, '.'));
    EXPECT_NE(Error(blank).find("frame 14 keys no pixel"), std::string::npos) << Error(blank);

    // A creature that shows its own frames 12-15 as armour draws them freely.
    std::string unique = Body('s');
    unique.replace(unique.find("check body"), 10, "check unique-body");
    EXPECT_EQ(Error(unique), "(accepted)");
    EXPECT_TRUE(BodyMap_IsKey(Rgb(64, 64, 128)));
    EXPECT_FALSE(BodyMap_IsKey(Rgb(64, 64, 127)));
}
