// The extended dispatcher's ids 491..899, checked through what a tick does:
// sounds, the owner's draw requests and colour, camera shakes, messages to
// the owner, and how many primitives the repeated calls launch.
#include "SkillEffectStage.h"

#include "actor/CPc.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace dext_test {

using tal::test::SkillEffectStage;

// An actor that keeps the messages it is sent.
class RecordingActor : public CGameActor {
public:
    // Stores the message number and its first three parameters, dropping the sender and p4, then
    // hands the call on to the base class, so the actor still reacts to the message as usual.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        received.push_back({msg, p1, p2, p3});
        return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    // One tuple per message in order of arrival: msg, p1, p2, p3. A comparison has to use int64_t
    // for all four parts in that order.
    std::vector<std::tuple<int64_t, int64_t, int64_t, int64_t>> received;
};

// Calls the dispatcher directly at a chosen frame, so a row can look at frame 145 without ticking
// through the 144 before it. Lifetime and frame counting belong to OnProcess and play no part
// unless a test calls that instead.
class DispatchExtendedTest : public SkillEffectStage {
protected:
    // One tick of the id's case at that frame.
    bool RunAt(CTalEffect* effect, int frame) {
        // The cases choose their work by this counter, so it has to be set before the call.
        // Nothing here steps it afterwards.
        effect->frameCounter = frame;
        return effect->ProcessExtended();
    }
    // Counts the 122 messages the host has recorded so far in the test. The total keeps growing,
    // so a caller has to compare it before and after a tick.
    int ShakeCount() const { return static_cast<int>(host.MessagesOf(122).size()); }
};

// --- ids without work --------------------------------------------------------

TEST_F(DispatchExtendedTest, IdsWithoutACaseOnlyCountTheirFrames) {
    // 1500 and 1700 lie above the range of this dispatcher and have to behave like the gaps inside
    // it.
    for (int id : {511, 591, 657, 664, 855, 1500, 1700}) {
        SCOPED_TRACE(id);
        CTalEffect* effect = Make(id);
        // A lifetime of 3 keeps the run short: the first two ticks leave the counter at 1 and 2
        // and return true, the third brings it to 3 and returns false. The counter therefore does
        // advance on the tick that ends the effect by age.
        effect->lifeTime = 3;
        owner->fxFlags = 0;
        EXPECT_TRUE(effect->OnProcess());
        EXPECT_TRUE(effect->OnProcess());
        EXPECT_FALSE(effect->OnProcess());
        EXPECT_EQ(effect->frameCounter, 3);
        EXPECT_TRUE(Prims(effect).empty());
        EXPECT_TRUE(host.played.empty());
        EXPECT_EQ(owner->fxFlags, 0u);
    }
}

// --- handler results -----------------------------------------------------------

