// Feeds random texts to json_decode's reader and to the secure loads'
// reader. Whatever becomes a map must encode to a text that decodes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "builtins/JsonText.h"
#include "core/DsCommon.h"
#include "core/DsTables.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz_StartQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t id = Json_Decode(text.c_str());
    if (id >= 0) {
        std::string encoded;
        if (!Json_EncodeMapTo(id, &encoded)) __builtin_trap();
        const int32_t again = Json_DecodeToMap(encoded.c_str(), -1);
        if (again < 0) __builtin_trap();
    }
    Json_DecodeToMap(text.c_str(), -1);
    DS_DestroyAll();
    return 0;
}
