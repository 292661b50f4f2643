#include "builder/Builder.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "builder/BuildContext.h"
#include "builder/ChunkKinds.h"
#include "builder/FramePack.h"
#include "builder/SoundPlan.h"

namespace {
bool IsIdentifier(const std::string& s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    return std::all_of(s.begin(), s.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
}
}  // namespace

BuildResult Builder_Build(const GameDescription& given) {
    // Frames the builder makes itself get pages and items of their own first.
    const bool placing = std::any_of(given.sprites.begin(), given.sprites.end(),
                                     [](const SpriteDesc& s) { return !s.images.empty(); });
    GameDescription placed;
    if (placing) {
        placed = given;
        FramePack_Place(placed);
    }
    const GameDescription& description = placing ? placed : given;
    BuildContext context(description);
    context.Prepare();
    FormImage image;
    for (const ChunkKind* const* k = g_ChunkKinds; *k; ++k) {
        const auto& omit = description.omitChunks;
        if (std::find(omit.begin(), omit.end(), (*k)->tag) != omit.end()) continue;
        (*k)->write(image, context);
    }
    BuildResult result;
    result.bytes = image.Finish();
    AudioFiles_Add(context, result);
    result.codeNames = context.codeNames;
    result.codeIsScript.assign(result.codeNames.size(), false);
    for (const ScriptDesc& script : description.scripts) result.codeIsScript[context.Code(context.ScriptCode(script))] = true;
    if (!description.byteCode.empty()) {
        // DBGI: per code entry {u32 word count, {offset, position} pairs};
        // SCPT: per code entry its source text as a string record.
        FormImage debug;
        const size_t n = context.codeNames.size();
        debug.BeginChunk("DBGI");
        debug.U32(static_cast<uint32_t>(n));
        std::vector<uint32_t> slots;
        for (size_t i = 0; i < n; ++i) slots.push_back(debug.Reserve());
        for (size_t i = 0; i < n; ++i) {
            const AsmCode* code = context.byteCodeOf[i];
            if (!code) continue;
            debug.PatchHere(slots[i]);
            debug.U32(static_cast<uint32_t>(2 * code->lines.size()));
            for (const auto& [offset, position] : code->lines) {
                debug.I32(offset);
                debug.I32(position);
            }
        }
        debug.EndChunk();
        debug.BeginChunk("SCPT");
        debug.U32(static_cast<uint32_t>(n));
        slots.clear();
        for (size_t i = 0; i < n; ++i) slots.push_back(debug.Reserve());
        for (size_t i = 0; i < n; ++i) {
            const AsmCode* code = context.byteCodeOf[i];
            if (!code) continue;
            debug.PatchHere(slots[i]);
            debug.U32(static_cast<uint32_t>(code->source.size()));
            debug.Bytes(code->source.data(), code->source.size());
            debug.U8(0);
            while (debug.Here() % 4) debug.U8(0);
        }
        debug.EndChunk();
        result.debugFile = debug.Finish();
    }
    for (const auto& [kind, names] : context.names) {
        auto& list = result.resourceNames[kind];
        for (const auto& [name, index] : names) {
            if (list.size() <= static_cast<size_t>(index)) list.resize(index + 1);
            if (list[index].empty()) list[index] = name;
        }
    }
    return result;
}

namespace {
template <typename T>
void CheckNames(const std::vector<T>& list, const char* kind, std::vector<std::string>& problems) {
    std::set<std::string> seen;
    for (const T& item : list)
        if (!seen.insert(item.name).second) problems.push_back(std::string("two ") + kind + "s are named \"" + item.name + "\"");
}
}  // namespace

std::vector<std::string> Builder_Check(const GameDescription& d) {
    std::vector<std::string> problems;
    if (d.rooms.empty()) problems.push_back("the game has no rooms (\"rooms\" needs at least one)");
    if (d.general.roomOrderGiven && d.general.roomOrder.empty())
        problems.push_back("the room order is empty (leave \"roomOrder\" out to play every room in turn)");
    const uint32_t w = d.general.windowWidth, h = d.general.windowHeight;
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        problems.push_back("the window of " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels is not 1 to 16384 pixels each way");
    CheckNames(d.scripts, "script", problems);
    CheckNames(d.objects, "object", problems);
    CheckNames(d.rooms, "room", problems);
    CheckNames(d.sprites, "sprite", problems);
    CheckNames(d.backgrounds, "background", problems);
    CheckNames(d.fonts, "font", problems);
    CheckNames(d.shaders, "shader", problems);
    CheckNames(d.sounds, "sound", problems);
    CheckNames(d.audioGroups, "audio group", problems);
    return problems;
}

std::string Builder_ResourceHeader(const BuildResult& result, const std::string& source) {
    std::string out;
    out += "// Resource indices and code table of " + source + ", written by marrowen-build\n";
    out += "// together with the data file. Rebuild both; never edit one alone.\n";
    out += "#pragma once\n\n#include <cstdint>\n";
    for (const auto& [kind, names] : result.resourceNames) {
        std::string ns = "Game" + kind;
        ns[4] = static_cast<char>(ns[4] - 'a' + 'A');
        out += "\nnamespace " + ns + " {\n";
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty()) continue;
            if (IsIdentifier(names[i]))
                out += "inline constexpr int32_t " + names[i] + " = " + std::to_string(i) + ";\n";
            else
                out += "// " + std::to_string(i) + ": \"" + names[i] + "\" is not a C++ name\n";
        }
        out += "}  // namespace " + ns + "\n";
    }
    out += "\n// X(code index, routine, SCRIPT or CODE) for every entry of the code table, in\n";
    out += "// code-index order. SCRIPT routines are scripts; CODE routines are events,\n";
    out += "// room and instance creation code and global initialisers.\n";
    out += "#define GAME_CODE_TABLE(X)";
    for (size_t i = 0; i < result.codeNames.size(); ++i) {
        if (!IsIdentifier(result.codeNames[i]))
            throw BuildError("code name \"" + result.codeNames[i] + "\" is not a C++ name");
        out += " \\\n    X(" + std::to_string(i) + ", " + result.codeNames[i] +
               (result.codeIsScript[i] ? ", SCRIPT)" : ", CODE)");
    }
    out += "\n\ninline constexpr int32_t GAME_CODE_COUNT = " + std::to_string(result.codeNames.size()) + ";\n";
    return out;
}

std::string Builder_EmbedSource(const std::vector<uint8_t>& bytes, const std::string& symbol) {
    if (!IsIdentifier(symbol)) throw BuildError("\"" + symbol + "\" is not a C++ name");
    std::string out = "// A game data file as bytes, written by marrowen-build.\n#include <cstdint>\n\n";
    out += "extern const uint32_t " + symbol + "Size = " + std::to_string(bytes.size()) + ";\n";
    out += "alignas(16) extern const uint8_t " + symbol + "[] = {";
    char buf[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0) out += "\n   ";
        std::snprintf(buf, sizeof buf, " %u,", bytes[i]);
        out += buf;
    }
    out += "\n};\n";
    return out;
}

std::string Builder_DebugFilePath(const std::string& dataFile) {
    const size_t slash = dataFile.find_last_of("/\\");
    const size_t dot = dataFile.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? dataFile.substr(0, dot) : dataFile) + ".zvdebug";
}
