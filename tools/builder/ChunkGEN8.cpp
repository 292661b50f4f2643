// GEN8: the general header. Which fields exist depends on the format
// version (byte 1); each version puts the room order right after its last
// field, and format 14 and above in a version-2 project add the game speed
// and the usage-report fields after the order.
#include "builder/ChunkKinds.h"

namespace {
// Where the room count lies for a format version.
uint32_t RoomCountOffset(uint32_t format) {
    if (format < 8) return 36;
    if (format < 10) return 100;
    if (format == 10) return 104;
    if (format == 11) return 112;
    if (format == 12) return 120;
    if (format == 13) return 124;
    return 128;
}

void Write(FormImage& f, BuildContext& c) {
    const GeneralDesc& g = c.desc.general;
    f.BeginChunk("GEN8");
    const uint32_t start = f.Here();
    const uint32_t countAt = RoomCountOffset(g.formatVersion);
    f.U8(g.debuggerDisabled);
    f.U8(g.formatVersion);
    f.U16(0);
    f.String(g.fileName);
    f.String(g.configName);
    f.U32(static_cast<uint32_t>(c.lastInstanceId));
    f.U32(static_cast<uint32_t>(c.lastTileId));
    f.U32(g.gameId);
    f.Bytes(g.guid.data(), countAt < 40 ? countAt - 24 : 16);
    if (countAt >= 40) {
        f.String(g.projectName);
        f.U32(g.majorVersion);
        f.U32(g.minorVersion);
        f.U32(g.releaseVersion);
        f.U32(g.buildVersion);
    }
    if (g.formatVersion >= 8) {
        f.U32(g.windowWidth);
        f.U32(g.windowHeight);
        f.U32(g.infoFlags);
        f.Zeros(20);
        f.U64(g.timestamp);
    }
    if (g.formatVersion >= 10) f.String(g.displayName.empty() ? g.projectName : g.displayName);
    if (g.formatVersion >= 11) f.U64(g.targetPlatforms);
    if (g.formatVersion >= 12) f.U64(g.functionClasses);
    if (g.formatVersion >= 13) f.I32(g.steamAppId);
    if (g.formatVersion >= 14) f.U32(g.debuggerPort);
    if (f.Here() - start != countAt) throw BuildError("internal: GEN8 room count misplaced");

    std::vector<int32_t> order;
    if (g.roomOrderGiven)
        for (const ResourceRef& r : g.roomOrder) order.push_back(c.Resolve("room", r, "room order"));
    else
        for (size_t i = 0; i < c.desc.rooms.size(); ++i) order.push_back(static_cast<int32_t>(i));
    f.U32(static_cast<uint32_t>(order.size()));
    for (int32_t r : order) f.I32(r);

    if (g.formatVersion >= 14 && g.majorVersion >= 2) {
        f.Zeros(40);
        f.F32(g.gameSpeed);
        f.U32(g.usageReportSwitch);
        f.Bytes(g.usageReportId.data(), 16);
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    if (!v.InChunk(c.body, 4, c, "header version bytes")) return;
    v.headerSeen = true;
    v.formatVersion = v.data[c.body + 1];
    if (v.formatVersion == 0) v.Problem(c, c.body + 1, "format version 0 (the runtime refuses the file)");
    v.StringField(c.body + 4, c, "file name");
    v.StringField(c.body + 8, c, "configuration name");
    uint32_t countAt = RoomCountOffset(v.formatVersion);
    if (countAt >= 40) {
        v.StringField(c.body + 40, c, "project name");
        v.ReadU32(c.body + 44, v.majorVersion, c, "major version");
    }
    if (v.formatVersion >= 8) {
        v.ReadU32(c.body + 60, v.windowWidth, c, "window width");
        v.ReadU32(c.body + 64, v.windowHeight, c, "window height");
    }
    if (v.formatVersion >= 10) v.StringField(c.body + 100, c, "display name");
    uint32_t count;
    if (!v.ReadU32(c.body + countAt, count, c, "room order count")) return;
    if (!v.InChunk(static_cast<uint64_t>(c.body) + countAt + 4, static_cast<uint64_t>(count) * 4, c, "room order"))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t room;
        v.ReadI32(c.body + countAt + 4 + 4 * i, room, c, "room order entry");
        v.roomOrder.push_back(room);
    }
    if (v.formatVersion >= 14 && v.majorVersion >= 2)
        v.InChunk(static_cast<uint64_t>(c.body) + countAt + 4 + count * 4ull, 40 + 4 + 4 + 16, c,
                  "game speed and usage-report fields");
}
}  // namespace

const ChunkKind g_ChunkGEN8 = {"GEN8", Write, Verify};
