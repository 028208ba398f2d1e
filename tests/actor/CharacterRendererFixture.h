#pragma once
// The character test map with an 800 x 600 renderer on the CPU fake of the
// drawing device, for tests that compose characters into quads or windows.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "CharacterFixture.h"
#include "support/FakeGpuDevice.h"
#include "world/CActorPickNode.h"

#include <memory>

namespace tal::test {

class CharacterRendererTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        auto device = std::make_unique<FakeGpuDevice>(800, 600);
        gpu = device.get();
        ASSERT_EQ(display.Attach(std::move(device)), 0);
        display.ReadCaps(false);
        renderer = std::make_unique<CRenderer>(gpu, &display);
        renderer->SetSize(800, 600);
        g_renderer = renderer.get();
    }
    // A fixture's own windows and composers must be gone before this runs.
    void TearDown() override {
        host.view = nullptr;
        // The objects let go of their resources before those are unloaded.
        world.ClearObjects();
        GetActorPickRoot().Reset();
        g_renderer = nullptr;
        renderer.reset();
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
        display.Release();
        CharacterTest::TearDown();
    }

    CDisplayDevice& display = CDisplayDevice::GetInstance();
    FakeGpuDevice* gpu = nullptr;
    std::unique_ptr<CRenderer> renderer;
};

}  // namespace tal::test
