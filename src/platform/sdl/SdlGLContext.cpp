#include "platform/sdl/SdlGLContext.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "core/Console.h"
#include "platform/PlatformWindow.h"

namespace {
SDL_Window* WindowOf(IPlatformWindow* w) { return static_cast<SDL_Window*>(w->NativeHandle()); }
}  // namespace

void* SdlGL_CreateContext(IPlatformWindow* window) {
    SDL_GLContext c = SDL_GL_CreateContext(WindowOf(window));
    if (!c) {
        g_OutputConsole->Output("Failed to create an OpenGL 3.3 context: %s\n", SDL_GetError());
        return nullptr;
    }
    // Pacing is the frame tick's own sleep: never wait for the display here.
    SDL_GL_SetSwapInterval(0);
    return c;
}

void SdlGL_DeleteContext(void* context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void* SdlGL_GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlGL_Swap(IPlatformWindow* window) { SDL_GL_SwapWindow(WindowOf(window)); }

void SdlGL_GetDrawableSize(IPlatformWindow* window, int* width, int* height) {
    SDL_GL_GetDrawableSize(WindowOf(window), width, height);
}

int SdlGL_BackBufferAge(IPlatformWindow*) {
    // Only the entry points are looked up, so that neither window system's
    // headers are needed here.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return -1;
    if (std::strcmp(driver, "x11") == 0) {
        constexpr int kGlxBackBufferAge = 0x20F4;  // GLX_EXT_buffer_age
        using CurrentDisplay = void* (*)();
        using CurrentDrawable = unsigned long (*)();
        using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
        auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
        auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
        auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
        using Extensions = const char* (*)(void*, int);
        auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        if (!display || !drawable || !query || !extensions || !display()) return -1;
        const char* list = extensions(display(), 0);
        if (!list || !std::strstr(list, "GLX_EXT_buffer_age")) return -1;
        unsigned int age = 0;
        query(display(), drawable(), kGlxBackBufferAge, &age);
        return static_cast<int>(age);
    }
    constexpr int kEglBufferAge = 0x313D;  // EGL_EXT_buffer_age
    constexpr int kEglDraw = 0x3059;
    using CurrentDisplay = void* (*)();
    using CurrentSurface = void* (*)(int);
    using QuerySurface = unsigned int (*)(void*, void*, int, int*);
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    auto surface = reinterpret_cast<CurrentSurface>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
    auto query = reinterpret_cast<QuerySurface>(SDL_GL_GetProcAddress("eglQuerySurface"));
    if (!display || !surface || !query) return -1;
    int age = -1;
    if (!query(display(), surface(kEglDraw), kEglBufferAge, &age)) return -1;
    return age;
}
