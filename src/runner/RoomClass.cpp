#include "runner/RoomClass.h"

#include <cstring>

#include "core/Memory.h"
#include "runner/FrameServices.h"
#include "runner/GameHeader.h"
#include "runner/Layer.h"
#include "runner/RoomInstances.h"
#include "runner/RoomTable.h"
#include "vm/Code.h"
#include "vm/Event.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Services.h"

namespace {
constexpr const char* ROOM_CLASS_FILE = "Files/Room/Room_Class";

char* Duplicate(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* c = static_cast<char*>(Memory_Alloc(n, ROOM_CLASS_FILE, __LINE__, false));
    std::memcpy(c, text, n);
    return c;
}

// An entry array whose entries live in `storage` (count entries of `bytes`
// each, copied from `from` when given).
RoomEntryArray* NewOwnedArray(int32_t count, uint32_t bytes, uint8_t* const* from) {
    auto* a = static_cast<RoomEntryArray*>(Memory_Alloc(sizeof(RoomEntryArray), ROOM_CLASS_FILE, __LINE__, true));
    a->count = count;
    if (count > 0) {
        a->entries = static_cast<uint8_t**>(
            Memory_Alloc(count * sizeof(uint8_t*), ROOM_CLASS_FILE, __LINE__, true));
        a->storage = static_cast<uint8_t*>(Memory_Alloc(uint64_t(count) * bytes, ROOM_CLASS_FILE, __LINE__, true));
        for (int32_t i = 0; i < count; ++i) {
            a->entries[i] = a->storage + i * bytes;
            if (from) std::memcpy(a->entries[i], from[i], bytes);
        }
    }
    return a;
}

// An entry array over entries in the data image, stored in `slot` before
// it is filled, so that a fault in the file midway loses nothing.
void NewImageArray(RoomEntryArray*& slot, const DataReader& r, uint32_t listAt, uint32_t count, uint32_t bytes,
                   const char* what) {
    auto* a = static_cast<RoomEntryArray*>(Memory_Alloc(sizeof(RoomEntryArray), ROOM_CLASS_FILE, __LINE__, true));
    slot = a;
    if (count > 0)
        a->entries = static_cast<uint8_t**>(
            Memory_Alloc(count * sizeof(uint8_t*), ROOM_CLASS_FILE, __LINE__, true));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = r.U32(listAt + 4 + 4 * i, what);
        r.Need(entry, bytes, what);
        a->entries[a->count++] = r.Ptr(entry);
    }
}

void FreeArray(RoomEntryArray*& a) {
    if (!a) return;
    Memory_Free(a->entries);
    Memory_Free(a->storage);
    Memory_Free(a);
    a = nullptr;
}

// The private ROOM record of a room that owns its definition: zeroed, with
// non-zero instance and tile list fields (the lists themselves are the
// room's two owned arrays) and the speed word.
void NewPrivateRecord(CRoom* room, int32_t speed) {
    Memory_Free(room->privateDefinition);
    room->privateDefinition =
        static_cast<uint8_t*>(Memory_Alloc(ROOM_RECORD_BYTES, ROOM_CLASS_FILE, __LINE__, true));
    RoomEntry_SetI32(room->privateDefinition, 16, speed);
    RoomEntry_SetI32(room->privateDefinition, 48, static_cast<int32_t>(ROOM_RECORD_BYTES));
    RoomEntry_SetI32(room->privateDefinition, 52, static_cast<int32_t>(ROOM_RECORD_BYTES + 4));
    room->definitionRecord = room->definitionBase = room->privateDefinition;
}

bool Version2() { return g_GameHeaderRead && g_GameHeader.Version2(); }

// The creation code objects of the rooms read from the chunk. Running rooms
// and rooms copied by room_assign share them, so they live until the room
// table is freed.
CCode** s_RoomCodes = nullptr;
int32_t s_RoomCodeCount = 0, s_RoomCodeCapacity = 0;

CCode* NewRoomCode(int32_t index) {
    if (index == -1) return nullptr;
    if (s_RoomCodeCount == s_RoomCodeCapacity) {
        s_RoomCodeCapacity = s_RoomCodeCapacity ? s_RoomCodeCapacity * 2 : 16;
        s_RoomCodes = static_cast<CCode**>(
            MEMORY_REALLOC(s_RoomCodes, s_RoomCodeCapacity * sizeof(CCode*)));
    }
    return s_RoomCodes[s_RoomCodeCount++] = new CCode(index, 0);
}

