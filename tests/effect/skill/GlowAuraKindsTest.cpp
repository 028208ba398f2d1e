// Glows, flashes and auras: what each handler launches on which frame, its
// sounds, the owner's tint and how the concentration glows end.
#include "SkillEffectStage.h"
#include "actor/CMsgEffect.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace glow_aura_test {

using tal::test::SkillEffectStage;

using Handler = void (*)(CTalEffect&);

// Fixture for handlers that are called directly: each handler reads the effect's frameCounter, so
// a test decides what happens by setting that field and calling, not by letting time pass. Pieces
// are then read back through Prims, and sounds and messages through the host, which keeps them
// until a test clears them.
class GlowAuraKindsTest : public SkillEffectStage {
protected:
    // Runs the handler once for every frame from first to last.
    void RunFrames(CTalEffect* e, int first, int last, Handler run) {
        // Both ends are included, so 0 to 40 makes 41 calls. The counter must be set before each
        // call, as the handlers compare it with their launch frames.
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            run(*e);
        }
    }
    int ShakesWith(int64_t strength) const {
        int n = 0;
        // The comparisons bind tighter than the addition, so each matching message adds 1 and each
        // other one 0. Both the message number and its first argument must match.
        for (const auto& m : host.messages) n += m.msg == 122 && m.a == strength;
        return n;
    }
};

struct BlessingCase {
    int id;
    Handler run;
    const char* wave;
    // Compared with the enabled field of the title's first band. That field holds a mode here and
    // not just on or off: one case expects 0, the other 99.
    uint8_t titleMode;
};

TEST_F(GlowAuraKindsTest, BlessingsLaunchTheTitleOnFrameZeroAndASparkleOnEveryEvenFrame) {
    const BlessingCase cases[] = {
        {43, [](CTalEffect& e) { e.ProcessIncAgiDex(); }, "effect\\EF_IncAgiDex.wav", 0},
        {37, [](CTalEffect& e) { e.ProcessIncAgility(); }, "effect\\EF_IncAgility.wav", 99},
    };
    for (const BlessingCase& c : cases) {
        SCOPED_TRACE(c.id);
        // The host is shared by both cases, so without this the second would still hold the first
        // one's sound.
        host.played.clear();
        CTalEffect* e = Make(c.id);
        // Set before the first call, because the title takes its lifetime from the effect when it
        // is launched. With 60 the title lives 60 frames and fades from 45.
        e->lifeTime = 60;
        e->frameCounter = 0;
        c.run(*e);
        ASSERT_EQ(Prims(e, 0).size(), 1u);
        EXPECT_EQ(Prims(e, 16).size(), 1u) << "a sparkle comes with the title";
        const CEffectPrim* title = Prims(e, 0)[0];
        EXPECT_EQ(title->bands[0].enabled, c.titleMode);
        EXPECT_EQ(title->lifeTime, 60);
        EXPECT_EQ(title->fadeOutFrame, 45);
        EXPECT_EQ(Waves(), std::vector<std::string>{c.wave});

        // Starts at 1 because frame 0 has already run; repeating it would launch a second title.
        // The even frames 2 to 58 add 29 sparkles to the first one, which makes 30, while title
        // and sound stay at one.
        RunFrames(e, 1, 59, c.run);
        EXPECT_EQ(Prims(e, 0).size(), 1u);
        EXPECT_EQ(Prims(e, 16).size(), 30u);
        EXPECT_EQ(host.played.size(), 1u);
    }
}

TEST_F(GlowAuraKindsTest, SparklesRiseAroundTheOwnerWithinTheirDrawnRanges) {
    CTalEffect* e = Make(43);
    // The even frames from 0 to 40 number 21, hence the count below.
    RunFrames(e, 0, 40, [](CTalEffect& x) { x.ProcessIncAgiDex(); });
    const auto sparkles = Prims(e, 16);
    ASSERT_EQ(sparkles.size(), 21u);
    for (const CEffectPrim* s : sparkles) {
        // The base is an offset from the centre, so its length in the x-z plane is the distance
        // from the owner. The small tolerances in these checks absorb float rounding at the ends
        // of the ranges.
        const float d = std::hypot(s->base.x, s->base.z);
        EXPECT_GE(d, 2.0f - 1e-3f);
        EXPECT_LE(d, 8.0f + 1e-3f);
        EXPECT_GE(s->speed, 0.2f - 1e-6f);
        EXPECT_LE(s->speed, 0.69f + 1e-6f);
        EXPECT_GE(s->width, 3.0f);
        EXPECT_LE(s->width, 8.9f + 1e-5f);
        EXPECT_EQ(s->lifeTime, 50);
        EXPECT_EQ(s->fadeOutFrame, 30);
        EXPECT_FLOAT_EQ(s->alphaSpeed, 10.0f);
    }
}

