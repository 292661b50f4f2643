#include "debug/DebugPackets.h"

#include <malloc.h>

#include <cstring>

#include "core/Console.h"
#include "core/Memory.h"
#include "core/Stream.h"
#include "debug/DebugCommands.h"
#include "debug/DebugGameData.h"
#include "debug/DebugLink.h"
#include "debug/DebugServer.h"
#include "debug/DebugWatches.h"
#include "debug/DebugWire.h"
#include "gfx/Surface.h"
#include "gfx/TextureRegistry.h"
#include "runner/RunState.h"
#include "vm/Breakpoints.h"

void Debug_BeginReply(CStream* reply, int32_t command) {
    Stream_SetPosition(reply, 0);
    Wire_U32(reply, DEBUG_REQUEST_MAGIC);
    Wire_U32(reply, 0);
    Wire_U32(reply, uint32_t(command));
}

void Debug_WriteString(CStream* s, const char* text) {
    if (!text) text = "<null>";
    const uint32_t n = uint32_t(std::strlen(text)) + 1;
    Wire_U32(s, n);
    Stream_WriteBytes(s, text, int32_t(n));
}

char* Debug_ReadString(CStream* s) {
    const uint32_t n = Wire_ReadU32(s);
    if (n == 0) return nullptr;
    const int32_t remaining = Wire_Remaining(s) > 0 ? Wire_Remaining(s) : 0;
    const int32_t take = n > uint32_t(remaining) ? remaining : int32_t(n);
    char* text = static_cast<char*>(MEMORY_ALLOC(uint32_t(take) + 1, true));
    Stream_ReadBytes(s, text, take);
    return text;
}

void Debug_WriteBytesAligned(CStream* s, const uint8_t* bytes, int32_t n) {
    Wire_U32(s, uint32_t(n));
    Stream_WriteBytes(s, bytes, n);
    static const uint8_t zeros[4] = {};
    if (n & 3) Stream_WriteBytes(s, zeros, 4 - (n & 3));
}

void ProcessDebugPacket(const DebugConnection& connection, CStream* reply, const uint8_t* request, int32_t size) {
    if (size < 16) return;
    uint32_t word;
    std::memcpy(&word, request + 12, 4);
    const int32_t command = int32_t(word);
    if (command < 1 || command > 21 || command == 5) {
        g_OutputConsole->Output("ProcessDebugPacket called with unknown command %d\n", command);
        return;
    }
    switch (command) {
        case DebugCmd_GameStructure:
            Debug_SendGameStructure(connection, reply);
            break;
        case DebugCmd_Pause:
            Debug_PauseCommand();
            break;
        case DebugCmd_Resume:
            Debug_ResumeCommand();
            break;
        case DebugCmd_Step: {
            uint32_t mode = 0;
            if (size >= 20) std::memcpy(&mode, request + 16, 4);
            Debug_Step(int32_t(mode));
            Run_Paused = 0;
            break;
        }
        case DebugCmd_SetBreakpoints:
            Debug_SetBreakpoints(request, size);
            break;
        case DebugCmd_Restart:
            Debug_RestartCommand();
            break;
        case DebugCmd_PickedInstance:
            Debug_SendPickedInstance(connection, reply);
            break;
        case DebugCmd_Quit:
            Debug_Quit();
            break;
        case DebugCmd_DebugInfo:
            Debug_SendZVDebug(connection, reply);
            break;
        default:
            Debug_BuildReply(command, connection, reply, request, size);
            break;
    }
}

void Debug_SendReply(const DebugConnection& connection, CStream* reply) {
    const int32_t length = Stream_GetPosition(reply);
    Stream_SetPosition(reply, 4);
    Wire_U32(reply, uint32_t(length));
    Stream_SetPosition(reply, length);
    connection.Send(Stream_GetBuffer(reply), length);
}