void ResetBackground(RoomBackground& b) {
    b = RoomBackground{};
    b.index = -1;
    b.htiled = b.vtiled = true;
    b.xscale = b.yscale = 1.0f;
    b.blend = 0xFFFFFF;
    b.alpha = 1.0f;
}

void ResetView(RoomView& v) {
    v.visible = false;
    v.xview = v.yview = 0;
    v.wview = 640.0f;
    v.hview = 480.0f;
    v.xport = v.yport = 0;
    v.wport = 640;
    v.hport = 480;
    v.angle = 0;
    v.hborder = v.vborder = 32;
    v.hspeed = v.vspeed = -1;
    v.object = -1;
    if (Version2() && v.cameraId != -1) {
        if (g_FrameServices.cameraDestroy) g_FrameServices.cameraDestroy(v.cameraId);
        v.cameraId = -1;
    }
}
}  // namespace

void Room_FreeCreationCodes() {
    for (int32_t i = 0; i < s_RoomCodeCount; ++i) delete s_RoomCodes[i];
    Memory_Free(s_RoomCodes);
    s_RoomCodes = nullptr;
    s_RoomCodeCount = s_RoomCodeCapacity = 0;
}

int32_t RoomEntry_I32(const uint8_t* entry, uint32_t at) {
    int32_t v;
    std::memcpy(&v, entry + at, 4);
    return v;
}

float RoomEntry_F32(const uint8_t* entry, uint32_t at) {
    float v;
    std::memcpy(&v, entry + at, 4);
    return v;
}

void RoomEntry_SetI32(uint8_t* entry, uint32_t at, int32_t value) { std::memcpy(entry + at, &value, 4); }

CRoom* Room_New() {
    CRoom* room = new CRoom();
    for (RoomView& v : room->views) {
        v.surfaceId = -1;
        v.cameraId = -1;
    }
    Room_Clear(room);
    room->lastFoundTile = 0;
    return room;
}

void Room_Clear(CRoom* room) {
    room->width = 640;
    room->height = 480;
    room->speed = 30;
    room->persistent = false;
    room->colour = 0xC0C0C0;
    room->showColour = true;
    // The caption and creation code text are owned: freed rather than
    // dropped, so clearing a room loses nothing but the room's own state.
    Memory_Free(room->caption);
    room->caption = nullptr;
    Memory_Free(room->creationCodeText);
    room->creationCodeText = nullptr;
    room->creationCode = nullptr;
    if (room->physicsWorld && g_FrameServices.worldDestroy) g_FrameServices.worldDestroy(room->physicsWorld);
    room->physicsWorld = nullptr;
    room->physicsEnabled = false;
    room->viewsEnabled = false;
    room->clearViewBackgrounds = false;
    room->clearDisplay = false;
    for (RoomBackground& b : room->backgrounds) ResetBackground(b);
    for (RoomView& v : room->views) ResetView(v);

    Room_DeleteAllInstances(room);
    Room_DeleteAllDeactivated(room);
    Memory_Free(room->createdIds);
    room->createdIds = nullptr;
    room->createdCount = 0;
    Memory_Free(room->tiles);
    room->tiles = nullptr;
    room->tileCount = room->tileCapacity = 0;
    room->lastFoundTile = -1;
    // Whatever made the layers (the data file, a saved game, the built-ins),
    // a cleared room owns none.
    Layer_DestroyAll(room);
    room->definitionRecord = room->definitionBase = nullptr;
}

void Room_Delete(CRoom* room) {
    if (!room) return;
    CRoom* const current = g_CurrentRoom;
    g_CurrentRoom = room;
    if (Version2())
        for (CInstance* i = room->active.head; i; i = i->next)
            if (!i->marked && !i->deactivated && !i->persistent) Event_Perform(i, i, EVENT_CLEANUP, 0);
    Room_Clear(room);
    FreeArray(room->storedInstances);
    FreeArray(room->storedTiles);
    Memory_Free(room->privateDefinition);
    room->privateDefinition = nullptr;
    Memory_Free(room->name);
    room->name = nullptr;
    g_CurrentRoom = current == room ? nullptr : current;
    delete room;
}

void Room_SetName(CRoom* room, const char* text) {
    Memory_Free(room->name);
    room->name = Duplicate(text ? text : "");
}

