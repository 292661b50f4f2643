// The graphics device on OpenGL 3.3 core.
//
// Render targets are framebuffer objects whose row 0 is the top row. With
// glClipControl (upper-left origin, depth 0..1) the viewport, the scissor,
// read-back and the winding of culled faces then work as the drawing code
// expects; without it the vertex shader flips y and remaps depth itself,
// with the same result in memory.
//
// The back buffer has two homes, chosen afresh for every frame (the span
// between two presents) at the frame's first touch of it:
// - the window's own buffer, drawn into with a lower-left origin (viewport,
//   scissor and read-back rows flipped here), shown by the swap alone. Taken
//   when the frame starts by clearing colour, depth and stencil over the
//   whole back buffer, so that nothing of the last frame is needed: the
//   window system does not promise that a buffer's contents survive the
//   swap. It also needs clip control, a window of the back buffer's size and
//   a visual with 8 bits of alpha, 24 of depth and 8 of stencil.
// - an off-screen texture, blitted flipped onto the window at present: every
//   other frame (one that draws over, reads or copies the last frame's
//   pixels first, or a back buffer scaled to the window), and every frame
//   after the first one that built on its predecessor: a game that does so
//   once is taken to do so again, and only the off-screen buffer keeps a
//   frame for the next. That first frame starts from the last one as the
//   window holds it: in its back buffer where the swap copies, else in its
//   front buffer, which shows it.
// MARROWEN_GL_PRESENT=texture keeps every frame off-screen; =window takes the
// window whenever it can be used, whatever the frame starts with (tests).
//
// A render target offered with LendToBackBuffer (the application surface,
// whose whole copy onto the back buffer ends the room's drawing) is drawn in
// the back buffer itself when, bound before anything touched the back buffer
// this frame, it is first wholly cleared (colour, depth and stencil): its
// old pixels are then not needed. Its whole copy onto the back buffer is
// then nothing to do (CoverWithLent). Its pixels live there ("in the back
// buffer") until something needs them apart from the back buffer's: it is
// bound as a texture, uploaded to, or the back buffer itself is drawn over,
// cleared to other depth or stencil values, read after a clear of its own,
// or shown with a colour clear still owed. Then they are copied to the
// target's own texture (its depth and stencil too, or cleared to the one
// value they hold), and the back buffer gets what was asked of it. A
// whole clear of the back buffer itself while the target lives there is
// owed, not done: the whole copy of the target that follows covers it. A
// frame shown with the target still there leaves its pixels in the frame
// shown ("shown"), from which they are copied at the next frame's first
// touch of the back buffer or of the target, unless that touch is the next
// lent frame's whole clear. Each frame is decided afresh; nothing is sticky.
//
// The fixed-function pipeline the drawing code asks for (vertex colours,
// eight lights over an ambient colour, stage-0 modulate or select, alpha
// test, flat shading, linear fog) is a family of shader programs, one per
// combination of those switches.
// Vertices from memory go through one streaming buffer written with
// unsynchronised maps and orphaned when it wraps, so the CPU never waits for
// the rasteriser.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/Console.h"
#include "platform/GraphicsDevice.h"
#include "platform/PlatformWindow.h"
#include "platform/gl/GLFunctions.h"
#include "platform/gl/GLShaderSource.h"
#include "platform/sdl/SdlEntryDialog.h"
#include "platform/sdl/SdlGLContext.h"

class TDeviceTexture {
public:
    GLuint texture = 0;
    GLuint fbo = 0;         // render targets, and any texture once read back
    GLuint depthStencil = 0;  // render targets only
    int width = 0, height = 0;
    DeviceTextureFormat format = DTF_A8R8G8B8;
    bool renderTarget = false;
    bool opaqueWhite = false;  // one texel, opaque white: modulating by it changes nothing
};

class TDeviceBuffer {
public:
    GLuint buffer = 0;
    uint32_t size = 0;
};

class TDeviceShader {
public:
    // How one constant is fed from the register files.
    struct Binding {
        GLint location;
        GLenum type;
        int constant;
    };
    GLuint program = 0;
    std::vector<std::string> names;
    std::vector<DeviceShaderConstant> constants;
    std::vector<Binding> bindings;
    GLint alphaFunc = -1, alphaRef = -1, fragFlip = -1;
    uint64_t uploaded = 0;  // register generation last sent
};

class TDeviceVertexLayout {
public:
    std::vector<DeviceVertexElement> elements;
    int stride = 0;
};

namespace {

constexpr uint32_t kStreamBytes = 8u << 20;

// One program per combination of the pipeline's switches, made when first
// needed: a software rasteriser runs every branch of a shader under a mask,
// so switches decided per draw cost nothing only when compiled out.
const char* kVertexShader = R"(
in vec3 aPos;
in vec4 aColour;
in vec2 aUV;
uniform mat4 uWVP;
out vec4 vColour;
flat out vec4 vFlatColour;
out vec2 vUV;
out float vFogDistance;
#if LIGHTING
// Lights in world space: the ambient colour plus the vertex colour times
// each light's diffuse colour, weighed by the cosine to the light and a
// point light's attenuation within its range.
in vec3 aNormal;
uniform mat4 uWorld;
uniform vec3 uAmbient;
uniform vec4 uLightColour[8];  // 0 while the light is off
uniform vec4 uLightVector[8];  // w 0: the way to a directional light; w 1: a point light's position
uniform vec4 uLightFalloff[8]; // attenuation 0, 1, 2 and the range
vec4 Lit(vec4 colour) {
    vec3 wp = (uWorld * vec4(aPos, 1.0)).xyz;
    vec3 n = (uWorld * vec4(aNormal, 0.0)).xyz;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        vec3 toLight = uLightVector[i].xyz;
        float att = 1.0;
        if (uLightVector[i].w != 0.0) {
            vec3 d = uLightVector[i].xyz - wp;
            float dist = length(d);
            if (dist > uLightFalloff[i].w) continue;
            toLight = dist > 0.0 ? d / dist : vec3(0.0);
            att = 1.0 / (uLightFalloff[i].x + uLightFalloff[i].y * dist + uLightFalloff[i].z * dist * dist);
        }
        sum += uLightColour[i].rgb * max(dot(n, toLight), 0.0) * att;
    }
    return vec4(clamp(uAmbient + colour.rgb * sum, 0.0, 1.0), colour.a);
}
#else
vec4 Lit(vec4 colour) { return colour; }
#endif
void main() {
    vec4 p = uWVP * vec4(aPos, 1.0);
#if FLAT
    vFlatColour = Lit(aColour);
#else
    vColour = Lit(aColour);
#endif
    vUV = aUV;
#if FOG == 1
    vFogDistance = p.z / p.w;
#elif FOG == 2
    vFogDistance = p.w;
#endif
#if FLIP_Y
    p.y = -p.y;
    p.z = 2.0 * p.z - p.w;
#endif
    gl_Position = p;
}
)";

const char* kFragmentShader = R"(
in vec4 vColour;
flat in vec4 vFlatColour;
in vec2 vUV;
in float vFogDistance;
uniform sampler2D uTexture;
uniform int uAlphaFunc;
uniform float uAlphaRef;
uniform vec4 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
out vec4 oColour;
void main() {
#if FLAT
    vec4 c = vFlatColour;
#else
    vec4 c = vColour;
#endif
#if TEXTURED == 1
    c = texture(uTexture, vUV) * c;
#elif TEXTURED == 2
    c = texture(uTexture, vUV);
#endif
#if ALPHA_TEST
    float a = floor(c.a * 255.0 + 0.5);
    bool pass = true;
    if (uAlphaFunc == 1) pass = false;
    else if (uAlphaFunc == 2) pass = a < uAlphaRef;
    else if (uAlphaFunc == 3) pass = a == uAlphaRef;
    else if (uAlphaFunc == 4) pass = a <= uAlphaRef;
    else if (uAlphaFunc == 5) pass = a > uAlphaRef;
    else if (uAlphaFunc == 6) pass = a != uAlphaRef;
    else if (uAlphaFunc == 7) pass = a >= uAlphaRef;
    if (!pass) discard;
#endif
#if FOG
    float f = uFogEnd == uFogStart ? 1.0 : clamp((uFogEnd - vFogDistance) / (uFogEnd - uFogStart), 0.0, 1.0);
    c.rgb = mix(uFogColour.rgb, c.rgb, f);
#endif
    oColour = c;
}
)";

// Key bits: textured 0..2 (none, modulate, texture only), flat, alpha
// test, fog 0..2, lit.
struct ProgramKey {
    int textured, flat, alphaTest, fog, lit;
    int Index() const { return textured + 3 * (flat + 2 * (alphaTest + 2 * (fog + 3 * lit))); }
};
constexpr int kProgramVariants = 3 * 2 * 2 * 3 * 2;

struct Program {
    GLuint id = 0;
    GLint uWVP = -1, uAlphaFunc = -1, uAlphaRef = -1, uFogColour = -1, uFogStart = -1, uFogEnd = -1;
    GLint uWorld = -1, uAmbient = -1, uLightColour = -1, uLightVector = -1, uLightFalloff = -1;
};

enum Attribute { ATTR_POS = 0, ATTR_COLOUR = 1, ATTR_UV = 2, ATTR_NORMAL = 3 };
constexpr int kAttributeSlots = 16;

// The attribute location that a vertex usage and usage index feed: position,
// colour and the first texture coordinates where the built-in pipeline reads
// them, then the normal, the other texture coordinates and colour, blend
// weights and indices, tangent and binormal. -1: not fed.
int AttributeSlot(int usage, int index) {
    switch (usage) {
        case 1: return index == 0 ? 0 : -1;
        case 2: return index == 0 ? 1 : index == 1 ? 11 : -1;
        case 3: return index == 0 ? 3 : -1;
        case 4: return index == 0 ? 2 : (index >= 1 && index <= 7) ? 3 + index : -1;
        case 5: return index == 0 ? 12 : -1;
        case 6: return index == 0 ? 13 : -1;
        case 8: return index == 0 ? 14 : -1;
        case 9: return index == 0 ? 15 : -1;
        default: return -1;
    }
}

// What a uniform type of the shading language takes in the register files.
struct UniformKind {
    DeviceRegisterSet set;
    uint32_t parameterClass, parameterType;
    uint32_t rows, columns;  // a matrix's columns and rows in the language, as in DeviceShaderConstant
    uint32_t registersPerElement;
    bool matrix;
};

