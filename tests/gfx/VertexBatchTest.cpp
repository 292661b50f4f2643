#include <gtest/gtest.h>

#include <cstring>

#include "gfx/DeviceTexture.h"
#include "gfx/GPUState.h"
#include "gfx/VertexBatch.h"
#include "support/GfxTestEnv.h"

namespace {

class VertexBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        GfxTest_HasGL();
        Graphics_FlushBatch();
        Graphics_DrawCallCount = 0;
    }
    void TearDown() override {
        Graphics_FlushBatch();
        Graphics_SetBlendMode(0);
        Graphics_FlushBatch();
        VertexBufferMethod = 0;
    }
    static void Rect() {
        auto* v = static_cast<VertexPosColour*>(Graphics_AllocVerts(4, nullptr, 16, 6));
        for (int i = 0; i < 6; ++i) v[i] = {0, 0, 0, 0xFF000000};
    }
};

TEST_F(VertexBatchTest, MatchingRequestsShareADrawCall) {
    for (int method : {0, 1, 2}) {
        VertexBufferMethod = method;
        Graphics_DrawCallCount = 0;
        Rect();
        Rect();
        Graphics_FlushBatch();
        EXPECT_EQ(Graphics_DrawCallCount, 1) << "method " << method;
        Rect();
        Graphics_SetBlendMode(1);
        Rect();
        Graphics_FlushBatch();
        Graphics_SetBlendMode(0);
        EXPECT_EQ(Graphics_DrawCallCount, 3) << "method " << method;
        Graphics_EndFrameVertexBuffers();
    }
}

TEST_F(VertexBatchTest, FansAndStripsAreNeverExtended) {
    for (int type : {3, 5, 6}) {
        Graphics_DrawCallCount = 0;
        for (int k = 0; k < 2; ++k) {
            auto* v = static_cast<VertexPosColour*>(Graphics_AllocVerts(type, nullptr, 16, 4));
            std::memset(v, 0, 4 * sizeof *v);
        }
        Graphics_FlushBatch();
        EXPECT_EQ(Graphics_DrawCallCount, 2) << "type " << type;
    }
}

TEST_F(VertexBatchTest, SharedBufferWrapsThenGrows) {
    VertexBufferMethod = 0;
    Graphics_EndFrameVertexBuffers();
    // 294912 bytes hold 12288 vertices of 24 bytes.
    Graphics_AllocVerts(4, nullptr, 24, 9000);
    Graphics_FlushBatch();
    auto* a = static_cast<uint8_t*>(Graphics_AllocVerts(4, nullptr, 24, 9000));
    Graphics_FlushBatch();
    auto* b = static_cast<uint8_t*>(Graphics_AllocVerts(4, nullptr, 24, 9000));
    EXPECT_EQ(a, b);  // neither fits behind the one before: both start the buffer
    Graphics_FlushBatch();
    auto* c = static_cast<uint8_t*>(Graphics_AllocVerts(4, nullptr, 24, 30000));
    std::memset(c, 0, 30000 * 24);  // the grown buffer holds it all
    Graphics_FlushBatch();
    Graphics_EndFrameVertexBuffers();
}

TEST_F(VertexBatchTest, ReturnedVerticesAreNotDrawn) {
    VertexBufferMethod = 0;
    auto* a = static_cast<uint8_t*>(Graphics_AllocVerts(4, nullptr, 16, 6));
    Graphics_ReturnVerts(6);
    auto* b = static_cast<uint8_t*>(Graphics_AllocVerts(4, nullptr, 16, 6));
    EXPECT_EQ(a, b);
    Graphics_ReturnVerts(6);
    Graphics_DrawCallCount = 0;
    Graphics_FlushBatch();
    EXPECT_EQ(Graphics_DrawCallCount, 0);
}

TEST_F(VertexBatchTest, ListBuffersWaitFiveFramesBeforeReuse) {
    VertexBufferMethod = 1;
    Graphics_EndFrameVertexBuffers();
    for (int i = 0; i < 6; ++i) Graphics_EndFrameVertexBuffers();
    auto* first = Graphics_AllocVerts(4, nullptr, 36, 3);
    Graphics_FlushBatch();
    Graphics_EndFrameVertexBuffers();
    for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_NE(Graphics_AllocVerts(4, nullptr, 36, 3), first) << frame;
        Graphics_FlushBatch();
        Graphics_EndFrameVertexBuffers();
    }
    EXPECT_EQ(Graphics_AllocVerts(4, nullptr, 36, 3), first);
    Graphics_FlushBatch();
    Graphics_EndFrameVertexBuffers();
}

TEST(VertexBatchSizes, FormatCodes) {
    EXPECT_EQ(Graphics_VertexSizeOfFVF(0x42), 16);
    EXPECT_EQ(Graphics_VertexSizeOfFVF(0x142), 24);
    EXPECT_EQ(Graphics_VertexSizeOfFVF(0x152), 36);
    EXPECT_EQ(Graphics_VertexSizeOfFVF(0x144), 28);
    EXPECT_EQ(Graphics_FVFOfVertexSize(24), 0x142);
    EXPECT_EQ(Graphics_FVFOfVertexSize(7), 7);
    EXPECT_EQ(Graphics_PrimitiveCount(4, 7), 2);
    EXPECT_EQ(Graphics_PrimitiveCount(6, 2), 0);
}

}  // namespace
