/*
 * Exercises primitive kinds 119, 120, 122, 125 and 126 by setting band fields by hand, calling
 * OnProcess tick by tick and reading the bands or the faces back. Motion tests look at heading,
 * speed, alpha and state in bands[0], while render tests call Draw with no tick before it, so just
 * what was set is drawn. Homing tests put actors or a player into the world and pass the target's
 * id as a float in offset.y. Launching tests catch the effects the primitive makes in a recording
 * host. The last test compares a whole frame with a golden image.
 */
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "gamestate/CGameState.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"
#include "support/FakeWorldHost.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The effects launched on the player, keeping what message 14 pointed to
// while it could still be read.
class TargetRecorder : public tal::test::RecordingEffect {
public:
    using RecordingEffect::RecordingEffect;
    // p1 and p2 carry addresses as integers: three floats of a point, and two floats or 0. The
    // floats are copied before the base class gets the message. A message without p1 leaves the
    // earlier record as it is, and one without p2 clears hasPulse but keeps the old pulse values,
    // so read pulse only when hasPulse is true.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        if (msg == CTalEffectBase::kMsgTarget && p1) {
            const auto* at = reinterpret_cast<const float*>(static_cast<intptr_t>(p1));
            point = {at[0], at[1], at[2]};
            hasPulse = p2 != 0;
            if (hasPulse) {
                const auto* pair = reinterpret_cast<const float*>(static_cast<intptr_t>(p2));
                pulse[0] = pair[0];
                pulse[1] = pair[1];
            }
        }
        return RecordingEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    Vector3 point;
    bool hasPulse = false;
    float pulse[2] = {};
};

class TargetRecordingHost : public tal::test::FakeEffectHost {
public:
    CGameObject* MakeTalEffect(int id) override {
        auto* effect = new TargetRecorder(id);
        // The raw pointer is good only until the world's objects are cleared, so tests read the
        // list before TearDown.
        recorded.push_back(effect);
        return effect;
    }
    std::vector<TargetRecorder*> recorded;  // owned by the world
};

class ThrownTest : public tal::test::PrimTest {
protected:
    void TearDown() override {
        // The player is also one of the world's objects, so the pointer is dropped before the base
        // class clears them and leaves it dangling.
        world.player = nullptr;
        PrimTest::TearDown();
        // The game state is global and outlives the test; an id left here would still name a
        // player in the next one.
        GetGameState().m_identity.accountId = 0;
    }

    // A throw from the origin with its first band on.
    CEffectPrim* Throw(int kind) {
        CEffectPrim* prim = Launch(kind);
        // Far longer than any run here, so a band goes dark by its own rules and not because the
        // primitive's life ran out.
        prim->lifeTime = 100000;
        prim->bands[0].enabled = 1;
        return prim;
    }

    // The id and position are set before the actor is registered, and it is entered twice, as an
    // object of the world and as an actor.
    CGameActor* AddActor(uint32_t id, const Vector3& at) {
        auto* actor = new CGameActor();
        actor->SetGid(id);
        actor->pos[0] = at.x;
        actor->pos[1] = at.y;
        actor->pos[2] = at.z;
        world.AddObject(actor);
        world.AddActor(actor);
        return actor;
    }

    // The id goes into the game state's identity alone and not onto the actor, which is not
    // entered with AddActor either. A throw aimed at this id must therefore reach the player
    // through the identity and world.player.
    CGameActor* AddPlayer(uint32_t id) {
        GetGameState().m_identity.accountId = id;
        auto* player = new CGameActor();
        world.AddObject(player);
        world.player = player;
        return player;
    }
};

// ---- Straight throws -------------------------------------------------------------------