bool KindOf(GLenum type, UniformKind* k) {
    auto vec = [&](DeviceRegisterSet set, uint32_t ptype, uint32_t n) {
        uint32_t perElement = set == DRSET_BOOL ? n : 1;
        *k = {set, n == 1 ? uint32_t(DPC_SCALAR) : uint32_t(DPC_VECTOR), ptype, 1, n, perElement, false};
        return true;
    };
    auto mat = [&](uint32_t c, uint32_t r) {
        *k = {DRSET_FLOAT4, DPC_MATRIX_COLUMNS, DPTYPE_FLOAT, c, r, r, true};
        return true;
    };
    switch (type) {
        case GL_FLOAT: return vec(DRSET_FLOAT4, DPTYPE_FLOAT, 1);
        case GL_FLOAT_VEC2: return vec(DRSET_FLOAT4, DPTYPE_FLOAT, 2);
        case GL_FLOAT_VEC3: return vec(DRSET_FLOAT4, DPTYPE_FLOAT, 3);
        case GL_FLOAT_VEC4: return vec(DRSET_FLOAT4, DPTYPE_FLOAT, 4);
        case GL_INT: return vec(DRSET_INT4, DPTYPE_INT, 1);
        case GL_INT_VEC2: return vec(DRSET_INT4, DPTYPE_INT, 2);
        case GL_INT_VEC3: return vec(DRSET_INT4, DPTYPE_INT, 3);
        case GL_INT_VEC4: return vec(DRSET_INT4, DPTYPE_INT, 4);
        case GL_BOOL: return vec(DRSET_BOOL, DPTYPE_BOOL, 1);
        case GL_BOOL_VEC2: return vec(DRSET_BOOL, DPTYPE_BOOL, 2);
        case GL_BOOL_VEC3: return vec(DRSET_BOOL, DPTYPE_BOOL, 3);
        case GL_BOOL_VEC4: return vec(DRSET_BOOL, DPTYPE_BOOL, 4);
        case GL_FLOAT_MAT2: return mat(2, 2);
        case GL_FLOAT_MAT3: return mat(3, 3);
        case GL_FLOAT_MAT4: return mat(4, 4);
        case GL_FLOAT_MAT2x3: return mat(2, 3);
        case GL_FLOAT_MAT2x4: return mat(2, 4);
        case GL_FLOAT_MAT3x2: return mat(3, 2);
        case GL_FLOAT_MAT3x4: return mat(3, 4);
        case GL_FLOAT_MAT4x2: return mat(4, 2);
        case GL_FLOAT_MAT4x3: return mat(4, 3);
        case GL_SAMPLER_1D:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_3D:
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_2D_SHADOW:
        case GL_SAMPLER_2D_ARRAY:
            *k = {DRSET_SAMPLER, DPC_OBJECT, DPTYPE_SAMPLER2D, 1, 1, 1, false};
            return true;
        default: return false;  // unsigned and other types have no registers
    }
}

