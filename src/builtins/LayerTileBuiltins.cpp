// The tile element built-ins: single tiles (a rectangle of a sprite's first
// frame) on layers. A tile keeps its blend with red in bits 16-23, as the
// room data stores it; the blend built-ins exchange bytes 0 and 2 on the
// way in and out.
#include <string>

#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/LayerBuiltinArgs.h"
#include "builtins/LayerBuiltins.h"
#include "core/Console.h"
#include "runner/Layer.h"
#include "vm/Room.h"

namespace {

uint32_t SwapBytes02(uint32_t v) { return ((v >> 16) & 0xFF) | ((v & 0xFF) << 16) | (v & 0xFF00FF00); }

LayerTileElement* Tile(const RValue* args) {
    CRoom* room = LayerArgs_Room();
    return static_cast<LayerTileElement*>(room ? LayerArgs_ElementOfKind(room, args, 0, LAYER_ELEMENT_TILE)
                                               : nullptr);
}

// The sixteen setters and getters report under their quoted names.
bool Count(int32_t argc, int32_t need, const char* name) {
    return LayerArgs_Count(argc, need, ("\"" + std::string(name) + "\"() - wrong number of arguments").c_str());
}

template <typename Set>
void Setter(RValue* result, int32_t argc, RValue* args, int32_t need, const char* name, Set set) {
    Result_Real(result, -1);
    if (!Count(argc, need, name)) return;
    if (LayerTileElement* t = Tile(args)) set(t);
}

template <typename Get>
void Getter(RValue* result, int32_t argc, RValue* args, double fallback, const char* name, Get get) {
    Result_Real(result, -1);
    if (!Count(argc, 1, name)) return;
    Result_Real(result, fallback);
    if (const LayerTileElement* t = Tile(args)) Result_Real(result, get(t));
}

#define TILE_SETTER(fn, name, stmt) \
    LAYER_BUILTIN(fn) { Setter(result, argc, args, 2, name, [&](LayerTileElement* t) { stmt; }); }
#define TILE_GETTER(fn, name, fallback, expr) \
    LAYER_BUILTIN(fn) { Getter(result, argc, args, fallback, name, [](const LayerTileElement* t) -> double { return expr; }); }

LAYER_BUILTIN(F_LayerTileExists) {
    Result_Real(result, 0);
    if (argc != 1 && argc != 2) {
        LayerArgs_ShowError("layer_tile_exists() - takes one or two parameters");
        return;
    }
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    if (argc == 1) {
        if (LayerArgs_Element(room, args, 0)) Result_Real(result, 1);
        return;
    }
    const LayerElement* e = Layer_FindElementInLayer(LayerArgs_Layer(room, args, 0), ArgInt(args, argc, 1));
    if (e && e->kind == LAYER_ELEMENT_TILE) Result_Real(result, 1);
}

LAYER_BUILTIN(F_LayerTileCreate) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 8, "layer_tile_create")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        g_DebugConsole->Output("layer_tile_create() - could not find specified layer in current room\n");
        return;
    }
    auto* t = static_cast<LayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
    t->x = ArgFloat(args, argc, 1);
    t->y = ArgFloat(args, argc, 2);
    t->sprite = ArgInt(args, argc, 3);
    t->left = ArgInt(args, argc, 4);
    t->top = ArgInt(args, argc, 5);
    t->width = ArgInt(args, argc, 6);
    t->height = ArgInt(args, argc, 7);
    t->visible = 1;
    Result_Real(result, Layer_AddElement(room, layer, t, LayerArgs_Prepare(room)));
}

LAYER_BUILTIN(F_LayerTileDestroy) { LayerArgs_DestroyElement(result, argc, args, "layer_tile_destroy"); }

TILE_SETTER(F_LayerTileChange, "layer_tile_change", t->sprite = ArgInt(args, argc, 1))
TILE_SETTER(F_LayerTileXScale, "layer_tile_xscale", t->xscale = ArgFloat(args, argc, 1))
TILE_SETTER(F_LayerTileYScale, "layer_tile_yscale", t->yscale = ArgFloat(args, argc, 1))
TILE_SETTER(F_LayerTileBlend, "layer_tile_blend",
            t->blend = SwapBytes02(static_cast<uint32_t>(static_cast<uint64_t>(ArgInt64(args, argc, 1)))))
