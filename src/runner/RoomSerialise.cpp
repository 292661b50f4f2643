#include "runner/RoomSerialise.h"

#include <cstring>
#include <initializer_list>

#include "core/Memory.h"
#include "core/NumberCast.h"
#include "core/ValueArgs.h"
#include "io/Buffer.h"
#include "runner/RoomClass.h"
#include "runner/RoomInstances.h"
#include "vm/Instance.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
constexpr const char* ROOM_SAVE_FILE = "Files/Room/Room_Main";

// Bytes of the smallest records, for counts the rest of a buffer can hold.
constexpr int32_t TILE_RECORD_BYTES = 14 * 4;
constexpr int32_t INSTANCE_RECORD_BYTES = 64 * 4;

void PutF32(IBuffer* b, float v) {
    Value_SetReal(&b->scratch, v);
    b->Write(BUFFER_F32, &b->scratch);
}

float GetF32(IBuffer* b) {
    b->Read(BUFFER_F32, &b->scratch);
    return Value_GetArgFloat(&b->scratch, 0);
}

uint32_t GetU32(IBuffer* b) {
    b->Read(BUFFER_U32, &b->scratch);
    return Value_GetArgUInt32(&b->scratch, 0);
}

bool GetFlag(IBuffer* b) { return b->ReadS32() != 0; }

// A count of records of at least `bytes` each that the rest of the buffer
// can hold; anything else marks the buffer damaged.
int32_t GetCount(IBuffer* b, int32_t bytes) {
    const int32_t n = b->ReadS32();
    if (n < 0 || n > (b->size - b->position) / bytes) {
        b->readFailed = true;
        return 0;
    }
    return n;
}

void WriteBackground(IBuffer* b, const RoomBackground& g) {
    b->WriteS32(g.visible);
    b->WriteS32(g.foreground);
    b->WriteS32(g.index);
    PutF32(b, g.x);
    PutF32(b, g.y);
    b->WriteS32(g.htiled);
    b->WriteS32(g.vtiled);
    PutF32(b, g.hspeed);
    PutF32(b, g.vspeed);
    PutF32(b, g.xscale);
    PutF32(b, g.yscale);
    b->WriteS32(g.blend);
    PutF32(b, g.alpha);
}

void ReadBackground(IBuffer* b, RoomBackground& g) {
    g.visible = GetFlag(b);
    g.foreground = GetFlag(b);
    g.index = b->ReadS32();
    g.x = GetF32(b);
    g.y = GetF32(b);
    g.htiled = GetFlag(b);
    g.vtiled = GetFlag(b);
    g.hspeed = GetF32(b);
    g.vspeed = GetF32(b);
    g.xscale = GetF32(b);
    g.yscale = GetF32(b);
    g.blend = b->ReadS32();
    g.alpha = GetF32(b);
}

void WriteView(IBuffer* b, const RoomView& v) {
    b->WriteS32(v.visible);
    for (float f : {v.xview, v.yview, v.wview, v.hview}) b->WriteS32(Number_TruncToInt32(f));
    for (int32_t i : {v.xport, v.yport, v.wport, v.hport}) b->WriteS32(i);
    PutF32(b, v.angle);
    for (int32_t i : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surfaceId, v.cameraId}) b->WriteS32(i);
}

void ReadView(IBuffer* b, RoomView& v) {
    v.visible = GetFlag(b);
    for (float* f : {&v.xview, &v.yview, &v.wview, &v.hview}) *f = float(b->ReadS32());
    for (int32_t* i : {&v.xport, &v.yport, &v.wport, &v.hport}) *i = b->ReadS32();
    v.angle = GetF32(b);
    for (int32_t* i : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surfaceId, &v.cameraId})
        *i = b->ReadS32();
}

void WriteTile(IBuffer* b, const RoomTile& t) {
    PutF32(b, t.x);
    PutF32(b, t.y);
    for (int32_t i : {t.background, t.left, t.top, t.width, t.height}) b->WriteS32(i);
    PutF32(b, t.depth);
    b->WriteS32(t.id);
    PutF32(b, t.xscale);
    PutF32(b, t.yscale);
    b->WriteS32(int32_t(t.blend));
    PutF32(b, t.alpha);
    b->WriteS32(t.visible);
}

