// Every built-in of the file, JSON and HTTP, buffer, dialog, highscore,
// service and external-call families, called with every argument at an end
// of the integer range, NaN, an infinity or a huge real, and with fewer
// arguments than it reads, through the built-in table: messages and soft failures, never a crash, an
// overflow or a file outside the sandbox. Left out: the built-ins that
// start programs or open documents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AsyncTestUtil.h"
#include "buffers/BufferTable.h"
#include "builtins/DialogBuiltins.h"
#include "builtins/ExternalCalls.h"
#include "builtins/FileFamily.h"
#include "builtins/InputDialogs.h"
#include "builtins/ServiceBuiltins.h"
#include "core/DsTables.h"
#include "platform/DialogProvider.h"
#include "support/ConsoleCapture.h"
#include "support/ErrorCapture.h"
#include "support/ExtremeArguments.h"
#include "support/FileSandbox.h"
#include "vm/BuiltinFunction.h"

namespace {
class ServiceFamiliesBadArgumentsTest : public FileSandbox {};

TEST_F(ServiceFamiliesBadArgumentsTest, ExtremeArgumentsNeverCrash) {
    ErrorCapture errors;
    ConsoleCapture console;
    const DialogProvider saved = g_DialogProvider;
    g_DialogProvider = Platform_HeadlessDialogs();
    g_AsyncPerformEvent = CatchEvent;
    Http_Install();
    FileFunctions_Register();
    Buffer_RegisterFunctions();
    DialogBuiltins_RegisterRows();
    DialogBuiltins_RegisterGpio();
    for (int block = 0; block <= 6; ++block) ServiceBuiltins_RegisterBlock(block);
    ExternalBuiltins_Register();
    // Through the table, as compiled code calls: arguments short of the
    // registered count are padded.
    const int32_t called = Builtins_CallWithExtremeArguments(
        nullptr,
        [](const char* name) { return !std::strcmp(name, "execute_program") || !std::strcmp(name, "execute_shell"); },
        false);
    EXPECT_GT(called, 500);
    Pump(1000, 500);
    Dialog_Shutdown();
    Async_DropAll();
    FileFunctions_Shutdown();
    DLL_SetTableCapacity(0);
    Buffer_DeleteAll();
    DS_DestroyAll();
    Builtin_Clear();
    g_DialogProvider = saved;
    // Nothing was written outside the sandbox's save area.
    EXPECT_TRUE(std::filesystem::is_empty(root / "game"));
}
}  // namespace
