#include <cstdlib>
#include <cstring>

#include "support/TestDevice.h"

namespace {

struct V16 {
    float x, y, z;
    uint32_t colour;
};
struct V24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Pixel (px, py) of a 64 x 64 target as a clip-space point, row 0 on top.
float Nx(float px) { return px / 32.0f - 1.0f; }
float Ny(float py) { return 1.0f - py / 32.0f; }

void ResetState(IGraphicsDevice* d) {
    static const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    d->SetRenderTarget(nullptr);
    d->SetTransform(DTS_WORLD, id);
    d->SetTransform(DTS_VIEW, id);
    d->SetTransform(DTS_PROJECTION, id);
    d->SetRenderState(DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(DRS_CULLMODE, DEVICE_CULL_NONE);
    d->SetRenderState(DRS_SHADEMODE, 2);
    d->SetRenderState(DRS_ALPHATESTENABLE, 0);
    d->SetRenderState(DRS_ZENABLE, 0);
    d->SetStageBlending(true);
    d->SetTexture(0, nullptr);
    d->SetViewport(0, 0, 64, 64);
    d->Clear(0xFF000000, 1.0f, 0, 7);
}

// A triangle list quad from pixel (x0, y0) to (x1, y1).
void Quad(IGraphicsDevice* d, float x0, float y0, float x1, float y1, uint32_t c) {
    V16 v[6] = {{Nx(x0), Ny(y0), 0, c}, {Nx(x1), Ny(y0), 0, c}, {Nx(x1), Ny(y1), 0, c},
                {Nx(x1), Ny(y1), 0, c}, {Nx(x0), Ny(y1), 0, c}, {Nx(x0), Ny(y0), 0, c}};
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR, v, 6);
}

TEST(GLDevice, ClearTouchesOnlyTheViewportAndRowZeroIsTheTop) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    d->Clear(0xFFFF0000, 1.0f, 0, 1);
    d->SetViewport(0, 0, 64, 8);
    d->Clear(0xFF00FF00, 1.0f, 0, 1);
    EXPECT_EQ(TestDevice_Pixel(d, 5, 0), 0xFF00FF00u);
    EXPECT_EQ(TestDevice_Pixel(d, 5, 7), 0xFF00FF00u);
    EXPECT_EQ(TestDevice_Pixel(d, 5, 8), 0xFFFF0000u);
    EXPECT_EQ(TestDevice_Pixel(d, 5, 63), 0xFFFF0000u);
}

TEST(GLDevice, ExactPixelsAndVertexColourByteOrder) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    Quad(d, 10, 20, 12, 21, 0xFF112233);
    uint32_t row[4];
    ASSERT_TRUE(d->ReadPixels(nullptr, 9, 20, 4, 1, row));
    EXPECT_EQ(row[0], 0xFF000000u);
    EXPECT_EQ(row[1], 0xFF112233u);
    EXPECT_EQ(row[2], 0xFF112233u);
    EXPECT_EQ(row[3], 0xFF000000u);
    EXPECT_EQ(TestDevice_Pixel(d, 10, 19), 0xFF000000u);
    EXPECT_EQ(TestDevice_Pixel(d, 10, 21), 0xFF000000u);
    unsigned char bytes[4];
    ASSERT_TRUE(d->ReadPixels(nullptr, 10, 20, 1, 1, bytes));
    EXPECT_EQ(bytes[0], 0x33);  // blue first in memory
    EXPECT_EQ(bytes[2], 0x11);
}

TEST(GLDevice, FlatShadingTakesTheFirstVertex) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    d->SetRenderState(DRS_SHADEMODE, 1);
    V16 v[3] = {{Nx(0), Ny(0), 0, 0xFFFF0000}, {Nx(64), Ny(0), 0, 0xFF00FF00}, {Nx(0), Ny(64), 0, 0xFF0000FF}};
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR, v, 3);
    EXPECT_EQ(TestDevice_Pixel(d, 20, 20), 0xFFFF0000u);
    EXPECT_EQ(TestDevice_Pixel(d, 5, 40), 0xFFFF0000u);
    d->SetRenderState(DRS_SHADEMODE, 2);
}