// Without a keyframe animation the step fails: only the cases that let it
// end the effect do so, in that tick and without counting the frame.
TEST_F(DispatchExtendedTest, AFailedKeyframeStepEndsOnlyTheCasesThatUseItsResult) {
    // The flag says whether the case passes the failed step on as its own result. Rows with false
    // ignore that failure and live on.
    struct Case {
        int id;
        bool endsEffect;
    };
    const Case cases[] = {
        {565, true},  {568, true},  {569, true},  {593, true},  {598, true},  {603, true},
        {608, true},  {609, true},  {717, true},  {491, false}, {507, false}, {612, false},
        {635, false}, {646, false}, {668, false}, {669, false}, {677, false}, {708, false},
        {722, false}, {727, false}, {749, false}, {813, false}, {818, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* effect = Make(c.id, 0);
        // Far more than the one tick made here, so a false result can come from the case but not
        // from old age.
        effect->lifeTime = 100;
        EXPECT_EQ(effect->OnProcess(), !c.endsEffect);
        // Tells the two outcomes apart by the counter as well: a case that fails returns before
        // the step and leaves 0, a case that carries on is counted and leaves 1.
        EXPECT_EQ(effect->frameCounter, c.endsEffect ? 0 : 1);
    }
}

// --- sound cues ------------------------------------------------------------------

TEST_F(DispatchExtendedTest, CuesSoundAtTheirFramesFromTheirPlaces) {
    // An expected sound: the wave name and the position it is played from. A negative dy is an
    // offset from the owner's height of 0, as with 503 at frame 145, which plays at -50.
    struct Wave {
        const char* name;
        float dx, dy, dz;
    };
    struct Case {
        int id;
        int frame;
        // The waves in the order they are played. An empty list demands silence on that frame, and
        // is used mostly for the frame beside a cue, such as 609 at 49 against 50.
        std::vector<Wave> waves;
    };
    // The owner stands at (10, 0, 20), the effect at (50, 0, 60), the
    // player at the origin; a listener cue sounds at the listener.
    const Case cases[] = {
        {565, 0, {{"effect\\h_moonlight_1.wav", 10, 0, 20}}},
        {565, 1, {}},
        {609, 50, {{"caramel_die.wav", 10, 0, 20}}},
        {609, 49, {}},
        {495, 21, {{"effect\\\xba\xb9\xc8\xa3\xb0\xdd.wav", 10, 0, 20}}},  // effect\복호격.wav
        {495, 22, {}},
        {503, 0, {{"effect\\T_\xc4\xb3\xbd\xba\xc6\xc3.wav", 10, 0, 20}}},  // effect\T_캐스팅.wav
        {503, 145, {{"effect\\T_\xbf\xb5\xc8\xa5.wav", 10, -50, 20}}},  // effect\T_영혼.wav
        {769, 5, {{"effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav", 10, 0, 20}}},  // effect\T_날라차기.wav
        {769, 35, {{"effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav", 10, -30, 20}}},  // effect\T_날라차기.wav
        {769, 65, {{"effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav", 10, -50, 20}}},  // effect\T_날라차기.wav
        {769, 66, {}},
        {553, 50, {{"effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav", 10, -45, 20}}},  // effect\T_날라차기.wav
        {505, 0, {{"effect\\priest_suffragium.wav", 50, 0, 60}}},
        {807, 0, {{"effect\\EF_Bash.wav", 10, 0, 20}}},
        {807, 35, {{"effect\\rog_intimidate.wav", 50, 0, 60}}},
        {771, 1, {{"effect\\assasin_enchantpoison.wav", 0, 0, 0}, {"effect\\EF_PoisonAttack.wav", 0, 0, 0}}},
        {776, 45, {{"effect\\\xb5\xa5\xbd\xba\xc6\xe4\xb6\xf3\xb5\xb5.wav", 0, 0, 0}}},  // effect\데스페라도.wav
        {648, 25, {{"effect\\\xc6\xae\xb8\xae\xc7\xc3\xbe\xd7\xbc\xc7.wav", 0, 0, 0}}},  // effect\트리플액션.wav
        {584, 5, {{"effect\\\xc7\xae\xb9\xf6\xbd\xba\xc5\xcd.wav", 10, 0, 20}}},  // effect\풀버스터.wav
        {637, 10, {{"effect\\\xb5\xa5\xbd\xba\xc6\xe4\xb6\xf3\xb5\xb5.wav", 10, 0, 20}}},  // effect\데스페라도.wav
        {676, 10, {{"effect\\EF_DecAgility.wav", 10, 0, 20}}},
        {676, 0, {}},
        {652, 0, {{"effect\\EF_hit2.wav", 10, 0, 20}}},
        {653, 0, {}},
        {727, 1, {{"crimson_r.wav", 10, 0, 20}}},
        {747, 1, {{"lauagnus.wav", 10, 0, 20}}},
        {748, 1, {{"lauagnus.wav", 10, 0, 20}}},
        {749, 1, {}},
        {889, 5, {{"effect\\mon_\xb8\xcd\xb7\xe6\xb0\xfa\xb0\xad.wav", 10, 0, 20}}},  // effect\mon_맹룡과강.wav
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at frame " << c.frame);
        // The host keeps its recordings from row to row, so without this the sounds of earlier
        // rows would be counted in the size check below.
        host.played.clear();
        CTalEffect* effect = Make(c.id);
        // Moves the effect away from the owner, so that the recorded position shows where the cue
        // came from. 807 uses both places: at frame 0 it plays at the owner's 10 and 20, at frame
        // 35 at the effect's 50 and 60.
        effect->pos[0] = 50.0f;
        effect->pos[1] = 0.0f;
        effect->pos[2] = 60.0f;
        RunAt(effect, c.frame);
        // Compares the full number of sounds, so an extra one fails too. It is an ASSERT because
        // the loop below indexes host.played by the size of the expected list.
        ASSERT_EQ(host.played.size(), c.waves.size());
        for (size_t i = 0; i < c.waves.size(); ++i) {
            // Compared by index, so order counts: 771 has to play its enchantpoison wave before
            // its poison attack wave.
            EXPECT_EQ(host.played[i].name, c.waves[i].name);
            EXPECT_FLOAT_EQ(host.played[i].dx, c.waves[i].dx);
            EXPECT_FLOAT_EQ(host.played[i].dy, c.waves[i].dy);
            EXPECT_FLOAT_EQ(host.played[i].dz, c.waves[i].dz);
            // The same range, 250 down to 40, is expected of every cue in the table, wherever it
            // is played from.
            EXPECT_FLOAT_EQ(host.played[i].maxDistance, 250.0f);
            EXPECT_FLOAT_EQ(host.played[i].minDistance, 40.0f);
        }
    }
}

// Tells a case that copies the owner's position on that tick from one that keeps the place it was
// made at, by moving the owner between the two moments.
TEST_F(DispatchExtendedTest, FollowingCasesTrackAMovingOwnerOnTheirFrames) {
    struct Case {
        int id;
        int frame;
        bool follows;
    };
    // Frame 7 of 727 puts the owner at 70 + 7 = 77, and the effect has to stand at 77 too. 565 at
    // frame 1 does not follow and stays at 10.
    const Case cases[] = {
        {727, 7, true}, {745, 30, true}, {749, 2, true}, {723, 9, true}, {503, 60, true},
        // 894's explosion ball and 648's sprite follow the owner on every call of their own.
        {894, 3, true}, {894, 2, true}, {894, 4, true}, {648, 25, true}, {648, 24, true}, {565, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at frame " << c.frame);
        owner->pos[0] = 10.0f;
        // Has to come between the two owner positions: the effect takes its starting place from
        // the owner at 10, and the move afterwards is what a following case has to pick up.
        CTalEffect* effect = Make(c.id);
        owner->pos[0] = 70.0f + c.frame;
        RunAt(effect, c.frame);
        EXPECT_EQ(effect->pos[0], c.follows ? owner->pos[0] : 10.0f);
    }
}

// --- owner draw requests ---------------------------------------------------------

TEST_F(DispatchExtendedTest, OwnerRequestsFollowTheirFrameWindows) {
    // Selects which owner field the row checks: kShrink reads sizeKind, kStep fxTimer, kLevel
    // fxTimer2 and kGhost glowAlpha. With kNone the value column is not read.
    enum Field { kNone, kShrink, kStep, kLevel, kGhost };
    struct Case {
        int id;
        int frame;
        // Compared with the whole of fxFlags, so a stray extra bit fails the row just like a
        // missing one.
        uint32_t flags;  // the request bits of this tick alone
        Field field;
        int value;  // the field's value; 77 is the untouched one
        // A negative red skips the colour check altogether. The 805 rows need that, because their
        // tint is random.
        int red, green, blue;  // the owner's colour; (1, 2, 3) untouched
    };
    // Many rows sit on the two sides of a window's edge: 548 still asks at frame 16 and is silent
    // at 17, while 550 is silent at 30 and starts at 31. A bit can also be set without its
    // parameter being written: 543 gives 20 at frame 20 and 15 at 160, but at 100 it sets 0x4000
    // and leaves the field at 77. For 602 the step runs on from 21 to 22 while the colour changes
    // from white to 250, 50, 50.
    const Case cases[] = {
        {540, 5, 0x10, kShrink, 30, 1, 2, 3},
        {540, 16, 0, kShrink, 77, 1, 2, 3},
        {542, 100, 0x4000, kLevel, 33, 1, 2, 3},
        {542, 151, 0, kLevel, 77, 1, 2, 3},
        {543, 20, 0x4000, kLevel, 20, 1, 2, 3},
        {543, 100, 0x4000, kLevel, 77, 1, 2, 3},
        {543, 160, 0x4000, kLevel, 15, 1, 2, 3},
        {543, 200, 0, kLevel, 77, 1, 2, 3},
        {544, 100, 0x40000, kLevel, 12, 1, 2, 3},
        {544, 300, 0x40000, kLevel, 25, 1, 2, 3},
        {548, 16, 0x40000, kLevel, 48, 1, 2, 3},
        {548, 17, 0, kLevel, 77, 1, 2, 3},
        {549, 4, 0x4000, kLevel, 12, 1, 2, 3},
        {550, 31, 0x2000, kStep, 31, 1, 2, 3},
        {550, 30, 0, kStep, 77, 1, 2, 3},
        {602, 21, 0x2000, kStep, 21, 255, 255, 255},
        {602, 22, 0x2000, kStep, 22, 250, 50, 50},
        {625, 8, 0x4000, kLevel, 20, 1, 2, 3},
        {625, 9, 0, kLevel, 77, 1, 2, 3},
        {626, 12, 0x40000, kLevel, 20, 1, 2, 3},
        {655, 50, 0x80000, kGhost, 50, 1, 2, 3},
        {655, 250, 0x80000, kGhost, 200, 1, 2, 3},
        {656, 10, 0x80000, kGhost, 150, 1, 2, 3},
        {656, 40, 0, kGhost, 77, 1, 2, 3},
        {667, 3, 0x2, kGhost, 24, 1, 2, 3},
        {667, 30, 0x2, kGhost, 200, 1, 2, 3},
        {823, 0, 0x100000, kNone, 0, 1, 2, 3},
        {886, 10, 0x1009, kStep, 10, 0, 0, 255},
        {886, 40, 0x1000, kStep, 40, 1, 2, 3},
        {493, 80, 0x1, kNone, 0, 255, 0, 255},
        {493, 81, 0, kNone, 0, 1, 2, 3},
        {500, 4, 0x9, kNone, 0, 0, 0, 255},
        {500, 5, 0x8, kNone, 0, 255, 255, 255},
        {599, 4, 0, kNone, 0, 1, 2, 3},
        {599, 6, 0x1, kNone, 0, 250, 250, 100},
        {512, 20, 0x8, kNone, 0, 255, 255, 150},
        {512, 101, 0, kNone, 0, 1, 2, 3},
        {720, 10, 0x1, kNone, 0, 205, 205, 0},
        {733, 11, 0, kNone, 0, 1, 2, 3},
        {750, 11, 0, kNone, 0, 155, 155, 255},
        {750, 12, 0x1, kNone, 0, 155, 155, 255},
        {805, 6, 0x1, kNone, 0, -1, -1, -1},
        {805, 7, 0, kNone, 0, -1, -1, -1},
        {812, 6, 0, kNone, 0, 0, 0, 0},
        {812, 7, 0, kNone, 0, 255, 255, 255},
        {832, 4, 0x9, kNone, 0, 5, 5, 255},
        {832, 5, 0, kNone, 0, 255, 255, 255},
        {832, 53, 0, kNone, 0, 1, 2, 3},
        {847, 4, 0x1, kNone, 0, 255, 89, 182},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at frame " << c.frame);
        CTalEffect* effect = Make(c.id);
        // The owner is shared by the rows, so the flags are cleared and the fields put back to 77
        // before each tick. A value left by an earlier row could otherwise pass for this row's
        // own.
        owner->fxFlags = 0;
        owner->sizeKind = 77;
        owner->fxTimer = 77;
        owner->fxTimer2 = 77;
        owner->glowAlpha = 77;
        // A colour that no row asks for, so a case that leaves the tint alone can be told from one
        // that writes white or black.
        owner->SetColor(-1, 1, 2, 3);
        RunAt(effect, c.frame);
        // Checked on its own, since some windows differ in their bits but not in a field. 750
        // keeps the same colour at frames 11 and 12 and gains bit 0x1 at 12.
        EXPECT_EQ(owner->fxFlags, c.flags);
        switch (c.field) {
            case kShrink: EXPECT_EQ(owner->sizeKind, c.value); break;
            case kStep: EXPECT_EQ(owner->fxTimer, c.value); break;
            case kLevel: EXPECT_EQ(owner->fxTimer2, c.value); break;
            case kGhost: EXPECT_EQ(owner->glowAlpha, c.value); break;
            case kNone: break;
        }
        if (c.red >= 0) {
            EXPECT_EQ(std::make_tuple(owner->colorR, owner->colorG, owner->colorB),
                      std::make_tuple(uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)));
        }
    }
}

// Two effects asking for the same pass in one tick: a "set" request writes
// its parameter only when it set the bit; an "or" request always writes.
TEST_F(DispatchExtendedTest, TheFirstSetRequestOfATickKeepsItsParameter) {
    // Two ids with the frame each runs at, and the fxTimer2 value that has to be left once both
    // have run.
    struct Case {
        int first, firstFrame, second, secondFrame;
        int level;
    };
    // The first two rows are the same pair in both orders: 625 asks for 20 and 542 for 50, and
    // whichever runs first decides the result. In the third row 625 leaves 20 and 549 then
    // overwrites it with 30.
    const Case cases[] = {
        {625, 0, 542, 150, 20},  // 542 alone would write 50
        {542, 150, 625, 0, 50},
        {625, 0, 549, 10, 30},  // 549 ors the bit and writes anyway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        owner->fxFlags = 0;
        owner->fxTimer2 = 0;
        // The flags are not cleared between the two calls, which stands for two effects inside one
        // tick. Clearing them here would let the second "set" request write its value as well.
        RunAt(Make(c.first), c.firstFrame);
        RunAt(Make(c.second), c.secondFrame);
        // Both effects use the same bit, so the flags look alike in every row. Just the level
        // shows who wrote last.
        EXPECT_EQ(owner->fxFlags, 0x4000u);
        EXPECT_EQ(owner->fxTimer2, c.level);
    }
}

// Checks the angle after one tick: the step depends on the frame, and for some states of the owner
// there is no turn at all.
TEST_F(DispatchExtendedTest, SpinsTurnTheOwnerByTheirScheduleAndWrapOnce) {
    struct Case {
        int id;
        int frame;
        int ownerState;
        float from, to;
    };
    // 501 turns by 12 at frame 0, by 18 at 16 and by 48 at 41. From 355 a step of 12 gives 367,
    // which wraps to 7. At frame 50, 890 adds nothing but still wraps: 365 becomes 5, while
    // exactly 360 stays 360, so the test is "above", not "at or above". The states differ by id:
    // 775 turns in state 2 but not in state 1, and 890 turns in state 5.
    const Case cases[] = {
        {501, 0, 0, 0.0f, 12.0f},     {501, 16, 0, 0.0f, 18.0f},   {501, 41, 0, 0.0f, 48.0f},
        {501, 41, 1, 0.0f, 0.0f},     {501, 10, 0, 355.0f, 7.0f},  {775, 35, 2, 0.0f, 24.0f},
        {775, 35, 1, 0.0f, 0.0f},     {890, 21, 0, 100.0f, 148.0f}, {890, 40, 5, 100.0f, 112.0f},
        {890, 50, 0, 365.0f, 5.0f},   {890, 50, 0, 360.0f, 360.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at frame " << c.frame << ", state " << c.ownerState);
        owner->state = c.ownerState;
        owner->angle = c.from;
        RunAt(Make(c.id), c.frame);
        EXPECT_FLOAT_EQ(owner->angle, c.to);
    }
}

// The spin of 501 waits for a standing owner, its cue does not.
TEST_F(DispatchExtendedTest, AStillSpinStillPlaysItsCue) {
    owner->state = 1;
    owner->angle = 90.0f;
    RunAt(Make(501), 0);
    EXPECT_FLOAT_EQ(owner->angle, 90.0f);
    // The list of played names is compared as a whole, so a second sound in that tick would fail
    // as well.
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"});
}

// Three fresh bytes modulo 256 per tick, blue drawn first.
TEST_F(DispatchExtendedTest, RandomTintDrawsBlueGreenRedModulo256) {
    for (int seed : {3, 11, 40}) {
        SCOPED_TRACE(seed);
        // The three tint bytes have to be the first draws after the seed. Drawing a random number
        // while the effect is being made, or earlier in its tick, would shift the sequence and
        // break the comparison.
        tal::SeedPrimRand(seed);
        RunAt(Make(805), 7);
        tal::SeedPrimRand(seed);
        // Separate statements fix the order of the draws. Written as arguments of make_tuple they
        // would be evaluated in an unspecified order.
        const int blue = CTalEffect::Rand() % 256;
        const int green = CTalEffect::Rand() % 256;
        const int red = CTalEffect::Rand() % 256;
        EXPECT_EQ(std::make_tuple(int(owner->colorR), int(owner->colorG), int(owner->colorB)),
                  std::make_tuple(red, green, blue));
    }
}

// The lock needs three things at once: a CPc, health state 0x1 and frame 61 or later. Each false
// row of the table takes away one of them.
TEST_F(DispatchExtendedTest, APoisonedPlayerKeepsThePoisonColourFromFrame61) {
    struct Case {
        bool player;
        uint32_t health;
        int frame;
        bool locked;
    };
    const Case cases[] = {
        {true, 0x1, 61, true}, {true, 0x1, 200, true}, {true, 0x1, 60, false},
        {true, 0x2, 61, false}, {false, 0x1, 61, false},
    };
    // Counted up before each use, so every row gets a new actor with its own id and no lock left
    // over from the row before.
    uint32_t gid = 9100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.player ? "player" : "monster") << " at frame " << c.frame);
        CGameActor* target = c.player ? AddActor<CPc>(++gid) : AddActor(++gid);
        target->healthState = c.health;
        target->SetColor(-1, 1, 2, 3);
        CTalEffect* effect = Make(812);
        // Make ties the effect to the stage's own owner, so the row's actor has to be put in its
        // place before the tick.
        effect->owner = target;
        RunAt(effect, c.frame);
        EXPECT_EQ(target->colorLocked, c.locked ? 1 : 0);
        // The colour is checked for locked rows alone. Otherwise the tick may give the target some
        // other tint, which is not the subject here.
        if (c.locked) {
            EXPECT_EQ(std::make_tuple(target->colorR, target->colorG, target->colorB),
                      std::make_tuple(uint8_t(255), uint8_t(128), uint8_t(255)));
        }
    }
}

