#include "runner/RoomSerialise.h"

#include <cstring>
#include <initializer_list>

#include "core/Memory.h"
#include "core/NumberCast.h"
#include "core/ValueArgs.h"
#include "buffers/Buffer.h"
#include "runner/Layer.h"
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
constexpr int32_t LAYER_RECORD_BYTES = 11 * 4 + 1;

bool GetFlag(IBuffer* b) {
    return b->ReadS32() != 0;
}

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
    b->WriteF32(g.x);
    b->WriteF32(g.y);
    b->WriteS32(g.htiled);
    b->WriteS32(g.vtiled);
    b->WriteF32(g.hspeed);
    b->WriteF32(g.vspeed);
    b->WriteF32(g.xscale);
    b->WriteF32(g.yscale);
    b->WriteS32(g.blend);
    b->WriteF32(g.alpha);
}

void ReadBackground(IBuffer* b, RoomBackground& g) {
    g.visible = GetFlag(b);
    g.foreground = GetFlag(b);
    g.index = b->ReadS32();
    g.x = b->ReadF32();
    g.y = b->ReadF32();
    g.htiled = GetFlag(b);
    g.vtiled = GetFlag(b);
    g.hspeed = b->ReadF32();
    g.vspeed = b->ReadF32();
    g.xscale = b->ReadF32();
    g.yscale = b->ReadF32();
    g.blend = b->ReadS32();
    g.alpha = b->ReadF32();
}

void WriteView(IBuffer* b, const RoomView& v) {
    b->WriteS32(v.visible);
    for (float f : {v.xview, v.yview, v.wview, v.hview}) b->WriteS32(Number_TruncToInt32(f));
    for (int32_t i : {v.xport, v.yport, v.wport, v.hport}) b->WriteS32(i);
    b->WriteF32(v.angle);
    for (int32_t i : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surfaceId, v.cameraId})
        b->WriteS32(i);
}

void ReadView(IBuffer* b, RoomView& v) {
    v.visible = GetFlag(b);
    for (float* f : {&v.xview, &v.yview, &v.wview, &v.hview}) *f = float(b->ReadS32());
    for (int32_t* i : {&v.xport, &v.yport, &v.wport, &v.hport}) *i = b->ReadS32();
    v.angle = b->ReadF32();
    for (int32_t* i : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surfaceId, &v.cameraId})
        *i = b->ReadS32();
}

void WriteTile(IBuffer* b, const RoomTile& t) {
    b->WriteF32(t.x);
    b->WriteF32(t.y);
    for (int32_t i : {t.background, t.left, t.top, t.width, t.height}) b->WriteS32(i);
    b->WriteF32(t.depth);
    b->WriteS32(t.id);
    b->WriteF32(t.xscale);
    b->WriteF32(t.yscale);
    b->WriteS32(int32_t(t.blend));
    b->WriteF32(t.alpha);
    b->WriteS32(t.visible);
}

void ReadTile(IBuffer* b, RoomTile& t) {
    t.x = b->ReadF32();
    t.y = b->ReadF32();
    for (int32_t* i : {&t.background, &t.left, &t.top, &t.width, &t.height}) *i = b->ReadS32();
    t.depth = b->ReadF32();
    t.id = b->ReadS32();
    t.xscale = b->ReadF32();
    t.yscale = b->ReadF32();
    t.blend = uint32_t(b->ReadS32());
    t.alpha = b->ReadF32();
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

void SaveText_Write(IBuffer* b, const char* text) {
    b->WriteString(text);
}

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
    b->WriteS32(room->layerCount);
    for (CLayer* l = room->layerFirst; l; l = l->next) Layer_Serialise(l, b);
    WriteInstances(b, room->active);
    WriteInstances(b, room->deactivated);
}

bool Room_Deserialise(CRoom* room, IBuffer* b, bool current) {
    Memory_Free(room->caption);
    room->caption = SaveText_Read(b);
    room->width = b->ReadS32();
    room->height = b->ReadS32();
    room->speed = b->ReadS32();
    room->persistent = GetFlag(b);
    room->colour = int32_t(b->ReadU32());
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
            Memory_Alloc(uint64_t(tiles) * sizeof(RoomTile), ROOM_SAVE_FILE, __LINE__, true));
        room->tileCount = room->tileCapacity = tiles;
        for (int32_t i = 0; i < tiles; ++i) ReadTile(b, room->tiles[i]);
    }
    const int32_t layers = GetCount(b, LAYER_RECORD_BYTES);
    for (int32_t i = 0; i < layers && !b->readFailed; ++i) Layer_ReadState(room, b, current);
    if (b->readFailed) return false;
    return ReadInstances(b, &room->active, true) && ReadInstances(b, &room->deactivated, false);
}
