// Thrown pictures, streaks, boomerangs and beams: how many pieces each id
// throws and with which delays and looks, the aim along the direction to the
// target, the flat flight to a target straight above, the beam's lock on its
// actor (also by an id a float cannot hold), and one drawn frame.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace thrown_test {

using tal::test::SkillEffectStage;

class ThrownBeamKindsTest : public SkillEffectStage {
protected:
    // The dispatcher's case for the id on each frame from first to last.
    void RunFrames(CTalEffect* e, int first, int last) {
        // The counter is set anew before each call, so the frame seen by the dispatcher does not
        // depend on what the call before left in it. Unlike Tick, this does not step the world, so
        // delays can be read as they were launched.
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            e->OnProcess();
        }
    }
    // The target has to be in place before the first frame, because the pieces copy or measure it
    // when they are launched.
    CTalEffect* Aimed(int id, const Vector3& target) {
        CTalEffect* e = Make(id);
        e->targetPoint = target;
        return e;
    }
    Vector3 OwnerAt() const { return {owner->pos[0], owner->pos[1], owner->pos[2]}; }
};

// The length of speeds is also the expected number of pictures.
struct ThrowCase {
    int id;
    std::vector<float> speeds;  // one picture per entry, in call order
    uint8_t look;
};

TEST_F(ThrownBeamKindsTest, EachPictureIsOnePrimitiveOfFourSpinningPiecesWithTheirOwnDelays) {
    // Order matters in the speeds: 495 and 907 alternate between 5 and 9, and only the seventh
    // picture of 820 flies at 4.
    const ThrowCase cases[] = {
        {495, {5.0f, 9.0f, 5.0f, 9.0f, 5.0f, 9.0f, 5.0f, 9.0f}, 2},
        {907, {5.0f, 9.0f, 5.0f, 9.0f, 5.0f, 9.0f, 5.0f, 9.0f}, 7},
        {627, {5.0f, 5.0f, 5.0f, 5.0f}, 2},
        {770, std::vector<float>(8, 5.0f), 2},
        {820, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 4.0f, 5.0f}, 6},
        {869, {6.0f, 6.0f, 6.0f, 6.0f}, 6},
        {274, std::vector<float>(30, 3.5f), 1},
    };
    const Vector3 target{40.0f, -6.0f, 55.0f};
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Aimed(c.id, target);
        // Frame 0 is run alone to check the lift of 12 units, negative y being up. Frames 1 to 3
        // then show that neither a second volley nor another launch follows.
        RunFrames(e, 0, 0);
        EXPECT_FLOAT_EQ(e->pos[1], owner->pos[1] - 12.0f);
        RunFrames(e, 1, 3);
        const auto prims = Prims(e, 43);
        ASSERT_EQ(prims.size(), c.speeds.size()) << "all on frame 0, none later";
        std::set<int> delays;
        for (size_t i = 0; i < prims.size(); ++i) {
            EXPECT_EQ(prims[i]->renderFlags, 5);
            // Every band is a piece of its own, with the same target, speed and look as its
            // picture but its own delay.
            for (const RingBand& band : prims[i]->bands) {
                EXPECT_EQ(band.enabled, 1);
                EXPECT_EQ(band.points[0], target);
                EXPECT_FLOAT_EQ(band.heights[1], c.speeds[i]);
                EXPECT_EQ(band.reached[0], c.look);
                delays.insert(band.ticks);
            }
        }
        // Delays are negative starting ticks. The bounds are inclusive and give 30 possible
        // values, from -47 to -18.
        EXPECT_GE(*delays.begin(), -47);
        EXPECT_LE(*delays.rbegin(), -18);
        // The set drops duplicates, so more than one entry means the delay is not shared by all
        // the pieces.
        EXPECT_GT(delays.size(), 1u) << "the pieces start at different frames";
    }
}

