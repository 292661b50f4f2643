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
    const char* skip[] = {"execute_program", "execute_shell"};
    const double values[] = {-2147483648.0, 2147483647.0, -1, std::nan(""), INFINITY, 1e300, -1e300, 0, 100000};
    int32_t called = 0;
    for (int32_t i = 0; i < Builtin_FunctionCount(); ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine;
        int32_t count;
        uint8_t flag;
        Builtin_GetFunction(i, &name, &routine, &count, &flag);
        bool skipped = false;
        for (const char* s : skip) skipped = skipped || !std::strcmp(s, name);
        if (skipped) continue;
        ++called;
        for (double v : values)
            for (int32_t argc : {0, 1, 2, 3, 4, 6, 8}) {
                // Through the table, as compiled code calls: arguments short
                // of the registered count are padded.
                std::vector<RValue> args(size_t(argc), Value_Real(v));
                std::vector<RValue*> pointers;
                for (RValue& a : args) pointers.push_back(&a);
                pointers.push_back(nullptr);
                RValue result = Value_Undefined();
                Builtin_CallByIndex(nullptr, nullptr, &result, argc, i, pointers.data());
                Value_Release(&result);
            }
    }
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