TEST_F(ThrownTest, SpinThrowFliesAtItsTargetFasterAndFades) {
    // The peaks and ends follow from the steps. For 119, nine rises of 25 give 225 and 225 / 5 =
    // 45 more ticks end at tick 55; for 126, nine rises of 6 give 54 and 54 / 3 = 18 more end at
    // tick 28.
    struct Case {
        int kind;
        int16_t alphaAt10;
        int lastLitTick;
    };
    // 119: +25 up to 225 over ticks 2..10, then -5 a tick; 126: +6 to 54, then -3.
    for (const Case& c : {Case{119, 225, 55}, Case{126, 54, 28}}) {
        auto* prim = Throw(c.kind);
        prim->offset = {0.0f, 0.0f, 50.0f};  // straight ahead along z: heading 90
        RingBand& band = prim->bands[0];
        band.heights[1] = 1.0f;
        prim->OnProcess();
        EXPECT_EQ(band.startAngle, 90) << c.kind;
        EXPECT_EQ(band.tilt, 30) << c.kind;
        for (int tick = 2; tick <= 10; ++tick) prim->OnProcess();
        EXPECT_EQ(band.alpha, c.alphaAt10) << c.kind;
        // The first tick leaves the speed alone, so ten ticks hold nine growths of 2 percent:
        // 1.02^9 is about 1.195.
        EXPECT_NEAR(band.heights[1], std::pow(1.02f, 9.0f), 1e-4f) << c.kind;
        float travelled = band.points[0].z;
        prim->OnProcess();
        // The step of tick 11 is 1.04 times the speed left by tick 10, about 1.243. The tolerance
        // is tight enough to tell that from two growths of 1.02, which would give 1.0404.
        EXPECT_NEAR(band.points[0].z - travelled, std::pow(1.02f, 9.0f) * 1.04f, 1e-4f) << c.kind;
        int tick = 11;
        // The bound keeps a band that never goes off from hanging the test; the tick check below
        // then fails instead.
        while (band.enabled && tick < 1000) {
            prim->OnProcess();
            ++tick;
        }
        // Alpha reaches 0 in the last tick of the case, and the band is switched off one tick
        // later.
        EXPECT_EQ(tick, c.lastLitTick + 1) << c.kind;
        EXPECT_EQ(band.alpha, 0) << c.kind;
        travelled = band.points[0].z;
        prim->OnProcess();
        EXPECT_GT(band.points[0].z, travelled) << "an unlit throw still flies";
    }
}

// Band 0 leads and the other three are its trail. For each band the test notes the first tick at
// which alpha is back at 0, and these ticks must rise from band to band. A band that never went
// dark keeps 0 and so fails the comparison with the one before it.
TEST_F(ThrownTest, TrailCopiesFadeOutOneAfterAnother) {
    auto* prim = Throw(119);
    for (int k = 1; k < 4; ++k) prim->bands[k].enabled = 1;
    prim->offset = {50.0f, 0.0f, 0.0f};
    prim->bands[0].heights[1] = 2.0f;
    int dark[4] = {0, 0, 0, 0};
    bool lit[4] = {};
    int16_t lastAlpha[4] = {};
    for (int tick = 1; tick <= 120; ++tick) {
        prim->OnProcess();
        for (int k = 0; k < 4; ++k) {
            lastAlpha[k] = prim->bands[k].alpha;
            lit[k] = lit[k] || lastAlpha[k] > 0;
            // Alpha is also 0 before a band first lights up, so only a band that has been lit can
            // count as dark.
            if (!dark[k] && lit[k] && lastAlpha[k] == 0) dark[k] = tick;
        }
        if (tick == 3) {
            // Band 1 took band 0's place, spin and 0.8 of its alpha.
            EXPECT_EQ(prim->bands[1].points[0], prim->bands[0].points[0]);
            // Three ticks of 30 degrees make 90, and band 0 has risen twice by 25 to 50, so the
            // copy's alpha is 40. The copy matches band 0 after its move in the same tick.
            EXPECT_EQ(prim->bands[1].tilt, 90);
            EXPECT_EQ(prim->bands[1].alpha, static_cast<int16_t>(50 * 0.8f));
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lastAlpha[k], 0) << k;
    EXPECT_LT(dark[0], dark[1]);
    EXPECT_LT(dark[1], dark[2]);
    EXPECT_LT(dark[2], dark[3]);
}

// ---- Homing throws ---------------------------------------------------------------------

TEST_F(ThrownTest, HomingThrowsFindThePlayerByItsOwnIdAndOtherActorsInTheWorld) {
    // Ids travel as floats. These lie below 2^24 = 16777216, up to which a float holds every whole
    // number, so the comparison with an actor's id is exact.
    AddPlayer(2000001)->pos[2] = 80.0f;       // straight ahead: direction 90
    AddActor(3000002, {80.0f, 0.0f, 0.0f});  // to the side: direction 0
    struct Case {
        int kind;
        float id;
        uint8_t side;
        int heading;
    };
    tal::SeedPrimRand(3);
    // The same seed is set again before each throw, so this draw foretells the swing. It holds
    // only while the swing is the first number drawn after seeding; an added draw in the launch or
    // the first tick would shift it.
    const int swing = 25 + tal::PrimRandMod(21);
    // Side 0 adds the offset to the target's direction and side 1 takes it away. Kind 122 uses 90
    // degrees: 90 + 90 = 180, and 0 - 90 wraps to 270. Kind 125 uses the swing: 0 + swing, and 90
    // - swing.
    for (const Case& c : {Case{122, 2000001.0f, 0, 180}, Case{122, 3000002.0f, 1, 270},
                          Case{125, 3000002.0f, 0, swing}, Case{125, 2000001.0f, 1, 90 - swing}}) {
        tal::SeedPrimRand(3);
        auto* prim = Throw(c.kind);
        prim->offset.y = c.id;
        prim->bands[0].reached[2] = c.side;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].startAngle, c.heading) << c.kind << " " << c.id;
        EXPECT_EQ(prim->bands[0].reached[1], 0) << c.kind << " " << c.id;
    }
}

