#include "builder/FormVerifier.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "builder/ChunkKinds.h"

namespace {
std::string Hex(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
    return b;
}

uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

void FormVerifier::Problem(const ChunkSpan& chunk, uint32_t at, const std::string& what) {
    problems.push_back(std::string(chunk.tag) + " at " + Hex(at) + ": " + what);
}

bool FormVerifier::InChunk(uint64_t at, uint64_t length, const ChunkSpan& chunk, const std::string& what) {
    if (at + length > size) {
        Problem(chunk, static_cast<uint32_t>(at),
                what + " (" + std::to_string(length) + " bytes) lies outside the file of " + std::to_string(size) +
                    " bytes");
        return false;
    }
    if (at < chunk.body || at + length > chunk.End()) {
        Problem(chunk, static_cast<uint32_t>(at),
                what + " (" + std::to_string(length) + " bytes) lies outside its chunk " + Hex(chunk.body) + ".." +
                    Hex(chunk.End()));
        return false;
    }
    return true;
}

bool FormVerifier::ReadU32(uint32_t at, uint32_t& out, const ChunkSpan& chunk, const std::string& what) {
    if (!InChunk(at, 4, chunk, what)) return false;
    out = Load32(data + at);
    return true;
}

bool FormVerifier::ReadI32(uint32_t at, int32_t& out, const ChunkSpan& chunk, const std::string& what) {
    uint32_t u;
    if (!ReadU32(at, u, chunk, what)) return false;
    out = static_cast<int32_t>(u);
    return true;
}

void FormVerifier::StringField(uint32_t at, const ChunkSpan& chunk, const std::string& what) {
    uint32_t offset;
    if (!ReadU32(at, offset, chunk, what)) return;
    if (offset == 0) {
        Problem(chunk, at, what + ": string offset 0 (the runtime reads it as text)");
        return;
    }
    if (offset < 4 || offset > size) {
        Problem(chunk, at, what + ": string offset " + Hex(offset) + " lies outside the file");
        return;
    }
    uint32_t length = Load32(data + offset - 4);
    if (static_cast<uint64_t>(offset) + length + 1 > size) {
        Problem(chunk, at,
                what + ": string at " + Hex(offset) + " of length " + std::to_string(length) +
                    " runs past the end of the file");
        return;
    }
    if (data[offset + length] != 0)
        Problem(chunk, at, what + ": string at " + Hex(offset) + " has no NUL after its " +
                               std::to_string(length) + " bytes");
    else if (std::memchr(data + offset, 0, length) != nullptr)
        Problem(chunk, at, what + ": string at " + Hex(offset) + " is shorter than its length word");
}

bool FormVerifier::List(uint32_t at, const ChunkSpan& chunk, const std::string& what,
                        std::vector<uint32_t>& entries) {
    entries.clear();
    uint32_t count;
    if (at == 0) {
        Problem(chunk, at, what + ": list offset 0 (the runtime reads it unguarded)");
        return false;
    }
    if (!ReadU32(at, count, chunk, what + " count")) return false;
    if (!InChunk(static_cast<uint64_t>(at) + 4, static_cast<uint64_t>(count) * 4, chunk,
                 what + " offsets (" + std::to_string(count) + " entries)"))
        return false;
    for (uint32_t i = 0; i < count; ++i) entries.push_back(Load32(data + at + 4 + 4 * i));
    return true;
}

void FormVerifier::Run() {
    ChunkSpan file{"FORM", 0, static_cast<uint32_t>(size)};
    if (size < 8 || std::memcmp(data, "FORM", 4) != 0) {
        problems.push_back("the file does not start with a FORM header");
        return;
    }
    uint64_t formLength = Load32(data + 4);
    if (formLength + 8 != size)
        problems.push_back("FORM length " + std::to_string(formLength) + " does not match the file size " +
                           std::to_string(size) + " less 8");
    uint64_t end = formLength + 8 < size ? formLength + 8 : size;

    // GEN8 settles the format version that other layouts depend on.
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t at = 8;
        while (at < end) {
            if (at + 8 > end) {
                if (pass == 0) Problem(file, static_cast<uint32_t>(at), "chunk head cut off by the end of the data");
                break;
            }
            ChunkSpan chunk{};
            std::memcpy(chunk.tag, data + at, 4);
            for (int i = 0; i < 4; ++i)
                if (chunk.tag[i] < 0x20 || chunk.tag[i] > 0x7E) chunk.tag[i] = '?';
            chunk.body = static_cast<uint32_t>(at + 8);
            uint64_t length = Load32(data + at + 4);
            if (chunk.body + length > end) {
                if (pass == 0)
                    Problem(chunk, static_cast<uint32_t>(at + 4),
                            "chunk length " + std::to_string(length) + " runs past the end of the data");
                break;
            }
            chunk.length = static_cast<uint32_t>(length);
            if (pass == 0 && std::memcmp(chunk.tag, "AUDO", 4) != 0) gameFile = true;
            bool isHeader = std::memcmp(chunk.tag, "GEN8", 4) == 0;
            const ChunkKind* kind = ChunkKind_Find(chunk.tag);
            if (kind && kind->verify && length > 0 && isHeader == (pass == 0)) kind->verify(*this, chunk);
            at = chunk.body + length;
        }
    }
}

void FormVerifier::CheckPlayable() {
    // A well-formed game data file (not an audio group's file, which holds
    // only AUDO) that the runtime would still refuse to play.
    if (!problems.empty() || !gameFile) return;
    if (!headerSeen) {
        problems.push_back("the file has no header (its GEN8 chunk is missing or empty)");
        return;
    }
    if (windowWidth < 1 || windowHeight < 1 || windowWidth > 16384 || windowHeight > 16384)
        problems.push_back("the window of " + std::to_string(windowWidth) + " x " + std::to_string(windowHeight) +
                           " pixels is not 1 to 16384 pixels each way");
    if (std::find(roomPresent.begin(), roomPresent.end(), true) == roomPresent.end())
        problems.push_back("the file has no rooms");
    else if (roomOrder.empty())
        problems.push_back("the room order is empty");
    for (size_t i = 0; i < roomOrder.size(); ++i)
        if (roomOrder[i] < 0 || size_t(roomOrder[i]) >= roomPresent.size() || !roomPresent[size_t(roomOrder[i])])
            problems.push_back("room order entry " + std::to_string(i) + " names room " +
                               std::to_string(roomOrder[i]) + ", which does not exist");
}

std::vector<std::string> Form_Verify(const uint8_t* data, size_t size) {
    FormVerifier v(data, size);
    v.Run();
    return v.problems;
}

std::vector<std::string> Form_VerifyGame(const uint8_t* data, size_t size) {
    FormVerifier v(data, size);
    v.Run();
    v.CheckPlayable();
    return v.problems;
}
