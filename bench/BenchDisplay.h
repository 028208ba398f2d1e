#pragma once
// The real drawing device on an off-screen bench window, for the benchmarks
// that draw through the game's renderer.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "GlLoop.h"

#include <memory>
#include <string>

namespace tal::bench {

// The window, the device on it and its renderer; null, with the reason in
// `error`, when any of them does not start.
inline std::unique_ptr<CRenderer> OpenBenchDisplay(tal::platform::Window& window, CDisplayDevice& display, int width,
                                                   int height, std::string& error) {
    if (!OpenBenchWindow(window, width, height, error)) return nullptr;
    if (display.Init(&window, nullptr, CDisplayDevice::kBackBuffer) != 0) {
        error = "the display device did not start";
        return nullptr;
    }
    std::unique_ptr<CRenderer> renderer(display.CheckPixelFormat(false));
    if (!renderer) error = "the renderer was not made";
    return renderer;
}

// The display for a benchmark's lifetime, made the program's renderer; the
// textures go with it.
struct BenchDrawing {
    tal::platform::Window window;
    std::unique_ptr<CRenderer> renderer;
    bool ok = false;
    std::string error;

    BenchDrawing(int width, int height) {
        renderer = OpenBenchDisplay(window, CDisplayDevice::GetInstance(), width, height, error);
        g_renderer = renderer.get();
        ok = renderer != nullptr;
    }
    ~BenchDrawing() {
        CDisplayDevice& display = CDisplayDevice::GetInstance();
        g_renderer = nullptr;
        if (renderer) display.DestroyRenderer(renderer.release());
        CTexMgr::GetInstance().UnloadAll();
        display.Release();
        window.Destroy();
    }
};

}  // namespace tal::bench
