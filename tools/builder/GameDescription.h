// The description of a game data file: what the builder writes, kind by
// kind, with the defaults a hand-written description may leave out.
//
// Resources refer to each other through `ResourceRef`: by name in
// descriptions (resolved when the file is built, so that reordering a list
// cannot silently point at the wrong thing) or by raw index, which fixtures
// use to write deliberately odd values such as a parent of -1 or 99999.
// Code is named, never numbered: every code name gets its code index from
// the builder, which also emits the table that binds names to routines.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ResourceRef {
    std::string name;     // empty: use `index`
    int32_t index = -1;

    static ResourceRef Named(std::string n) { return {std::move(n), -1}; }
    static ResourceRef Index(int32_t i) { return {"", i}; }
};

struct GeneralDesc {
    uint8_t debuggerDisabled = 1;
    uint8_t formatVersion = 16;
    std::string fileName = "game";
    std::string configName = "Default";
    int64_t lastInstanceId = -1;  // -1: one above the highest placed instance id
    int64_t lastTileId = -1;      // -1: one above the highest tile id
    uint32_t gameId = 0;
    std::array<uint8_t, 16> guid{};
    std::string projectName;
    uint32_t majorVersion = 1, minorVersion = 0, releaseVersion = 0, buildVersion = 0;
    uint32_t windowWidth = 640, windowHeight = 480;
    uint32_t infoFlags = 0;
    uint64_t timestamp = 0;
    std::string displayName;
    uint64_t targetPlatforms = 0;
    uint64_t functionClasses = ~0ull;
    int32_t steamAppId = 0;
    uint32_t debuggerPort = 6502;
    std::vector<ResourceRef> roomOrder;  // empty: every room in index order
    bool roomOrderGiven = false;
    // Format 14 and above in a version-2 project only.
    float gameSpeed = 60.0f;
    uint32_t usageReportSwitch = 0;
    std::array<uint8_t, 16> usageReportId{};
};

struct OptionsDesc {
    bool newForm = true;
    int32_t marker = INT32_MIN;  // new form: any negative value
    uint32_t formVersion = 2;
    // The new form's flag bits; the old form takes its booleans from the
    // same bits (0 full screen, 2 audio engine, 4 cursor, 7 change the
    // display mode, 9 Alt+Enter, 15 freeze, 21 every error aborts).
    uint64_t flags = 0x10;
    int32_t scale = 100;
    uint32_t windowColour = 0xFFFFFF;
    int32_t colourDepth = 0, resolution = 0, frequency = 0;
    int32_t vsync = 0, priority = 0;
    uint32_t setting56 = 255;
    std::vector<std::pair<std::string, std::string>> constants;
};

struct LanguageDesc {
    std::string name, second;
    std::vector<std::string> texts;  // one per entry identifier
};

struct LanguagesDesc {
    uint32_t head = 1;
    std::vector<std::string> entryIds;
    std::vector<LanguageDesc> languages;
};

struct ExtensionFunctionDesc {
    std::string name, externalName;
    uint32_t id = 0, returnType = 2, callKind = 0;
    std::vector<uint32_t> argumentTypes;
};

struct ExtensionFileDesc {
    std::string name, finalName, initName;
    uint32_t kind = 1;
    std::vector<ExtensionFunctionDesc> functions;
};

struct ExtensionDesc {
    std::string name, text1, text2;
    std::vector<ExtensionFileDesc> files;
};

struct ScriptDesc {
    std::string name;
    std::string code;  // empty: "tsl_Script_<name>"
};

struct PhysicsPoint {
    float x = 0, y = 0;
};

struct EventDesc {
    int32_t type = 0;
    int32_t subtype = 0;
    ResourceRef collisionObject;  // collision events name the other object
    std::string code;             // empty: "tsl_Object_<object>_<Event>_<subtype>"
};

struct ObjectDesc {
    std::string name;
    ResourceRef sprite, parent, mask;
    bool visible = true, solid = false, persistent = false;
    int32_t depth = 0;
    bool usesPhysics = false, sensor = false;
    int32_t shape = 1, group = 0;
    float density = 0.5f, restitution = 0.1f, linearDamping = 0.1f, angularDamping = 0.1f;
    float friction = 0.2f;
    bool awake = true, kinematic = false;
    std::vector<PhysicsPoint> points;
    std::vector<EventDesc> events;
};

