// Ring sets, fans, towers and crosses: which frames of which ids launch
// which ring kinds with which textures, the random draws of the widening
// rings, the aim of the shock ring, the fire wall's sound and the endless
// pulse.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace ring_set_test {

using tal::test::SkillEffectStage;

using RingSetLaunch = std::tuple<int, int, std::string>;  // frame, kind, texture

// Gives the name of the primitive's first texture, or an empty string when the array pointer is
// null, the count is zero or the first entry is null. The checks run in that order, so the array
// is not read before it is known to exist and hold something.
std::string RingSetTexture(const CEffectPrim* prim) {
    return prim->textures && prim->textureCount > 0 && prim->textures[0] ? prim->textures[0]->name : "";
}

class RingSetKindsTest : public SkillEffectStage {
protected:
    // The dispatcher run on frames 0..last: each primitive of the listed
    // kinds with the frame that launched it.
    std::vector<RingSetLaunch> Launches(CTalEffect* e, int last, const std::vector<int>& kinds) {
        // The result keeps launch order, and two primitives of one frame give two entries, so
        // callers can compare it directly with an expected list.
        std::vector<RingSetLaunch> out;
        // Counts the primitives already looked at and lives across frames, so each one is credited
        // to the frame after which it first shows up. This relies on Prims listing them in launch
        // order and keeping the older ones in place.
        size_t seen = 0;
        for (int f = 0; f <= last; ++f) {
            // The frame is set by hand before each call, so the launches depend on f and not on a
            // counter left by the call before.
            e->frameCounter = f;
            e->OnProcess();
            const auto prims = Prims(e);
            for (; seen < prims.size(); ++seen)
                if (std::count(kinds.begin(), kinds.end(), prims[seen]->kind))
                    out.emplace_back(f, prims[seen]->kind, RingSetTexture(prims[seen]));
        }
        return out;
    }
};

// One effect id with the full ordered list of launches expected from it.
struct RingSetIdCase {
    int id;
    std::vector<RingSetLaunch> launches;
};

TEST_F(RingSetKindsTest, EachIdLaunchesItsRingsOnItsFrames) {
    const std::string emp = "effect\\emp shock.tga";
    const std::string blue = "effect\\ring_blue.tga";
    const std::string black = "effect\\ring_black.tga";
    const std::string yellow = "effect\\ring_yellow.tga";
    // Primitives of kinds outside this list are skipped, so a case says nothing about what else
    // its id may launch. A new kind in the table below must be added here too, or its launches go
    // unseen.
    const std::vector<int> kinds = {24, 34, 36, 37, 98, 104, 105, 106, 107, 108, 112, 113, 118, 132, 169};
    const RingSetIdCase cases[] = {
        {416, {{0, 98, emp}}},
        {757, {{0, 132, emp}, {10, 132, emp}}},
        {438, {{0, 106, "effect\\cloud11.tga"}, {4, 106, "effect\\cloud11.tga"}}},
        {436, {{0, 104, "effect\\white02.bmp"}}},
        {437, {{0, 104, "effect\\white02.bmp"}, {0, 105, blue}}},
        {487, {{1, 107, black}, {2, 107, black}}},
        {537, {{0, 118, black}}},
        {939, {{0, 169, blue}, {1, 169, blue}, {2, 169, blue}, {3, 169, blue}}},
        {239, {{0, 36, "effect\\ring_red.tga"}}},
        {240, {{0, 36, blue}}},
        {241, {{0, 36, "effect\\magic_green.tga"}}},
        {620, {{0, 36, blue}}},
        {222, {{0, 24, black}}},
        {252, {{0, 24, yellow}}},
        {488, {{0, 108, blue}, {0, 108, blue}}},
        {514, {{0, 113, blue}}},
        {226, {{0, 34, "effect\\ring_white.tga"}, {0, 37, yellow}}},
        {450, {{0, 34, black}, {0, 37, black}}},
        {513, {{0, 112, "effect\\magic_target.tga"}}},
    };
    for (const RingSetIdCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        e->lifeTime = 100;
        // Comparing whole lists also catches an extra, missing or reordered launch in frames 0 to
        // 30, such as the second ring id 488 puts up on frame 0.
        EXPECT_EQ(Launches(e, 30, kinds), c.launches);
    }
}

