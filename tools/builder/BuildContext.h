// What the chunk writers share while one file is built: resource names by
// kind, the code table, and the instance and tile ids handed out. Everything
// here is decided by `BuildContext::Prepare` before the first chunk is
// written, so no writer depends on the order in which the others run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "asm/Assembler.h"
#include "builder/FormImage.h"
#include "builder/GameDescription.h"

struct BuildContext {
    explicit BuildContext(const GameDescription& d) : desc(d) {}

    // Registers names, numbers the code table and hands out ids.
    void Prepare();

    // The index of a resource of a kind ("object", "room", "script", ...).
    // Named references that do not resolve raise a BuildError naming `where`.
    int32_t Resolve(const char* kind, const ResourceRef& ref, const std::string& where) const;
    // The code index of a code name; -1 for the empty name.
    int32_t Code(const std::string& name) const;

    // Writes a u32 field holding the file offset of texture-page item
    // `item` (0 for -1), patched when TPAG places the items.
    void ItemField(FormImage& f, int32_t item, const std::string& where);
    // Called by the TPAG writer with every item's offset.
    void PlaceItems(FormImage& f, const std::vector<uint32_t>& itemOffsets);

    std::string ScriptCode(const ScriptDesc& s) const;
    std::string EventCode(const ObjectDesc& o, const EventDesc& e) const;
    std::string MomentCode(const TimelineDesc& t, const MomentDesc& m) const;

    const GameDescription& desc;
    std::map<std::string, std::map<std::string, int32_t>> names;  // kind -> name -> index
    std::vector<std::string> codeNames;                            // by code index
    std::map<std::string, int32_t> codeIndex;
    std::vector<std::vector<int32_t>> instanceIds;  // [room][instance]
    std::vector<std::vector<int32_t>> tileIds;      // [room][tile]
    int64_t lastInstanceId = 100000;
    int64_t lastTileId = 10000000;
    std::vector<std::pair<uint32_t, int32_t>> itemFields;  // slot, item

    // Sounds as written: the kind, group and AUDO index of each, and per
    // audio group the sounds of its AUDO chunk in entry order.
    struct SoundPlan {
        int32_t kind = 0;
        int32_t group = 0;
        int32_t audioIndex = -1;  // -1: streamed from its own file
        std::string extension, fileName;
    };
    std::vector<SoundPlan> sounds;
    std::vector<std::string> audioGroupNames;
    std::vector<std::vector<size_t>> groupEntries;  // [group] -> sound indices
    // The byte code: the assembled program, each code index's code (null
    // without byte code) and where CODE placed its bytes in the file.
    AsmProgram program;
    std::vector<const AsmCode*> byteCodeOf;
    std::vector<uint32_t> byteCodeAt;

private:
    void PrepareSounds();
    void AddName(const char* kind, const std::string& name, int32_t index);
    void AddCode(const std::string& name);
};