TEST(GLDevice, CullModesFollowScreenWinding) {
    REQUIRE_GL_DEVICE(d);
    // Clockwise on a screen whose y grows downwards: top-left, top-right, bottom-left.
    V16 cw[3] = {{Nx(0), Ny(0), 0, 0xFFFFFFFF}, {Nx(64), Ny(0), 0, 0xFFFFFFFF}, {Nx(0), Ny(64), 0, 0xFFFFFFFF}};
    struct Case {
        int cull;
        bool drawn;
    } cases[] = {{DEVICE_CULL_NONE, true}, {DEVICE_CULL_CCW, true}, {DEVICE_CULL_CW, false}};
    for (const Case& c : cases) {
        ResetState(d);
        d->SetRenderState(DRS_CULLMODE, c.cull);
        d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR, cw, 3);
        EXPECT_EQ(TestDevice_Pixel(d, 10, 10), c.drawn ? 0xFFFFFFFFu : 0xFF000000u) << "cull " << c.cull;
    }
    d->SetRenderState(DRS_CULLMODE, DEVICE_CULL_NONE);
}

TEST(GLDevice, AlphaTestDiscardsAndBlendMixes) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    d->SetRenderState(DRS_ALPHATESTENABLE, 1);
    d->SetRenderState(DRS_ALPHAREF, 0x80);
    d->SetRenderState(DRS_ALPHAFUNC, 7);  // greater or equal
    Quad(d, 0, 0, 8, 8, 0x7FFFFFFF);
    Quad(d, 8, 0, 16, 8, 0x80FFFFFF);
    EXPECT_EQ(TestDevice_Pixel(d, 4, 4), 0xFF000000u);
    EXPECT_EQ(TestDevice_Pixel(d, 12, 4), 0x80FFFFFFu);
    d->SetRenderState(DRS_ALPHATESTENABLE, 0);

    d->SetRenderState(DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(DRS_SRCBLEND, 5);
    d->SetRenderState(DRS_DESTBLEND, 6);
    d->Clear(0xFF0000FF, 1.0f, 0, 1);
    Quad(d, 0, 0, 8, 8, 0x80FF0000);
    uint32_t p = TestDevice_Pixel(d, 4, 4);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 128, 1);
    EXPECT_NEAR(static_cast<int>(p & 255), 127, 1);
    d->SetRenderState(DRS_ALPHABLENDENABLE, 0);
}

// A quad of two triangles as 6 of a list's vertices, from pixel (x0, y0) to
// (x1, y1), sampling texel (0, 0).
void QuadVertices(V24* v, float x0, float y0, float x1, float y1, float z, uint32_t c) {
    const V24 q[6] = {{Nx(x0), Ny(y0), z, c, 0, 0}, {Nx(x1), Ny(y0), z, c, 0, 0}, {Nx(x1), Ny(y1), z, c, 0, 0},
                      {Nx(x1), Ny(y1), z, c, 0, 0}, {Nx(x0), Ny(y1), z, c, 0, 0}, {Nx(x0), Ny(y0), z, c, 0, 0}};
    std::memcpy(v, q, sizeof q);
}

void BlendState(IGraphicsDevice* d, uint32_t on, uint32_t src, uint32_t dst) {
    d->SetRenderState(DRS_ALPHABLENDENABLE, on);
    d->SetRenderState(DRS_SRCBLEND, src);
    d->SetRenderState(DRS_DESTBLEND, dst);
}

