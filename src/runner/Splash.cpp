#include "runner/Splash.h"

#include <string>

#include "core/Memory.h"
#include "core/Time.h"
#include "gfx/GPUState.h"
#include "gfx/Graphics.h"
#include "gfx/Matrix.h"
#include "gfx/TextureRegistry.h"
#include "gfx/TexturedQuads.h"
#include "gfx/Window.h"
#include "files/FileLocations.h"
#include "files/FileSystem.h"
#include "runner/CommandLine.h"
#include "runner/RunState.h"

namespace {
constexpr int SPLASH_FRAMES = 5;
constexpr int64_t SPLASH_FRAME_SLEEP = 500000;  // microseconds, from the second frame on

uint8_t* s_File = nullptr;
int32_t s_FileSize = 0;
int s_Texture = -1;

std::string SplashPath() {
    return File_GameDirectory() + "splash.png";
}

bool LoadSplash() {
    if (!s_File) s_File = File_ReadWhole(SplashPath().c_str(), &s_FileSize);
    if (!s_File || s_FileSize <= 0) return false;
    if (s_Texture < 0) s_Texture = Texture_CreateFromPNG(s_File, static_cast<uint32_t>(s_FileSize), 0);
    const TextureEntry* e =
        s_Texture >= 0 && s_Texture < g_TextureCount ? g_TextureTable[s_Texture] : nullptr;
    return e && e->texture && e->width > 0 && e->height > 0;
}
}  // namespace

bool Splash_IsAvailable() {
    return File_IsFile(SplashPath().c_str());
}

void Splash_DrawFrame(int frame) {
    if (frame < 0) {
        Memory_Free(s_File);
        s_File = nullptr;
        s_FileSize = 0;
        if (s_Texture >= 0) Texture_Free(s_Texture);
        s_Texture = -1;
        return;
    }
    if (!LoadSplash()) return;
    const float W = static_cast<float>(g_WindowState.clientWidth > 0 ? g_WindowState.clientWidth : 1);
    const float H = static_cast<float>(g_WindowState.clientHeight > 0 ? g_WindowState.clientHeight : 1);
    const float windowAspect = W / H;
    const TextureEntry* e = g_TextureTable[s_Texture];
    const float imageAspect = static_cast<float>(e->width) / static_cast<float>(e->height);
    // Letterboxed: the image keeps its aspect, centred across the window.
    float left = 0, right = 1, top = 0, bottom = 1;
    if (windowAspect > imageAspect) {
        left = (1 - imageAspect / windowAspect) * 0.5f;
        right = 1 - left;
    } else if (windowAspect < imageAspect) {
        top = (1 - windowAspect / imageAspect) * 0.5f;
        bottom = 1 - top;
    }
    Matrix44 projection, identity;
    Matrix_BuildOrtho(&projection, W, -H, 1.0f, 32000.0f);
    Matrix_Identity(&identity);
    identity.m[3][0] = -W / 2;
    identity.m[3][1] = -H / 2;
    identity.m[3][2] = 16000.0f;
    Matrix_Set(MATRIX_VIEW, &identity);
    Matrix_Set(MATRIX_PROJECTION, &projection);
    const uint32_t white = 0xFFFFFFFF;
    Texture_QueueQuad(e->texture, left * W, top * H, right * W, top * H, right * W, bottom * H, left * W,
                      bottom * H, 0, 0, 1, 1, white, white, white, white);
    if (frame > 0) Time_SleepMicroseconds(SPLASH_FRAME_SLEEP);
}

void Runner_ShowSplash() {
    if (g_CommandLine.headless || !Splash_IsAvailable()) return;
    const bool interpolation = Texture_GetInterpolation();
    Texture_SetInterpolation(true);
    for (int i = 0; i < SPLASH_FRAMES; ++i) {
        Graphics_StartFrame();
        Graphics_Clear(0xFF000000, 1.0f, 0, 7);
        Splash_DrawFrame(i);
        Graphics_EndFrame(true);
        Run_ProcessMessages();
    }
    Texture_SetInterpolation(interpolation);
    Splash_DrawFrame(-1);
}
