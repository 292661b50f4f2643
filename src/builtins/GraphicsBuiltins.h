// The graphics built-in families and their registrars. The "Graphic.."
// registrar enters the display, window, drawing, texture and surface
// built-ins in their fixed order (the sprite, text and draw-colour blocks
// come from their own families at their places), then the cameras and
// views.
#pragma once

#include <cstdint>

void Graphics_RegisterBuiltins();
void D3DBuiltins_Register();
void D3DPrimitiveBuiltins_Register();
void ModelBuiltins_Register();
// Deletes every 3D model (the game ends).
void ModelBuiltins_FreeAll();
void MatrixBuiltins_Register();
void MatrixStackBuiltins_Register();
void GpuStateBuiltins_Register();
void LightBuiltins_RegisterFirstGeneration();
void LightBuiltins_RegisterVersion2();

void DisplayBuiltins_Register();
void DisplayBuiltins_RegisterVectorAA();
void PrimitiveBuiltins_Register();
void TextureBuiltins_Register();
void SurfaceBuiltins_Register();
void SurfaceBuiltins_RegisterCornerId();
void TileBuiltins_Register();
void SkeletonBuiltins_Register();
void CameraBuiltins_Register();

// Set by the runner: draw_enable_drawevent switches the Draw stage.
extern void (*Display_SetDrawEvents)(bool on);
// Draws a path where it lies or moved to (x, y); installed by the paths.
extern void (*Draw_PathHook)(int32_t path, float x, float y, bool absolute);

// The "Shaders.." family's shader built-ins and vertex formats, and the
// vertex buffers that follow the byte buffers in "Buffers..".
void ShaderBuiltins_Register();
void VertexFormatBuiltins_Register();
void VertexBufferBuiltins_Register();
