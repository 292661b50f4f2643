// Platform bitmaps (IBitmap, TBitmap) and the loader that hands one decoded
// image to the resources (IBitmapLoader, BitmapLoader).
//
// A TBitmap's image block is laid out like a BMP file without its "BM"
// signature: a header whose word at offset 8 gives where the pixel rows
// start, then the rows top first, `pitch` bytes each, unpadded.
#pragma once

#include <cstdint>

struct CStream;

class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual void LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() = 0;
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() = 0;
    virtual void SetFormat(int format) = 0;
    virtual int GetFormat() = 0;
    virtual void* Lock(int row, void** rowAddress, int* pitch) = 0;
    virtual void Unlock(void* token) = 0;
    virtual void Assign(IBitmap* other) = 0;
    virtual void FreeImage() = 0;
    virtual int GetFlags() = 0;
    virtual void AttachImage(uint8_t* block, int size) = 0;
};

class TBitmap final : public IBitmap {
public:
    static TBitmap* Create();
    ~TBitmap() override;
    void LoadFromStream(CStream* stream) override;
    void SetWidth(int width) override;
    int GetWidth() override { return width; }
    void SetHeight(int height) override;
    int GetHeight() override { return height; }
    void SetFormat(int format) override;
    int GetFormat() override { return format; }
    void* Lock(int row, void** rowAddress, int* pitch) override;
    void Unlock(void*) override {}
    void Assign(IBitmap* other) override;
    void FreeImage() override;
    int GetFlags() override { return flags; }
    void AttachImage(uint8_t* block, int size) override;

    uint8_t* image = nullptr;
    int32_t flags = 0;
    uint8_t* pixels = nullptr;
    int32_t imageSize = 0;
    int32_t format = 7;
    int32_t width = 0, height = 0;
    int32_t pitch = 0;

private:
    void UpdatePitch();
};

// Bits per pixel to a format code; 7 for anything unknown.
int TBitmap_FormatOfBits(int bits);

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual bool HasFrames() = 0;
    virtual int GetFrameCount() = 0;
    virtual TBitmap* CreateFrameBitmap(int index) = 0;
};

class BitmapLoader final : public IBitmapLoader {
public:
    static BitmapLoader* Create(const void* pixels, int width, int height);
    ~BitmapLoader() override;
    bool HasFrames() override { return false; }
    int GetFrameCount() override { return frameCount; }
    TBitmap* CreateFrameBitmap(int index) override;

    uint8_t* image = nullptr;
    int32_t imageSize = 0;
    int32_t frameCount = 1;
};