void ReadTile(IBuffer* b, RoomTile& t) {
    t.x = GetF32(b);
    t.y = GetF32(b);
    for (int32_t* i : {&t.background, &t.left, &t.top, &t.width, &t.height}) *i = b->ReadS32();
    t.depth = GetF32(b);
    t.id = b->ReadS32();
    t.xscale = GetF32(b);
    t.yscale = GetF32(b);
    t.blend = uint32_t(b->ReadS32());
    t.alpha = GetF32(b);
    t.visible = GetFlag(b) ? 1 : 0;
}

void WriteInstances(IBuffer* b, const InstanceList& list) {
    b->WriteS32(list.count);
    for (CInstance* i = list.head; i; i = i->next) i->WriteToBuffer(b);
}

// Reads `list`'s instances; the active ones go in by depth, the deactivated
// ones in their saved order.
bool ReadInstances(IBuffer* b, InstanceList* list, bool byDepth) {
    const int32_t n = GetCount(b, INSTANCE_RECORD_BYTES);
    for (int32_t k = 0; k < n && !b->readFailed; ++k) {
        auto* inst = new CInstance(0, 0, 0, -1, false);
        inst->ReadFromBuffer(b, false);
        if (byDepth)
            InstanceList_InsertByDepth(list, inst);
        else
            InstanceList_Append(list, inst);
    }
    return !b->readFailed;
}

}  // namespace

void SaveText_Write(IBuffer* b, const char* text) { b->WriteString(text); }

char* SaveText_Read(IBuffer* b) {
    char* text = b->ReadString();
    // The form a null text was written in.
    if (text && text[0] == 4 && text[1] == 0) {
        Memory_Free(text);
        return nullptr;
    }
    return text;
}

void Room_Serialise(CRoom* room, IBuffer* b) {
    if (room->physicsWorld) Vm_ShowError("ERROR: game_save unavailable for rooms using physics", true);
    SaveText_Write(b, room->caption);
    b->WriteS32(room->width);
    b->WriteS32(room->height);
    b->WriteS32(room->speed);
    b->WriteS32(room->persistent);
    b->WriteU32(uint32_t(room->colour));
    b->WriteS32(room->showColour);
    SaveText_Write(b, room->creationCodeText);
    for (const RoomBackground& g : room->backgrounds) WriteBackground(b, g);
    b->WriteS32(room->viewsEnabled);
    for (const RoomView& v : room->views) WriteView(b, v);
    b->WriteS32(room->tileCount);
    for (int32_t i = 0; i < room->tileCount; ++i) WriteTile(b, room->tiles[i]);
    // Rooms have no layers here.
    b->WriteS32(0);
    WriteInstances(b, room->active);
    WriteInstances(b, room->deactivated);
}

bool Room_Deserialise(CRoom* room, IBuffer* b) {
    Memory_Free(room->caption);
    room->caption = SaveText_Read(b);
    room->width = b->ReadS32();
    room->height = b->ReadS32();
    room->speed = b->ReadS32();
    room->persistent = GetFlag(b);
    room->colour = int32_t(GetU32(b));
    room->showColour = GetFlag(b);
    Memory_Free(room->creationCodeText);
    room->creationCodeText = SaveText_Read(b);
    for (RoomBackground& g : room->backgrounds) ReadBackground(b, g);
    room->viewsEnabled = GetFlag(b);
    for (RoomView& v : room->views) ReadView(b, v);

    const int32_t tiles = GetCount(b, TILE_RECORD_BYTES);
    Memory_Free(room->tiles);
    room->tiles = nullptr;
    room->tileCount = room->tileCapacity = 0;
    if (tiles > 0) {
        room->tiles = static_cast<RoomTile*>(
            Memory_Alloc(uint32_t(tiles) * sizeof(RoomTile), ROOM_SAVE_FILE, __LINE__, true));
        room->tileCount = room->tileCapacity = tiles;
        for (int32_t i = 0; i < tiles; ++i) ReadTile(b, room->tiles[i]);
    }
    // No layer can be read back here: a record that holds any is not one
    // this runtime wrote.
    if (b->ReadS32() != 0) b->readFailed = true;
    if (b->readFailed) return false;
    return ReadInstances(b, &room->active, true) && ReadInstances(b, &room->deactivated, false);
}
