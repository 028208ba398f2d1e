// Every kind with launcher fields drawn at random (a fixed seed), NaN, huge
// and negative values among them, stepped for 300 ticks and drawn after
// each: nothing may crash, read out of bounds or hit undefined behaviour
// (run under the sanitizers).
#include "PrimRandomFields.h"
#include "PrimTestFixture.h"

#include <cstdint>

namespace {

using tal::test::PrimTest;

constexpr int kSweepTicks = tal::test::kPrimFieldTicks;
constexpr int kSweepPrimsPerKind = 4;

class PrimSweep : public PrimTest {};

TEST_F(PrimSweep, EveryKindSurvivesRandomFields) {
    // The sweep must reach the steps: most primitives live through the ticks and draw.
    int drawingKinds = 0;
    int64_t ticks = 0;
    for (int kind = 0; kind < CEffectPrim::kKindCount; ++kind) {
        bool drew = false;
        tal::test::PrimFieldRandom r(0x5EED0000u + static_cast<uint32_t>(kind));
        owner = std::make_unique<CTalEffectBase>();
        tal::test::RandomisePrimOwner(*owner, r);
        if (r.Chance(50))
            host.UseCamera(r.Float(-720.0f, 720.0f), r.Float(-90.0f, 0.0f));
        else
            host.cameraOn = false;
        for (int i = 0; i < kSweepPrimsPerKind; ++i) {
            CEffectPrim* prim = Launch(kind);
            ASSERT_NE(prim, nullptr);
            tal::test::RandomisePrimFields(*prim, r, texture1x1, texture8x8);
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