struct RoomBackgroundDesc {
    bool visible = false, foreground = false;
    ResourceRef background;
    int32_t x = 0, y = 0;
    bool tileH = true, tileV = true;
    int32_t hspeed = 0, vspeed = 0;
    bool stretch = false;
};

struct RoomViewDesc {
    bool visible = false;
    int32_t viewX = 0, viewY = 0, viewW = 640, viewH = 480;
    int32_t portX = 0, portY = 0, portW = 640, portH = 480;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    ResourceRef follow;
};

struct RoomInstanceDesc {
    int32_t x = 0, y = 0;
    ResourceRef object;
    int64_t id = -1;  // -1: the next free id
    std::string creationCode, preCreateCode;
    float scaleX = 1, scaleY = 1;
    uint32_t colour = 0xFFFFFFFF;
    float rotation = 0;
};

struct RoomTileDesc {
    int32_t x = 0, y = 0;
    ResourceRef background;
    int32_t left = 0, top = 0, width = 16, height = 16;
    int32_t depth = 1000000;
    int64_t id = -1;  // -1: the next free id
    float scaleX = 1, scaleY = 1;
    uint32_t colour = 0xFFFFFFFF;
};

// Layers of a room (format 2 and above). A layer is one of four types and
// carries the data of its type; colours of background and tile records are
// 0xAARRGGBB, those of sprite records 0xAABBGGRR with the alpha on top.
enum LayerTypeDesc : uint32_t { LAYER_BACKGROUND = 1, LAYER_INSTANCES = 2, LAYER_ASSETS = 3, LAYER_TILES = 4 };

struct LayerBackgroundDesc {
    bool visible = true, foreground = false;
    ResourceRef sprite;
    bool tileH = false, tileV = false, stretch = false;
    uint32_t colour = 0xFFFFFFFF;
    float imageIndex = 0, imageSpeed = 1;
    int32_t speedType = 0;
};

struct LayerTileDesc {
    int32_t x = 0, y = 0;
    ResourceRef sprite;
    int32_t left = 0, top = 0, width = 16, height = 16;
    float scaleX = 1, scaleY = 1;
    uint32_t colour = 0xFFFFFFFF;
};

struct LayerSpriteDesc {
    std::string name;
    ResourceRef sprite;
    int32_t x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    uint32_t colour = 0xFFFFFFFF;
    float imageSpeed = 1;
    int32_t speedType = 0;
    float imageIndex = 0, rotation = 0;
};

struct LayerDesc {
    std::string name;
    int32_t id = -1;  // -1: one above the highest id of the room's layers
    uint32_t type = LAYER_ASSETS;
    int32_t depth = 0;
    float x = 0, y = 0, hspeed = 0, vspeed = 0;
    bool visible = true;
    LayerBackgroundDesc background;      // type 1
    std::vector<int32_t> instances;      // type 2: indices into the room's instances
    std::vector<LayerTileDesc> tiles;    // type 3
    std::vector<LayerSpriteDesc> sprites;
    ResourceRef tileSet;                 // type 4: a background with tile geometry
    int32_t width = 0, height = 0;       // cells
    std::vector<uint32_t> cells;         // width x height, row after row (missing ones 0)
};

struct RoomDesc {
    std::string name, caption;
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    std::string creationCode;
    bool viewsEnabled = false, clearViewBackgrounds = false, clearDisplay = true;
    int16_t format = 0;  // 2 or more: the layer list follows
    std::vector<RoomBackgroundDesc> backgrounds;  // padded to 8
    std::vector<RoomViewDesc> views;              // padded to 8
    std::vector<RoomInstanceDesc> instances;
    std::vector<RoomTileDesc> tiles;
    std::vector<LayerDesc> layers;  // written when the format is 2 or more
    bool physics = false;
    std::array<int32_t, 4> physicsWords{};
    float gravityX = 0, gravityY = 10, pixelsToMetres = 0.1f;
};

// A texture-page item: a rectangle of page `page` (an index into the
// texture pages) and where it sits in its full image.
struct PageItemDesc {
    int16_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    int16_t targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
    int16_t boundingWidth = 0, boundingHeight = 0;
    int16_t page = 0;
};

