// The background and sprite element built-ins. Setters store a value into
// an element of their family's kind (a background element only with its
// record), getters give their field or their family's default, and the
// destroyers take any element the id names.
#include "builtins/BuiltinArgs.h"
#include "builtins/GfxBuiltins.h"
#include "builtins/LayerBuiltinArgs.h"
#include "builtins/LayerBuiltins.h"
#include "core/Console.h"
#include "runner/Layer.h"
#include "vm/Room.h"

namespace {

LayerBackground* Background(const RValue* args) {
    CRoom* room = LayerArgs_Room();
    LayerElement* e = room ? LayerArgs_ElementOfKind(room, args, 0, LAYER_ELEMENT_BACKGROUND) : nullptr;
    return e ? static_cast<LayerBackgroundElement*>(e)->background : nullptr;
}

LayerSpriteElement* SpriteElement(const RValue* args) {
    CRoom* room = LayerArgs_Room();
    return static_cast<LayerSpriteElement*>(room ? LayerArgs_ElementOfKind(room, args, 0, LAYER_ELEMENT_SPRITE)
                                                 : nullptr);
}

template <typename Find, typename Set>
void Setter(RValue* result, int32_t argc, const char* name, Find find, Set set) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 2, name)) return;
    if (auto* e = find()) set(e);
}

template <typename Find, typename Get>
void Getter(RValue* result, int32_t argc, double fallback, const char* name, Find find, Get get) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, name)) return;
    Result_Real(result, fallback);
    if (auto* e = find()) Result_Real(result, get(e));
}

#define BG_SETTER(fn, name, stmt)                                                                       \
    LAYER_BUILTIN(fn) {                                                                                 \
        Setter(result, argc, name, [&] { return Background(args); }, [&](LayerBackground* b) { stmt; }); \
    }
#define BG_GETTER(fn, name, fallback, expr)                                     \
    LAYER_BUILTIN(fn) {                                                         \
        Getter(result, argc, fallback, name, [&] { return Background(args); }, \
               [](const LayerBackground* b) -> double { return expr; });        \
    }
#define SPRITE_SETTER(fn, name, stmt)                                                                          \
    LAYER_BUILTIN(fn) {                                                                                        \
        Setter(result, argc, name, [&] { return SpriteElement(args); }, [&](LayerSpriteElement* s) { stmt; }); \
    }
#define SPRITE_GETTER(fn, name, fallback, expr)                                    \
    LAYER_BUILTIN(fn) {                                                            \
        Getter(result, argc, fallback, name, [&] { return SpriteElement(args); }, \
               [](const LayerSpriteElement* s) -> double { return expr; });        \
    }

// ---------------------------------------------------------------- backgrounds
LAYER_BUILTIN(F_LayerBackgroundGetId) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 1, "layer_background_get_id")) return;
    CRoom* room = LayerArgs_Room();
    CLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
    const LayerElement* e = layer ? Layer_FindElementByName(layer, layer->name) : nullptr;
    if (e && e->kind == LAYER_ELEMENT_BACKGROUND) Result_Real(result, e->id);
}

// 1 when the layer of argument 0 holds an element of the kind with id
// argument 1.
void Exists(RValue* result, int32_t argc, RValue* args, uint32_t kind, const char* name) {
    Result_Real(result, 0);
    if (!LayerArgs_CountNamed(argc, 2, name)) return;
    CRoom* room = LayerArgs_Room();
    CLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
    const LayerElement* e = Layer_FindElementInLayer(layer, ArgInt(args, argc, 1));
    if (e && e->kind == kind) Result_Real(result, 1);
}

LAYER_BUILTIN(F_LayerBackgroundExists) {
    Exists(result, argc, args, LAYER_ELEMENT_BACKGROUND, "layer_background_exists");
}

LAYER_BUILTIN(F_LayerBackgroundCreate) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 2, "layer_background_create")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        g_DebugConsole->Output("layer_background_create() - could not find specified layer in current room");
        return;
    }
    LayerBackgroundElement* e = Layer_NewBackgroundElement(ArgInt(args, argc, 1));
    Result_Real(result, Layer_AddElement(room, layer, e, LayerArgs_Prepare(room)));
}

LAYER_BUILTIN(F_LayerBackgroundDestroy) { LayerArgs_DestroyElement(result, argc, args, "layer_background_destroy"); }

BG_SETTER(F_LayerBackgroundVisible, "layer_background_visible", b->visible = ArgBool(args, argc, 1))
BG_SETTER(F_LayerBackgroundHTiled, "layer_background_htiled", b->htiled = ArgBool(args, argc, 1))
BG_SETTER(F_LayerBackgroundVTiled, "layer_background_vtiled", b->vtiled = ArgBool(args, argc, 1))
BG_SETTER(F_LayerBackgroundXScale, "layer_background_xscale", b->xscale = ArgFloat(args, argc, 1))
BG_SETTER(F_LayerBackgroundYScale, "layer_background_yscale", b->yscale = ArgFloat(args, argc, 1))
BG_SETTER(F_LayerBackgroundStretch, "layer_background_stretch", b->stretch = ArgBool(args, argc, 1))
BG_SETTER(F_LayerBackgroundBlend, "layer_background_blend", b->blend = static_cast<uint32_t>(ArgInt(args, argc, 1)))
BG_SETTER(F_LayerBackgroundAlpha, "layer_background_alpha", b->alpha = ArgFloat(args, argc, 1))
BG_SETTER(F_LayerBackgroundIndex, "layer_background_index", b->imageIndex = ArgFloat(args, argc, 1))
BG_SETTER(F_LayerBackgroundSpeed, "layer_background_speed", b->imageSpeed = ArgFloat(args, argc, 1))
BG_SETTER(F_LayerBackgroundSprite, "layer_background_sprite", b->sprite = ArgInt(args, argc, 1))

