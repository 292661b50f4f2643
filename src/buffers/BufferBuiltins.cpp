// The buffer_* built-ins: buffers named by ids of the buffer table, their
// typed reads and writes, files, hashes, surfaces, vertex buffers,
// compression and the asynchronous saves and loads.
#include <cstdio>
#include <cstring>

#include "buffers/AsyncSaveLoad.h"
#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/Error.h"
#include "core/ValueArgs.h"
#include "core/ValueConvert.h"
#include "files/BuiltinArgs.h"
#include "gfx/Surface.h"
#include "gfx/VertexBuffer.h"
#include "gfx/VertexFormat.h"
#include "vm/BuiltinFunction.h"
#include "vm/Services.h"

namespace {
#define BUFFER_BUILTIN(name) void name(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)

int32_t Int(RValue* args, int32_t argc, int32_t i) { return i < argc ? Value_GetArgInt32(args, i) : 0; }
// A text argument held for the length of the call (null when missing).
class Arg {
public:
    Arg(RValue* args, int32_t argc, int32_t i) : held_(i < argc ? new ArgText(args, i) : nullptr) {}
    ~Arg() { delete held_; }
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;
    operator const char*() const { return held_ ? held_->Get() : nullptr; }

private:
    ArgText* held_;
};
Arg Text(RValue* args, int32_t argc, int32_t i) { return Arg(args, argc, i); }

// The buffer of argument 0, or null after "Illegal Buffer Index %d".
IBuffer* BufferArg(RValue* args, int32_t argc) {
    const int32_t id = Int(args, argc, 0);
    IBuffer* b = Buffer_Get(id);
    if (!b) Error_Runtime("Illegal Buffer Index %d", id);
    return b;
}

// The kinds buffer_get_type, buffer_get_alignment and buffer_exists read
// as an id; anything else names no buffer.
IBuffer* QuietBufferArg(RValue* args, int32_t argc) {
    if (argc < 1) return nullptr;
    switch (args[0].kind) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL:
            return Buffer_Get(Value_GetArgInt32(args, 0));
        default:
            return nullptr;
    }
}

