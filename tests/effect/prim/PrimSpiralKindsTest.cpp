/*
 * Exercises the effect kinds that keep their state in ring bands: a rising spiral, drops, sparks,
 * incoming streaks and an orbiting spawner. A test typically launches a primitive through Bands,
 * writes the band fields it needs, advances the logic with Step, builds faces with Draw and
 * compares fields or vertices. The same band field means different things from kind to kind, so a
 * setup cannot be copied across kinds. Squares facing the camera rely on view angles, refreshed by
 * a tick or by UpdateViewAngles. The spawner tests add a player and a launch recorder, and a
 * golden frame draws the other kinds together.
 */
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "gamestate/CGameState.h"
#include "PrimFrameFixture.h"
#include "PrimPointRecording.h"
#include "PrimTestFixture.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using tal::test::ExpectScreenVertex;

class SpiralTest : public tal::test::PrimTest {
protected:
    // The camera square of radius r (corners from 45 degrees) with the default view angles: yaw 0, pitch 135.
    static Vector3 Corner(float r, int angle) {
        // The angle runs round a circle in the camera plane: its cosine goes along x and its sine
        // along the tilted second axis, which pitch 135 splits into equal parts of +y and -z. For
        // example, radius 2 at 90 degrees gives about (0, 1.41, -1.41).
        const float x = GetCos(angle) * r, z = GetSin(angle) * r;
        return {x, GetSin(135) * z, GetCos(135) * z};
    }
    static uint32_t AlphaOf(const TLVertex& v) { return v.diffuse >> 24; }
};

// ---- Kind 136: rising spiral ------------------------------------------------------------------

TEST_F(SpiralTest, SpiralFadesInTurnsAndFadesOutOverItsLife) {
    CEffectPrim* prim = Bands(136);
    RingBand& band = prim->bands[0];
    band.arc = 5;
    Step(*prim);
    EXPECT_EQ(band.arc, 355) << "span turns back 10 a tick, wrapping below 0";
    EXPECT_EQ(band.alpha, 10);
    // Alpha gains 10 a tick up to 100 at tick 10, holds until tick 100 and then loses 1 a tick. It
    // is 0 at tick 200, which still counts as alive, and tick 201 takes it below 0 and disables
    // the band.
    Step(*prim, 9);
    EXPECT_EQ(band.alpha, 100);
    Step(*prim, 90);
    EXPECT_EQ(band.alpha, 100) << "held until tick 100";
    Step(*prim, 100);
    EXPECT_EQ(band.alpha, 0);
    EXPECT_TRUE(band.enabled);
    Step(*prim);
    EXPECT_FALSE(band.enabled) << "ends when its alpha falls below 0";

    // A launcher's alpha near the top stops at 255 while it rises.
    CEffectPrim* bright = Bands(136);
    bright->bands[0].alpha = 240;
    // Two steps of 10 would already pass the limit: 240, 250, then 260, which has to stop at 255.
    Step(*bright, 3);
    EXPECT_EQ(bright->bands[0].alpha, 255);
}

