// Feeds random bytes to the debugger link as what a debugger sends after
// its login: the framing must take whole requests or close the connection,
// and every request it hands over (every command, batch and argument list)
// must be answered or dropped without a fault. The replies go nowhere.
#include <cstdint>
#include <vector>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "debug/DebugPackets.h"
#include "debug/DebugServer.h"
#include "vm/Breakpoints.h"
#include "vm/BuiltinVariable.h"
#include "vm/GameGlobals.h"
#include "vm/GameLink.h"
#include "vm/Object.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    g_OutputConsole = &quiet;
    g_TraceConsole = &quiet;
    GameGlobals_Reset();
    Builtin_InitVariables();
    static GameLink link{};
    link.globalSlotCount = 16;
    link.instanceSlotCount = 16;
    link.stackTraceHead = &g_StackTraceHead;
    GameLink_BindBeforeChunks(&link);
    Object_CreateTable();
    GameLink_BindAfterChunks(&link);
    Debug_InitBreakpoints();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CStream* reply = Stream_New(DEBUG_REPLY_BYTES);
    const DebugConnection nowhere{-1, 0};
    size_t at = 0;
    while (at < size) {
        uint32_t n = 0;
        const DebugFrameStatus status = DebugFrame_Check(data + at, size - at, &n);
        if (status != DEBUG_FRAME_COMPLETE) break;
        // The handlers get their own copy, as the server hands it over.
        std::vector<uint8_t> request(data + at, data + at + n);
        Stream_SetPosition(reply, 0);
        ProcessDebugPacket(nowhere, reply, request.data(), int32_t(n));
        at += n;
    }
    Debug_ClearBreakpoints();
    return 0;
}
