#include "platform/Executable.h"

#include <limits.h>
#include <unistd.h>

std::string Platform_ExecutablePath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    return std::string(path, static_cast<size_t>(n));
}
