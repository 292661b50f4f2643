// Connects the layers to the rooms, the frame, the room drawing and the
// execution core's instance hooks.
#include "runner/FrameServices.h"
#include "runner/Layer.h"
#include "runner/LayerDraw.h"
#include "runner/RoomDraw.h"
#include "runner/RoomInstances.h"
#include "vm/Instance.h"
#include "vm/InstanceCommands.h"
#include "vm/Room.h"
#include "vm/Services.h"

namespace {
bool RoomHasLayers(CRoom* room) { return room->layerCount > 0; }

int32_t LayerKind(CRoom* room, int32_t id) {
    const CLayer* layer = Layer_FindById(room, id);
    return !layer ? 0 : layer->dynamic ? 1 : 2;
}

bool AddInstance(CRoom* room, int32_t id, CInstance* inst) {
    CLayer* layer = Layer_FindById(room, id);
    if (!layer) return false;
    Layer_AddInstance(room, layer, inst);
    return true;
}

void ToAssignedLayer(CRoom* room, CInstance* inst) {
    Layer_AddInstance(room, Layer_FindById(room, Layer_GetInstanceLayerId(room, inst->id)), inst);
}

void AddToLayer(CRoom* room, void* layer, CInstance* inst) {
    Layer_AddInstance(room, static_cast<CLayer*>(layer), inst);
}

CInstance* CreateOnLayer(CRoom* room, float x, float y, int32_t id, int32_t object) {
    CLayer* layer = Layer_FindById(room, id);
    return Room_CreateInstanceOnLayer(room, x, y, layer, layer ? static_cast<float>(layer->depth) : 0.0f, AddToLayer,
                                      object);
}

int32_t FindByName(CRoom* room, const char* name) {
    const CLayer* layer = Layer_FindByName(room, name);
    return layer ? layer->id : -1;
}

void Animate(CRoom* room) { Layer_AnimateRoom(room); }
}  // namespace

void Layers_Install() {
    FrameServices& f = g_FrameServices;
    f.layersLoad = Layer_LoadRoomLayers;
    f.layersCopy = Layer_CopyRoomLayers;
    f.layersStart = Layer_StartRoom;
    f.layersRelease = Layer_ReleaseRoomRuntime;
    f.layersAnimate = Animate;
    f.instancePlace = Layer_PlaceInstance;
    f.instanceToAssignedLayer = ToAssignedLayer;
    f.instanceDetach = Layer_DetachInstance;

    g_RoomDrawServices.roomHasLayers = RoomHasLayers;
    g_RoomDrawServices.drawLayers = Room_DrawLayers;
    g_RoomDrawServices.performLayeredEvent = Layer_PerformEvent;

    RunnerServices& r = g_RunnerServices;
    r.layerKind = LayerKind;
    r.layerAddInstance = AddInstance;
    r.layerRemoveInstance = Layer_DetachInstance;
    r.layerRefileByDepth = Layer_UpdateInstanceDepth;
    r.layerUpdateActivation = Layer_RepositionInstance;

    g_RoomServices.createInstanceOnLayer = CreateOnLayer;
    g_RoomServices.layerFindByName = FindByName;
}

void Layers_Uninstall() {
    FrameServices& f = g_FrameServices;
    f.layersLoad = nullptr;
    f.layersCopy = nullptr;
    f.layersStart = nullptr;
    f.layersRelease = nullptr;
    f.layersAnimate = nullptr;
    f.instancePlace = nullptr;
    f.instanceToAssignedLayer = nullptr;
    f.instanceDetach = nullptr;
    g_RoomDrawServices.roomHasLayers = nullptr;
    g_RoomDrawServices.drawLayers = nullptr;
    g_RoomDrawServices.performLayeredEvent = nullptr;
    RunnerServices& r = g_RunnerServices;
    r.layerKind = nullptr;
    r.layerAddInstance = nullptr;
    r.layerRemoveInstance = nullptr;
    r.layerRefileByDepth = nullptr;
    r.layerUpdateActivation = nullptr;
    g_RoomServices.createInstanceOnLayer = nullptr;
    g_RoomServices.layerFindByName = nullptr;
}
