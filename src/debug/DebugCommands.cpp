#include "debug/DebugCommands.h"

#include <algorithm>

#include "buffers/Buffer.h"
#include "buffers/BufferTable.h"
#include "core/Memory.h"
#include "core/String.h"
#include "debug/DebugLink.h"
#include "debug/DebugPackets.h"
#include "debug/DebugSnapshots.h"
#include "debug/DebugWire.h"
#include "gfx/DeviceTexture.h"
#include "gfx/Graphics.h"
#include "gfx/Surface.h"
#include "gfx/TextureRegistry.h"
#include "gfx/VertexBatch.h"
#include "runner/FrameTick.h"
#include "runner/GameHeader.h"
#include "runner/RunState.h"
#include "vm/DebugTags.h"
#include "vm/Instance.h"
#include "vm/Profiler.h"
#include "vm/Services.h"

namespace {

constexpr int32_t ARRAY_PAGE = 10;
constexpr int32_t BUFFER_BLOCK = 1024;

// A count that came as u32: 2^31 or more counts as no items. The lists stop
// where the request ends: a short request with a count of millions would
// otherwise be answered with millions of entries for ids that read as 0.
int32_t Count(uint32_t n) { return n >= 0x80000000u ? 0 : int32_t(n); }

void WriteFrameRate(CStream* out) {
    DebugLinkState& link = g_DebugLink;
    if (g_GameHeader.Version2()) {
        Wire_U32(out, uint32_t(link.sampleCount));
        for (int32_t i = 0; i < link.sampleCount; ++i) Wire_F32(out, link.samples[i]);
        Wire_S32(out, g_RunState.fps);
        link.sampleCount = 0;
        return;
    }
    // Without samples the mean is 0.
    Wire_S32(out, link.sumCount > 0 ? int32_t(link.sampleSum / float(link.sumCount)) : 0);
    link.sampleSum = 0;
    link.sumCount = 0;
}

void WriteTags(CStream* out) {
    const int32_t n = Debug_TagCount();
    Wire_U16(out, uint16_t(n));
    for (int32_t i = 0; i < n; ++i) {
        Wire_U16(out, uint16_t(Debug_Tags()[i].category));
        Debug_WriteString(out, Debug_Tags()[i].text);
    }
    Debug_ClearTags();
}

}  // namespace

void Debug_SendFrameData(CStream* request, CStream* reply) {
    const uint32_t sequence = Wire_ReadU32(request);
    const int32_t flags = Wire_ReadS32(request);
    Wire_U32(reply, Run_Paused ? 1 : 0);
    Wire_U32(reply, sequence);
    WriteFrameRate(reply);
    Debug_WriteMemoryInUse(reply);
    if (g_GameHeader.Version2()) WriteTags(reply);
    Debug_WriteConsoleText(reply);
    Profiler_SetEnabled((flags & 1) != 0);
    g_FrameTiming.waitEnabled = (flags & 2) == 0;
    Profiler_Serialise(reply);
}

void Debug_SendInstances(CStream* request, CStream* reply) {
    const uint32_t n = Wire_ReadU32(request);
    Wire_U32(reply, n);
    for (int32_t k = 0; k < Count(n) && Wire_Remaining(request) > 0; ++k) {
        const uint32_t id = Wire_ReadU32(request);
        Wire_U32(reply, id);
        CInstance* inst = id < 0x80000000u ? Instance_FindById(int32_t(id)) : nullptr;
        Wire_U32(reply, inst ? 1 : 0);
        if (inst) Debug_WriteInstance(reply, inst);
    }
}

void Debug_SendObjects(CStream* request, CStream* reply) {
    const uint32_t n = Wire_ReadU32(request);
    Wire_U32(reply, n);
    for (int32_t k = 0; k < Count(n) && Wire_Remaining(request) > 0; ++k) {
        const uint64_t reference = Wire_ReadU64(request);
        Wire_U64(reply, reference);
        // Only a live script object is read; a stale or made-up reference
        // is answered as none.
        ZVObjectBase* object = Debug_LiveObject(reference);
        Wire_U32(reply, object ? 1 : 0);
        if (object) Debug_WriteObjectProperties(reply, object, true);
    }
}

void Debug_SendBreakState(CStream* request, CStream* reply) {
    const int32_t flags = Wire_ReadS32(request);
    Wire_U32(reply, Run_Paused ? 1 : 0);
    if (!Run_Paused) {
        Debug_WriteRunningState(reply, flags);
        return;
    }
    Debug_WriteMemoryInUse(reply);
    Debug_WriteBreakState(reply, flags);
}

void Debug_SendArrays(CStream* request, CStream* reply) {
    const uint32_t n = Wire_ReadU32(request);
    Wire_U32(reply, n);
    for (int32_t k = 0; k < Count(n) && Wire_Remaining(request) > 0; ++k) {
        const uint64_t reference = Wire_ReadU64(request);
        int32_t start = Wire_ReadS32(request);
        Wire_U64(reply, reference);
        // A reference that no live value holds reads as an empty array.
        const RefArray* a = Debug_LiveArray(reference);
        const int32_t total = a && a->rows ? a->rowCount : 0;
        int32_t rows;
        if (start >= 0) {
            rows = std::clamp(total - start, 0, ARRAY_PAGE);
        } else {
            start = 0;
            rows = total <= ARRAY_PAGE ? total : 0;
        }
        Wire_U32(reply, uint32_t(total));
        Wire_U32(reply, uint32_t(start));
        Wire_U32(reply, uint32_t(rows));
        for (int32_t r = 0; r < rows; ++r) {
            const ArrayRow& row = a->rows[start + r];
            Wire_U32(reply, uint32_t(row.length));
            for (int32_t c = 0; c < row.length; ++c) Debug_WriteValue(&row.values[c], reply);
        }
    }
}

