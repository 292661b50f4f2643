// Feeds random texts to the CSV reader behind load_csv.
#include <cstddef>
#include <cstdint>
#include <string>

#include "builtins/CsvLoad.h"
#include "core/DsTables.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz_StartQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CSV_FromText(text.c_str());
    DS_DestroyAll();
    return 0;
}
