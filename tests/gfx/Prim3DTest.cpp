// 3D primitives recorded into a graphics recorder: long primitives split
// and carried on without seams, the shapes' vertex counts, vertex colours
// and texture-page mapping, the recorder's conversion of strips and fans to
// lists, its recolouring, and models with their text form and recordings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "gfx/DrawColour.h"
#include "gfx/GPUState.h"
#include "gfx/GraphicsRecorder.h"
#include "gfx/Matrix.h"
#include "gfx/Model3D.h"
#include "gfx/Prim3D.h"
#include "gfx/Primitives.h"
#include "gfx/TextureRegistry.h"
#include "support/GfxTestEnv.h"

namespace {

VertexPosNormalColourUV P(float i) { return {i, 0, 0, 0, 0, 0, 0, 0, 0}; }

std::vector<float> Xs(const RecordedList& l) {
    std::vector<float> xs;
    for (int32_t i = 0; i < l.count; ++i) xs.push_back(l.vertices[i].x);
    return xs;
}

// Records what a build submits.
struct Recording {
    Recording() { g_ActiveRecorder = r = GraphicsRecorder_Create(); }
    ~Recording() {
        g_ActiveRecorder = nullptr;
        GraphicsRecorder_Destroy(r);
    }
    GraphicsRecorder* r;
};

TEST(Prim3D, LongPrimitivesAreSplitWithoutSeams) {
    {
        Recording rec;
        Prim3D_Begin(4, -1);
        for (int i = 0; i < 2500; ++i) Prim3D_Vertex(static_cast<float>(i), 0, 0, 0, 0, 0, 0, 0, 0, false);
        Prim3D_Submit();
        // 999, 999 and the 502 left, of which whole triangles are drawn.
        EXPECT_EQ(rec.r->lists[RECORDED_TRIANGLES].count, 999 + 999 + 501);
    }
    for (int kind : {5, 6, 3}) {
        SCOPED_TRACE(kind);
        const int n = kind == 6 ? 1500 : 1001;
        std::vector<VertexPosNormalColourUV> whole;
        for (int i = 0; i < n; ++i) whole.push_back(P(static_cast<float>(i)));
        GraphicsRecorder* direct = GraphicsRecorder_Create();
        GraphicsRecorder_Record(direct, kind, n, whole.data());
        Recording rec;
        Prim3D_Begin(kind, -1);
        for (int i = 0; i < n; ++i) Prim3D_Vertex(static_cast<float>(i), 0, 0, 0, 0, 0, 0, 0, 0, false);
        Prim3D_Submit();
        const int list = kind == 3 ? RECORDED_LINES : RECORDED_TRIANGLES;
        EXPECT_EQ(Xs(rec.r->lists[list]), Xs(direct->lists[list]));
        GraphicsRecorder_Destroy(direct);
    }
}

TEST(Prim3D, ShapesAndVertexColours) {
    GfxTest_HasGL();
    const uint32_t kept = DrawColour.colour;
    DrawColour.colour = 0xFFFFFFFF;
    EXPECT_EQ(Prim3D_DrawColour(), 0xFFFFFFFEu);
    EXPECT_EQ(Prim3D_Colour(0x0000FE, 0.5f), 0x7FFF0000u);  // bit 0 set before red and blue swap
    {
        Recording rec;
        Prim3D_Cylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, false, 2);  // 3 sides: a strip of 8
        EXPECT_EQ(rec.r->lists[RECORDED_TRIANGLES].count, 3 * 6);
    }
    {
        Recording rec;
        Prim3D_Cylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 500);  // 128 sides and two caps
        EXPECT_EQ(rec.r->lists[RECORDED_TRIANGLES].count, 3 * 256 + 2 * 3 * 128);
        EXPECT_EQ(rec.r->lists[RECORDED_TRIANGLES].vertices[0].colour, 0xFFFFFFFEu);
    }
    {
        Recording rec;
        Prim3D_Block(0, 0, 0, 1, 1, 1, -1, 2, 3);
        EXPECT_EQ(rec.r->lists[RECORDED_TRIANGLES].count, 36);
        const VertexPosNormalColourUV& corner = rec.r->lists[RECORDED_TRIANGLES].vertices[2];  // P2 of z = z1
        EXPECT_EQ(corner.u, 2.0f);
        EXPECT_EQ(corner.v, 3.0f);
        EXPECT_EQ(corner.nz, -1.0f);
    }
    {
        Recording rec;
        Prim3D_Ellipsoid(0, 0, 0, 2, 2, 2, -1, 1, 1, 8);  // 4 rings of 8 steps
        EXPECT_EQ(rec.r->lists[RECORDED_TRIANGLES].count, 4 * 3 * 16);
        Texture_SetRepeat(false);
        Prim3D_Wall(0, 0, 0, 0, 0, 10, -1, 1, 1);  // no length: nothing
        EXPECT_EQ(rec.r->lists[RECORDED_TRIANGLES].count, 4 * 3 * 16);
        EXPECT_FALSE(Texture_GetRepeat());
    }
    DrawColour.colour = kept;
}

