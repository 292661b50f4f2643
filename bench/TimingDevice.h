// A graphics device for the window benchmarks: forwards every call to the
// real device and adds up the time spent inside it (the clears, draws, the
// rasteriser finishing and the present; the present also on its own).
#pragma once

#include <chrono>

#include "platform/GraphicsDevice.h"

namespace bench {

using Clock = std::chrono::steady_clock;
inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class TimingDevice final : public IGraphicsDevice {
public:
    explicit TimingDevice(IGraphicsDevice* d) : d(d) {}
    double spentMs = 0, presentMs = 0;
    const DeviceInfo& Info() const override { return d->Info(); }
    bool ResizeBackBuffer(int w, int h) override { return d->ResizeBackBuffer(w, h); }
    int BackBufferWidth() const override { return d->BackBufferWidth(); }
    int BackBufferHeight() const override { return d->BackBufferHeight(); }
    bool Present() override {
        double before = spentMs;
        bool r = Timed([&] { return d->Present(); });
        presentMs += spentMs - before;
        return r;
    }
    void SetRenderState(int id, uint32_t v) override { d->SetRenderState(id, v); }
    void SetSamplerState(int s, int k, uint32_t v) override { d->SetSamplerState(s, k, v); }
    void SetStageBlending(bool m) override { d->SetStageBlending(m); }
    void SetTransform(DeviceTransform w, const float m[16]) override { d->SetTransform(w, m); }
    void SetViewport(int x, int y, int w, int h) override { d->SetViewport(x, y, w, h); }
    void Clear(uint32_t c, float z, uint32_t s, int f) override {
        Timed([&] { return d->Clear(c, z, s, f), true; });
    }
    TDeviceTexture* CreateTexture(int w, int h, DeviceTextureFormat f, bool rt) override {
        return d->CreateTexture(w, h, f, rt);
    }
    void ReleaseTexture(TDeviceTexture* t) override { d->ReleaseTexture(t); }
    bool UploadTexture(TDeviceTexture* t, int x, int y, int w, int h, const void* p, int pitch) override {
        return d->UploadTexture(t, x, y, w, h, p, pitch);
    }
    void SetTexture(int s, TDeviceTexture* t) override { d->SetTexture(s, t); }
    bool SetRenderTarget(TDeviceTexture* t) override { return d->SetRenderTarget(t); }
    TDeviceTexture* GetRenderTarget() const override { return d->GetRenderTarget(); }
    bool ReadPixels(TDeviceTexture* s, int x, int y, int w, int h, void* o) override {
        return d->ReadPixels(s, x, y, w, h, o);
    }
    bool CopyRect(TDeviceTexture* a, int dx, int dy, TDeviceTexture* b, int sx, int sy, int w,
                  int h) override {
        return d->CopyRect(a, dx, dy, b, sx, sy, w, h);
    }
    void LendToBackBuffer(TDeviceTexture* t) override { d->LendToBackBuffer(t); }
    bool CoverWithLent(TDeviceTexture* t) override { return d->CoverWithLent(t); }
    TDeviceBuffer* CreateBuffer(uint32_t n, bool dyn) override { return d->CreateBuffer(n, dyn); }
    void ReleaseBuffer(TDeviceBuffer* b) override { d->ReleaseBuffer(b); }
    bool UploadBuffer(TDeviceBuffer* b, uint32_t o, const void* p, uint32_t n, bool disc) override {
        return d->UploadBuffer(b, o, p, n, disc);
    }
    void DrawBuffer(DevicePrimitive t, int l, TDeviceBuffer* b, uint32_t o, int n) override {
        d->DrawBuffer(t, l, b, o, n);
    }
    void DrawUser(DevicePrimitive t, int l, const void* v, int n) override {
        Timed([&] { return d->DrawUser(t, l, v, n), true; });
    }
    TDeviceShader* CreateShader(const char* vs, const char* ps, const DeviceShaderAttribute* a, int n,
                                char* m, int ms, int* f) override {
        return d->CreateShader(vs, ps, a, n, m, ms, f);
    }
    void ReleaseShader(TDeviceShader* s) override { d->ReleaseShader(s); }
    int ShaderConstantCount(const TDeviceShader* s) const override { return d->ShaderConstantCount(s); }
    const DeviceShaderConstant* ShaderConstant(const TDeviceShader* s, int i) const override {
        return d->ShaderConstant(s, i);
    }
    void SetShader(TDeviceShader* s) override { d->SetShader(s); }
    void SetShaderConstantF(int st, uint32_t a, const float* v, uint32_t n) override {
        d->SetShaderConstantF(st, a, v, n);
    }
    void SetShaderConstantI(int st, uint32_t a, const int32_t* v, uint32_t n) override {
        d->SetShaderConstantI(st, a, v, n);
    }
    void SetShaderConstantB(int st, uint32_t a, const int32_t* v, uint32_t n) override {
        d->SetShaderConstantB(st, a, v, n);
    }
    TDeviceVertexLayout* CreateVertexLayout(const DeviceVertexElement* e, int n, int stride) override {
        return d->CreateVertexLayout(e, n, stride);
    }
    void ReleaseVertexLayout(TDeviceVertexLayout* l) override { d->ReleaseVertexLayout(l); }
    void DrawUserLayout(DevicePrimitive t, TDeviceVertexLayout* l, const void* v, int n) override {
        Timed([&] { return d->DrawUserLayout(t, l, v, n), true; });
    }
    void DrawBufferLayout(DevicePrimitive t, TDeviceVertexLayout* l, TDeviceBuffer* b, uint32_t o,
                          int n) override {
        d->DrawBufferLayout(t, l, b, o, n);
    }
    void Finish() override {
        Timed([&] { return d->Finish(), true; });
    }
    void SetLight(int i, const DeviceLight& l) override { d->SetLight(i, l); }
    void LightEnable(int i, bool on) override { d->LightEnable(i, on); }
    void SetAmbient(uint32_t c) override { d->SetAmbient(c); }
    bool VideoMemoryBytes(uint64_t* bytes) override { return d->VideoMemoryBytes(bytes); }

private:
    template <typename F>
    bool Timed(F f) {
        auto t0 = Clock::now();
        bool r = f();
        spentMs += Ms(Clock::now() - t0);
        return r;
    }
    IGraphicsDevice* d;
};

}  // namespace bench