struct GlowCase {
    int id;
    // Returns a bool, unlike Handler: true while the glow goes on, false once it has ended.
    bool (*run)(CTalEffect&);
    int tint[3];
    int sparkle[3];
    // True where exactly one sound is expected, played with no offset from the listener; false
    // where the handler must stay silent.
    bool listenerWave;
};

TEST_F(GlowAuraKindsTest, ConcentrationGlowsTintTheOwnerLaunch24SparklesAndEndAfterFrame150) {
    const GlowCase cases[] = {
        {220, [](CTalEffect& e) { return e.ProcessConcentrationGlow(); }, {250, 120, 120}, {240, 0, 0}, true},
        {756, [](CTalEffect& e) { return e.ProcessAcCenter2Glow(); }, {250, 250, 200}, {240, 240, 120}, false},
    };
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(c.id);
        host.played.clear();
        host.messages.clear();
        // Both cases use the same owner. Clearing the lock first means that the check on frame 0
        // proves this handler set it, and not the case before.
        owner->colorLocked = 0;
        CTalEffect* e = Make(c.id);
        std::vector<int> falseAt;
        // Goes two frames past 150, so that the end is seen on 151 and is seen to hold on a
        // repeated call.
        for (int f = 0; f <= 152; ++f) {
            e->frameCounter = f;
            if (!c.run(*e)) falseAt.push_back(f);
            // The tint has to be checked inside the loop, right after the first call, since the
            // lock is already cleared again when the loop is over.
            if (f == 0) {
                EXPECT_EQ(owner->colorLocked, 1);
                EXPECT_EQ(owner->colorR, c.tint[0]);
                EXPECT_EQ(owner->colorG, c.tint[1]);
                EXPECT_EQ(owner->colorB, c.tint[2]);
            }
        }
        EXPECT_EQ(falseAt, (std::vector<int>{151, 152}));
        EXPECT_EQ(owner->colorLocked, 0) << "ending clears the tint";
        const auto sparkles = Prims(e, 16);
        // Fatal on a wrong count, because the first sparkle is indexed straight after.
        ASSERT_EQ(sparkles.size(), 24u);
        EXPECT_EQ(sparkles[0]->red, c.sparkle[0]);
        EXPECT_EQ(sparkles[0]->green, c.sparkle[1]);
        EXPECT_EQ(sparkles[0]->blue, c.sparkle[2]);
        EXPECT_EQ(sparkles[0]->lifeTime, 40);
        // Counted over the whole run of 153 calls, so a shake sent again on a later frame would
        // fail here.
        EXPECT_EQ(ShakesWith(1), 1);
        if (c.listenerWave) {
            ASSERT_EQ(host.played.size(), 1u);
            EXPECT_EQ(host.played[0].name, "effect\\ac_concentration.wav");
            EXPECT_EQ(host.played[0].dx, 0.0f);
            EXPECT_EQ(host.played[0].dz, 0.0f);
        } else {
            EXPECT_TRUE(host.played.empty());
        }
    }
}

struct FlashCase {
    const char* name;
    Handler run;
    int frame;
    // Expected numbers of pieces of kind 4, 3 and 15, in that order, on the tested frame alone.
    // One handler can fill several rows, as the bash ring liner does for frames 0, 37 and 50.
    size_t flashes, rays, rings;
    std::vector<std::string> waves;
};

