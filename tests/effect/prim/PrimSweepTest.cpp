// Every kind with launcher fields drawn at random (a fixed seed), NaN, huge
// and negative values among them, stepped for 300 ticks and drawn after
// each: nothing may crash, read out of bounds or hit undefined behaviour
// (run under the sanitizers).
#include "PrimTestFixture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using tal::test::PrimTest;

constexpr int kSweepTicks = 300;
constexpr int kSweepPrimsPerKind = 4;

class SweepRandom {
public:
    explicit SweepRandom(uint32_t seed) : engine_(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    bool Chance(int percent) { return Int(0, 99) < percent; }

    float Float(float lo = -600.0f, float hi = 600.0f) {
        if (Chance(8)) {
            static constexpr float kOdd[] = {std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(),
                                             3e38f,
                                             -3e38f,
                                             1e9f,
                                             -1e9f,
                                             0.0f,
                                             -0.0f,
                                             0.0001f,
                                             1e-30f};
            return kOdd[Int(0, static_cast<int>(std::size(kOdd)) - 1)];
        }
        return std::uniform_real_distribution<float>(lo, hi)(engine_);
    }

    int32_t Int32(int lo = -400, int hi = 400) {
        if (Chance(6)) {
            static constexpr int32_t kOdd[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                               0, -1, 1, 360, 361, 100000};
            return kOdd[Int(0, static_cast<int>(std::size(kOdd)) - 1)];
        }
        return Int(lo, hi);
    }

    int16_t Int16() { return static_cast<int16_t>(Chance(10) ? Int(-32768, 32767) : Int(-400, 400)); }
    Vector3 Vec(float lo = -300.0f, float hi = 300.0f) { return {Float(lo, hi), Float(lo, hi), Float(lo, hi)}; }

    std::vector<float> Keys() {
        std::vector<float> keys(static_cast<size_t>(Int(0, 4)));
        for (float& key : keys) key = Chance(70) ? static_cast<float>(Int(0, 300)) : Float();
        return keys;
    }

private:
    std::mt19937 engine_;
};

class PrimSweep : public PrimTest {
protected:
    void Randomise(CEffectPrim& p, SweepRandom& r) {
        // The launcher's textures: 0 to 4 entries, some of them missing.
        delete[] p.textures;
        p.textureCount = r.Int(0, 4);
        p.textures = new CTexture*[static_cast<size_t>(p.textureCount)];
        for (int i = 0; i < p.textureCount; ++i)
            p.textures[i] = r.Chance(10) ? nullptr : (r.Chance(50) ? texture1x1.get() : texture8x8.get());

        p.switched = r.Int32(-2, 2);
        p.stage = r.Int32(-2, 8);
        p.arrived = r.Int32(-1, 1);
        p.alphaSpeedKeysOn = r.Int(0, 1);
        p.alphaKeysOn = r.Int(0, 1);
        p.radiusKeysOn = r.Int(0, 1);
        p.renderFlags = r.Int32(0, 0x1FFF);
        p.useRenderFlags = static_cast<uint8_t>(r.Int(0, 1));
        p.period = r.Int32();
        p.stopFrame = r.Int32();
        p.keyIndex = r.Int32(-3, 5);
        p.motionFlags = static_cast<uint32_t>(r.Int32(0, 0xFFFF)) | (r.Chance(5) ? 0xFFFF0000u : 0u);
        p.lifeTime = r.Chance(90) ? kSweepTicks + 10 : r.Int32();
        p.animDelay = r.Int32(-2, 12);
        p.paramInt1 = r.Int32();
        p.fadeOutFrame = r.Int32(-1, 320);
        p.segmentCount = r.Int(1, CEffectPrim::kSegmentCount);
        p.paramInt2 = r.Int32();
        p.switchFrame = r.Int32(-1, 320);
        p.paramInt3 = r.Int32();
        p.paramInt4 = r.Int32();
        p.red = r.Int32(-10, 300), p.green = r.Int32(-10, 300), p.blue = r.Int32(-10, 300);
        p.redSpeed = r.Int32(-20, 20), p.greenSpeed = r.Int32(-20, 20), p.blueSpeed = r.Int32(-20, 20);
        p.loopAnim = static_cast<uint8_t>(r.Int(0, 1));
        p.keyFrames = r.Keys();
        p.keyValues = r.Keys();
        p.keyAlphaMax = r.Keys();
        p.keyExtra = r.Keys();
        for (float* f : {&p.paramFloat1, &p.switchSpeed, &p.switchSpeedAccel, &p.speed, &p.speedAccel,
                         &p.switchWidthAccel, &p.switchWidthSpeed, &p.switchHeightSpeed, &p.switchHeightAccel,
                         &p.paramFloat2, &p.paramFloat3, &p.paramFloat4, &p.paramFloat5, &p.paramFloat6,
                         &p.paramFloat7, &p.paramFloat8, &p.paramFloat9, &p.direction, &p.pitch, &p.spin,
                         &p.paramFloat10, &p.paramFloat11, &p.alphaSpeed, &p.fadeOutFactor, &p.paramFloat12,
                         &p.pitchSpeed, &p.spinSpeed, &p.paramFloat13, &p.pitchAccel, &p.spinAccel, &p.paramFloat14,
                         &p.paramFloat15, &p.paramFloat16, &p.width, &p.widthSpeed, &p.widthAccel, &p.height,
                         &p.heightSpeed, &p.heightAccel, &p.maxHeight, &p.liftFactor})
            *f = r.Float();
        for (float& f : p.segParams) f = r.Float();
        p.scale = r.Chance(60) ? static_cast<float>(r.Int(0, 110)) + 0.5f : r.Float();
        p.alpha = r.Float(-10.0f, 300.0f);
        p.alphaMax = r.Float(0.0f, 300.0f);
        p.alphaMin = r.Float(-10.0f, 100.0f);
        p.v0 = r.Float(-2.0f, 2.0f), p.v1 = r.Float(-2.0f, 2.0f);
        p.axis = r.Vec(-1.0f, 1.0f);
        p.switchVelocity = r.Vec(-20.0f, 20.0f);
        p.switchExtra = r.Vec(-5.0f, 5.0f);
        p.velocity = r.Vec(-20.0f, 20.0f);
        p.offset = r.Vec();
        p.base = r.Vec();
        p.paramVec = r.Vec();
        p.acceleration = r.Vec(-5.0f, 5.0f);
        p.curMotion = r.Int32(-2, 40);
        p.curAction = r.Int32(-2, 16);
        p.angle = r.Float(-720.0f, 720.0f);
        for (RingBand& band : p.bands) {
            band.enabled = static_cast<uint8_t>(r.Chance(20) ? r.Int(0, 255) : r.Int(0, 1));
            band.alpha = r.Int16();
            band.tag = r.Int16();
            band.arc = r.Int16();
            band.amplitude = r.Float();
            band.ticks = r.Int32();
            band.startAngle = r.Int16();
            for (float& h : band.heights) h = r.Float();
            for (uint8_t& reached : band.reached) reached = static_cast<uint8_t>(r.Int(0, 1));
            band.tilt = r.Int16();
            band.size = r.Float();
            for (Vector3& point : band.points) point = r.Vec();
        }
        if (r.Chance(30)) p.bands[0].enabled = static_cast<uint8_t>(r.Chance(50) ? 98 : 99);
    }