BUFFER_BUILTIN(F_BufferCreate) {
    Value_SetReal(result, -1);
    const int32_t size = Int(args, argc, 0), type = Int(args, argc, 1), alignment = Int(args, argc, 2);
    if (size <= 0) {
        Error_Runtime("buffer_create: Illegal size %d", size);
        return;
    }
    if (alignment <= 0 || alignment > 1024) {
        Error_Runtime("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    const int32_t id = Buffer_Create(size, type, alignment);
    if (Buffer_Get(id)) Value_SetReal(result, id);
}

BUFFER_BUILTIN(F_BufferDelete) {
    const int32_t id = Int(args, argc, 0);
    IBuffer* b = Buffer_Get(id);
    if (!b) return;
    if (b->useCount > 0) {
        Error_Runtime("Cannot delete buffer, it's in use by %d others", b->useCount);
        return;
    }
    Buffer_Delete(id);
}

BUFFER_BUILTIN(F_BufferWrite) {
    Value_SetReal(result, -1);
    IBuffer* b = BufferArg(args, argc);
    if (b && argc >= 3) Value_SetReal(result, b->Write(Int(args, argc, 1), &args[2]));
}

BUFFER_BUILTIN(F_BufferRead) {
    Value_SetReal(result, 0);
    IBuffer* b = BufferArg(args, argc);
    if (!b) return;
    if (b->Read(Int(args, argc, 1), result) != 0 && Value_Kind(result) == VALUE_REAL && result->real == -3) {
        Error_Runtime("Attempting to read from outside the buffer, returning 0");
        Value_SetReal(result, 0);
    }
}

BUFFER_BUILTIN(F_BufferPeek) {
    Value_SetUndefined(result);
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Peek(Int(args, argc, 1), Int(args, argc, 2), result);
}

BUFFER_BUILTIN(F_BufferPoke) {
    IBuffer* b = BufferArg(args, argc);
    if (b && argc >= 4) b->Poke(Int(args, argc, 1), Int(args, argc, 2), &args[3]);
}

BUFFER_BUILTIN(F_BufferSeek) {
    Value_SetReal(result, -1);
    IBuffer* b = BufferArg(args, argc);
    if (b) Value_SetReal(result, b->Seek(Int(args, argc, 1), Int(args, argc, 2)));
}

BUFFER_BUILTIN(F_BufferTell) {
    Value_SetReal(result, -1);
    IBuffer* b = BufferArg(args, argc);
    if (b) Value_SetReal(result, b->position);
}

BUFFER_BUILTIN(F_BufferGetSize) {
    Value_SetReal(result, -1);
    IBuffer* b = BufferArg(args, argc);
    if (b) Value_SetReal(result, b->size);
}

BUFFER_BUILTIN(F_BufferGetType) {
    Value_SetReal(result, -1);
    if (IBuffer* b = QuietBufferArg(args, argc)) Value_SetReal(result, b->type);
}

BUFFER_BUILTIN(F_BufferGetAlignment) {
    Value_SetReal(result, -1);
    if (IBuffer* b = QuietBufferArg(args, argc)) Value_SetReal(result, b->alignment);
}

BUFFER_BUILTIN(F_BufferExists) {
    Value_Release(result);
    result->real = QuietBufferArg(args, argc) ? 1 : 0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

BUFFER_BUILTIN(F_BufferGetAddress) {
    IBuffer* b = BufferArg(args, argc);
    if (!b) return;
    Value_Release(result);
    result->ptr = b->data;
    result->flags = 0;
    result->kind = VALUE_PTR;
}

BUFFER_BUILTIN(F_BufferSizeof) { Value_SetReal(result, Buffer_SizeOf(Int(args, argc, 0))); }

BUFFER_BUILTIN(F_BufferResize) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Resize(Int(args, argc, 1));
}

BUFFER_BUILTIN(F_BufferFill) {
    IBuffer* b = BufferArg(args, argc);
    if (b && argc >= 5) b->Fill(Int(args, argc, 1), Int(args, argc, 4), Int(args, argc, 2), &args[3], -1, true);
}

BUFFER_BUILTIN(F_BufferCopy) {
    Value_SetReal(result, 0);
    const int32_t from = Int(args, argc, 0), to = Int(args, argc, 3);
    IBuffer* source = Buffer_Get(from);
    IBuffer* destination = Buffer_Get(to);
    if (!source) return Error_Runtime("Illegal Source Buffer Index %d", from);
    if (!destination) return Error_Runtime("Illegal Destination Buffer Index %d", to);
    if (from == to) return Error_Runtime("Source and Destination buffers can't be the same");
    source->Copy(Int(args, argc, 1), Int(args, argc, 2), destination, Int(args, argc, 4));
}

BUFFER_BUILTIN(F_BufferMd5) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->MD5(result, Int(args, argc, 1), Int(args, argc, 2));
}
BUFFER_BUILTIN(F_BufferSha1) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->SHA1(result, Int(args, argc, 1), Int(args, argc, 2));
}
BUFFER_BUILTIN(F_BufferBase64Encode) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Base64Encode(result, Int(args, argc, 1), Int(args, argc, 2));
}

BUFFER_BUILTIN(F_BufferBase64Decode) {
    Value_SetReal(result, -1);
    const Arg text(args, argc, 0);
    auto* b = new Buffer_Standard(1, BUFFER_GROW, 1);
    if (!b->Base64Decode(text, 0, -1)) {
        delete b;
        Error_Runtime("Cannot load buffer file %s", text ? text : "");
        return;
    }
    Value_SetReal(result, Buffer_Adopt(b));
}

