// Render objects: serials, facing, directions, actions and their clocks,
// timed and staged motions, and frame sounds.
#include "ActorFixture.h"
#include "actor/CRenderObject.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using tal::test::ActorTest;

// Checks the parts of a render object that do not need an actor: its serial, the shared clock
// reading, angles relative to the camera, and the choice of frame and frame sounds. Tests put
// state straight into the fields, advance the fixture's clock where time matters and call a single
// step such as ProcessMotion. The angle tests compare AngleBetween with two reference functions,
// one in the library's float arithmetic and one in double precision. Camera rotation and played
// waves pass through the fixture's host.
class RenderObjectTest : public ActorTest {
protected:
    // A render object that lives on (the plain one lives one tick).
    struct Drawn : CRenderObject {
        bool OnProcess() override { return true; }
    };
};

TEST_F(RenderObjectTest, SerialsGrowAndAreNeverShared) {
    const uint64_t before = CGameObjectIDGenerator::Last();
    Drawn a, b;
    EXPECT_EQ(a.serial, before + 1);
    EXPECT_EQ(b.serial, before + 2);
}

TEST_F(RenderObjectTest, AClockHoldAnswersOneReadingUntilTheOutermostGoes) {
    // Every reading of this clock is a millisecond later than the one before.
    static uint32_t reads;
    // A static keeps its value when the test runs again in one process, and the counts below start
    // from zero.
    reads = 0;
    tal::platform::SetClockSource([] { return 1000 + ++reads; });
    const uint32_t unheld = ActorNow();
    EXPECT_LT(unheld, ActorNow());
    uint32_t first = 0;
    {
        const ActorClockHold outer;
        EXPECT_EQ(reads, 2u) << "a hold reads the clock only when asked";
        first = ActorNow();
        {
            const ActorClockHold inner;
            EXPECT_EQ(ActorNow(), first);
        }
        EXPECT_EQ(ActorNow(), first) << "the inner hold's end keeps the outer reading";
        EXPECT_EQ(reads, 3u);
    }
    EXPECT_GT(ActorNow(), first) << "after the hold the clock runs again";
    const ActorClockHold again;
    // The readings so far were 1003 in the first hold and 1004 after it, so this one must be 1005;
    // a hold that handed out an old reading would fail.
    EXPECT_GT(ActorNow(), first + 1) << "a later hold takes a new reading";
    tal::platform::SetClockSource(nullptr);
}

TEST_F(RenderObjectTest, FacingAndDirections) {
    Drawn o;
    o.pos[0] = 10.0f;
    o.pos[2] = 10.0f;
    o.angle = 33.0f;
    o.FaceTo(10.0f, 10.0f);
    EXPECT_EQ(o.angle, 33.0f) << "toward its own position: unchanged";
    // Angle 0 looks toward smaller z and 90 toward larger x.
    o.FaceTo(10.0f, 0.0f);
    EXPECT_NEAR(o.angle, 0.0f, 1e-4f);
    o.FaceTo(20.0f, 10.0f);
    EXPECT_NEAR(o.angle, 90.0f, 1e-4f);
    o.FaceTo(0.0f, 10.0f);
    EXPECT_NEAR(o.angle, 270.0f, 1e-4f);

    // 22.5 degrees from the camera: truncated 0, rounded 1.
    EXPECT_EQ(GetDirectionOf(-22.5f, false), 0);
    EXPECT_EQ(GetDirectionOf(-22.5f, true), 1);
    EXPECT_EQ(GetDirectionOf(-22.4f, true), 0);
    // 340 plus half a step is 362.5, which would be step 8 and has to wrap to 0.
    EXPECT_EQ(GetDirectionOf(-340.0f, true), 0) << "beyond 337.5";
    host.cameraRotation = 90.0f;
    EXPECT_EQ(o.GetDirection(-90.0f), 0);
    EXPECT_EQ(GetRelativeAngle(0.0f), 270);
    tal::SetWorldHost(nullptr);
    // The answer is a fixed 0: worked out with a camera at 0, the relative angle of 100 would give
    // 2.
    EXPECT_EQ(o.GetDirection(-100.0f), 0) << "without a game mode";
    tal::SetWorldHost(&host);
}