BG_GETTER(F_LayerBackgroundGetVisible, "layer_background_get_visible", 1, b->visible ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetSprite, "layer_background_get_sprite", -1, b->sprite)
BG_GETTER(F_LayerBackgroundGetHTiled, "layer_background_get_htiled", 0, b->htiled ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetVTiled, "layer_background_get_vtiled", 0, b->vtiled ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetXScale, "layer_background_get_xscale", 1, b->xscale)
BG_GETTER(F_LayerBackgroundGetYScale, "layer_background_get_yscale", 1, b->yscale)
BG_GETTER(F_LayerBackgroundGetStretch, "layer_background_get_stretch", 0, b->stretch ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetBlend, "layer_background_get_blend", 0, static_cast<int32_t>(b->blend))
BG_GETTER(F_LayerBackgroundGetAlpha, "layer_background_get_alpha", 0, b->alpha)
BG_GETTER(F_LayerBackgroundGetIndex, "layer_background_get_index", -1, b->imageIndex)
BG_GETTER(F_LayerBackgroundGetSpeed, "layer_background_get_speed", 0, b->imageSpeed)

// ---------------------------------------------------------------- sprites
LAYER_BUILTIN(F_LayerSpriteGetId) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 2, "layer_sprite_get_id")) return;
    CRoom* room = LayerArgs_Room();
    CLayer* layer = room ? LayerArgs_Layer(room, args, 0) : nullptr;
    ArgText name(args, argc, 1);
    const LayerElement* e = Layer_FindElementByName(layer, name.Get());
    if (e && e->kind == LAYER_ELEMENT_SPRITE) Result_Real(result, e->id);
}

LAYER_BUILTIN(F_LayerSpriteExists) { Exists(result, argc, args, LAYER_ELEMENT_SPRITE, "layer_sprite_exists"); }

LAYER_BUILTIN(F_LayerSpriteCreate) {
    Result_Real(result, -1);
    if (!LayerArgs_CountNamed(argc, 4, "layer_sprite_create")) return;
    CRoom* room = LayerArgs_Room();
    if (!room) return;
    CLayer* layer = LayerArgs_Layer(room, args, 0);
    if (!layer) {
        g_DebugConsole->Output("layer_sprite_create() - could not find specified layer in current room\n");
        return;
    }
    auto* e = static_cast<LayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    e->x = ArgFloat(args, argc, 1);
    e->y = ArgFloat(args, argc, 2);
    e->sprite = ArgInt(args, argc, 3);
    Result_Real(result, Layer_AddElement(room, layer, e, LayerArgs_Prepare(room)));
}

LAYER_BUILTIN(F_LayerSpriteDestroy) { LayerArgs_DestroyElement(result, argc, args, "layer_sprite_destroy"); }

