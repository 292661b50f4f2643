// The debugger's requests and replies. A request is {0xBE11C0DE, 44, size,
// command, arguments}; a reply {0xBE11C0DE, length, command, payload}. The
// reply builder answers the data commands (1, 7, 8, 10 to 13, 15 to 19);
// batch 19 carries count members {command, arguments} and is answered by
// {0xBE11C0DE, length, 19, count, then per member its command and payload}.
// Commands 3, 4, 6, 9, 14 and 20 get no reply; 2, 15 and 21 send their own.
#pragma once

#include <cstdint>

struct CStream;
struct DebugConnection;

enum DebugCommand : int32_t {
    DebugCmd_FrameData = 1,
    DebugCmd_GameStructure = 2,
    DebugCmd_Pause = 3,
    DebugCmd_Resume = 4,
    DebugCmd_Step = 6,
    DebugCmd_ReadInstances = 7,
    DebugCmd_ReadObjects = 8,
    DebugCmd_SetBreakpoints = 9,
    DebugCmd_Watches = 10,
    DebugCmd_BreakState = 11,
    DebugCmd_ReadArrays = 12,
    DebugCmd_ReadContainers = 13,
    DebugCmd_Restart = 14,
    DebugCmd_PickedInstance = 15,
    DebugCmd_ReadBuffers = 16,
    DebugCmd_SetContainerValue = 17,
    DebugCmd_ReadImages = 18,
    DebugCmd_Batch = 19,
    DebugCmd_Quit = 20,
    DebugCmd_DebugInfo = 21,
};

// One complete request (header included) from the debugger's connection;
// the reply stream's position is 0.
void ProcessDebugPacket(const DebugConnection& connection, CStream* reply, const uint8_t* request, int32_t size);
void Debug_BuildReply(int32_t command, const DebugConnection& connection, CStream* reply, const uint8_t* request,
                      int32_t size);
// Runs the handler of a data command: it reads its arguments from the
// request and appends its payload to the reply.
void Debug_ReadCommand(int32_t command, CStream* reply, CStream* request);
// Starts a reply at offset 0: {0xBE11C0DE, length 0 (patched when sent),
// command}.
void Debug_BeginReply(CStream* reply, int32_t command);
// Patches the reply's length word and sends it.
void Debug_SendReply(const DebugConnection& connection, CStream* reply);

// Shared payload pieces.
void Debug_WriteConsoleText(CStream* out);
void Debug_WritePendingError(CStream* out);
void Debug_WritePickedInstance(CStream* request, CStream* out);
void Debug_SendPickedInstance(const DebugConnection& connection, CStream* reply);
void Debug_WriteSurfaces(CStream* out, bool asked);
// Bytes in use on the C heap, and a second figure that is always 0.
void Debug_GetHeapUsage(uint32_t* total, uint64_t* second);
// The heap figure less the link's own buffers: u32, then u64 0.
void Debug_WriteMemoryInUse(CStream* out);
// The reply stream's size (its buffer), which the memory figure leaves out.
int32_t DebugServer_ReplyBytes();
