// Sound-only effects, shouts, after-images and the player character's
// footprint trail and extra look word.
#include "SkillEffectStage.h"
#include "actor/CHalluPC.h"
#include "actor/CPc.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/TalEffectHost.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sound_only_test {

using tal::test::SkillEffectStage;

// These tests run effect handlers frame by frame and compare what the host recorded: waves played,
// messages sent and footprints launched. After-images are instead found as objects in the world.
// The handler tests set frameCounter by hand, since a direct handler call does not advance it. The
// extra actor pc is a player character, which after-images and footprints require; the stage's own
// owner is not one and serves as the negative case. The footprint tests build on the same fixture
// and move pc before each call.
class SoundOnlyKindsTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        pc = AddActor<CPc>(9001, 5.0f, 0.0f, 5.0f);
    }
    // The result is a separate list, so callers can remove the copies from the world while looping
    // over it. It covers the whole world and not one effect, which is why the tests clear old
    // copies first.
    std::vector<CBlurPC*> AfterImages() const {
        std::vector<CBlurPC*> out;
        for (CGameObject* object : world.objects)
            if (auto* copy = dynamic_cast<CBlurPC*>(object)) out.push_back(copy);
        return out;
    }
    CPc* pc = nullptr;
};

TEST_F(SoundOnlyKindsTest, FireworkRepeatsEvery2001FramesAndNeverPassesFrame2301) {
    CTalEffect* e = Make(301, 0);
    std::vector<int> heardAt;
    int highest = 0;
    for (int step = 0; step < 4500; ++step) {
        const size_t before = host.played.size();
        // The counter is read before the call because the handler may rewind it. It reaches 2301
        // on step 2301 and the sound returns on step 2302, so the sounds lie 2002 calls apart:
        // 300, 2302, 4304.
        highest = std::max(highest, e->frameCounter);
        e->ProcessFireworkSound();
        if (host.played.size() != before) heardAt.push_back(step);
        ++e->frameCounter;
    }
    EXPECT_EQ(heardAt, (std::vector<int>{300, 2302, 4304}));
    EXPECT_EQ(highest, 2301);
    ASSERT_FALSE(host.played.empty());
    const tal::test::PlayedWave& w = host.played[0];
    EXPECT_EQ(w.name, "effect\\\xc6\xf8\xc1\xd7.wav");
    // The owner stands at x 10 and z 20, so the zeros show that this sound does not take its
    // offset from the owner, unlike the rod below.
    EXPECT_EQ(w.dx, 0.0f);
    EXPECT_EQ(w.dz, 0.0f);
}

TEST_F(SoundOnlyKindsTest, SageRodSoundsOnceFromTheOwner) {
    CTalEffect* e = Make(244, 0);
    for (int f = 0; f < 5; ++f) {
        e->frameCounter = f;
        e->ProcessSageMagicRod();
    }
    // Five frames must give a single wave. The assertion stops the test before the first entry is
    // read from an empty list.
    ASSERT_EQ(Waves(), std::vector<std::string>{"effect\\sage_magic rod.wav"});
    EXPECT_EQ(host.played[0].dx, owner->pos[0]);
    EXPECT_EQ(host.played[0].dz, owner->pos[2]);
}

// The game mode is asked for a shout (165) with the line set on the first tick.
TEST_F(SoundOnlyKindsTest, ShoutAsksTheGameModeOnceByIdsVariant) {
    struct Case {
        int id;
        int64_t variant;
    };
    for (const Case& c : {Case{295, 1}, Case{296, 0}}) {
        SCOPED_TRACE(c.id);
        host.messages.clear();
        CTalEffect* e = Make(c.id, 0);
        e->lifeTime = 10;
        // The full OnProcess is used here, so the id table picks the variant. Five ticks stay
        // inside the lifetime of 10 and must send one message in total.
        for (int i = 0; i < 5; ++i) e->OnProcess();
        EXPECT_EQ(host.MessagesOf(165), std::vector<int64_t>{c.variant});
    }
}

