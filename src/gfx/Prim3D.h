// 3D primitives built vertex by vertex and the ready-made shapes (block,
// cylinder, cone, ellipsoid, wall, floor).
//
// One process-wide staging array of 1000 vertices holds the primitive
// being built; a primitive that outgrows it is submitted in parts, each
// part seeded so that strips and fans carry on without a seam (a triangle
// list submits 999 at a time, whole triangles). A submission goes to the
// vertex batch, or to the active graphics recorder while a 3D model is
// being recorded. Building allocates nothing.
#pragma once

#include <cstdint>

class GraphicsRecorder;

constexpr int32_t PRIM3D_MAX_VERTICES = 1000;

// The recorder that takes submissions instead of the batch; null when none.
extern GraphicsRecorder* g_ActiveRecorder;

// `texture`: a registered texture index, -1 for none, or a texture-page
// item's address (then script u, v in 0..1 are mapped onto its page); any
// other value draws untextured.
void Prim3D_Begin(int32_t kind, intptr_t texture);
// A vertex; with `mapUV` the texture coordinates go through the item's
// mapping (the vertex forms without texture coordinates give 0, 0 as they
// are). Colours are 0xAARRGGBB.
void Prim3D_Vertex(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v,
                   bool mapUV);
void Prim3D_Submit();
// The vertices staged so far (tests and the recorder).
int32_t Prim3D_Count();

// The colour of a vertex without its own: the draw colour, bit 0 clear.
uint32_t Prim3D_DrawColour();
// The colour of a vertex given a script colour 0x00BBGGRR and an alpha:
// bit 0 set, then in vertex order with the alpha byte on top.
uint32_t Prim3D_Colour(uint32_t colour, float alpha);

// The shapes, each between two batch flushes with texture repeat on.
void Prim3D_Block(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                  float vrepeat);
void Prim3D_Cylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                     float vrepeat, bool closed, int32_t steps);
void Prim3D_Cone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                 float vrepeat, bool closed, int32_t steps);
void Prim3D_Ellipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat, int32_t steps);
void Prim3D_Wall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                 float vrepeat);
void Prim3D_Floor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                  float vrepeat);
