#include <SDL2/SDL.h>

#include "platform/SystemInfo.h"

bool Platform_GetDisplayDpi(float* x, float* y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0 || horizontal <= 0 || vertical <= 0)
        return false;
    *x = horizontal;
    *y = vertical;
    return true;
}

std::vector<PlatformDisplay> Platform_ListDisplays() {
    std::vector<PlatformDisplay> displays;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(i, &mode) != 0) continue;
        const char* name = SDL_GetDisplayName(i);
        displays.push_back(PlatformDisplay{name ? name : "", mode.w, mode.h, mode.refresh_rate,
                                           static_cast<int>(SDL_BITSPERPIXEL(mode.format))});
    }
    return displays;
}

std::string Platform_VideoDriverName() {
    const char* name = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}