GLenum CompareFunc(uint32_t v) {
    static const GLenum k[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return (v >= 1 && v <= 8) ? k[v - 1] : GL_ALWAYS;
}

GLenum StencilOp(uint32_t v) {
    static const GLenum k[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return (v >= 1 && v <= 8) ? k[v - 1] : GL_KEEP;
}

GLenum BlendFactor(uint32_t v) {
    switch (v) {
        case 1: return GL_ZERO;
        case 2: return GL_ONE;
        case 3: return GL_SRC_COLOR;
        case 4: return GL_ONE_MINUS_SRC_COLOR;
        case 5: return GL_SRC_ALPHA;
        case 6: return GL_ONE_MINUS_SRC_ALPHA;
        case 7: return GL_DST_ALPHA;
        case 8: return GL_ONE_MINUS_DST_ALPHA;
        case 9: return GL_DST_COLOR;
        case 10: return GL_ONE_MINUS_DST_COLOR;
        case 11: return GL_SRC_ALPHA_SATURATE;
        case 14: return GL_CONSTANT_COLOR;
        case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
        case 16: return GL_SRC1_COLOR;
        case 17: return GL_ONE_MINUS_SRC1_COLOR;
        default: return GL_ZERO;
    }
}

GLenum PrimitiveMode(DevicePrimitive t) {
    switch (t) {
        case DPT_LINELIST: return GL_LINES;
        case DPT_LINESTRIP: return GL_LINE_STRIP;
        case DPT_TRIANGLELIST: return GL_TRIANGLES;
        case DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        default: return GL_POINTS;
    }
}

struct PixelTransfer {
    GLenum internal, format, type;
    int bytes;
};

PixelTransfer TransferOf(DeviceTextureFormat f) {
    switch (f) {
        case DTF_A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
        case DTF_R16F: return {GL_R16F, GL_RED, GL_HALF_FLOAT, 2};
        case DTF_R32F: return {GL_R32F, GL_RED, GL_FLOAT, 4};
        default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    }
}

// Row-vector product out = a x b.
void Multiply(float* out, const float* a, const float* b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] + a[i * 4 + 2] * b[2 * 4 + j] +
                             a[i * 4 + 3] * b[3 * 4 + j];
}

float BitsToFloat(uint32_t v) {
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

class TGLDevice final : public IGraphicsDevice, public IEntrySurface {
public:
    TGLDevice(IPlatformWindow* w, void* ctx) : window(w), context(ctx) {}

    bool Init() {
        if (!GLFunctions_Load(&gl, SdlGL_GetProcAddress)) return false;
        if (const char* p = std::getenv("MARROWEN_GL_PRESENT")) {
            if (std::strcmp(p, "texture") == 0) presentMode = PresentMode::Texture;
            if (std::strcmp(p, "window") == 0) presentMode = PresentMode::Window;
        }
        GLint major = 0, minor = 0;
        gl.glGetIntegerv(GL_MAJOR_VERSION, &major);
        gl.glGetIntegerv(GL_MINOR_VERSION, &minor);
        const char* noClip = std::getenv("MARROWEN_GL_NO_CLIP_CONTROL");
        useClipControl = gl.glClipControl && (major > 4 || (major == 4 && minor >= 5)) && !(noClip && *noClip == '1');
        if (useClipControl) gl.glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        info.renderer = reinterpret_cast<const char*>(gl.glGetString(GL_RENDERER));
        GLint maxTex = 0;
        gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
        info.maxTextureSize = maxTex > 0 ? maxTex : 8192;
        info.renderTargetCount = 1;
        info.hasClipControl = useClipControl;

        if (!UseProgram({0, 0, 0, 0, 0})) return false;
        gl.glGenVertexArrays(1, &vao);
        gl.glBindVertexArray(vao);
        for (int a = 0; a < kAttributeSlots; ++a) gl.glVertexAttrib4f(a, 0, 0, 0, 1);
        gl.glVertexAttrib4f(ATTR_COLOUR, 1, 1, 1, 1);
        gl.glGenBuffers(1, &stream);
        gl.glBindBuffer(GL_ARRAY_BUFFER, stream);
        gl.glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
        gl.glGenSamplers(DEVICE_SAMPLER_STAGES, samplers);
        for (int s = 0; s < DEVICE_SAMPLER_STAGES; ++s) {
            gl.glBindSampler(s, samplers[s]);
            for (int k = 0; k < 4; ++k) sampler[s][k] = 0;
            SetSamplerState(s, DSS_MAGFILTER, DEVICE_FILTER_POINT);
            SetSamplerState(s, DSS_MINFILTER, DEVICE_FILTER_POINT);
            SetSamplerState(s, DSS_ADDRESSU, DEVICE_ADDRESS_WRAP);
            SetSamplerState(s, DSS_ADDRESSV, DEVICE_ADDRESS_WRAP);
        }
        gl.glDisable(GL_DITHER);
        gl.glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.glEnable(GL_SCISSOR_TEST);
        ReadWindowBuffers();

        int w = 0, h = 0;
        SdlGL_GetDrawableSize(window, &w, &h);
        if (!ResizeBackBuffer(w > 0 ? w : 1, h > 0 ? h : 1)) return false;
        ApplyDefaultStates();
        EntryDialog_Attach(this);
        return true;
    }

    ~TGLDevice() override {
        EntryDialog_Detach(this);
        if (panelFbo) gl.glDeleteFramebuffers(1, &panelFbo);
        if (panelTexture) gl.glDeleteTextures(1, &panelTexture);
        if (backBuffer) ReleaseTexture(backBuffer);
        if (scratchFbo) gl.glDeleteFramebuffers(1, &scratchFbo);
        if (stream) gl.glDeleteBuffers(1, &stream);
        if (vao) gl.glDeleteVertexArrays(1, &vao);
        for (Program& p : programs)
            if (p.id) gl.glDeleteProgram(p.id);
        gl.glDeleteSamplers(DEVICE_SAMPLER_STAGES, samplers);
        SdlGL_DeleteContext(context);
    }

    const DeviceInfo& Info() const override { return info; }

    bool ResizeBackBuffer(int width, int height) override {
        if (width < 1 || height < 1) return false;
        SettleLend();
        Materialise();
        TDeviceTexture* bb = CreateTexture(width, height, DTF_A8R8G8B8, true);
        if (!bb) return false;
        bool wasTarget = currentTarget == nullptr || currentTarget == backBuffer;
        if (backBuffer) ReleaseTexture(backBuffer);
        backBuffer = bb;
        // A new buffer holds nothing of the frames before.
        span = Span::Undecided;
        lastSpanWindow = false;
        if (wasTarget) SetRenderTarget(nullptr);
        return true;
    }
    int BackBufferWidth() const override { return backBuffer ? backBuffer->width : 0; }
    int BackBufferHeight() const override { return backBuffer ? backBuffer->height : 0; }

    bool Present() override {
        SettleLend();
        Decide(Touch::Repeat);  // a frame that drew nothing shows the last one again
        // A lent target's pixels stay in the frame shown only when that
        // frame is them and their depth and stencil are one value each.
        if (lentState == Lent::InBackBuffer && (owedColour || !lentDepthUniform)) Materialise();
        if (span == Span::Texture) {
            int w = 0, h = 0;
            SdlGL_GetDrawableSize(window, &w, &h);
            gl.glDisable(GL_SCISSOR_TEST);
            gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer->fbo);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gl.glBlitFramebuffer(0, 0, backBuffer->width, backBuffer->height, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                                 (w == backBuffer->width && h == backBuffer->height) ? GL_NEAREST : GL_LINEAR);
            gl.glEnable(GL_SCISSOR_TEST);
        }
        EntryDialog_DrawOpen(this);
        if (lentState == Lent::InBackBuffer) lentState = Lent::Shown;
        lendOffered = false;
        SdlGL_Swap(window);
        lastSpanWindow = span == Span::Window;
        span = Span::Undecided;
        BindTargetFbo();
        ApplyViewport();
        return gl.glGetError() == GL_NO_ERROR;
    }

    void DrawableSize(int* width, int* height) override { SdlGL_GetDrawableSize(window, width, height); }
    void DrawPanel(const uint32_t* pixels, int width, int height) override {
        BlitPanel(pixels, width, height, false);
    }
    void ShowPanelAlone(const uint32_t* pixels, int width, int height) override {
        BlitPanel(pixels, width, height, true);
        SdlGL_Swap(window);
        BindTargetFbo();
        ApplyViewport();
    }

    void SetRenderState(int id, uint32_t v) override {
        if (id < 0 || id >= DRS_COUNT) return;
        rs[id] = v;
        switch (id) {
            case DRS_ZENABLE: Toggle(GL_DEPTH_TEST, v != 0); break;
            case DRS_FILLMODE: gl.glPolygonMode(GL_FRONT_AND_BACK, v == 1 ? GL_POINT : v == 2 ? GL_LINE : GL_FILL); break;
            case DRS_SHADEMODE: uniformsDirty = true; break;
            case DRS_ZWRITEENABLE: gl.glDepthMask(v ? GL_TRUE : GL_FALSE); break;
            case DRS_ALPHATESTENABLE:
            case DRS_ALPHAREF:
            case DRS_ALPHAFUNC:
            case DRS_FOGENABLE:
            case DRS_FOGCOLOR:
            case DRS_FOGSTART:
            case DRS_FOGEND:
                uniformsDirty = true;
                break;
            case DRS_SRCBLEND:
            case DRS_DESTBLEND:
            case DRS_SEPARATEALPHAENABLE:
            case DRS_SRCBLENDALPHA:
            case DRS_DESTBLENDALPHA:
                ApplyBlend();
                break;
            case DRS_CULLMODE: ApplyCull(); break;
            case DRS_ZFUNC: gl.glDepthFunc(CompareFunc(v)); break;
            case DRS_ALPHABLENDENABLE: Toggle(GL_BLEND, v != 0); break;
            case DRS_COLORWRITEENABLE: ApplyColourMask(); break;
            case DRS_STENCILENABLE: Toggle(GL_STENCIL_TEST, v != 0); break;
            case DRS_STENCILFAIL:
            case DRS_STENCILZFAIL:
            case DRS_STENCILPASS:
                gl.glStencilOp(StencilOp(rs[DRS_STENCILFAIL]), StencilOp(rs[DRS_STENCILZFAIL]),
                               StencilOp(rs[DRS_STENCILPASS]));
                break;
            case DRS_STENCILFUNC:
            case DRS_STENCILREF:
            case DRS_STENCILMASK:
                gl.glStencilFunc(CompareFunc(rs[DRS_STENCILFUNC]), static_cast<GLint>(rs[DRS_STENCILREF]),
                                 rs[DRS_STENCILMASK]);
                break;
            case DRS_STENCILWRITEMASK: gl.glStencilMask(v); break;
            default: break;  // lighting (a program key) and the fog kinds: fixed linear fog
        }
    }

    void SetSamplerState(int stage, int state, uint32_t v) override {
        if (stage < 0 || stage >= DEVICE_SAMPLER_STAGES || state < 0 || state > 3) return;
        if (sampler[stage][state] == v) return;
        sampler[stage][state] = v;
        GLuint s = samplers[stage];
        switch (state) {
            case DSS_MAGFILTER:
                gl.glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, v == DEVICE_FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
                break;
            case DSS_MINFILTER:
                gl.glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, v == DEVICE_FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
                break;
            case DSS_ADDRESSU:
                gl.glSamplerParameteri(s, GL_TEXTURE_WRAP_S, v == DEVICE_ADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE);
                break;
            case DSS_ADDRESSV:
                gl.glSamplerParameteri(s, GL_TEXTURE_WRAP_T, v == DEVICE_ADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE);
                break;
        }
    }

    void SetStageBlending(bool m) override {
        modulate = m;
        uniformsDirty = true;
    }

    void SetTransform(DeviceTransform which, const float m[16]) override {
        if (which < DTS_VIEW || which > DTS_WORLD) return;
        std::memcpy(transforms[which], m, sizeof(float) * 16);
        matrixDirty = true;
    }

    void SetViewport(int x, int y, int width, int height) override {
        vp[0] = x;
        vp[1] = y;
        vp[2] = width;
        vp[3] = height;
        ApplyViewport();
    }

    void Clear(uint32_t colour, float depth, uint32_t stencil, int flags) override {
        TDeviceTexture* target = currentTarget ? currentTarget : backBuffer;
        const bool whole =
            vp[0] <= 0 && vp[1] <= 0 && vp[0] + vp[2] >= target->width && vp[1] + vp[3] >= target->height;
        if (lendStarting && currentTarget == lent && whole && (flags & 7) == 7 && span == Span::Undecided) {
            // The offered target's old pixels are not needed: it is drawn in
            // the back buffer from here.
            lendStarting = false;
            lentState = Lent::InBackBuffer;
            lentDepthUniform = true;
            lentDepth = depth;
            lentStencil = stencil;
            owedColour = false;
            Decide(Touch::Fresh);
        }
        SettleLend();
        if (lentState == Lent::InBackBuffer) {
            if (currentTarget == lent && (flags & 6)) {
                if (whole && (flags & 6) == 6) {
                    lentDepthUniform = true;
                    lentDepth = depth;
                    lentStencil = stencil;
                } else if (((flags & 2) && depth != lentDepth) || ((flags & 4) && stencil != lentStencil)) {
                    lentDepthUniform = false;
                }
            } else if (!currentTarget) {
                // The back buffer itself cleared whole while it holds the lent
                // target: its depth and stencil already hold these values,
                // and its colour is owed until the target's copy covers it.
                if (whole && (flags & 7) == 7 && lentDepthUniform && depth == lentDepth && stencil == lentStencil) {
                    owedColour = true;
                    owedColourValue = colour;
                    return;
                }
                Materialise();
            }
        }
        if (!currentTarget && span == Span::Undecided) Decide(whole && (flags & 7) == 7 ? Touch::Fresh : Touch::Builds);
        GLbitfield bits = 0;
        if (flags & 1) {
            bits |= GL_COLOR_BUFFER_BIT;
            gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            gl.glClearColor(((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f,
                            (colour >> 24) / 255.0f);
        }
        if (flags & 2) {
            bits |= GL_DEPTH_BUFFER_BIT;
            gl.glDepthMask(GL_TRUE);
            gl.glClearDepth(depth);
        }
        if (flags & 4) {
            bits |= GL_STENCIL_BUFFER_BIT;
            gl.glStencilMask(0xFFFFFFFF);
            gl.glClearStencil(static_cast<GLint>(stencil));
        }
        if (bits) gl.glClear(bits);
        ApplyColourMask();
        gl.glDepthMask(rs[DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        gl.glStencilMask(rs[DRS_STENCILWRITEMASK]);
    }

    TDeviceTexture* CreateTexture(int width, int height, DeviceTextureFormat format, bool renderTarget) override {
        if (width < 1 || height < 1 || width > info.maxTextureSize || height > info.maxTextureSize) return nullptr;
        if (format != DTF_A8R8G8B8 && format != DTF_A4R4G4B4 && format != DTF_R16F && format != DTF_R32F) return nullptr;
        auto* t = new (std::nothrow) TDeviceTexture();
        if (!t) return nullptr;
        t->width = width;
        t->height = height;
        t->format = format;
        t->renderTarget = renderTarget;
        PixelTransfer px = TransferOf(format);
        gl.glGenTextures(1, &t->texture);
        gl.glActiveTexture(GL_TEXTURE0 + kScratchUnit);
        gl.glBindTexture(GL_TEXTURE_2D, t->texture);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, px.internal, width, height, 0, px.format, px.type, nullptr);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glActiveTexture(GL_TEXTURE0);
        if (gl.glGetError() != GL_NO_ERROR) {
            ReleaseTexture(t);
            return nullptr;
        }
        if (renderTarget) {
            gl.glGenRenderbuffers(1, &t->depthStencil);
            gl.glBindRenderbuffer(GL_RENDERBUFFER, t->depthStencil);
            gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
            gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
            if (!AttachFbo(t)) {
                ReleaseTexture(t);
                return nullptr;
            }
        }
        return t;
    }

    void ReleaseTexture(TDeviceTexture* t) override {
        if (!t) return;
        if (t == lent) {
            lent = nullptr;
            lentState = Lent::None;
            lendOffered = lendStarting = owedColour = false;
        }
        for (auto& b : bound)
            if (b == t) b = nullptr;
        if (currentTarget == t) {
            currentTarget = nullptr;
            if (t != backBuffer) BindTargetFbo();
        }
        if (t->fbo) gl.glDeleteFramebuffers(1, &t->fbo);
        if (t->depthStencil) gl.glDeleteRenderbuffers(1, &t->depthStencil);
        if (t->texture) gl.glDeleteTextures(1, &t->texture);
        delete t;
    }

    bool UploadTexture(TDeviceTexture* t, int x, int y, int width, int height, const void* pixels, int pitch) override {
        if (!t || !pixels || width < 1 || height < 1 || x < 0 || y < 0 || x + width > t->width ||
            y + height > t->height)
            return false;
        PixelTransfer px = TransferOf(t->format);
        if (pitch % px.bytes != 0) return false;
        SettleLend();
        if (t == lent) Materialise();
        t->opaqueWhite = !t->renderTarget && t->format == DTF_A8R8G8B8 && t->width == 1 && t->height == 1 &&
                         *static_cast<const uint32_t*>(pixels) == 0xFFFFFFFFu;
        gl.glActiveTexture(GL_TEXTURE0 + kScratchUnit);
        gl.glBindTexture(GL_TEXTURE_2D, t->texture);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / px.bytes);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, px.format, px.type, pixels);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glActiveTexture(GL_TEXTURE0);
        return gl.glGetError() == GL_NO_ERROR;
    }

    void SetTexture(int stage, TDeviceTexture* t) override {
        if (stage < 0 || stage >= DEVICE_SAMPLER_STAGES || bound[stage] == t) return;
        bound[stage] = t;
        gl.glActiveTexture(GL_TEXTURE0 + stage);
        gl.glBindTexture(GL_TEXTURE_2D, t ? t->texture : 0);
        gl.glActiveTexture(GL_TEXTURE0);
        if (stage == 0) uniformsDirty = true;
    }

    bool SetRenderTarget(TDeviceTexture* t) override {
        if (t && !t->renderTarget) return false;
        SettleLend();
        if (t && t == lent) {
            // Bound before the back buffer is touched, an offered target may
            // yet be drawn there; drawn into again once the back buffer was
            // cleared apart from it, it gets its pixels back.
            if (lentState != Lent::InBackBuffer && lendOffered && span == Span::Undecided)
                lendStarting = true;
            else if (lentState == Lent::Shown || owedColour)
                Materialise();
        }
        currentTarget = t == backBuffer ? nullptr : t;
        BindTargetFbo();
        TDeviceTexture* target = currentTarget ? currentTarget : backBuffer;
        SetViewport(0, 0, target->width, target->height);
        return true;
    }
    TDeviceTexture* GetRenderTarget() const override { return currentTarget; }

    bool ReadPixels(TDeviceTexture* source, int x, int y, int width, int height, void* out) override {
        TDeviceTexture* s = source ? source : backBuffer;
        if (!s || !out || width < 1 || height < 1 || x < 0 || y < 0 || x + width > s->width ||
            y + height > s->height)
            return false;
        SettleLend();
        if ((s == lent && lentState == Lent::Shown) || (s == backBuffer && owedColour)) Materialise();
        if (s == backBuffer) Decide(Touch::Builds);
        if (!s->fbo && !AttachFbo(s)) return false;
        PixelTransfer px = TransferOf(s->format);
        const bool fromWindow = InWindow(s);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, fromWindow ? 0 : Home(s)->fbo);
        gl.glReadPixels(x, fromWindow ? s->height - y - height : y, width, height, px.format, px.type, out);
        BindTargetFbo();
        if (fromWindow) FlipRows(static_cast<unsigned char*>(out), static_cast<size_t>(width) * px.bytes, height);
        return gl.glGetError() == GL_NO_ERROR;
    }

    bool CopyRect(TDeviceTexture* dest, int dx, int dy, TDeviceTexture* source, int sx, int sy, int width,
                  int height) override {
        TDeviceTexture* d = dest ? dest : backBuffer;
        TDeviceTexture* s = source ? source : backBuffer;
        if (width < 1 || height < 1 || sx < 0 || sy < 0 || dx < 0 || dy < 0 || sx + width > s->width ||
            sy + height > s->height || dx + width > d->width || dy + height > d->height)
            return false;
        SettleLend();
        if (lentState == Lent::Shown && (s == lent || d == lent)) Materialise();
        if (lentState == Lent::InBackBuffer && (d == backBuffer || (s == backBuffer && owedColour))) Materialise();
        if (s == backBuffer || d == backBuffer) Decide(Touch::Builds);
        if ((!s->fbo && !AttachFbo(s)) || (!d->fbo && !AttachFbo(d))) return false;
        d->opaqueWhite = false;
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, InWindow(s) ? 0 : Home(s)->fbo);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, InWindow(d) ? 0 : Home(d)->fbo);
        // Rows of the window count from the bottom: a rectangle there is
        // given bottom to top, and the blit flips between the two.
        auto rows = [](TDeviceTexture* t, bool window, int y, int h, GLint* y0, GLint* y1) {
            *y0 = window ? t->height - y : y;
            *y1 = window ? t->height - y - h : y + h;
        };
        GLint sy0, sy1, dy0, dy1;
        rows(s, InWindow(s), sy, height, &sy0, &sy1);
        rows(d, InWindow(d), dy, height, &dy0, &dy1);
        gl.glBlitFramebuffer(sx, sy0, sx + width, sy1, dx, dy0, dx + width, dy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.glEnable(GL_SCISSOR_TEST);
        BindTargetFbo();
        return gl.glGetError() == GL_NO_ERROR;
    }

    void LendToBackBuffer(TDeviceTexture* t) override {
        if (t && (!t->renderTarget || t == backBuffer || t->width != backBuffer->width ||
                  t->height != backBuffer->height))
            t = nullptr;
        if (t && t != lent) {
            Materialise();
            lent = t;
        }
        lendOffered = t != nullptr;
    }

    bool CoverWithLent(TDeviceTexture* t) override {
        SettleLend();
        if (!t || t != lent || lentState != Lent::InBackBuffer) return false;
        owedColour = false;
        return true;
    }

    TDeviceBuffer* CreateBuffer(uint32_t bytes, bool dynamic) override {
        if (bytes == 0) return nullptr;
        auto* b = new (std::nothrow) TDeviceBuffer();
        if (!b) return nullptr;
        b->size = bytes;
        gl.glGenBuffers(1, &b->buffer);
        gl.glBindBuffer(GL_ARRAY_BUFFER, b->buffer);
        gl.glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        gl.glBindBuffer(GL_ARRAY_BUFFER, stream);
        if (gl.glGetError() != GL_NO_ERROR) {
            ReleaseBuffer(b);
            return nullptr;
        }
        return b;
    }

    void ReleaseBuffer(TDeviceBuffer* b) override {
        if (!b) return;
        if (b->buffer) gl.glDeleteBuffers(1, &b->buffer);
        delete b;
    }

    bool UploadBuffer(TDeviceBuffer* b, uint32_t offset, const void* bytes, uint32_t size, bool discard) override {
        if (!b || !bytes || offset > b->size || size > b->size - offset) return false;
        gl.glBindBuffer(GL_ARRAY_BUFFER, b->buffer);
        if (discard) gl.glBufferData(GL_ARRAY_BUFFER, b->size, nullptr, GL_STATIC_DRAW);
        gl.glBufferSubData(GL_ARRAY_BUFFER, offset, size, bytes);
        gl.glBindBuffer(GL_ARRAY_BUFFER, stream);
        return gl.glGetError() == GL_NO_ERROR;
    }

    void DrawBuffer(DevicePrimitive type, int layout, TDeviceBuffer* b, uint32_t byteOffset, int n) override {
        if (!b || n < 1) return;
        PrepareDraw();
        gl.glBindBuffer(GL_ARRAY_BUFFER, b->buffer);
        SetAttributes(layout, byteOffset);
        gl.glDrawArrays(PrimitiveMode(type), 0, n);
        gl.glBindBuffer(GL_ARRAY_BUFFER, stream);
    }

    void DrawUser(DevicePrimitive type, int layout, const void* vertices, int n) override {
        if (!vertices || n < 1) return;
        uint32_t stride = static_cast<uint32_t>(layout);
        uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(n);
        if (bytes > kStreamBytes) {
            InPieces(type, stride, vertices, n, [&](const void* p, int k) { DrawUser(type, layout, p, k); });
            return;
        }
        const int kept = TransparentLeavesPixels() ? VisibleVertices(type, layout, vertices, n) : n;
        if (kept == 0) return;
        PrepareDraw();
        uint32_t offset = 0;
        const bool streamed = kept == n ? Stream(vertices, static_cast<uint32_t>(bytes), &offset)
                                        : StreamVisible(type, layout, vertices, n, kept, &offset);
        if (!streamed) return;
        SetAttributes(layout, offset);
        gl.glDrawArrays(PrimitiveMode(type), 0, kept);
    }

    void Finish() override { gl.glFinish(); }

    void SetLight(int index, const DeviceLight& light) override {
        if (index < 0 || index >= DEVICE_LIGHTS) return;
        lights[index] = light;
        uniformsDirty = true;
    }
    void LightEnable(int index, bool enable) override {
        if (index < 0 || index >= DEVICE_LIGHTS) return;
        lightOn[index] = enable;
        uniformsDirty = true;
    }
    void SetAmbient(uint32_t colour) override {
        ambient[0] = ((colour >> 16) & 255) / 255.0f;
        ambient[1] = ((colour >> 8) & 255) / 255.0f;
        ambient[2] = (colour & 255) / 255.0f;
        uniformsDirty = true;
    }

    // What the driver tells of its memory: the dedicated video memory where
    // the driver has the NVX extension, the free texture memory where it has
    // the ATI one (both in kilobytes).
    bool VideoMemoryBytes(uint64_t* bytes) override {
        GLint n = 0;
        gl.glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        bool nvx = false, ati = false;
        for (GLint i = 0; i < n; ++i) {
            const char* e = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (!e) continue;
            nvx |= std::strcmp(e, "GL_NVX_gpu_memory_info") == 0;
            ati |= std::strcmp(e, "GL_ATI_meminfo") == 0;
        }
        GLint kb[4] = {};
        if (nvx)
            gl.glGetIntegerv(0x9047, kb);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
        else if (ati)
            gl.glGetIntegerv(0x87FC, kb);  // TEXTURE_FREE_MEMORY_ATI
        if (kb[0] <= 0) return false;
        *bytes = static_cast<uint64_t>(kb[0]) * 1024u;
        return true;
    }

    void UploadLights() {
        float colour[DEVICE_LIGHTS][4] = {}, vector[DEVICE_LIGHTS][4] = {}, falloff[DEVICE_LIGHTS][4] = {};
        for (int i = 0; i < DEVICE_LIGHTS; ++i) {
            const DeviceLight& l = lights[i];
            if (!lightOn[i] || (l.type != DEVICE_LIGHT_POINT && l.type != DEVICE_LIGHT_DIRECTIONAL)) continue;
            for (int c = 0; c < 3; ++c) colour[i][c] = l.diffuse[c];
            if (l.type == DEVICE_LIGHT_POINT) {
                for (int c = 0; c < 3; ++c) vector[i][c] = l.position[c];
                vector[i][3] = 1.0f;
            } else {
                for (int c = 0; c < 3; ++c) vector[i][c] = -l.direction[c];
            }
            falloff[i][0] = l.attenuation0;
            falloff[i][1] = l.attenuation1;
            falloff[i][2] = l.attenuation2;
            falloff[i][3] = l.range;
        }
        gl.glUniform3fv(current->uAmbient, 1, ambient);
        gl.glUniform4fv(current->uLightColour, DEVICE_LIGHTS, &colour[0][0]);
        gl.glUniform4fv(current->uLightVector, DEVICE_LIGHTS, &vector[0][0]);
        gl.glUniform4fv(current->uLightFalloff, DEVICE_LIGHTS, &falloff[0][0]);
    }

    TDeviceShader* CreateShader(const char* vertexSource, const char* pixelSource,
                                const DeviceShaderAttribute* attributes, int attributeCount, char* message,
                                int messageSize, int* failedStage) override {
        if (message && messageSize > 0) message[0] = 0;
        if (failedStage) *failedStage = 0;
        std::string vsText = GLShader_WrapVertex(vertexSource, !useClipControl);
        std::string fsText = GLShader_WrapPixel(pixelSource);
        GLuint vs = gl.glCreateShader(GL_VERTEX_SHADER), fs = gl.glCreateShader(GL_FRAGMENT_SHADER);
        bool ok = CompileStage(vs, vsText.c_str(), message, messageSize);
        if (!ok) {
            if (failedStage) *failedStage = 0;
        } else if (!(ok = CompileStage(fs, fsText.c_str(), message, messageSize))) {
            if (failedStage) *failedStage = 1;
        }
        GLuint program = 0;
        if (ok) {
            program = gl.glCreateProgram();
            gl.glAttachShader(program, vs);
            gl.glAttachShader(program, fs);
            for (int i = 0; i < attributeCount && attributes; ++i) {
                int slot = AttributeSlot(attributes[i].usage, attributes[i].usageIndex);
                if (slot >= 0 && attributes[i].name) gl.glBindAttribLocation(program, slot, attributes[i].name);
            }
            gl.glLinkProgram(program);
            GLint linked = 0;
            gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
            if (!linked) {
                if (message && messageSize > 0) gl.glGetProgramInfoLog(program, messageSize, nullptr, message);
                if (failedStage) *failedStage = 1;
                gl.glDeleteProgram(program);
                program = 0;
                ok = false;
            }
        }
        gl.glDeleteShader(vs);
        gl.glDeleteShader(fs);
        if (!ok) return nullptr;
        auto* shader = new (std::nothrow) TDeviceShader();
        if (!shader) {
            gl.glDeleteProgram(program);
            return nullptr;
        }
        shader->program = program;
        ReadConstants(shader);
        gl.glUseProgram(program);
        for (const TDeviceShader::Binding& b : shader->bindings) {
            const DeviceShaderConstant& c = shader->constants[b.constant];
            if (c.registerSet != DRSET_SAMPLER) continue;
            for (uint32_t e = 0; e < c.registerCount; ++e)
                gl.glUniform1i(b.location + static_cast<GLint>(e), static_cast<GLint>(c.registerIndex + e));
        }
        shader->alphaFunc = gl.glGetUniformLocation(program, "_mw_AlphaFunc");
        shader->alphaRef = gl.glGetUniformLocation(program, "_mw_AlphaRef");
        shader->fragFlip = gl.glGetUniformLocation(program, "_mw_FragFlip");
        gl.glUseProgram(current ? current->id : 0);
        return shader;
    }

    void ReleaseShader(TDeviceShader* shader) override {
        if (!shader) return;
        if (userShader == shader) SetShader(nullptr);
        if (shader->program) gl.glDeleteProgram(shader->program);
        delete shader;
    }

    int ShaderConstantCount(const TDeviceShader* shader) const override {
        return shader ? static_cast<int>(shader->constants.size()) : 0;
    }
    const DeviceShaderConstant* ShaderConstant(const TDeviceShader* shader, int index) const override {
        if (!shader || index < 0 || index >= static_cast<int>(shader->constants.size())) return nullptr;
        return &shader->constants[index];
    }

    void SetShader(TDeviceShader* shader) override {
        if (userShader == shader) return;
        userShader = shader;
        current = nullptr;  // the built-in programs are chosen again at the next draw
        if (shader) shader->uploaded = 0;
    }

    void SetShaderConstantF(int stage, uint32_t start, const float* values, uint32_t registers) override {
        if (stage < 0 || stage > 1 || !values || start >= DEVICE_FLOAT_REGISTERS) return;
        if (registers > DEVICE_FLOAT_REGISTERS - start) registers = DEVICE_FLOAT_REGISTERS - start;
        std::memcpy(floatRegisters[stage][start], values, sizeof(float) * 4 * registers);
        ++registerGeneration;
    }
    void SetShaderConstantI(int stage, uint32_t start, const int32_t* values, uint32_t registers) override {
        if (stage < 0 || stage > 1 || !values || start >= DEVICE_INT_REGISTERS) return;
        if (registers > DEVICE_INT_REGISTERS - start) registers = DEVICE_INT_REGISTERS - start;
        std::memcpy(intRegisters[stage][start], values, sizeof(int32_t) * 4 * registers);
        ++registerGeneration;
    }
    void SetShaderConstantB(int stage, uint32_t start, const int32_t* values, uint32_t count) override {
        if (stage < 0 || stage > 1 || !values || start >= DEVICE_BOOL_REGISTERS) return;
        if (count > DEVICE_BOOL_REGISTERS - start) count = DEVICE_BOOL_REGISTERS - start;
        for (uint32_t i = 0; i < count; ++i) boolRegisters[stage][start + i] = values[i] != 0;
        ++registerGeneration;
    }

    TDeviceVertexLayout* CreateVertexLayout(const DeviceVertexElement* elements, int count, int stride) override {
        if (count < 0 || (count > 0 && !elements) || stride < 0) return nullptr;
        auto* layout = new (std::nothrow) TDeviceVertexLayout();
        if (!layout) return nullptr;
        layout->elements.assign(elements, elements + count);
        layout->stride = stride;
        return layout;
    }
    void ReleaseVertexLayout(TDeviceVertexLayout* layout) override { delete layout; }

    void DrawUserLayout(DevicePrimitive type, TDeviceVertexLayout* layout, const void* vertices, int n) override {
        if (!layout || layout->stride <= 0 || !vertices || n < 1) return;
        uint64_t bytes = static_cast<uint64_t>(layout->stride) * static_cast<uint64_t>(n);
        if (bytes > kStreamBytes) {
            InPieces(type, static_cast<uint32_t>(layout->stride), vertices, n,
                     [&](const void* p, int k) { DrawUserLayout(type, layout, p, k); });
            return;
        }
        PrepareDraw();
        uint32_t offset = 0;
        if (!Stream(vertices, static_cast<uint32_t>(bytes), &offset)) return;
        SetElementAttributes(layout->elements.data(), static_cast<int>(layout->elements.size()), layout->stride,
                             offset);
        gl.glDrawArrays(PrimitiveMode(type), 0, n);
    }

    void DrawBufferLayout(DevicePrimitive type, TDeviceVertexLayout* layout, TDeviceBuffer* b, uint32_t byteOffset,
                          int n) override {
        if (!layout || layout->stride <= 0 || !b || n < 1) return;
        // Only whole vertices that lie inside the buffer are drawn.
        uint64_t room = byteOffset < b->size ? (b->size - byteOffset) / static_cast<uint32_t>(layout->stride) : 0;
        if (static_cast<uint64_t>(n) > room) n = static_cast<int>(room);
        if (n < 1) return;
        PrepareDraw();
        gl.glBindBuffer(GL_ARRAY_BUFFER, b->buffer);
        SetElementAttributes(layout->elements.data(), static_cast<int>(layout->elements.size()), layout->stride,
                             byteOffset);
        gl.glDrawArrays(PrimitiveMode(type), 0, n);
        gl.glBindBuffer(GL_ARRAY_BUFFER, stream);
    }

private:
    static constexpr int kScratchUnit = DEVICE_SAMPLER_STAGES;

    void Toggle(GLenum cap, bool on) { on ? gl.glEnable(cap) : gl.glDisable(cap); }

    bool AttachFbo(TDeviceTexture* t) {
        gl.glGenFramebuffers(1, &t->fbo);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
        if (t->depthStencil)
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->depthStencil);
        bool ok = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        BindTargetFbo();
        return ok;
    }

    void BindTargetFbo() {
        TDeviceTexture* t = Home(currentTarget ? currentTarget : backBuffer);
        const bool window = InWindow(t);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, window ? 0 : t ? t->fbo : 0);
        // The window's rows run bottom up: its origin is the lower left.
        if (useClipControl && window != lowerLeftOrigin) {
            gl.glClipControl(window ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
            lowerLeftOrigin = window;
        }
    }

    // Where `t`'s pixels are drawn and read: the back buffer's for a target
    // lent to it.
    TDeviceTexture* Home(TDeviceTexture* t) const {
        return t && t == lent && lentState == Lent::InBackBuffer ? backBuffer : t;
    }
    // Whether `t` is drawn in the window's buffer this frame.
    bool InWindow(TDeviceTexture* t) const {
        t = Home(t);
        return t && t == backBuffer && span == Span::Window;
    }

    void ApplyViewport() {
        TDeviceTexture* t = currentTarget ? currentTarget : backBuffer;
        const int y = InWindow(t) ? t->height - vp[1] - vp[3] : vp[1];
        gl.glViewport(vp[0], y, vp[2], vp[3]);
        gl.glScissor(vp[0], y, vp[2], vp[3]);
    }

    // An entry panel reaches the window through a texture of its own and a
    // blit, which no blend, depth or colour-mask state of the game's
    // affects; the texture binding, the scissor test and the framebuffers
    // are put back after. The window's framebuffer is bottom-up, so the
    // panel's rows (top first) are flipped on the way.
    void BlitPanel(const uint32_t* pixels, int width, int height, bool backdrop) {
        SettleLend();
        Materialise();
        GLint was = 0;
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &was);
        if (!panelFbo) {
            gl.glGenTextures(1, &panelTexture);
            gl.glGenFramebuffers(1, &panelFbo);
        }
        gl.glBindTexture(GL_TEXTURE_2D, panelTexture);
        if (width != panelWidth || height != panelHeight) {
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, panelFbo);
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, panelTexture, 0);
            panelWidth = width;
            panelHeight = height;
        } else {
            gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        }
        gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(was));
        int w = 0, h = 0;
        SdlGL_GetDrawableSize(window, &w, &h);
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (backdrop) {
            gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            gl.glClearColor(0.16f, 0.17f, 0.2f, 1.0f);
            gl.glClear(GL_COLOR_BUFFER_BIT);
            ApplyColourMask();
        }
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, panelFbo);
        const int x = (w - width) / 2, top = (h - height) / 2;
        gl.glBlitFramebuffer(0, 0, width, height, x, h - top, x + width, h - top - height, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
        gl.glEnable(GL_SCISSOR_TEST);
        BindTargetFbo();
    }

    // How a frame first touches the back buffer: a clear of everything it
    // could read, anything that builds on the last frame, or a present of
    // a frame that drew nothing (the last one shown again, once).
    enum class Touch { Fresh, Builds, Repeat };

    // Picks the back buffer's home for this frame at its first touch.
    void Decide(Touch touch) {
        if (span != Span::Undecided) return;
        if (lentState == Lent::Shown) Materialise();  // before the frame shown is drawn over
        int w = 0, h = 0;
        SdlGL_GetDrawableSize(window, &w, &h);
        const bool usable = presentMode != PresentMode::Texture && useClipControl && windowBuffers &&
                            w == backBuffer->width && h == backBuffer->height;
        if (usable && (presentMode == PresentMode::Window || (touch == Touch::Fresh && !framesBuildOnTheLast))) {
            span = Span::Window;
        } else {
            span = Span::Texture;
            if (touch == Touch::Builds) framesBuildOnTheLast = true;
            if (lastSpanWindow) CopyShownFrame(backBuffer);
        }
        BindTargetFbo();
        ApplyViewport();
    }

    // Copies the frame the window shows (the last one went to the window)
    // into `dest`, a render target of the window's size: the off-screen back
    // buffer when this frame builds on the last, or a target lent to it.
    void CopyShownFrame(TDeviceTexture* dest) {
        int w = 0, h = 0;
        SdlGL_GetDrawableSize(window, &w, &h);
        if (w != dest->width || h != dest->height) return;
        // The back buffer still holds the last frame where the swap copies
        // (the window system then gives no buffer age, or an age of 1);
        // where it says the contents are older or lost, the front buffer,
        // which shows the last frame, is read.
        const int age = doubleBuffered ? SdlGL_BackBufferAge(window) : 1;
        const bool front = age >= 0 && age != 1;
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        if (front) gl.glReadBuffer(GL_FRONT);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest->fbo);
        gl.glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (front) gl.glReadBuffer(windowReadBuffer);
        gl.glEnable(GL_SCISSOR_TEST);
    }

    // An offered target bound for its lent frame is put to another use
    // before its whole clear: it is drawn as its own.
    void SettleLend() {
        if (!lendStarting) return;
        lendStarting = false;
        Materialise();
    }

    // Gives the lent target its pixels back: from the back buffer that holds
    // them (then the back buffer gets its owed clear), or from the frame
    // shown. Depth and stencil of one value each are cleared to it.
    void Materialise() {
        if (!lent || lentState == Lent::None) return;
        const Lent was = lentState;
        lentState = Lent::None;
        const int w = lent->width, h = lent->height;
        gl.glDisable(GL_SCISSOR_TEST);
        if (was == Lent::InBackBuffer) {
            const bool window = span == Span::Window;
            gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, window ? 0 : backBuffer->fbo);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lent->fbo);
            const GLint y0 = window ? h : 0, y1 = window ? 0 : h;
            gl.glBlitFramebuffer(0, 0, w, h, 0, y0, w, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            if (!lentDepthUniform) {
                gl.glBlitFramebuffer(0, 0, w, h, 0, y0, w, y1, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                                     GL_NEAREST);
                while (gl.glGetError() != GL_NO_ERROR) {
                }
            }
            if (owedColour) {
                const uint32_t c = owedColourValue;
                gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window ? 0 : backBuffer->fbo);
                gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                gl.glClearColor(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f,
                                (c >> 24) / 255.0f);
                gl.glClear(GL_COLOR_BUFFER_BIT);
                ApplyColourMask();
                owedColour = false;
            }
        } else if (lastSpanWindow) {
            CopyShownFrame(lent);
        } else {
            gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer->fbo);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lent->fbo);
            gl.glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (was == Lent::Shown || lentDepthUniform) {
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lent->fbo);
            gl.glDepthMask(GL_TRUE);
            gl.glStencilMask(0xFFFFFFFF);
            gl.glClearDepth(lentDepth);
            gl.glClearStencil(static_cast<GLint>(lentStencil));
            gl.glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            gl.glDepthMask(rs[DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
            gl.glStencilMask(rs[DRS_STENCILWRITEMASK]);
        }
        gl.glEnable(GL_SCISSOR_TEST);
        BindTargetFbo();
        ApplyViewport();
    }

    // Whether the window's visual has the back buffer's alpha, depth and
    // stencil bits, and whether a swap can lose its contents.
    void ReadWindowBuffers() {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLboolean db = GL_FALSE;
        gl.glGetBooleanv(GL_DOUBLEBUFFER, &db);
        doubleBuffered = db != GL_FALSE;
        GLint drawBuffer = 0, readBuffer = 0;
        gl.glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        gl.glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        windowReadBuffer = static_cast<GLenum>(readBuffer);
        const GLenum colour = (drawBuffer == GL_FRONT || drawBuffer == GL_FRONT_LEFT) ? GL_FRONT_LEFT : GL_BACK_LEFT;
        GLint alpha = 0, depth = 0, stencil = 0;
        gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
        gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                 &depth);
        gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                                 &stencil);
        while (gl.glGetError() != GL_NO_ERROR) {
        }
        windowBuffers = alpha >= 8 && depth >= 24 && stencil >= 8;
        info.drawsInWindow = windowBuffers && useClipControl && presentMode != PresentMode::Texture;
    }

    static void FlipRows(unsigned char* p, size_t rowBytes, int rows) {
        std::vector<unsigned char> tmp(rowBytes);
        for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
            std::memcpy(tmp.data(), p + top * rowBytes, rowBytes);
            std::memcpy(p + top * rowBytes, p + bottom * rowBytes, rowBytes);
            std::memcpy(p + bottom * rowBytes, tmp.data(), rowBytes);
        }
    }

    void ApplyBlend() {
        GLenum src = BlendFactor(rs[DRS_SRCBLEND]), dst = BlendFactor(rs[DRS_DESTBLEND]);
        GLenum srcA = src, dstA = dst;
        // The two combined factors set both sides at once.
        if (rs[DRS_SRCBLEND] == 12) src = srcA = GL_SRC_ALPHA, dst = dstA = GL_ONE_MINUS_SRC_ALPHA;
        if (rs[DRS_SRCBLEND] == 13) src = srcA = GL_ONE_MINUS_SRC_ALPHA, dst = dstA = GL_SRC_ALPHA;
        if (rs[DRS_SEPARATEALPHAENABLE]) {
            srcA = BlendFactor(rs[DRS_SRCBLENDALPHA]);
            dstA = BlendFactor(rs[DRS_DESTBLENDALPHA]);
        }
        gl.glBlendFuncSeparate(src, dst, srcA, dstA);
    }

    void ApplyCull() {
        uint32_t v = rs[DRS_CULLMODE];
        if (v != DEVICE_CULL_CW && v != DEVICE_CULL_CCW) {
            gl.glDisable(GL_CULL_FACE);
            return;
        }
        gl.glEnable(GL_CULL_FACE);
        gl.glCullFace(GL_BACK);
        // Faces are culled by their winding on the top-down target; flipping
        // y in the shader mirrors it.
        bool cullCCW = v == DEVICE_CULL_CCW;
        if (!useClipControl) cullCCW = !cullCCW;
        gl.glFrontFace(cullCCW ? GL_CW : GL_CCW);
    }

    void ApplyColourMask() {
        uint32_t m = rs[DRS_COLORWRITEENABLE];
        gl.glColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
    }

    void ApplyDefaultStates() {
        for (uint32_t& v : rs) v = 0;
        rs[DRS_COLORWRITEENABLE] = 15;
        rs[DRS_ZWRITEENABLE] = 1;
        rs[DRS_STENCILMASK] = 0xFFFFFFFF;
        rs[DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
        SetRenderState(DRS_SRCBLEND, 2);
        SetRenderState(DRS_DESTBLEND, 1);
        SetRenderState(DRS_CULLMODE, DEVICE_CULL_NONE);
        SetRenderState(DRS_ZFUNC, 4);
        SetRenderState(DRS_ALPHAFUNC, 8);
        SetRenderState(DRS_STENCILFUNC, 8);
        SetRenderState(DRS_STENCILFAIL, 1);
        SetRenderState(DRS_STENCILZFAIL, 1);
        SetRenderState(DRS_STENCILPASS, 1);
        SetRenderState(DRS_FILLMODE, 3);
        SetRenderState(DRS_SHADEMODE, 2);
        SetRenderState(DRS_ALPHABLENDENABLE, 0);
        SetRenderState(DRS_ZENABLE, 0);
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (auto& t : transforms) std::memcpy(t, kIdentity, sizeof kIdentity);
        matrixDirty = true;
        uniformsDirty = true;
    }

    // Vertices larger than the stream go in pieces of whole primitives;
    // strips and fans that large are not drawn.
    template <typename Draw>
    static void InPieces(DevicePrimitive type, uint32_t stride, const void* vertices, int n, Draw draw) {
        if (type != DPT_POINTLIST && type != DPT_LINELIST && type != DPT_TRIANGLELIST) return;
        int unit = type == DPT_TRIANGLELIST ? 3 : type == DPT_LINELIST ? 2 : 1;
        int per = static_cast<int>(kStreamBytes / stride);
        per -= per % unit;
        const char* p = static_cast<const char*>(vertices);
        for (int done = 0; done < n; done += per) draw(p + static_cast<size_t>(done) * stride, n - done < per ? n - done : per);
    }

    // Whether a fragment of alpha 0 leaves its pixel exactly as it was under
    // the state a draw would run with: the built-in programs' alpha is the
    // vertex alpha (times the texture's when modulating), and the blend
    // adds nothing of the source at a source alpha of 0 and keeps all of
    // the destination; no depth or stencil is written. Such fragments need
    // not reach the rasteriser.
    bool TransparentLeavesPixels() const {
        if (userShader || !rs[DRS_ALPHABLENDENABLE] || (bound[0] && !modulate)) return false;
        if (rs[DRS_STENCILENABLE] || (rs[DRS_ZENABLE] && rs[DRS_ZWRITEENABLE])) return false;
        if (rs[DRS_SRCBLEND] == 12) return !rs[DRS_SEPARATEALPHAENABLE] || KeepsDestination(rs[DRS_DESTBLENDALPHA]);
        return rs[DRS_SRCBLEND] == 5 && KeepsDestination(rs[DRS_DESTBLEND]) &&
               (!rs[DRS_SEPARATEALPHAENABLE] || KeepsDestination(rs[DRS_DESTBLENDALPHA]));
    }
    // A destination factor of 1 at a source alpha of 0: one, or one less the source alpha.
    static bool KeepsDestination(uint32_t factor) { return factor == 2 || factor == 6; }

    // Vertices of one primitive of a list (strips and fans: the whole draw).
    static int PrimitiveVertices(DevicePrimitive type, int n) {
        switch (type) {
            case DPT_POINTLIST: return 1;
            case DPT_LINELIST: return 2;
            case DPT_TRIANGLELIST: return 3;
            default: return n;
        }
    }
    static bool Transparent(const unsigned char* vertex, int layout) {
        const int alphaByte = (layout == DVL_POS_NORMAL_COLOUR_UV ? 24 : 12) + 3;  // the colour word is B, G, R, A
        return vertex[alphaByte] == 0;
    }
    static bool PrimitiveTransparent(const unsigned char* first, int layout, int vertices) {
        for (int v = 0; v < vertices; ++v)
            if (!Transparent(first + static_cast<size_t>(v) * static_cast<uint32_t>(layout), layout)) return false;
        return true;
    }
    // How many of a draw's vertices belong to primitives with a vertex that
    // is not wholly transparent (a list's trailing partial primitive, which
    // draws nothing, is not counted).
    static int VisibleVertices(DevicePrimitive type, int layout, const void* vertices, int n) {
        const auto* p = static_cast<const unsigned char*>(vertices);
        const int unit = PrimitiveVertices(type, n);
        const size_t step = static_cast<size_t>(unit) * static_cast<uint32_t>(layout);
        int kept = 0;
        for (int i = 0; i + unit <= n; i += unit, p += step)
            if (!PrimitiveTransparent(p, layout, unit)) kept += unit;
        return kept == n - n % unit ? n : kept;
    }
    // Streams the `kept` vertices VisibleVertices counted, in their order.
    bool StreamVisible(DevicePrimitive type, int layout, const void* vertices, int n, int kept,
                       uint32_t* offsetOut) {
        const uint32_t stride = static_cast<uint32_t>(layout);
        return StreamWith(static_cast<uint32_t>(kept) * stride, offsetOut, [&](unsigned char* dst) {
            const auto* p = static_cast<const unsigned char*>(vertices);
            const int unit = PrimitiveVertices(type, n);
            const size_t step = static_cast<size_t>(unit) * stride;
            for (int i = 0; i + unit <= n; i += unit, p += step)
                if (!PrimitiveTransparent(p, layout, unit)) {
                    std::memcpy(dst, p, step);
                    dst += step;
                }
        });
    }

    // Copies vertices into the streaming buffer; `offset` gets where.
    bool Stream(const void* vertices, uint32_t size, uint32_t* offsetOut) {
        return StreamWith(size, offsetOut, [&](unsigned char* dst) { std::memcpy(dst, vertices, size); });
    }

    // Maps `size` bytes of the streaming buffer for `write` to fill.
    template <typename Write>
    bool StreamWith(uint32_t size, uint32_t* offsetOut, Write write) {
        // Vertex attributes want aligned offsets.
        uint32_t offset = (streamOffset + 15u) & ~15u;
        GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
        if (offset + size > kStreamBytes) {
            offset = 0;
            access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
        }
        void* dst = gl.glMapBufferRange(GL_ARRAY_BUFFER, offset, size, access);
        if (!dst) return false;
        write(static_cast<unsigned char*>(dst));
        gl.glUnmapBuffer(GL_ARRAY_BUFFER);
        streamOffset = offset + size;
        *offsetOut = offset;
        return true;
    }

    // A stage of a game shader: fails on a compiler message of any kind.
    bool CompileStage(GLuint shader, const char* source, char* message, int messageSize) {
        gl.glShaderSource(shader, 1, &source, nullptr);
        gl.glCompileShader(shader);
        GLint ok = 0, logLength = 0;
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        if (logLength > 1 && message && messageSize > 0) gl.glGetShaderInfoLog(shader, messageSize, nullptr, message);
        return ok && logLength <= 1;
    }

    // The constant table: active uniforms of the vertex stage, then those
    // only the pixel stage reads, each given registers of its stage in that
    // order; samplers get texture units, ts_BaseTexture unit 0.
    void ReadConstants(TDeviceShader* shader) {
        GLint count = 0;
        gl.glGetProgramiv(shader->program, GL_ACTIVE_UNIFORMS, &count);
        struct Found {
            std::string name;
            GLenum type;
            GLint size, location;
            int stage;
        };
        std::vector<Found> found;
        for (GLint i = 0; i < count; ++i) {
            char name[256];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            gl.glGetActiveUniform(shader->program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            std::string n(name, length > 0 ? static_cast<size_t>(length) : 0);
            if (n.compare(0, std::strlen(GL_SHADER_INTERNAL_PREFIX), GL_SHADER_INTERNAL_PREFIX) == 0) continue;
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
            UniformKind k{};
            if (!KindOf(type, &k)) continue;
            int stage = DEVICE_SHADER_VERTEX;
            if (gl.glGetProgramResourceiv) {
                const GLenum prop = GL_REFERENCED_BY_VERTEX_SHADER;
                GLint byVertex = 1;
                gl.glGetProgramResourceiv(shader->program, GL_UNIFORM, static_cast<GLuint>(i), 1, &prop, 1, nullptr,
                                          &byVertex);
                if (!byVertex) stage = DEVICE_SHADER_PIXEL;
            }
            found.push_back({n, type, size, gl.glGetUniformLocation(shader->program, name), stage});
        }
        uint32_t next[2][4] = {};
        uint32_t nextSampler = 0;
        for (const Found& f : found)
            if (f.name == "ts_BaseTexture") nextSampler = 1;
        const uint32_t limit[4] = {DEVICE_BOOL_REGISTERS, DEVICE_INT_REGISTERS, DEVICE_FLOAT_REGISTERS,
                                   DEVICE_SAMPLER_STAGES};
        shader->names.reserve(found.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (const Found& f : found) {
                if (f.stage != pass) continue;
                UniformKind k{};
                KindOf(f.type, &k);
                DeviceShaderConstant c{};
                c.stage = f.stage;
                c.registerSet = k.set;
                c.parameterClass = k.parameterClass;
                c.parameterType = k.parameterType;
                c.rows = k.rows;
                c.columns = k.columns;
                c.elements = f.size > 0 ? static_cast<uint32_t>(f.size) : 1;
                c.bytes = k.rows * k.columns * 4 * c.elements;
                uint32_t want = k.registersPerElement * c.elements;
                uint32_t* cursor = &next[f.stage][k.set];
                uint32_t base = *cursor;
                if (k.set == DRSET_SAMPLER) {
                    cursor = &nextSampler;
                    base = f.name == "ts_BaseTexture" ? 0 : nextSampler;
                }
                uint32_t have = base < limit[k.set] ? limit[k.set] - base : 0;
                // Only whole elements are given registers.
                uint32_t fit = (want <= have ? want : have) / k.registersPerElement * k.registersPerElement;
                c.registerIndex = base;
                c.registerCount = fit;
                if (!(k.set == DRSET_SAMPLER && f.name == "ts_BaseTexture")) *cursor = base + fit;
                shader->names.push_back(f.name);
                shader->constants.push_back(c);
                shader->bindings.push_back({f.location, f.type, static_cast<int>(shader->constants.size()) - 1});
            }
        }
        for (size_t i = 0; i < shader->constants.size(); ++i) shader->constants[i].name = shader->names[i].c_str();
    }

    // Sends the register values every constant of the shader reads.
    void UploadConstants(TDeviceShader* shader) {
        for (const TDeviceShader::Binding& b : shader->bindings) {
            const DeviceShaderConstant& c = shader->constants[b.constant];
            UniformKind k{};
            if (b.location < 0 || c.registerCount == 0 || c.registerSet == DRSET_SAMPLER || !KindOf(b.type, &k))
                continue;
            const int st = c.stage;
            const uint32_t n = c.registerCount / k.registersPerElement;
            const uint32_t ri = c.registerIndex;
            const GLsizei count = static_cast<GLsizei>(n);
            if (c.registerSet == DRSET_FLOAT4) {
                const uint32_t width = k.matrix ? k.rows : k.columns;  // values a register gives
                scratchF.resize(static_cast<size_t>(c.registerCount) * width);
                for (uint32_t r = 0; r < c.registerCount; ++r)
                    for (uint32_t j = 0; j < width; ++j) scratchF[r * width + j] = floatRegisters[st][ri + r][j];
                const float* d = scratchF.data();
                switch (b.type) {
                    case GL_FLOAT: gl.glUniform1fv(b.location, count, d); break;
                    case GL_FLOAT_VEC2: gl.glUniform2fv(b.location, count, d); break;
                    case GL_FLOAT_VEC3: gl.glUniform3fv(b.location, count, d); break;
                    case GL_FLOAT_VEC4: gl.glUniform4fv(b.location, count, d); break;
                    case GL_FLOAT_MAT2: gl.glUniformMatrix2fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT3: gl.glUniformMatrix3fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT4: gl.glUniformMatrix4fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT2x3: gl.glUniformMatrix2x3fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT2x4: gl.glUniformMatrix2x4fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT3x2: gl.glUniformMatrix3x2fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT3x4: gl.glUniformMatrix3x4fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT4x2: gl.glUniformMatrix4x2fv(b.location, count, GL_TRUE, d); break;
                    case GL_FLOAT_MAT4x3: gl.glUniformMatrix4x3fv(b.location, count, GL_TRUE, d); break;
                    default: break;
                }
            } else {
                const uint32_t width = k.columns;
                scratchI.resize(static_cast<size_t>(n) * width);
                for (uint32_t e = 0; e < n; ++e)
                    for (uint32_t j = 0; j < width; ++j)
                        scratchI[e * width + j] = c.registerSet == DRSET_INT4 ? intRegisters[st][ri + e][j]
                                                                              : boolRegisters[st][ri + e * width + j];
                const GLint* d = scratchI.data();
                switch (width) {
                    case 1: gl.glUniform1iv(b.location, count, d); break;
                    case 2: gl.glUniform2iv(b.location, count, d); break;
                    case 3: gl.glUniform3iv(b.location, count, d); break;
                    default: gl.glUniform4iv(b.location, count, d); break;
                }
            }
        }
    }

    void PrepareUserShader() {
        TDeviceShader* s = userShader;
        current = nullptr;
        gl.glUseProgram(s->program);
        if (s->uploaded != registerGeneration) {
            UploadConstants(s);
            s->uploaded = registerGeneration;
        }
        gl.glUniform1i(s->alphaFunc, rs[DRS_ALPHATESTENABLE] ? static_cast<GLint>(rs[DRS_ALPHAFUNC]) : 0);
        gl.glUniform1f(s->alphaRef, static_cast<float>(rs[DRS_ALPHAREF] & 255));
        // gl_FragCoord counts rows from the top on every target.
        if (s->fragFlip >= 0) {
            TDeviceTexture* t = currentTarget ? currentTarget : backBuffer;
            const bool window = InWindow(t);
            gl.glUniform2f(s->fragFlip, window ? -1.0f : 1.0f, window ? static_cast<float>(t->height) : 0.0f);
        }
    }

    bool Compile(GLuint shader, const char* source) {
        gl.glShaderSource(shader, 1, &source, nullptr);
        gl.glCompileShader(shader);
        GLint ok = 0;
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024];
            gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            g_OutputConsole->Output("OpenGL shader compile failed: %s\n", log);
        }
        return ok != 0;
    }

    bool BuildProgram(const ProgramKey& k, Program* out) {
        char defines[256];
        std::snprintf(defines, sizeof defines,
                      "#version 330 core\n#define TEXTURED %d\n#define FLAT %d\n#define ALPHA_TEST %d\n#define FOG %d\n"
                      "#define FLIP_Y %d\n#define LIGHTING %d\n",
                      k.textured, k.flat, k.alphaTest, k.fog, useClipControl ? 0 : 1, k.lit);
        std::string vsText = std::string(defines) + kVertexShader, fsText = std::string(defines) + kFragmentShader;
        GLuint vs = gl.glCreateShader(GL_VERTEX_SHADER), fs = gl.glCreateShader(GL_FRAGMENT_SHADER);
        bool ok = Compile(vs, vsText.c_str()) && Compile(fs, fsText.c_str());
        GLuint program = 0;
        if (ok) {
            program = gl.glCreateProgram();
            gl.glAttachShader(program, vs);
            gl.glAttachShader(program, fs);
            gl.glBindAttribLocation(program, ATTR_POS, "aPos");
            gl.glBindAttribLocation(program, ATTR_COLOUR, "aColour");
            gl.glBindAttribLocation(program, ATTR_UV, "aUV");
            gl.glBindAttribLocation(program, ATTR_NORMAL, "aNormal");
            gl.glLinkProgram(program);
            GLint linked = 0;
            gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
            if (!linked) {
                char log[1024];
                gl.glGetProgramInfoLog(program, sizeof log, nullptr, log);
                g_OutputConsole->Output("OpenGL program link failed: %s\n", log);
                gl.glDeleteProgram(program);
                ok = false;
            }
        }
        gl.glDeleteShader(vs);
        gl.glDeleteShader(fs);
        if (!ok) return false;
        auto loc = [&](const char* n) { return gl.glGetUniformLocation(program, n); };
        out->id = program;
        out->uWVP = loc("uWVP");
        out->uAlphaFunc = loc("uAlphaFunc");
        out->uAlphaRef = loc("uAlphaRef");
        out->uFogColour = loc("uFogColour");
        out->uFogStart = loc("uFogStart");
        out->uFogEnd = loc("uFogEnd");
        out->uWorld = loc("uWorld");
        out->uAmbient = loc("uAmbient");
        out->uLightColour = loc("uLightColour");
        out->uLightVector = loc("uLightVector");
        out->uLightFalloff = loc("uLightFalloff");
        gl.glUseProgram(program);
        gl.glUniform1i(loc("uTexture"), 0);
        return true;
    }

    bool UseProgram(const ProgramKey& k) {
        Program& p = programs[k.Index()];
        if (!p.id && !BuildProgram(k, &p)) return false;
        if (current != &p) {
            current = &p;
            gl.glUseProgram(p.id);
            matrixDirty = true;
            uniformsDirty = true;
        }
        return true;
    }

    void PrepareDraw() {
        SettleLend();
        if (lentState != Lent::None) {
            bool sampled = false;
            for (TDeviceTexture* b : bound) sampled |= b == lent;
            if (sampled || (lentState == Lent::InBackBuffer && !currentTarget))
                Materialise();
            else if (currentTarget == lent && (rs[DRS_ZENABLE] || rs[DRS_STENCILENABLE]))
                lentDepthUniform = false;
        }
        if (!currentTarget && span == Span::Undecided) Decide(Touch::Builds);
        if (userShader) {
            PrepareUserShader();
            return;
        }
        int fog = 0;
        // Depth fog for an affine projection, distance fog otherwise.
        if (rs[DRS_FOGENABLE]) fog = transforms[DTS_PROJECTION][11] == 0.0f ? 1 : 2;
        // A texture of one opaque white texel modulates by exactly 1: such a
        // draw (the shapes') is shaded as untextured, without the fetch.
        const int textured = !bound[0] ? 0 : !modulate ? 2 : bound[0]->opaqueWhite ? 0 : 1;
        ProgramKey key{textured, rs[DRS_SHADEMODE] == 1 ? 1 : 0,
                       rs[DRS_ALPHATESTENABLE] ? 1 : 0, fog, rs[DRS_LIGHTING] ? 1 : 0};
        if (!UseProgram(key)) return;
        if (matrixDirty) {
            float wv[16], wvp[16];
            Multiply(wv, transforms[DTS_WORLD], transforms[DTS_VIEW]);
            Multiply(wvp, wv, transforms[DTS_PROJECTION]);
            gl.glUniformMatrix4fv(current->uWVP, 1, GL_FALSE, wvp);
            if (current->uWorld >= 0) gl.glUniformMatrix4fv(current->uWorld, 1, GL_FALSE, transforms[DTS_WORLD]);
            matrixDirty = false;
        }
        if (uniformsDirty) {
            gl.glUniform1i(current->uAlphaFunc, static_cast<GLint>(rs[DRS_ALPHAFUNC]));
            gl.glUniform1f(current->uAlphaRef, static_cast<float>(rs[DRS_ALPHAREF] & 255));
            uint32_t c = rs[DRS_FOGCOLOR];
            gl.glUniform4f(current->uFogColour, ((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f,
                           (c & 255) / 255.0f, 1.0f);
            gl.glUniform1f(current->uFogStart, BitsToFloat(rs[DRS_FOGSTART]));
            gl.glUniform1f(current->uFogEnd, BitsToFloat(rs[DRS_FOGEND]));
            if (current->uAmbient >= 0) UploadLights();
            uniformsDirty = false;
        }
    }

    // The built-in layouts as elements: position, a normal in the 36-byte
    // layout, the colour word, and u, v beyond 16 bytes.
    void SetAttributes(int layout, uintptr_t base) {
        DeviceVertexElement e[4];
        int n = 0;
        e[n++] = {0, 3, 1, 0};
        if (layout == DVL_POS_NORMAL_COLOUR_UV) e[n++] = {12, 3, 3, 0};
        int colourOffset = layout == DVL_POS_NORMAL_COLOUR_UV ? 24 : 12;
        e[n++] = {colourOffset, 5, 2, 0};
        if (layout != DVL_POS_COLOUR) e[n++] = {colourOffset + 4, 2, 4, 0};
        SetElementAttributes(e, n, layout, base);
    }

    // Points each fed attribute at its element; the others read their
    // defaults (white for the colour, 0 0 0 1 for the rest).
    void SetElementAttributes(const DeviceVertexElement* elements, int count, int stride, uintptr_t base) {
        uint32_t fed = 0;
        for (int i = 0; i < count; ++i) {
            const DeviceVertexElement& el = elements[i];
            int slot = AttributeSlot(el.usage, el.usageIndex);
            if (slot < 0 || (fed & (1u << slot))) continue;
            void* at = reinterpret_cast<void*>(base + static_cast<uintptr_t>(el.offset));
            switch (el.type) {
                case 1:
                case 2:
                case 3:
                case 4: gl.glVertexAttribPointer(slot, el.type, GL_FLOAT, GL_FALSE, stride, at); break;
                case 5: gl.glVertexAttribPointer(slot, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at); break;
                case 6: gl.glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at); break;
                default: continue;
            }
            gl.glEnableVertexAttribArray(slot);
            fed |= 1u << slot;
        }
        for (int slot = 0; slot < kAttributeSlots; ++slot) {
            if (!(enabledAttributes & ~fed & (1u << slot))) continue;
            gl.glDisableVertexAttribArray(slot);
            if (slot == ATTR_COLOUR) gl.glVertexAttrib4f(slot, 1, 1, 1, 1);
            else gl.glVertexAttrib4f(slot, 0, 0, 0, 1);
        }
        enabledAttributes = fed;
    }

    IPlatformWindow* window;
    void* context;
    GLFunctions gl{};
    DeviceInfo info{};
    bool useClipControl = false;
    Program programs[kProgramVariants];
    Program* current = nullptr;
    GLuint vao = 0, stream = 0, scratchFbo = 0;
    GLuint samplers[DEVICE_SAMPLER_STAGES] = {};
    uint32_t sampler[DEVICE_SAMPLER_STAGES][4] = {};
    uint32_t streamOffset = 0;
    uint32_t rs[DRS_COUNT] = {};
    float transforms[3][16] = {};
    int vp[4] = {};
    bool modulate = true;
    bool matrixDirty = true, uniformsDirty = true;
    DeviceLight lights[DEVICE_LIGHTS] = {};
    bool lightOn[DEVICE_LIGHTS] = {};
    float ambient[3] = {};
    uint32_t enabledAttributes = 0;
    TDeviceShader* userShader = nullptr;
    uint64_t registerGeneration = 1;
    float floatRegisters[2][DEVICE_FLOAT_REGISTERS][4] = {};
    int32_t intRegisters[2][DEVICE_INT_REGISTERS][4] = {};
    int32_t boolRegisters[2][DEVICE_BOOL_REGISTERS] = {};
    std::vector<float> scratchF;
    std::vector<GLint> scratchI;
    TDeviceTexture* bound[DEVICE_SAMPLER_STAGES] = {};
    TDeviceTexture* backBuffer = nullptr;
    TDeviceTexture* currentTarget = nullptr;  // null: the back buffer
    // Where this frame's back buffer is; see the top of the file.
    enum class Span { Undecided, Window, Texture };
    enum class PresentMode { Auto, Texture, Window };
    Span span = Span::Undecided;
    PresentMode presentMode = PresentMode::Auto;
    bool lastSpanWindow = false;
    bool framesBuildOnTheLast = false;  // once true, every frame stays off-screen
    bool windowBuffers = false, doubleBuffered = true, lowerLeftOrigin = false;
    GLenum windowReadBuffer = GL_BACK;
    GLuint panelTexture = 0, panelFbo = 0;
    int panelWidth = 0, panelHeight = 0;
    // The target lent to the back buffer; see the top of the file.
    enum class Lent { None, InBackBuffer, Shown };
    TDeviceTexture* lent = nullptr;
    Lent lentState = Lent::None;
    bool lendOffered = false;   // offered for this frame
    bool lendStarting = false;  // bound as the offer allows, nothing done with it yet
    bool lentDepthUniform = true;  // its depth and stencil hold these values throughout
    float lentDepth = 1.0f;
    uint32_t lentStencil = 0;
    bool owedColour = false;  // the back buffer itself was cleared whole to this
    uint32_t owedColourValue = 0;
};

}  // namespace

IGraphicsDevice* Platform_CreateGLDevice(IPlatformWindow* window) {
    if (!window) return nullptr;
    void* ctx = SdlGL_CreateContext(window);
    if (!ctx) return nullptr;
    auto* d = new TGLDevice(window, ctx);
    if (!d->Init()) {
        g_OutputConsole->Output("Failed to initialise the OpenGL device\n");
        delete d;
        return nullptr;
    }
    return d;
}
