// An AUDO chunk in memory, read without ever leaving it: {u32 count, count
// u32 offsets counted from the start of the file}, entries {u32 length,
// bytes}. The data file's chunk holds group 0's sounds, a group file's the
// group's own.
#pragma once

#include <cstdint>

struct AudioChunk {
    const uint8_t* file = nullptr;
    uint32_t fileSize = 0;
    uint32_t body = 0;    // offset of the chunk body in the file
    uint32_t length = 0;  // body length

    // The count and its offsets lie inside the chunk.
    bool Valid() const;
    uint32_t Count() const;
    // Entry `index`: a pointer to its length word, and in `size` its length.
    // Null for offset 0, an index beyond the list, or an entry that does not
    // lie wholly inside the chunk.
    const uint8_t* Entry(int32_t index, uint32_t* size) const;
};

// Audio_WAVs' lookup over an AudioChunk (the context).
const uint8_t* AudioChunk_Lookup(void* chunk, int32_t index, uint32_t* size);