TEST_F(GlowAuraKindsTest, FlashesLaunchTheirPiecesAndSoundsOnTheirFrames) {
    const FlashCase cases[] = {
        {"signum", [](CTalEffect& e) { e.ProcessSignum(); }, 30, 1, 20, 0,
         {"effect\\EF_Signum.wav", "effect\\EF_Bash.wav"}},
        {"bash ring liner", [](CTalEffect& e) { e.ProcessBashRingLiner(); }, 0, 1, 5, 0, {}},
        {"bash ring liner ring", [](CTalEffect& e) { e.ProcessBashRingLiner(); }, 50, 0, 0, 1, {}},
        {"bash ring liner sound", [](CTalEffect& e) { e.ProcessBashRingLiner(); }, 37, 0, 0, 0,
         {"effect\\EF_Bash.wav"}},
        {"alpha centre sparks", [](CTalEffect& e) { e.ProcessAlphaCenterSparks(); }, 0, 0, 20, 0, {}},
        {"over-thrust", [](CTalEffect& e) { e.ProcessOverThrust(); }, 0, 1, 0, 0,
         {"effect\\black_overthrust.wav", "effect\\EF_StoneCurse.wav"}},
        {"stone curse", [](CTalEffect& e) { e.ProcessStoneCurse(); }, 0, 1, 0, 0, {"effect\\EF_StoneCurse.wav"}},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.played.clear();
        // The same id serves every row, because the handler is called directly and the id does not
        // select it.
        CTalEffect* e = Make(40);
        // The frame before does nothing.
        e->frameCounter = c.frame + 1;
        c.run(*e);
        // This call runs one frame after the launch frame, such as 31 for a launch on 30. It comes
        // first, so the counts below belong to the launch frame alone.
        EXPECT_TRUE(Prims(e).empty());
        e->frameCounter = c.frame;
        c.run(*e);
        EXPECT_EQ(Prims(e, 4).size(), c.flashes);
        EXPECT_EQ(Prims(e, 3).size(), c.rays);
        EXPECT_EQ(Prims(e, 15).size(), c.rings);
        // The sounds were not cleared between the two calls, so this also demands that the first
        // call was silent. The order of the names counts too.
        EXPECT_EQ(Waves(), c.waves);
    }
}

TEST_F(GlowAuraKindsTest, RaysSpinSlowerAsTheyLiveAndStayInTheirRanges) {
    CTalEffect* e = Make(215);
    e->ProcessAlphaCenterSparks();
    for (const CEffectPrim* ray : Prims(e, 3)) {
        EXPECT_GE(ray->paramFloat12, 1.0f);
        EXPECT_LE(ray->paramFloat12, 6.9f + 1e-5f);
        // The change has the opposite sign to the spin and so brakes it. A spin of 6 gives 6 / 40
        // / -1.5 = -0.1; forty such steps take away 4 and leave 2, still turning the same way.
        EXPECT_FLOAT_EQ(ray->paramFloat13, ray->paramFloat12 / 40.0f / -1.5f);
        EXPECT_GE(ray->height, 20.0f);
        EXPECT_LE(ray->height, 59.0f);
        EXPECT_EQ(ray->fadeOutFrame, 27);
        EXPECT_FLOAT_EQ(ray->base.y, -40.0f);
    }
    CTalEffect* bash = Make(82);
    bash->ProcessBashRingLiner();
    for (const CEffectPrim* ray : Prims(bash, 3)) {
        EXPECT_GE(ray->height, 350.0f);
        EXPECT_LT(ray->heightSpeed, 0.0f) << "falling rays shrink";
        // The velocity fields carry a place here: x holds the owner's x and y holds the owner's z,
        // which is pos[2].
        EXPECT_FLOAT_EQ(ray->velocity.x, owner->pos[0]);
        EXPECT_FLOAT_EQ(ray->velocity.y, owner->pos[2]);
    }
}

TEST_F(GlowAuraKindsTest, OverThrustIsEndlessAndStoneCurseFlashLivesAsLongAsItsEffect) {
    CTalEffect* thrust = Make(128);
    // Any value other than kEndFrame would do; it lets the next check show that the handler
    // replaced the lifetime.
    thrust->lifeTime = 80;
    thrust->ProcessOverThrust();
    EXPECT_EQ(thrust->lifeTime, CTalEffect::kEndFrame);
    // The flash keeps a short life of its own although the effect no longer ends by its lifetime.
    EXPECT_EQ(Prims(thrust, 4).at(0)->lifeTime, 40);
    CTalEffect* curse = Make(121);
    curse->lifeTime = 80;
    curse->ProcessStoneCurse();
    EXPECT_EQ(curse->lifeTime, 80);
    const CEffectPrim* flash = Prims(curse, 4).at(0);
    EXPECT_EQ(flash->lifeTime, 80);
    // The divisor 120 is the lifetime of 80 plus 40, so the value is about -0.117.
    EXPECT_FLOAT_EQ(flash->paramFloat16, 7.0f / 120.0f * -2.0f);
}