TILE_SETTER(F_LayerTileAlpha, "layer_tile_alpha", t->alpha = ArgFloat(args, argc, 1))
TILE_SETTER(F_LayerTileX, "layer_tile_x", t->x = ArgFloat(args, argc, 1))
TILE_SETTER(F_LayerTileY, "layer_tile_y", t->y = ArgFloat(args, argc, 1))
TILE_SETTER(F_LayerTileVisible, "layer_tile_visible", t->visible = ArgReal(args, argc, 1) == 0 ? 0 : 1)

LAYER_BUILTIN(F_LayerTileRegion) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 5, "layer_tile_region")) return;
    if (LayerTileElement* t = Tile(args)) {
        t->left = ArgInt(args, argc, 1);
        t->top = ArgInt(args, argc, 2);
        t->width = ArgInt(args, argc, 3);
        t->height = ArgInt(args, argc, 4);
    }
}

TILE_GETTER(F_LayerTileGetSprite, "layer_tile_get_sprite", -1, t->sprite)
TILE_GETTER(F_LayerTileGetXScale, "layer_tile_get_xscale", 1, t->xscale)
TILE_GETTER(F_LayerTileGetYScale, "layer_tile_get_yscale", 1, t->yscale)
TILE_GETTER(F_LayerTileGetBlend, "layer_tile_get_blend", 0, SwapBytes02(t->blend))
TILE_GETTER(F_LayerTileGetAlpha, "layer_tile_get_alpha", 0, t->alpha)
TILE_GETTER(F_LayerTileGetX, "layer_tile_get_x", 0, t->x)
TILE_GETTER(F_LayerTileGetY, "layer_tile_get_y", 0, t->y)
TILE_GETTER(F_LayerTileGetVisible, "layer_tile_get_visible", 0, t->visible ? 1 : 0)

LAYER_BUILTIN(F_LayerTileGetRegion) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, "layer_tile_get_region")) return;
    if (const LayerTileElement* t = Tile(args)) {
        const double region[4] = {static_cast<double>(t->left), static_cast<double>(t->top),
                                  static_cast<double>(t->width), static_cast<double>(t->height)};
        Value_MakeRealArray(result, 4, region);
    }
}

const GfxBuiltin kTiles[] = {
    {"layer_tile_exists", F_LayerTileExists, 2, 1},
    {"layer_tile_create", F_LayerTileCreate, 8, 1},
    {"layer_tile_destroy", F_LayerTileDestroy, 1, 1},
    {"layer_tile_change", F_LayerTileChange, 2, 1},
    {"layer_tile_xscale", F_LayerTileXScale, 2, 1},
    {"layer_tile_yscale", F_LayerTileYScale, 2, 1},
    {"layer_tile_blend", F_LayerTileBlend, 2, 1},
    {"layer_tile_alpha", F_LayerTileAlpha, 2, 1},
    {"layer_tile_x", F_LayerTileX, 2, 1},
    {"layer_tile_y", F_LayerTileY, 2, 1},
    {"layer_tile_region", F_LayerTileRegion, 5, 1},
    {"layer_tile_visible", F_LayerTileVisible, 2, 1},
    {"layer_tile_get_sprite", F_LayerTileGetSprite, 1, 1},
    {"layer_tile_get_xscale", F_LayerTileGetXScale, 1, 1},
    {"layer_tile_get_yscale", F_LayerTileGetYScale, 1, 1},
    {"layer_tile_get_blend", F_LayerTileGetBlend, 1, 1},
    {"layer_tile_get_alpha", F_LayerTileGetAlpha, 1, 1},
    {"layer_tile_get_x", F_LayerTileGetX, 1, 1},
    {"layer_tile_get_y", F_LayerTileGetY, 1, 1},
    {"layer_tile_get_region", F_LayerTileGetRegion, 1, 1},
    {"layer_tile_get_visible", F_LayerTileGetVisible, 1, 1},
};

}  // namespace

void LayerTileBuiltins_Register() { Gfx_AddBuiltins(kTiles); }
