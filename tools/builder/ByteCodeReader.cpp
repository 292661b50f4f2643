// Reads the byte code of a data file back into the assembler's form: the
// code entries of CODE with the names that VARI, FUNC and STRG give their
// reference sites, so that the disassembler prints names where the file
// holds reference chains. Everything is read through bounds checks; a
// damaged chain ends with a BuildError naming it.
#include <algorithm>
#include <cstring>
#include <map>

#include "builder/Builder.h"

namespace {

struct Image {
    const std::vector<uint8_t>& b;
    uint32_t U32(uint64_t at, const char* what) const {
        if (at + 4 > b.size()) throw BuildError(std::string(what) + " lies outside the file");
        uint32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    uint16_t U16(uint64_t at, const char* what) const {
        if (at + 2 > b.size()) throw BuildError(std::string(what) + " lies outside the file");
        return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
    }
    std::string Text(uint32_t offset) const {
        if (offset < 4 || offset >= b.size()) return "";
        const uint32_t length = U32(offset - 4, "a string");
        if (uint64_t(offset) + length >= b.size()) throw BuildError("a string runs past the file");
        return std::string(reinterpret_cast<const char*>(b.data() + offset), length);
    }
};

struct Chunk {
    uint32_t body = 0, length = 0;
};

struct Placed {
    size_t code;
    uint32_t start;  // file offset of its bytes
};

}  // namespace

AsmProgram Builder_ReadByteCode(const std::vector<uint8_t>& bytes) {
    const Image f{bytes};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "FORM", 4) != 0) throw BuildError("not a FORM file");
    std::map<std::string, Chunk> chunks;
    for (uint64_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = f.U32(at + 4, "a chunk length");
        if (at + 8 + length > bytes.size()) throw BuildError("a chunk runs past the file");
        chunks[std::string(reinterpret_cast<const char*>(bytes.data() + at), 4)] = Chunk{uint32_t(at + 8), length};
        at += 8ull + length;
    }
    AsmProgram program;
    const Chunk code = chunks["CODE"];
    if (code.length == 0) return program;
    const uint32_t format = chunks["GEN8"].length ? bytes[chunks["GEN8"].body + 1] : 16;
    if (format < 15) throw BuildError("byte code of format versions below 15 is not read here");

    std::vector<Placed> placed;
    const uint32_t count = f.U32(code.body, "the code list");
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t e = f.U32(code.body + 4 + 4ull * i, "a code entry");
        AsmCode c;
        c.name = f.Text(f.U32(e, "a code name"));
        const uint32_t length = f.U32(e + 4, "a code length");
        c.locals = f.U16(e + 8, "a local count");
        const uint16_t word = f.U16(e + 10, "an argument word");
        c.arguments = word & 0x1FFF;
        c.flags = word >> 13;
        const int64_t start = int64_t(e) + 12 + static_cast<int32_t>(f.U32(e + 12, "a code position"));
        if (start < code.body || start + length > code.body + code.length) throw BuildError("byte code of " + c.name + " outside its chunk");
        c.bytes.assign(bytes.begin() + start, bytes.begin() + start + length);
        placed.push_back(Placed{program.codes.size(), uint32_t(start)});
        program.codes.push_back(std::move(c));
    }
    // The code whose bytes hold a file offset, and the offset inside it.
    auto locate = [&](uint32_t at, size_t* index, uint32_t* offset) {
        for (const Placed& p : placed) {
            const AsmCode& c = program.codes[p.code];
            if (at >= p.start && at + 8 <= p.start + c.bytes.size()) {
                *index = p.code;
                *offset = at - p.start;
                return true;
            }
        }
        return false;
    };
    auto clearOperand = [&](size_t index, uint32_t offset, uint32_t keep) {
        uint8_t* w = program.codes[index].bytes.data() + offset + 4;
        uint32_t v;
        std::memcpy(&v, w, 4);
        v &= keep;
        std::memcpy(w, &v, 4);
    };

    const Chunk vari = chunks["VARI"];
    if (vari.length >= 32) {
        std::map<int32_t, std::string> instances, globals;
        for (uint32_t at = vari.body + 12; at + 20 <= vari.body + vari.length; at += 20) {
            const uint32_t nameAt = f.U32(at, "a variable name");
            if (nameAt == 0) break;
            const std::string name = f.Text(nameAt);
            const int32_t scope = static_cast<int32_t>(f.U32(at + 4, "a variable scope"));
            const int32_t id = static_cast<int32_t>(f.U32(at + 8, "a variable id"));
            const AsmVariableKind kind = scope == -1   ? AsmVariableKind::Instance
                                         : scope == -5 ? AsmVariableKind::Global
                                         : scope == -7 ? AsmVariableKind::Local
                                                       : AsmVariableKind::Builtin;
            if (kind == AsmVariableKind::Instance) instances[id] = name;
            if (kind == AsmVariableKind::Global) globals[id] = name;
            uint32_t ref = f.U32(at + 16, "a first reference");
            const uint32_t n = f.U32(at + 12, "a reference count");
            for (uint32_t k = 0; k < n; ++k) {
                size_t index;
                uint32_t offset;
                if (!locate(ref, &index, &offset)) throw BuildError("the references to " + name + " leave the byte code");
                const uint32_t word = f.U32(ref + 4, "a reference");
                program.codes[index].variables.push_back(AsmVariableRef{offset, name, kind});
                clearOperand(index, offset, 0xF0000000u);
                const int32_t distance = static_cast<int32_t>((word & 0x0FFFFFFFu) ^ 0x08000000u) - 0x08000000;
                ref = static_cast<uint32_t>(int64_t(ref) + distance);
            }
        }
        for (const auto& [id, name] : instances) program.instanceVariables.push_back(name);
        for (const auto& [id, name] : globals) program.globalVariables.push_back(name);
    }
    const Chunk func = chunks["FUNC"];
    if (func.length >= 4) {
        const uint32_t n = f.U32(func.body, "the function count");
        uint32_t at = func.body + 4;
        for (uint32_t i = 0; i < n; ++i, at += 12) {
            const std::string name = f.Text(f.U32(at, "a function name"));
            uint32_t ref = f.U32(at + 8, "a first call");
            const uint32_t calls = f.U32(at + 4, "a call count");
            for (uint32_t k = 0; k < calls; ++k) {
                size_t index;
                uint32_t offset;
                if (!locate(ref, &index, &offset)) throw BuildError("the calls of " + name + " leave the byte code");
                const int32_t distance = static_cast<int32_t>(f.U32(ref + 4, "a call"));
                program.codes[index].functions.push_back(AsmFunctionRef{offset, name});
                clearOperand(index, offset, 0);
                ref = static_cast<uint32_t>(int64_t(ref) + distance);
            }
        }
        // The local names of each code.
        if (at + 4 <= func.body + func.length) {
            const uint32_t tables = f.U32(at, "the local tables");
            at += 4;
            for (uint32_t t = 0; t < tables; ++t) {
                const uint32_t names = f.U32(at, "a local count");
                const std::string owner = f.Text(f.U32(at + 4, "a code name"));
                std::vector<std::string> list(names);
                for (uint32_t k = 0; k < names; ++k) {
                    const uint32_t index = f.U32(at + 8 + 8ull * k, "a local index");
                    if (index < names) list[index] = f.Text(f.U32(at + 12 + 8ull * k, "a local name"));
                }
                for (AsmCode& c : program.codes)
                    if (c.name == owner) c.localNames = list;
                at += 8 + 8 * names;
            }
        }
    }
    // String pushes: their index names a record of the string table.
    const Chunk strg = chunks["STRG"];
    const uint32_t strings = strg.length >= 4 ? f.U32(strg.body, "the string list") : 0;
    for (AsmCode& c : program.codes) {
        for (uint32_t at = 0; at + 4 <= c.bytes.size();) {
            uint32_t w;
            std::memcpy(&w, c.bytes.data() + at, 4);
            static constexpr int32_t IMMEDIATE[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
            const int32_t size = 4 + ((w & 0x40000000u) ? IMMEDIATE[(w >> 16) & 0xF] : 0);
            if (at + size > c.bytes.size()) break;
            if ((w >> 24) == 0xC0 && ((w >> 16) & 0xF) == 6) {
                uint32_t index;
                std::memcpy(&index, c.bytes.data() + at + 4, 4);
                if (index < strings) {
                    const uint32_t record = f.U32(strg.body + 4 + 4ull * index, "a string record");
                    c.strings.push_back(AsmStringRef{at, f.Text(record + 4)});
                    std::memset(c.bytes.data() + at + 4, 0, 4);
                }
            }
            at += static_cast<uint32_t>(size);
        }
    }
    return program;
}
