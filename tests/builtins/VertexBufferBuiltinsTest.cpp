// Vertex formats and vertex buffers written through the built-ins and
// drawn, read back from surfaces and compared with images the tests
// compute; the misuse the validating writers refuse.
#include <vector>

#include "DrawTest.h"
#include "gfx/Shader.h"
#include "gfx/VertexBuffer.h"
#include "gfx/VertexFormat.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

class VertexBufferBuiltins : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped()) return;
        ShaderBuiltins_Register();
        VertexFormatBuiltins_Register();
        VertexBufferBuiltins_Register();
    }
    void TearDown() override {
        if (!IsSkipped()) VertexBuffer_DeleteAll();
        DrawTest::TearDown();
    }
    double Format(std::initializer_list<const char*> adds) {
        Call("vertex_format_begin");
        for (const char* a : adds) Call(a);
        return Real("vertex_format_end");
    }
    // Two triangles covering [x0, x1) x [y0, y1) in one colour.
    void Quad(const Held& b, double x0, double y0, double x1, double y1, int colour, bool uv) {
        const double pts[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (const auto& p : pts) {
            // Written colour first: the elements of a vertex go in any order.
            Call("vertex_colour", {b, Held(colour), Held(1.0)});
            Call("vertex_position", {b, Held(p[0]), Held(p[1])});
            if (uv) Call("vertex_texcoord", {b, Held(p[0] == x0 ? 0.0 : 1.0), Held(p[1] == y0 ? 0.0 : 1.0)});
        }
    }
};

TEST_F(VertexBufferBuiltins, FormatsLayTheirElementsOutInOrder) {
    double id = Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    const VertexFormat* f = VertexFormat_Find(static_cast<int32_t>(id));
    ASSERT_NE(f, nullptr);
    EXPECT_NE(static_cast<int32_t>(id) & VERTEX_FORMAT_ID_BIT, 0);
    ASSERT_EQ(f->elementCount, 3);
    EXPECT_EQ(f->elements[0].offset, 0);
    EXPECT_EQ(f->elements[1].offset, 8);
    EXPECT_EQ(f->elements[2].offset, 12);
    EXPECT_EQ(f->stride, 20);
    EXPECT_EQ(f->bitMask, 7u);
    EXPECT_EQ(Format({"vertex_format_add_position"}), id + 1);

    Call("vertex_format_begin");
    Call("vertex_format_begin");
    EXPECT_EQ(errors.Only(), "vertex_format_begin(): Can't start a new format, still creating another one.");
    errors.Clear();
    for (int i = 0; i < 32; ++i) Call("vertex_format_add_normal");
    EXPECT_TRUE(errors.Messages().empty());
    Call("vertex_format_add_normal");
    EXPECT_EQ(errors.Only(), "vertex_format_add_normal(): Too many elements");
    errors.Clear();
    Call("vertex_format_add_custom", {Held(1), Held(4)});
    Call("vertex_format_add_custom", {Held(7), Held(4)});
    EXPECT_EQ(errors.Only(), "vertex_format_add_custom(): illegal types");
    errors.Clear();
    const VertexFormat* big = VertexFormat_Find(static_cast<int32_t>(Real("vertex_format_end")));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->elementCount, 33);
    EXPECT_EQ(big->elements[32].bit, 0u);
    EXPECT_EQ(big->stride, 32 * 12 + 4);

    Call("vertex_format_end");
    EXPECT_EQ(errors.Only(), "vertex_format_end(): Can't end format, you haven't started one yet.");
    errors.Clear();
    Call("vertex_format_add_position");
    EXPECT_EQ(errors.Only(), "vertex_format_add_position(): haven't started a new format.");
    errors.Clear();
    Call("vertex_format_delete", {Held(12345)});
    Call("vertex_format_delete", {Held(id)});
    EXPECT_EQ(VertexFormat_Find(static_cast<int32_t>(id)), nullptr);
    EXPECT_TRUE(errors.Messages().empty());
}