TEST_F(SoundOnlyKindsTest, AfterImagesColourTheOwnerAndLeaveCopiesOnTheirPeriod) {
    struct Case {
        int id;
        void (CTalEffect::*run)();
        int period;
        int colour;
    };
    // Over 40 frames a period of 20 leaves two copies and a period of 10 leaves four.
    for (const Case& c : {Case{617, &CTalEffect::ProcessAfterImages, 20, 155},
                          Case{752, &CTalEffect::ProcessFastAfterImages, 10, 225}}) {
        SCOPED_TRACE(c.id);
        for (CBlurPC* copy : AfterImages()) world.RemoveObject(copy);
        CTalEffect* e = Make(c.id, 0);
        e->owner = pc;
        for (int f = 0; f < 40; ++f) {
            e->frameCounter = f;
            (e->*c.run)();
        }
        EXPECT_EQ(AfterImages().size(), static_cast<size_t>(40 / c.period));
        EXPECT_EQ(pc->colorR, c.colour);
        EXPECT_EQ(pc->colorB, 255);
        // The effect keeps its current colour value in pos[0]. Make had put the owner's x of 10
        // there, so 155 or 225 can come just from the handler.
        EXPECT_EQ(e->pos[0], static_cast<float>(c.colour));
    }
}

TEST_F(SoundOnlyKindsTest, AfterImageCycleRestartsAtFrame9998WithACopy) {
    CTalEffect* e = Make(617, 9998);
    e->owner = pc;
    e->ProcessAfterImages();
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(AfterImages().size(), 1u);
    // Frame 5 is not on the period of 20, so the count stays at the one copy made by the restart.
    e->frameCounter = 5;
    e->ProcessAfterImages();
    EXPECT_EQ(AfterImages().size(), 1u);
}

// A stuck counter used to append a copy on every call until the world's
// list overflowed; one effect now keeps a bounded number alive.
TEST_F(SoundOnlyKindsTest, LiveAfterImagesOfOneEffectAreCapped) {
    CTalEffect* e = Make(752, 0);
    e->owner = pc;
    // The counter stays at 0, a frame that leaves a copy, so without a limit these calls would
    // leave 200 of them.
    for (int i = 0; i < 200; ++i) e->ProcessFastAfterImages();
    const size_t capped = AfterImages().size();
    EXPECT_GE(capped, 1u);
    EXPECT_LE(capped, 8u);
    // Gone copies make room again.
    for (CBlurPC* copy : AfterImages()) world.RemoveObject(copy);
    // Exactly one new copy shows that the limit counts living copies and not all those ever made.
    e->ProcessFastAfterImages();
    EXPECT_EQ(AfterImages().size(), 1u);
}

TEST_F(SoundOnlyKindsTest, AfterImagesNeedAPlayerCharacterOwner) {
    // The first call has the stage's owner, an actor but no player character; the second has no
    // owner at all. Both must return without a copy.
    CTalEffect* e = Make(617, 0);
    e->ProcessAfterImages();
    EXPECT_TRUE(AfterImages().empty());
    e->owner = nullptr;
    e->ProcessAfterImages();
    EXPECT_TRUE(AfterImages().empty());
}

// ---- Footprint trail ------------------------------------------------------------------

class FootTrailTest : public SoundOnlyKindsTest {
protected:
    // One drawn frame with a tick: the character moved by (dx, dz) first.
    void Walk(int mode, float dx, float dz, int frames) {
        // The move comes first because the trail detects walking by comparing the position with
        // the stored footprintPos.
        for (int i = 0; i < frames; ++i) {
            pc->pos[0] += dx;
            pc->pos[2] += dz;
            pc->ProcessFootTrail(mode);
        }
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& d : host.dummies) ids.push_back(d.id);
        return ids;
    }
};