// Wholly transparent primitives are left out of a draw where they could not
// change a pixel, and only there: the draw's other primitives land where
// and as they would have.
TEST(GLDevice, PrimitivesOfAlphaZeroDrawWhereTheStateMakesThemShow) {
    REQUIRE_GL_DEVICE(d);
    constexpr uint32_t kBack = 0xFF204060, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kClear = 0x00FFFFFF;
    TDeviceTexture* opaque = d->CreateTexture(1, 1, DTF_A8R8G8B8, false);
    ASSERT_NE(opaque, nullptr);
    const uint32_t yellow = 0xFFFFFF00;
    ASSERT_TRUE(d->UploadTexture(opaque, 0, 0, 1, 1, &yellow, 4));
    struct Case {
        const char* name;
        uint32_t blend, src, dst;
        bool select;  // the texture's colour alone
        uint32_t red, transparent, green;
    } cases[] = {
        {"alpha blending", 1, 5, 6, false, kRed, kBack, kGreen},
        {"additive", 1, 5, 2, false, 0xFFFF4060, kBack, 0xFF20FF60},
        {"both source alpha", 1, 12, 0, false, kRed, kBack, kGreen},
        {"no blending", 0, 5, 6, false, kRed, kClear, kGreen},
        {"source taken whole", 1, 2, 6, false, kRed, 0xFFFFFFFF, kGreen},
        {"the texture's alpha", 1, 5, 6, true, yellow, yellow, yellow},
    };
    for (const Case& c : cases) {
        ResetState(d);
        d->Clear(kBack, 1.0f, 0, 1);
        BlendState(d, c.blend, c.src, c.dst);
        if (c.select) {
            d->SetTexture(0, opaque);
            d->SetStageBlending(false);
        }
        V24 v[18];
        QuadVertices(v, 0, 0, 8, 8, 0, kRed);
        QuadVertices(v + 6, 8, 0, 16, 8, 0, kClear);
        QuadVertices(v + 12, 16, 0, 24, 8, 0, kGreen);
        d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR_UV, v, 18);
        EXPECT_EQ(TestDevice_Pixel(d, 4, 4), c.red) << c.name;
        EXPECT_EQ(TestDevice_Pixel(d, 12, 4), c.transparent) << c.name;
        EXPECT_EQ(TestDevice_Pixel(d, 20, 4), c.green) << c.name;
        // A strip of alpha 0 under alpha blending changes nothing either.
        const V24 strip[4] = {{Nx(0), Ny(10), 0, kClear, 0, 0}, {Nx(8), Ny(10), 0, kClear, 0, 0},
                              {Nx(0), Ny(18), 0, kClear, 0, 0}, {Nx(8), Ny(18), 0, kClear, 0, 0}};
        d->DrawUser(DPT_TRIANGLESTRIP, DVL_POS_COLOUR_UV, strip, 4);
        EXPECT_EQ(TestDevice_Pixel(d, 4, 14), c.transparent) << c.name << ", strip";
        d->SetStageBlending(true);
    }
    // Depth written by transparent fragments hides what is drawn behind them.
    ResetState(d);
    BlendState(d, 1, 5, 6);
    d->SetRenderState(DRS_ZENABLE, 1);
    d->SetRenderState(DRS_ZWRITEENABLE, 1);
    d->SetRenderState(DRS_ZFUNC, 2);  // less
    V24 v[12];
    QuadVertices(v, 0, 0, 8, 8, 0.25f, kClear);
    QuadVertices(v + 6, 8, 0, 16, 8, 0.25f, kRed);
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR_UV, v, 12);
    QuadVertices(v, 0, 0, 16, 8, 0.5f, kGreen);
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR_UV, v, 6);
    EXPECT_EQ(TestDevice_Pixel(d, 4, 4), 0xFF000000u);
    EXPECT_EQ(TestDevice_Pixel(d, 12, 4), kRed);
    d->SetRenderState(DRS_ZENABLE, 0);
    BlendState(d, 0, 5, 6);
    d->ReleaseTexture(opaque);
}

