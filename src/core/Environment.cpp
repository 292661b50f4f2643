#include "core/Environment.h"

#include <cstdlib>

#include "core/String.h"

// The environment is UTF-8 here, so the value needs no conversion.
char* Platform_GetEnvVar(const char* name) {
    if (!name) return nullptr;
    const char* value = std::getenv(name);
    return value ? String_Duplicate(value) : nullptr;
}
