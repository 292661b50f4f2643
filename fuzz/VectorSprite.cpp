// Feeds arbitrary bytes to the vector-sprite reader as a ".zvs" file would
// hand them over, then asks the shapes of what was read whether points lie
// inside them. Bad data may only fail the load; nothing may crash, hang or
// read outside the bytes given.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Console.h"
#include "core/Globals.h"
#include "core/Memory.h"
#include "resources/Sprite.h"
#include "resources/VectorSprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Globals_StartUp();
    Console_SetSilent(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    // An exact-size copy, so that any read past the end is caught.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    std::memcpy(bytes, data, size);
    CSprite s;
    if (s.LoadVectorBytes(bytes, static_cast<uint32_t>(size), 3, 4) && s.vectorData) {
        for (const VectorItem& item : s.vectorData->items) {
            s.CollideShape(item.id, 10, 10, 30, 1.5f, 0.5f, 12, 11);
            for (const VectorSubshape& sub : item.subshapes)
                for (const VectorFillStyle& f : sub.fills) Sprite_GradientColour(f, 77);
        }
        s.DrawShapeText("A%Y");
        SpriteRect box = {-4, -4, 40, 40};
        s.MaskCollideRect(0, box, 0, 0, 1, 1, 0, box);
        Memory_Free(s.GetFrameRect(0));
    }
    std::free(bytes);
    return 0;
}
