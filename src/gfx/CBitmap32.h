// The runtime's own 32-bit bitmap: one 0xAARRGGBB word per pixel, rows top
// first, on which the resources work.
#pragma once

#include <cstdint>

class TBitmap;

struct OpaqueBounds {
    int32_t left, top, right, bottom;
};

class CBitmap32 {
public:
    virtual ~CBitmap32();

    static CBitmap32* ConstructCopy(const CBitmap32* other);
    static CBitmap32* ConstructPart(const CBitmap32* other, int left, int top, int w, int h);
    static CBitmap32* ConstructFilled(int w, int h, uint32_t colour);
    static CBitmap32* ConstructGradient(int w, int h, uint32_t colour1, uint32_t colour2, int kind);
    static CBitmap32* ConstructOpaque(TBitmap* bitmap, bool removeBack, bool smooth);
    static CBitmap32* ConstructFromARGB(TBitmap* bitmap, bool removeBack, bool smooth);
    static CBitmap32* ConstructFromBitmap(TBitmap* bitmap, bool removeBack, bool smooth);
    static CBitmap32* ConstructFromTBitmap(TBitmap* bitmap, bool removeBack, bool smooth, bool keepAlpha);

    void Assign(const CBitmap32* other);
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // The pixel array and its byte size.
    uint32_t* GetData(int32_t* byteSize) const;
    void SetAlphaFromBitmap(const CBitmap32* other);
    void Resize(int w, int h);
    // A new zeroed record from the memory manager (the caller frees it).
    OpaqueBounds* GetOpaqueBounds() const;
    TBitmap* CreateTBitmap() const;
    void RemoveBackground();
    void BleedColour();
    void SmoothEdges();

    uint8_t valid = 0;
    int32_t width = 0, height = 0;
    int32_t byteSize = 0;
    uint32_t* pixels = nullptr;

private:
    void Allocate(int w, int h);
    void Free();
    void Passes(bool removeBack, bool smooth);
};