// A texture page: its encoded image (PNG) and its record words.
struct TexturePageDesc {
    std::vector<uint8_t> image;
    uint32_t flags = 0;
    uint32_t extra = 0;  // written in version-2 projects only
};

// Vector sprite data (sprite kind 1, format version 8): shapes and bitmaps,
// then frames of placed shapes. Coordinates are in shape units of 1/20
// pixel, bounds in pixels; colours 0xAARRGGBB. Gradient and bitmap fills
// name texture-page items through `entries`, the sprite's list of them.
struct VectorFillDesc {
    int32_t type = 1;          // 1 solid, 2 gradient, 3 bitmap
    uint32_t colour = 0xFFFFFFFF;
    int32_t gradientKind = 0;  // 0 linear, 1 radial
    int32_t entry = -1;        // index into the sprite's entries
    std::array<float, 6> matrix{1, 0, 0, 0, 1, 0};  // u = a·x + b·y + c, v = d·x + e·y + f
    std::vector<std::pair<int32_t, uint32_t>> stops;  // ratio 0..255, colour
    int32_t bitmapKind = 0;
    int32_t bitmapId = 0;
};

struct VectorPartDesc {
    int32_t fill = -1, line = -1;
    std::vector<float> vertices;  // x, y pairs
    std::vector<uint32_t> triangles;
    std::vector<float> lineVertices;
    std::vector<uint32_t> lineTriangles;
    std::vector<uint32_t> aaEdges;
    std::vector<float> aaOffsets;
    std::vector<uint32_t> lineAAEdges;
    std::vector<float> lineAAOffsets;
};

struct VectorSubshapeDesc {
    std::vector<VectorFillDesc> fills;
    std::vector<uint32_t> lines;
    std::vector<VectorPartDesc> parts;
};

struct VectorItemDesc {
    int32_t type = 1;  // 1 shape, 2 bitmap
    int32_t id = 0;
    std::vector<VectorSubshapeDesc> subshapes;
    int32_t width = 0, height = 0, entry = -1;  // bitmaps
};

struct VectorObjectDesc {
    int32_t item = 0;
    int32_t depth = 1, clipDepth = 0;
    std::array<int32_t, 4> multiply{256, 256, 256, 256};  // red, green, blue, alpha
    std::array<int32_t, 4> add{0, 0, 0, 0};
    std::array<float, 6> matrix{1, 0, 0, 0, 1, 0};  // x' = a·x + c·y + e, y' = b·x + d·y + f, as a, c, e, b, d, f
    bool draws = true;
};

struct VectorFrameDesc {
    std::array<float, 4> bounds{0, 0, 0, 0};  // left, right, top, bottom
    std::vector<VectorObjectDesc> objects;
};

struct VectorDesc {
    std::vector<int32_t> entries;  // texture-page items
    std::vector<VectorItemDesc> items;
    std::array<float, 4> bounds{0, 0, 0, 0};
    std::vector<VectorFrameDesc> frames;
};

// A sprite: its SPRT entry. Frames name texture-page items by index (-1
// writes offset 0); masks are given unpacked, width x height bytes each
// (non-zero solid), and packed by the writer.
struct SpriteDesc {
    std::string name;
    int32_t width = 1, height = 1;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    bool transparent = true, smooth = false, preload = true;
    int32_t bboxMode = 0;
    uint32_t collisionKind = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    std::vector<int32_t> frames;
    std::vector<std::vector<uint8_t>> masks;
    // Frames the builder places itself (from a sprite source): RGBA pixels,
    // width x height x 4 bytes each, put on texture pages after the given
    // ones when the file is built, and `frames` pointed at them.
    std::vector<std::vector<uint8_t>> images;
    // The extended form: frame count -1, the kind and, in version-2
    // projects, the playback speed; a version-2 bitmap sprite then writes its
    // frame count before the frames.
    bool extended = false;
    int32_t kind = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    VectorDesc vector;  // kind 1
};

// A background: its BGND record; the tile set is written in version-2
// projects when `tileVersion` is above 1.
struct BackgroundDesc {
    std::string name;
    bool transparent = false, smooth = false, preload = false;
    int32_t item = -1;
    int32_t tileVersion = 0;
    uint32_t tileWidth = 0, tileHeight = 0, borderX = 0, borderY = 0, columns = 0, framesPerTile = 0;
    uint64_t tileFrameTime = 0;
    std::vector<uint32_t> tileIds;  // tile count x frames per tile
};

