// The layer built-ins: creating, finding, changing and destroying layers,
// moving and querying elements, the room the layer built-ins act on, the
// forced drawing depth, and activating or deactivating a layer's
// instances. Every one first sets its default result, checks its argument
// count (reporting through the error display without ending the game) and
// then resolves the target room.
#include <cstdio>
#include <string>
#include <vector>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/LayerBuiltinArgs.h"
#include "core/Console.h"
#include "core/Globals.h"
#include "core/InstanceArray.h"
#include "core/String.h"
#include "runner/Layer.h"
#include "builtins/LayerBuiltins.h"
#include "vm/BuiltinFunction.h"
#include "vm/Instance.h"
#include "vm/Object.h"
#include "vm/Room.h"

namespace {

constexpr double NOONE = -4;

// A layer built-in's common start: the default, the count, the room.
CRoom* Begin(RValue* result, double fallback, int32_t argc, int32_t need, const char* name) {
    Result_Real(result, fallback);
    if (!LayerArgs_CountNamed(argc, need, name)) return nullptr;
    return LayerArgs_Room();
}

void Ids(RValue* result, const std::vector<double>& ids) {
    Value_MakeRealArray(result, static_cast<int>(ids.size()), ids.data());
}

LAYER_BUILTIN(F_LayerGetId) {
    CRoom* room = Begin(result, -1, argc, 1, "layer_get_id");
    ArgText name(args, argc, 0);
    const CLayer* layer = room ? Layer_FindByName(room, name.Get()) : nullptr;
    if (layer) Result_Real(result, layer->id);
}

LAYER_BUILTIN(F_LayerGetIdAtDepth) {
    const double none = -1;
    Value_MakeRealArray(result, 1, &none);
    if (!LayerArgs_Count(argc, 1, "layer_get_id_at_depth() - takes a single argument")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    const int32_t depth = ArgInt(args, argc, 0);
    std::vector<double> ids;
    for (const CLayer* l = room->layerFirst; l; l = l->next)
        if (!l->dynamic && l->depth == depth) ids.push_back(l->id);
    if (!ids.empty()) Ids(result, ids);
}

LAYER_BUILTIN(F_LayerGetDepth) {
    CRoom* room = Begin(result, -1, argc, 1, "layer_get_depth");
    if (!room) return;
    if (const CLayer* l = LayerArgs_Layer(room, args, 0))
        Result_Real(result, l->depth);
    else
        g_DebugConsole->Output("layer_get_depth() - layer not found in current room\n");
}

LAYER_BUILTIN(F_LayerCreate) {
    Result_Real(result, -1);
    if (argc < 1) {
        LayerArgs_ShowError("layer_create() - must have at least 1 argument");
        return;
    }
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    ArgText name(args, argc, 1);
    CLayer* layer = Layer_Create(room, ArgInt(args, argc, 0), argc >= 2 ? name.Get() : nullptr);
    if (!layer) {
        LayerArgs_ShowError("layer_create() - can't create layer");
        return;
    }
    Result_Real(result, layer->id);
}

LAYER_BUILTIN(F_LayerDestroy) {
    CRoom* room = Begin(result, -1, argc, 1, "layer_destroy");
    if (!room) return;
    if (const CLayer* l = LayerArgs_Layer(room, args, 0))
        Layer_Destroy(room, l->id);
    else
        g_DebugConsole->Output("layer_destroy() - layer not found in current room\n");
}

LAYER_BUILTIN(F_LayerDestroyInstances) {
    Result_Real(result, -1);
    if (!LayerArgs_Count(argc, 1, "layer_destroy_instances() - takes one argument")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        g_DebugConsole->Output("layer_destroy_instances() - can't find specified layer\n");
        return;
    }
    for (LayerElement* e = layer->elements.first; e;) {
        if (e->kind != LAYER_ELEMENT_INSTANCE) {
            e = e->next;
            continue;
        }
        LayerElement* before = e->prev;
        CLayer* owner = nullptr;
        if (LayerElement* found = Layer_FindElement(room, e->id, &owner)) {
            Layer_DestroyElement(room, owner, found, true);
        } else {
            e = e->next;
            continue;
        }
        // The Destroy event may have changed the layer: go on from the
        // element before, when it is still on this layer.
        e = before && before->layer == layer ? before->next : layer->elements.first;
    }
}

LAYER_BUILTIN(F_LayerAddInstance) {
    CRoom* room = Begin(result, -1, argc, 2, "layer_add_instance");
    if (!room) return;
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        LayerArgs_ShowError("layer_add_instance() - could not find specified layer in current room");
        return;
    }
    const int32_t id = ArgInt(args, argc, 1);
    if (room == g_CurrentRoom) {
        CInstance* inst = Instance_FindById(id);
        if (!inst) {
            LayerArgs_ShowError("layer_add_instance() - could not find specified instance");
            return;
        }
        Layer_DetachInstance(room, inst);
        Layer_AddInstance(room, layer, inst);
        return;
    }
    const int32_t holder = Layer_GetInstanceLayerId(room, id);
    if (holder != -1) Layer_RemoveInstanceById(room, Layer_FindById(room, holder), id);
    auto* e = static_cast<LayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
    e->instanceId = id;
    e->id = g_LayerGlobals.nextElementId++;
    Layer_LinkElement(room, layer, e, false);
}

LAYER_BUILTIN(F_LayerHasInstance) {
    CRoom* room = Begin(result, -1, argc, 2, "layer_has_instance");
    if (!room) return;
    const CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        g_DebugConsole->Output("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    const int32_t target = ArgInt(args, argc, 1);
    if (target > 99999) {
        const CInstance* inst = Instance_FindById(target);
        if (!inst) {
            g_DebugConsole->Output("layer_has_instance() - could not find specified instance\n");
            return;
        }
        if (inst->onLayer && inst->layerId == layer->id) Result_Real(result, 1);
        return;
    }
    for (const LayerElement* e = layer->elements.first; e; e = e->next) {
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        const CInstance* inst = static_cast<const LayerInstanceElement*>(e)->instance;
        if (!inst) continue;
        if (inst->objectIndex == target || (inst->object && inst->object->HasAncestor(target))) {
            Result_Real(result, 1);
            return;
        }
    }
}

LAYER_BUILTIN(F_LayerSetVisible) {
    CRoom* room = Begin(result, -1, argc, 2, "layer_set_visible");
    if (!room) return;
    if (CLayer* l = LayerArgs_Layer(room, args, 0))
        l->visible = ArgBool(args, argc, 1) ? 1 : 0;
    else
        g_DebugConsole->Output("layer_set_visible() - could not find specified layer in current room\n");
}

LAYER_BUILTIN(F_LayerGetVisible) {
    CRoom* room = Begin(result, 0, argc, 1, "layer_get_visible");
    if (!room) return;
    if (const CLayer* l = LayerArgs_Layer(room, args, 0))
        Result_Real(result, l->visible ? 1 : 0);
    else
        g_DebugConsole->Output("layer_get_visible() - could not find specified layer in current room\n");
}

LAYER_BUILTIN(F_LayerExists) {
    CRoom* room = Begin(result, 0, argc, 1, "layer_exists");
    if (room && LayerArgs_Layer(room, args, 0)) Result_Real(result, 1);
}

// The layer field setters and getters without messages of their own.
template <typename Set>
void SetField(RValue* result, int32_t argc, RValue* args, const char* name, Set set) {
    CRoom* room = Begin(result, -1, argc, 2, name);
    if (CLayer* l = room ? LayerArgs_Layer(room, args, 0) : nullptr) set(l);
}
template <typename Get>
void GetField(RValue* result, int32_t argc, RValue* args, double fallback, const char* name, Get get) {
    CRoom* room = Begin(result, fallback, argc, 1, name);
    if (const CLayer* l = room ? LayerArgs_Layer(room, args, 0) : nullptr) Result_Real(result, get(l));
}

LAYER_BUILTIN(F_LayerX) { SetField(result, argc, args, "layer_x", [&](CLayer* l) { l->x = ArgFloat(args, argc, 1); }); }
LAYER_BUILTIN(F_LayerY) { SetField(result, argc, args, "layer_y", [&](CLayer* l) { l->y = ArgFloat(args, argc, 1); }); }
LAYER_BUILTIN(F_LayerHSpeed) {
    SetField(result, argc, args, "layer_hspeed", [&](CLayer* l) { l->hspeed = ArgFloat(args, argc, 1); });
}
LAYER_BUILTIN(F_LayerVSpeed) {
    SetField(result, argc, args, "layer_vspeed", [&](CLayer* l) { l->vspeed = ArgFloat(args, argc, 1); });
}
LAYER_BUILTIN(F_LayerScriptBegin) {
    SetField(result, argc, args, "layer_script_begin", [&](CLayer* l) {
        l->beginScript = ArgInt(args, argc, 1);
        if (l->beginScript != -1) Layer_EnsureScriptInstance();
    });
}
LAYER_BUILTIN(F_LayerScriptEnd) {
    SetField(result, argc, args, "layer_script_end", [&](CLayer* l) {
        l->endScript = ArgInt(args, argc, 1);
        if (l->endScript != -1) Layer_EnsureScriptInstance();
    });
}
LAYER_BUILTIN(F_LayerShader) {
    SetField(result, argc, args, "layer_shader", [&](CLayer* l) { l->shader = ArgInt(args, argc, 1); });
}
LAYER_BUILTIN(F_LayerGetX) { GetField(result, argc, args, 0, "layer_get_x", [](const CLayer* l) { return l->x; }); }
LAYER_BUILTIN(F_LayerGetY) { GetField(result, argc, args, 0, "layer_get_y", [](const CLayer* l) { return l->y; }); }
LAYER_BUILTIN(F_LayerGetHSpeed) {
    GetField(result, argc, args, 0, "layer_get_hspeed", [](const CLayer* l) { return l->hspeed; });
}
LAYER_BUILTIN(F_LayerGetVSpeed) {
    GetField(result, argc, args, 0, "layer_get_vspeed", [](const CLayer* l) { return l->vspeed; });
}
LAYER_BUILTIN(F_LayerGetScriptBegin) {
    GetField(result, argc, args, -1, "layer_get_script_begin", [](const CLayer* l) { return l->beginScript; });
}
LAYER_BUILTIN(F_LayerGetScriptEnd) {
    GetField(result, argc, args, -1, "layer_get_script_end", [](const CLayer* l) { return l->endScript; });
}
LAYER_BUILTIN(F_LayerGetShader) {
    GetField(result, argc, args, -1, "layer_get_shader", [](const CLayer* l) { return l->shader; });
}

LAYER_BUILTIN(F_LayerSetTargetRoom) { g_LayerGlobals.targetRoom = ArgInt(args, argc, 0); }
LAYER_BUILTIN(F_LayerGetTargetRoom) { Result_Real(result, g_LayerGlobals.targetRoom); }
LAYER_BUILTIN(F_LayerResetTargetRoom) { g_LayerGlobals.targetRoom = -1; }

LAYER_BUILTIN(F_LayerGetAll) {
    Result_Real(result, -1);
    if (!LayerArgs_Count(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    std::vector<double> ids;
    for (const CLayer* l = room->layerFirst; l; l = l->next)
        if (!l->dynamic) ids.push_back(l->id);
    Ids(result, ids);
}

LAYER_BUILTIN(F_LayerGetAllElements) {
    Result_Real(result, -1);
    if (!LayerArgs_Count(argc, 1, "layer_get_all_elements() - takes one argument")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    const CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        g_DebugConsole->Output("layer_get_all_elements() - can't find specified layer\n");
        return;
    }
    std::vector<double> ids;
    for (const LayerElement* e = layer->elements.first; e; e = e->next) ids.push_back(e->id);
    Ids(result, ids);
}

LAYER_BUILTIN(F_LayerGetName) {
    Result_Real(result, -1);
    if (!LayerArgs_Count(argc, 1, "layer_get_name() - takes a layer name or ID")) return;
    CRoom* room = LayerArgs_Room();
    if (const CLayer* l = room ? LayerArgs_Layer(room, args, 0) : nullptr) {
        Value_Release(result);
        Value_SetString(result, l->name ? l->name : "");
    }
}

LAYER_BUILTIN(F_LayerDepth) {
    Result_Real(result, -1);
    if (!LayerArgs_Count(argc, 2, "layer_depth() - wrong number of parameters")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        g_DebugConsole->Output("layer_depth() - can't find specified layer\n");
        return;
    }
    const int32_t depth = ArgInt(args, argc, 1);
    if (depth != layer->depth) Layer_SetDepth(room, layer, depth);
    for (LayerElement* e = layer->elements.first; e; e = e->next) {
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        CInstance* inst = static_cast<LayerInstanceElement*>(e)->instance;
        if (!inst) continue;
        inst->depth = static_cast<float>(depth);
        InstanceArray_AddUnique(&g_DepthChangeArray, inst);
    }
}

// The element of argument 0 for the element queries, with their messages.
LayerElement* QueriedElement(int32_t argc, RValue* args, int32_t need, const char* name, const char* countMessage,
                             CRoom** roomOut, CLayer** layer) {
    if (!LayerArgs_Count(argc, need, countMessage)) return nullptr;
    CRoom* room = LayerArgs_Room();
    if (!room) {
        g_DebugConsole->Output("%s() - room is invalid\n", name);
        return nullptr;
    }
    LayerElement* e = LayerArgs_Element(room, args, 0, layer);
    if (!e) g_DebugConsole->Output("%s() - can't find specified element\n", name);
    *roomOut = room;
    return e;
}

LAYER_BUILTIN(F_LayerGetElementLayer) {
    Result_Real(result, -1);
    CRoom* room = nullptr;
    CLayer* layer = nullptr;
    if (!QueriedElement(argc, args, 1, "layer_get_element_layer",
                        "layer_get_element_layer() - takes a single parameter", &room, &layer))
        return;
    if (layer)
        Result_Real(result, layer->id);
    else
        g_DebugConsole->Output("layer_get_element_layer() - element is not on a valid layer\n");
}

LAYER_BUILTIN(F_LayerGetElementType) {
    Result_Real(result, -1);
    CRoom* room = nullptr;
    CLayer* layer = nullptr;
    if (const LayerElement* e = QueriedElement(argc, args, 1, "layer_get_element_type",
                                               "layer_get_element_type() - takes a single parameter", &room, &layer))
        Result_Real(result, e->kind);
}

LAYER_BUILTIN(F_LayerElementMove) {
    Result_Real(result, -1);
    CRoom* room = nullptr;
    CLayer* layer = nullptr;
    LayerElement* e = QueriedElement(argc, args, 2, "layer_element_move", "layer_element_move() - takes two parameters",
                                     &room, &layer);
    if (!e) return;
    CLayer* target = Layer_FindById(room, ArgInt(args, argc, 1));
    if (!target) {
        g_DebugConsole->Output("layer_element_move() - can't find target layer\n");
        return;
    }
    Layer_MoveElement(room, e, target);
}

LAYER_BUILTIN(F_LayerForceDrawDepth) {
    if (!LayerArgs_Count(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
    g_LayerGlobals.depthForced = ArgBool(args, argc, 0);
    g_LayerGlobals.forcedDepth = ArgInt(args, argc, 1);
}
LAYER_BUILTIN(F_LayerIsDrawDepthForced) { Result_Real(result, g_LayerGlobals.depthForced ? 1 : 0); }
LAYER_BUILTIN(F_LayerGetForcedDepth) { Result_Real(result, g_LayerGlobals.forcedDepth); }

// Deactivation walks from the first element and stops at the first
// instance already deactivated; activation walks back from the last and
// stops at the first one already active. Each changed instance moves to the
// other end of the list, so the walk takes the neighbour it saw first.
LAYER_BUILTIN(F_InstanceDeactivateLayer) {
    CRoom* room = Begin(result, 0, argc, 1, "instance_deactivate_layer");
    CLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
    if (!layer) return;
    for (LayerElement *e = layer->elements.first, *next; e; e = next) {
        next = e->next;
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        CInstance* inst = static_cast<LayerInstanceElement*>(e)->instance;
        if (!inst) continue;
        if (inst->deactivated) break;
        inst->SetDeactivated(true);
        InstanceArray_AddUnique(&g_ActivationArray, inst);
    }
}

LAYER_BUILTIN(F_InstanceActivateLayer) {
    CRoom* room = Begin(result, 0, argc, 1, "instance_activate_layer");
    CLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
    if (!layer) return;
    for (LayerElement *e = layer->elements.last, *prev; e; e = prev) {
        prev = e->prev;
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        CInstance* inst = static_cast<LayerInstanceElement*>(e)->instance;
        if (!inst) continue;
        if (!inst->deactivated) break;
        inst->SetDeactivated(false);
        InstanceArray_AddUnique(&g_ActivationArray, inst);
    }
}

LAYER_BUILTIN(F_LayerInstanceGetInstance) {
    CRoom* room = Begin(result, NOONE, argc, 1, "layer_instance_get_instance");
    const LayerElement* e = room ? LayerArgs_ElementOfKind(room, args, 0, LAYER_ELEMENT_INSTANCE) : nullptr;
    if (e) Result_Real(result, static_cast<const LayerInstanceElement*>(e)->instanceId);
}

const GfxBuiltin kLayers[] = {
    {"layer_get_id", F_LayerGetId, 1, 1},
    {"layer_get_id_at_depth", F_LayerGetIdAtDepth, 1, 1},
    {"layer_get_depth", F_LayerGetDepth, 1, 1},
    {"layer_create", F_LayerCreate, 2, 1},
    {"layer_destroy", F_LayerDestroy, 1, 1},
    {"layer_destroy_instances", F_LayerDestroyInstances, 1, 1},
    {"layer_add_instance", F_LayerAddInstance, 2, 1},
    {"layer_has_instance", F_LayerHasInstance, 2, 1},
    {"layer_set_visible", F_LayerSetVisible, 2, 1},
    {"layer_get_visible", F_LayerGetVisible, 1, 1},
    {"layer_exists", F_LayerExists, 1, 1},
    {"layer_x", F_LayerX, 2, 1},
    {"layer_y", F_LayerY, 2, 1},
    {"layer_get_x", F_LayerGetX, 1, 1},
    {"layer_get_y", F_LayerGetY, 1, 1},
    {"layer_hspeed", F_LayerHSpeed, 2, 1},
    {"layer_vspeed", F_LayerVSpeed, 2, 1},
    {"layer_get_hspeed", F_LayerGetHSpeed, 1, 1},
    {"layer_get_vspeed", F_LayerGetVSpeed, 1, 1},
    {"layer_script_begin", F_LayerScriptBegin, 2, 1},
    {"layer_script_end", F_LayerScriptEnd, 2, 1},
    {"layer_shader", F_LayerShader, 2, 1},
    {"layer_get_script_begin", F_LayerGetScriptBegin, 1, 1},
    {"layer_get_script_end", F_LayerGetScriptEnd, 1, 1},
    {"layer_get_shader", F_LayerGetShader, 1, 1},
    {"layer_set_target_room", F_LayerSetTargetRoom, 1, 1},
    {"layer_get_target_room", F_LayerGetTargetRoom, 0, 1},
    {"layer_reset_target_room", F_LayerResetTargetRoom, 0, 1},
    {"layer_get_all", F_LayerGetAll, 0, 1},
    {"layer_get_all_elements", F_LayerGetAllElements, 1, 1},
    {"layer_get_name", F_LayerGetName, 1, 1},
    {"layer_depth", F_LayerDepth, 2, 1},
    {"layer_get_element_layer", F_LayerGetElementLayer, 1, 1},
    {"layer_get_element_type", F_LayerGetElementType, 1, 1},
    {"layer_element_move", F_LayerElementMove, 2, 1},
    {"layer_force_draw_depth", F_LayerForceDrawDepth, 2, 1},
    {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0, 1},
    {"layer_get_forced_depth", F_LayerGetForcedDepth, 0, 1},
    {"instance_activate_layer", F_InstanceActivateLayer, 1, 1},
    {"instance_deactivate_layer", F_InstanceDeactivateLayer, 1, 1},
    {"layer_instance_get_instance", F_LayerInstanceGetInstance, 1, 1},
};

}  // namespace

void Layer_RegisterBuiltins() {
    Gfx_AddBuiltins(kLayers);
    LayerElementBuiltins_Register();
    TileMapBuiltins_Register();
    LayerTileBuiltins_Register();
}