TEST_F(VertexBufferBuiltins, SubmittedBufferDrawsWhatWasWritten) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    Held b = Call("vertex_create_buffer");
    EXPECT_EQ(Real("vertex_get_number", {b}), 0);
    Call("vertex_begin", {b, Held(fmt)});
    Quad(b, 2, 2, 10, 6, 0x0000FF, false);
    Quad(b, 12, 8, 16, 16, 0x00FF00, false);
    Call("vertex_end", {b});
    EXPECT_EQ(Real("vertex_get_number", {b}), 12);
    int32_t s = Target(24, 24);
    Call("vertex_submit", {b, Held(4), Held(-1)});
    Call("surface_reset_target");
    EXPECT_TRUE(errors.Messages().empty());
    // Pixel centres inside each triangle pair are lit: columns x0..x1-1.
    ExpectImage(s, 24, 24, [](int x, int y) -> uint32_t {
        if (x >= 2 && x < 10 && y >= 2 && y < 6) return kOpaque | 0x0000FF;
        if (x >= 12 && x < 16 && y >= 8 && y < 16) return kOpaque | 0x00FF00;
        return 0;
    });

    // Frozen, the same buffer draws from the device.
    Call("vertex_freeze", {b});
    EXPECT_EQ(VertexBuffer_Get(static_cast<int32_t>(b.Real()))->data, nullptr);
    int32_t s2 = Target(24, 24);
    Call("vertex_submit", {b, Held(4), Held(-1)});
    Call("surface_reset_target");
    EXPECT_EQ(Pixel(s2, 3, 3), kOpaque | 0x0000FF);
    EXPECT_EQ(Pixel(s2, 13, 13), kOpaque | 0x00FF00);
    Call("vertex_submit", {b, Held(6), Held(-1)});
    EXPECT_EQ(errors.Only(), "vertex_submit: Primitive type error.");
}

TEST_F(VertexBufferBuiltins, TexturedBufferSamplesItsTexture) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    int32_t src = Target(2, 2, 0xFF0000, 1);  // blue
    Call("surface_reset_target");
    Held tex = Call("surface_get_texture", {Held(src)});
    Held b = Call("vertex_create_buffer_ext", {Held(10)});
    EXPECT_EQ(Real("vertex_get_buffer_size", {b}), 256);
    Call("vertex_begin", {b, Held(fmt)});
    Quad(b, 0, 0, 8, 8, 0xFFFFFF, true);
    Call("vertex_end", {b});
    int32_t s = Target(12, 12);
    Call("vertex_submit", {b, Held(4), tex});
    Call("surface_reset_target");
    ExpectImage(s, 12, 12, [](int x, int y) -> uint32_t { return x < 8 && y < 8 ? kOpaque | 0xFF0000 : 0; });
}

TEST_F(VertexBufferBuiltins, WritesPastTheEndGrowTheBuffer) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    Held b = Call("vertex_create_buffer_ext", {Held(10)});
    Call("vertex_begin", {b, Held(fmt)});
    // 600 vertices of 12 bytes in a 256-byte buffer: two triangles per
    // column pair, 100 single-pixel-wide quads.
    for (int i = 0; i < 100; ++i) Quad(b, i % 20, i / 20, i % 20 + 1, i / 20 + 1, 0xFFFFFF, false);
    Call("vertex_end", {b});
    EXPECT_EQ(Real("vertex_get_number", {b}), 600);
    EXPECT_GE(Real("vertex_get_buffer_size", {b}), 600 * 12);
    int32_t s = Target(24, 8);
    Call("vertex_submit", {b, Held(4), Held(-1)});
    Call("surface_reset_target");
    ExpectImage(s, 24, 8, [](int x, int y) -> uint32_t { return x < 20 && y < 5 ? kOpaque | 0xFFFFFF : 0; });
    // Beginning again starts from nothing.
    Call("vertex_begin", {b, Held(fmt)});
    Call("vertex_end", {b});
    EXPECT_EQ(Real("vertex_get_number", {b}), 0);
}