TEST_F(RenderObjectTest, RelativeAnglesMatchTheRemainderEverywhere) {
    // The same value as the remainder-then-steps reduction, near the range
    // (where steps alone do it) and far from it.
    auto reference = [](float a) {
        // The remainder keeps the sign of its input, so a negative one still needs 360 added. For
        // -1e-8 that sum rounds to 360 itself, which is why the upper check follows and brings it
        // to 0. Far out, plain steps would not do: near 3.7e9 neighbouring floats are 256 apart,
        // so subtracting 360 is itself rounded.
        a = std::fmod(a, 360.0f);
        while (a < 0.0f) a += 360.0f;
        while (a >= 360.0f) a -= 360.0f;
        return a;
    };
    const float angles[] = {0.0f,    -0.0f,   1e-8f,   -1e-8f,   22.5f,   359.99997f, 360.0f,  -360.0f, 719.9999f,
                            720.0f,  -719.9999f, -720.0f, 1000.25f, -1000.25f, 1.5e7f, -3.7e9f, 123.456f, -0.5f};
    for (float camera : {0.0f, 90.0f, -45.5f, 355.0f}) {
        host.cameraRotation = camera;
        for (float angle : angles) {
            const float expected = reference(-camera - angle);
            const float got = RelativeToCamera(angle);
            EXPECT_EQ(got, expected) << angle << " with the camera at " << camera;
            EXPECT_GE(got, 0.0f);
            EXPECT_LT(got, 360.0f);
        }
    }
    // Subtracting 360 from infinity leaves infinity, so a reduction by steps alone would never
    // finish; non-finite angles must be answered before it.
    EXPECT_EQ(RelativeToCamera(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(RelativeToCamera(-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(RelativeToCamera(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// The facing angle of a step as the C library's float atan2 gives it.
float LibraryDegrees(float dx, float dz) {
    // Dividing by 3.141592 rather than a fuller pi is part of the expected result: half a turn
    // comes out near 180.00004, more than an ulp from 180. ExactDegrees has to use the same
    // divisor, or the two could not be compared bit by bit.
    float a = static_cast<float>(std::atan2(dx, -dz) / 3.141592 * 180.0);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// The same from the angle exact to double precision, rounded once.
float ExactDegrees(float dx, float dz) {
    double a = std::atan2(static_cast<double>(dx), -static_cast<double>(dz)) / 3.141592 * 180.0;
    if (a < 0.0) a += 360.0;
    const float f = static_cast<float>(a);
    // A tiny negative angle plus 360 is below 360 as a double but can round up to it as a float,
    // so the range is checked after the rounding.
    return f >= 360.0f ? f - 360.0f : f;
}

// Floats apart, counting across zero.
int64_t UlpsApart(float a, float b) {
    auto ordered = [](float f) {
        int32_t i = 0;
        std::memcpy(&i, &f, sizeof i);
        // Neighbouring floats of one sign have neighbouring bit patterns. Negative ones are mapped
        // to minus their magnitude, so both zeros become 0 and the smallest values on either side
        // are 2 apart. The 64-bit result keeps the difference of two far ends from overflowing.
        return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) : static_cast<int64_t>(i);
    };
    return std::llabs(ordered(a) - ordered(b));
}

bool SameBits(float a, float b) {
    // Stricter than ==, which takes -0 and 0 as equal, but any NaN matches any other.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

TEST_F(RenderObjectTest, StepAnglesOnAxesDiagonalsAndSpecialsAreTheLibrarys) {
    // Axes and diagonals sit on facing boundaries: there the angle is bit for
    // bit the library's, signed zeros and non-finite steps included.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::pair<float, float>> steps;
    // The sizes run from a denormal (3.0e-41) to the largest float, where scaling or squaring a
    // step would underflow or overflow.
    for (float m : {1.0f, 0.7f, 3.0e-41f, 1.0e-20f, 123.456f, 8.0e37f, 3.4028235e38f}) {
        for (float sx : {1.0f, -1.0f}) {
            for (float sz : {1.0f, -1.0f}) {
                steps.emplace_back(sx * m, sz * m);
                steps.emplace_back(sx * m, sz * 0.0f);
                steps.emplace_back(sx * 0.0f, sz * m);
                steps.emplace_back(sx * 0.0f, sz * 0.0f);
                steps.emplace_back(sx * m, sz * inf);
                steps.emplace_back(sx * inf, sz * m);
                steps.emplace_back(sx * inf, sz * inf);
            }
        }
        steps.emplace_back(nan, m);
        steps.emplace_back(m, nan);
    }
    for (const auto& [dx, dz] : steps) {
        // From the origin the step is exactly (dx, dz), signs of zero kept.
        EXPECT_TRUE(SameBits(AngleBetween(0.0f, 0.0f, dx, dz), LibraryDegrees(dx, dz))) << dx << ", " << dz;
    }
    EXPECT_EQ(AngleBetween(5.0f, 5.0f, 6.0f, 4.0f), LibraryDegrees(1.0f, -1.0f));
    // A step of zero does not give 0: atan2(0, -0) is pi, so the answer is near 180. FaceTo
    // therefore has to leave the angle alone when it is given its own position.
    EXPECT_EQ(AngleBetween(5.0f, 5.0f, 5.0f, 5.0f), LibraryDegrees(0.0f, 0.0f));
}

TEST_F(RenderObjectTest, StepAnglesElsewhereStayWithinAnUlpAndKeepTheFacing) {
    // Off the axes the last bit is free: within one ulp of the exact angle
    // (the library's own is up to two away), and the same facing the
    // library's angle gives unless a facing boundary lies between the two.
    std::vector<std::pair<float, float>> steps;
    for (int i = -150; i <= 150; ++i)
        for (int j = -150; j <= 150; ++j) {
            steps.emplace_back(static_cast<float>(i), static_cast<float>(j));
            steps.emplace_back(static_cast<float>(i) * 0.0137f, static_cast<float>(j) * 0.0291f);
        }
    // The fixed seed repeats the same steps on every run of one build, so a failing step can be
    // found again.
    std::mt19937 random(40);
    std::uniform_real_distribution<float> near(-60.0f, 60.0f);
    std::uniform_real_distribution<float> exponent(-40.0f, 40.0f);
    for (int k = 0; k < 100000; ++k) steps.emplace_back(near(random), near(random));
    // Random exponents spread the two parts over 2^-40 to 2^40 independently, giving very steep
    // and very flat steps that the even spread above hardly reaches. The second draw supplies only
    // the sign.
    for (int k = 0; k < 100000; ++k)
        steps.emplace_back(std::copysign(std::exp2(exponent(random)), near(random)),
                           std::copysign(std::exp2(exponent(random)), near(random)));

    int64_t worstLibrary = 0;
    int facingChecks = 0;
    for (const auto& [dx, dz] : steps) {
        const float got = AngleBetween(0.0f, 0.0f, dx, dz);
        const float library = LibraryDegrees(dx, dz);
        worstLibrary = std::max(worstLibrary, UlpsApart(got, library));
        ASSERT_LE(UlpsApart(got, ExactDegrees(dx, dz)), 1) << dx << ", " << dz;
        if (dx == 0.0f || dz == 0.0f || std::fabs(dx) == std::fabs(dz)) {
            ASSERT_TRUE(SameBits(got, library));
        }
        // A camera at 0 puts axes and diagonals on facing boundaries, where the check below skips
        // them; 37.25 moves the boundaries away, so those steps are checked too.
        for (float camera : {0.0f, 37.25f}) {
            host.cameraRotation = camera;
            const float relative = RelativeToCamera(library);
            // Cutting changes direction at multiples of 45 and rounding halfway between them, so
            // each boundary is a multiple of 22.5. Two ulps just below 360 are about 0.00006,
            // which the margin of 0.0001 covers.
            const float toBoundary = std::fabs(relative - 22.5f * std::nearbyint(relative / 22.5f));
            if (toBoundary < 1e-4f) continue;
            ++facingChecks;
            ASSERT_EQ(GetDirectionOf(got, false), GetDirectionOf(library, false)) << dx << ", " << dz;
            ASSERT_EQ(GetDirectionOf(got, true), GetDirectionOf(library, true)) << dx << ", " << dz;
        }
    }
    EXPECT_LE(worstLibrary, 2);
    // With two cameras a step counts at most twice; more than one check per step on average shows
    // that the skip above did not empty the test.
    EXPECT_GT(facingChecks, static_cast<int>(steps.size()));
}

TEST_F(RenderObjectTest, ActionDelaysSetTheMotionSpeed) {
    dir.Write("data/sprite/probe.act", tal::test::MakeAct({4, 4, 4, 4}, {6.0f, 0.0f, 0.5f, -2.0f}));
    Drawn o;
    o.SetActName("probe.act");
    ASSERT_NE(o.GetActRes(), nullptr);
    o.SetAction(0, 2, 0);
    EXPECT_EQ(o.motionSpeed, 6.0f);
    o.SetAction(1, 3, 0);
    EXPECT_EQ(o.motionSpeed, 6.0f) << "a delay of 0 keeps the speed";
    // Action 3 comes before action 2 because both checks rely on the 6 left by action 0, and
    // action 2 replaces it.
    o.SetAction(3, 3, 0);
    EXPECT_EQ(o.motionSpeed, 6.0f) << "a negative delay keeps it too";
    o.SetAction(2, 4, 0);
    EXPECT_EQ(o.motionSpeed, 1.0f) << "below 1 outside a replay";
    o.speedFactor = 2.0f;
    o.SetAction(0, 2, 1);
    // The file's 6 times the factor of 2. The factor is used up by this action and returns to 1,
    // so it does not carry over to the next.
    EXPECT_EQ(o.motionSpeed, 12.0f);
    EXPECT_EQ(o.speedFactor, 1.0f);
    EXPECT_EQ(o.motionType, 1);
    o.SetColor(-1, 10, -1, 30);
    // The first argument is the top byte: 10 is 0A, 30 is 1E, and both -1 parts read FF.
    EXPECT_EQ(o.GetColorWord(), 0xFF0AFF1Eu);
    o.colorLocked = 1;
    o.AddColor(-300, 0, 0, 0);
    EXPECT_EQ(o.colorA, 255);
    o.colorLocked = 0;
    o.AddColor(-300, 0, 300, 0);
    // Sums stop at 0 and 255: 255 - 300 gives 00 and 255 + 300 gives FF, where wrapping would give
    // D3 and 2B.
    EXPECT_EQ(o.GetColorWord(), 0x000AFF1Eu);
}

TEST_F(RenderObjectTest, AOnceMotionEndsAfterOnePassAndHoldsItsLastFrame) {
    dir.Write("data/sprite/probe.act", tal::test::MakeAct({4}, {1.0f}));
    Drawn o;
    o.SetActName("probe.act");
    o.SetAction(0, 2, 1);
    // Elapsed time counts from here. At 24 ms a frame, 72 ms reach frame 3 and 96 ms complete the
    // pass.
    o.motionStartTime = clock.Now();
    clock.Advance(24 * 3);
    o.ProcessMotion();
    EXPECT_EQ(o.curMotion, 3);
    EXPECT_EQ(o.motionDone, 0);
    clock.Advance(24);
    o.ProcessMotion();
    EXPECT_EQ(o.motionDone, 1) << "one full pass";
    EXPECT_EQ(o.curMotion, 3);
    clock.Advance(24 * 5);
    o.ProcessMotion();
    EXPECT_EQ(o.curMotion, 3) << "the last frame from then on";
}

TEST_F(RenderObjectTest, AnUntimedMotionNeitherAdvancesNorEnds) {
    dir.Write("data/sprite/probe.act", tal::test::MakeAct({8}, {1.0f}));
    Drawn o;
    o.SetActName("probe.act");
    o.seqStepTicks = 1;
    // With 0 as the sixth argument the motion has no timing. The loop runs 320 ms, well past the
    // 100 given, and a step count already in the object must not set it going either.
    o.SetTimedMotion(0, 2, 5, 0, 0, 0, 100, 0);
    for (int i = 0; i < 20; ++i) {
        clock.Advance(16);
        o.ProcessMotion();
        EXPECT_EQ(o.curMotion, 2);
    }
    EXPECT_EQ(o.timedMotionOn, 1);
    o.SetStagedMotion(0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 100, 0);
    for (int i = 0; i < 20; ++i) o.ProcessMotion();
    EXPECT_EQ(o.curMotion, 1);
    EXPECT_EQ(o.stagedMotionOn, 1);

    // Timed: steps every tick, then holds its last frame until the end time.
    o.SetTimedMotion(0, 1, 3, 0, 3, 1, 100, 0);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        // The clock does not move in this loop: frames step by ticks, while the end below comes
        // from the clock, 101 ms against 100.
        o.ProcessMotion();
        frames.push_back(o.curMotion);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_EQ(o.seqHolding, 1);
    clock.Advance(101);
    o.ProcessMotion();
    EXPECT_EQ(o.timedMotionOn, 0);
    EXPECT_EQ(o.motionDone, 1);

    // A loop without a hold action swings 1, 2, 3, 2, 1, 2, ...
    o.SetTimedMotion(0, 1, 3, 0, 0, 1, 100000, 1);
    frames.clear();
    for (int i = 0; i < 8; ++i) {
        o.ProcessMotion();
        frames.push_back(o.curMotion);
    }
    // The end frames are not doubled at the turns, so one swing takes four ticks.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2}));
}

TEST_F(RenderObjectTest, FrameSoundsAfterAWrapPlayTheEndThenTheStart) {
    dir.Write("data/sprite/probe.act",
              tal::test::MakeAct({4}, {1.0f}, {"end.wav", "start.wav", "atk"}, {{3, 0}, {0, 1}, {1, 2}}));
    Drawn o;
    o.SetActName("probe.act");
    o.soundAction = o.baseAction = 0;
    // Frame 2 was the last one sounded and the action is unchanged, so going to frame 0 is a wrap:
    // frames 3 and 0 are due, in that order.
    o.soundMotion = 2;
    o.curMotion = 0;
    o.PlayFrameSounds();
    EXPECT_EQ(host.waves, (std::vector<std::string>{"end.wav", "start.wav"}));
    host.waves.clear();
    o.curMotion = 1;
    o.PlayFrameSounds();
    EXPECT_TRUE(host.waves.empty()) << "\"atk\" names no wave";
    // The frame counts as sounded although nothing was played, so it is not looked at again on the
    // next call.
    EXPECT_EQ(o.soundMotion, 1);
}

}  // namespace
