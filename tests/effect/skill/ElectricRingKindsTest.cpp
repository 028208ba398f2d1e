// Electric rings: the launch windows of the ring twins, the two tilt bases
// of one frame, where the centres sit, and the arcs that face the target.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace elec_ring_test {

using tal::test::SkillEffectStage;

// LaunchFrames drives the effect through OnProcess, so it tests the dispatcher's windows. The
// other tests call the ring and arc methods directly and must set a frame on which the method
// launches.
class ElectricRingKindsTest : public SkillEffectStage {
protected:
    // The frames on which the dispatcher launched primitives of the kind,
    // one entry per primitive, over frames 0..last.
    std::vector<int> LaunchFrames(CTalEffect* e, int kind, int last) {
        std::vector<int> frames;
        // Counts the pieces already recorded. This relies on none leaving the effect during the
        // loop, as a departure would hide a new launch.
        size_t seen = 0;
        for (int f = 0; f <= last; ++f) {
            e->frameCounter = f;
            e->OnProcess();
            const size_t now = Prims(e, kind).size();
            // Going from 2 pieces to 4 on frame 1 records 1 twice.
            for (; seen < now; ++seen) frames.push_back(f);
        }
        return frames;
    }
};

struct ElecIdCase {
    int id;
    int kind;
    std::vector<int> frames;
};

TEST_F(ElectricRingKindsTest, EachIdLaunchesTwoPrimitivesPerFrameOfItsWindow) {
    // The ring ids each launch on four frames, starting at 0, 11 or 20, which gives eight entries;
    // the arcs launch on frame 0 alone. Running to frame 40 also catches a launch after the
    // window.
    const ElecIdCase cases[] = {
        {433, 102, {0, 0}},
        {781, 101, {0, 0, 1, 1, 2, 2, 3, 3}},
        {888, 101, {11, 11, 12, 12, 13, 13, 14, 14}},
        {432, 101, {20, 20, 21, 21, 22, 22, 23, 23}},
    };
    for (const ElecIdCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        e->lifeTime = 100;
        EXPECT_EQ(LaunchFrames(e, c.kind, 40), c.frames);
        for (const CEffectPrim* p : Prims(e, c.kind)) {
            ASSERT_EQ(p->textureCount, 1);
            EXPECT_EQ(std::string(p->textures[0]->name), "effect\\elec1.tga");
            EXPECT_EQ(p->lifeTime, 100);
        }
    }
}

// The second call of a frame turns the rings half round; each set draws its
// own small speeds.
TEST_F(ElectricRingKindsTest, TheTwoSetsOfAFrameDifferInTiltBase) {
    CTalEffect* e = Make(781);
    // The first argument becomes the tag of each band. The second is the base of the tilts, with
    // the bands 45 degrees apart: 180 + 3 * 45 = 315.
    e->ProcessElecRingsEarly(7, 0);
    e->ProcessElecRingsEarly(7, 180);
    const auto sets = Prims(e, 101);
    ASSERT_EQ(sets.size(), 2u);
    const int16_t tilts[2][4] = {{0, 45, 90, 135}, {180, 225, 270, 315}};
    // A set drops repeats. More than one entry proves the eight bands do not share a value,
    // without failing if two random draws happen to agree.
    std::set<float> speeds;
    for (int s = 0; s < 2; ++s) {
        for (int j = 0; j < 4; ++j) {
            const RingBand& band = sets[s]->bands[j];
            EXPECT_EQ(band.tilt, tilts[s][j]);
            EXPECT_EQ(band.tag, 7);
            EXPECT_GE(band.points[1].x, 0.0f);
            EXPECT_LE(band.points[1].x, 0.1f + 1e-6f);
            speeds.insert(band.points[1].x);
        }
    }
    EXPECT_GT(speeds.size(), 1u) << "every layer draws its own value";
}

struct ElecCentreCase {
    const char* label;
    // A member pointer lets the three methods share the same checks, each on a frame inside its
    // own window; 23 is the last one of the late rings.
    void (CTalEffect::*run)(uint8_t, int);
    int frame;
    float lift;
    int16_t arc;
};

