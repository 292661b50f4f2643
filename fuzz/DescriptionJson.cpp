// Feeds arbitrary text to the builder as a game description: it is built
// or refused with a BuildError naming what is wrong; any other way out (a
// crash, another exception) is a fault. Files named by the description are
// looked for in a folder that does not exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "builder/Builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    try {
        Builder_Build(Description_FromJson(std::string(reinterpret_cast<const char*>(data), size),
                                           "/nonexistent-marrowen-fuzz"));
    } catch (const BuildError&) {
    }
    return 0;
}
