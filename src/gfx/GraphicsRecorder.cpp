#include "gfx/GraphicsRecorder.h"

#include <cstring>

#include "core/Memory.h"
#include "gfx/GPUState.h"
#include "gfx/Matrix.h"
#include "gfx/ViewArea.h"

namespace {
constexpr const char* RECORDER_FILE = "Files/Graphics_API/GraphicsRecorder";
constexpr int kPrimitive[3] = {4, 2, 1};  // triangle, line and point lists

// Room for n more vertices at the end of the list; the capacity doubles.
VertexPosNormalColourUV* Reserve(RecordedList& l, int32_t n) {
    const int64_t need = static_cast<int64_t>(l.count) + n;
    if (l.capacity < need) {
        int64_t capacity = l.capacity ? l.capacity : n;
        while (capacity < need) capacity *= 2;
        auto* grown = static_cast<VertexPosNormalColourUV*>(Memory_Alloc(
            static_cast<uint32_t>(capacity * static_cast<int64_t>(sizeof(VertexPosNormalColourUV))), RECORDER_FILE,
            __LINE__, false));
        if (l.count) std::memcpy(grown, l.vertices, static_cast<size_t>(l.count) * sizeof(VertexPosNormalColourUV));
        Memory_Free(l.vertices);
        l.vertices = grown;
        l.capacity = static_cast<int32_t>(capacity);
    }
    VertexPosNormalColourUV* at = l.vertices + l.count;
    l.count += n;
    return at;
}

// Before an upload: exactly as many vertices as the list holds.
void Shrink(RecordedList& l) {
    if (l.capacity == l.count || l.count == 0) return;
    auto* exact = static_cast<VertexPosNormalColourUV*>(Memory_Alloc(
        static_cast<uint32_t>(l.count * sizeof(VertexPosNormalColourUV)), RECORDER_FILE, __LINE__, false));
    std::memcpy(exact, l.vertices, static_cast<size_t>(l.count) * sizeof(VertexPosNormalColourUV));
    Memory_Free(l.vertices);
    l.vertices = exact;
    l.capacity = l.count;
}

void Release(RecordedList& l) {
    if (l.uploaded) DeviceVertexBuffer_Release(&l.buffer);
    l.uploaded = false;
}
}  // namespace

GraphicsRecorder* GraphicsRecorder_Create() { return new GraphicsRecorder(); }

void GraphicsRecorder_Record(GraphicsRecorder* r, int32_t kind, int32_t count, const VertexPosNormalColourUV* p) {
    if (count <= 0) return;
    switch (kind) {
        case 2:
        case 4: {
            RecordedList& l = r->lists[kind == 4 ? RECORDED_TRIANGLES : RECORDED_LINES];
            std::memcpy(Reserve(l, count), p, static_cast<size_t>(count) * sizeof *p);
            break;
        }
        case 3: {
            if (count < 2) return;
            VertexPosNormalColourUV* out = Reserve(r->lists[RECORDED_LINES], 2 * (count - 1));
            for (int32_t i = 0; i + 1 < count; ++i) {
                *out++ = p[i];
                *out++ = p[i + 1];
            }
            break;
        }
        case 5:
        case 6: {
            if (count < 3) return;
            VertexPosNormalColourUV* out = Reserve(r->lists[RECORDED_TRIANGLES], 3 * (count - 2));
            for (int32_t i = 0; i + 2 < count; ++i) {
                if (kind == 6) {
                    *out++ = p[0], *out++ = p[i + 1], *out++ = p[i + 2];
                } else if (i % 2 == 0) {
                    *out++ = p[i], *out++ = p[i + 1], *out++ = p[i + 2];
                } else {
                    *out++ = p[i + 2], *out++ = p[i + 1], *out++ = p[i];
                }
            }
            break;
        }
        default:
            std::memcpy(Reserve(r->lists[RECORDED_POINTS], count), p, static_cast<size_t>(count) * sizeof *p);
            break;
    }
}

void GraphicsRecorder_Recolour(GraphicsRecorder* r, uint32_t colour) {
    if (r->colour & 1) return;
    const uint32_t c = colour & 0xFFFFFFFEu;
    for (RecordedList& l : r->lists)
        for (int32_t i = 0; i < l.count; ++i)
            if (l.vertices[i].colour == r->colour) l.vertices[i].colour = c;
    GraphicsRecorder_ReleaseBuffers(r);
    r->colour = c;
}

void GraphicsRecorder_Draw(GraphicsRecorder* r, float x, float y, float z) {
    Graphics_FlushBatch();
    Matrix44 world, move, moved;
    Matrix_Get(MATRIX_WORLD, &world);
    Matrix_Identity(&move);
    move.m[3][0] = x;
    move.m[3][1] = y;
    move.m[3][2] = z;
    Matrix_Multiply(&moved, &move, &world);
    Matrix_Set(MATRIX_WORLD, &moved);
    Graphics_InvalidateCullRect();
    const bool repeat = Texture_GetRepeat();
    Texture_SetRepeat(true);
    for (int k = 0; k < 3; ++k) {
        RecordedList& l = r->lists[k];
        if (!l.vertices || l.count == 0) continue;
        if (!l.uploaded) {
            Shrink(l);
            DeviceVertexBuffer_Reset(&l.buffer);
            DeviceVertexBuffer_Create(&l.buffer, sizeof(VertexPosNormalColourUV), l.count, 0);
            // A list whose buffer could not be made is not drawn.
            if (!l.buffer.device) continue;
            DeviceVertexBuffer_Upload(&l.buffer, l.vertices,
                                      static_cast<int>(l.count * sizeof(VertexPosNormalColourUV)));
            l.uploaded = true;
        }
        Graphics_DrawVertexBuffer(kPrimitive[k], l.count, r->texture, &l.buffer);
    }
    Texture_SetRepeat(repeat);
    Matrix_Set(MATRIX_WORLD, &world);
    Graphics_InvalidateCullRect();
}

void GraphicsRecorder_ReleaseBuffers(GraphicsRecorder* r) {
    for (RecordedList& l : r->lists) Release(l);
}

void GraphicsRecorder_Destroy(GraphicsRecorder* r) {
    if (!r) return;
    for (RecordedList& l : r->lists) {
        Release(l);
        Memory_Free(l.vertices);
        l.vertices = nullptr;
    }
    delete r;
}