SPRITE_SETTER(F_LayerSpriteChange, "layer_sprite_change", s->sprite = ArgInt(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteIndex, "layer_sprite_index", s->imageIndex = ArgFloat(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteSpeed, "layer_sprite_speed", s->imageSpeed = ArgFloat(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteXScale, "layer_sprite_xscale", s->xscale = ArgFloat(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteYScale, "layer_sprite_yscale", s->yscale = ArgFloat(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteAngle, "layer_sprite_angle", s->angle = ArgFloat(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteBlend, "layer_sprite_blend", s->blend = static_cast<uint32_t>(ArgInt(args, argc, 1)))
SPRITE_SETTER(F_LayerSpriteAlpha, "layer_sprite_alpha", s->alpha = ArgFloat(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteX, "layer_sprite_x", s->x = ArgFloat(args, argc, 1))
SPRITE_SETTER(F_LayerSpriteY, "layer_sprite_y", s->y = ArgFloat(args, argc, 1))

SPRITE_GETTER(F_LayerSpriteGetSprite, "layer_sprite_get_sprite", -1, s->sprite)
SPRITE_GETTER(F_LayerSpriteGetIndex, "layer_sprite_get_index", -1, s->imageIndex)
SPRITE_GETTER(F_LayerSpriteGetSpeed, "layer_sprite_get_speed", 0, s->imageSpeed)
SPRITE_GETTER(F_LayerSpriteGetXScale, "layer_sprite_get_xscale", 1, s->xscale)
SPRITE_GETTER(F_LayerSpriteGetYScale, "layer_sprite_get_yscale", 1, s->yscale)
SPRITE_GETTER(F_LayerSpriteGetAngle, "layer_sprite_get_angle", 0, s->angle)
SPRITE_GETTER(F_LayerSpriteGetBlend, "layer_sprite_get_blend", 0, s->blend)
SPRITE_GETTER(F_LayerSpriteGetAlpha, "layer_sprite_get_alpha", 0, s->alpha)
SPRITE_GETTER(F_LayerSpriteGetX, "layer_sprite_get_x", 0, s->x)
SPRITE_GETTER(F_LayerSpriteGetY, "layer_sprite_get_y", 0, s->y)

const GfxBuiltin kElements[] = {
    {"layer_background_get_id", F_LayerBackgroundGetId, 1, 1},
    {"layer_background_exists", F_LayerBackgroundExists, 2, 1},
    {"layer_background_create", F_LayerBackgroundCreate, 2, 1},
    {"layer_background_destroy", F_LayerBackgroundDestroy, 1, 1},
    {"layer_background_visible", F_LayerBackgroundVisible, 2, 1},
    {"layer_background_htiled", F_LayerBackgroundHTiled, 2, 1},
    {"layer_background_vtiled", F_LayerBackgroundVTiled, 2, 1},
    {"layer_background_xscale", F_LayerBackgroundXScale, 2, 1},
    {"layer_background_yscale", F_LayerBackgroundYScale, 2, 1},
    {"layer_background_stretch", F_LayerBackgroundStretch, 2, 1},
    {"layer_background_blend", F_LayerBackgroundBlend, 2, 1},
    {"layer_background_alpha", F_LayerBackgroundAlpha, 2, 1},
    {"layer_background_index", F_LayerBackgroundIndex, 2, 1},
    {"layer_background_speed", F_LayerBackgroundSpeed, 2, 1},
    {"layer_background_sprite", F_LayerBackgroundSprite, 2, 1},
    {"layer_background_change", F_LayerBackgroundSprite, 2, 1},
    {"layer_background_get_visible", F_LayerBackgroundGetVisible, 1, 1},
    {"layer_background_get_sprite", F_LayerBackgroundGetSprite, 1, 1},
    {"layer_background_get_htiled", F_LayerBackgroundGetHTiled, 1, 1},
    {"layer_background_get_vtiled", F_LayerBackgroundGetVTiled, 1, 1},
    {"layer_background_get_xscale", F_LayerBackgroundGetXScale, 1, 1},
    {"layer_background_get_yscale", F_LayerBackgroundGetYScale, 1, 1},
    {"layer_background_get_stretch", F_LayerBackgroundGetStretch, 1, 1},
    {"layer_background_get_blend", F_LayerBackgroundGetBlend, 1, 1},
    {"layer_background_get_alpha", F_LayerBackgroundGetAlpha, 1, 1},
    {"layer_background_get_index", F_LayerBackgroundGetIndex, 1, 1},
    {"layer_background_get_speed", F_LayerBackgroundGetSpeed, 1, 1},
    {"layer_sprite_get_id", F_LayerSpriteGetId, 2, 1},
    {"layer_sprite_exists", F_LayerSpriteExists, 2, 1},
    {"layer_sprite_create", F_LayerSpriteCreate, 4, 1},
    {"layer_sprite_destroy", F_LayerSpriteDestroy, 1, 1},
    {"layer_sprite_change", F_LayerSpriteChange, 2, 1},
    {"layer_sprite_index", F_LayerSpriteIndex, 2, 1},
    {"layer_sprite_speed", F_LayerSpriteSpeed, 2, 1},
    {"layer_sprite_xscale", F_LayerSpriteXScale, 2, 1},
    {"layer_sprite_yscale", F_LayerSpriteYScale, 2, 1},
    {"layer_sprite_angle", F_LayerSpriteAngle, 2, 1},
    {"layer_sprite_blend", F_LayerSpriteBlend, 2, 1},
    {"layer_sprite_alpha", F_LayerSpriteAlpha, 2, 1},
    {"layer_sprite_x", F_LayerSpriteX, 2, 1},
    {"layer_sprite_y", F_LayerSpriteY, 2, 1},
    {"layer_sprite_get_sprite", F_LayerSpriteGetSprite, 1, 1},
    {"layer_sprite_get_index", F_LayerSpriteGetIndex, 1, 1},
    {"layer_sprite_get_speed", F_LayerSpriteGetSpeed, 1, 1},
    {"layer_sprite_get_xscale", F_LayerSpriteGetXScale, 1, 1},
    {"layer_sprite_get_yscale", F_LayerSpriteGetYScale, 1, 1},
    {"layer_sprite_get_angle", F_LayerSpriteGetAngle, 1, 1},
    {"layer_sprite_get_blend", F_LayerSpriteGetBlend, 1, 1},
    {"layer_sprite_get_alpha", F_LayerSpriteGetAlpha, 1, 1},
    {"layer_sprite_get_x", F_LayerSpriteGetX, 1, 1},
    {"layer_sprite_get_y", F_LayerSpriteGetY, 1, 1},
};

}  // namespace

void LayerElementBuiltins_Register() { Gfx_AddBuiltins(kElements); }
