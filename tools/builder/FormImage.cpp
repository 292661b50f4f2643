#include "builder/FormImage.h"

#include <algorithm>
#include <cstring>

FormImage::FormImage() {
    Bytes("FORM", 4);
    Reserve();
}

void FormImage::U16(uint16_t v) {
    U8(v & 0xFF);
    U8(v >> 8);
}

void FormImage::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
}

void FormImage::U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

void FormImage::F32(float v) {
    uint32_t w;
    std::memcpy(&w, &v, 4);
    U32(w);
}

void FormImage::Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
}

void FormImage::Patch(uint32_t at, uint32_t value) {
    if (at + 4 > bytes.size()) throw BuildError("internal: patch outside the image");
    for (int i = 0; i < 4; ++i) bytes[at + i] = (value >> (8 * i)) & 0xFF;
}

void FormImage::String(const std::string& text) {
    if (text.find('\0') != std::string::npos) throw BuildError("a string holds a NUL byte: " + text);
    auto it = stringText.find(text);
    if (it != stringText.end() && it->second != 0) {
        U32(it->second);
        return;
    }
    if (it == stringText.end()) {
        stringText.emplace(text, 0);
        stringOrder.push_back(text);
    }
    stringFixups.push_back({Reserve(), text});
}

uint32_t FormImage::StringIndex(const std::string& text) {
    if (text.find('\0') != std::string::npos) throw BuildError("a string holds a NUL byte: " + text);
    auto it = stringText.find(text);
    if (it == stringText.end()) {
        stringText.emplace(text, 0);
        stringOrder.push_back(text);
    } else if (it->second != 0) {
        throw BuildError("the string \"" + text + "\" is referenced after the string table was written");
    }
    return static_cast<uint32_t>(std::find(stringOrder.begin(), stringOrder.end(), text) - stringOrder.begin());
}

void FormImage::BeginChunk(const char tag[4]) {
    if (inChunk) throw BuildError("internal: chunk opened inside a chunk");
    Bytes(tag, 4);
    chunkStart = Reserve();
    inChunk = true;
}

void FormImage::EndChunk() {
    Patch(chunkStart, Here() - chunkStart - 4);
    inChunk = false;
}

std::vector<uint32_t> FormImage::PlaceStrings() {
    std::vector<uint32_t> records;
    for (const std::string& text : stringOrder) {
        uint32_t& placed = stringText[text];
        if (placed != 0) continue;
        records.push_back(Here());
        U32(static_cast<uint32_t>(text.size()));
        placed = Here();
        Bytes(text.data(), text.size());
        U8(0);
    }
    for (const Fixup& f : stringFixups) Patch(f.at, stringText[f.text]);
    stringFixups.clear();
    return records;
}

size_t FormImage::PendingStrings() const {
    size_t n = 0;
    for (const auto& [text, placed] : stringText)
        if (placed == 0) ++n;
    return n;
}

std::vector<uint8_t> FormImage::Finish() {
    if (inChunk) throw BuildError("internal: unfinished chunk");
    if (!stringFixups.empty())
        throw BuildError("the string \"" + stringFixups.front().text +
                         "\" is referenced after the string table was written");
    Patch(4, Here() - 8);
    return bytes;
}