bool Room_LoadFromChunk(CRoom* room, const DataReader& r, uint32_t record) {
    r.Need(record, ROOM_RECORD_BYTES, "room record");
    Room_Clear(room);
    room->definitionRecord = r.Ptr(record);
    room->definitionBase = r.image.bytes;

    const char* name = r.StringField(record, "room name");
    Room_SetName(room, name);
    room->caption = Duplicate(r.StringField(record + 4, "room caption"));
    room->width = r.I32(record + 8, "room width");
    room->height = r.I32(record + 12, "room height");
    room->speed = r.I32(record + 16, "room speed");
    room->persistent = r.U32(record + 20, "room flag") != 0;
    room->colour = r.I32(record + 24, "room colour");
    room->showColour = r.U32(record + 28, "room flag") != 0;
    // The runtime always runs compiled code, so creation code objects exist.
    room->creationCodeText = Duplicate("");
    const int32_t creation = r.I32(record + 32, "room creation code");
    room->creationCode = NewRoomCode(creation);
    const uint16_t flags = r.U16(record + 36, "room flags");
    room->viewsEnabled = (flags & 1) != 0;
    room->clearViewBackgrounds = (flags & 2) != 0;
    room->clearDisplay = (flags & 4) == 0;
    const int16_t format = r.I16(record + 38, "room format");

    if (g_GameHeader.formatVersion >= 6) {
        room->physicsEnabled = r.U32(record + 56, "room physics") != 0;
        room->physicsGravityX = Data_TruncateToInt(r.F32(record + 76, "room gravity"));
        room->physicsGravityY = Data_TruncateToInt(r.F32(record + 80, "room gravity"));
        room->physicsScale = r.F32(record + 84, "room physics scale");
        if (room->physicsEnabled && g_FrameServices.worldCreate) {
            const int32_t speed =
                Version2() ? Data_TruncateToInt(g_GameHeader.hasGameSpeed ? g_GameHeader.gameSpeed : 0) : room->speed;
            room->physicsWorld = g_FrameServices.worldCreate(room->physicsScale, speed,
                                                             static_cast<float>(room->physicsGravityX),
                                                             static_cast<float>(room->physicsGravityY));
        }
    }

    const uint32_t backgrounds = r.U32(record + 40, "background list");
    const uint32_t backgroundCount = r.List(backgrounds, "background list");
    for (uint32_t i = 0; i < backgroundCount && i < ROOM_BACKGROUND_COUNT; ++i) {
        const uint32_t e = r.U32(backgrounds + 4 + 4 * i, "background entry");
        r.Need(e, ROOM_BACKGROUND_ENTRY_BYTES, "background entry");
        RoomBackground& b = room->backgrounds[i];
        b.visible = r.U32(e, "") != 0;
        b.foreground = r.U32(e + 4, "") != 0;
        b.index = r.I32(e + 8, "");
        b.x = static_cast<float>(r.I32(e + 12, ""));
        b.y = static_cast<float>(r.I32(e + 16, ""));
        b.htiled = r.U32(e + 20, "") != 0;
        b.vtiled = r.U32(e + 24, "") != 0;
        b.hspeed = static_cast<float>(r.I32(e + 28, ""));
        b.vspeed = static_cast<float>(r.I32(e + 32, ""));
        b.blend = 0xFFFFFF;
        b.alpha = 1.0f;
        int32_t w = 0, h = 0;
        if (r.U32(e + 36, "") != 0 && g_ResourceServices.backgroundSize &&
            g_ResourceServices.backgroundSize(b.index, &w, &h)) {
            if (w > 0) b.xscale = static_cast<float>(static_cast<double>(room->width) / w);
            if (h > 0) b.yscale = static_cast<float>(static_cast<double>(room->height) / h);
        }
    }

    const uint32_t views = r.U32(record + 44, "view list");
    const uint32_t viewCount = r.List(views, "view list");
    for (uint32_t i = 0; i < viewCount && i < ROOM_VIEW_COUNT; ++i) {
        const uint32_t e = r.U32(views + 4 + 4 * i, "view entry");
        r.Need(e, ROOM_VIEW_ENTRY_BYTES, "view entry");
        RoomView& v = room->views[i];
        v.visible = r.U32(e, "") != 0;
        v.xview = static_cast<float>(r.I32(e + 4, ""));
        v.yview = static_cast<float>(r.I32(e + 8, ""));
        v.wview = static_cast<float>(r.I32(e + 12, ""));
        v.hview = static_cast<float>(r.I32(e + 16, ""));
        v.xport = r.I32(e + 20, "");
        v.yport = r.I32(e + 24, "");
        v.wport = r.I32(e + 28, "");
        v.hport = r.I32(e + 32, "");
        v.angle = 0;
        v.hborder = r.I32(e + 36, "");
        v.vborder = r.I32(e + 40, "");
        v.hspeed = r.I32(e + 44, "");
        v.vspeed = r.I32(e + 48, "");
        v.object = r.I32(e + 52, "");
        if (Version2() && g_FrameServices.cameraFromView) v.cameraId = g_FrameServices.cameraFromView(r, e);
    }

    const uint32_t instances = r.U32(record + 48, "instance list");
    const uint32_t instanceCount = r.List(instances, "instance list");
    // A room without instances has no stored instance array; its record
    // keeps the offset of its empty list, so the image stays a valid file.
    FreeArray(room->storedInstances);
    if (instanceCount > 0) {
        NewImageArray(room->storedInstances, r, instances, instanceCount, ROOM_INSTANCE_ENTRY_BYTES,
                      "instance entry");
        // From here on the words hold code-list slots, not code indices.
        for (int32_t i = 0; i < room->storedInstances->count; ++i) {
            uint8_t* e = room->storedInstances->entries[i];
            RoomEntry_SetI32(e, 16, Code_Add(RoomEntry_I32(e, 16), 0));
            RoomEntry_SetI32(e, 36, Code_Add(RoomEntry_I32(e, 36), 0));
        }
    }

    const uint32_t tiles = r.U32(record + 52, "tile list");
    const uint32_t tileCount = r.List(tiles, "tile list");
    FreeArray(room->storedTiles);
    NewImageArray(room->storedTiles, r, tiles, tileCount, ROOM_TILE_ENTRY_BYTES, "tile entry");
    room->tileCount = static_cast<int32_t>(tileCount);

    if (format >= 2) {
        const uint32_t layers = r.U32(record + 88, "layer list");
        if (g_FrameServices.layersLoad) g_FrameServices.layersLoad(room, r, layers);
    }
    return true;
}

