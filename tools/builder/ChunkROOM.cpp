// ROOM: rooms. A record of 88 bytes (92 with a layer list) points at four
// lists: backgrounds (40-byte entries), views (56), instances (40) and
// tiles (48). Every list is written, empty or not: the runtime follows
// these offsets without testing them for 0.
#include "builder/ChunkKinds.h"

namespace {
constexpr size_t ROOM_SLOTS = 8;

// Writes {count, offsets} and then the entries, each by `entry`.
template <typename T, typename F>
void WriteList(FormImage& f, const std::vector<T>& items, F entry) {
    f.U32(static_cast<uint32_t>(items.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < items.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < items.size(); ++i) {
        f.PatchHere(slots[i]);
        entry(items[i], i);
    }
}

void WriteRoom(FormImage& f, BuildContext& c, const RoomDesc& r, size_t roomIndex) {
    const std::string where = "room " + r.name;
    f.String(r.name);
    f.String(r.caption);
    f.I32(r.width);
    f.I32(r.height);
    f.I32(r.speed);
    f.U32(r.persistent);
    f.U32(r.colour);
    f.U32(r.showColour);
    f.I32(c.Code(r.creationCode));
    f.U16(static_cast<uint16_t>((r.viewsEnabled ? 1 : 0) | (r.clearViewBackgrounds ? 2 : 0) |
                                (r.clearDisplay ? 0 : 4)));
    f.U16(static_cast<uint16_t>(r.format));
    uint32_t backgrounds = f.Reserve(), views = f.Reserve(), instances = f.Reserve(), tiles = f.Reserve();
    f.U32(r.physics);
    for (int32_t w : r.physicsWords) f.I32(w);
    f.F32(r.gravityX);
    f.F32(r.gravityY);
    f.F32(r.pixelsToMetres);
    uint32_t layers = r.format >= 2 ? f.Reserve() : 0;

    std::vector<RoomBackgroundDesc> bgs = r.backgrounds;
    if (bgs.size() < ROOM_SLOTS) bgs.resize(ROOM_SLOTS);
    f.PatchHere(backgrounds);
    WriteList(f, bgs, [&](const RoomBackgroundDesc& b, size_t) {
        f.U32(b.visible);
        f.U32(b.foreground);
        f.I32(c.Resolve("background", b.background, where + " background"));
        f.I32(b.x);
        f.I32(b.y);
        f.U32(b.tileH);
        f.U32(b.tileV);
        f.I32(b.hspeed);
        f.I32(b.vspeed);
        f.U32(b.stretch);
    });

    std::vector<RoomViewDesc> vs = r.views;
    if (vs.size() < ROOM_SLOTS) vs.resize(ROOM_SLOTS);
    f.PatchHere(views);
    WriteList(f, vs, [&](const RoomViewDesc& v, size_t) {
        f.U32(v.visible);
        for (int32_t x : {v.viewX, v.viewY, v.viewW, v.viewH, v.portX, v.portY, v.portW, v.portH, v.hborder,
                          v.vborder, v.hspeed, v.vspeed})
            f.I32(x);
        f.I32(c.Resolve("object", v.follow, where + " view"));
    });

    f.PatchHere(instances);
    WriteList(f, r.instances, [&](const RoomInstanceDesc& in, size_t i) {
        f.I32(in.x);
        f.I32(in.y);
        f.I32(c.Resolve("object", in.object, where + " instance"));
        f.I32(c.instanceIds[roomIndex][i]);
        f.I32(c.Code(in.creationCode));
        f.F32(in.scaleX);
        f.F32(in.scaleY);
        f.U32(in.colour);
        f.F32(in.rotation);
        f.I32(c.Code(in.preCreateCode));
    });

    f.PatchHere(tiles);
    WriteList(f, r.tiles, [&](const RoomTileDesc& t, size_t i) {
        f.I32(t.x);
        f.I32(t.y);
        f.I32(c.Resolve("background", t.background, where + " tile"));
        for (int32_t x : {t.left, t.top, t.width, t.height, t.depth}) f.I32(x);
        f.I32(c.tileIds[roomIndex][i]);
        f.F32(t.scaleX);
        f.F32(t.scaleY);
        f.U32(t.colour);
    });

    if (layers) {
        f.PatchHere(layers);
        f.U32(0);
    }
}

void Write(FormImage& f, BuildContext& c) {
    const auto& rooms = c.desc.rooms;
    f.BeginChunk("ROOM");
    f.U32(static_cast<uint32_t>(rooms.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < rooms.size(); ++i) slots.push_back(f.Reserve());
    for (size_t i = 0; i < rooms.size(); ++i) {
        f.PatchHere(slots[i]);
        WriteRoom(f, c, rooms[i], i);
    }
    f.EndChunk();
}

void VerifyList(FormVerifier& v, const ChunkSpan& c, uint32_t field, uint32_t entryBytes, const std::string& what) {
    uint32_t list;
    std::vector<uint32_t> entries;
    if (!v.ReadU32(field, list, c, what + " list")) return;
    if (!v.List(list, c, what + " list", entries)) return;
    for (uint32_t e : entries) v.InChunk(e, entryBytes, c, what + " entry");
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> rooms;
    if (!v.List(c.body, c, "room list", rooms)) return;
    v.roomPresent.assign(rooms.size(), false);
    for (uint32_t i = 0; i < rooms.size(); ++i) {
        uint32_t at = rooms[i];
        if (at == 0) continue;
        v.roomPresent[i] = true;
        const std::string what = "room " + std::to_string(i);
        if (!v.InChunk(at, 88, c, what + " record")) continue;
        v.StringField(at, c, what + " name");
        v.StringField(at + 4, c, what + " caption");
        VerifyList(v, c, at + 40, 40, what + " background");
        VerifyList(v, c, at + 44, 56, what + " view");
        VerifyList(v, c, at + 48, 40, what + " instance");
        VerifyList(v, c, at + 52, 48, what + " tile");
        int16_t format = static_cast<int16_t>(v.data[at + 38] | v.data[at + 39] << 8);
        if (format >= 2 && v.InChunk(at + 88, 4, c, what + " layer list field")) {
            uint32_t list;
            std::vector<uint32_t> layers;
            if (v.ReadU32(at + 88, list, c, what + " layer list")) v.List(list, c, what + " layer list", layers);
        }
    }
}
}  // namespace

const ChunkKind g_ChunkROOM = {"ROOM", Write, Verify};
