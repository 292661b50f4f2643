// Sprites taking their frames from sprite sources: the builder places the
// frames on texture pages of their own, and the pages show them pixel for
// pixel where the sprite's items point.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "builder/Builder.h"
#include "builder/FormVerifier.h"
#include "builder/FramePack.h"
#include "spritemaps/SpriteSource.h"
#include "support/SourceTree.h"

namespace {
std::string Assets() {
    return SourceDir() + "/assets";
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& png, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    return pixels;
}

const char* DESCRIPTION = R"({
  "texturePages": [{}],
  "pageItems": [{"sourceWidth": 4, "sourceHeight": 4}],
  "sprites": [
    {"name": "given", "width": 4, "height": 4, "frames": [0]},
    {"name": "two_way_corner_room", "source": "sprites/rooms/two_way_corner_room.txt"},
    {"name": "darkerness_spr", "source": "sprites/lighting/darkerness_spr.txt", "width": 16, "bboxMode": 2}
  ]
})";
}  // namespace

TEST(FramePack, SourcedFramesLandOnPagesPixelForPixel) {
    GameDescription d = Description_FromJson(DESCRIPTION, Assets());
    ASSERT_EQ(d.sprites.size(), 3u);
    EXPECT_EQ(d.sprites[1].width, 27);
    EXPECT_EQ(d.sprites[1].height, 13);
    EXPECT_EQ(d.sprites[1].images.size(), 2u);
    // The box is the union of the visible pixels: all of a template, the
    // four quarters of the shadow pieces.
    EXPECT_EQ(d.sprites[1].bboxRight, 26);
    EXPECT_EQ(d.sprites[1].bboxBottom, 12);
    EXPECT_EQ(d.sprites[2].bboxLeft, 0);
    EXPECT_EQ(d.sprites[2].bboxBottom, 15);

    const BuildResult built = Builder_Build(d);
    EXPECT_TRUE(Form_Verify(built.bytes.data(), built.bytes.size()).empty());

    GameDescription placed = d;
    FramePack_Place(placed);
    EXPECT_EQ(placed.sprites[0].frames, std::vector<int32_t>{0});  // given items keep their indices
    ASSERT_EQ(placed.texturePages.size(), 2u);
    int width = 0, height = 0;
    const std::vector<uint8_t> page = Decode(placed.texturePages[1].image, width, height);
    EXPECT_EQ(width, FRAME_PAGE_SIZE);
    const SpriteSource sources[] = {SpriteSource_Load(Assets() + "/sprites/rooms/two_way_corner_room.txt"),
                                    SpriteSource_Load(Assets() + "/sprites/lighting/darkerness_spr.txt")};
    for (int i = 0; i < 2; ++i) {
        const SpriteDesc& s = placed.sprites[i + 1];
        ASSERT_EQ(s.frames.size(), sources[i].frames.size());
        for (size_t f = 0; f < s.frames.size(); ++f) {
            const PageItemDesc& item = placed.pageItems[static_cast<size_t>(s.frames[f])];
            EXPECT_EQ(item.page, 1);
            EXPECT_EQ(item.sourceWidth, s.width);
            EXPECT_EQ(item.boundingHeight, s.height);
            for (int y = 0; y < s.height; ++y)
                EXPECT_EQ(std::memcmp(&page[((item.sourceY + y) * width + item.sourceX) * 4],
                                      &sources[i].frames[f][y * s.width * 4], s.width * 4),
                          0)
                    << s.name << " frame " << f << " row " << y;
        }
    }
}

TEST(FramePack, EntriesThatDisagreeWithTheirSourceAreRefused) {
    const struct {
        const char* sprite;
        const char* message;
    } cases[] = {
        {R"({"name": "two_way_corner_room", "source": "sprites/rooms/two_way_corner_room.txt", "width": 26})",
         "says width 26 but its source \"sprites/rooms/two_way_corner_room.txt\" has 27"},
        {R"({"name": "corner", "source": "sprites/rooms/two_way_corner_room.txt"})",
         "names the source \"sprites/rooms/two_way_corner_room.txt\", which makes \"two_way_corner_room\""},
        {R"({"name": "two_way_corner_room", "source": "sprites/rooms/two_way_corner_room.txt", "frames": [0]})",
         "leave out \"frames\""},
        {R"({"name": "four_way_room", "source": "sprites/rooms/four_way.txt"})",
         "takes its frames from a source that does not hold"},
        {R"({"name": "zero", "source": "/dev/zero"})", "not a file, or larger than 4 MB"},
        {R"({"name": "folder", "source": "sprites"})", "not a file, or larger than 4 MB"},
    };
    for (const auto& c : cases) {
        try {
            Builder_Build(Description_FromJson(std::string(R"({"sprites": [)") + c.sprite + "]}", Assets()));
            ADD_FAILURE() << c.sprite << " was accepted";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