TEST_F(SpiralTest, SpiralDrawsTwoStacksOf36SquaresUpFromItsBase) {
    CEffectPrim* prim = Bands(136);
    RingBand& band = prim->bands[0];
    band.size = 2.0f;
    band.points[0] = {30.0f, -4.0f, 50.0f};
    prim->pos[0] = 500.0f;  // world coordinates: the primitive's own point plays no part
    Step(*prim);            // view angles, tick 1, span 350
    // Written after the tick, because the tick itself changes alpha; 200 then appears as 0xC8 in
    // both colours below.
    band.alpha = 200;
    // One band makes two stacks of 36 squares with two faces each, 144 in all, so the second stack
    // starts at face 72.
    ASSERT_EQ(Draw(*prim), 2 * 72);
    // The second square of the first stack: step k = 1, turned by 45 + tick degrees, 2 units up.
    const Vector3 step{10.0f * GetCos(46), -2.0f, 10.0f * GetSin(46)};
    // The span of 350 is the angle of the square's first corner. The step above is separate from
    // it: it moves the whole square round a circle of 10 and one size up.
    const Vector3 corner = Corner(2.0f, 350);
    const PrimFace& face = prim->faces[2];
    ExpectScreenVertex(face.vertices[0], view, band.points[0] + corner + step, 0.0f, 1.0f);
    EXPECT_EQ(face.vertices[0].diffuse, 0xC83737FFu);
    EXPECT_EQ(face.destBlend, kPrimBlendInvSrcAlpha);
    // The first square of the second stack: radius 2 R, additive, darker.
    const PrimFace& wide = prim->faces[72];
    ExpectScreenVertex(wide.vertices[0], view, band.points[0] + Corner(4.0f, 350) + Vector3{10.0f * GetCos(1), 0.0f,
                                                                                              10.0f * GetSin(1)},
                       0.0f, 1.0f);
    EXPECT_EQ(wide.vertices[0].diffuse, 0xC81919FFu);
    EXPECT_EQ(wide.destBlend, kPrimBlendOne);

    // Four elements would want 576 faces: the records stop at 510.
    CEffectPrim* full = Bands(136, 4);
    for (RingBand& b : full->bands) b.alpha = 100;
    EXPECT_EQ(Draw(*full), CEffectPrim::kFaceLimit);
    // A spin outside 0..359 is reset before it is read.
    full->bands[0].heights[8] = std::numeric_limits<float>::quiet_NaN();
    // NaN fails both comparisons of a range test, so the reset has to count it as outside the
    // range as well.
    Draw(*full);
    EXPECT_EQ(full->bands[0].heights[8], 0.0f);
}

// ---- Kind 150: rising drops -----------------------------------------------------------------

TEST_F(SpiralTest, DropsDriftOnlyAboveTheGroundAndShowOnlyThere) {
    CEffectPrim* prim = Bands(150);
    RingBand& band = prim->bands[0];
    band.tilt = 10;  // spread 1
    // At 90 degrees the sine is 1 and the push at its strongest, so points that do not move show
    // that the ground stops the drift, not a push of zero.
    for (int j = 0; j < 16; ++j) band.heights[j] = 90.0f;  // pairs at 90 with targets at 90
    for (Vector3& p : band.points) p = {1.0f, 0.0f, 2.0f};
    Step(*prim, 5);
    for (const Vector3& p : band.points) EXPECT_EQ(p, (Vector3{1.0f, 0.0f, 2.0f})) << "on the ground: no drift";
    // Height 0 still counts as visible, so the four drops give two faces each; half a unit further
    // down they give none.
    EXPECT_EQ(Draw(*prim), 8) << "drawn at the ground with alpha 0";
    for (Vector3& p : band.points) p.y = 0.5f;
    EXPECT_EQ(Draw(*prim), 0) << "below the ground: hidden";

    for (Vector3& p : band.points) p = {0.0f, -1.0f, 0.0f};
    band.heights[0] = 90.0f;
    band.heights[1] = 200.0f;  // drop 1 swings on with its x pair rising
    Step(*prim);
    // Drop 1 is kept in points[2] and drop 2 in points[0], so drop numbers are not indices. The
    // first pair moves from 90 one degree toward 200 and then pushes by 0.01 * sin(91). The
    // tolerance is tight enough to tell this from sin(90), which would be about 1.5e-6 away.
    EXPECT_NEAR(band.points[2].x, 0.01f * GetSin(91), 1e-6f);
    EXPECT_LT(band.points[0].x, 0.0f) << "drop 2 drifts the other way";
}

