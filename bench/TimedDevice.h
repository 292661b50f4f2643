// A graphics device that forwards every call to another and adds up the
// time spent in it: what the calls into the OpenGL back end (and so Mesa)
// take, apart from the rest of a frame, our side.
#pragma once

#include <chrono>

#include "platform/GraphicsDevice.h"

class TimedDevice : public IGraphicsDevice {
public:
    using Clock = std::chrono::steady_clock;
    // With `ownsInner` the inner device goes with this one, as the graphics
    // shutdown deletes the device it finds installed.
    explicit TimedDevice(IGraphicsDevice* inner, bool ownsInner = false) : inner_(inner), ownsInner_(ownsInner) {}
    ~TimedDevice() override {
        if (ownsInner_) delete inner_;
    }
    Clock::duration spent{};

    template <typename F>
    auto Timed(F f) {
        struct Add {
            TimedDevice* d;
            Clock::time_point t0 = Clock::now();
            ~Add() { d->spent += Clock::now() - t0; }
        } add{this};
        return f();
    }

    const DeviceInfo& Info() const override { return inner_->Info(); }
    bool ResizeBackBuffer(int w, int h) override { return Timed([&] { return inner_->ResizeBackBuffer(w, h); }); }
    int BackBufferWidth() const override { return inner_->BackBufferWidth(); }
    int BackBufferHeight() const override { return inner_->BackBufferHeight(); }
    bool Present() override { return Timed([&] { return inner_->Present(); }); }
    void SetRenderState(int id, uint32_t v) override { Timed([&] { inner_->SetRenderState(id, v); }); }
    void SetSamplerState(int stage, int state, uint32_t v) override {
        Timed([&] { inner_->SetSamplerState(stage, state, v); });
    }
    void SetStageBlending(bool m) override { Timed([&] { inner_->SetStageBlending(m); }); }
    void SetTransform(DeviceTransform which, const float m[16]) override {
        Timed([&] { inner_->SetTransform(which, m); });
    }
    void SetViewport(int x, int y, int w, int h) override { Timed([&] { inner_->SetViewport(x, y, w, h); }); }
    void Clear(uint32_t c, float d, uint32_t s, int f) override { Timed([&] { inner_->Clear(c, d, s, f); }); }
    TDeviceTexture* CreateTexture(int w, int h, DeviceTextureFormat f, bool rt) override {
        return Timed([&] { return inner_->CreateTexture(w, h, f, rt); });
    }
    void ReleaseTexture(TDeviceTexture* t) override { Timed([&] { inner_->ReleaseTexture(t); }); }
    bool UploadTexture(TDeviceTexture* t, int x, int y, int w, int h, const void* px, int pitch) override {
        return Timed([&] { return inner_->UploadTexture(t, x, y, w, h, px, pitch); });
    }
    void SetTexture(int stage, TDeviceTexture* t) override { Timed([&] { inner_->SetTexture(stage, t); }); }
    bool SetRenderTarget(TDeviceTexture* t) override { return Timed([&] { return inner_->SetRenderTarget(t); }); }
    TDeviceTexture* GetRenderTarget() const override { return inner_->GetRenderTarget(); }
    bool ReadPixels(TDeviceTexture* s, int x, int y, int w, int h, void* out) override {
        return Timed([&] { return inner_->ReadPixels(s, x, y, w, h, out); });
    }
    bool CopyRect(TDeviceTexture* d, int dx, int dy, TDeviceTexture* s, int sx, int sy, int w, int h) override {
        return Timed([&] { return inner_->CopyRect(d, dx, dy, s, sx, sy, w, h); });
    }
    void LendToBackBuffer(TDeviceTexture* t) override { inner_->LendToBackBuffer(t); }
    bool CoverWithLent(TDeviceTexture* t) override { return inner_->CoverWithLent(t); }
    TDeviceBuffer* CreateBuffer(uint32_t bytes, bool dynamic) override {
        return Timed([&] { return inner_->CreateBuffer(bytes, dynamic); });
    }
    void ReleaseBuffer(TDeviceBuffer* b) override { Timed([&] { inner_->ReleaseBuffer(b); }); }
    bool UploadBuffer(TDeviceBuffer* b, uint32_t offset, const void* bytes, uint32_t size, bool discard) override {
        return Timed([&] { return inner_->UploadBuffer(b, offset, bytes, size, discard); });
    }
    void DrawBuffer(DevicePrimitive type, int layout, TDeviceBuffer* b, uint32_t at, int n) override {
        Timed([&] { inner_->DrawBuffer(type, layout, b, at, n); });
    }
    void DrawUser(DevicePrimitive type, int layout, const void* v, int n) override {
        Timed([&] { inner_->DrawUser(type, layout, v, n); });
    }
    void Finish() override { Timed([&] { inner_->Finish(); }); }
    void SetLight(int i, const DeviceLight& l) override { Timed([&] { inner_->SetLight(i, l); }); }
    void LightEnable(int i, bool on) override { Timed([&] { inner_->LightEnable(i, on); }); }
    void SetAmbient(uint32_t c) override { Timed([&] { inner_->SetAmbient(c); }); }
    bool VideoMemoryBytes(uint64_t* bytes) override { return inner_->VideoMemoryBytes(bytes); }
    TDeviceShader* CreateShader(const char* vs, const char* ps, const DeviceShaderAttribute* attributes, int count,
                                char* message, int messageSize, int* failedStage) override {
        return Timed([&] { return inner_->CreateShader(vs, ps, attributes, count, message, messageSize, failedStage); });
    }
    void ReleaseShader(TDeviceShader* shader) override { Timed([&] { inner_->ReleaseShader(shader); }); }
    int ShaderConstantCount(const TDeviceShader* shader) const override { return inner_->ShaderConstantCount(shader); }
    const DeviceShaderConstant* ShaderConstant(const TDeviceShader* shader, int index) const override {
        return inner_->ShaderConstant(shader, index);
    }
    void SetShader(TDeviceShader* shader) override { Timed([&] { inner_->SetShader(shader); }); }
    void SetShaderConstantF(int stage, uint32_t start, const float* v, uint32_t n) override {
        Timed([&] { inner_->SetShaderConstantF(stage, start, v, n); });
    }
    void SetShaderConstantI(int stage, uint32_t start, const int32_t* v, uint32_t n) override {
        Timed([&] { inner_->SetShaderConstantI(stage, start, v, n); });
    }
    void SetShaderConstantB(int stage, uint32_t start, const int32_t* v, uint32_t n) override {
        Timed([&] { inner_->SetShaderConstantB(stage, start, v, n); });
    }
    TDeviceVertexLayout* CreateVertexLayout(const DeviceVertexElement* elements, int count, int stride) override {
        return Timed([&] { return inner_->CreateVertexLayout(elements, count, stride); });
    }
    void ReleaseVertexLayout(TDeviceVertexLayout* layout) override {
        Timed([&] { inner_->ReleaseVertexLayout(layout); });
    }
    void DrawUserLayout(DevicePrimitive type, TDeviceVertexLayout* layout, const void* v, int n) override {
        Timed([&] { inner_->DrawUserLayout(type, layout, v, n); });
    }
    void DrawBufferLayout(DevicePrimitive type, TDeviceVertexLayout* layout, TDeviceBuffer* b, uint32_t at,
                          int n) override {
        Timed([&] { inner_->DrawBufferLayout(type, layout, b, at, n); });
    }

private:
    IGraphicsDevice* inner_;
    bool ownsInner_;
};
