#pragma once
// The display device on a CPU fake of the drawing device, for one test: the
// fake's capabilities are set before the limits are read, textures of the
// cache are dropped and the device released at the end. Error boxes are
// collected instead of shown.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/UserNotice.h"
#include "support/FakeGpuDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class FakeDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        tal::SetErrorMsgHandler([this](const std::string& text, int) {
            boxes.push_back(text);
            return 1;
        });
        Attach(800, 600);
    }
    void TearDown() override {
        CTexMgr::GetInstance().UnloadAll();
        display.Release();
        tal::SetErrorMsgHandler(nullptr);
        TextureReductionDivisor = 1;
        TextureMipFlags = TextureMipCaps = 0;
    }

    // A fresh fake device; setCaps adjusts its capabilities before they are read.
    void Attach(uint32_t width, uint32_t height,
                const std::function<void(tal::platform::gpu::Caps&)>& setCaps = nullptr) {
        auto device = std::make_unique<tal::test::FakeGpuDevice>(width, height);
        gpu = device.get();
        if (setCaps) setCaps(gpu->caps);
        ASSERT_EQ(display.Attach(std::move(device)), 0);
        display.ReadCaps(false);
    }

    static tal::test::FakeTexture& Surface(const CTexture& texture) {
        auto* fake = dynamic_cast<tal::test::FakeTexture*>(texture.surface);
        if (!fake) throw std::runtime_error("texture without a surface");
        return *fake;
    }

    CDisplayDevice& display = CDisplayDevice::GetInstance();
    tal::test::FakeGpuDevice* gpu = nullptr;
    std::vector<std::string> boxes;
};

// The same with an 800 x 600 renderer on the fake, installed as g_renderer.
class FakeRendererTest : public FakeDisplay {
protected:
    void SetUp() override {
        FakeDisplay::SetUp();
        renderer = std::make_unique<CRenderer>(gpu, &display);
        renderer->SetSize(800, 600);
        g_renderer = renderer.get();
    }
    void TearDown() override {
        g_renderer = nullptr;
        renderer.reset();
        FakeDisplay::TearDown();
    }

    std::unique_ptr<CRenderer> renderer;
};
