// ROOM: rooms. A record of 88 bytes (92 with a layer list) points at four
// lists: backgrounds (40-byte entries), views (56), instances (40) and
// tiles (48). Every list is written, empty or not: the runtime follows
// these offsets without testing them for 0.
//
// From room format 2 the record also points at a list of layer records: a
// 36-byte head (name, id, type, depth, offset, speeds, visibility) followed
// by the data of its type: a background (40 bytes), a list of instance
// ids, two lists of tile (48-byte) and sprite (44-byte) records, or a tile
// set, a size in cells and the cells.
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

void WriteLayer(FormImage& f, BuildContext& c, const RoomDesc& r, const LayerDesc& l, int32_t id, size_t roomIndex) {
    const std::string where = "room " + r.name + " layer " + l.name;
    f.String(l.name);
    f.I32(id);
    f.U32(l.type);
    f.I32(l.depth);
    f.F32(l.x);
    f.F32(l.y);
    f.F32(l.hspeed);
    f.F32(l.vspeed);
    f.U32(l.visible);
    switch (l.type) {
        case LAYER_BACKGROUND: {
            const LayerBackgroundDesc& b = l.background;
            f.U32(b.visible);
            f.U32(b.foreground);
            f.I32(c.Resolve("sprite", b.sprite, where));
            f.U32(b.tileH);
            f.U32(b.tileV);
            f.U32(b.stretch);
            f.U32(b.colour);
            f.F32(b.imageIndex);
            f.F32(b.imageSpeed);
            f.I32(b.speedType);
            break;
        }
        case LAYER_INSTANCES:
            f.U32(static_cast<uint32_t>(l.instances.size()));
            for (int32_t i : l.instances) {
                if (i < 0 || static_cast<size_t>(i) >= r.instances.size())
                    throw BuildError(where + " names instance " + std::to_string(i) + ", which the room does not have");
                f.I32(c.instanceIds[roomIndex][static_cast<size_t>(i)]);
            }
            break;
        case LAYER_ASSETS: {
            uint32_t tiles = f.Reserve(), sprites = f.Reserve();
            f.PatchHere(tiles);
            WriteList(f, l.tiles, [&](const LayerTileDesc& t, size_t) {
                f.I32(t.x);
                f.I32(t.y);
                f.I32(c.Resolve("sprite", t.sprite, where + " tile"));
                for (int32_t x : {t.left, t.top, t.width, t.height, l.depth, 0}) f.I32(x);
                f.F32(t.scaleX);
                f.F32(t.scaleY);
                f.U32(t.colour);
            });
            f.PatchHere(sprites);
            WriteList(f, l.sprites, [&](const LayerSpriteDesc& s, size_t) {
                f.String(s.name);
                f.I32(c.Resolve("sprite", s.sprite, where + " sprite"));
                f.I32(s.x);
                f.I32(s.y);
                f.F32(s.scaleX);
                f.F32(s.scaleY);
                f.U32(s.colour);
                f.F32(s.imageSpeed);
                f.I32(s.speedType);
                f.F32(s.imageIndex);
                f.F32(s.rotation);
            });
            break;
        }
        case LAYER_TILES: {
            if (l.width < 0 || l.height < 0) throw BuildError(where + " has a negative size");
            const size_t n = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
            if (l.cells.size() > n) throw BuildError(where + " has more cells than its size");
            f.I32(c.Resolve("background", l.tileSet, where));
            f.I32(l.width);
            f.I32(l.height);
            for (size_t i = 0; i < n; ++i) f.U32(i < l.cells.size() ? l.cells[i] : 0);
            break;
        }
        default: break;
    }
}

void WriteLayers(FormImage& f, BuildContext& c, const RoomDesc& r, size_t roomIndex) {
    std::vector<int32_t> ids;
    int32_t next = 1;
    for (const LayerDesc& l : r.layers)
        if (l.id >= next) next = l.id + 1;
    for (const LayerDesc& l : r.layers) ids.push_back(l.id >= 0 ? l.id : next++);
    WriteList(f, r.layers, [&](const LayerDesc& l, size_t i) { WriteLayer(f, c, r, l, ids[i], roomIndex); });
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
        WriteLayers(f, c, r, roomIndex);
    } else if (!r.layers.empty()) {
        throw BuildError(where + " has layers but a format below 2");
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

void VerifyLayer(FormVerifier& v, const ChunkSpan& c, uint32_t at, const std::string& what) {
    if (!v.InChunk(at, 36, c, what + " record")) return;
    v.StringField(at, c, what + " name");
    uint32_t type;
    v.ReadU32(at + 8, type, c, what + " type");
    const uint32_t data = at + 36;
    std::vector<uint32_t> entries;
    switch (type) {
        case 1: v.InChunk(data, 40, c, what + " background"); break;
        case 2: v.List(data, c, what + " instances", entries); break;
        case 3:
            VerifyList(v, c, data, 48, what + " tile");
            if (v.InChunk(data + 4, 4, c, what + " sprite list field")) {
                uint32_t list;
                if (v.ReadU32(data + 4, list, c, what + " sprite list") && v.List(list, c, what + " sprite list", entries))
                    for (uint32_t s : entries)
                        if (v.InChunk(s, 44, c, what + " sprite")) v.StringField(s, c, what + " sprite name");
            }
            break;
        case 4: {
            int32_t w = 0, h = 0;
            if (v.ReadI32(data + 4, w, c, what + " width") && v.ReadI32(data + 8, h, c, what + " height")) {
                if (w < 0 || h < 0)
                    v.Problem(c, data + 4, what + " has a negative size");
                else
                    v.InChunk(data + 12ull, static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4, c, what + " cells");
            }
            break;
        }
        default: break;
    }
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
            if (v.ReadU32(at + 88, list, c, what + " layer list") && v.List(list, c, what + " layer list", layers))
                for (uint32_t l : layers) VerifyLayer(v, c, l, what + " layer");
        }
    }
}
}  // namespace

const ChunkKind g_ChunkROOM = {"ROOM", Write, Verify};