TEST(Prim3D, PageItemsMapTextureCoordinatesOntoTheirPage) {
    GfxTest_HasGL();
    std::vector<uint32_t> px(256 * 4, 0xFFFFFFFF);
    const int32_t page = Texture_CreateFromData(256, 4, reinterpret_cast<uint8_t*>(px.data()), 256 * 4 * 4);
    ASSERT_GE(page, 0);
    // Items handed to scripts are remembered for good: this one lives as long.
    static TPageEntry item{};
    item = TPageEntry{64, 0, 32, 4, 0, 0, 32, 4, 32, 4, static_cast<int16_t>(page)};
    Texture_RememberPageItem(&item);
    Recording rec;
    Prim3D_Begin(1, reinterpret_cast<intptr_t>(&item));
    Prim3D_Vertex(0, 0, 0, 0, 0, 0, 0, 1, 0, true);
    Prim3D_Vertex(0, 0, 0, 0, 0, 0, 0, 1, 0, false);  // a form without coordinates: as given
    Prim3D_Submit();
    ASSERT_EQ(rec.r->lists[RECORDED_POINTS].count, 2);
    EXPECT_FLOAT_EQ(rec.r->lists[RECORDED_POINTS].vertices[0].u, 0.375f);
    EXPECT_FLOAT_EQ(rec.r->lists[RECORDED_POINTS].vertices[1].u, 1.0f);
    // A made-up number is never read as an item: it draws untextured.
    Prim3D_Begin(1, 0x5000);
    Prim3D_Vertex(0, 0, 0, 0, 0, 0, 0, 1, 0, true);
    Prim3D_Submit();
    EXPECT_FLOAT_EQ(rec.r->lists[RECORDED_POINTS].vertices[2].u, 1.0f);
    Texture_Free(page);
}

TEST(GraphicsRecorder, StripsFansAndLineStripsBecomeLists) {
    GraphicsRecorder* r = GraphicsRecorder_Create();
    const VertexPosNormalColourUV p[5] = {P(0), P(1), P(2), P(3), P(4)};
    GraphicsRecorder_Record(r, 5, 5, p);
    EXPECT_EQ(Xs(r->lists[RECORDED_TRIANGLES]), (std::vector<float>{0, 1, 2, 3, 2, 1, 2, 3, 4}));
    GraphicsRecorder_Record(r, 6, 5, p);
    EXPECT_EQ(r->lists[RECORDED_TRIANGLES].count, 18);
    EXPECT_EQ(Xs(r->lists[RECORDED_TRIANGLES]).back(), 4);
    GraphicsRecorder_Record(r, 3, 4, p);
    EXPECT_EQ(r->lists[RECORDED_LINES].count, 6);
    GraphicsRecorder_Record(r, 6, 2, p);  // too short: nothing
    GraphicsRecorder_Record(r, 9, 2, p);  // any other kind: points
    EXPECT_EQ(r->lists[RECORDED_TRIANGLES].count, 18);
    EXPECT_EQ(r->lists[RECORDED_POINTS].count, 2);

    // Recolouring replaces only the recorded draw colour.
    r->colour = 0xFF102030;
    r->lists[RECORDED_LINES].vertices[0].colour = 0xFF102030;
    r->lists[RECORDED_LINES].vertices[1].colour = 0xFF405061;
    GraphicsRecorder_Recolour(r, 0xFFAABBCD);
    EXPECT_EQ(r->lists[RECORDED_LINES].vertices[0].colour, 0xFFAABBCCu);
    EXPECT_EQ(r->lists[RECORDED_LINES].vertices[1].colour, 0xFF405061u);
    EXPECT_EQ(r->colour, 0xFFAABBCCu);
    GraphicsRecorder_Destroy(r);
}