// Frames 0..3 widen the rings by 2 a frame; each layer draws its start
// angle, alpha and radius spread in that order, inner and outer in turn.
TEST_F(RingSetKindsTest, WideningRingsDrawTheirValuesInOrder) {
    CTalEffect* e = Make(939);
    for (int f = 0; f <= 3; ++f) {
        // The generator is seeded, read twelve times (three draws for each of four layers) and
        // then seeded again with the same value, so the method meets the very numbers kept in
        // draws. One draw more or less, or a swapped order, shifts the values that follow.
        tal::SeedPrimRand(40 + f);
        int draws[12];
        for (int& d : draws) d = CTalEffect::Rand();
        tal::SeedPrimRand(40 + f);
        e->frameCounter = f;
        e->ProcessWideningRings("t", 6);
        const CEffectPrim* p = e->lastPrim;
        ASSERT_EQ(p->kind, 169);
        EXPECT_FLOAT_EQ(p->scale, 6.0f);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(f * 10 + i);
            const RingBand& band = p->bands[i];
            // The frame gives 2 units and the layer 0.5: on frame 3 layer 0 gets 6 + 0.5 = 6.5 and
            // layer 3 gets 6 + 2 = 8.
            const float ring = 2.0f * static_cast<float>(f) + 0.5f * static_cast<float>(i + 1);
            // The remainder runs from 0 to 20, so the spread lies between 0 and 2 in steps of 0.1.
            const float spread = 0.1f * static_cast<float>(draws[3 * i + 2] % 21);
            EXPECT_EQ(band.startAngle, draws[3 * i] % 360);
            EXPECT_EQ(band.alpha, draws[3 * i + 1] % 100);
            EXPECT_FLOAT_EQ(band.points[1].x, ring);
            EXPECT_FLOAT_EQ(band.size, i % 2 == 0 ? ring - spread : ring + spread);
            EXPECT_FLOAT_EQ(band.amplitude, 15.0f + static_cast<float>(i));
        }
    }
    // Written-out numbers for the last frame of the loop, so the formula above is not checked only
    // against itself.
    EXPECT_FLOAT_EQ(e->lastPrim->bands[0].points[1].x, 6.5f);
    EXPECT_FLOAT_EQ(e->lastPrim->bands[3].points[1].x, 8.0f);
    // Frame 4 is the first past the launching ones: the count stays at the four children of frames
    // 0 to 3.
    e->frameCounter = 4;
    e->ProcessWideningRings("t", 6);
    EXPECT_EQ(e->Children().size(), 4u);
}

struct RingSetAimCase {
    float dx, dz;  // from the effect to the target
    int16_t tilt;
};

