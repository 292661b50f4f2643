#include "runner/DataFile.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

DataImage g_GameData;

bool Run_IsInGameData(const void* p) { return g_GameData.Contains(p); }

namespace {
std::string Hex(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "0x%" PRIx64, v);
    return b;
}
}  // namespace

void DataReader::Fail(uint64_t at, const std::string& what) const {
    throw DataFileError(std::string(where) + " at " + Hex(at) + ": " + what);
}

void DataReader::Need(uint64_t at, uint64_t length, const char* what) const {
    const uint64_t limit = end < image.size ? end : image.size;
    if (at >= begin && at <= limit && length <= limit - at) return;
    if (Windowed())
        Fail(at, std::string(what) + " (" + std::to_string(length) + " bytes) lies outside its chunk " + Hex(begin) +
                     ".." + Hex(end));
    Fail(at, std::string(what) + " (" + std::to_string(length) + " bytes) lies outside the file of " +
                 std::to_string(image.size) + " bytes");
}

uint8_t DataReader::U8(uint32_t at, const char* what) const {
    Need(at, 1, what);
    return image.bytes[at];
}

uint16_t DataReader::U16(uint32_t at, const char* what) const {
    Need(at, 2, what);
    return static_cast<uint16_t>(image.bytes[at] | image.bytes[at + 1] << 8);
}

uint32_t DataReader::U32(uint32_t at, const char* what) const {
    Need(at, 4, what);
    uint32_t v;
    std::memcpy(&v, image.bytes + at, 4);
    return v;
}

uint64_t DataReader::U64(uint32_t at, const char* what) const {
    Need(at, 8, what);
    uint64_t v;
    std::memcpy(&v, image.bytes + at, 8);
    return v;
}

float DataReader::F32(uint32_t at, const char* what) const {
    uint32_t u = U32(at, what);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

void DataReader::PutU32(uint32_t at, uint32_t value, const char* what) const {
    Need(at, 4, what);
    std::memcpy(image.bytes + at, &value, 4);
}

const char* DataReader::Text(uint32_t offset, const char* what) const {
    if (offset == 0) return nullptr;
    if (offset < 4 || offset > image.size) Fail(offset, std::string(what) + ": string offset outside the file");
    const DataReader file = File();
    uint32_t length = file.U32(offset - 4, what);
    file.Need(offset, static_cast<uint64_t>(length) + 1, what);
    if (image.bytes[offset + length] != 0)
        Fail(offset, std::string(what) + ": string of " + std::to_string(length) + " bytes without its NUL");
    return reinterpret_cast<const char*>(image.bytes + offset);
}

uint32_t DataReader::List(uint32_t at, const char* what) const {
    uint32_t count = U32(at, what);
    Need(static_cast<uint64_t>(at) + 4, static_cast<uint64_t>(count) * 4, what);
    return count;
}

int32_t Data_TruncateToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t Form_End(const DataImage& image) {
    if (image.size < 8 || (std::memcmp(image.bytes, "FORM", 4) != 0 && std::memcmp(image.bytes, "MROF", 4) != 0))
        throw DataFileError("the file is not a FORM container");
    uint32_t length;
    std::memcpy(&length, image.bytes + 4, 4);
    if (static_cast<uint64_t>(length) + 8 != image.size)
        throw DataFileError("the FORM length " + std::to_string(length) + " does not match the file size " +
                            std::to_string(image.size) + " less 8");
    return image.size;
}

ChunkHead Form_ReadChunkHead(const DataImage& image, uint32_t at, uint32_t end) {
    if (static_cast<uint64_t>(at) + 8 > end)
        throw DataFileError("chunk head at " + Hex(at) + " is cut off by the end of the file");
    ChunkHead head{};
    std::memcpy(head.tag, image.bytes + at, 4);
    for (int i = 0; i < 4; ++i)
        if (head.tag[i] < 0x20 || head.tag[i] > 0x7E) head.tag[i] = '?';
    head.at = at;
    head.body = at + 8;
    std::memcpy(&head.length, image.bytes + at + 4, 4);
    if (static_cast<uint64_t>(head.body) + head.length > end)
        throw DataFileError(std::string("chunk ") + head.tag + " at " + Hex(at) + " has length " +
                            std::to_string(head.length) + ", past the end of the file");
    return head;
}

std::string Form_Check(const DataImage& image) {
    try {
        Form_ForEachChunk(image, [](const ChunkHead&) {});
    } catch (const DataFileError& e) {
        return e.what();
    }
    return {};
}