BUFFER_BUILTIN(F_BufferBase64DecodeExt) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Base64Decode(Text(args, argc, 1), Int(args, argc, 2), -1);
}

BUFFER_BUILTIN(F_BufferSave) {
    Value_SetReal(result, 0);
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Save(Text(args, argc, 1), 0, -1);
}
BUFFER_BUILTIN(F_BufferSaveExt) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Save(Text(args, argc, 1), Int(args, argc, 2), Int(args, argc, 3));
}

BUFFER_BUILTIN(F_BufferLoad) {
    Value_SetReal(result, -1);
    const Arg name(args, argc, 0);
    auto* b = new Buffer_Standard(1, BUFFER_GROW, 1);
    if (!b->Load(name, 0, -1, 0)) {
        delete b;
        Error_Runtime("Cannot load buffer file %s", name ? name : "");
        return;
    }
    Value_SetReal(result, Buffer_Adopt(b));
}
BUFFER_BUILTIN(F_BufferLoadExt) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Load(Text(args, argc, 1), 0, -1, Int(args, argc, 2));
}
BUFFER_BUILTIN(F_BufferLoadPartial) {
    IBuffer* b = BufferArg(args, argc);
    if (b) b->Load(Text(args, argc, 1), Int(args, argc, 2), Int(args, argc, 3), Int(args, argc, 4));
}

BUFFER_BUILTIN(F_BufferGetSurface) {
    IBuffer* b = BufferArg(args, argc);
    if (!b) return;
    const int32_t surface = Int(args, argc, 1);
    if (!Surface_Exists(surface)) return Error_Runtime("surface does not exist %d", surface);
    b->GetSurface(surface, Int(args, argc, 2), Int(args, argc, 3), Int(args, argc, 4));
}
BUFFER_BUILTIN(F_BufferSetSurface) {
    IBuffer* b = BufferArg(args, argc);
    if (!b) return;
    const int32_t surface = Int(args, argc, 1);
    if (!Surface_Exists(surface)) return Error_Runtime("surface does not exist %d", surface);
    b->SetSurface(surface, Int(args, argc, 3), Int(args, argc, 4));
}

void NonFatal(const char* message) { Vm_ReportError(message, false); }

BUFFER_BUILTIN(F_BufferCompress) {
    Value_SetReal(result, -1);
    IBuffer* b = Buffer_Get(Int(args, argc, 0));
    if (!b) return NonFatal("Error in buffer_compress(): Illegal Buffer Index");
    int32_t length = 0;
    uint8_t* block = b->Compress(Int(args, argc, 1), Int(args, argc, 2), &length);
    if (block && length > 0) Value_SetReal(result, Buffer_CreateFromMemory(block, length, true));
}
BUFFER_BUILTIN(F_BufferDecompress) {
    Value_SetReal(result, -1);
    IBuffer* b = Buffer_Get(Int(args, argc, 0));
    if (!b) return NonFatal("Error in buffer_compress(): Illegal Buffer Index");
    int32_t length = 0;
    uint8_t* block = b->Decompress(&length);
    if (block && length > 0) Value_SetReal(result, Buffer_CreateFromMemory(block, length, true));
}

// The vertex buffer's checks shared by the three vertex built-ins, with the
// prefix of each; null after the report.
VertexBuffer* CheckedVertexBuffer(int32_t id, const char* prefix, const char* missing, const char* verb) {
    VertexBuffer* v = VertexBuffer_Get(id);
    char message[256];
    if (!v) {
        NonFatal(missing);
        return nullptr;
    }
    if (v->frozen) {
        std::snprintf(message, sizeof message, "%sCan't %s from frozen vertex buffer.", prefix, verb);
        NonFatal(message);
        return nullptr;
    }
    if (v->vertexCount <= 0 || v->contentFormat < 0 || !v->data) {
        std::snprintf(message, sizeof message, "%sCan't %s from empty vertex buffer.", prefix, verb);
        NonFatal(message);
        return nullptr;
    }
    return v;
}

