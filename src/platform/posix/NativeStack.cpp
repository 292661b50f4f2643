#include "platform/NativeStack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int Platform_CaptureStack(void** frames, int max) {
    constexpr int LIMIT = 256;
    void* all[LIMIT + 1];
    if (max <= 0) return 0;
    if (max > LIMIT) max = LIMIT;
    const int n = backtrace(all, max + 1);  // all[0] lies in this routine
    if (n <= 1) return 0;
    std::memcpy(frames, all + 1, sizeof(void*) * size_t(n - 1));
    return n - 1;
}

bool Platform_DescribeAddress(void* address, char* name, size_t size, uintptr_t* start) {
    Dl_info info;
    if (!dladdr(address, &info) || !info.dli_sname) {
        std::snprintf(name, size, "?");
        *start = reinterpret_cast<uintptr_t>(address);
        return false;
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::snprintf(name, size, "%s", status == 0 && demangled ? demangled : info.dli_sname);
    std::free(demangled);
    *start = reinterpret_cast<uintptr_t>(info.dli_saddr);
    return true;
}
