// Sprites and backgrounds added from a local server's address: the slot at
// once, the image and event 60 when the download has arrived.
#include <gtest/gtest.h>

#include "AsyncTestUtil.h"
#include "core/Memory.h"
#include "gfx/PngWrite.h"
#include "resources/Background.h"
#include "resources/BackgroundTable.h"
#include "resources/Sprite.h"
#include "resources/SpriteTable.h"
#include "support/LocalHttpServer.h"

namespace {
std::string Png(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 0xFF);
    uint32_t size = 0;
    uint8_t* bytes = PNG_Encode(pixels.data(), w, h, &size);
    std::string out(reinterpret_cast<char*>(bytes), size);
    Memory_Free(bytes);
    return out;
}

class ResourceDownloadTest : public AsyncTest {
protected:
    LocalHttpServer server{[](const LocalHttpRequest& q) {
        LocalHttpResponse r;
        if (q.path == "/strip.png") r.body = Png(8, 4);
        else if (q.path == "/junk.png") r.body = "not an image";
        else r.status = 404;
        return r;
    }};
};

TEST_F(ResourceDownloadTest, ASpriteArrivesWithItsEvent) {
    const std::string url = server.Url("/strip.png");
    const int32_t index = Sprite_AddFromFile(url.c_str(), 2, false, false, false, false, 1, 2);
    ASSERT_GE(index, 0);
    EXPECT_EQ(Sprite_GetByIndex(index)->frameCount, 0);  // empty until the download
    auto events = Pump(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 60);
    EXPECT_EQ(events[0].Text("filename"), url);
    EXPECT_EQ(events[0].Real("id"), index);
    EXPECT_EQ(events[0].Real("http_status"), 200);
    EXPECT_EQ(events[0].Real("status"), 0);
    CSprite* s = Sprite_GetByIndex(index);
    EXPECT_EQ(s->frameCount, 2);
    EXPECT_EQ(s->width, 4);
    EXPECT_EQ(s->index, index);
    Sprite_Delete(index);
}

TEST_F(ResourceDownloadTest, MissingAndUndecodableDownloadsLeaveTheSlotEmpty) {
    const int32_t missing = Background_AddFromFile(server.Url("/nothing.png").c_str(), false, false, false);
    const int32_t junk = Sprite_AddFromFile(server.Url("/junk.png").c_str(), 1, false, false, false, false, 0, 0);
    auto events = Pump(2);
    ASSERT_EQ(events.size(), 2u);
    for (const CaughtEvent& e : events) {
        // Sprites and backgrounds number their slots apart: the address tells them apart.
        if (e.Text("filename").find("nothing") != std::string::npos) {
            EXPECT_EQ(e.Real("id"), missing);
            EXPECT_EQ(e.Real("http_status"), 404);
        }
    }
    EXPECT_EQ(Sprite_GetByIndex(junk)->frameCount, 0);
    Sprite_Delete(junk);
}
}  // namespace