void Room_CopyFrom(CRoom* target, const CRoom* source, bool clearFirst, bool instantiate) {
    if (clearFirst) Room_Clear(target);
    if (!source) return;

    Memory_Free(target->caption);
    target->caption = Duplicate(source->caption);
    target->width = source->width;
    target->height = source->height;
    target->speed = source->speed;
    target->persistent = source->persistent;
    target->colour = source->colour;
    target->showColour = source->showColour;
    Memory_Free(target->creationCodeText);
    target->creationCodeText = Duplicate(source->creationCodeText);
    target->creationCode = source->creationCode;
    target->physicsEnabled = source->physicsEnabled;
    target->physicsGravityX = source->physicsGravityX;
    target->physicsGravityY = source->physicsGravityY;
    target->physicsScale = source->physicsScale;
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) target->backgrounds[i] = source->backgrounds[i];
    target->viewsEnabled = source->viewsEnabled;
    target->clearViewBackgrounds = source->clearViewBackgrounds;
    target->clearDisplay = source->clearDisplay;
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) {
        const int32_t surface = target->views[i].surfaceId;
        const int32_t camera = target->views[i].cameraId;
        target->views[i] = source->views[i];
        target->views[i].surfaceId = surface;
        target->views[i].cameraId = camera;
        if (Version2()) {
            const int32_t clone = g_FrameServices.cameraClone ? g_FrameServices.cameraClone(source->views[i].cameraId) : -1;
            target->views[i].cameraId = clone;
        }
    }
    if (source->physicsWorld && g_FrameServices.worldCopy) {
        if (target->physicsWorld && g_FrameServices.worldDestroy) g_FrameServices.worldDestroy(target->physicsWorld);
        target->physicsWorld = g_FrameServices.worldCopy(source->physicsWorld);
    }
    if (g_FrameServices.layersCopy) g_FrameServices.layersCopy(target, source);

    if (target->ownsDefinition) {
        const uint8_t* rec = source->definitionRecord;
        NewPrivateRecord(target, rec ? RoomEntry_I32(rec, 16) : source->speed);
        const bool hasInstances = rec && RoomEntry_I32(rec, 48) != 0 && source->storedInstances;
        const bool hasTiles = rec && RoomEntry_I32(rec, 52) != 0 && source->storedTiles;
        FreeArray(target->storedInstances);
        FreeArray(target->storedTiles);
        target->storedInstances = NewOwnedArray(hasInstances ? source->storedInstances->count : 0,
                                                ROOM_INSTANCE_ENTRY_BYTES,
                                                hasInstances ? source->storedInstances->entries : nullptr);
        target->storedTiles = NewOwnedArray(hasTiles ? source->storedTiles->count : 0, ROOM_TILE_ENTRY_BYTES,
                                            hasTiles ? source->storedTiles->entries : nullptr);
        target->tileCount = target->storedTiles->count;
    } else {
        target->definitionRecord = source->definitionRecord;
        target->definitionBase = source->definitionBase;
    }

    if (instantiate && source->definitionRecord) {
        const bool tileList = RoomEntry_I32(source->definitionRecord, 52) != 0 && source->storedTiles;
        target->tileCount = tileList ? source->storedTiles->count : 0;
        if (const RoomEntryArray* stored = source->storedInstances) {
            Memory_Free(target->createdIds);
            target->createdIds = static_cast<int32_t*>(
                Memory_Alloc(uint64_t(stored->count > 0 ? stored->count : 1) * 4, ROOM_CLASS_FILE,
                             __LINE__, true));
            target->createdCount = 0;
            for (int32_t i = 0; i < stored->count; ++i) {
                const uint8_t* e = stored->entries[i];
                const int32_t object = RoomEntry_I32(e, 8);
                if (object < 0) continue;
                const int32_t id = RoomEntry_I32(e, 12);
                auto* inst = new CInstance(static_cast<float>(RoomEntry_I32(e, 0)),
                                           static_cast<float>(RoomEntry_I32(e, 4)), id, object, true);
                inst->creationCode = Code_GetByIndex(RoomEntry_I32(e, 16));
                inst->preCreateCode = Code_GetByIndex(RoomEntry_I32(e, 36));
                inst->SetImageXScale(RoomEntry_F32(e, 20));
                inst->SetImageYScale(RoomEntry_F32(e, 24));
                inst->SetImageAngle(RoomEntry_F32(e, 32));
                const uint32_t colour = static_cast<uint32_t>(RoomEntry_I32(e, 28));
                const uint32_t c = colour & 0xFFFFFF;
                inst->imageBlend = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
                inst->imageAlpha = static_cast<float>((colour >> 24) / 255.0);
                g_CurrentEventObject = object;
                if (g_FrameServices.instanceCreateBody) g_FrameServices.instanceCreateBody(inst, target);
                if (g_FrameServices.instanceToAssignedLayer) g_FrameServices.instanceToAssignedLayer(target, inst);
                InstanceList_InsertByDepth(&target->active, inst);
                Instance_AddToIdTable(inst);
                if (g_FrameServices.treeAdd) g_FrameServices.treeAdd(inst);
                target->createdIds[target->createdCount++] = id;
            }
        }
        if (target->tileCount > 0) {
            Memory_Free(target->tiles);
            target->tiles = static_cast<RoomTile*>(Memory_Alloc(
                static_cast<uint32_t>(target->tileCount * sizeof(RoomTile)), ROOM_CLASS_FILE, __LINE__, true));
            target->tileCapacity = target->tileCount;
            for (int32_t i = 0; i < target->tileCount; ++i) {
                const uint8_t* e = source->storedTiles->entries[i];
                RoomTile& t = target->tiles[i];
                t.x = static_cast<float>(RoomEntry_I32(e, 0));
                t.y = static_cast<float>(RoomEntry_I32(e, 4));
                t.background = RoomEntry_I32(e, 8);
                t.left = RoomEntry_I32(e, 12);
                t.top = RoomEntry_I32(e, 16);
                t.width = RoomEntry_I32(e, 20);
                t.height = RoomEntry_I32(e, 24);
                t.depth = static_cast<float>(RoomEntry_I32(e, 28));
                t.id = RoomEntry_I32(e, 32);
                t.xscale = RoomEntry_F32(e, 36);
                t.yscale = RoomEntry_F32(e, 40);
                const uint32_t colour = static_cast<uint32_t>(RoomEntry_I32(e, 44));
                t.blend = colour & 0xFFFFFF;
                t.alpha = static_cast<float>((colour >> 24) / 255.0);
                t.visible = 1;
            }
        }
    } else if (!target->ownsDefinition) {
        Memory_Free(target->tiles);
        target->tiles = nullptr;
        target->tileCount = target->tileCapacity = source->tileCount;
        if (source->tileCount > 0 && source->tiles) {
            const uint32_t bytes = static_cast<uint32_t>(source->tileCount * sizeof(RoomTile));
            target->tiles = static_cast<RoomTile*>(Memory_Alloc(bytes, ROOM_CLASS_FILE, __LINE__, false));
            std::memcpy(target->tiles, source->tiles, bytes);
        } else {
            target->tileCapacity = 0;
        }
    }

    for (CInstance* s = source->active.head; s; s = s->next) {
        auto* clone = new CInstance(s->x, s->y, s->id, s->objectIndex, false);
        clone->CopyFrom(s, true);
        InstanceList_InsertByDepth(&target->active, clone);
        Instance_AddToIdTable(clone);
    }
    for (CInstance* s = source->deactivated.head; s; s = s->next) {
        auto* clone = new CInstance(s->x, s->y, s->id, s->objectIndex, false);
        clone->CopyFrom(s, false);
        InstanceList_Append(&target->deactivated, clone);
        Instance_AddToIdTable(clone);
    }
}