TEST_F(ThrownTest, WithoutATargetTheFirstTickEndsAtOnce) {
    struct Case {
        int kind;
        float id;
        uint8_t state;
    };
    // An id can miss in two ways: 77 is a proper number that no actor has, while -1, 1e12 and NaN
    // do not fit a 32-bit unsigned id at all. C++ leaves converting such floats undefined, so they
    // must count as no target before any conversion.
    for (const Case& c : {Case{122, 77.0f, 20}, Case{125, 77.0f, 10}, Case{122, -1.0f, 20}, Case{125, 1e12f, 10},
                          Case{122, NAN, 20}}) {
        auto* prim = Throw(c.kind);
        prim->offset.y = c.id;
        // With a speed of 3 set, a move in the first tick would show in points[0]; the heading of
        // 45 shows in the same way that it was not aimed.
        prim->bands[0].heights[1] = 3.0f;
        prim->bands[0].startAngle = 45;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].reached[1], c.state) << c.kind << " " << c.id;
        EXPECT_EQ(prim->bands[0].points[0], Vector3()) << "did not move";
        EXPECT_EQ(prim->bands[0].startAngle, 45);
        prim->OnProcess();
        EXPECT_NE(prim->bands[0].points[0], Vector3()) << "moves from the second tick";
    }
}

// Turning starts at tick 6. Ticks 6 to 22 are 17 turns of 5 degrees, which makes 85, and tick 23
// reaches 90. The low speed and the distant target keep the wanted direction near 90 while the
// throw wanders sideways.
TEST_F(ThrownTest, HomingThrowTurnsFiveDegreesATickUntilItFacesItsTarget) {
    AddActor(3000002, {0.0f, 0.0f, 1000.0f});  // far ahead: direction 90 all the way
    auto* prim = Throw(122);
    RingBand& band = prim->bands[0];
    prim->offset.y = 3000002.0f;
    band.reached[2] = 1;  // starts at 90 - 90 = 0 and turns plus
    band.heights[1] = 0.5f;
    for (int tick = 1; tick <= 5; ++tick) prim->OnProcess();
    EXPECT_EQ(band.startAngle, 0) << "no turn before tick 6";
    for (int tick = 6; tick <= 22; ++tick) prim->OnProcess();
    EXPECT_EQ(band.startAngle, 85);
    prim->OnProcess();
    EXPECT_EQ(band.startAngle, 90);
    for (int tick = 24; tick <= 30; ++tick) prim->OnProcess();
    EXPECT_EQ(band.startAngle, 90) << "within 3 degrees: holds";
    EXPECT_EQ(band.alpha, 250) << "+15 a tick up to 250";
}