// Shapes are drawn with a texture of one opaque white texel; modulating by it
// must give exactly the vertex colour, and any other texel must still count.
TEST(GLDevice, AWhiteTexelModulatesByExactlyOne) {
    REQUIRE_GL_DEVICE(d);
    constexpr uint32_t kColour = 0x80C04020;
    TDeviceTexture* texel = d->CreateTexture(1, 1, DTF_A8R8G8B8, false);
    ASSERT_NE(texel, nullptr);
    auto drawn = [&](TDeviceTexture* t, bool modulate) {
        ResetState(d);
        d->Clear(0xFF204060, 1.0f, 0, 1);
        BlendState(d, 1, 5, 6);
        d->SetTexture(0, t);
        d->SetStageBlending(modulate);
        V24 v[6];
        QuadVertices(v, 0, 0, 8, 8, 0, kColour);
        d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR_UV, v, 6);
        d->SetStageBlending(true);
        d->SetTexture(0, nullptr);
        BlendState(d, 0, 5, 6);
        return TestDevice_Pixel(d, 4, 4);
    };
    const uint32_t untextured = drawn(nullptr, true);
    const uint32_t white = 0xFFFFFFFF, grey = 0xFF808080;
    ASSERT_TRUE(d->UploadTexture(texel, 0, 0, 1, 1, &white, 4));
    EXPECT_EQ(drawn(texel, true), untextured);
    EXPECT_EQ(drawn(texel, false), 0xFFFFFFFFu);  // the texel alone
    ASSERT_TRUE(d->UploadTexture(texel, 0, 0, 1, 1, &grey, 4));
    const uint32_t greyed = drawn(texel, true);
    EXPECT_NE(greyed, untextured);
    EXPECT_NEAR(static_cast<int>((greyed >> 16) & 255), (0xC0 * 0x80 / 255 * 0x80 + 0x20 * 0x7F) / 255, 2);
    d->ReleaseTexture(texel);
}

TEST(GLDevice, TexturesUploadSampleAndReadBackInTheirByteOrder) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    TDeviceTexture* t = d->CreateTexture(2, 2, DTF_A8R8G8B8, false);
    ASSERT_NE(t, nullptr);
    uint32_t px[4] = {0xFF102030, 0xFF405060, 0x80708090, 0xFFA0B0C0};
    ASSERT_TRUE(d->UploadTexture(t, 0, 0, 2, 2, px, 8));
    uint32_t back[4] = {};
    ASSERT_TRUE(d->ReadPixels(t, 0, 0, 2, 2, back));
    EXPECT_EQ(0, std::memcmp(px, back, sizeof px));

    // A 2 x 2 texture drawn over 4 x 4 pixels with point sampling.
    d->SetTexture(0, t);
    uint32_t w = 0xFFFFFFFF;
    V24 v[6] = {{Nx(0), Ny(0), 0, w, 0, 0}, {Nx(4), Ny(0), 0, w, 1, 0}, {Nx(4), Ny(4), 0, w, 1, 1},
                {Nx(4), Ny(4), 0, w, 1, 1}, {Nx(0), Ny(4), 0, w, 0, 1}, {Nx(0), Ny(0), 0, w, 0, 0}};
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR_UV, v, 6);
    EXPECT_EQ(TestDevice_Pixel(d, 0, 0), 0xFF102030u);
    EXPECT_EQ(TestDevice_Pixel(d, 3, 1), 0xFF405060u);
    EXPECT_EQ(TestDevice_Pixel(d, 3, 3), 0xFFA0B0C0u);
    d->SetTexture(0, nullptr);
    d->ReleaseTexture(t);
}

TEST(GLDevice, RenderTargetsDrawTopDownAndCopy) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    TDeviceTexture* rt = d->CreateTexture(64, 64, DTF_A8R8G8B8, true);
    ASSERT_NE(rt, nullptr);
    ASSERT_TRUE(d->SetRenderTarget(rt));
    d->Clear(0xFF000000, 1.0f, 0, 1);
    Quad(d, 0, 0, 64, 4, 0xFFFF00FF);
    EXPECT_EQ(TestDevice_Pixel(d, 30, 1, rt), 0xFFFF00FFu);
    EXPECT_EQ(TestDevice_Pixel(d, 30, 40, rt), 0xFF000000u);
    d->SetRenderTarget(nullptr);
    ASSERT_TRUE(d->CopyRect(nullptr, 0, 10, rt, 0, 0, 8, 8));
    EXPECT_EQ(TestDevice_Pixel(d, 2, 11), 0xFFFF00FFu);
    EXPECT_EQ(TestDevice_Pixel(d, 2, 15), 0xFF000000u);
    EXPECT_FALSE(d->ReadPixels(rt, 60, 60, 8, 8, nullptr));
    d->ReleaseTexture(rt);
}

