// A window that exists nowhere, for -headless runs and tests.
#include <string>

#include "platform/PlatformWindow.h"

namespace {

class TNullWindow final : public IPlatformWindow {
public:
    explicit TNullWindow(const WindowCreateParams& p) : width(p.width), height(p.height), style(p.style), shown(p.visible) {}
    void SetCaption(const char* utf8) override { caption = utf8 ? utf8 : ""; }
    void SetStyle(WindowStyle s) override { style = s; }
    WindowStyle GetStyle() const override { return style; }
    void SetClientSize(int w, int h) override {
        width = w;
        height = h;
    }
    void GetClientSize(int* w, int* h) const override {
        *w = width;
        *h = height;
    }
    void SetPosition(int nx, int ny) override {
        x = nx;
        y = ny;
    }
    void GetPosition(int* ox, int* oy) const override {
        *ox = x;
        *oy = y;
    }
    void GetFrameSize(int* w, int* h) const override { *w = *h = 0; }
    void SetMinMaxSize(int, int, int, int) override {}
    void Show() override { shown = true; }
    bool IsShown() const override { return shown; }
    void Raise() override { shown = true; }
    bool HasFocus() const override { return true; }
    void SetCursor(WindowCursor) override {}
    void SetMouseCapture(bool) override {}
    void WarpMouse(int, int) override {}
    bool PollEvent(WindowEvent*) override { return false; }
    void* NativeHandle() const override { return nullptr; }

private:
    int width, height, x = 0, y = 0;
    WindowStyle style;
    bool shown;
    std::string caption;
};

}  // namespace

IPlatformWindow* Platform_CreateNullWindow(const WindowCreateParams& params) { return new TNullWindow(params); }
