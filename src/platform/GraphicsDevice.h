// The graphics device: the small set of calls the drawing code makes of the
// GPU. The drawing code above it keeps the runtime's own state numbers and
// values (render-state ids 0..35 with their translated values, sampler states
// 0..3, blend factors, compare functions and primitive types numbered as the
// runtime's tables give them); a back end turns them into its own API.
//
// Conventions every back end keeps, because the drawing code and the scripts
// rely on them:
// - Render targets are top-down: row 0 is the top row, a viewport's y counts
//   from the top, and read-back gives rows top first.
// - Pixels and vertex colours are 32-bit words 0xAARRGGBB, stored blue,
//   green, red, alpha in memory.
// - Clip space depth runs 0..1; a clear touches only the viewport.
// - Flat shading takes the colour of a primitive's first vertex.
// - Points are row vectors: transformed as point x world x view x projection.
#pragma once

#include <cstdint>

// Render-state ids as the GPU state record numbers them.
enum DeviceRenderState : int {
    DRS_ZENABLE = 1,
    DRS_FILLMODE = 2,
    DRS_SHADEMODE = 3,
    DRS_ZWRITEENABLE = 4,
    DRS_ALPHATESTENABLE = 5,
    DRS_SRCBLEND = 6,
    DRS_DESTBLEND = 7,
    DRS_CULLMODE = 8,
    DRS_ZFUNC = 9,
    DRS_ALPHAREF = 10,
    DRS_ALPHAFUNC = 11,
    DRS_ALPHABLENDENABLE = 12,
    DRS_FOGENABLE = 13,
    DRS_FOGCOLOR = 15,
    DRS_FOGTABLEMODE = 16,
    DRS_FOGSTART = 17,  // float bits
    DRS_FOGEND = 18,    // float bits
    DRS_RANGEFOGENABLE = 20,
    DRS_LIGHTING = 21,
    DRS_FOGVERTEXMODE = 23,
    DRS_COLORWRITEENABLE = 24,
    DRS_STENCILENABLE = 25,
    DRS_STENCILFAIL = 26,
    DRS_STENCILZFAIL = 27,
    DRS_STENCILPASS = 28,
    DRS_STENCILFUNC = 29,
    DRS_STENCILREF = 30,
    DRS_STENCILMASK = 31,
    DRS_STENCILWRITEMASK = 32,
    DRS_SEPARATEALPHAENABLE = 33,
    DRS_SRCBLENDALPHA = 34,
    DRS_DESTBLENDALPHA = 35,
    DRS_COUNT = 36,
};

enum DeviceSamplerState : int {
    DSS_MAGFILTER = 0,  // 1 point, 2 linear
    DSS_MINFILTER = 1,
    DSS_ADDRESSU = 2,  // 1 wrap, 3 clamp
    DSS_ADDRESSV = 3,
};
constexpr int DEVICE_FILTER_POINT = 1;
constexpr int DEVICE_FILTER_LINEAR = 2;
constexpr int DEVICE_ADDRESS_WRAP = 1;
constexpr int DEVICE_ADDRESS_CLAMP = 3;
constexpr int DEVICE_CULL_NONE = 1;
constexpr int DEVICE_CULL_CW = 2;
constexpr int DEVICE_CULL_CCW = 3;
constexpr int DEVICE_SAMPLER_STAGES = 8;

enum DevicePrimitive : int {
    DPT_POINTLIST = 1,
    DPT_LINELIST = 2,
    DPT_LINESTRIP = 3,
    DPT_TRIANGLELIST = 4,
    DPT_TRIANGLESTRIP = 5,
    DPT_TRIANGLEFAN = 6,
};

// Vertex layouts by their byte size: 16 position + colour, 24 adds u, v,
// 36 adds a normal between position and colour.
enum DeviceVertexLayout : int {
    DVL_POS_COLOUR = 16,
    DVL_POS_COLOUR_UV = 24,
    DVL_POS_NORMAL_COLOUR_UV = 36,
};

enum DeviceTransform : int { DTS_VIEW = 0, DTS_PROJECTION = 1, DTS_WORLD = 2 };

enum DeviceTextureFormat : int {
    DTF_A8R8G8B8 = 6,
    DTF_R16F = 9,
    DTF_R32F = 10,
    DTF_A4R4G4B4 = 11,
};

class TDeviceTexture;  // a texture (and for render targets its depth buffer)
class TDeviceBuffer;   // a vertex buffer
class TDeviceShader;   // a linked vertex and pixel shader of the game
class TDeviceVertexLayout;  // the attribute layout of a script vertex format

// Shader constants live in per-stage register files that every shader reads
// (a value written stays for the next shader that uses the same registers).
constexpr int DEVICE_SHADER_VERTEX = 0;
constexpr int DEVICE_SHADER_PIXEL = 1;
constexpr uint32_t DEVICE_FLOAT_REGISTERS = 1024;  // 4 floats each
constexpr uint32_t DEVICE_INT_REGISTERS = 256;     // 4 ints each
constexpr uint32_t DEVICE_BOOL_REGISTERS = 256;    // 1 bool each

