// The bytes of a FORM file while it is being written.
//
// Everything a reader follows is an offset from the start of the file, and
// most of those point forward (a list written before its entries, a string
// field written long before the string table). The image therefore hands
// out placeholders that are patched once the target is known: plain u32
// slots (`Reserve`, `Patch`) and string fields, which all resolve when the
// string table is written. A string field holds the offset of the first text
// byte, never of the length word in front of it.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Raised for anything that stops a build: bad description, unknown name.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FormImage {
public:
    // Starts the container: "FORM" and its length, filled by `Finish`.
    FormImage();

    uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v);
    void F32(float v);
    void Bytes(const void* data, size_t n);
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }

    // A u32 slot to be filled later; returns its position.
    uint32_t Reserve() {
        uint32_t at = Here();
        U32(0);
        return at;
    }
    void Patch(uint32_t at, uint32_t value);
    // Patches the slot with the current position (a forward offset).
    void PatchHere(uint32_t at) { Patch(at, Here()); }

    // A string field; resolved by `PlaceStrings`.
    void String(const std::string& text);

    // Opens a chunk {tag, u32 body length}; `EndChunk` fills the length.
    void BeginChunk(const char tag[4]);
    void EndChunk();

    // Writes every string referenced so far as {u32 length, bytes, 0} in
    // first-use order and patches every string field. Returns the offsets of
    // the records (the length words), for the string table's list. Strings
    // referenced after this raise a BuildError when the image is finished.
    std::vector<uint32_t> PlaceStrings();
    // The index a text takes in the string table's list (it is written
    // with the others); the byte code's string pushes name strings by it.
    uint32_t StringIndex(const std::string& text);
    // How many records `PlaceStrings` would write now.
    size_t PendingStrings() const;

    // Closes the FORM container and returns the bytes.
    std::vector<uint8_t> Finish();

    std::vector<uint8_t> bytes;

private:
    struct Fixup {
        uint32_t at;
        std::string text;
    };
    std::vector<Fixup> stringFixups;
    std::vector<std::string> stringOrder;
    std::map<std::string, uint32_t> stringText;  // text -> offset of its first byte
    uint32_t chunkStart = 0;
    bool inChunk = false;
};
