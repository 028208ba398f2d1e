#pragma once
// The display on the CPU fake of the drawing device and an 800 x 600
// renderer installed as g_renderer, for benchmarks of what is queued.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/FakeGpuDevice.h"

#include <memory>

namespace tal::bench {

struct FakeRendererStage {
    FakeRendererStage() {
        CDisplayDevice& display = CDisplayDevice::GetInstance();
        display.Attach(std::make_unique<tal::test::FakeGpuDevice>(800, 600));
        display.ReadCaps(false);
        renderer = std::make_unique<CRenderer>(display.device3D.get(), &display);
        renderer->SetSize(800, 600);
        g_renderer = renderer.get();
    }
    ~FakeRendererStage() {
        g_renderer = nullptr;
        renderer.reset();
        CDisplayDevice::GetInstance().Release();
    }
    FakeRendererStage(const FakeRendererStage&) = delete;
    FakeRendererStage& operator=(const FakeRendererStage&) = delete;

    std::unique_ptr<CRenderer> renderer;
};

}  // namespace tal::bench
