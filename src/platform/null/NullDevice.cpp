// A graphics device without a GPU. Textures and render targets are pixel
// blocks in memory, so uploads, clears, copies and read-backs behave as on a
// real device; primitives are accepted and not rasterised.
#include <cstring>
#include <new>
#include <vector>

#include "platform/GraphicsDevice.h"

class TDeviceTexture {
public:
    int width = 0, height = 0, bytesPerPixel = 4;
    DeviceTextureFormat format = DTF_A8R8G8B8;
    bool renderTarget = false;
    std::vector<unsigned char> pixels;
};

class TDeviceBuffer {
public:
    std::vector<unsigned char> bytes;
};

// Without a compiler a shader has no constants: it is accepted and draws
// nothing, like everything else here.
class TDeviceShader {};
class TDeviceVertexLayout {};

namespace {

int BytesPerPixel(DeviceTextureFormat f) { return (f == DTF_A4R4G4B4 || f == DTF_R16F) ? 2 : 4; }

class TNullDevice final : public IGraphicsDevice {
public:
    TNullDevice(int w, int h) {
        info.renderer = "null";
        info.maxTextureSize = 16384;
        info.renderTargetCount = 1;
        info.hasClipControl = true;
        ResizeBackBuffer(w, h);
    }
    ~TNullDevice() override { delete backBuffer; }
    bool HasBackBuffer() const { return backBuffer != nullptr; }

    const DeviceInfo& Info() const override { return info; }
    bool ResizeBackBuffer(int w, int h) override {
        if (w < 1 || h < 1) return false;
        TDeviceTexture* bb = CreateTexture(w, h, DTF_A8R8G8B8, true);
        if (!bb) return false;
        delete backBuffer;
        backBuffer = bb;
        if (!target) SetViewport(0, 0, w, h);
        return true;
    }
    int BackBufferWidth() const override { return backBuffer->width; }
    int BackBufferHeight() const override { return backBuffer->height; }
    bool Present() override { return true; }
    void SetRenderState(int, uint32_t) override {}
    void SetSamplerState(int, int, uint32_t) override {}
    void SetStageBlending(bool) override {}
    void SetTransform(DeviceTransform, const float*) override {}
    void SetViewport(int x, int y, int w, int h) override {
        vp[0] = x;
        vp[1] = y;
        vp[2] = w;
        vp[3] = h;
    }
    void Clear(uint32_t colour, float, uint32_t, int flags) override {
        if (!(flags & 1)) return;
        TDeviceTexture* t = target ? target : backBuffer;
        int x0 = vp[0] < 0 ? 0 : vp[0], y0 = vp[1] < 0 ? 0 : vp[1];
        int x1 = vp[0] + vp[2] > t->width ? t->width : vp[0] + vp[2];
        int y1 = vp[1] + vp[3] > t->height ? t->height : vp[1] + vp[3];
        if (x0 >= x1 || y0 >= y1) return;
        // One row filled pixel by pixel, the others copied from it.
        unsigned char* first = &t->pixels[(static_cast<size_t>(y0) * t->width + x0) * 4];
        for (int x = x0; x < x1; ++x) std::memcpy(first + static_cast<size_t>(x - x0) * 4, &colour, 4);
        const size_t row = static_cast<size_t>(x1 - x0) * 4;
        for (int y = y0 + 1; y < y1; ++y)
            std::memcpy(&t->pixels[(static_cast<size_t>(y) * t->width + x0) * 4], first, row);
    }
    TDeviceTexture* CreateTexture(int w, int h, DeviceTextureFormat format, bool rt) override {
        if (w < 1 || h < 1 || w > info.maxTextureSize || h > info.maxTextureSize) return nullptr;
        if (format != DTF_A8R8G8B8 && format != DTF_A4R4G4B4 && format != DTF_R16F && format != DTF_R32F) return nullptr;
        auto* t = new (std::nothrow) TDeviceTexture();
        if (!t) return nullptr;
        t->width = w;
        t->height = h;
        t->format = format;
        t->bytesPerPixel = BytesPerPixel(format);
        t->renderTarget = rt;
        t->pixels.assign(static_cast<size_t>(w) * h * t->bytesPerPixel, 0);
        return t;
    }
    void ReleaseTexture(TDeviceTexture* t) override {
        if (t == target) target = nullptr;
        delete t;
    }
    bool UploadTexture(TDeviceTexture* t, int x, int y, int w, int h, const void* pixels, int pitch) override {
        if (!t || !pixels || w < 1 || h < 1 || x < 0 || y < 0 || x + w > t->width || y + h > t->height) return false;
        const auto* src = static_cast<const unsigned char*>(pixels);
        size_t row = static_cast<size_t>(w) * t->bytesPerPixel;
        for (int r = 0; r < h; ++r)
            std::memcpy(&t->pixels[(static_cast<size_t>(y + r) * t->width + x) * t->bytesPerPixel],
                        src + static_cast<size_t>(r) * pitch, row);
        return true;
    }
    void SetTexture(int, TDeviceTexture*) override {}
    bool SetRenderTarget(TDeviceTexture* t) override {
        if (t && !t->renderTarget) return false;
        target = t == backBuffer ? nullptr : t;
        TDeviceTexture* c = target ? target : backBuffer;
        SetViewport(0, 0, c->width, c->height);
        return true;
    }
    TDeviceTexture* GetRenderTarget() const override { return target; }
    bool ReadPixels(TDeviceTexture* source, int x, int y, int w, int h, void* out) override {
        TDeviceTexture* s = source ? source : backBuffer;
        if (!out || w < 1 || h < 1 || x < 0 || y < 0 || x + w > s->width || y + h > s->height) return false;
        size_t row = static_cast<size_t>(w) * s->bytesPerPixel;
        for (int r = 0; r < h; ++r)
            std::memcpy(static_cast<unsigned char*>(out) + r * row,
                        &s->pixels[(static_cast<size_t>(y + r) * s->width + x) * s->bytesPerPixel], row);
        return true;
    }
    bool CopyRect(TDeviceTexture* dest, int dx, int dy, TDeviceTexture* source, int sx, int sy, int w, int h) override {
        TDeviceTexture* d = dest ? dest : backBuffer;
        TDeviceTexture* s = source ? source : backBuffer;
        if (w < 1 || h < 1 || sx < 0 || sy < 0 || dx < 0 || dy < 0 || sx + w > s->width || sy + h > s->height ||
            dx + w > d->width || dy + h > d->height || d->bytesPerPixel != s->bytesPerPixel)
            return false;
        std::vector<unsigned char> tmp(static_cast<size_t>(w) * h * s->bytesPerPixel);
        ReadPixels(s == backBuffer ? nullptr : s, sx, sy, w, h, tmp.data());
        return UploadTexture(d, dx, dy, w, h, tmp.data(), w * s->bytesPerPixel);
    }
    TDeviceBuffer* CreateBuffer(uint32_t bytes, bool) override {
        if (!bytes) return nullptr;
        auto* b = new (std::nothrow) TDeviceBuffer();
        if (b) b->bytes.assign(bytes, 0);
        return b;
    }
    void ReleaseBuffer(TDeviceBuffer* b) override { delete b; }
    bool UploadBuffer(TDeviceBuffer* b, uint32_t offset, const void* bytes, uint32_t size, bool) override {
        if (!b || !bytes || offset > b->bytes.size() || size > b->bytes.size() - offset) return false;
        std::memcpy(b->bytes.data() + offset, bytes, size);
        return true;
    }
    void DrawBuffer(DevicePrimitive, int, TDeviceBuffer*, uint32_t, int) override {}
    void DrawUser(DevicePrimitive, int, const void*, int) override {}
    void Finish() override {}
    // Nothing is drawn, so nothing is lit.
    void SetLight(int, const DeviceLight&) override {}
    void LightEnable(int, bool) override {}
    void SetAmbient(uint32_t) override {}
    bool VideoMemoryBytes(uint64_t*) override { return false; }

