// The game data file in memory and the checked reads every chunk reader
// goes through.
//
// The file is read whole into one writable block that lives for the run;
// readers keep pointers into it and a few rewrite words in place (room
// instance code slots), so each pass of the restart loop starts from a fresh
// copy. Every offset stored in the file counts from its first byte. A read
// through `DataReader` never leaves the image: an offset, count or string
// that points outside raises `DataFileError` with what was being read, and
// the loader turns that into one message naming the file and an exit code 1.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DataImage {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;

    bool Contains(const void* p) const {
        auto* b = static_cast<const uint8_t*>(p);
        return bytes && b >= bytes && b <= bytes + size;
    }
};

// The data file of the running game.
extern DataImage g_GameData;

// Run_IsInGameData: the pointer lies inside the loaded image, both ends
// included.
bool Run_IsInGameData(const void* p);

// Checked reads of a data image. `where` names what is read in messages
// (a chunk tag, usually).
//
// A reader made with a window (`ChunkBody::Reader`) confines every field,
// list and record to that window: a chunk reader can then never take the
// next chunk's bytes for its own, however its counts and offsets are
// damaged. Strings are the exception: the file keeps them in the string
// chunk, so `Text` and `StringField` check them against the whole file, as
// does the reader `File()` gives for a reference into another chunk (a
// texture-page item).
class DataReader {
public:
    DataReader(const DataImage& image, const char* where)
        : image(image), where(where), begin(0), end(image.size) {}
    DataReader(const DataImage& image, const char* where, uint32_t begin, uint32_t end)
        : image(image), where(where), begin(begin), end(end) {}

    // Raises DataFileError unless `length` bytes at `at` lie inside the
    // window (the whole file for a reader made without one).
    void Need(uint64_t at, uint64_t length, const char* what) const;

    uint8_t U8(uint32_t at, const char* what) const;
    uint16_t U16(uint32_t at, const char* what) const;
    int16_t I16(uint32_t at, const char* what) const { return static_cast<int16_t>(U16(at, what)); }
    uint32_t U32(uint32_t at, const char* what) const;
    int32_t I32(uint32_t at, const char* what) const { return static_cast<int32_t>(U32(at, what)); }
    uint64_t U64(uint32_t at, const char* what) const;
    float F32(uint32_t at, const char* what) const;
    void PutU32(uint32_t at, uint32_t value, const char* what) const;

    // The text whose first byte lies at `offset`, anywhere in the file: its
    // u32 length sits in the four bytes before it and a NUL right after.
    // Offset 0 means none and gives null.
    const char* Text(uint32_t offset, const char* what) const;
    // Text() of the string field at `at` (the field itself in the window).
    const char* StringField(uint32_t at, const char* what) const { return Text(U32(at, what), what); }
    // A list {u32 count, count x u32}: checks that all of it lies in the
    // window and returns the count; entry i is U32(at + 4 + 4i).
    uint32_t List(uint32_t at, const char* what) const;

    // The record of `length` bytes at `offset` in the window; null for
    // offset 0.
    uint8_t* Record(uint32_t offset, uint32_t length, const char* what) const {
        if (offset == 0) return nullptr;
        Need(offset, length, what);
        return Ptr(offset);
    }

    // The same reader over the whole file.
    DataReader File() const { return DataReader(image, where); }
    bool Windowed() const { return begin != 0 || end != image.size; }

    uint8_t* Ptr(uint32_t at) const { return image.bytes + at; }
    uint32_t OffsetOf(const void* p) const {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - image.bytes);
    }

    [[noreturn]] void Fail(uint64_t at, const std::string& what) const;

    const DataImage& image;
    const char* where;
    uint32_t begin;  // the window: [begin, end) of the image
    uint32_t end;
};

// A float of the file as a whole number, toward zero. Values beyond the
// 32-bit range clamp to it and NaN gives 0, where a plain conversion would
// be undefined.
int32_t Data_TruncateToInt(double value);

// One chunk of the FORM container.
struct ChunkHead {
    char tag[5];
    uint32_t at;      // offset of the tag
    uint32_t body;    // offset of the first body byte
    uint32_t length;  // body length
};

// Checks the container (the "FORM" tag, its length against the size, every
// chunk head and body inside the file) and calls `each` for every chunk in
// file order. Raises DataFileError on the first fault.
template <typename F>
void Form_ForEachChunk(const DataImage& image, F each);

// The container check alone: the problem, or an empty text when the file is
// a FORM whose chunks all lie inside it.
std::string Form_Check(const DataImage& image);

// Implementation ------------------------------------------------------------

ChunkHead Form_ReadChunkHead(const DataImage& image, uint32_t at, uint32_t end);
uint32_t Form_End(const DataImage& image);

template <typename F>
void Form_ForEachChunk(const DataImage& image, F each) {
    const uint32_t end = Form_End(image);
    for (uint32_t at = 8; at < end;) {
        ChunkHead head = Form_ReadChunkHead(image, at, end);
        each(head);
        at = head.body + head.length;
    }
}