TEST_F(VertexBufferBuiltins, MisuseIsRefusedInItsOrder) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    Held b = Call("vertex_create_buffer");
    auto expect = [&](const char* name, std::initializer_list<Held> args, const char* message) {
        errors.Clear();
        Call(name, args);
        EXPECT_EQ(errors.Only(), message) << name;
    };
    expect("vertex_position", {b, Held(1)}, "VERTEX BUILDER: Illegal argument count");
    expect("vertex_position", {Held(77), Held(1), Held(2)}, "VERTEX BUILDER: Illegal vertex buffer specified.");
    expect("vertex_position", {b, Held(1), Held(2)}, "VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    expect("vertex_begin", {b, Held(3)}, "Illegal vertex format specified");
    Call("vertex_begin", {b, Held(fmt)});
    Call("vertex_position", {b, Held(1), Held(2)});
    expect("vertex_position", {b, Held(1), Held(2)},
           "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    expect("vertex_texcoord", {b, Held(1), Held(2)}, "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    expect("vertex_end", {b}, "Must finish writing vertex before end.");
    expect("vertex_submit", {b, Held(4), Held(-1)}, "vertex_submit: Must finish with vertex_end() before submitting.");
    expect("vertex_freeze", {b}, "vertex_freeze: must end the vertex builder first");
    Call("vertex_argb", {b, Held(static_cast<double>(0xFF00FF00u))});
    Call("vertex_end", {b});
    EXPECT_EQ(Real("vertex_get_number", {b}), 1);
    expect("vertex_submit", {b, Held(0), Held(-1)}, "vertex_submit: Primitive type error.");
    Call("vertex_begin", {b, Held(fmt)});
    Call("vertex_format_delete", {Held(fmt)});
    expect("vertex_position", {b, Held(1), Held(2)}, "VERTEX BUILDER: vertex format invalid\n\n");
    expect("vertex_delete_buffer", {Held(-3)}, "vertex_delete_buffer: Invalid vertex buffer specified");
    expect("vertex_get_number", {Held(99)}, "vertex_get_number: specified vertex buffer doesn't exists");
    expect("vertex_get_buffer_size", {Held(99)}, "Vertex Buffer index is out of range");
    errors.Clear();
    Call("vertex_delete_buffer", {b});
    EXPECT_EQ(VertexBuffer_Get(static_cast<int32_t>(b.Real())), nullptr);
}

TEST_F(VertexBufferBuiltins, LongListsGoInWholeTrianglesAndLongStripsNotAtAll) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    int32_t id = VertexBuffer_Create(VERTEX_BUFFER_DEFAULT_BYTES);
    VertexBuffer* b = VertexBuffer_Get(id);
    VertexBuffer_Begin(b, VertexFormat_Find(static_cast<int32_t>(fmt)));
    // 65,538 vertices of 20 bytes: chunks of 65,535; only the last triangle,
    // in the second chunk, covers any pixel.
    const int n = 65538;
    const uint32_t white = 0xFFFFFFFFu;
    const float uv[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
        float p[2] = {0, 0};
        if (i == n - 2) p[0] = 8;
        if (i == n - 1) p[1] = 8;
        ASSERT_EQ(VertexBuffer_WriteElement(b, 1, 2, p, 8), VERTEX_WRITE_OK);
        ASSERT_EQ(VertexBuffer_WriteElement(b, 2, 5, &white, 4), VERTEX_WRITE_OK);
        ASSERT_EQ(VertexBuffer_WriteElement(b, 4, 2, uv, 8), VERTEX_WRITE_OK);
    }
    ASSERT_TRUE(VertexBuffer_End(b));
    EXPECT_EQ(b->vertexCount, n);
    int32_t s = Target(8, 8);
    EXPECT_EQ(VertexBuffer_Submit(b, 5, nullptr), VERTEX_SUBMIT_OK);
    Graphics_FlushBatch();
    EXPECT_EQ(Pixel(s, 1, 1), 0u);
    EXPECT_EQ(VertexBuffer_Submit(b, 4, nullptr), VERTEX_SUBMIT_OK);
    Call("surface_reset_target");
    EXPECT_EQ(Pixel(s, 1, 1), kOpaque | 0xFFFFFF);
    EXPECT_EQ(Pixel(s, 7, 7), 0u);
}