TEST_F(SpiralTest, DropsComeBackWithinTheirSpreadAndFadeByHeight) {
    CEffectPrim* prim = Bands(150);
    RingBand& band = prim->bands[0];
    band.tilt = 10;
    band.reached[12] = 1;  // the first drop keeps closer in
    float widest[4] = {};
    for (int round = 0; round < 200; ++round) {
        // A height of 8.5 is enough for the next tick to send the drops back to a new place at or
        // below the ground, y 0 to 29. The places vary, so the limits are checked over 200 rounds.
        for (Vector3& p : band.points) p = {0.0f, -8.5f, 0.0f};
        Step(*prim);
        for (int d = 0; d < 4; ++d) {
            const Vector3& p = band.points[d];
            ASSERT_GE(p.y, 0.0f);
            ASSERT_LE(p.y, 29.0f);
            ASSERT_LE(std::fabs(p.z), 5.0f);
            widest[d] = std::max(widest[d], std::fabs(p.x));
        }
    }
    EXPECT_LE(widest[2], 12.0f) << "drop 1";
    // The lower bound matters as much as the upper one: it shows that these three really use the
    // wider range and that the narrow limit of 12 applies to drop 1 alone.
    for (int d : {0, 1, 3}) {
        EXPECT_GT(widest[d], 12.0f) << d;
        EXPECT_LE(widest[d], 22.0f) << d;
    }

    struct Case {
        float height;
        int alpha;  // -1: not drawn
    };
    band.size = 0.0f;  // the first corner stands on the drop
    for (const Case& c : {Case{-2.0f, 50}, Case{-6.0f, 20}, Case{-0.25f, 25}, Case{-10.0f, 0}, Case{0.0f, 0},
                          Case{0.5f, -1}}) {
        // All drops are first put 3 units under the ground, where they are hidden, so the two
        // faces counted below can only belong to the one raised next.
        for (Vector3& p : band.points) p = {0.0f, 3.0f, 0.0f};
        band.points[2].y = c.height;
        const int faces = Draw(*prim);
        if (c.alpha < 0) {
            EXPECT_EQ(faces, 0) << c.height;
            continue;
        }
        ASSERT_EQ(faces, 2) << c.height;
        // Alpha climbs from 0 at the ground through 25 at a quarter unit to 50 at 2 units, then
        // falls to 20 at 6 and 0 at 10. An alpha of 0 still produces faces, while a drop below the
        // ground produces none.
        EXPECT_EQ(AlphaOf(prim->faces[0].vertices[0]), static_cast<uint32_t>(c.alpha)) << c.height;
    }
}

// ---- Kinds 155 and 170: wandering sparks --------------------------------------------------------

TEST_F(SpiralTest, SparksWanderNearTheirBaseOrAnywhere) {
    struct Case {
        int kind;
        float lowest, highest;  // bounds the heading may reach
    };
    for (const Case& c : {Case{155, 43.0f, 137.0f}, Case{170, 0.0f, 360.0f}}) {
        CEffectPrim* prim = Bands(c.kind);
        float* s = prim->bands[0].heights;
        s[0] = s[1] = s[2] = 90.0f;
        float low = 360.0f, high = 0.0f;
        for (int tick = 0; tick < 3000; ++tick) {
            // Left alone, a spark of kind 155 fades and ends after about a hundred ticks, so both
            // brightness values are refilled before each of the 3000 ticks.
            s[12] = s[13] = 255.0f;  // kept lit
            Step(*prim);
            low = std::min(low, s[2]);
            high = std::max(high, s[2]);
            ASSERT_GE(s[4], 0.0f);
            ASSERT_LT(s[4], 360.0f);
        }
        EXPECT_GE(low, c.lowest) << c.kind;
        EXPECT_LE(high, c.highest) << c.kind;
        // The limits above would also pass for a heading stuck at 90, so these checks demand that
        // it really wanders: nearly the full circle for 170, and most of 43 to 137 for 155.
        if (c.kind == 170) {
            EXPECT_LT(low, 30.0f);
            EXPECT_GT(high, 300.0f);
        } else {
            EXPECT_LT(low, 60.0f);
            EXPECT_GT(high, 120.0f);
        }
    }
}

TEST_F(SpiralTest, SparksBrightenThenFadeAndEnd) {
    struct Case {
        int kind;
        float brightest;
        int lastTick;
    };
    // 155: 25 a tick over ticks 1..9, then 3 off from tick 21; 170: to 255 by tick 49, off from tick 61.
    for (const Case& c : {Case{155, 225.0f, 95}, Case{170, 255.0f, 145}}) {
        CEffectPrim* prim = Bands(c.kind);
        RingBand& band = prim->bands[0];
        band.amplitude = 1.0f;
        float brightest = 0.0f;
        int tick = 0;
        // The limit of 1000 ticks ends the loop if the band is never disabled; the tick count
        // below then fails.
        while (band.enabled && tick < 1000) {
            Step(*prim);
            ++tick;
            brightest = std::max(brightest, band.heights[12]);
        }
        EXPECT_EQ(brightest, c.brightest) << c.kind;
        // Fading 225 at 3 a tick takes 75 ticks, 21 to 95, and fading 255 takes 85 ticks, 61 to
        // 145. The band is disabled one tick after reaching zero, hence the + 1.
        EXPECT_EQ(tick, c.lastTick + 1) << c.kind;
        EXPECT_EQ(band.heights[13], 0.0f) << c.kind;
    }
}