void Room_CreateEmptyDefinition(CRoom* room) {
    NewPrivateRecord(room, 30);
    FreeArray(room->storedInstances);
    FreeArray(room->storedTiles);
    room->storedInstances = NewOwnedArray(0, ROOM_INSTANCE_ENTRY_BYTES, nullptr);
    room->storedTiles = NewOwnedArray(0, ROOM_TILE_ENTRY_BYTES, nullptr);
}

namespace {
// Grows an entry array by one entry (all entries move into a new owned
// block) and returns the new entry, zeroed.
uint8_t* GrowArray(RoomEntryArray*& array, uint32_t bytes) {
    RoomEntryArray* old = array;
    const int32_t count = old ? old->count : 0;
    array = NewOwnedArray(count + 1, bytes, nullptr);
    for (int32_t i = 0; i < count; ++i) std::memcpy(array->entries[i], old->entries[i], bytes);
    FreeArray(old);
    return array->entries[count];
}
}  // namespace

int32_t Room_AddStoredInstance(CRoom* room, float x, float y, int32_t object) {
    uint8_t* e = GrowArray(room->storedInstances, ROOM_INSTANCE_ENTRY_BYTES);
    const int32_t id = Room_NextInstanceId();
    // Positions beyond the 32-bit range (or NaN) clamp as file floats do.
    RoomEntry_SetI32(e, 0, Data_TruncateToInt(x));
    RoomEntry_SetI32(e, 4, Data_TruncateToInt(y));
    RoomEntry_SetI32(e, 8, object);
    RoomEntry_SetI32(e, 12, id);
    // No creation code: slot -1 names none (slot 0 would be another
    // instance's code).
    RoomEntry_SetI32(e, 16, -1);
    const float one = 1.0f;
    std::memcpy(e + 20, &one, 4);
    std::memcpy(e + 24, &one, 4);
    RoomEntry_SetI32(e, 28, -1);
    RoomEntry_SetI32(e, 36, -1);
    return id;
}

