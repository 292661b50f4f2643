// Feeds random bytes to the highscore file's reader; whatever it accepts
// must write a file that reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "builtins/Highscores.h"
#include "core/Globals.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Score_Clear();
    if (!Score_Decode(data, static_cast<int32_t>(size))) return 0;
    const std::vector<uint8_t> written = Score_Encode();
    Score_Clear();
    if (!Score_Decode(written.data(), static_cast<int32_t>(written.size()))) __builtin_trap();
    if (Score_Encode() != written) __builtin_trap();
    return 0;
}
