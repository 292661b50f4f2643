// The vertex buffer built-ins. The writers, vertex_submit and vertex_freeze
// come in two sets: validating routines, registered by default, whose every
// misuse is a fatal error, and release-mode routines that tsl_release_mode
// switches in, which append in call order and skip the checks (but still
// never touch memory outside a buffer).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/GraphicsBuiltins.h"
#include "core/Error.h"
#include "core/ValueArgs.h"
#include "gfx/Shader.h"
#include "gfx/VertexBatch.h"
#include "gfx/VertexBuffer.h"
#include "gfx/VertexFormat.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "files/PlatformBuiltins.h"
#include "vm/BuiltinFunction.h"

namespace {

void Fatal(const char* message) { Error_Runtime("%s", message); }

// One element's value: up to four floats, or one 32-bit word.
struct ElementValue {
    int32_t usage;  // 0: any
    int32_t type;
    uint8_t bytes[16];
    uint32_t size;
};

ElementValue Floats(int32_t usage, int32_t type, const RValue* args, int32_t n) {
    ElementValue v{usage, type, {}, static_cast<uint32_t>(4 * n)};
    for (int32_t i = 0; i < n; ++i) {
        float f = Value_GetArgFloat(args, i + 1);
        std::memcpy(v.bytes + 4 * i, &f, 4);
    }
    return v;
}

ElementValue Word(int32_t usage, int32_t type, uint32_t word) {
    ElementValue v{usage, type, {}, 4};
    std::memcpy(v.bytes, &word, 4);
    return v;
}

// 0xAARRGGBB from a colour 0x00BBGGRR and an alpha in 0..1.
uint32_t ColourWord(uint32_t colour, double alpha) {
    double a = alpha * 255.0;
    uint32_t ab = std::isnan(a) ? 0u : a >= 255.0 ? 255u : a <= 0.0 ? 0u : static_cast<uint32_t>(a);
    return ab << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

ElementValue Ubyte4(const RValue* args) {
    ElementValue v{0, 6, {}, 4};
    for (int32_t i = 0; i < 4; ++i) v.bytes[i] = static_cast<uint8_t>(Value_GetArgUInt32(args, i + 1));
    return v;
}

// The validating write: the checks in order, then the element.
void Write(const RValue* args, const ElementValue& v) {
    VertexBuffer* b = VertexBuffer_Get(Value_GetArgInt32(args, 0));
    if (!b || b->frozen) return Fatal("VERTEX BUILDER: Illegal vertex buffer specified.");
    switch (VertexBuffer_WriteElement(b, v.usage, v.type, v.bytes, v.size)) {
        case VERTEX_WRITE_NOT_BEGUN: return Fatal("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        case VERTEX_WRITE_FORMAT_INVALID: return Fatal("VERTEX BUILDER: vertex format invalid\n\n");
        case VERTEX_WRITE_ALREADY_WRITTEN:
            return Fatal("VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
        case VERTEX_WRITE_NO_SUCH_TYPE: return Fatal("VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
        default: return;
    }
}

// The release-mode write.
void Append(const RValue* args, const ElementValue& v) {
    if (VertexBuffer* b = VertexBuffer_Get(Value_GetArgInt32(args, 0)); b && !b->frozen)
        VertexBuffer_AppendElement(b, v.bytes, v.size);
}

// The argument count is checked before any value is read.
#define VERTEX_WRITER(name, count, value)                                                 \
    GFX_BUILTIN(F_##name) {                                                               \
        if (argc != (count)) return Fatal("VERTEX BUILDER: Illegal argument count");      \
        Write(args, value);                                                               \
    }                                                                                     \
    GFX_BUILTIN(F_##name##Release) {                                                      \
        if (argc >= (count)) Append(args, value);                                         \
    }

VERTEX_WRITER(VertexPosition, 3, Floats(1, 2, args, 2))
VERTEX_WRITER(VertexPosition3d, 4, Floats(1, 3, args, 3))
VERTEX_WRITER(VertexColour, 3,
              Word(2, 5, ColourWord(Value_GetArgUInt32(args, 1), Value_GetArgReal(args, 2))))
VERTEX_WRITER(VertexArgb, 2, Word(2, 5, Value_GetArgUInt32(args, 1)))
VERTEX_WRITER(VertexTexcoord, 3, Floats(4, 2, args, 2))
VERTEX_WRITER(VertexNormal, 4, Floats(3, 3, args, 3))
VERTEX_WRITER(VertexFloat1, 2, Floats(0, 1, args, 1))
VERTEX_WRITER(VertexFloat2, 3, Floats(0, 2, args, 2))
VERTEX_WRITER(VertexFloat3, 4, Floats(0, 3, args, 3))
VERTEX_WRITER(VertexFloat4, 5, Floats(0, 4, args, 4))
VERTEX_WRITER(VertexUbyte4, 5, Ubyte4(args))

GFX_BUILTIN(F_VertexCreateBuffer) {
    if (argc != 0) {
        Fatal("vertex_create_buffer: Illegal argument count");
        Value_SetReal(result, -1);
        return;
    }
    Value_SetReal(result, VertexBuffer_Create(VERTEX_BUFFER_DEFAULT_BYTES));
}
// The size is read as a u32; a number beyond the largest buffer (and so any
// beyond the u32 range, whose low 32 bits would make a buffer of another
// size) is refused.
GFX_BUILTIN(F_VertexCreateBufferExt) {
    const double wanted = argc > 0 ? Value_GetArgReal(args, 0) : 0;
    if (wanted > VERTEX_BUFFER_MAX_BYTES) {
        VertexBuffer_ReportCannotCreate(static_cast<int64_t>(std::min(wanted, 9.0e18)));
        Value_SetReal(result, -1);
        return;
    }
    const uint32_t bytes = argc > 0 ? Value_GetArgUInt32(args, 0) : 0;
    Value_SetReal(result, VertexBuffer_Create(bytes < VERTEX_BUFFER_MIN_BYTES ? VERTEX_BUFFER_MIN_BYTES : bytes));
}
GFX_BUILTIN(F_VertexDeleteBuffer) {
    Value_SetReal(result, -1);
    if (argc != 1) return Fatal("vertex_delete_buffer: Illegal argument count");
    int32_t id = Value_GetArgInt32(args, 0);
    if (!VertexBuffer_Get(id)) return Fatal("vertex_delete_buffer: Invalid vertex buffer specified");
    VertexBuffer_Delete(id);
}
GFX_BUILTIN(F_VertexBegin) {
    VertexBuffer* b = VertexBuffer_Get(ArgInt(args, argc, 0));
    if (!b || b->frozen) return Fatal("Illegal vertex buffer specified");
    const VertexFormat* f = VertexFormat_Find(ArgInt(args, argc, 1));
    if (!f) return Fatal("Illegal vertex format specified");
    VertexBuffer_Begin(b, f);
}
GFX_BUILTIN(F_VertexEnd) {
    VertexBuffer* b = VertexBuffer_Get(ArgInt(args, argc, 0));
    if (!b) return Fatal("Illegal vertex buffer specified.");
    if (!VertexBuffer_End(b)) Fatal("Must finish writing vertex before end.");
}

DeviceTexture* SubmitTexture(const RValue* args, int32_t argc) {
    bool named = false;
    return Texture_ResolveStageValue(argc > 2 ? Value_GetArgPtrOrInt(args, 2) : -1, &named);
}

GFX_BUILTIN(F_VertexSubmit) {
    Value_SetReal(result, -1);
    if (argc != 3) return Fatal("vertex_submit: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(Value_GetArgInt32(args, 0));
    if (!b) return Fatal("vertex_submit: Illegal vertex buffer specified.");
    switch (VertexBuffer_Submit(b, Value_GetArgInt32(args, 1), SubmitTexture(args, argc))) {
        case VERTEX_SUBMIT_NOT_ENDED: return Fatal("vertex_submit: Must finish with vertex_end() before submitting.");
        case VERTEX_SUBMIT_PRIMITIVE_TYPE: return Fatal("vertex_submit: Primitive type error.");
        case VERTEX_SUBMIT_FORMAT_INVALID: return Fatal("vertex_submit: vertex format invalid");
        default: return;
    }
}
GFX_BUILTIN(F_VertexSubmitRelease) {
    Value_SetReal(result, -1);
    if (argc < 2) return;
    if (VertexBuffer* b = VertexBuffer_Get(Value_GetArgInt32(args, 0)))
        VertexBuffer_Submit(b, Value_GetArgInt32(args, 1), SubmitTexture(args, argc));
}
GFX_BUILTIN(F_VertexFreeze) {
    Value_SetReal(result, -1);
    if (argc != 1) return Fatal("vertex_freeze: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(Value_GetArgInt32(args, 0));
    if (!b || b->frozen) return Fatal("vertex_freeze: Illegal vertex buffer specified.");
    if (b->buildingFormat != -1) return Fatal("vertex_freeze: must end the vertex builder first");
    VertexBuffer_Freeze(b);
}
GFX_BUILTIN(F_VertexFreezeRelease) {
    Value_SetReal(result, -1);
    if (argc < 1) return;
    VertexBuffer* b = VertexBuffer_Get(Value_GetArgInt32(args, 0));
    if (b && !b->frozen) VertexBuffer_Freeze(b);
}
GFX_BUILTIN(F_VertexGetNumber) {
    if (argc != 1) return Fatal("vertex_get_number: Illegal argument count");
    VertexBuffer* b = VertexBuffer_Get(Value_GetArgInt32(args, 0));
    if (!b) return Fatal("vertex_get_number: specified vertex buffer doesn't exists");
    Value_SetReal(result, b->vertexCount);
}
GFX_BUILTIN(F_VertexGetBufferSize) {
    VertexBuffer* b = VertexBuffer_Get(ArgInt(args, argc, 0));
    if (!b) {
        Fatal("Vertex Buffer index is out of range");
        Value_SetReal(result, -1);
        return;
    }
    Value_SetReal(result, static_cast<double>(b->capacity));
}

// The byte buffer and the format of the two copying built-ins, or null
// after their report.
bool CopySources(const char* name, int32_t argc, int32_t expected, const RValue* args, IBuffer** buffer,
                 const VertexFormat** format) {
    char message[160];
    if (argc != expected) {
        std::snprintf(message, sizeof message, "%s: Illegal argument count", name);
    } else if (!(*buffer = Buffer_Get(Value_GetArgInt32(args, 0)))) {
        std::snprintf(message, sizeof message, "%s: specified buffer doesn't exists", name);
    } else if (!(*format = VertexFormat_Find(Value_GetArgInt32(args, 1)))) {
        std::snprintf(message, sizeof message, "%s: specified vertex format doesn't exist", name);
    } else {
        return true;
    }
    Fatal(message);
    return false;
}

GFX_BUILTIN(F_VertexCreateBufferFromBuffer) {
    Value_SetReal(result, -1);
    IBuffer* source = nullptr;
    const VertexFormat* f = nullptr;
    if (!CopySources("vertex_create_buffer_from_buffer", argc, 2, args, &source, &f)) return;
    const uint32_t used = source->usedSize > 0 ? static_cast<uint32_t>(source->usedSize) : 0;
    const int32_t count = f->stride > 0 ? static_cast<int32_t>(used / static_cast<uint32_t>(f->stride)) : 0;
    int32_t id = VertexBuffer_CreateFilled(used > VERTEX_BUFFER_MIN_BYTES ? used : VERTEX_BUFFER_MIN_BYTES, f, used,
                                           count);
    if (used > 0) std::memcpy(VertexBuffer_Get(id)->data, source->data, used);
    Value_SetReal(result, id);
}

GFX_BUILTIN(F_VertexCreateBufferFromBufferExt) {
    Value_SetReal(result, -1);
    IBuffer* source = nullptr;
    const VertexFormat* f = nullptr;
    const char* name = "vertex_create_buffer_from_buffer_ext";
    if (!CopySources(name, argc, 4, args, &source, &f)) return;
    const int32_t offset = Value_GetArgInt32(args, 2), count = Value_GetArgInt32(args, 3);
    const int64_t bytes = static_cast<int64_t>(f->stride) * count;
    if (count <= 0 || f->stride <= 0 || bytes > INT32_MAX) {
        Fatal("vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
        return;
    }
    int32_t id = VertexBuffer_CreateFilled(static_cast<uint32_t>(bytes), f, static_cast<uint32_t>(bytes), count);
    // The region copy wraps round a wrap buffer and clips at the end of any
    // other; what it does not reach stays zero.
    Buffer_CopyToMemory(VertexBuffer_Get(id)->data, static_cast<int32_t>(bytes), source->data, source->size, offset,
                        static_cast<int32_t>(bytes), 0, false, source->Wraps());
    Value_SetReal(result, id);
}

struct Switched {
    const char* name;
    BuiltinRoutine checked, release;
    int32_t args;
};

const Switched kSwitched[] = {
    {"vertex_position", F_VertexPosition, F_VertexPositionRelease, 3},
    {"vertex_position_3d", F_VertexPosition3d, F_VertexPosition3dRelease, 4},
    {"vertex_colour", F_VertexColour, F_VertexColourRelease, 3},
    {"vertex_color", F_VertexColour, F_VertexColourRelease, 3},
    {"vertex_argb", F_VertexArgb, F_VertexArgbRelease, 2},
    {"vertex_texcoord", F_VertexTexcoord, F_VertexTexcoordRelease, 3},
    {"vertex_normal", F_VertexNormal, F_VertexNormalRelease, 4},
    {"vertex_float1", F_VertexFloat1, F_VertexFloat1Release, 2},
    {"vertex_float2", F_VertexFloat2, F_VertexFloat2Release, 3},
    {"vertex_float3", F_VertexFloat3, F_VertexFloat3Release, 4},
    {"vertex_float4", F_VertexFloat4, F_VertexFloat4Release, 5},
    {"vertex_ubyte4", F_VertexUbyte4, F_VertexUbyte4Release, 5},
    {"vertex_submit", F_VertexSubmit, F_VertexSubmitRelease, 3},
    {"vertex_freeze", F_VertexFreeze, F_VertexFreezeRelease, 1},
};

const GfxBuiltin kVertexBufferBuiltins[] = {
    {"vertex_create_buffer", F_VertexCreateBuffer, 0, 0},
    {"vertex_create_buffer_ext", F_VertexCreateBufferExt, 1, 0},
    {"vertex_delete_buffer", F_VertexDeleteBuffer, 1, 0},
    {"vertex_begin", F_VertexBegin, 2, 0},
    {"vertex_end", F_VertexEnd, 1, 0},
};

const GfxBuiltin kVertexBufferQueries[] = {
    {"vertex_get_number", F_VertexGetNumber, 1, 0},
    {"vertex_get_buffer_size", F_VertexGetBufferSize, 1, 0},
    {"vertex_create_buffer_from_buffer", F_VertexCreateBufferFromBuffer, 2, 0},
    {"vertex_create_buffer_from_buffer_ext", F_VertexCreateBufferFromBufferExt, 4, 0},
};

}  // namespace

void VertexBufferBuiltins_Register() {
    Gfx_AddBuiltins(kVertexBufferBuiltins);
    for (const Switched& s : kSwitched) {
        Builtin_AddFunction(s.name, s.checked, s.args, 0);
        Platform_AddReleaseModeSwitch(s.name, s.checked, s.release);
    }
    Gfx_AddBuiltins(kVertexBufferQueries);
}