enum DeviceRegisterSet : int { DRSET_BOOL = 0, DRSET_INT4 = 1, DRSET_FLOAT4 = 2, DRSET_SAMPLER = 3 };
enum DeviceParameterClass : int {
    DPC_SCALAR = 0,
    DPC_VECTOR = 1,
    DPC_MATRIX_ROWS = 2,
    DPC_MATRIX_COLUMNS = 3,
    DPC_OBJECT = 4,
};
enum DeviceParameterType : int { DPTYPE_BOOL = 1, DPTYPE_INT = 2, DPTYPE_FLOAT = 3, DPTYPE_SAMPLER2D = 12 };

// One top-level constant of a linked shader. A matrix of C columns and R
// rows in the shading language counts `rows` = C and `columns` = R, and
// takes R registers, register i holding its row i; so a 4x4 matrix whose
// registers hold the columns of a row-vector matrix transforms a column
// vector as that matrix transforms a row vector. Samplers name the stage
// (texture unit) they read in `registerIndex`.
struct DeviceShaderConstant {
    const char* name;  // owned by the shader
    int stage;         // DEVICE_SHADER_VERTEX or DEVICE_SHADER_PIXEL
    DeviceRegisterSet registerSet;
    uint32_t registerIndex, registerCount;
    uint32_t parameterClass, parameterType;
    uint32_t bytes, rows, columns, elements;
};

// A vertex attribute the shader reads, by its name in the shader and the
// vertex usage (1..14) and usage index that feed it.
struct DeviceShaderAttribute {
    const char* name;
    int usage, usageIndex;
};

// One element of a vertex format: byte offset, type 1..6 (1-4 floats, a
// colour word 0xAARRGGBB, four unsigned bytes), usage 1..14 and usage index.
struct DeviceVertexElement {
    int offset, type, usage, usageIndex;
};

// A fixed-function light, in world space. Lit vertices take the ambient
// colour plus their own colour times the sum of the enabled lights'
// diffuse colours, each weighed by the cosine between the vertex normal and
// the way to the light and, for a point light, by its attenuation
// 1 / (a0 + a1 d + a2 d^2) within its range. Lighting is render state
// DRS_LIGHTING; vertices without a normal get only the ambient colour.
enum DeviceLightType : int { DEVICE_LIGHT_POINT = 1, DEVICE_LIGHT_DIRECTIONAL = 3 };
constexpr int DEVICE_LIGHTS = 8;
struct DeviceLight {
    int type;
    float diffuse[4];    // r, g, b, a in 0..1
    float position[3];   // point lights
    float direction[3];  // directional lights: the way the light shines
    float range;
    float attenuation0, attenuation1, attenuation2;
};

struct DeviceInfo {
    const char* renderer;  // e.g. the GL renderer string, or "null"
    int maxTextureSize;
    int renderTargetCount;
    bool hasClipControl;  // false: the back end flips in its vertex shader
    // Whether a frame that starts afresh is drawn straight into the window's
    // own buffer rather than an off-screen one (the pixels are the same).
    bool drawsInWindow;
};

class IGraphicsDevice {
public:
    virtual ~IGraphicsDevice() = default;

    virtual const DeviceInfo& Info() const = 0;

    // The back buffer: what Present shows. Resize keeps nothing of its pixels.
    virtual bool ResizeBackBuffer(int width, int height) = 0;
    virtual int BackBufferWidth() const = 0;
    virtual int BackBufferHeight() const = 0;
    virtual bool Present() = 0;

    virtual void SetRenderState(int id, uint32_t value) = 0;
    virtual void SetSamplerState(int stage, int state, uint32_t value) = 0;
    // Stage 0 colour and alpha: texture x diffuse when modulate, else texture.
    virtual void SetStageBlending(bool modulate) = 0;
    virtual void SetTransform(DeviceTransform which, const float m[16]) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    // Colour 0xAARRGGBB; flags bit 0 target, 1 depth, 2 stencil.
    virtual void Clear(uint32_t colour, float depth, uint32_t stencil, int flags) = 0;

