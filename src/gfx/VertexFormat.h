// Vertex formats: the layout of one vertex of a script vertex buffer, an
// ordered list of elements each with a type and a usage, built element by
// element and registered under an id with bit 0x1000000 set (which is how
// the vertex batch tells a format from its own layouts). Each format gets
// the device's attribute layout made from its elements.
#pragma once

#include <cstdint>

class TDeviceVertexLayout;

constexpr int32_t VERTEX_FORMAT_ID_BIT = 0x1000000;

struct VertexElement {
    int32_t offset;
    int32_t type;   // 1..6
    int32_t usage;  // 1..14
    uint32_t bit;   // 1, 2, 4, ... for the first 32 elements, then 0
};

struct VertexFormat {
    int32_t id;
    int32_t elementCount;
    VertexElement* elements;
    TDeviceVertexLayout* declaration;  // null when it could not be made
    uint32_t bitMask;
    int32_t stride;
};

// Bytes of an element type; 0 for a type outside 1..6.
int32_t VertexFormat_TypeSize(int32_t type);

VertexFormat* VertexFormat_Find(int32_t id);
void VertexFormat_AddElement(VertexFormat* format, int32_t type, int32_t usage, uint32_t bit);
void VertexFormat_CreateDeclaration(VertexFormat* format);
void VertexFormat_ReleaseDeclaration(VertexFormat* format);
// Releases every declaration and deletes every format.
void VertexFormat_FreeAll();

// The builder. Begin: false while another format is open. AddFixed:
// 0 added, 1 no format open, 2 the 32 element bits are used up. AddCustom
// adds without a limit when a format is open. End: the new id, or -1 when
// no format is open. Delete ignores ids that name no format.
bool VertexFormat_Begin();
int VertexFormat_AddFixed(int32_t type, int32_t usage);
void VertexFormat_AddCustom(int32_t type, int32_t usage);
int32_t VertexFormat_End();
void VertexFormat_Delete(int32_t id);