int32_t FormatStride(const VertexBuffer* v) {
    const VertexFormat* f = VertexFormat_Find(v->contentFormat);
    return f ? f->stride : 0;
}

void CreateFromVertices(RValue* result, RValue* args, int32_t argc, bool ext) {
    Value_SetReal(result, -1);
    const char* prefix = ext ? "buffer_create_from_vertex_buffer_ext: " : "buffer_create_from_vertex_buffer: ";
    char message[256];
    std::snprintf(message, sizeof message, "%sSpecified vertex buffer doesn't exist.", prefix);
    VertexBuffer* v = CheckedVertexBuffer(Int(args, argc, 0), prefix, message, "create buffer");
    if (!v) return;
    const int32_t type = Int(args, argc, 1), alignment = Int(args, argc, 2);
    if (alignment <= 0 || alignment > 1024) {
        std::snprintf(message, sizeof message, "%sIllegal alignment size", prefix);
        return NonFatal(message);
    }
    int32_t first = 0, count = v->vertexCount;
    if (ext) {
        first = Int(args, argc, 3);
        count = Int(args, argc, 4);
        if (count <= 0) return NonFatal("buffer_create_from_vertex_buffer_ext: Specified number of verts invalid.");
        if (first < 0 || first >= v->vertexCount)
            return NonFatal("buffer_create_from_vertex_buffer_ext: Specified start vertex out of range.");
        if (count > v->vertexCount - first) count = v->vertexCount - first;
    }
    const int32_t stride = FormatStride(v);
    if (stride <= 0) {
        std::snprintf(message, sizeof message, "%svertex format is invalid.", prefix);
        return NonFatal(message);
    }
    const int64_t bytes = int64_t(count) * stride;
    const int32_t id = Buffer_Create(static_cast<int32_t>(bytes), type, alignment);
    IBuffer* b = Buffer_Get(id);
    if (!b) return NonFatal("buffer_create_from_vertex_buffer: Error occurred created buffer");
    Buffer_CopyFromMemory(b, v->data + int64_t(first) * stride, static_cast<int32_t>(bytes), 0,
                          static_cast<int32_t>(bytes), 0, false, false, false);
    Value_SetReal(result, id);
}
BUFFER_BUILTIN(F_BufferCreateFromVertexBuffer) { CreateFromVertices(result, args, argc, false); }
BUFFER_BUILTIN(F_BufferCreateFromVertexBufferExt) { CreateFromVertices(result, args, argc, true); }

BUFFER_BUILTIN(F_BufferCopyFromVertexBuffer) {
    const char* prefix = "buffer_copy_from_vertex_buffer: ";
    VertexBuffer* v = CheckedVertexBuffer(Int(args, argc, 0), prefix,
                                          "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index", "copy");
    if (!v) return;
    const int32_t first = Int(args, argc, 1);
    int32_t count = Int(args, argc, 2);
    if (count <= 0) return NonFatal("buffer_copy_from_vertex_buffer: Specified number of verts invalid.");
    if (first < 0 || first >= v->vertexCount)
        return NonFatal("buffer_copy_from_vertex_buffer: Specified start vertex out of range.");
    if (count > v->vertexCount - first) count = v->vertexCount - first;
    const int32_t stride = FormatStride(v);
    if (stride <= 0) return NonFatal("buffer_copy_from_vertex_buffer: vertex format is invalid.");
    IBuffer* b = Buffer_Get(Int(args, argc, 3));
    if (!b) return NonFatal("buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index");
    const int32_t bytes = count * stride;
    Buffer_CopyFromMemory(b, v->data + int64_t(first) * stride, bytes, 0, bytes, Int(args, argc, 4),
                          b->Grows() || b->size == 0, b->Wraps(), false);
}

