#include "builtins/Screenshot.h"

#include <utility>

#include "core/Memory.h"
#include "gfx/Graphics.h"
#include "gfx/PngWrite.h"
#include "vm/Services.h"

bool Run_SaveScreenshot(const char* fileName) {
    if (!fileName || !*fileName) {
        Vm_ReportError("Trying to save screen to empty image file name.", false);
        return false;
    }
    int width = 0, height = 0;
    uint8_t* pixels = Graphics_ReadWindowPixels(&width, &height);
    if (!pixels) return false;
    // The back buffer holds blue, green, red, alpha; the writer takes red first.
    for (int64_t i = 0; i < int64_t(width) * height; ++i) std::swap(pixels[4 * i], pixels[4 * i + 2]);
    const bool written = write_png_file(fileName, pixels, width, height);
    Memory_Free(pixels);
    return written;
}
