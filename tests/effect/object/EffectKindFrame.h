#pragma once
// Golden pictures of effect kinds: the real drawing device on an off-screen
// window, a camera offered through the game mode's host, particle pools, and
// the pictures the kinds name written as small files into the test's own data
// folder, where the texture manager finds them by name.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/object/CEffect.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/prim/PrimRandom.h"
#include "resource/CResMgr.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tal::test {

class EffectKindFrameTest : public HeadlessFrameTest {
protected:
    EffectKindFrameTest() : HeadlessFrameTest(256, 192) {}

    void SetUp() override {
        // What earlier tests of the program cached for these names (missing
        // files, placeholders) goes: the pictures exist now.
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitTrigTables();
        tal::SeedPrimRand(1);
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        host.view = &view;
    }

    // The kinds have given their particles back by now.
    void TearDown() override {
        host.view = nullptr;
        CEffectMemoryMgr::DestroyInstance();
        HeadlessFrameTest::TearDown();
    }

    // The camera around a target as the game's camera places it; a negative
    // latitude looks down.
    void AimCamera(float longitude, float latitude, float distance, const Vector3& target) {
        view.longitude = longitude;
        view.latitude = latitude;
        Matrix turn;
        turn.MakeXRotation(latitude / 180.0f * kTablePi);
        turn.AppendYRotation(longitude / 180.0f * kTablePi);
        const Vector3 back = turn.TransformDirection({0.0f, 0.0f, -distance});
        view.viewMatrix.LookAt({target.x + back.x, target.y + back.y, target.z + back.z}, target,
                               {0.0f, 1.0f, 0.0f});
    }

    // A side x side picture under data/texture/; the file kind follows the name.
    void WritePicture(const std::string& path, int side, const std::function<uint32_t(float u, float v)>& argb) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixels.push_back(argb((static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f,
                                      (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f));
        const std::string file = "data/texture/" + path;
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tga") == 0)
            dir.Write(file, WriteTga(side, side, pixels, 32, false));
        else
            dir.Write(file, WriteBmp24(side, side, pixels));
    }

    // A glow of the colour, full at the centre and black (or clear) at radius 1.
    static uint32_t Glow(uint32_t rgb, float u, float v, bool alpha) {
        const float d = std::min(1.0f, std::hypot(u, v));
        const float k = (1.0f - d) * (1.0f - d);
        if (alpha) return static_cast<uint32_t>(255.0f * k) << 24 | (rgb & 0xFFFFFFu);
        auto channel = [&](int shift) { return static_cast<uint32_t>(static_cast<float>((rgb >> shift) & 0xFF) * k); };
        return 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
    }

    RgbImage DrawFrame(const std::function<void()>& render, uint32_t background) {
        renderer->backgroundColour = background;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        render();
        return DrawSceneAndReadBack();
    }

    TempDir dir{true};
    CWorld world;
    FakeWorldHost host{&world};
    CView view;
};

}  // namespace tal::test