TEST_F(ThrownTest, HomingThrowFadesAllItsBandsAfterItsTime) {
    struct Case {
        uint8_t quick;
        int fadeFrom;  // the first tick in the fading state
    };
    for (const Case& c : {Case{0, 141}, Case{1, 91}}) {
        AddActor(3000002, {0.0f, 0.0f, 1000.0f});
        auto* prim = Throw(122);
        prim->offset.y = 3000002.0f;
        prim->bands[0].reached[4] = c.quick;
        // The trail bands get an alpha of their own, so the fade has something to bring down in
        // each of them.
        for (int k = 1; k < 4; ++k) prim->bands[k] = {.enabled = 1, .alpha = 100};
        for (int tick = 1; tick < c.fadeFrom; ++tick) prim->OnProcess();
        EXPECT_EQ(prim->bands[0].reached[1], 0) << c.fadeFrom;
        const int16_t heading = prim->bands[0].startAngle;
        prim->OnProcess();
        EXPECT_EQ(prim->bands[0].reached[1], 10) << c.fadeFrom;
        EXPECT_EQ(prim->bands[0].alpha, 245) << c.fadeFrom;
        // Adding 359 and taking the remainder turns back by one degree without going negative: 90
        // becomes 89 and 0 becomes 359.
        EXPECT_EQ(prim->bands[0].startAngle, (heading + 359) % 360) << c.fadeFrom << ": drifts by one degree";
        // From 245 at 5 a tick band 0 needs 49 more ticks to reach 0, so 60 leave room for
        // switching the bands off.
        for (int tick = 0; tick < 60; ++tick) prim->OnProcess();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(prim->bands[k].enabled, 0) << c.fadeFrom << " band " << k;
        // The next case adds its own actor under the same id, so this one's objects go first. prim
        // must not be used after this.
        world.ClearObjects();
    }
}

TEST_F(ThrownTest, CurvingThrowFadesOnceItFacesItsTarget) {
    AddActor(3000002, {0.0f, 0.0f, 1000.0f});  // far ahead: direction about 90
    auto* prim = Throw(125);
    RingBand& band = prim->bands[0];
    prim->offset.y = 3000002.0f;
    band.heights[1] = 0.5f;
    int facing = 0;
    // The loop stops at the first tick in state 10, so band still holds the values of that tick.
    // If the state never comes, facing stays 0 and the range check fails.
    for (int tick = 1; tick <= 20 && !facing; ++tick) {
        prim->OnProcess();
        if (band.reached[1] == 10) facing = tick;
    }
    // 25 to 45 degrees off, five degrees a tick from tick 6, and seen on it a tick later.
    EXPECT_GE(facing, 11);
    // A swing of 25 takes five turns, ticks 6 to 10, and is noticed at tick 11; one of 45 takes
    // nine turns, ticks 6 to 14, and is noticed at 15. A swing that is no multiple of 5 leaves a
    // rest of up to 4 degrees.
    EXPECT_LE(facing, 15);
    EXPECT_LE(std::abs(band.startAngle - 90), 4);
    // Alpha has risen by 8 on one tick fewer than have run: 80 when facing is 11, 112 when it is
    // 15.
    EXPECT_EQ(band.alpha, 8 * (facing - 1));
}

// ---- Renders ---------------------------------------------------------------------------