struct StreakCase {
    int id, pieces;
    int earliest, latest;  // launch delays
    uint8_t lookLow, lookHigh;
    float speed;
    int textureWhite;  // 1 or 3
};

TEST_F(ThrownBeamKindsTest, WhiteStreaksTakeTheirDelaysLooksAndSpeedsFromTheMode) {
    // Delay and look bounds are inclusive. Equal look bounds, as for 227 and 798, mean a fixed
    // look, while 807 and 810 pick from 3 to 5.
    const StreakCase cases[] = {
        {227, 20, -99, -70, 0, 0, 3.5f, 1},
        {798, 16, -50, 0, 2, 2, 2.5f, 1},
        {807, 20, -99, -70, 3, 5, 4.0f, 1},
        {810, 10, -49, -30, 3, 5, 3.0f, 3},
    };
    for (const StreakCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Aimed(c.id, {0.0f, 0.0f, 0.0f});
        e->frameCounter = 0;
        e->OnProcess();
        const auto prims = Prims(e, 43);
        ASSERT_EQ(prims.size(), static_cast<size_t>(c.pieces));
        EXPECT_FLOAT_EQ(e->pos[1], owner->pos[1] - 9.0f);
        for (const CEffectPrim* p : prims) {
            for (const RingBand& band : p->bands) {
                EXPECT_GE(band.ticks, c.earliest);
                EXPECT_LE(band.ticks, c.latest);
                // This id alone spaces its delays by two, so odd values must not occur in its
                // range from -50 to 0.
                if (c.id == 798) {
                    EXPECT_EQ(band.ticks % 2, 0);
                }
                EXPECT_GE(band.reached[0], c.lookLow);
                EXPECT_LE(band.reached[0], c.lookHigh);
                EXPECT_FLOAT_EQ(band.heights[1], c.speed);
            }
        }
    }
}

// Streaks start behind the caster, spread a little, and point at the target.
TEST_F(ThrownBeamKindsTest, StreaksAndBoomerangsAimAtTheTargetInEveryQuadrant) {
    struct Quadrant {
        float dx, dz;
        int heading;
    };
    // Headings run from the positive x axis toward positive z, so 30, 30 is 45 degrees and -30, 30
    // is 135. One case per quadrant catches a lost sign that a plain arctangent would hide.
    const Quadrant quadrants[] = {{30, 30, 45}, {-30, 30, 135}, {-30, -30, 225}, {30, -30, 315}};
    for (const Quadrant& q : quadrants) {
        SCOPED_TRACE(q.heading);
        const Vector3 target = OwnerAt() + Vector3{q.dx, -4.0f, q.dz};
        // The flat distance only, about 42.43 in each case; the height of -4 is left out, as it is
        // in the reach and the climb checked below.
        const float distance = std::hypot(q.dx, q.dz);

        CTalEffect* streaks = Aimed(388, target);
        // The four streaks come over frames 0 to 3, so the run has to cover all of them.
        RunFrames(streaks, 0, 3);
        const auto volley = Prims(streaks, 69);
        ASSERT_EQ(volley.size(), 4u);
        for (const CEffectPrim* p : volley) {
            EXPECT_EQ(p->offset, target);
            for (const RingBand& band : p->bands) {
                // The heading is compared within one degree to allow for whole-degree rounding.
                EXPECT_NEAR(band.startAngle, q.heading, 1);
                // Each band keeps the length of its own step back, which is needed to undo it. At
                // heading 45 a step of 10 moves the start about 7.07 back on both axes, and adding
                // that again leaves the spread.
                const float back = band.heights[1];
                const float a = band.startAngle;
                // Remove the step back along the heading: what is left is the spread.
                const float sx = band.points[1].x + std::cos(a * kTablePi / 180.0f) * back - owner->pos[0];
                const float sz = band.points[1].z + std::sin(a * kTablePi / 180.0f) * back - owner->pos[2];
                EXPECT_GE(sx, -4.0f - 0.05f);
                EXPECT_LE(sx, 3.92f + 0.05f);
                EXPECT_GE(sz, -4.0f - 0.05f);
                EXPECT_LE(sz, 3.92f + 0.05f);
                // A shorter reach would end the streak before the target; the margin only covers
                // float rounding.
                EXPECT_GE(band.size, distance - 1e-3f) << "the reach covers the distance";
            }
        }

        CTalEffect* boomerang = Aimed(249, target);
        RunFrames(boomerang, 0, 0);
        const auto thrown = Prims(boomerang, 42);
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0]->offset, target);
        EXPECT_NEAR(thrown[0]->bands[0].amplitude, distance, 1e-3f);
        // Climb per unit of travel: speed 2 over the distance, times the rise.
        EXPECT_NEAR(thrown[0]->bands[0].heights[2], 2.0f / distance * -4.0f, 1e-5f);
    }
}