TEST_F(GlowAuraKindsTest, LifetimesThatWouldDivideByZeroGiveFiniteSpeeds) {
    CTalEffect* title = Make(43);
    // Zero is the lifetime at which the title's acceleration would divide by zero.
    title->lifeTime = 0;
    title->ProcessIncAgiDex();
    ASSERT_EQ(Prims(title, 0).size(), 1u);
    EXPECT_TRUE(std::isfinite(Prims(title, 0)[0]->speedAccel));
    CTalEffect* curse = Make(121);
    // The flash divides by the lifetime plus 40, so here the zero divisor comes from -40, not from
    // 0.
    curse->lifeTime = -40;
    curse->ProcessStoneCurse();
    ASSERT_EQ(Prims(curse, 4).size(), 1u);
    EXPECT_TRUE(std::isfinite(Prims(curse, 4)[0]->paramFloat16));
}

TEST_F(GlowAuraKindsTest, AlphaCenterSparksShowTheOwnersMessageEffectOnFrame35Only) {
    // Message effects are world objects and not pieces of the effect, so they are found by type
    // among all objects. The count is taken anew on each call.
    auto messageEffects = [&] {
        size_t n = 0;
        for (CGameObject* object : world.objects) n += dynamic_cast<CMsgEffect*>(object) != nullptr;
        return n;
    };
    CTalEffect* e = Make(215);
    // A baseline, so the test does not depend on the world starting without message effects.
    const size_t before = messageEffects();
    for (int f : {34, 36}) {
        e->frameCounter = f;
        e->ProcessAlphaCenterSparks();
    }
    EXPECT_EQ(messageEffects(), before);
    e->frameCounter = 35;
    e->ProcessAlphaCenterSparks();
    EXPECT_EQ(messageEffects(), before + 1);
    // Still frame 35, so the missing owner is the only thing that can keep a second message effect
    // from appearing.
    e->owner = nullptr;
    e->ProcessAlphaCenterSparks();
    EXPECT_EQ(messageEffects(), before + 1);
}

TEST_F(GlowAuraKindsTest, SandBlowsThirtySheetsOnEvenFramesBelow60) {
    CTalEffect* e = Make(46);
    e->lifeTime = 200;
    // Runs well past 60 to show that the sheets stop: the even frames 0 to 58 give the 30
    // expected.
    RunFrames(e, 0, 120, [](CTalEffect& x) { x.ProcessSand(); });
    const auto sheets = Prims(e, 0);
    ASSERT_EQ(sheets.size(), 30u);
    for (const CEffectPrim* s : sheets) {
        EXPECT_GE(s->direction, 130.0f);
        EXPECT_LE(s->direction, 144.0f);
        EXPECT_GE(s->speed, 2.6f);
        EXPECT_LE(s->speed, 5.59f + 1e-5f);
        EXPECT_GT(s->lifeTime, 100);
        EXPECT_LE(s->lifeTime, 200);
        // Integer division rounds the third down: a life of 101 fades from 101 - 33 = 68, one of
        // 200 from 200 - 66 = 134.
        EXPECT_EQ(s->fadeOutFrame, s->lifeTime - s->lifeTime / 3);
        EXPECT_EQ(s->motionFlags, 8u);
    }
}