TEST_F(ThrownTest, SpinSquareFacesAsStoredInItsFourLooks) {
    struct Case {
        uint8_t look;
        uint32_t rgb;
        int destBlend;  // 0: not drawn
    };
    for (const Case& c : {Case{0, 0x5050FFu, 2}, Case{1, 0x50FF50u, 2}, Case{2, 0xFFFFFFu, 6}, Case{3, 0x464646u, 6},
                          Case{4, 0, 0}}) {
        for (int kind : {119, 122, 125}) {
            auto* prim = Throw(kind);
            RingBand& band = prim->bands[0];
            band.alpha = 150;
            band.size = 6.0f;
            band.tilt = 0;
            band.reached[3] = c.look;
            band.points[0] = {20.0f, -10.0f, 40.0f};
            if (!c.destBlend) {
                // Looks past 3 draw nothing. Draw empties the lists and renders this primitive
                // alone, so the throws of earlier cases still in the world do not add to the
                // count.
                EXPECT_EQ(Draw(*prim), 0) << kind;
                continue;
            }
            ASSERT_EQ(Draw(*prim), 2) << kind;
            const PrimFace& face = prim->faces[0];
            // The top byte is the band's alpha, 150 = 0x96, and the rest is the colour of the
            // look.
            EXPECT_EQ(face.vertices[0].diffuse, 0x96000000u | c.rgb) << kind << " look " << int(c.look);
            EXPECT_EQ(face.destBlend, c.destBlend) << kind << " look " << int(c.look);
            // Corners at 90, 180 and 270 degrees, flat at the throw's height.
            tal::test::ExpectScreenVertex(face.vertices[0], view, {20.0f, -10.0f, 46.0f}, 0.0f, 1.0f);
            tal::test::ExpectScreenVertex(face.vertices[1], view, {14.0f, -10.0f, 40.0f}, 1.0f, 1.0f);
            tal::test::ExpectScreenVertex(face.vertices[2], view, {20.0f, -10.0f, 34.0f}, 1.0f, 0.0f);
            tal::test::ExpectScreenVertex(prim->faces[1].vertices[0], view, {26.0f, -10.0f, 40.0f}, 0.0f, 0.0f);
        }
    }
}

// With heading 0 the square spans x and y and keeps z at 60. Size is the distance from centre to
// corner, so the first corner lies 5 along y and the second 5 back along x.
TEST_F(ThrownTest, UprightSpinStandsInThePlaneOfItsHeading) {
    auto* prim = Throw(126);
    RingBand& band = prim->bands[0];
    band.alpha = 100;
    band.size = 5.0f;
    band.tilt = 0;
    band.startAngle = 0;
    band.points[0] = {0.0f, -20.0f, 60.0f};
    ASSERT_EQ(Draw(*prim), 2);
    EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x6450FF50u);
    tal::test::ExpectScreenVertex(prim->faces[0].vertices[0], view, {0.0f, -15.0f, 60.0f}, 0.0f, 1.0f);
    tal::test::ExpectScreenVertex(prim->faces[0].vertices[1], view, {-5.0f, -20.0f, 60.0f}, 1.0f, 1.0f);
}

// ---- The launching point ---------------------------------------------------------------

class LauncherPointTest : public ThrownTest {
protected:
    void SetUp() override {
        ThrownTest::SetUp();
        AddPlayer(2000001);
    }
    int Launched(int id) const {
        int n = 0;
        // The comparison gives 0 or 1, so the sum is the number of effects with this id.
        for (const TargetRecorder* e : effects.recorded) n += e->effectId == id;
        return n;
    }
    TargetRecordingHost effects;
};