// --- scene requests --------------------------------------------------------------

TEST_F(DispatchExtendedTest, CameraShakesAtTheirFramesOnly) {
    struct Case {
        int id;
        std::set<int> frames;
    };
    // Holds 0, 5, 10 and so on up to 95. The loop stops short of 100, so a shake of 563 at frame
    // 100 would be reported as an error.
    std::set<int> every5;
    for (int f = 0; f < 100; f += 5) every5.insert(f);
    const Case cases[] = {
        {512, {44}}, {835, {44}}, {537, {5}}, {563, every5}, {666, {0, 35, 70}}, {668, {1}}, {804, {0, 40, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // One effect runs through all the frames in rising order, as it would in play, instead of
        // a new one for each frame.
        CTalEffect* effect = Make(c.id);
        std::set<int> shaken;
        // Runs to 120, beyond the last expected shake at 95, so that late extra shakes show up
        // too.
        for (int f = 0; f <= 120; ++f) {
            const int before = ShakeCount();
            RunAt(effect, f);
            if (ShakeCount() > before) shaken.insert(f);
            // The set records a frame once however many messages it brought, so a double shake
            // within a tick has to be caught here.
            EXPECT_LE(ShakeCount() - before, 1);
        }
        EXPECT_EQ(shaken, c.frames);
    }
    // What the host kept for these messages has to be zero for each of them, over all the ids
    // above.
    for (int64_t p : host.MessagesOf(122)) EXPECT_EQ(p, 0);
}

TEST_F(DispatchExtendedTest, AStopOrderDropsTheOwnersFirstEffectOfId604) {
    // The stage attaches every effect it makes to the owner.
    CTalEffect* first = Make(604);
    // A second effect of the same id shows that one order removes a single effect, the one that
    // was attached first.
    CTalEffect* second = Make(604);
    CTalEffect* stop = Make(605);
    // Off frame 0 the order does nothing: the owner still holds both effects and the stop effect
    // itself, which makes 3.
    RunAt(stop, 1);
    EXPECT_EQ(owner->effects.size(), 3u);
    RunAt(stop, 0);
    ASSERT_EQ(owner->effects.size(), 2u);
    // The second 604 moves up to the front, with the stop effect behind it. Serials identify the
    // effects regardless of their place in the list.
    EXPECT_EQ(owner->effects.front().serial, second->serial);
    // Besides leaving the owner's list, the dropped effect has to give up its own pointer back to
    // the owner.
    EXPECT_EQ(first->owner, nullptr);
}

TEST_F(DispatchExtendedTest, FloatingOnesAreAskedOfTheOwnerInTheirColour) {
    struct Case {
        int id;
        int64_t colour;
    };
    // The colours are unsigned literals widened to 64 bits, so they stay positive. A colour
    // sign-extended from a 32-bit int on its way into the message would not match.
    const Case cases[] = {{652, 0xFFFF0000}, {653, 0xFFFF0000}, {654, 0xFFFF00FF}};
    uint32_t gid = 9200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* target = AddActor<RecordingActor>(++gid);
        CTalEffect* effect = Make(c.id);
        effect->owner = target;
        // Five ticks, frames 0 to 4, have to yield a single message, so a case that asked again on
        // each tick would fail the size check.
        for (int f = 0; f < 5; ++f) RunAt(effect, f);
        ASSERT_EQ(target->received.size(), 1u);
        EXPECT_EQ(target->received[0], std::make_tuple(int64_t(88), int64_t(1), c.colour, int64_t(114)));
    }
}

// --- repeated and indexed calls ----------------------------------------------------

// A case that repeats a call launches that call's primitives as often, in
// the same tick; the single call is made on a twin effect for comparison.
TEST_F(DispatchExtendedTest, RepeatedCallsLaunchTheirPrimitivesThatOften) {
    struct Case {
        int id;
        int frame;
        int times;
        // The single call whose primitives are counted. The lambdas capture nothing, which lets
        // them convert to a plain function pointer.
        void (*once)(CTalEffect&);
    };
    // 899 has to launch six times what one ProcessRingBurst call launches. With times 0, as for
    // 803 at frame 32, the product is 0 and the effect has to stay empty.
    const Case cases[] = {
        {899, 0, 6, [](CTalEffect& e) { e.ProcessRingBurst("effect\\ring_blue.tga", 12); }},
        {800, 0, 3, [](CTalEffect& e) { e.ProcessRingBurst("effect\\ring_red.tga", 3); }},
        {798, 0, 16, [](CTalEffect& e) { e.ProcessWhiteStreaks(2); }},
        {846, 0, 40, [](CTalEffect& e) { e.ProcessWaterSpray(0, 0); }},
        {592, 0, 80, [](CTalEffect& e) { e.ProcessCloudsAndStars(5); }},
        {882, 0, 40, [](CTalEffect& e) { e.ProcessAlphaCenterSphere("effect\\alpha_center.tga", 0, 0); }},
        {889, 0, 20, [](CTalEffect& e) { e.ProcessLensFlares("effect\\alpha_center.tga", 2); }},
        // One of the ten icons belongs to frame 31.
        {803, 31, 1, [](CTalEffect& e) { e.ProcessSkillIcon("", 31, 0); }},
        {803, 32, 0, [](CTalEffect& e) { e.ProcessSkillIcon("", 31, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        tal::SeedPrimRand(1);
        // The twin starts at the row's frame, because a call may launch or not depending on the
        // counter, as the icon with frame 31 does.
        CTalEffect* twin = Make(c.id, c.frame);
        twin->targetPoint = Vector3{40.0f, 0.0f, 40.0f};
        c.once(*twin);
        const size_t once = Prims(twin).size();
        CTalEffect* effect = Make(c.id);
        // The same target as the twin's, so that a call which depends on it meets equal conditions
        // in both runs.
        effect->targetPoint = Vector3{40.0f, 0.0f, 40.0f};
        RunAt(effect, c.frame);
        // Just the numbers are compared. The random sequence runs on from the twin to this effect,
        // so positions and the like may differ.
        EXPECT_EQ(Prims(effect).size(), once * c.times);
    }
}

TEST_F(DispatchExtendedTest, TheMinimalOptionCutsTheFlaresOf889) {
    tal::SeedPrimRand(1);
    CTalEffect* twin = Make(889);
    twin->ProcessLensFlares("effect\\alpha_center.tga", 2);
    const size_t once = Prims(twin).size();
    // Switched on after the twin has been measured, so the count of a single call is taken without
    // the option.
    effectSwitch.minEffect = true;
    CTalEffect* effect = Make(889);
    RunAt(effect, 0);
    // Six calls are left of the twenty that the table above expects of 889 without the option.
    EXPECT_EQ(Prims(effect).size(), once * 6);
}

TEST_F(DispatchExtendedTest, GustsFollowTheLevelWithinItsBounds) {
    struct Case {
        int level;
        int calls;
    };
    // The number of calls equals the level between 0 and 50. Outside that it is held at the nearer
    // end: -3 gives 0 calls, 5000 gives 50.
    const Case cases[] = {{-3, 0}, {0, 0}, {1, 1}, {4, 4}, {50, 50}, {5000, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        tal::SeedPrimRand(1);
        CTalEffect* twin = Make(621);
        // Builds the expected count by hand, with the last argument alternating 0, 1, 0, 1 from
        // call to call.
        for (int i = 0; i < c.calls; ++i) twin->ProcessWindSealGusts("effect\\270\xb9\xd9\xb6\xf7.tga", i % 2);  // effect\270바람.tga
        CTalEffect* effect = Make(621);
        effect->level = c.level;
        RunAt(effect, 0);
        EXPECT_EQ(Prims(effect).size(), Prims(twin).size());
    }
}

// The owner requests hold when the owner is gone (the effect ends at its
// next tick; a case must not reach through the missing owner first).
TEST_F(DispatchExtendedTest, RequestCasesLeaveAMissingOwnerAlone) {
    for (int id : {501, 540, 543, 548, 550, 602, 605, 625, 652, 655, 723, 775, 805, 812, 832, 886, 890, 894}) {
        // Spread over the windows of the different ids, so that their various branches are entered
        // without an owner, and not just frame 0.
        for (int frame : {0, 3, 5, 21, 44, 61}) {
            SCOPED_TRACE(testing::Message() << id << " at frame " << frame);
            CTalEffect* effect = Make(id);
            effect->owner = nullptr;
            // The case itself has to report true even so. Ending the effect for want of an owner
            // is left to the tick.
            EXPECT_TRUE(RunAt(effect, frame));
        }
    }
    // The stage's actor still exists, but the effects no longer point to it, so none of the
    // requests may have reached it.
    EXPECT_EQ(owner->fxFlags, 0u);
}

}  // namespace dext_test