    void RandomiseOwner(SweepRandom& r) {
        owner->pos[0] = r.Float(), owner->pos[1] = r.Float(), owner->pos[2] = r.Float();
        owner->lifeTime = r.Chance(80) ? r.Int(0, 400) : r.Int32();
        owner->frameCounter = r.Chance(80) ? 0 : r.Int32();
        owner->screenPointX = r.Float(), owner->screenPointY = r.Float();
        owner->targetPoint = r.Vec();
        owner->parameter = r.Int32();
        owner->primRedOverride = r.Chance(70) ? -1 : r.Int32(-5, 300);
        owner->primGreenOverride = r.Chance(70) ? -1 : r.Int32(-5, 300);
        owner->primBlueOverride = r.Chance(70) ? -1 : r.Int32(-5, 300);
        owner->primDestBlendOverride = r.Chance(70) ? -1 : r.Int32(0, 8);
    }
};

TEST_F(PrimSweep, EveryKindSurvivesRandomFields) {
    // The sweep must reach the steps: most primitives live through the ticks and draw.
    int drawingKinds = 0;
    int64_t ticks = 0;
    for (int kind = 0; kind < CEffectPrim::kKindCount; ++kind) {
        bool drew = false;
        SweepRandom r(0x5EED0000u + static_cast<uint32_t>(kind));
        owner = std::make_unique<CTalEffectBase>();
        RandomiseOwner(r);
        if (r.Chance(50))
            host.UseCamera(r.Float(-720.0f, 720.0f), r.Float(-90.0f, 0.0f));
        else
            host.cameraOn = false;
        for (int i = 0; i < kSweepPrimsPerKind; ++i) {
            CEffectPrim* prim = Launch(kind);
            ASSERT_NE(prim, nullptr);
            Randomise(*prim, r);
            prim->CopyToSegments();
        }
        for (int tick = 0; tick < kSweepTicks && !owner->Children().empty(); ++tick) {
            Tick();
            ++ticks;
            if (tick % 7 == 0) world.OnProcessWithoutTicks();
            const std::vector<tal::test::QueuedFace> faces = RenderFrame();
            drew = drew || !faces.empty();
            // Beyond its 512 records a primitive would write outside itself (ASan).
            ASSERT_LE(faces.size(), static_cast<size_t>(kSweepPrimsPerKind * CEffectPrim::kFaceCount)) << kind;
        }
        drawingKinds += drew ? 1 : 0;
        world.ClearObjects();
        renderer.ClearRenderLists();
    }
    EXPECT_GT(ticks, int64_t{CEffectPrim::kKindCount} * kSweepTicks / 2);
    EXPECT_GE(drawingKinds, 10);
}

}  // namespace