TEST_F(SpiralTest, SparkStylesDrawTheirSquaresInFront) {
    struct Case {
        uint8_t style;
        int faces;
        uint32_t secondColour;  // diffuse of the second quad's first vertex
    };
    for (const Case& c : {Case{0, 8, 0x783232FFu}, Case{1, 8, 0x78FF3232u}, Case{2, 4, 0x78FFFFFFu},
                          Case{3, 2, 0u}, Case{9, 8, 0x783232FFu}}) {
        CEffectPrim* prim = Bands(155);
        RingBand& band = prim->bands[0];
        // Style 9 lies outside 0 to 3 and has to draw exactly like style 0.
        band.reached[0] = c.style;
        band.size = 3.0f;
        // 120 is the 0x78 in the expected colours, and a third of it, 40, is the 0x28 of the first
        // quad in styles 0 and 1.
        band.heights[12] = 120.0f;
        band.heights[13] = 120.0f;
        band.points[2] = {5.0f, -5.0f, 0.0f};
        // No tick runs in this test, so the view angles that place the corners are refreshed by
        // hand before drawing.
        prim->UpdateViewAngles();
        ASSERT_EQ(Draw(*prim), c.faces) << int{c.style};
        const TLVertex& first = prim->faces[0].vertices[0];
        EXPECT_EQ(first.rhw, 1.0f) << "drawn over everything";
        if (c.style == 2 || c.style == 3) {
            // Mirrored: the first corner is the one at 135 degrees.
            ExpectScreenVertex(first, view, Corner(3.0f, 135) + band.points[2], 0.0f, 1.0f);
            EXPECT_EQ(first.diffuse, 0x78FFFFFFu);
        } else {
            ExpectScreenVertex(first, view, Corner(3.0f, 45) + band.points[2], 0.0f, 1.0f);
            EXPECT_EQ(first.diffuse, 0x28FFFFFFu) << "a third of the alpha";
        }
        // Style 3 makes a single quad of two faces, so there is no faces[2] to look at; the 0 in
        // its row stands for that.
        if (c.secondColour) {
            EXPECT_EQ(prim->faces[2].vertices[0].diffuse, c.secondColour) << int{c.style};
        }
    }
}

// ---- Kind 159: incoming streaks ---------------------------------------------------------------

TEST_F(SpiralTest, StreakFliesInThenSwingsAndCircles) {
    CEffectPrim* prim = Bands(159);
    RingBand& band = prim->bands[0];
    band.points[0] = {30.0f, 0.0f, 0.0f};
    band.heights[1] = 1.0f;  // one unit a tick toward the centre
    band.size = 10.0f;
    // The streak starts 30 units out. The distance compared on tick 19 is 12, which is not closer
    // than 12; tick 20 finds 11 and changes the phase. Until then alpha gains 5 a tick, so 19
    // ticks give 95.
    Step(*prim, 19);
    EXPECT_EQ(band.reached[0], 0) << "still 12 units out";
    EXPECT_EQ(band.alpha, 95);
    Step(*prim);
    EXPECT_EQ(band.reached[0], 1) << "closer than 12";
    EXPECT_EQ(band.tilt, 0);
    Step(*prim, 9);
    EXPECT_EQ(band.reached[0], 1);
    Step(*prim);
    EXPECT_EQ(band.reached[0], 2) << "after ten ticks of swinging";
    // Ten ticks of swinging take the tilt from 0 to 90 while the size loses one percent a tick,
    // from 10 to about 9.04.
    EXPECT_EQ(band.tilt, 90);
    EXPECT_EQ(band.alpha, 75);
    EXPECT_NEAR(band.size, 10.0f * std::pow(0.99f, 10.0f), 1e-4f);
    // In the circling phase the tilt drops by 3 a tick and the start angle grows by 1.
    Step(*prim);
    EXPECT_EQ(band.tilt, 87);
    EXPECT_EQ(band.startAngle, 1);
    EXPECT_EQ(band.alpha, 75) << "holds until tick 300";
}