TEST_F(ThrownBeamKindsTest, ATargetStraightAboveIsReachedByAFlatFlightInsteadOfADivisionByZero) {
    struct Case {
        int id, kind;
    };
    // The same guard is needed in two kinds of piece, so 412 with kind 97 is tried beside the
    // boomerang ids of kind 42.
    for (const Case c : {Case{249, 42}, Case{494, 42}, Case{774, 42}, Case{265, 42}, Case{412, 97}}) {
        SCOPED_TRACE(c.id);
        // The target shares the owner's x and z, so the flat distance that the climb would be
        // divided by is exactly 0.
        CTalEffect* e = Aimed(c.id, OwnerAt() + Vector3{0.0f, -60.0f, 0.0f});
        RunFrames(e, 0, 5);
        const auto prims = Prims(e, c.kind);
        ASSERT_EQ(prims.size(), 1u);
        const RingBand& flight = prims[0]->bands[0];
        // Compared exactly, as the flat flight sets plain zeros and does not compute them.
        EXPECT_EQ(flight.amplitude, 0.0f);
        EXPECT_EQ(flight.heights[2], 0.0f);
        // Steps the pieces before looking at the points: a climb that was not finite would only
        // reach the positions once they move.
        Tick(3);
        for (const RingBand& band : prims[0]->bands)
            for (const Vector3& point : band.points) {
                EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
            }
    }
}