TEST_F(VertexBufferBuiltins, SecondTextureCoordinatesFeedTheirOwnAttribute) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_texcoord", "vertex_format_add_texcoord"});
    static const char* const kAttributes[] = {"in_Position", "in_TextureCoord", "in_TextureCoord1"};
    const char* sources[SHADER_SOURCE_SLOTS] = {};
    sources[SHADER_SLOT_VERTEX] = R"(attribute vec3 in_Position;
attribute vec2 in_TextureCoord;
attribute vec2 in_TextureCoord1;
varying vec4 v_colour;
void main() {
    gl_Position = ts_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
    v_colour = vec4(in_TextureCoord1, in_TextureCoord.x, 1.0);
}
)";
    sources[SHADER_SLOT_FRAGMENT] = "varying vec4 v_colour;\nvoid main() { gl_FragColor = v_colour; }\n";
    ShaderEntry* e = Shader_Add("second", 1, sources, nullptr, nullptr, 3, kAttributes);
    Shader_Prepare(e);
    ASSERT_EQ(e->errorText, nullptr);
    Held b = Call("vertex_create_buffer");
    Call("vertex_begin", {b, Held(fmt)});
    const double pts[6][2] = {{0, 0}, {4, 0}, {0, 4}, {4, 0}, {4, 4}, {0, 4}};
    for (const auto& p : pts) {
        Call("vertex_position", {b, Held(p[0]), Held(p[1])});
        Call("vertex_texcoord", {b, Held(0.0), Held(0.0)});  // the first: blue 0
        Call("vertex_texcoord", {b, Held(1.0), Held(0.0)});  // the second: red 1, green 0
    }
    Call("vertex_end", {b});
    int32_t s = Target(8, 8);
    Call("shader_set", {Held(e->index)});
    Call("vertex_submit", {b, Held(4), Held(-1)});
    Call("shader_reset", {Held(0)});
    Call("surface_reset_target");
    Shader_FreeTable();
    ExpectImage(s, 8, 8, [](int x, int y) -> uint32_t { return x < 4 && y < 4 ? kOpaque | 0x0000FF : 0; });
}

TEST_F(VertexBufferBuiltins, ByteBuffersBecomeVertexBuffers) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    // One triangle of 12-byte vertices (x, y, colour word) in a grow buffer
    // and, rotated by one vertex, in a wrap buffer.
    struct V {
        float x, y;
        uint32_t colour;
    };
    const V tri[3] = {{0, 0, 0xFF00FF00u}, {8, 0, 0xFF00FF00u}, {0, 8, 0xFF00FF00u}};
    int32_t grow = Buffer_Create(36, BUFFER_GROW, 1);  // its used size is its size
    Buffer_Get(grow)->WriteBytes(tri, sizeof tri, 1);
    int32_t wrap = Buffer_Create(36, BUFFER_WRAP, 1);
    Buffer_Get(wrap)->WriteBytes(&tri[1], 24, 1);
    Buffer_Get(wrap)->WriteBytes(&tri[0], 12, 1);
    Held whole = Call("vertex_create_buffer_from_buffer", {Held(grow), Held(fmt)});
    EXPECT_EQ(Real("vertex_get_number", {whole}), 3);
    EXPECT_EQ(Real("vertex_get_buffer_size", {whole}), 256);
    // From offset 24 of the wrap buffer, three vertices run round its end.
    Held part = Call("vertex_create_buffer_from_buffer_ext", {Held(wrap), Held(fmt), Held(24), Held(3)});
    EXPECT_EQ(Real("vertex_get_number", {part}), 3);
    for (const Held* b : {&whole, &part}) {
        int32_t s = Target(10, 10);
        Call("vertex_submit", {*b, Held(4), Held(-1)});
        Call("surface_reset_target");
        // Pixel centres with x + y below 8 are inside.
        ExpectImage(s, 10, 10, [](int x, int y) -> uint32_t {
            return x + y < 7 ? kOpaque | 0x00FF00 : x + y > 7 ? 0 : kAnyPixel;
        });
    }
    EXPECT_TRUE(errors.Messages().empty());
    Call("vertex_create_buffer_from_buffer", {Held(999), Held(fmt)});
    EXPECT_EQ(errors.Only(), "vertex_create_buffer_from_buffer: specified buffer doesn't exists");
    errors.Clear();
    Call("vertex_create_buffer_from_buffer_ext", {Held(grow), Held(5), Held(0), Held(1)});
    EXPECT_EQ(errors.Only(), "vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist");
    errors.Clear();
    Call("vertex_create_buffer_from_buffer_ext", {Held(grow), Held(fmt), Held(0), Held(-4)});
    EXPECT_EQ(errors.Only(), "vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
    Buffer_Delete(grow);
    Buffer_Delete(wrap);
}