// The early twin sits 5 units higher (negative is up) and opens its arcs.
TEST_F(ElectricRingKindsTest, EarlyRingsSitHigherAndOpenTheirArcs) {
    const ElecCentreCase cases[] = {
        {"early", &CTalEffect::ProcessElecRingsEarly, 0, -5.0f, 3},
        {"middle", &CTalEffect::ProcessElecRingsMiddle, 11, 0.0f, 0},
        {"late", &CTalEffect::ProcessElecRingsLate, 23, 0.0f, 0},
    };
    // A height other than zero shows that the lift is added to the owner's: -12 - 5 = -17 for the
    // early rings, -12 for the others.
    owner->pos[1] = -12.0f;
    for (const ElecCentreCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(781, c.frame);
        (e->*c.run)(0, 0);
        // Stops the test before lastPrim is read if nothing was launched.
        ASSERT_EQ(e->Children().size(), 1u);
        for (const RingBand& band : e->lastPrim->bands) {
            EXPECT_FLOAT_EQ(band.points[0].x, owner->pos[0]);
            EXPECT_FLOAT_EQ(band.points[0].y, -12.0f + c.lift);
            EXPECT_FLOAT_EQ(band.points[0].z, owner->pos[2]);
            EXPECT_EQ(band.arc, c.arc);
            EXPECT_FLOAT_EQ(band.points[1].y, 20.0f);
        }
    }
}

struct ElecAimCase {
    float dx, dz;
    int16_t tilt;
};

// The arcs turn toward the target; a target on the effect itself still
// gives a whole direction.
TEST_F(ElectricRingKindsTest, ArcsFaceTheTargetAndAlternateSides) {
    // Angles run from +x towards +z, so a target at +z gives 90 and one at -z gives 270 rather
    // than -90. With no offset at all the result is 180.
    const ElecAimCase cases[] = {{50.0f, 0.0f, 0}, {0.0f, 50.0f, 90}, {-50.0f, 0.0f, 180}, {0.0f, -50.0f, 270},
                                 {0.0f, 0.0f, 180}};
    for (const ElecAimCase& c : cases) {
        SCOPED_TRACE(c.tilt);
        CTalEffect* e = Make(433);
        e->targetPoint = {owner->pos[0] + c.dx, 0.0f, owner->pos[2] + c.dz};
        // The 99 appears in none of the expected tilts: the direction comes from targetPoint, not
        // from a base as with the rings.
        e->ProcessElecArcs(2, 99);
        ASSERT_EQ(e->Children().size(), 1u);
        const CEffectPrim* p = e->lastPrim;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p->bands[i].tilt, c.tilt);
            EXPECT_FLOAT_EQ(p->bands[i].heights[0], i % 2 == 0 ? 0.0f : 180.0f);
            EXPECT_GE(p->bands[i].points[1].x, 0.2f - 1e-6f);
            EXPECT_LE(p->bands[i].points[1].x, 0.25f + 1e-6f);
        }
    }
}

TEST_F(ElectricRingKindsTest, NoWorldOrNoOwnerIsHarmless) {
    CTalEffect* e = Make(781);
    host.world = nullptr;
    // Frames 0 to 30 cover every launch window, so each method meets frames on which it would
    // launch if there were a world.
    for (int f = 0; f <= 30; ++f) {
        e->frameCounter = f;
        e->ProcessElecArcs(0, 0);
        e->ProcessElecRingsEarly(0, 180);
        e->ProcessElecRingsMiddle(0, 180);
        e->ProcessElecRingsLate(0, 180);
    }
    host.world = &world;
    EXPECT_TRUE(e->Children().empty());
    e->owner = nullptr;
    // The loop left the counter at 30, past the early window, where nothing would launch. A
    // missing owner, unlike a missing world, does not stop the rings.
    e->frameCounter = 0;
    e->ProcessElecRingsEarly(0, 0);
    EXPECT_EQ(e->Children().size(), 1u);
}

using ElectricRingFrame = tal::test::SkillFrameTest;

// Two crossed sets of electric rings around the owner, a moment in.
TEST_F(ElectricRingFrame, ElectricRingsCrackleAroundTheOwner) {
    // Paints one colour throughout and puts the wavy line in the alpha: full on the curve and zero
    // from a distance of 0.5. At 0.25 the line is 0.5 and the alpha 127.
    WritePicture("effect\\elec1.tga", 32, [](float u, float v) {
        const float line = std::max(0.0f, 1.0f - std::fabs(v - 0.3f * std::sin(u * 9.0f)) * 2.0f);
        return static_cast<uint32_t>(255.0f * line) << 24 | 0xC0E8FFu;
    });
    CTalEffect* effect = Make(781);
    for (int f = 0; f <= 3; ++f) {
        effect->frameCounter = f;
        effect->ProcessElecRingsEarly(0, 0);
        effect->ProcessElecRingsEarly(0, 180);
        // Stepping inside the loop staggers the four launches. After the 40 further steps the
        // first pair has had 44 and the last 41.
        StepPieces(effect);
    }
    for (int i = 0; i < 40; ++i) StepPieces(effect);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_electric_rings", 3, 24));
}

}  // namespace elec_ring_test