    TDeviceShader* CreateShader(const char*, const char*, const DeviceShaderAttribute*, int, char* message,
                                int messageSize, int* failedStage) override {
        if (message && messageSize > 0) message[0] = 0;
        if (failedStage) *failedStage = 0;
        return new (std::nothrow) TDeviceShader();
    }
    void ReleaseShader(TDeviceShader* s) override { delete s; }
    int ShaderConstantCount(const TDeviceShader*) const override { return 0; }
    const DeviceShaderConstant* ShaderConstant(const TDeviceShader*, int) const override { return nullptr; }
    void SetShader(TDeviceShader*) override {}
    void SetShaderConstantF(int, uint32_t, const float*, uint32_t) override {}
    void SetShaderConstantI(int, uint32_t, const int32_t*, uint32_t) override {}
    void SetShaderConstantB(int, uint32_t, const int32_t*, uint32_t) override {}
    TDeviceVertexLayout* CreateVertexLayout(const DeviceVertexElement*, int, int) override {
        return new (std::nothrow) TDeviceVertexLayout();
    }
    void ReleaseVertexLayout(TDeviceVertexLayout* l) override { delete l; }
    void DrawUserLayout(DevicePrimitive, TDeviceVertexLayout*, const void*, int) override {}
    void DrawBufferLayout(DevicePrimitive, TDeviceVertexLayout*, TDeviceBuffer*, uint32_t, int) override {}

private:
    DeviceInfo info{};
    TDeviceTexture* backBuffer = nullptr;
    TDeviceTexture* target = nullptr;
    int vp[4] = {};
};

}  // namespace

// A size the device cannot hold (none, negative, above its texture limit)
// leaves it without a back buffer to clear and draw into: no device then.
IGraphicsDevice* Platform_CreateNullDevice(int width, int height) {
    auto* device = new TNullDevice(width, height);
    if (device->HasBackBuffer()) return device;
    delete device;
    return nullptr;
}