TEST_F(SpiralTest, StreakQuadsAsRecorded) {
    CEffectPrim* prim = Bands(159, 2);
    prim->pos[0] = 3.0f;
    for (RingBand& band : prim->bands) {
        band.alpha = 160;
        band.tilt = 20;        // heading
        band.startAngle = 30;  // tilt of the quads
        band.size = 12.0f;
        band.heights[0] = -6.0f;
        band.points[0] = {4.0f, -1.0f, 30.0f};
    }
    prim->bands[0].reached[2] = 2;
    // Both bands share the rest of their setup, so the four faces drawn, two quads, must all come
    // from band 0, and the 4 here is the reason band 1 adds none.
    prim->bands[1].reached[2] = 4;  // no colours: nothing
    ASSERT_EQ(Draw(*prim), 4);
    const RingBand& band = prim->bands[0];
    // A corner lies on a circle of 12 round the streak's point: the cosine part is tilted by the
    // start angle of 30 into x and y, and the sine part runs along z. The -6 is heights[0], which
    // lifts the whole quad.
    auto corner = [&](int c) {
        const float across = GetCos(c) * 12.0f;
        return Vector3{3.0f, 0.0f, 0.0f} + band.points[0] +
               Vector3{GetCos(30) * across, GetSin(30) * across - 6.0f, GetSin(c) * 12.0f};
    };
    struct Expected {
        int face;
        Vector3 a, c;
        uint32_t diffuse;
    };
    // The two quads trail the heading of 20 by 2 and by 8 degrees, which gives 18 and 12. Vertex 2
    // is the opposite corner, 180 degrees further round.
    for (const Expected& e : {Expected{0, corner(18), corner(198), 0xA0FA6464u},
                              Expected{2, corner(12), corner(192), 0xA0FFA6D2u}}) {
        const PrimFace& face = prim->faces[e.face];
        ExpectScreenVertex(face.vertices[0], view, e.a, 0.0f, 1.0f);
        ExpectScreenVertex(face.vertices[2], view, e.c, 1.0f, 0.0f);
        EXPECT_EQ(face.vertices[0].diffuse, e.diffuse);
        EXPECT_EQ(face.srcBlend, kPrimBlendSrcAlpha);
        EXPECT_EQ(face.destBlend, kPrimBlendOne);
        EXPECT_EQ(face.texture, texture1x1);
    }
}

// ---- Kind 151: orbiting spawner -----------------------------------------------------------------

class SpawnerTest : public SpiralTest {
protected:
    static constexpr uint32_t kPlayerId = 2000001;

    void SetUp() override {
        SpiralTest::SetUp();
        // The player's actor gets no id of its own here, so the spawner has to recognise the
        // player by the account id. 2000001 is below 2^24 and survives the conversion to float
        // exactly.
        GetGameState().m_identity.accountId = kPlayerId;
        player = new CGameActor();
        world.AddObject(player);
        world.player = player;
    }
    void TearDown() override {
        // The pointer is dropped before the base class tears the world down, and the account id
        // goes back to 0 so that the game state does not carry this identity into another test.
        world.player = nullptr;
        SpiralTest::TearDown();
        GetGameState().m_identity.accountId = 0;
    }

    CGameActor* AddActor(uint32_t id) {
        auto* actor = new CGameActor();
        // The id is set before either registration, so both see the final value.
        actor->SetGid(id);
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }
    CEffectPrim* Spawner(float actorId, uint8_t style, float radius = 4.0f) {
        CEffectPrim* prim = Bands(151);
        // The id is carried in a float field, which is why the parameter is a float and why ids
        // too large for exact floats form a case of their own.
        prim->bands[0].heights[10] = actorId;
        prim->bands[0].reached[0] = style;
        prim->bands[0].size = radius;
        return prim;
    }
    // Logic ticks, each followed by frames without ticks; the launches made.
    size_t Run(CEffectPrim& prim, int ticks, int framesPerTick = 1) {
        // Each tick comes before its frames, and a launch needs a frame before the tick, so the
        // first tick of a new primitive launches nothing. Five ticks on it with four frames each
        // would give 4 launches, not 5 or 20.
        const size_t before = effects.made.size();
        for (int t = 0; t < ticks; ++t) {
            Step(prim);
            for (int f = 0; f < framesPerTick; ++f) Draw(prim);
        }
        return effects.made.size() - before;
    }