void Debug_SendContainers(CStream* request, CStream* reply) {
    static void (*const writers[])(CStream*, int32_t, int32_t) = {
        Debug_WriteDsList, Debug_WriteDsMap, Debug_WriteDsStack, Debug_WriteDsQueue, Debug_WriteDsPriority,
        Debug_WriteDsGrid,
    };
    const uint32_t n = Wire_ReadU32(request);
    Wire_U32(reply, n);
    for (int32_t k = 0; k < Count(n) && Wire_Remaining(request) > 0; ++k) {
        const uint32_t kind = Wire_ReadU32(request);
        const uint32_t index = Wire_ReadU32(request);
        const int32_t start = Wire_ReadS32(request);
        Wire_U32(reply, kind);
        Wire_U32(reply, index);
        Wire_U32(reply, uint32_t(start < 0 ? 0 : start));
        if (kind < 6) writers[kind](reply, int32_t(index), start);
    }
}

void Debug_SendBuffers(CStream* request, CStream* reply) {
    const int32_t n = Wire_ReadS32(request);
    Wire_U32(reply, uint32_t(n));
    for (int32_t k = 0; k < n && Wire_Remaining(request) > 0; ++k) {
        const int32_t index = Wire_ReadS32(request);
        const uint32_t block = Wire_ReadU32(request);
        Wire_U32(reply, uint32_t(index));
        IBuffer* b = Buffer_Get(index);
        if (!b) {
            Wire_U32(reply, 0xFFFFFFFF);
            continue;
        }
        const int32_t size = b->size;
        int64_t offset = int64_t(block) * BUFFER_BLOCK;
        if (offset >= size) offset = size > 0 ? int64_t((size - 1) / BUFFER_BLOCK) * BUFFER_BLOCK : 0;
        const int32_t length = int32_t(std::clamp<int64_t>(size - offset, 0, BUFFER_BLOCK));
        Wire_U32(reply, uint32_t(size));
        Wire_U32(reply, uint32_t(b->type));
        Wire_U32(reply, uint32_t(b->alignment));
        Wire_U32(reply, uint32_t(b->position));
        Wire_U32(reply, uint32_t(offset));
        Wire_U32(reply, uint32_t(length));
        Stream_WriteBytes(reply, b->data + offset, length);
    }
}

void Debug_SetContainerValue(CStream* request, CStream* reply) {
    const uint32_t kind = Wire_ReadU32(request);
    const int32_t index = int32_t(Wire_ReadU32(request));
    const int32_t element = Wire_ReadS32(request);
    const int32_t second = Wire_ReadS32(request);
    const uint32_t valueKind = Wire_ReadU32(request);
    RValue value = Value_Real(0);
    if (valueKind == 1) {
        char* text = Debug_ReadString(request);
        Value_MakeString(&value, text ? text : "");
        Memory_Free(text);
    } else {
        value = Value_Real(Wire_ReadF64(request));
    }
    bool ok = false;
    switch (kind) {
        case 0: ok = Debug_SetDsListValue(index, element, &value); break;
        case 1: ok = Debug_SetDsMapValue(index, element, &value); break;
        case 2: ok = Debug_SetDsStackValue(index, element, &value); break;
        case 3: ok = Debug_SetDsQueueValue(index, element, &value); break;
        case 4: ok = Debug_SetDsPriorityValue(index, element, &value); break;
        case 5: ok = Debug_SetDsGridValue(index, element, second, &value); break;
        default: break;
    }
    Value_Release(&value);
    Wire_U32(reply, ok ? 1 : 0);
}

void Debug_SendImages(CStream* request, CStream* reply) {
    const int32_t n = Wire_ReadS32(request);
    Wire_U32(reply, uint32_t(n));
    for (int32_t k = 0; k < n && Wire_Remaining(request) > 0; ++k) {
        const uint32_t id = Wire_ReadU32(request);
        const bool texture = Wire_ReadU32(request) != 0;
        int32_t textureIndex = int32_t(id), surface = -1;
        if (!texture) {
            const SurfaceEntry* s = Surface_Get(int32_t(id));
            if (!s) {
                Wire_S32(reply, -1);
                continue;
            }
            textureIndex = s->texture;
            surface = int32_t(id);
        }
        DeviceTexture* handle = g_GraphicsDevice ? (Graphics_FlushBatch(), Texture_GetHandle(textureIndex)) : nullptr;
        const int w = handle ? handle->width : 0, h = handle ? handle->height : 0;
        uint8_t* pixels = handle && w > 0 && h > 0
                              ? (texture ? DeviceTexture_GetPixels(handle, 0, 0, w, h)
                                         : DeviceTexture_ReadPixels(handle, 0, 0, w, h))
                              : nullptr;
        if (!pixels) {
            Wire_S32(reply, -1);
            continue;
        }
        const int32_t bytes = w * h * 4;
        Wire_S32(reply, textureIndex);
        Wire_S32(reply, surface);
        Wire_U32(reply, uint32_t(w));
        Wire_U32(reply, uint32_t(h));
        Wire_U32(reply, uint32_t(bytes));
        Stream_WriteBytes(reply, pixels, bytes);
        Memory_Free(pixels);
    }
}