struct FontGlyphDesc {
    uint16_t code = 0;
    int16_t x = 0, y = 0, w = 0, h = 0, shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;
};

// A font: its FONT record. Glyphs are written in ascending code order.
struct FontDesc {
    std::string name, face;
    uint32_t size = 12;
    bool bold = false, italic = false;
    uint16_t first = 32;
    uint8_t charset = 0;
    int32_t antialias = -1;  // -1: not given
    uint32_t last = 127;
    int32_t item = -1;
    float scaleX = 1.0f, scaleY = 1.0f;
    std::vector<FontGlyphDesc> glyphs;
};

// A shader: its name, its source texts by slot (0, 1 the ES dialect's
// vertex and fragment texts, 2, 3 the 1.20 dialect's, 4, 5 the Direct3D 9
// dialect's, 6, 7 further texts; empty: absent) and its vertex attribute
// names. Written with kind 1 and the version-2 extension block, no blobs.
struct ShaderDesc {
    std::string name;
    std::array<std::string, 8> sources;
    std::vector<std::string> attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
};

// A sound: its SOND record and its sample data. Sounds that stream from a
// file of their own (kinds 1 to 100) get no AUDO entry: their data is
// written as that file, beside the data file. The others get an entry in the
// AUDO chunk of their audio group: the data file's for group 0, the file
// "audiogroup<N>.dat" for group N.
struct SoundDesc {
    std::string name;
    // SOUND_KIND_BY_DATA: 101 for a RIFF WAVE image, 102 for an Ogg Vorbis
    // stream; any other value is written as it is.
    int32_t kind = SOUND_KIND_BY_DATA;
    std::string extension;  // the type text; empty: ".wav" or ".ogg" by the data
    std::string fileName;   // empty: the name followed by the extension
    uint32_t effects = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    ResourceRef group = ResourceRef::Index(0);
    std::vector<uint8_t> data;  // a WAV or Ogg file's bytes

    static constexpr int32_t SOUND_KIND_BY_DATA = INT32_MIN;
};

struct AudioGroupDesc {
    std::string name;
};

// A path: its PATH entry. Kind 0 straight, 1 smooth; precision 0..8.
struct PathPointDesc {
    float x = 0, y = 0, speed = 100;
};

struct PathDesc {
    std::string name;
    int32_t kind = 0;
    bool closed = true;
    int32_t precision = 4;
    std::vector<PathPointDesc> points;
};

// A timeline: its TMLN entry, one moment per step. A moment's event runs
// the code named `code` (empty: "tsl_Timeline_<timeline>_<time>"); a
// moment with `event` false has no event record.
struct MomentDesc {
    int32_t time = 0;
    bool event = true;
    std::string code;
};

struct TimelineDesc {
    std::string name;
    std::vector<MomentDesc> moments;
};

struct GameDescription {
    GeneralDesc general;
    OptionsDesc options;
    LanguagesDesc languages;
    std::vector<ExtensionDesc> extensions;
    std::vector<ScriptDesc> scripts;
    std::vector<PathDesc> paths;
    std::vector<TimelineDesc> timelines;
    std::vector<std::string> globals;  // code names of the global initialisers
    std::vector<ObjectDesc> objects;
    std::vector<RoomDesc> rooms;
    std::vector<SpriteDesc> sprites;
    std::vector<BackgroundDesc> backgrounds;
    std::vector<FontDesc> fonts;
    std::vector<ShaderDesc> shaders;
    std::vector<PageItemDesc> pageItems;
    std::vector<TexturePageDesc> texturePages;
    // Audio groups by index; group 0 is the data file's own. A description
    // with sounds and no groups gets the one group "audiogroup_default".
    std::vector<AudioGroupDesc> audioGroups;
    std::vector<SoundDesc> sounds;
    // The game's byte code in the assembler's text form (empty: none). A
    // code name with a `.code` of that name gets its byte code; the builder
    // then writes the CODE, VARI and FUNC chunks and the debug file.
    std::string byteCode;
    // Chunks to leave out, by tag (fixtures of files that lack a chunk).
    std::vector<std::string> omitChunks;
};

// Event kinds by the names used in code names and descriptions.
const char* Event_KindName(int32_t type);
int32_t Event_KindFromName(const std::string& name);  // -1 when unknown
