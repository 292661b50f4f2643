#include "builtins/GraphicsBuiltins.h"

#include "builtins/SpriteDrawBuiltins.h"
#include "gfx/DrawColourBuiltins.h"

void Graphics_RegisterBuiltins() {
    DisplayBuiltins_Register();
    DrawColour_RegisterBuiltins();
    PrimitiveBuiltins_Register();
    TextureBuiltins_Register();
    DrawColour_RegisterTextState();
    SpriteDrawBuiltins_Register();
    SurfaceBuiltins_RegisterCornerId();
    TileBuiltins_Register();
    SurfaceBuiltins_Register();
    SkeletonBuiltins_Register();
    DisplayBuiltins_RegisterVectorAA();
    CameraBuiltins_Register();
}
