// STRG: the string table. Every string referenced by an earlier chunk is
// placed here; the table lists the records (their length words), while the
// fields elsewhere hold the offset of the text four bytes further on.
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext&) {
    f.BeginChunk("STRG");
    uint32_t countAt = f.Reserve();
    // The list of offsets comes first, sized for every string known now.
    size_t count = f.PendingStrings();
    f.Patch(countAt, static_cast<uint32_t>(count));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < count; ++i) slots.push_back(f.Reserve());
    std::vector<uint32_t> records = f.PlaceStrings();
    for (size_t i = 0; i < count; ++i) f.Patch(slots[i], records[i]);
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> records;
    if (!v.List(c.body, c, "string list", records)) return;
    for (uint32_t r : records) {
        uint32_t length;
        if (!v.ReadU32(r, length, c, "string record")) continue;
        if (v.InChunk(r + 4ull, length + 1ull, c, "string text") && v.data[r + 4 + length] != 0)
            v.Problem(c, r, "string record without its NUL");
    }
}
}  // namespace

const ChunkKind g_ChunkSTRG = {"STRG", Write, Verify};