// The shock ring stands across the line to its target.
TEST_F(RingSetKindsTest, EmpShockRingTurnsAcrossItsTarget) {
    // The tilts are whole degrees measured from -z towards +x and kept within 0 to 359: +x gives
    // 90, +z gives 180 and -x gives 270. The last case has a tangent of 1 / sqrt(3), hence 30.
    const RingSetAimCase cases[] = {
        {40.0f, 0.0f, 90}, {0.0f, 40.0f, 180}, {-40.0f, 0.0f, 270}, {0.0f, -40.0f, 0}, {1.0f, -std::sqrt(3.0f), 30},
    };
    for (const RingSetAimCase& c : cases) {
        SCOPED_TRACE(c.tilt);
        CTalEffect* e = Make(416);
        e->targetPoint = {owner->pos[0] + c.dx, -5.0f, owner->pos[2] + c.dz};
        e->ProcessEmpShockRing("t");
        ASSERT_EQ(e->Children().size(), 1u);
        const CEffectPrim* p = e->lastPrim;
        EXPECT_EQ(p->bands[0].tilt, c.tilt);
        EXPECT_FLOAT_EQ(p->bands[0].points[0].y, -5.0f) << "the ring flies to the target";
        EXPECT_EQ(p->bands[1].enabled, 0);
    }
    // A target on the effect itself still gives a whole direction.
    CTalEffect* e = Make(416);
    // With both offsets zero there is no direction to measure, so 270 is simply the fixed answer
    // expected for this case.
    e->targetPoint = {owner->pos[0], 0.0f, owner->pos[2]};
    e->ProcessEmpShockRing("t");
    EXPECT_EQ(e->lastPrim->bands[0].tilt, 270);
}

// The wall sounds where the effect was launched, then joins its owner.
TEST_F(RingSetKindsTest, FireWallSoundsBeforeJoiningItsOwner) {
    CTalEffect* e = Make(537);
    // The effect is moved away from its owner so that the place of the sound and the place joined
    // afterwards can be told apart.
    e->pos[0] = 100.0f;
    e->pos[2] = -60.0f;
    e->ProcessFireWall("t", 33);
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\EF_FireWall.wav");
    EXPECT_FLOAT_EQ(host.played[0].dx, 100.0f);
    EXPECT_FLOAT_EQ(host.played[0].dz, -60.0f);
    EXPECT_FLOAT_EQ(e->pos[0], owner->pos[0]);
    EXPECT_FLOAT_EQ(e->lastPrim->pos[0], owner->pos[0]);
    // Later frames neither sound nor follow.
    e->frameCounter = 1;
    // The owner moves to 70 while the effect must keep 10, the owner's x taken on frame 0.
    owner->pos[0] = 70.0f;
    e->ProcessFireWall("t", 33);
    EXPECT_EQ(host.played.size(), 1u);
    EXPECT_FLOAT_EQ(e->pos[0], 10.0f);
}

// At the end of its count the pulse starts over and becomes endless; its
// rings wait 20 frames each.
TEST_F(RingSetKindsTest, EmpShockPulseStartsOverAndStaysEndless) {
    // The second argument is the starting frame. A single call must set the counter back to 0,
    // replace the lifetime of 120 and launch the ring set.
    CTalEffect* e = Make(757, 99999998);
    e->lifeTime = 120;
    e->ProcessEmpShockPulse("t", 0);
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(e->lifeTime, CTalEffect::kEndless);
    ASSERT_EQ(e->Children().size(), 1u);
    for (int i = 0; i < 4; ++i) {
        // The start counts are 0, -20, -40 and -60, so each layer begins 20 frames behind the one
        // before it.
        EXPECT_EQ(e->lastPrim->bands[i].ticks, -20 * i);
        EXPECT_FLOAT_EQ(e->lastPrim->bands[i].heights[3], static_cast<float>(i));
        EXPECT_EQ(e->lastPrim->bands[i].alpha, 200);
    }
}

struct RingSetCrossCase {
    int alpha;
    int colourSwitch;
    const char* texture;
    float scale;
};

