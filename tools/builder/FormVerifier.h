// Walks a FORM file and reports every offset or length that points outside
// the file or outside the chunk it belongs to. It shares no code with the
// runtime's reader on purpose: a misreading in one shows up as a
// disagreement with the other (and with the hand-made fixtures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChunkSpan {
    char tag[5];
    uint32_t body;    // offset of the first body byte
    uint32_t length;  // body length
    uint32_t End() const { return body + length; }
};

class FormVerifier {
public:
    FormVerifier(const uint8_t* data, size_t size) : data(data), size(size) {}

    // Runs the whole walk; the problems found are in `problems`.
    void Run();
    // After a walk that found nothing wrong: what would still keep the
    // runtime from playing a game file (no header, a window it cannot make,
    // no rooms, a room order that is empty or names a missing room).
    void CheckPlayable();

    // Helpers for the chunk verifiers. Each reports what it finds wrong
    // (naming `what`) and returns false when the caller cannot go on.
    bool ReadU32(uint32_t at, uint32_t& out, const ChunkSpan& chunk, const std::string& what);
    bool ReadI32(uint32_t at, int32_t& out, const ChunkSpan& chunk, const std::string& what);
    // A block of `length` bytes at `at` that must lie inside the chunk.
    bool InChunk(uint64_t at, uint64_t length, const ChunkSpan& chunk, const std::string& what);
    // A string field at `at`: the offset of a text whose u32 length lies in
    // front of it and whose NUL follows it, all inside the file. An offset
    // of 0 is reported too: the runtime reads most string fields unguarded.
    void StringField(uint32_t at, const ChunkSpan& chunk, const std::string& what);
    // A list {u32 count, count x u32 offset} at `at`, inside the chunk;
    // gives the entry offsets.
    bool List(uint32_t at, const ChunkSpan& chunk, const std::string& what, std::vector<uint32_t>& entries);
    void Problem(const ChunkSpan& chunk, uint32_t at, const std::string& what);

    const uint8_t* data;
    size_t size;
    std::vector<std::string> problems;
    // From GEN8, for the chunks whose layout depends on them.
    uint32_t formatVersion = 16;
    uint32_t majorVersion = 1;
    // What the runtime needs to play the file at all, gathered by the walk
    // for CheckPlayable: a header, its window, the room order and its rooms.
    bool gameFile = false;  // a chunk other than AUDO was met
    bool headerSeen = false;
    uint32_t windowWidth = 1, windowHeight = 1;
    std::vector<int32_t> roomOrder;
    std::vector<bool> roomPresent;  // by room index, from ROOM
};

// Verifies one file image; an empty result means the file is sound.
std::vector<std::string> Form_Verify(const uint8_t* data, size_t size);
// Form_Verify, and for a sound game file (not an audio group's) what would
// keep the runtime from playing it: what `marrowen-build verify` reports.
std::vector<std::string> Form_VerifyGame(const uint8_t* data, size_t size);