TEST(GLDevice, DepthTestUsesTheZeroToOneRange) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    d->SetRenderState(DRS_ZENABLE, 1);
    d->SetRenderState(DRS_ZFUNC, 4);  // less or equal
    V16 nearQuad[3] = {{-1, 1, 0.25f, 0xFF00FF00}, {3, 1, 0.25f, 0xFF00FF00}, {-1, -3, 0.25f, 0xFF00FF00}};
    V16 farQuad[3] = {{-1, 1, 0.75f, 0xFFFF0000}, {3, 1, 0.75f, 0xFFFF0000}, {-1, -3, 0.75f, 0xFFFF0000}};
    V16 behind[3] = {{-1, 1, 1.5f, 0xFF0000FF}, {3, 1, 1.5f, 0xFF0000FF}, {-1, -3, 1.5f, 0xFF0000FF}};
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR, behind, 3);
    EXPECT_EQ(TestDevice_Pixel(d, 10, 10), 0xFF000000u);  // beyond the far plane
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR, nearQuad, 3);
    d->DrawUser(DPT_TRIANGLELIST, DVL_POS_COLOUR, farQuad, 3);
    EXPECT_EQ(TestDevice_Pixel(d, 10, 10), 0xFF00FF00u);
    d->SetRenderState(DRS_ZENABLE, 0);
}

TEST(GLDevice, StaticBuffersDrawFromTheirOffset) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    V16 v[4] = {{0, 0, 0, 0}, {Nx(0), Ny(0), 0, 0xFF0000FF}, {Nx(64), Ny(0), 0, 0xFF0000FF}, {Nx(0), Ny(64), 0, 0xFF0000FF}};
    TDeviceBuffer* b = d->CreateBuffer(sizeof v, false);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(d->UploadBuffer(b, 0, v, sizeof v, true));
    d->DrawBuffer(DPT_TRIANGLELIST, DVL_POS_COLOUR, b, sizeof(V16), 3);
    EXPECT_EQ(TestDevice_Pixel(d, 5, 5), 0xFF0000FFu);
    EXPECT_FALSE(d->UploadBuffer(b, 8, v, sizeof v, false));
    d->ReleaseBuffer(b);
}

// A game's pixel shader counts gl_FragCoord rows from the top, in the back
// buffer and in a render target alike.
TEST(GLDevice, GameShadersSeeRowsFromTheTop) {
    REQUIRE_GL_DEVICE(d);
    ResetState(d);
    const DeviceShaderAttribute attributes[] = {{"in_Position", 1, 0}};
    TDeviceShader* shader = d->CreateShader(
        "attribute vec3 in_Position;\nvoid main() { gl_Position = vec4(in_Position, 1.0); }\n",
        "void main() { gl_FragColor = gl_FragCoord.y < 8.0 ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.0, 0.0, 1.0, 1.0); }\n",
        attributes, 1, nullptr, 0, nullptr);
    ASSERT_NE(shader, nullptr);
    TDeviceTexture* rt = d->CreateTexture(64, 64, DTF_A8R8G8B8, true);
    ASSERT_NE(rt, nullptr);
    for (TDeviceTexture* target : {static_cast<TDeviceTexture*>(nullptr), rt}) {
        ASSERT_TRUE(d->SetRenderTarget(target));
        d->SetShader(shader);
        Quad(d, 0, 0, 64, 64, 0xFFFFFFFF);
        d->SetShader(nullptr);
        d->SetRenderTarget(nullptr);
        EXPECT_EQ(TestDevice_Pixel(d, 3, 2, target), 0xFFFF0000u) << (target ? "target" : "back buffer");
        EXPECT_EQ(TestDevice_Pixel(d, 3, 40, target), 0xFF0000FFu) << (target ? "target" : "back buffer");
    }
    d->ReleaseTexture(rt);
    d->ReleaseShader(shader);
}