    virtual TDeviceTexture* CreateTexture(int width, int height, DeviceTextureFormat format, bool renderTarget) = 0;
    virtual void ReleaseTexture(TDeviceTexture* texture) = 0;
    // Rows of `pitch` bytes, top first, in the texture's pixel format.
    virtual bool UploadTexture(TDeviceTexture* texture, int x, int y, int width, int height,
                               const void* pixels, int pitch) = 0;
    virtual void SetTexture(int stage, TDeviceTexture* texture) = 0;
    // Null binds the back buffer.
    virtual bool SetRenderTarget(TDeviceTexture* target) = 0;
    virtual TDeviceTexture* GetRenderTarget() const = 0;
    // Reads a rectangle of a render target (null: the back buffer) as 32-bit
    // pixels, rows top first, `width` x 4 bytes apart. False when the
    // rectangle does not lie inside the target.
    virtual bool ReadPixels(TDeviceTexture* source, int x, int y, int width, int height, void* out) = 0;
    // Copies a rectangle between textures (null: the back buffer).
    virtual bool CopyRect(TDeviceTexture* dest, int dx, int dy, TDeviceTexture* source, int sx, int sy,
                          int width, int height) = 0;
    // Offers a render target of the back buffer's size, for this frame (up
    // to Present), to be drawn in the back buffer itself, so that a whole
    // copy of it onto the back buffer costs nothing. Nothing a caller can
    // see changes: the target gets its own pixels back, exactly as drawn,
    // the moment anything needs them apart from the back buffer's. Back
    // ends without the feature ignore it.
    virtual void LendToBackBuffer(TDeviceTexture* target) { (void)target; }
    // Whether the lent target is, whole, what the back buffer holds: then
    // the back buffer is taken as covered by a whole copy of it (a clear
    // owed to the back buffer is dropped). False otherwise, and for back
    // ends without the feature: the caller copies it.
    virtual bool CoverWithLent(TDeviceTexture* target) {
        (void)target;
        return false;
    }

    virtual TDeviceBuffer* CreateBuffer(uint32_t bytes, bool dynamic) = 0;
    virtual void ReleaseBuffer(TDeviceBuffer* buffer) = 0;
    // Writes bytes at an offset; `discard` lets the back end forget the rest.
    virtual bool UploadBuffer(TDeviceBuffer* buffer, uint32_t offset, const void* bytes, uint32_t size,
                              bool discard) = 0;
    virtual void DrawBuffer(DevicePrimitive type, int layout, TDeviceBuffer* buffer, uint32_t byteOffset,
                            int vertexCount) = 0;
    virtual void DrawUser(DevicePrimitive type, int layout, const void* vertices, int vertexCount) = 0;

    // Compiles and links the shading-language sources. On failure: null,
    // the compiler's or linker's message in `message` (cut to its size) and
    // the stage that failed (0 vertex, 1 pixel) in `failedStage`. A stage
    // whose compiler leaves any message (a warning too) fails.
    virtual TDeviceShader* CreateShader(const char* vertexSource, const char* pixelSource,
                                        const DeviceShaderAttribute* attributes, int attributeCount, char* message,
                                        int messageSize, int* failedStage) = 0;
    virtual void ReleaseShader(TDeviceShader* shader) = 0;
    // The shader's constants: the vertex stage's, then the pixel stage's.
    virtual int ShaderConstantCount(const TDeviceShader* shader) const = 0;
    virtual const DeviceShaderConstant* ShaderConstant(const TDeviceShader* shader, int index) const = 0;
    // Null returns to the built-in pipeline.
    virtual void SetShader(TDeviceShader* shader) = 0;
    // Register writes, clipped to the register files.
    virtual void SetShaderConstantF(int stage, uint32_t start, const float* values, uint32_t registers) = 0;
    virtual void SetShaderConstantI(int stage, uint32_t start, const int32_t* values, uint32_t registers) = 0;
    virtual void SetShaderConstantB(int stage, uint32_t start, const int32_t* values, uint32_t count) = 0;

    // Attribute layouts of vertex formats, and drawing with them.
    virtual TDeviceVertexLayout* CreateVertexLayout(const DeviceVertexElement* elements, int count, int stride) = 0;
    virtual void ReleaseVertexLayout(TDeviceVertexLayout* layout) = 0;
    virtual void DrawUserLayout(DevicePrimitive type, TDeviceVertexLayout* layout, const void* vertices,
                                int vertexCount) = 0;
    virtual void DrawBufferLayout(DevicePrimitive type, TDeviceVertexLayout* layout, TDeviceBuffer* buffer,
                                  uint32_t byteOffset, int vertexCount) = 0;
    // Waits until everything sent has been drawn (tests and timing only).
    virtual void Finish() = 0;

    // Fixed-function lights (index 0..7) and the ambient colour 0x00RRGGBB
    // (black until set).
    virtual void SetLight(int index, const DeviceLight& light) = 0;
    virtual void LightEnable(int index, bool enable) = 0;
    virtual void SetAmbient(uint32_t colour) = 0;
    // The video memory of the adapter the device draws with, when the
    // driver says; false otherwise.
    virtual bool VideoMemoryBytes(uint64_t* bytes) = 0;
};

class IPlatformWindow;

// The OpenGL device on a window made with Platform_CreateWindow (false for
// `opengl`). Null with a message on the output console when no context can be
// made.
IGraphicsDevice* Platform_CreateGLDevice(IPlatformWindow* window);
// A device that draws nothing: it keeps textures and render targets in memory
// (so uploads, copies, clears and read-backs work) for runs without a display.
IGraphicsDevice* Platform_CreateNullDevice(int width, int height);