TEST_F(FootTrailTest, PrintsFallAtTheHalfAndFullPeriod) {
    struct Case {
        int mode;
        uint8_t counter;
        int half, full;
        std::vector<int> ids;
    };
    // In mode 2 the character's fxCounter decides: 8 gives prints and 7 gives none, though the
    // step count still runs to the full period.
    const Case cases[] = {
        {1, 0, 12, 24, {326, 327}},
        {2, 8, 7, 14, {447, 448}},
        {2, 7, 7, 14, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.counter);
        host.dummies.clear();
        pc->footprintCount = 0;
        pc->fxCounter = c.counter;
        Walk(c.mode, 1.0f, 0.0f, c.half - 1);
        EXPECT_TRUE(host.dummies.empty());
        Walk(c.mode, 1.0f, 0.0f, 1);
        Walk(c.mode, 1.0f, 0.0f, c.full - c.half);
        EXPECT_EQ(Ids(), c.ids);
        for (const auto& d : host.dummies) {
            EXPECT_EQ(d.duration, 333);
            // The character walks one unit a frame, so the first print lies full minus half units
            // behind: 12 in mode 1 and 7 in mode 2. The last print lies at the current position.
            EXPECT_EQ(d.at[0], pc->pos[0] - (d.id == c.ids.back() ? 0.0f : c.full - c.half));
        }
        EXPECT_EQ(pc->footprintCount, c.full);
        Walk(c.mode, 1.0f, 0.0f, 1);
        EXPECT_EQ(pc->footprintCount, 1) << "the count starts over after the full period";
    }
}

TEST_F(FootTrailTest, NoPrintsWhileStandingOrInFramesWithoutATick) {
    // Matching the stored position to the current one makes the first call see no movement. The 48
    // frames span two full periods of mode 1.
    std::copy_n(pc->pos, 3, pc->footprintPos);
    Walk(1, 0.0f, 0.0f, 48);
    EXPECT_TRUE(host.dummies.empty());
    // From here the character does move, for longer than the 24-frame period, but frames without a
    // tick must neither count nor print.
    camera.frameHadTick = 0;
    const int count = pc->footprintCount;
    Walk(1, 1.0f, 0.0f, 30);
    EXPECT_EQ(pc->footprintCount, count);
    EXPECT_TRUE(host.dummies.empty());
}

TEST_F(FootTrailTest, PrintsTurnWithTheWayWalked) {
    struct Case {
        float dx, dz;
        int angle;
    };
    // A quarter turn of the walk from +x to +z adds 90 degrees, and the diagonal between them
    // gives 180, halfway from 135 to 225.
    const Case cases[] = {{1.0f, 0.0f, 135}, {0.0f, 1.0f, 225}, {-1.0f, 0.0f, 315}, {0.0f, -1.0f, 45}, {1.0f, 1.0f, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        host.dummies.clear();
        pc->footprintCount = 0;
        // Without this the first step would be measured from a position left by the previous case.
        // Twelve steps then reach the half period and give exactly one print.
        std::copy_n(pc->pos, 3, pc->footprintPos);
        Walk(1, c.dx, c.dz, 12);
        ASSERT_EQ(host.dummies.size(), 1u);
        EXPECT_EQ(host.dummies[0].value, c.angle);
    }
}

// The player character's drawing reaches the trail through the effect host.
TEST_F(FootTrailTest, EffectHostRunsTheTrailOfPlayerCharactersOnly) {
    auto manager = std::make_unique<CEffectMgr>();
    TalEffectHost effects{*manager};
    pc->footprintCount = 0;
    // Twelve moves reach the half period of mode 1, so one print is expected. The later calls with
    // a plain actor and with null must not add to it.
    for (int i = 0; i < 12; ++i) {
        pc->pos[0] += 1.0f;
        effects.DrawFootprintTrail(pc, 1);
    }
    EXPECT_EQ(Ids(), std::vector<int>{326});
    effects.DrawFootprintTrail(owner, 1);
    effects.DrawFootprintTrail(nullptr, 2);
    EXPECT_EQ(host.dummies.size(), 1u);
}

TEST_F(SoundOnlyKindsTest, ExtraLookWordIsStoredBesideTheMarkPair) {
    pc->SetExtraLook(3, 0x20);
    // The one-argument form runs after the pair is set, so the checks below would show if it
    // overwrote either value of the pair.
    pc->SetExtraLook(0x10);
    EXPECT_EQ(pc->lookWord3, 0x10);
    EXPECT_EQ(pc->markExtra, 0x20);
    EXPECT_EQ(pc->markValue, 3);
    CPc fresh;
    EXPECT_EQ(fresh.lookWord3, 0);
    owner->SetExtraLook(0x10);  // an actor without the word ignores it
}

}  // namespace sound_only_test