void Debug_BuildReply(int32_t command, const DebugConnection& connection, CStream* reply, const uint8_t* request,
                      int32_t size) {
    CStream in{1, 0, 0, nullptr};
    Stream_Attach(&in, const_cast<uint8_t*>(request), size);
    Debug_BeginReply(reply, command);
    for (int i = 0; i < 4; ++i) Wire_ReadU32(&in);
    if (command == DebugCmd_Batch) {
        const int32_t count = Wire_ReadS32(&in);
        Wire_U32(reply, uint32_t(count));
        for (int32_t i = 0; i < count; ++i) {
            // A batch cannot name more members than its bytes hold.
            if (Wire_Remaining(&in) < 4) break;
            const int32_t member = Wire_ReadS32(&in);
            Wire_U32(reply, uint32_t(member));
            Debug_ReadCommand(member, reply, &in);
        }
    } else {
        Debug_ReadCommand(command, reply, &in);
    }
    Debug_SendReply(connection, reply);
}

void Debug_ReadCommand(int32_t command, CStream* reply, CStream* request) {
    switch (command) {
        case DebugCmd_FrameData: Debug_SendFrameData(request, reply); break;
        case DebugCmd_ReadInstances: Debug_SendInstances(request, reply); break;
        case DebugCmd_ReadObjects: Debug_SendObjects(request, reply); break;
        case DebugCmd_Watches: Debug_EvaluateWatches(request, reply); break;
        case DebugCmd_BreakState: Debug_SendBreakState(request, reply); break;
        case DebugCmd_ReadArrays: Debug_SendArrays(request, reply); break;
        case DebugCmd_ReadContainers: Debug_SendContainers(request, reply); break;
        case DebugCmd_PickedInstance: Debug_WritePickedInstance(request, reply); break;
        case DebugCmd_ReadBuffers: Debug_SendBuffers(request, reply); break;
        case DebugCmd_SetContainerValue: Debug_SetContainerValue(request, reply); break;
        case DebugCmd_ReadImages: Debug_SendImages(request, reply); break;
        default:
            g_DebugConsole->Output("Debug_ReadCommand: unknown command %d\n", command);
            break;
    }
}

void Debug_WriteConsoleText(CStream* out) {
    DebugLinkState& link = g_DebugLink;
    if (!link.capture) {
        Debug_WriteString(out, "");
        return;
    }
    Debug_WriteString(out, link.capture);
    link.capture[0] = 0;
    link.captureLength = 0;
}

void Debug_WritePendingError(CStream* out) {
    const char* text = g_DebuggerLink.pendingError;
    Debug_WriteString(out, text ? text : "");
    g_DebuggerLink.pendingError = nullptr;
}

void Debug_WritePickedInstance(CStream*, CStream* out) { Wire_U32(out, uint32_t(g_DebugLink.pickedInstance)); }

void Debug_SendPickedInstance(const DebugConnection& connection, CStream* reply) {
    Debug_BeginReply(reply, DebugCmd_PickedInstance);
    Wire_U32(reply, uint32_t(g_DebugLink.pickedInstance));
    Debug_SendReply(connection, reply);
}

void Debug_WriteSurfaces(CStream* out, bool asked) {
    if (!asked) {
        Wire_U32(out, 0);
        return;
    }
    Wire_S32(out, g_TextureCount);
    if (g_TextureCount <= 0) return;
    Wire_S32(out, g_AppSurfaceIds.id);
    const int32_t at = Wire_BeginCount(out);
    struct Walk {
        CStream* out;
        uint32_t count;
    } walk{out, 0};
    Surface_ForEach(
        [](const SurfaceEntry& s, void* context) {
            auto* w = static_cast<Walk*>(context);
            Wire_U32(w->out, uint32_t(s.id));
            ++w->count;
        },
        &walk);
    Wire_EndCount(out, at, walk.count);
}

void Debug_GetHeapUsage(uint32_t* total, uint64_t* second) {
    const struct mallinfo2 info = mallinfo2();
    *total = uint32_t(info.uordblks + info.hblkhd);
    *second = 0;
}

void Debug_WriteMemoryInUse(CStream* out) {
    uint32_t total = 0;
    uint64_t second = 0;
    Debug_GetHeapUsage(&total, &second);
    const uint32_t own = uint32_t(DebugServer_OwnBytes()) + uint32_t(DebugServer_ReplyBytes()) +
                         (g_DebugLink.capture ? uint32_t(DEBUG_CAPTURE_BYTES) : 0);
    Wire_U32(out, total > own ? total - own : 0);
    Wire_U64(out, second);
}
