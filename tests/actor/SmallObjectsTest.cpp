// The short-lived objects of a map: hit spark, damage digits, corpse, the
// map's sound sources and the copies of a player character.
#include "CharacterFixture.h"
#include "actor/CBlowEffect.h"
#include "actor/CHalluPC.h"
#include "actor/CSkill.h"
#include "actor/CSoundMaker.h"
#include "resource/C3dWorldRes.h"

#include <gtest/gtest.h>

namespace {

using tal::test::CharacterTest;

// Runs each object by hand: a test adds it to the world, feeds it messages, moves the manual clock
// and calls OnProcess itself. The world's own tick never runs here, so an object whose OnProcess
// returned false can still be read and sent messages.
class SmallObjectsTest : public CharacterTest {
protected:
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto* object = new T(std::forward<Args>(args)...);
        world.AddObject(object);
        return object;
    }
    // Ticks until OnProcess says the object ends (the tick that says so).
    static int Lifetime(CGameObject& object, tal::test::ManualMillisecondClock* clock = nullptr, uint32_t ms = 0) {
        // The clock moves before each call, so the first tick already sees ms elapsed, and the
        // ending call is counted. Without a clock, time stands still and only the calls count. An
        // object that outlives 9999 ticks gives -1.
        for (int t = 1; t < 10000; ++t) {
            if (clock) clock->Advance(ms);
            if (!object.OnProcess()) return t;
        }
        return -1;
    }
};

TEST_F(SmallObjectsTest, DamageDigitsRiseFadeAndShrink) {
    auto* digit = Add<CNumEffect>();
    const float at[3] = {1.0f, 20.0f, 3.0f};
    // Message 14 takes a pointer to the position, the digit and the x offset. The digit starts 12
    // under the given y: 20 - 12 = 8.
    digit->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 7, -8);
    EXPECT_FLOAT_EQ(digit->pos[1], 8.0f);
    EXPECT_EQ(digit->curMotion, 7);
    EXPECT_EQ(digit->offsetX, -8);
    EXPECT_FLOAT_EQ(digit->zoom, 5.0f);
    // A frame is 24 ms. Ten frames take the zoom from 5.0 to 2.6, which is 0.24 a frame.
    clock.Advance(10 * 24);
    digit->OnProcess();
    EXPECT_NEAR(digit->zoom, 2.6f, 1e-5f);
    // Now 60 frames old: alpha has lost 2 a frame (255 - 120 = 135) and y 0.18 a frame (10.8). The
    // zoom would be 5 - 14.4, below zero, so the expected 1.0 shows its lower limit.
    clock.Advance(50 * 24);
    EXPECT_TRUE(digit->OnProcess());
    EXPECT_EQ(digit->colorA, 135) << "60 frames old";
    EXPECT_NEAR(digit->pos[1], 8.0f - 10.8f, 1e-4f);
    EXPECT_FLOAT_EQ(digit->zoom, 1.0f);
    // The limit is inclusive: at exactly 2880 ms the digit still lives, and one millisecond more
    // ends it.
    clock.Advance(60 * 24);
    EXPECT_TRUE(digit->OnProcess()) << "120 frames: the last";
    clock.Advance(1);
    EXPECT_FALSE(digit->OnProcess());

    auto* other = Add<CNumEffect>();
    other->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 12, 0);
    EXPECT_EQ(other->curMotion, 0) << "a digit outside 0..9";
}

TEST_F(SmallObjectsTest, ASparkPlaysItsActionOnceAndACorpseFades) {
    const std::string folder = "data/sprite/\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8/";  // UTF-8 of the effect folder
    // One action of three frames. The 4.0 given here does not lengthen the spark's life, which is
    // three ticks of 24 ms.
    dir.Write(folder + "\xec\x9d\xb4\xed\x8c\xa9\xed\x8a\xb8.act", tal::test::MakeAct({3}, {4.0f}));
    auto* spark = Add<CBlowEffect>();
    const float at[3] = {};
    spark->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 1);
    EXPECT_EQ(spark->GetColorWord(), 0xFFFF0000u) << "red";
    // Three frames of 24 ms at its motion speed of 1.
    EXPECT_EQ(Lifetime(*spark, &clock, 24), 3);

    auto* empty = Add<CBlowEffect>();
    empty->SetActName("nothing_here.act");
    EXPECT_FALSE(empty->OnProcess()) << "no frames: it ends at once";

    // Sixteen actions of five frames each, so that base action 8 and the seven after it all exist
    // in the file.
    dir.Write("data/sprite/body.act", tal::test::MakeAct(std::vector<int>(16, 5), std::vector<float>(16, 4.0f)));
    auto* corpse = Add<CCorpse>();
    corpse->SetActName("body.act");
    corpse->baseAction = 8;
    // The corpse loses one alpha a frame: 255 - 100 = 155. A hundred frames are far more than the
    // action's five, so motion 4 also shows that it stops at the end instead of looping.
    clock.Advance(100 * 24);
    EXPECT_TRUE(corpse->OnProcess());
    EXPECT_EQ(corpse->colorA, 155);
    EXPECT_EQ(corpse->curMotion, 4) << "the last frame";
    EXPECT_GE(corpse->curAction, 8);
    // With the first 100 this makes 255 frames, where alpha reaches 0 and the corpse ends.
    clock.Advance(155 * 24);
    EXPECT_FALSE(corpse->OnProcess());
}

