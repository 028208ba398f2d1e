#pragma once
// The window base. Least seam for the UI framework: the placement, size and
// visibility the windows kept over map objects need; the framework fills in
// the canvas, children and the other virtual operations.
#include <cstdint>

class UIWindow {
public:
    UIWindow() = default;
    virtual ~UIWindow() = default;
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    virtual void OnCreate(int /*width*/, int /*height*/) {}
    virtual void OnProcess() {}
    virtual void OnDraw() {}

    void Create(int w, int h) {
        width = w;
        height = h;
        OnCreate(w, h);
    }
    void Resize(int w, int h) {
        width = w;
        height = h;
    }
    void Move(int newX, int newY) {
        x = newX;
        y = newY;
    }
    void SetShow(int on) { shown = on ? 1 : 0; }
    void Invalidate() { invalidated = 1; }

    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    uint8_t shown = 1;
    uint8_t invalidated = 0;
};