TEST_F(GlowAuraKindsTest, PondWaterStandsEightPanelsAndAddsGlowsAndRingsOnItsPeriods) {
    struct Case {
        int frame;
        size_t panels, rings;
    };
    // Frame 0 has both sets of eight panels, the standing ones and the glows. Frames 10, 20 and 30
    // add eight glows each, and the ring comes on 0 and 20 but not on 10 or 30.
    const Case cases[] = {{0, 16, 1}, {5, 0, 0}, {10, 8, 0}, {20, 8, 1}, {30, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CTalEffect* e = Make(48, c.frame);
        e->ProcessPondWater();
        EXPECT_EQ(Prims(e, 15).size(), c.panels);
        EXPECT_EQ(Prims(e, 12).size(), c.rings);
    }
    CTalEffect* e = Make(48, 0);
    e->ProcessPondWater();
    const auto panels = Prims(e, 15);
    ASSERT_EQ(panels.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // The checks rely on launch order: the first eight are the standing panels, nearer and
        // longer lived, and the next eight the glows.
        const float reach = i < 8 ? 12.2f : 13.8f;
        EXPECT_NEAR(std::hypot(panels[i]->base.x, panels[i]->base.z), reach, 1e-3f) << i;
        EXPECT_FLOAT_EQ(panels[i]->base.y, i < 8 ? -2.0f : 0.0f);
        EXPECT_EQ(panels[i]->lifeTime, i < 8 ? 130 : 30);
    }
    // Neighbouring panels are an eighth of the circle apart.
    const float a0 = std::atan2(panels[0]->base.x, panels[0]->base.z);
    const float a1 = std::atan2(panels[1]->base.x, panels[1]->base.z);
    // The remainder folds the difference into half a turn either way, so a step across the atan2
    // seam still counts. From 170 to -145 degrees the plain difference is -315, which folds to 45.
    EXPECT_NEAR(std::remainder(a1 - a0, 2.0f * 3.1415927f), 3.1415927f / 4.0f, 1e-3f);
}

TEST_F(GlowAuraKindsTest, ScreenFlashesFollowTheOwnerOnScreen) {
    // Frame 5 is not the flash's launch frame, so the screen point must be updated on later frames
    // as well.
    CTalEffect* e = Make(121, 5);
    e->ProcessStoneCurse();
    Vector3 expected;
    ASSERT_TRUE(CTalEffect::ProjectToScreen({owner->pos[0], owner->pos[1], owner->pos[2]}, expected));
    EXPECT_FLOAT_EQ(e->screenPointX, expected.x);
    EXPECT_FLOAT_EQ(e->screenPointY, expected.y);
    // Rules out a match in which both sides are merely zero.
    EXPECT_NE(e->screenPointX, 0.0f);
}

TEST_F(GlowAuraKindsTest, HandlersWithoutAnOwnerLaunchAtTheEffectsOwnPlace) {
    struct Case {
        int frame;
        Handler run;
        // False for the two rows that leave no pieces: a glow already past its end, and frame 35
        // of the centre sparks, whose message effect needs an owner.
        bool launches;
    };
    const Case cases[] = {
        {0, [](CTalEffect& e) { e.ProcessIncAgiDex(); }, true},
        {16, [](CTalEffect& e) { e.ProcessConcentrationGlow(); }, true},
        {151, [](CTalEffect& e) { e.ProcessAcCenter2Glow(); }, false},
        {30, [](CTalEffect& e) { e.ProcessSignum(); }, true},
        {0, [](CTalEffect& e) { e.ProcessBashRingLiner(); }, true},
        {35, [](CTalEffect& e) { e.ProcessAlphaCenterSparks(); }, false},
        {0, [](CTalEffect& e) { e.ProcessOverThrust(); }, true},
        {0, [](CTalEffect& e) { e.ProcessSand(); }, true},
        {0, [](CTalEffect& e) { e.ProcessPondWater(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        CTalEffect* e = Make(43, c.frame);
        e->owner = nullptr;
        // Moved away from the owner's place, so a piece at -50 can only have taken its position
        // from the effect.
        e->pos[0] = -50.0f;
        c.run(*e);
        const auto prims = Prims(e);
        EXPECT_EQ(!prims.empty(), c.launches);
        for (const CEffectPrim* p : prims) EXPECT_FLOAT_EQ(p->pos[0], -50.0f);
    }
}

// ---- Golden frame -------------------------------------------------------------------

class GlowAuraFrameTest : public tal::test::SkillFrameTest {};

TEST_F(GlowAuraFrameTest, PondWaterPanelsGlowAroundTheOwner) {
    WritePicture("effect\\pond_water.bmp", 16, [](float u, float v) {
        const float wave = 0.5f + 0.5f * std::sin((u + v) * 6.0f);
        // Wave runs from 0 to 1, so blue stays within 160 to 250 and green within 90 to 170. Both
        // fit in a byte and cannot spill into the neighbouring channel when shifted together.
        const auto b = static_cast<uint32_t>(160.0f + 90.0f * wave);
        const auto g = static_cast<uint32_t>(90.0f + 80.0f * wave);
        return 0xFF000000u | (40u << 16) | (g << 8) | b;
    });
    WritePicture("effect\\alpha_down.tga", 16, [](float u, float v) { return Glow(0x80E0FF, u, v, true); });
    WritePicture("effect\\alpha_center.tga", 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, true); });
    AimCamera(20.0f, -45.0f, 110.0f, {0.0f, -2.0f, 0.0f});
    // The effect stays out of the world: the handler is run here, once per tick.
    auto e = std::make_unique<CTalEffect>();
    e->owner = owner;
    e->effectId = 48;
    e->lifeTime = CTalEffect::kEndless;
    // Covers the launches on 0, 10 and 20, so the picture holds standing panels together with
    // glows and rings of different ages.
    for (int f = 0; f <= 21; ++f) {
        e->frameCounter = f;
        e->ProcessPondWater();
        Tick();
    }
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_glowaura", 3, 24));
}

}  // namespace glow_aura_test