TEST_F(SmallObjectsTest, ASoundSourcePlaysAtItsIntervalWhileThePlayerHearsIt) {
    auto* player = Spawn();
    world.player = player;
    RswSound record;
    record.waveFile = "river.wav";
    record.volume = 0.5f;
    record.width = 4;
    record.height = 2;
    record.range = 60.0f;
    record.cycle = 0.0f;
    auto* source = Add<CSoundMaker>();
    source->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&record));
    // sqrt(4 * 4 + 2 * 2): the record's width and height enter without being halved.
    EXPECT_FLOAT_EQ(source->areaHalfDiagonal, std::sqrt(20.0f));
    // Interval 0: every tick while in range.
    for (int t = 0; t < 3; ++t) {
        clock.Advance(16);
        source->OnProcess();
    }
    EXPECT_EQ(host.waves.size(), 3u);
    // The player on the source's x axis (dx = 0): 0.001 divides, the sample
    // point lies on the area's depth edge.
    player->pos[2] = 10.0f;
    host.waves.clear();
    clock.Advance(16);
    source->OnProcess();
    EXPECT_EQ(host.waves.size(), 1u);
    // Far away: nothing.
    player->pos[0] = 500.0f;
    host.waves.clear();
    clock.Advance(16);
    source->OnProcess();
    EXPECT_TRUE(host.waves.empty());

    // An interval of 2 s, and a source without width never plays.
    player->pos[0] = player->pos[2] = 0.0f;
    record.cycle = 2.0f;
    // Sending the record again gives the same source its new interval. The first tick after it
    // plays at once; the next comes 1000 ms later, short of 2 s, so the count stays at 1.
    source->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&record));
    clock.Advance(1);
    source->OnProcess();
    clock.Advance(1000);
    source->OnProcess();
    EXPECT_EQ(host.waves.size(), 1u);
    record.width = 0;
    auto* mute = Add<CSoundMaker>();
    mute->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&record));
    // Longer than the 2 s interval, so only the zero width can keep this source silent. The one
    // wave still counted is the earlier source's.
    clock.Advance(3000);
    mute->OnProcess();
    EXPECT_EQ(host.waves.size(), 1u);
}

TEST_F(SmallObjectsTest, CopiesTakeTheSourcesLooksAndFade) {
    CPc* pc = SpawnCharacter(30);
    // Set before the copy is built, because the constructor takes the looks from the character as
    // it is then.
    pc->curAction = 17;
    pc->headTop = 5;
    auto* blur = Add<CBlurPC>(*pc);
    EXPECT_EQ(blur->GetLayerSpr(CPc::kBody), pc->GetLayerSpr(CPc::kBody));
    EXPECT_EQ(blur->curAction, 17);
    EXPECT_EQ(blur->headTop, 0) << "no headgear on the copies";
    EXPECT_EQ(blur->gid, 30u);
    // Fifteen steps leave 255 - 240 = 15, so the sixteenth uses up the rest. The fade counts
    // ticks, as no clock is passed.
    EXPECT_EQ(Lifetime(*blur), 16) << "alpha 255 in steps of 16";

    // A size-curve character's after-image is drawn at size curve 45.
    pc->fxFlags = 0x10;
    auto* curved = Add<CBlurPC>(*pc);
    curved->OnProcess();
    EXPECT_EQ(curved->sizeKind, 45);

    auto* hallu = Add<CHalluPC>(*pc);
    EXPECT_EQ(hallu->noPickRecord, 1);
    // Ticks are counted by calls from here on: the next one is 108, the first to fade, and the two
    // after the 793 check are 109 and 110.
    for (int t = 1; t <= 107; ++t) ASSERT_TRUE(hallu->OnProcess());
    EXPECT_EQ(hallu->colorA, 255) << "full alpha through tick 107";
    hallu->OnProcess();
    EXPECT_EQ(hallu->colorA, 255 - 16);
    EXPECT_FALSE(hallu->HasEffect(793));
    hallu->OnProcess();
    hallu->OnProcess();
    EXPECT_TRUE(hallu->HasEffect(793)) << "tick 110";

    // Messages: a tint with a slower fade, an alpha mask and step.
    auto* tinted = Add<CHalluPC2>(*pc);
    tinted->SendMsg(nullptr, 0, 1, 2, 3);
    EXPECT_EQ(tinted->GetColorWord(), 0xB4FF3737u) << "its own tint whatever it is given";
    // The step sits in the alpha byte of a colour word: 0x08 there is 8 a tick, half of the 16
    // seen above.
    EXPECT_EQ(tinted->fadeStep, 0x08000000u);
    // The second parameter becomes the step, moved up into the alpha byte: 2 gives 0x02000000.
    blur->SendMsg(nullptr, 1, 0x0F, 2);
    EXPECT_EQ(blur->fadeStep, 0x02000000u);
    blur->SendMsg(nullptr, 3);
    EXPECT_EQ(blur->motionFrozen, 1);
}

TEST_F(SmallObjectsTest, AUnitOfKind209LeavesAnImageOfItsCaster) {
    CPc* pc = SpawnCharacter(31);
    auto* unit = new CSkill(700);
    world.AddObject(unit);
    world.AddSkill(unit);
    unit->creatorGid = 31;
    SkillUnitEntry entry{700, 31, 209, 5, 6, 1, 0, 1};
    // Counted after the character and the unit are in the world, so the one extra object must be
    // the image.
    const size_t before = world.objects.size();
    unit->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>(&entry));
    ASSERT_EQ(world.objects.size(), before + 1);
    auto* image = dynamic_cast<CHalluPC*>(world.objects.back());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->colorA, 180);
    EXPECT_FLOAT_EQ(image->pos[0], unit->pos[0]);
    EXPECT_EQ(image->GetLayerSpr(CPc::kBody), pc->GetLayerSpr(CPc::kBody));
    // Without its caster nothing is made.
    entry.creatorId = 999;
    // Both the entry and the unit now name 999, which no character here has, so neither can lead
    // to a caster.
    unit->creatorGid = 999;
    unit->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>(&entry));
    EXPECT_EQ(world.objects.size(), before + 1);
}

}  // namespace
