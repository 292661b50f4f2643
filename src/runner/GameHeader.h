// The general header of the data file (GEN8): what the game is called, the
// id counters, the window, the info flags and the room order. Which fields
// exist depends on the format version (byte 1); both passes over the file
// (the start-up pre-pass and the chunk dispatcher) parse it with
// `Header_Parse` and apply what each needs.
#pragma once

#include <cstdint>

#include "runner/DataFile.h"

constexpr uint32_t INFO_FULLSCREEN = 0x1;
constexpr uint32_t INFO_SYNC = 0x2;
constexpr uint32_t INFO_SOFTWARE_VERTEX = 0x4;
constexpr uint32_t INFO_INTERPOLATE = 0x8;
constexpr uint32_t INFO_KEEP_ASPECT = 0x10;
constexpr uint32_t INFO_SHOW_CURSOR = 0x20;
constexpr uint32_t INFO_SIZEABLE = 0x40;
constexpr uint32_t INFO_STEAM = 0x1000;
constexpr uint32_t INFO_APPDATA_SAVE = 0x2000;
constexpr uint32_t INFO_BORDERLESS = 0x4000;
constexpr uint32_t INFO_OBJECT_MODEL = 0x8000;

struct GameHeader {
    uint32_t body = 0;  // offset of the record in the data file
    uint8_t debuggerDisabled = 1;
    uint8_t formatVersion = 0;
    const char* fileName = nullptr;  // texts point into the data file
    const char* configName = nullptr;
    int32_t lastInstanceId = 100000;
    int32_t lastTileId = 10000000;
    uint32_t gameId = 0;
    uint8_t guid[16] = {};
    const char* projectName = nullptr;
    uint32_t majorVersion = 0, minorVersion = 0, releaseVersion = 0, buildVersion = 0;
    bool hasWindow = false;  // format 8 and above
    uint32_t windowWidth = 0, windowHeight = 0, infoFlags = 0;
    uint64_t timestamp = 0;
    const char* displayName = nullptr;
    uint64_t targetPlatforms = 0;
    uint64_t functionClasses = ~0ull;
    int32_t steamAppId = 0;
    uint32_t debuggerPort = 0;
    uint32_t roomOrderAt = 0;  // offset of the room count
    uint32_t roomCount = 0;
    bool hasGameSpeed = false;  // format 14 and above in a version-2 project
    float gameSpeed = 0;
    uint32_t usageReportAt = 0;  // offset of the usage-report switch word, or 0

    bool Version2() const { return majorVersion >= 2; }
    int32_t RoomOrderEntry(const DataImage& image, uint32_t i) const;
};

struct ChunkBody;

// Parses a GEN7/GEN8/GENL body; every field is read through the checked
// reader confined to the chunk, so a short or damaged header raises
// DataFileError.
GameHeader Header_Parse(const ChunkBody& chunk);

// Where a format version keeps the room count, from the start of the header.
uint32_t Header_RoomCountOffset(uint32_t formatVersion);

// The header of the loaded file (valid once a pass has read it).
extern GameHeader g_GameHeader;
extern bool g_GameHeaderRead;
