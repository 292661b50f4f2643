// A graphics recorder: the 3D primitives submitted while it is the active
// recorder, turned into three plain lists (triangles, lines, points) of
// 36-byte vertices. Each list is uploaded once into a static device buffer
// and the whole capture is then drawn with at most three draw calls at any
// position. The 3D models keep one recorder per texture they are drawn with.
#pragma once

#include <cstdint>

#include "gfx/VertexBatch.h"

class DeviceTexture;

struct RecordedList {
    VertexPosNormalColourUV* vertices;
    DeviceVertexBuffer buffer;  // made at the first draw
    bool uploaded;
    int32_t count, capacity;
};

class GraphicsRecorder {
public:
    GraphicsRecorder* previous = nullptr;
    GraphicsRecorder* next = nullptr;
    // The draw colour (bit 0 clear) the recording was made with, 0 when no
    // vertex took the draw colour; -2 before it is set.
    uint32_t colour = 0xFFFFFFFEu;
    intptr_t textureKey = -1;
    DeviceTexture* texture = nullptr;
    RecordedList lists[3] = {};  // triangles, lines, points
};

enum RecordedKind { RECORDED_TRIANGLES = 0, RECORDED_LINES = 1, RECORDED_POINTS = 2 };

GraphicsRecorder* GraphicsRecorder_Create();
void GraphicsRecorder_Record(GraphicsRecorder* r, int32_t kind, int32_t count, const VertexPosNormalColourUV* v);
void GraphicsRecorder_Recolour(GraphicsRecorder* r, uint32_t colour);
void GraphicsRecorder_Draw(GraphicsRecorder* r, float x, float y, float z);
void GraphicsRecorder_ReleaseBuffers(GraphicsRecorder* r);
// Releases the buffers and the lists and frees the recorder.
void GraphicsRecorder_Destroy(GraphicsRecorder* r);
