// Feeds random bytes to the text readers of every container kind: once as
// the text itself (the oldest map form and stray characters) and once as the
// hex text of the bytes (the framing, counts and value records). Whatever a
// reader accepts must write out a text that reads back.
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "core/DsGrid.h"
#include "core/DsList.h"
#include "core/DsMap.h"
#include "core/DsPriority.h"
#include "core/DsQueue.h"
#include "core/DsStack.h"
#include "core/Globals.h"
#include "core/Memory.h"

namespace {

template <typename Container, typename Read>
void Exercise(const std::string& text, Read read) {
    Container c;
    if (!read(c, text.c_str())) return;
    char* written = c.WriteToString();
    Container back;
    if (!read(back, written)) __builtin_trap();
    Memory_Free(written);
}

void ReadAll(const std::string& text) {
    const bool legacy = !text.empty() && (text[0] & 1);
    auto withFlag = [legacy](auto& c, const char* t) { return c.ReadFromString(t, legacy); };
    Exercise<CDS_List>(text, withFlag);
    Exercise<CDS_Stack>(text, withFlag);
    Exercise<CDS_Queue>(text, withFlag);
    Exercise<CDS_Priority>(text, withFlag);
    Exercise<CDS_Grid>(text, [legacy](CDS_Grid& g, const char* t) { return g.ReadFromString(t, legacy); });
    Exercise<CDS_Map>(text, [](CDS_Map& m, const char* t) { return m.ReadFromString(t); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz_StartQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    ReadAll(raw.c_str());  // up to the first zero byte, as a script string
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) hex += {digits[data[i] >> 4], digits[data[i] & 15]};
    ReadAll(hex);
    return 0;
}