    // Collects the launches: made grows by one for each effect, and each entry keeps its id, its
    // owner and the points handed to it.
    tal::test::PointRecordingHost effects;
    CGameActor* player = nullptr;
};

TEST_F(SpawnerTest, LaunchesOnTheActorItNamesOncePerTick) {
    CGameActor* actor = AddActor(1500);
    // This actor exists, so the refusal of its id cannot be put down to a failed search. At 2^24 a
    // float stops telling neighbours apart: 16777217 would round to the same value.
    AddActor(16777216);
    struct Case {
        std::string name;
        float id;
        uint8_t style;
        CGameObject* on;  // null: nothing is launched
        int effect;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"player", static_cast<float>(kPlayerId), 0, player, 850},
        {"actor", 1500.0f, 2, actor, 932},
        {"absent actor", 777.0f, 0, nullptr, 0},
        {"negative", -1500.0f, 0, nullptr, 0},
        {"not a number", nan, 0, nullptr, 0},
        {"beyond exact floats", 16777216.0f, 0, nullptr, 0},
        {"infinite", std::numeric_limits<float>::infinity(), 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        CEffectPrim* prim = Spawner(c.id, c.style);
        prim->bands[0].points[1].x = 5.0f;
        Step(*prim);  // tick 1: the point 6 degrees round a circle of 5
        // Taken as a copy, because the next tick moves the point before the launched effect can be
        // compared with it.
        const Vector3 drawn = prim->bands[0].points[2];
        ASSERT_NEAR(drawn.x, 5.0f * GetSin(6), 1e-5f);
        const size_t before = effects.made.size();
        for (int frame = 0; frame < 3; ++frame) Draw(*prim);
        EXPECT_EQ(effects.made.size(), before) << c.name << ": frames only mark";
        Step(*prim);
        if (!c.on) {
            EXPECT_EQ(effects.made.size(), before) << c.name;
            continue;
        }
        ASSERT_EQ(effects.made.size(), before + 1) << c.name << ": three frames, one launch";
        auto* effect = static_cast<tal::test::PointRecordingEffect*>(effects.made.back());
        EXPECT_EQ(effect->effectId, c.effect) << c.name;
        EXPECT_EQ(effect->owner, c.on) << c.name;
        ASSERT_EQ(effect->points.size(), 1u) << c.name;
        EXPECT_EQ(effect->points[0], drawn) << c.name << ": where the frames saw it, not where the tick moves it";
        // Two ticks in a row without a frame between: nothing marked, nothing launched.
        Step(*prim);
        EXPECT_EQ(effects.made.size(), before + 1) << c.name;
        // Four frames after each tick: the first tick had none before it.
        EXPECT_EQ(Run(*prim, 5, 4), 4u) << c.name;
    }
}

TEST_F(SpawnerTest, LaunchesWhileYoungStrongAndAboveTheGround) {
    struct Case {
        uint8_t style;
        float radius;
        size_t launches;
    };
    // Style 0 stays strong past tick 300, so the age ends it; style 1 weakens
    // from tick 91 to nothing at tick 130; a square reaching below the ground launches nothing.
    for (const Case& c : {Case{0, 4.0f, 299}, Case{1, 4.0f, 129}, Case{0, 100.0f, 0}}) {
        CEffectPrim* prim = Spawner(static_cast<float>(kPlayerId), c.style, c.radius);
        // A mark made by a frame is used on the following tick, so launches begin at tick 2. Ticks
        // 2 to 300 give 299 and ticks 2 to 130 give 129. With radius 100 the square reaches below
        // the ground from its height of 25, so nothing is launched in 400 ticks.
        EXPECT_EQ(Run(*prim, 400), c.launches) << int{c.style} << " " << c.radius;
    }
}

TEST_F(SpawnerTest, PointCirclesOnceAMinuteOnAWideningCircle) {
    for (uint8_t style : {0, 1}) {
        CEffectPrim* prim = Spawner(0.0f, style);
        owner->pos[0] = 7.0f;
        Step(*prim, 45);
        const RingBand& band = prim->bands[0];
        // The stored radius already reads 2.25 while the point below still lies on a circle of 2,
        // so a tick places the point before it widens the circle.
        EXPECT_NEAR(band.points[1].x, 2.25f, 1e-4f);
        // Tick 45 stands at 270 degrees; style 1 runs the other way round, at 90.
        const float x = style == 1 ? 2.0f : -2.0f;
        EXPECT_NEAR(band.points[2].x, x, 1e-5f) << int{style};
        EXPECT_EQ(band.points[2].y, -25.0f);
        EXPECT_NEAR(band.points[2].z, 0.0f, 1e-5f) << int{style};
        // The owner's offset of 7 shows up in the primitive's position and not in points[2], which
        // stays relative to it.
        EXPECT_EQ(prim->pos[0], 7.0f) << "follows its owner";
    }
}