TEST_F(VertexBufferBuiltins, ReleaseModeWritersStayInsideTheBuffer) {
    double fmt = Format({"vertex_format_add_position", "vertex_format_add_colour"});
    int32_t id = VertexBuffer_Create(VERTEX_BUFFER_MIN_BYTES);
    VertexBuffer* b = VertexBuffer_Get(id);
    VertexBuffer_Begin(b, VertexFormat_Find(static_cast<int32_t>(fmt)));
    // Elements bigger than the format's and far more of them than fit.
    const float four[4] = {1, 2, 3, 4};
    for (int i = 0; i < 1000; ++i) VertexBuffer_AppendElement(b, four, 16);
    EXPECT_EQ(b->used, 16000u);
    EXPECT_GE(b->capacity, b->used);
    EXPECT_EQ(b->vertexCount, 500);
    ASSERT_TRUE(VertexBuffer_End(b));
    // Submitting draws only whole vertices of the format that lie in it.
    Target(4, 4);
    EXPECT_EQ(VertexBuffer_Submit(b, 1, nullptr), VERTEX_SUBMIT_OK);
    Call("surface_reset_target");
}

// A size beyond the largest buffer is refused with the fatal error of a
// buffer that cannot be made, where its low 32 bits made a buffer of
// another size (1e12: 3.5 GB) or none at all (4294967295: a capacity with no
// block, written through null by the first vertex).
TEST_F(VertexBufferBuiltins, SizesBeyondTheLargestBufferAreRefused) {
    for (double size : {1e12, 4294967295.0, 2147483648.0, -1.0}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Real("vertex_create_buffer_ext", {Held(size)}), -1);
        EXPECT_EQ(errors.Messages().size(), 1u);
        EXPECT_NE(errors.Messages().front().find("Fatal Error: Can not create vertex buffer of size"),
                  std::string::npos);
        errors.Clear();
    }
    // A buffer whose next vertex would take it past the largest size is
    // refused too, and nothing is written.
    double fmt = Format({"vertex_format_add_position"});
    int32_t id = VertexBuffer_Create(VERTEX_BUFFER_MIN_BYTES);
    VertexBuffer* b = VertexBuffer_Get(id);
    VertexBuffer_Begin(b, VertexFormat_Find(static_cast<int32_t>(fmt)));
    const uint32_t capacity = b->capacity;
    b->used = b->capacity = VERTEX_BUFFER_MAX_BYTES - 4;
    const float four[4] = {1, 2, 3, 4};
    VertexBuffer_AppendElement(b, four, 16);
    EXPECT_EQ(b->used, VERTEX_BUFFER_MAX_BYTES - 4);
    EXPECT_EQ(VertexBuffer_WriteElement(b, 1, 2, four, 8), VERTEX_WRITE_NO_ROOM);
    EXPECT_EQ(errors.Messages().size(), 2u);
    errors.Clear();
    b->used = 0;
    b->capacity = capacity;
}

}  // namespace
