#pragma once
// Golden pictures of primitive kinds: the real drawing device on an
// off-screen window, a world installed as the current one, owning effects and
// one texture loaded from the test's data folder onto that device. Kinds are
// launched into the world or made free-standing, ticked and drawn into one
// frame, which is read back for the comparison. A test's fixture passes what
// its picture needs.
#include "PrimFixtureFiles.h"
#include "PrimTestFixture.h"
#include "support/HeadlessFrame.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tal::test {

struct PrimFrameSetup {
    enum class Texture {
        Checker,      // 8 x 8, gold and blue
        FramedTiles,  // 8 x 8, warm tiles in an opaque white rim: orientation shows
        RoundGlow,    // 16 x 16, opaque at the centre, clear at the rim
        SideGlow,     // 16 x 16, bright in the middle column, fading left and right
    };
    int width = 160;
    int height = 120;
    uint32_t background = 0xFF283038;
    Texture texture = Texture::Checker;
    // Without a camera the view looks down +z from 200 units before the origin.
    bool camera = false;
    Vector3 eye{};
    Vector3 target{};
    // The latitude view angle of a free-standing primitive: 135 looks down at
    // about 45 degrees, 108 at about 18.
    int16_t viewLatitude = 135;
};

// Framed tiles at the origin, seen from above and behind.
inline const PrimFrameSetup kTilesFrame{.width = 256,
                                        .height = 192,
                                        .background = 0xFF203028,
                                        .texture = PrimFrameSetup::Texture::FramedTiles,
                                        .camera = true,
                                        .eye = {0.0f, -300.0f, -520.0f},
                                        .target = {0.0f, -15.0f, 0.0f}};

// Soft glows on the ground at the origin, seen from above and behind.
inline const PrimFrameSetup kGlowOnGroundFrame{.width = 256,
                                               .height = 192,
                                               .background = 0xFF182028,
                                               .texture = PrimFrameSetup::Texture::RoundGlow,
                                               .camera = true,
                                               .eye = {0.0f, -350.0f, -750.0f},
                                               .target = {0.0f, -20.0f, 0.0f}};

class PrimFrameTest : public HeadlessFrameTest {
protected:
    explicit PrimFrameTest(const PrimFrameSetup& setup = {})
        : HeadlessFrameTest(setup.width, setup.height), frameSetup(setup) {}

    void SetUp() override {
        // What earlier tests of the program cached under these names goes.
        UnloadPrimFiles();
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitTrigTables();
        tal::SeedPrimRand(1);
        WritePrimTextures(dir);
        texture = LoadPrimTexture(TextureFile(frameSetup.texture));
        ASSERT_TRUE(texture);
        if (frameSetup.camera) {
            view.LookAt(frameSetup.eye, frameSetup.target, {0.0f, 1.0f, 0.0f});
        } else {
            view = kIdentityMatrix;
            view.m[3][2] = 200.0f;
        }
        owner = std::make_unique<CTalEffectBase>();
    }

    // The device's textures (sprites' too) go before the device.
    void TearDown() override {
        world.ClearObjects();
        prims.clear();
        owners.clear();
        owner.reset();
        texture = nullptr;
        UnloadPrimFiles();
        HeadlessFrameTest::TearDown();
    }

    // A primitive launched into the world by the owner at the origin.
    CEffectPrim* Launch(int kind) { return WithTexture(owner->LaunchEffectPrim(kind, 0.0f, 0.0f, 0.0f)); }

    // A primitive launched into the world by an owner of its own standing at a point.
    CEffectPrim* LaunchAt(int kind, const Vector3& at) {
        owners.push_back(std::make_unique<CTalEffectBase>());
        CTalEffectBase& own = *owners.back();
        own.pos[0] = at.x;
        own.pos[1] = at.y;
        own.pos[2] = at.z;
        return WithTexture(own.LaunchEffectPrim(kind, 0.0f, 0.0f, 0.0f));
    }

    // A primitive of the owner outside the world at a point, with textureCount
    // copies of the texture and the setup's view angles.
    CEffectPrim& Add(int kind, const Vector3& at, int textureCount = 1) {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(owner.get(), kind, 0.0f, 0.0f, 0.0f);
        prim->textures = new CTexture*[static_cast<size_t>(textureCount)];
        for (int i = 0; i < textureCount; ++i) prim->textures[i] = texture;
        prim->textureCount = textureCount;
        prim->pos[0] = at.x;
        prim->pos[1] = at.y;
        prim->pos[2] = at.z;
        prim->bands[0].tag = 0;
        prim->bands[1].tag = frameSetup.viewLatitude;
        prims.push_back(std::move(prim));
        return *prims.back();
    }

    void Tick(int n) {
        for (int i = 0; i < n; ++i) world.OnProcess();
    }

    // The world's objects and the free-standing primitives in one frame.
    RgbImage DrawFrame() {
        renderer->backgroundColour = frameSetup.background;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        for (CGameObject* object : world.objects) object->Render(view);
        for (auto& prim : prims) prim->Render(view);
        RgbImage frame = DrawSceneAndReadBack();
        EXPECT_EQ(display.device3D->LastError(), "");
        return frame;
    }

    void ExpectGolden(const std::string& name, size_t maxDiffering = 24) {
        EXPECT_TRUE(MatchesGolden(DrawFrame(), name, 3, maxDiffering));
    }

    const PrimFrameSetup frameSetup;
    TempDir dir{true};
    CWorld world;
    PrimWorldHost host{&world};
    CTexture* texture = nullptr;  // the texture manager's
    std::unique_ptr<CTalEffectBase> owner;
    std::vector<std::unique_ptr<CTalEffectBase>> owners;
    std::vector<std::unique_ptr<CEffectPrim>> prims;
    Matrix view;

private:
    CEffectPrim* WithTexture(CEffectPrim* prim) {
        if (!prim) return nullptr;
        prim->textures = new CTexture*[1]{texture};
        prim->textureCount = 1;
        return prim;
    }

    static const char* TextureFile(PrimFrameSetup::Texture kind) {
        switch (kind) {
        case PrimFrameSetup::Texture::FramedTiles: return "fx_framed_tiles.tga";
        case PrimFrameSetup::Texture::RoundGlow: return "fx_round_glow.tga";
        case PrimFrameSetup::Texture::SideGlow: return "fx_side_glow.tga";
        default: return "fx_checker.tga";
        }
    }
};

}  // namespace tal::test
