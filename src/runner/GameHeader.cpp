#include "runner/GameHeader.h"

#include <cstring>

#include "runner/ChunkDispatch.h"

GameHeader g_GameHeader;
bool g_GameHeaderRead = false;

uint32_t Header_RoomCountOffset(uint32_t format) {
    if (format < 8) return 36;
    if (format < 10) return 100;
    if (format == 10) return 104;
    if (format == 11) return 112;
    if (format == 12) return 120;
    if (format == 13) return 124;
    return 128;
}

GameHeader Header_Parse(const ChunkBody& chunk) {
    const DataReader r = chunk.Reader();
    const uint32_t body = chunk.body;
    GameHeader h;
    h.body = body;
    h.debuggerDisabled = r.U8(body, "debugger flag");
    h.formatVersion = r.U8(body + 1, "format version");
    h.fileName = r.StringField(body + 4, "file name");
    h.configName = r.StringField(body + 8, "configuration name");
    h.lastInstanceId = r.I32(body + 12, "last instance id");
    h.lastTileId = r.I32(body + 16, "last tile id");
    h.gameId = r.U32(body + 20, "game id");
    r.Need(body + 24, 16, "game GUID");
    std::memcpy(h.guid, r.Ptr(body + 24), 16);
    const uint32_t f = h.formatVersion;
    // Below format 8 the room order lies where the project name and the
    // versions would be: those fields do not exist there.
    if (f >= 8) {
        h.projectName = r.StringField(body + 40, "project name");
        h.majorVersion = r.U32(body + 44, "major version");
        h.minorVersion = r.U32(body + 48, "minor version");
        h.releaseVersion = r.U32(body + 52, "release version");
        h.buildVersion = r.U32(body + 56, "build version");
        h.hasWindow = true;
        h.windowWidth = r.U32(body + 60, "window width");
        h.windowHeight = r.U32(body + 64, "window height");
        h.infoFlags = r.U32(body + 68, "info flags");
        h.timestamp = r.U64(body + 92, "time stamp");
    }
    if (f >= 10) h.displayName = r.StringField(body + 100, "display name");
    if (f >= 11) h.targetPlatforms = r.U64(body + 104, "target platforms");
    if (f >= 12) h.functionClasses = r.U64(body + 112, "function classes");
    if (f >= 13) h.steamAppId = r.I32(body + 120, "Steam application id");
    if (f >= 14) h.debuggerPort = r.U32(body + 124, "debugger port");
    h.roomOrderAt = body + Header_RoomCountOffset(f);
    h.roomCount = r.List(h.roomOrderAt, "room order");
    if (f >= 14 && h.Version2()) {
        const uint32_t after = h.roomOrderAt + 4 + 4 * h.roomCount + 40;
        h.hasGameSpeed = true;
        h.gameSpeed = r.F32(after, "game speed");
        r.Need(after + 4, 20, "usage-report fields");
        h.usageReportAt = after + 4;
    }
    return h;
}

int32_t GameHeader::RoomOrderEntry(const DataImage& image, uint32_t i) const {
    return DataReader(image, "GEN8").I32(roomOrderAt + 4 + 4 * i, "room order");
}