BUFFER_BUILTIN(F_BufferSaveAsync) {
    Value_SetReal(result, -1);
    IBuffer* b = BufferArg(args, argc);
    if (b) Value_SetReal(result, SaveLoad_Save(b, Text(args, argc, 1), Int(args, argc, 2), Int(args, argc, 3)));
}
BUFFER_BUILTIN(F_BufferLoadAsync) {
    Value_SetReal(result, -1);
    IBuffer* b = BufferArg(args, argc);
    if (b) Value_SetReal(result, SaveLoad_Load(b, Text(args, argc, 1), Int(args, argc, 2), Int(args, argc, 3)));
}
BUFFER_BUILTIN(F_BufferAsyncGroupBegin) { SaveLoad_GroupBegin(Text(args, argc, 0)); }
BUFFER_BUILTIN(F_BufferAsyncGroupEnd) { Value_SetReal(result, SaveLoad_GroupEnd()); }
BUFFER_BUILTIN(F_BufferAsyncGroupOption) {
    const Arg option(args, argc, 0);
    const RValue* v = argc > 1 ? &args[1] : nullptr;
    const char* text = v && Value_Kind(v) == VALUE_STRING ? Value_GetStringText(v) : nullptr;
    const double real = v && Value_Kind(v) != VALUE_STRING ? Value_ToReal(const_cast<RValue*>(v)) : 0;
    Value_SetReal(result, SaveLoad_GroupOption(option, real, text));
}
}  // namespace

void Buffer_RegisterFunctions() {
    Buffer_Delete(Buffer_ReserveIndex());  // makes the "Buffer_Alloc" lock
    const BuiltinRow rows[] = {
        {"buffer_create", F_BufferCreate, 3},
        {"buffer_delete", F_BufferDelete, 1},
        {"buffer_write", F_BufferWrite, 3},
        {"buffer_read", F_BufferRead, 2},
        {"buffer_poke", F_BufferPoke, 4},
        {"buffer_peek", F_BufferPeek, 3},
        {"buffer_seek", F_BufferSeek, 3},
        {"buffer_save", F_BufferSave, 2},
        {"buffer_save_ext", F_BufferSaveExt, 4},
        {"buffer_load", F_BufferLoad, 1},
        {"buffer_load_ext", F_BufferLoadExt, 3},
        {"buffer_load_partial", F_BufferLoadPartial, 5},
        {"buffer_save_async", F_BufferSaveAsync, 4},
        {"buffer_load_async", F_BufferLoadAsync, 4},
        {"buffer_async_group_begin", F_BufferAsyncGroupBegin, 1},
        {"buffer_async_group_end", F_BufferAsyncGroupEnd, 0},
        {"buffer_async_group_option", F_BufferAsyncGroupOption, 2},
        {"buffer_copy", F_BufferCopy, 5},
        {"buffer_exists", F_BufferExists, 1},
        {"buffer_get_type", F_BufferGetType, 1},
        {"buffer_get_alignment", F_BufferGetAlignment, 1},
        {"buffer_fill", F_BufferFill, 5},
        {"buffer_get_size", F_BufferGetSize, 1},
        {"buffer_tell", F_BufferTell, 1},
        {"buffer_resize", F_BufferResize, 2},
        {"buffer_md5", F_BufferMd5, 3},
        {"buffer_sha1", F_BufferSha1, 3},
        {"buffer_base64_encode", F_BufferBase64Encode, 3},
        {"buffer_base64_decode", F_BufferBase64Decode, 1},
        {"buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3},
        {"buffer_sizeof", F_BufferSizeof, 1},
        {"buffer_get_address", F_BufferGetAddress, 1},
        {"buffer_get_surface", F_BufferGetSurface, 5},
        {"buffer_set_surface", F_BufferSetSurface, 5},
        {"buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3},
        {"buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5},
        {"buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5},
        {"buffer_compress", F_BufferCompress, 3},
        {"buffer_decompress", F_BufferDecompress, 1},
    };
    Builtin_AddRows(rows);
}