TEST(Model3D, TextFormAndPartialFiles) {
    Model3D m;
    ModelCommand c{};
    c.type = MODEL_CYLINDER;
    for (int i = 0; i < 8; ++i) c.values[i] = static_cast<float>(i);
    c.whole[8] = 1;
    c.whole[9] = 24;
    m.Add(c);
    const std::string file = m.Format(true, "\r\n");
    EXPECT_EQ(file,
              "100\r\n1\r\n11     0.0000     1.0000     2.0000     3.0000     4.0000     5.0000     6.0000     "
              "7.0000     1.0000    24.0000\r\n");
    Model3D back;
    back.Parse(file.data(), file.size());
    ASSERT_EQ(back.count, 1);
    EXPECT_EQ(back.commands[0].whole[8], 1);
    EXPECT_EQ(back.commands[0].whole[9], 24);

    // Short lines keep the values of the line before; a missing last line
    // end still reads the line; fewer lines than the count read what there is.
    const char text[] = "100\n3\n3 1 2 3 16777215 0.5\n3 4 5\n2 9";
    back.Parse(text, sizeof text - 1);
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(back.commands[1].whole[3], 16777215);
    EXPECT_EQ(back.commands[1].values[2], 3.0f);
    EXPECT_EQ(back.commands[2].type, MODEL_VERTEX);
    EXPECT_EQ(back.commands[2].values[0], 9.0f);
    const char other[] = "101\n1\n2 0 0 0\n";
    back.Parse(other, sizeof other - 1);
    EXPECT_EQ(back.count, 0);
    const char huge[] = "100\n2147483647\n2 1 1 1\n";
    back.Parse(huge, sizeof huge - 1);
    EXPECT_EQ(back.count, 1);
    back.Parse("", 0);
    EXPECT_EQ(back.count, 0);
}

TEST(Model3D, ARecordingPerTextureRecolouredWhenTheDrawColourChanges) {
    GfxTest_HasGL();
    const uint32_t kept = DrawColour.colour;
    DrawColour.colour = 0xFF0000FF;
    Model3D m;
    ModelCommand c{};
    c.type = MODEL_BEGIN;
    c.values[0] = 4;
    m.Add(c);
    c.type = MODEL_VERTEX;
    m.Add(c);
    c.type = MODEL_VERTEX_COLOUR;
    c.whole[3] = 0x00FF00;
    c.values[4] = 1;
    m.Add(c);
    m.Add(c);
    c.type = MODEL_END;
    m.Add(c);
    Matrix44 world;
    Matrix_Get(MATRIX_WORLD, &world);
    m.Draw(1, 2, 3, -1);
    m.Draw(1, 2, 3, -1);
    ASSERT_NE(m.recordings, nullptr);
    EXPECT_EQ(m.recordings->next, nullptr) << "one recording for one texture";
    Matrix44 after;
    Matrix_Get(MATRIX_WORLD, &after);
    EXPECT_EQ(std::memcmp(&world, &after, sizeof world), 0);
    const RecordedList& t = m.recordings->lists[RECORDED_TRIANGLES];
    ASSERT_EQ(t.count, 3);
    EXPECT_EQ(t.vertices[0].colour, 0xFF0000FEu);
    DrawColour.colour = 0xFF00FF00;
    m.Draw(0, 0, 0, -1);
    EXPECT_EQ(t.vertices[0].colour, 0xFF00FF00u);
    EXPECT_EQ(t.vertices[1].colour, Prim3D_Colour(0x00FF00, 1)) << "an explicit colour keeps";
    DrawColour.colour = kept;
}

}  // namespace
