#include "gfx/Lights.h"

#include "gfx/Graphics.h"
#include "gfx/VertexBatch.h"
#include "platform/GraphicsDevice.h"

namespace {
void Diffuse(DeviceLight& light, uint32_t colour) {
    light.diffuse[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    light.diffuse[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    light.diffuse[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    light.diffuse[3] = 0;
}
}  // namespace

// Lights change the device at once: what is queued was meant to be lit
// (or not) as before.
void Light_SetAmbient(uint32_t colour) {
    if (!g_GraphicsDevice) return;
    Graphics_FlushBatch();
    g_GraphicsDevice->SetAmbient(((colour & 0xFF) << 16) | (colour & 0xFF00FF00u) | ((colour >> 16) & 0xFF));
}

void Light_SetDirectional(int32_t index, float dx, float dy, float dz, uint32_t colour) {
    if (!g_GraphicsDevice) return;
    Graphics_FlushBatch();
    DeviceLight light{};
    light.type = DEVICE_LIGHT_DIRECTIONAL;
    Diffuse(light, colour);
    light.direction[0] = dx;
    light.direction[1] = dy;
    light.direction[2] = dz;
    g_GraphicsDevice->SetLight(index & 7, light);
}

void Light_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour) {
    if (!g_GraphicsDevice) return;
    Graphics_FlushBatch();
    DeviceLight light{};
    light.type = DEVICE_LIGHT_POINT;
    Diffuse(light, colour);
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    light.range = range;
    light.attenuation0 = 1.0f;
    light.attenuation1 = range > 0 ? 1.0f / range : 0.0f;
    g_GraphicsDevice->SetLight(index & 7, light);
}

void Light_Enable(int32_t index, bool on) {
    if (!g_GraphicsDevice) return;
    Graphics_FlushBatch();
    g_GraphicsDevice->LightEnable(index & 7, on);
}