// Launching happens while drawing, not while ticking, so the test pairs OnProcess with Draw. Style
// is bands[0].reached[0]. Style 0 launches on ticks that are multiples of 8 and must not repeat
// itself when one tick is drawn twice.
TEST_F(LauncherPointTest, FliesAndLaunchesOnThePlayerByItsStyle) {
    auto* prim = Throw(120);
    RingBand& band = prim->bands[0];
    prim->offset = {-10.0f, 0.0f, 0.0f};  // direction 180
    band.heights[1] = 2.0f;
    band.points[0] = {0.0f, -5.0f, 0.0f};
    for (int tick = 1; tick <= 8; ++tick) prim->OnProcess();
    EXPECT_EQ(band.startAngle, 180);
    // Eight ticks at a steady 2 units along direction 180 give -16.
    EXPECT_NEAR(band.points[0].x, -16.0f, 1e-4f);
    // Style 0 at tick 8: effect 552, once however many frames the tick has.
    Draw(*prim);
    Draw(*prim);
    ASSERT_EQ(effects.recorded.size(), 1u);
    const TargetRecorder& first = *effects.recorded[0];
    EXPECT_EQ(first.effectId, 552);
    EXPECT_EQ(first.owner, world.player);
    EXPECT_NEAR(first.point.x, -16.0f, 1e-4f);
    EXPECT_EQ(first.point.y, -5.0f);
    ASSERT_TRUE(first.hasPulse);
    // The pulse pair holds the tick and a flag that is 1 at tick 8 and 0 at tick 16.
    EXPECT_EQ(first.pulse[0], 8.0f);
    EXPECT_EQ(first.pulse[1], 1.0f);
    for (int tick = 9; tick <= 16; ++tick) {
        prim->OnProcess();
        Draw(*prim);
    }
    ASSERT_EQ(Launched(552), 2);
    EXPECT_EQ(effects.recorded[1]->pulse[0], 16.0f);
    EXPECT_EQ(effects.recorded[1]->pulse[1], 0.0f) << "a multiple of 16";

    // Style 99 launches 1205 the same way; style 1 launches 556 in every frame; others nothing.
    band.reached[0] = 99;
    // 24 is again a multiple of 8, and not the tick of the last launch, so one frame is enough.
    band.ticks = 24;
    Draw(*prim);
    EXPECT_EQ(Launched(1205), 1);
    band.reached[0] = 1;  // every frame, ticked or not
    for (int frame = 0; frame < 3; ++frame) Draw(*prim);
    EXPECT_EQ(Launched(556), 3);
    EXPECT_FALSE(effects.recorded.back()->hasPulse);
    band.reached[0] = 7;
    Draw(*prim);
    // Two of 552, one of 1205 and three of 556 make six; style 7 added none.
    EXPECT_EQ(effects.recorded.size(), 6u);
}

TEST_F(LauncherPointTest, WithoutAPlayerNothingIsLaunched) {
    world.player = nullptr;
    auto* prim = Throw(120);
    // Style 1 launches in every frame when there is a player, so a single Draw without one proves
    // the point.
    prim->bands[0].reached[0] = 1;
    Draw(*prim);
    EXPECT_TRUE(effects.recorded.empty());
}

// ---- A whole frame ---------------------------------------------------------------------

class ThrownFrameTest : public tal::test::PrimFrameTest {
protected:
    ThrownFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF203028,
                         .texture = tal::test::PrimFrameSetup::Texture::FramedTiles,
                         .camera = true,
                         .eye = {0.0f, -220.0f, -300.0f},
                         .target = {0.0f, -20.0f, 40.0f}}) {}
};

TEST_F(ThrownFrameTest, SpinningThrowsWithTheirTrailsDrawAsTheGolden) {
    struct Throw {
        int kind;
        Vector3 from;
        Vector3 toward;
        uint8_t look;
    };
    for (const Throw& t : {Throw{119, {-30.0f, -10.0f, -30.0f}, {0.0f, 0.0f, 200.0f}, 0},
                           Throw{119, {-45.0f, -35.0f, 30.0f}, {200.0f, 0.0f, 60.0f}, 2},
                           Throw{126, {15.0f, -25.0f, -30.0f}, {60.0f, 0.0f, 200.0f}, 0}}) {
        CEffectPrim& prim = Add(t.kind, {});
        prim.offset = t.toward;
        // Every band is lit and starts at the same place, but only band 0 gets a speed below; the
        // trail comes from the copies made as it flies.
        for (RingBand& band : prim.bands) {
            band.enabled = 1;
            band.size = 9.0f;
            band.reached[3] = t.look;
            band.points[0] = t.from;
        }
        prim.bands[0].heights[1] = 2.5f;
    }
    // Twelve ticks put the throws just past their peak, with alpha 215 for kind 119 and 48 for
    // kind 126, so that both the leaders and their trails are visible.
    for (int tick = 0; tick < 12; ++tick)
        for (auto& prim : prims) prim->OnProcess();
    ExpectGolden("prim_thrown");
}

}  // namespace