TEST_F(ThrownBeamKindsTest, VolleysAndSoundsComeOnTheirFrames) {
    struct Case {
        int id, kind, lastFrame;
        size_t prims;
        std::vector<std::string> waves;
    };
    // The counts are totals up to the last frame, and the waves must match in order and number.
    // For 329 the run is longer, since three sounds go with two streaks.
    const Case cases[] = {
        {520, 116, 20, 5, {"effect\\cru_shield boomerang.wav"}},
        {249, 42, 20, 1, {"effect\\cru_shield boomerang.wav"}},
        {412, 97, 20, 1, {}},
        {264, 45, 20, 5, {}},
        {393, 69, 20, 9, {}},
        {329, 69, 40, 2, {"effect\\EF_hit2.wav", "effect\\EF_hit4.wav", "effect\\EF_hit2.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The sounds of the case before would otherwise be compared too.
        host.played.clear();
        CTalEffect* e = Aimed(c.id, OwnerAt() + Vector3{50.0f, 0.0f, 0.0f});
        RunFrames(e, 0, c.lastFrame);
        EXPECT_EQ(Prims(e, c.kind).size(), c.prims);
        EXPECT_EQ(Waves(), c.waves);
    }
}

TEST_F(ThrownBeamKindsTest, BoomerangVolleyStartsEachPieceFifteenStepsBackAlongItsHeading) {
    CTalEffect* e = Aimed(520, {});
    RunFrames(e, 0, 12);
    for (const CEffectPrim* p : Prims(e, 116)) {
        const RingBand& band = p->bands[0];
        const Vector3 back = band.points[0] - OwnerAt();
        // Fifteen steps of 2.5 units make the 37.5 units back, measured flat; the height is
        // checked by itself as 8 above the owner.
        EXPECT_NEAR(std::hypot(back.x, back.z), 37.5f, 0.05f);
        EXPECT_FLOAT_EQ(back.y, -8.0f);
        // Flying along its heading from there passes the caster.
        const float a = band.startAngle * kTablePi / 180.0f;
        // The offset points against the heading: at 0 degrees it is -37.5, 0, and at 90 degrees 0,
        // -37.5.
        EXPECT_NEAR(back.x, -37.5f * std::cos(a), 0.05f);
        EXPECT_NEAR(back.z, -37.5f * std::sin(a), 0.05f);
        // The second band is already enabled but starts fully transparent.
        EXPECT_EQ(p->bands[1].enabled, 1);
        EXPECT_EQ(p->bands[1].alpha, 0);
    }
}

// ---- Beams ---------------------------------------------------------------------

class BeamTest : public ThrownBeamKindsTest {
protected:
    // 2^24 + 1 rounds to 2^24 as a float: its neighbour would be found.
    static constexpr uint32_t kFarId = 16777217;
    // A float holds 24 significant bits, so 16777217 lies midway between two values and goes to
    // the even one, this id. Any other pair would have to keep that relation for the test to mean
    // anything.
    static constexpr uint32_t kNeighbourId = 16777216;

    void SetUp() override {
        ThrownBeamKindsTest::SetUp();
        // The two actors stand on opposite sides, so the beam's end point alone tells which of
        // them was found. The base set-up has to come first, as it prepares the stage they are
        // added to.
        far = AddActor<tal::test::SkillOwnerActor>(kFarId, 80.0f, -3.0f, 90.0f);
        neighbour = AddActor<tal::test::SkillOwnerActor>(kNeighbourId, -70.0f, 0.0f, -40.0f);
    }
    CGameActor* far = nullptr;
    CGameActor* neighbour = nullptr;
};

TEST_F(BeamTest, EachBeamIdLocksOntoTheActorNamedInTheTargetPoint) {
    struct Case {
        int id;
        float width, variant;
        int16_t alpha;
    };
    const Case cases[] = {
        {384, 0.2f, 2.0f, 0}, {395, 0.7f, 3.0f, 0}, {232, 0.4f, 0.0f, 45}, {819, 0.4f, 4.0f, 45}, {1210, 0.4f, 0.0f, 45},
    };
    // One actor serves all cases and keeps walking 10 units in each, so the end point below is
    // compared with its current position and not with fixed numbers.
    auto* marked = AddActor<tal::test::SkillOwnerActor>(9300, 25.0f, -2.0f, -35.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The y of the target point carries the actor's id, not a height. 9300 is small enough for
        // a float to hold exactly.
        CTalEffect* e = Aimed(c.id, {0.0f, 9300.0f, 0.0f});
        RunFrames(e, 0, 2);
        const auto beams = Prims(e, 38);
        ASSERT_EQ(beams.size(), 1u);
        const RingBand& beam = beams[0]->bands[0];
        EXPECT_EQ(beam.enabled, 1);
        EXPECT_FLOAT_EQ(beam.amplitude, c.width);
        EXPECT_FLOAT_EQ(beam.heights[4], c.variant);
        EXPECT_EQ(beams[0]->bands[1].enabled, 0);
        // The beam's far end follows the actor as it walks.
        marked->pos[0] += 10.0f;
        // The end point is renewed when the beam steps, so one tick is needed after the move. It
        // aims 8 units above the actor's position.
        Tick();
        EXPECT_EQ(beams[0]->bands[0].points[3], (Vector3{marked->pos[0], marked->pos[1] - 8.0f, marked->pos[2]}));
    }
}

TEST_F(BeamTest, AnIdAboveTwoToThe24FindsItsOwnActorNotTheOneItsFloatRoundsTo) {
    CTalEffect* e = Make(384);
    e->SetSecondActor(kFarId);
    // A precondition of the test: if the float could hold the far id, the checks below would pass
    // without the exact id being used.
    ASSERT_EQ(static_cast<uint32_t>(e->targetPoint.y), kNeighbourId) << "the float alone names the neighbour";
    e->ProcessAlphaCenterBeam();
    e->frameCounter = 1;
    const auto beams = Prims(e, 38);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->bands[0].enabled, 1);
    // At launch the beam ends at the actor's own height of -3; the lift of 8 is added only by the
    // steps.
    EXPECT_EQ(beams[0]->bands[0].points[3], (Vector3{80.0f, -3.0f, 90.0f}));
    // Every later step of the beam keeps to the same actor.
    Tick(2);
    EXPECT_EQ(beams[0]->bands[0].enabled, 1);
    // After stepping, the lift makes the height -3 - 8 = -11. The neighbour would give -8 and a
    // different x and z.
    EXPECT_EQ(beams[0]->bands[0].points[3], (Vector3{80.0f, -11.0f, 90.0f}));
}

TEST_F(BeamTest, WithoutAnActorTheBeamsOnlyLayerIsOff) {
    // Zero, a negative, an id nobody has and a value that is not a number. In C++, turning a
    // negative or NaN float into an unsigned integer is undefined, so such values have to be
    // sorted out before the conversion.
    for (const float y : {0.0f, -5.0f, 4321.0f, std::nanf("")}) {
        SCOPED_TRACE(y);
        CTalEffect* e = Aimed(232, {0.0f, y, 0.0f});
        RunFrames(e, 0, 0);
        const auto beams = Prims(e, 38);
        ASSERT_EQ(beams.size(), 1u);
        // The beam primitive is still made, but with every band off, so code that counts beams
        // finds one even without an actor.
        for (const RingBand& band : beams[0]->bands) EXPECT_EQ(band.enabled, 0);
    }
}

// ---- Golden frame -------------------------------------------------------------------

class ThrownBeamFrameTest : public tal::test::SkillFrameTest {};

TEST_F(ThrownBeamFrameTest, AWideBeamReachesTheMarkedActorAndPicturesSpinAtItsFeet) {
    WritePicture("effect\\alpha_center.tga", 16, [](float u, float v) { return Glow(0xFFF0A0, u, v, true); });
    // A blue square out to 0.8 of the half width on opaque black; the larger coordinate gives the
    // square outline.
    WritePicture("effect\\shield.bmp", 16, [](float u, float v) {
        return std::max(std::abs(u), std::abs(v)) < 0.8f ? 0xFF60A0FFu : 0xFF000000u;
    });
    // A stripe along the line where u equals v, so the turning of the picture can be seen in the
    // frame.
    WritePicture("effect\\sword.bmp", 16, [](float u, float v) {
        return std::abs(u - v) < 0.35f ? 0xFFFFD040u : 0xFF000000u;
    });
    auto* marked = new tal::test::SkillOwnerActor();
    // The id and position are set before the actor is put into the world, where it is entered both
    // as an object and as an actor.
    marked->SetGid(9300);
    marked->pos[0] = 60.0f;
    marked->pos[2] = 20.0f;
    world.AddObject(marked);
    world.AddActor(marked);
    AimCamera(0.0f, -35.0f, 190.0f, {42.0f, -18.0f, 15.0f});
    CTalEffect* beam = Make(395);
    // Here again y is the actor's id, while the thrown pictures below take a real point, 20 units
    // above the actor's spot.
    beam->targetPoint = {0.0f, 9300.0f, 0.0f};
    CTalEffect* thrown = Make(495);
    thrown->targetPoint = {60.0f, -20.0f, 20.0f};
    // The pictures wait between 18 and 47 ticks before they start, so a frame drawn after only a
    // few ticks would show none of them flying.
    Tick(40);
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_thrown", 3, 24));
}

}  // namespace thrown_test