TEST_F(RingSetKindsTest, GrandCrossTakesItsLookFromTheSwitch) {
    const RingSetCrossCase cases[] = {
        {0, 0, "effect\\ring_white.tga", 1.0f},
        {120, 1, "effect\\ring_black.tga", 12.0f},
    };
    for (const RingSetCrossCase& c : cases) {
        SCOPED_TRACE(c.colourSwitch);
        // The host is shared by both cases; without clearing, the second would also find the first
        // one's sound.
        host.played.clear();
        CTalEffect* e = Make(226);
        e->ProcessGrandCross(c.alpha, c.colourSwitch);
        ASSERT_EQ(e->Children().size(), 1u);
        const CEffectPrim* p = e->lastPrim;
        EXPECT_EQ(RingSetTexture(p), c.texture);
        EXPECT_FLOAT_EQ(p->scale, c.scale);
        EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\cru_grand cross.wav"});
        // Each row holds the first two reached values of one layer. Together they are the four
        // pairings of 23 and 233, in order round the corners of a square.
        const uint8_t ends[4][2] = {{23, 23}, {23, 233}, {233, 233}, {233, 23}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p->bands[i].alpha, c.alpha);
            EXPECT_EQ(p->bands[i].reached[0], ends[i][0]);
            EXPECT_EQ(p->bands[i].reached[1], ends[i][1]);
            EXPECT_EQ(p->bands[i].reached[4], c.colourSwitch);
        }
    }
}

TEST_F(RingSetKindsTest, NoWorldOrNoOwnerIsHarmless) {
    auto runAll = [](CTalEffect& e, const char* texture) {
        // Frame 12 lies past frame 10, the latest launch in the table of ids above, so each
        // launching frame listed there is covered.
        for (int f = 0; f <= 12; ++f) {
            e.frameCounter = f;
            e.ProcessEmpShockRing(texture);
            e.ProcessEmpShockPulse(texture, 0);
            e.ProcessCloudRings(texture);
            e.ProcessTiltedRingFan(texture);
            e.ProcessHalfRing(texture);
            e.ProcessNestedRings(texture);
            e.ProcessFireWall(texture, 33);
            e.ProcessWideningRings(texture, 0);
            e.ProcessSingleRing(texture, 14);
            e.ProcessFourRingTower(texture);
            e.ProcessOpenRingPair(texture, 4, 7);
            e.ProcessOpenRingStack(texture);
            e.ProcessCrossPillar(1);
            e.ProcessGrandCross(0, 1);
            e.ProcessMagicTarget();
        }
    };
    CTalEffect* e = Make(222);
    host.world = nullptr;
    runAll(*e, "t");
    // The world has to be back before the second half, which expects launches and would otherwise
    // find none.
    host.world = &world;
    EXPECT_TRUE(e->Children().empty());
    CTalEffect* orphan = Make(222);
    orphan->owner = nullptr;
    runAll(*orphan, nullptr);
    // The total agrees with the table of ids: four launches for the widening rings, two each for
    // ids 757, 438 and 487, and one for each of the other eleven calls, so 4 + 6 + 11 = 21. A
    // missing owner and texture name must not cost a single launch.
    EXPECT_EQ(orphan->Children().size(), 21u);
}

using RingSetFrame = tal::test::SkillFrameTest;

// A yellow four-ring tower and a grand cross around the owner.
TEST_F(RingSetFrame, RingTowerAndCrossStandAroundTheOwner) {
    WritePicture("effect\\ring_yellow.tga", 32, [](float, float v) {
        // The strip is opaque at v = 0 and fades evenly to nothing at |v| = 1 / 1.2, about 0.83;
        // max keeps it from going negative beyond that. At v = 0.25 the band is 0.7 and the alpha
        // byte 178.
        const float band = std::max(0.0f, 1.0f - std::fabs(v) * 1.2f);
        return static_cast<uint32_t>(255.0f * band) << 24 | 0xFFD040u;
    });
    WritePicture("effect\\ring_white.tga", 32, [](float u, float v) { return Glow(0xF0F0FF, u, v, true); });
    CTalEffect* effect = Make(252);
    effect->ProcessFourRingTower("effect\\ring_yellow.tga");
    effect->ProcessGrandCross(0, 0);
    // Only the launched pieces advance; the two methods ran once, before the loop, so the picture
    // shows one tower and one cross after 25 steps.
    for (int i = 0; i < 25; ++i) StepPieces(effect);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_ring_sets", 3, 24));
}

}  // namespace ring_set_test
