#include "builder/BuildContext.h"

#include <set>

namespace {
constexpr int64_t FIRST_INSTANCE_ID = 100000;
constexpr int64_t FIRST_TILE_ID = 10000000;

// Hands out ids: given ones are kept, the others count up from the highest
// id seen so far. Returns the highest id used (or start - 1 when none).
int64_t AssignIds(std::vector<std::vector<int32_t>>& out, const std::vector<std::vector<int64_t>>& given,
                  int64_t start, const char* what) {
    std::set<int64_t> used;
    int64_t next = start;
    int64_t highest = start - 1;
    out.clear();
    for (const auto& list : given) {
        out.emplace_back();
        for (int64_t id : list) {
            if (id < 0) id = next;
            if (id > INT32_MAX) throw BuildError(std::string(what) + " id above 2147483647");
            if (!used.insert(id).second)
                throw BuildError(std::string("two ") + what + "s share the id " + std::to_string(id));
            out.back().push_back(static_cast<int32_t>(id));
            if (id >= next) next = id + 1;
            if (id > highest) highest = id;
        }
    }
    return highest;
}
}  // namespace

void BuildContext::AddName(const char* kind, const std::string& name, int32_t index) {
    if (name.empty()) throw BuildError(std::string("a ") + kind + " without a name (index " +
                                       std::to_string(index) + ")");
    // The first of two equal names wins lookups by name, as in the runtime's
    // lowest-index searches; the runtime itself keeps both.
    names[kind].emplace(name, index);
}

void BuildContext::AddCode(const std::string& name) {
    if (name.empty() || codeIndex.count(name)) return;
    codeIndex.emplace(name, static_cast<int32_t>(codeNames.size()));
    codeNames.push_back(name);
}

std::string BuildContext::ScriptCode(const ScriptDesc& s) const {
    return s.code.empty() ? "tsl_Script_" + s.name : s.code;
}

std::string BuildContext::EventCode(const ObjectDesc& o, const EventDesc& e) const {
    if (!e.code.empty()) return e.code;
    int32_t sub = e.subtype;
    if (e.type == 4 && (!e.collisionObject.name.empty() || e.collisionObject.index >= 0))
        sub = Resolve("object", e.collisionObject, "collision event of object " + o.name);
    return "tsl_Object_" + o.name + "_" + Event_KindName(e.type) + "_" + std::to_string(sub);
}

std::string BuildContext::MomentCode(const TimelineDesc& t, const MomentDesc& m) const {
    if (!m.event) return "";
    return m.code.empty() ? "tsl_Timeline_" + t.name + "_" + std::to_string(m.time) : m.code;
}

void BuildContext::Prepare() {
    for (size_t i = 0; i < desc.scripts.size(); ++i)
        AddName("script", desc.scripts[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.objects.size(); ++i)
        AddName("object", desc.objects[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.rooms.size(); ++i) AddName("room", desc.rooms[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.sprites.size(); ++i)
        AddName("sprite", desc.sprites[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.backgrounds.size(); ++i)
        AddName("background", desc.backgrounds[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.fonts.size(); ++i) AddName("font", desc.fonts[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.shaders.size(); ++i)
        AddName("shader", desc.shaders[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.paths.size(); ++i) AddName("path", desc.paths[i].name, static_cast<int32_t>(i));
    for (size_t i = 0; i < desc.timelines.size(); ++i)
        AddName("timeline", desc.timelines[i].name, static_cast<int32_t>(i));
    PrepareSounds();

    // The code table: scripts, global initialisers, object events in object
    // and list order, timeline moments, then room and instance code, each
    // name once.
    for (const ScriptDesc& s : desc.scripts) AddCode(ScriptCode(s));
    for (const std::string& g : desc.globals) AddCode(g);
    for (const ObjectDesc& o : desc.objects)
        for (const EventDesc& e : o.events) {
            if (e.type < 0 || e.type > 14)
                throw BuildError("object " + o.name + ": event kind " + std::to_string(e.type) + " is not 0..14");
            AddCode(EventCode(o, e));
        }
    for (const TimelineDesc& t : desc.timelines)
        for (const MomentDesc& m : t.moments) AddCode(MomentCode(t, m));
    for (const RoomDesc& r : desc.rooms) {
        AddCode(r.creationCode);
        for (const RoomInstanceDesc& in : r.instances) {
            AddCode(in.preCreateCode);
            AddCode(in.creationCode);
        }
    }

    // Byte code: every assembled code binds to the code name it is called
    // by; one that no resource names is appended to the code table.
    if (!desc.byteCode.empty()) {
        try {
            program = Asm_Assemble(desc.byteCode);
        } catch (const AsmError& e) {
            throw BuildError(std::string("byte code, ") + e.what());
        }
        std::map<std::string, const AsmCode*> byName;
        for (const AsmCode& code : program.codes) {
            if (!byName.emplace(code.name, &code).second) throw BuildError("byte code: two codes named " + code.name);
            AddCode(code.name);
        }
        byteCodeOf.assign(codeNames.size(), nullptr);
        for (size_t i = 0; i < codeNames.size(); ++i) {
            auto it = byName.find(codeNames[i]);
            if (it != byName.end()) byteCodeOf[i] = it->second;
        }
        byteCodeAt.assign(codeNames.size(), 0);
    }

    std::vector<std::vector<int64_t>> given;
    for (const RoomDesc& r : desc.rooms) {
        given.emplace_back();
        for (const RoomInstanceDesc& in : r.instances) given.back().push_back(in.id);
    }
    int64_t highest = AssignIds(instanceIds, given, FIRST_INSTANCE_ID, "instance");
    lastInstanceId = desc.general.lastInstanceId >= 0 ? desc.general.lastInstanceId
                                                      : std::max(highest + 1, FIRST_INSTANCE_ID);
    given.clear();
    for (const RoomDesc& r : desc.rooms) {
        given.emplace_back();
        for (const RoomTileDesc& t : r.tiles) given.back().push_back(t.id);
    }
    highest = AssignIds(tileIds, given, FIRST_TILE_ID, "tile");
    lastTileId = desc.general.lastTileId >= 0 ? desc.general.lastTileId : std::max(highest + 1, FIRST_TILE_ID);
}

int32_t BuildContext::Resolve(const char* kind, const ResourceRef& ref, const std::string& where) const {
    if (ref.name.empty()) return ref.index;
    auto k = names.find(kind);
    if (k != names.end()) {
        auto it = k->second.find(ref.name);
        if (it != k->second.end()) return it->second;
    }
    throw BuildError(where + ": no " + kind + " named \"" + ref.name + "\"");
}

int32_t BuildContext::Code(const std::string& name) const {
    if (name.empty()) return -1;
    auto it = codeIndex.find(name);
    if (it == codeIndex.end()) throw BuildError("internal: code " + name + " was not numbered");
    return it->second;
}

void BuildContext::ItemField(FormImage& f, int32_t item, const std::string& where) {
    if (item < 0) {
        f.U32(0);
        return;
    }
    if (static_cast<size_t>(item) >= desc.pageItems.size())
        throw BuildError(where + " names texture-page item " + std::to_string(item) + " of " +
                         std::to_string(desc.pageItems.size()));
    itemFields.emplace_back(f.Reserve(), item);
}

void BuildContext::PlaceItems(FormImage& f, const std::vector<uint32_t>& itemOffsets) {
    for (const auto& [slot, item] : itemFields) f.Patch(slot, itemOffsets[static_cast<size_t>(item)]);
}
