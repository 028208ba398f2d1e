#pragma once
// A renderer on the logging fake device, with textures whose addresses rise
// with their index (the opaque and lightmap lists sort by texture address)
// and whose surfaces print as t1, t2, ... in the device log.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "support/FakeGpuDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (CTexture& t : textures)
            t.surface = device.CreateTexture(4, 4, tal::platform::gpu::TexFormat::ARGB1555, false).release();
        renderer = std::make_unique<CRenderer>(&device, nullptr);
        renderer->SetSize(800, 600);
        g_renderer = renderer.get();
        g_fogSettings = FogSettings{};
        SinglePassLightmaps = 1;
    }
    void TearDown() override {
        g_renderer = nullptr;
        g_fogSettings = FogSettings{};
        SinglePassLightmaps = 0;
    }

    // A primitive of count vertices, all at the given rhw.
    RPFace* Face(int count, CTexture* texture, float rhw = 0.5f) {
        auto& vertices = vertexStore.emplace_back(std::make_unique<TLVertex[]>(static_cast<size_t>(count) + 1));
        RPFace* rp = renderer->BorrowPolyRP();
        rp->Init(vertices.get(), count);
        rp->texture = texture;
        for (int i = 0; i < count; ++i) vertices[i].rhw = rhw;
        return rp;
    }

    std::vector<std::string> TakeLog() {
        std::vector<std::string> log;
        log.swap(device.log);
        return log;
    }

    tal::test::FakeGpuDevice device;
    std::array<CTexture, 4> textures;  // surfaces t1..t4
    std::unique_ptr<CRenderer> renderer;
    std::vector<std::unique_ptr<TLVertex[]>> vertexStore;
};

// "RS name value" and "TSS stage name value" lines as the fake device writes them.
inline std::string Rs(const char* state, uint32_t value) {
    return std::string("RS ") + state + " " + std::to_string(value);
}
inline std::string Tss(int stage, const char* state, uint32_t value) {
    return "TSS " + std::to_string(stage) + " " + state + " " + std::to_string(value);
}
inline std::string Bits(float f) { return std::to_string(tal::platform::gpu::FloatBits(f)); }

// The lines after the first run of the marker lines, up to (not including)
// the next line equal to end.
inline std::vector<std::string> After(const std::vector<std::string>& log, const std::vector<std::string>& marker,
                                      const std::string& end) {
    for (size_t i = 0; i + marker.size() <= log.size(); ++i) {
        if (!std::equal(marker.begin(), marker.end(), log.begin() + static_cast<std::ptrdiff_t>(i))) continue;
        std::vector<std::string> out;
        for (size_t j = i + marker.size(); j < log.size() && log[j] != end; ++j) out.push_back(log[j]);
        return out;
    }
    ADD_FAILURE() << "marker not in the log";
    return {};
}