// Where the back buffer lives changes from frame to frame (the window's own
// buffer for a frame that starts with a whole clear, an off-screen one for
// a frame that builds on the last); the pixels never show which.
TEST(GLDevice, AFrameThatBuildsOnTheLastKeepsItsPixels) {
    REQUIRE_GL_DEVICE(d);
    const char* mode = std::getenv("MARROWEN_GL_PRESENT");
    if (d->Info().hasClipControl && !(mode && std::strcmp(mode, "texture") == 0))
        EXPECT_TRUE(d->Info().drawsInWindow) << "the window's visual lacks alpha, depth or stencil";
    struct Case {
        const char* name;
        void (*firstTouch)(IGraphicsDevice*);
    } cases[] = {
        {"nothing (shown again)", [](IGraphicsDevice* d) { d->Present(); }},
        {"a draw", [](IGraphicsDevice* d) { Quad(d, 40, 40, 48, 48, 0xFF00FF00); }},
        {"a clear of part of it",
         [](IGraphicsDevice* d) {
             d->SetViewport(40, 40, 8, 8);
             d->Clear(0xFF00FF00, 1.0f, 0, 7);
             d->SetViewport(0, 0, 64, 64);
         }},
        {"a clear of colour alone",
         [](IGraphicsDevice* d) {
             d->SetViewport(40, 40, 8, 8);
             d->Clear(0xFF00FF00, 1.0f, 0, 1);
             d->SetViewport(0, 0, 64, 64);
         }},
        {"a read", [](IGraphicsDevice* d) { EXPECT_EQ(TestDevice_Pixel(d, 4, 4), 0xFFFF0000u); }},
    };
    for (const Case& c : cases) {
        ResetState(d);
        Quad(d, 0, 0, 8, 8, 0xFFFF0000);
        ASSERT_TRUE(d->Present());
        c.firstTouch(d);
        Quad(d, 56, 0, 64, 8, 0xFF0000FF);
        EXPECT_EQ(TestDevice_Pixel(d, 4, 4), 0xFFFF0000u) << c.name;
        EXPECT_EQ(TestDevice_Pixel(d, 4, 60), 0xFF000000u) << c.name;
        EXPECT_EQ(TestDevice_Pixel(d, 60, 4), 0xFF0000FFu) << c.name;
        ASSERT_TRUE(d->Present());
    }
    // A whole clear starts afresh.
    ResetState(d);
    EXPECT_EQ(TestDevice_Pixel(d, 4, 4), 0xFF000000u);
    Quad(d, 0, 60, 4, 64, 0xFFFFFF00);
    uint32_t rows[2] = {};
    ASSERT_TRUE(d->ReadPixels(nullptr, 0, 62, 1, 2, rows));
    EXPECT_EQ(rows[0], 0xFFFFFF00u);
    EXPECT_EQ(rows[1], 0xFFFFFF00u);
    ASSERT_TRUE(d->ReadPixels(nullptr, 0, 58, 1, 2, rows));
    EXPECT_EQ(rows[0], 0xFF000000u);
    EXPECT_EQ(rows[1], 0xFF000000u);
}

TEST(NullDevice, KeepsPixelsOfTexturesAndTargets) {
    IGraphicsDevice* d = Platform_CreateNullDevice(16, 16);
    d->SetViewport(0, 0, 4, 4);
    d->Clear(0xFF123456, 1.0f, 0, 1);
    uint32_t p = 0;
    ASSERT_TRUE(d->ReadPixels(nullptr, 3, 3, 1, 1, &p));
    EXPECT_EQ(p, 0xFF123456u);
    ASSERT_TRUE(d->ReadPixels(nullptr, 4, 4, 1, 1, &p));
    EXPECT_EQ(p, 0u);
    TDeviceTexture* t = d->CreateTexture(2, 2, DTF_A8R8G8B8, false);
    uint32_t px[4] = {1, 2, 3, 4}, back[4] = {};
    ASSERT_TRUE(d->UploadTexture(t, 0, 0, 2, 2, px, 8));
    ASSERT_TRUE(d->ReadPixels(t, 0, 0, 2, 2, back));
    EXPECT_EQ(0, std::memcmp(px, back, sizeof px));
    EXPECT_FALSE(d->UploadTexture(t, 1, 1, 2, 2, px, 8));
    d->ReleaseTexture(t);
    delete d;
}

}  // namespace