// ---- A whole frame ---------------------------------------------------------------------------

class SpiralFrameTest : public tal::test::PrimFrameTest {
protected:
    // Up is -y, so an eye at y -190 looks down on the scene from above the ground.
    SpiralFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF182028,
                         .texture = tal::test::PrimFrameSetup::Texture::RoundGlow,
                         .camera = true,
                         .eye = {0.0f, -190.0f, -330.0f},
                         .target = {0.0f, -35.0f, 0.0f}}) {}

    CEffectPrim& At(int kind, const Vector3& at) {
        CEffectPrim* prim = LaunchAt(kind, at);
        EXPECT_NE(prim, nullptr);
        // Long enough that no primitive reaches the end of its life while the frame is being
        // prepared.
        prim->lifeTime = 100000;
        return *prim;
    }
};

TEST_F(SpiralFrameTest, SpiralDropsSparksAndStreaksDrawAsTheGolden) {
    CEffectPrim& spiral = At(136, {-32.0f, 0.0f, 20.0f});
    spiral.bands[0].enabled = 1;
    spiral.bands[0].size = 4.0f;
    // The spiral reads this point as world coordinates and takes no part of the primitive's
    // position, so the launch position is repeated in full.
    spiral.bands[0].points[0] = {-32.0f, 0.0f, 20.0f};

    CEffectPrim& drops = At(150, {0.0f, 0.0f, -40.0f});
    // Sixteen drops form a 4 by 4 grid with a spacing of 14, from -21 to 21 on both axes. Their
    // heights run from the ground to 3 units up, so the fade by height is visible in the picture.
    for (int b = 0; b < 4; ++b) {
        RingBand& band = drops.bands[b];
        band.enabled = 1;
        for (int j = 0; j < 4; ++j)
            band.points[j] = {(static_cast<float>(j) - 1.5f) * 14.0f, -0.5f * static_cast<float>(b + j),
                              (static_cast<float>(b) - 1.5f) * 14.0f};
        band.size = 5.0f;
        band.tilt = 40;
        band.amplitude = 0.2f;
        band.reached[10] = 120;
        band.reached[11] = 200;
        band.reached[12] = 255;
    }

    CEffectPrim& sparks = At(155, {0.0f, -30.0f, 0.0f});
    for (int b = 0; b < 2; ++b) {
        RingBand& band = sparks.bands[b];
        band.enabled = 1;
        band.size = 7.0f;
        band.amplitude = 1.2f;
        // Band 0 gets the red style 1 and band 1 the blue style 0.
        band.reached[0] = static_cast<uint8_t>(b == 0 ? 1 : 0);
        band.heights[0] = band.heights[1] = band.heights[2] = static_cast<float>(90 * b);
        band.heights[5] = band.heights[6] = band.heights[7] = static_cast<float>(180 + 90 * b);
    }

    CEffectPrim& streaks = At(159, {45.0f, -20.0f, 10.0f});
    for (int b = 0; b < 4; ++b) {
        RingBand& band = streaks.bands[b];
        band.enabled = 1;
        band.size = 22.0f;
        band.tilt = static_cast<int16_t>(90 * b);
        band.startAngle = 20;
        band.heights[1] = 1.5f;
        // Values 0 to 3 give each streak its own colours; 4 would draw nothing.
        band.reached[2] = static_cast<uint8_t>(b);
        // The streaks start at the four quarter points, 34 units out and so well beyond the
        // distance of 12 at which they begin to swing.
        band.points[0] = {GetCos(90 * b) * 34.0f, 0.0f, GetSin(90 * b) * 34.0f};
    }
    // After sixteen ticks the spiral has its full alpha of 100, reached at tick 10, and the sparks
    // have not begun to fade, which starts at tick 21.
    Tick(16);
    ExpectGolden("prim_spiral");
}

}  // namespace