int32_t Room_AddStoredTile(CRoom* room, int32_t background, int32_t left, int32_t top, int32_t width,
                           int32_t height, int32_t x, int32_t y, int32_t depth, float xscale, float yscale,
                           uint32_t colour) {
    uint8_t* e = GrowArray(room->storedTiles, ROOM_TILE_ENTRY_BYTES);
    const int32_t id = Room_NextTileId();
    const int32_t words[] = {x, y, background, left, top, width, height, depth, id};
    for (int i = 0; i < 9; ++i) RoomEntry_SetI32(e, 4 * i, words[i]);
    std::memcpy(e + 36, &xscale, 4);
    std::memcpy(e + 40, &yscale, 4);
    RoomEntry_SetI32(e, 44, static_cast<int32_t>(colour));
    room->tileCount = room->storedTiles->count;
    return id;
}

void Room_ClearStoredTiles(CRoom* room) {
    FreeArray(room->storedTiles);
    room->storedTiles = NewOwnedArray(0, ROOM_TILE_ENTRY_BYTES, nullptr);
    room->tileCount = 0;
}

void Room_ScrollBackgrounds(CRoom* room) {
    for (RoomBackground& b : room->backgrounds) {
        b.x = static_cast<float>(static_cast<double>(b.x) + b.hspeed);
        b.y = static_cast<float>(static_cast<double>(b.y) + b.vspeed);
    }
}

void Room_AnimateLayers(CRoom* room) {
    if (Version2() && g_FrameServices.layersAnimate) g_FrameServices.layersAnimate(room);
}
