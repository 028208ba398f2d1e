// The owner coloured and copied: the flicker state, the copy timing by
// lifetime and state, one copy per restart, the half-and-half mix with a
// flash tint, the copy class by job, the bound on live copies, and one
// drawn frame of a running character leaving tinted after-images.
#include "CharacterSprites.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "gamestate/PlayerValues.h"
#include "script/CLuaMgr.h"
#include "actor/CHalluPC.h"
#include "actor/CNpc.h"

#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <tuple>

namespace owner_colour_test {

using tal::test::SkillEffectStage;

// An actor that stays in the world when it ticks (a plain one leaves).
class StayingActor : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

// Gives each test two possible owners, a plain actor and a player character. The handlers under
// test colour the owner and may put copies of it into the world, so results are read from the
// actor's colour fields and from the world's object list.
class OwnerColourTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        // Takes the place of the stage's own owner, because some tests tick the world and the
        // owner must still be there afterwards.
        owner = AddActor<StayingActor>(8102, 10.0f, 0.0f, 20.0f);
        pc = AddActor<CPc>(9001, 5.0f, 0.0f, 5.0f);
        pc->SetJob(1);
    }
    // The colour travels in the effect's position fields, red, green and blue in that order;
    // negative red values select the flicker states. The life matters as well, since it decides
    // how often copies are made.
    CTalEffect* On(int id, CGameActor* who, float r, float g, float b, int life = CTalEffect::kEndless) {
        CTalEffect* e = Make(id, 0);
        e->owner = who;
        e->pos[0] = r;
        e->pos[1] = g;
        e->pos[2] = b;
        e->lifeTime = life;
        return e;
    }
public:
    // Public because the test bodies call it through a reference to this class: C++ lets a derived
    // class reach a protected member only through its own type. The dynamic cast also counts
    // objects of classes derived from T, and the result is a separate list, so callers may remove
    // objects while walking it.
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (CGameObject* object : world.objects)
            if (auto* copy = dynamic_cast<T*>(object)) out.push_back(copy);
        return out;
    }

protected:
    // Both ends are included, and the world is not ticked in between, so copies made during a run
    // neither fade nor leave.
    static void RunFrames(CTalEffect* e, int first, int last, void (CTalEffect::*handler)()) {
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            (e->*handler)();
        }
    }
    CPc* pc = nullptr;
};

// About one frame in 14 white, otherwise pink, and never a copy.
TEST_F(OwnerColourTest, FlickerStateMakesNoCopies) {
    CTalEffect* e = On(166, pc, -1.0f, -1.0f, -1.0f);
    int white = 0;
    // At one in 14, 1400 frames should give about 100 white ones; the bounds of 60 and 150 leave
    // room for chance.
    for (int f = 0; f < 1400; ++f) {
        e->frameCounter = f % 9000;
        e->ProcessBlurTint();
        const bool isWhite = pc->colorG == 250 && pc->colorB == 250;
        const bool isPink = pc->colorG == 200 && pc->colorB == 200;
        EXPECT_TRUE(isWhite || isPink);
        EXPECT_EQ(pc->colorR, 250);
        if (isWhite) ++white;
    }
    EXPECT_GT(white, 60);
    EXPECT_LT(white, 150);
    EXPECT_TRUE(Live<CBlurPC>().empty());
    // With -2 as red the owner still gets the tint, and again no copy is made.
    CTalEffect* still = On(166, pc, -2.0f, 0.0f, 0.0f);
    still->ProcessBlurTint();
    EXPECT_EQ(pc->colorB, 200);
    EXPECT_TRUE(Live<CBlurPC>().empty());
}

struct BlurCase {
    const char* label;
    int lifeTime;
    int state;
    size_t copies;  // over frames 0..9
};

// A life of 30 makes a copy on each frame whatever the state, and a life of 100 makes them only
// while walking, on every fifth frame. The first row runs ten frames but ends with eight copies
// because of the bound on live ones.
TEST_F(OwnerColourTest, AfterImagesByLifetimeAndState) {
    const BlurCase cases[] = {
        {"fast while standing", 30, 0, 8},  // every frame, bounded
        {"standing", 100, 0, 0},
        {"sitting", 100, 11, 0},
        {"walking", 100, 1, 2},  // frames 0 and 5
    };
    for (const BlurCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Copies of the previous row would otherwise be counted again and, for the bounded
        // variant, would take up places.
        for (CBlurPC* copy : Live<CBlurPC>()) world.RemoveObject(copy);
        pc->state = c.state;
        CTalEffect* e = On(166, pc, 100.0f, 150.0f, 200.0f, c.lifeTime);
        RunFrames(e, 0, 9, &CTalEffect::ProcessBlurTint);
        const auto copies = Live<CBlurPC>();
        EXPECT_EQ(copies.size(), c.copies);
        for (const CBlurPC* copy : copies) {
            EXPECT_EQ(copy->colorA, 180);
            EXPECT_EQ(copy->colorG, 150);
        }
        // The owner is tinted in every row, including those where no copy is made.
        EXPECT_EQ(pc->colorB, 200);
    }
}

// The every-frame variants keep at most eight live copies and place new
// ones as old ones fade.
TEST_F(OwnerColourTest, LiveCopiesAreBounded) {
    // The two variants make copies of different classes, so each row brings its own counting
    // function along with its handler.
    struct Case {
        const char* label;
        int id;
        void (CTalEffect::*handler)();
        std::function<size_t(const OwnerColourTest&)> live;
    };
    const Case cases[] = {
        {"after-images", 166, &CTalEffect::ProcessBlurTint, [](const OwnerColourTest& t) { return t.Live<CBlurPC>().size(); }},
        {"doubles", 925, &CTalEffect::ProcessHallu2Tint,
         [](const OwnerColourTest& t) { return t.Live<CHalluPC2>().size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = On(c.id, pc, 100.0f, 150.0f, 200.0f, 30);
        // Forty frames each ask for a copy and nothing fades during the run, so 32 requests must
        // be turned down.
        RunFrames(e, 1, 40, c.handler);
        EXPECT_EQ(c.live(*this), 8u);
        Tick(40);  // the copies fade and go (the effect, 30 frames long, too)
        EXPECT_EQ(c.live(*this), 0u);
        // The first effect has ended during the ticks, so a new one is needed. Three frames giving
        // three copies shows that the bound counts the copies alive now, not those ever made.
        CTalEffect* again = On(c.id, pc, 100.0f, 150.0f, 200.0f, 30);
        RunFrames(again, 1, 3, c.handler);
        EXPECT_EQ(c.live(*this), 3u);
    }
}

TEST_F(OwnerColourTest, HallucinationMakesOneCopyPerRestart) {
    CTalEffect* e = On(824, pc, 90.0f, 90.0f, 250.0f);
    // Almost ten thousand frames pass with a single copy, the one made at the start.
    RunFrames(e, 0, 9997, &CTalEffect::ProcessHalluTint);
    EXPECT_EQ(Live<CHalluPC>().size(), 1u);
    // Run by hand because RunFrames writes the counter before each call: at 9998 the handler puts
    // it back to 0 and makes the next copy at once.
    e->frameCounter = 9998;
    e->ProcessHalluTint();
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(Live<CHalluPC>().size(), 2u);
    EXPECT_EQ(Live<CHalluPC>()[0]->colorA, 180);
    EXPECT_EQ(pc->colorB, 250);
}

// A tint of (250, 120, 120) with the colour (250, 250, 250) gives (250, 185, 185),
// on every frame, not drifting toward the colour; the tint alone is left after.
TEST_F(OwnerColourTest, FlashTintIsMixedHalfAndHalf) {
    struct Case {
        const char* label;
        int id;
        void (CTalEffect::*handler)();
    };
    const Case cases[] = {{"blur", 166, &CTalEffect::ProcessBlurTint},
                          {"hallu", 824, &CTalEffect::ProcessHalluTint},
                          {"hallu2", 925, &CTalEffect::ProcessHallu2Tint},
                          {"hallu npc", 792, &CTalEffect::ProcessHalluNpcTint}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Message 127 puts a status tint on the actor and 128 lifts it. Green and blue then come
        // out as (120 + 250) / 2 = 185, while red stays 250.
        pc->SendMsg(nullptr, 127, 250, 120, 120);
        CTalEffect* e = On(c.id, pc, 250.0f, 250.0f, 250.0f);
        // One frame would not show drift: mixing again from the mixed colour would give 185 and
        // then about 217.
        for (int f = 0; f < 3; ++f) {
            e->frameCounter = f;
            (e->*c.handler)();
            EXPECT_EQ(pc->colorR, 250);
            EXPECT_EQ(pc->colorG, 185);
            EXPECT_EQ(pc->colorB, 185);
        }
        // Let go while the status lasts: its own tint stays, not the mix.
        e->SendMsg(pc, CTalEffect::kMsgDetach);
        EXPECT_EQ(std::make_tuple(int(pc->colorR), int(pc->colorG), int(pc->colorB)), std::make_tuple(250, 120, 120));
        // Lifted so that the next handler starts from an actor without a status.
        pc->SendMsg(nullptr, 128);
    }
    // The tinted copies take the mix at full alpha.
    pc->SendMsg(nullptr, 127, 250, 120, 120);
    On(824, pc, 250.0f, 250.0f, 250.0f)->ProcessHalluTint();
    const auto copies = Live<CHalluPC>();
    ASSERT_FALSE(copies.empty());
    // Earlier rows have left copies of this class in the world, so the newest one, at the end of
    // the list, is read.
    EXPECT_EQ(copies.back()->colorG, 185);
    EXPECT_EQ(copies.back()->colorA, 255);
}

// Two tints overlap: one taken before a status locks the colour, one mixed
// over the lock. Whichever ends first, the status's tint is left while the
// lock lasts, and the colour from before both once the status has gone.
TEST_F(OwnerColourTest, OverlappingTintsEndingInEitherOrderLeaveTheStatusTintOrTheOwnColour) {
    struct Case {
        const char* label;
        bool mixerEndsFirst;
        bool statusLifted;
        std::tuple<int, int, int> expected;
    };
    const Case cases[] = {{"mixer first, status held", true, false, {250, 120, 120}},
                          {"plain first, status held", false, false, {250, 120, 120}},
                          {"mixer first, status gone", true, true, {1, 2, 3}},
                          {"plain first, status gone", false, true, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An own colour unlike either tint, so the test can tell whether it was the one given
        // back. It is set anew for each row.
        pc->SetColor(255, 1, 2, 3);
        CTalEffect* plain = On(166, pc, 90.0f, 90.0f, 90.0f);
        RunFrames(plain, 1, 3, &CTalEffect::ProcessBlurTint);
        // Fatal checks here and after the mixer, since the order of ending means nothing unless
        // both tints were really in place.
        ASSERT_EQ(pc->colorR, 90) << "tinted before the status";
        pc->SendMsg(nullptr, 127, 250, 120, 120);
        CTalEffect* mixer = On(824, pc, 250.0f, 250.0f, 250.0f);
        RunFrames(mixer, 1, 3, &CTalEffect::ProcessHalluTint);
        ASSERT_EQ(pc->colorG, 185) << "the mix over the status";
        // Lifted while both effects still hold the owner, so the colour to return to is no longer
        // the status's.
        if (c.statusLifted) pc->SendMsg(nullptr, 128);
        CTalEffect* first = c.mixerEndsFirst ? mixer : plain;
        CTalEffect* second = c.mixerEndsFirst ? plain : mixer;
        first->SendMsg(pc, CTalEffect::kMsgDetach);
        second->SendMsg(pc, CTalEffect::kMsgDetach);
        EXPECT_EQ(std::make_tuple(int(pc->colorR), int(pc->colorG), int(pc->colorB)), c.expected);
        // Each effect that tints the actor must be counted out again, whichever goes first.
        EXPECT_EQ(pc->tintHolders, 0);
        pc->SendMsg(nullptr, 128);
    }
}

// Without a status tint this handler leaves the owner's colour as it was, though the effect
// carries one; under a status it does write the mix, as the flash test shows. Its copies are
// opaque, at 255, where the other kinds use 180.
TEST_F(OwnerColourTest, UntintedDoublesLeaveTheOwnersColourAlone) {
    pc->SetColor(255, 1, 2, 3);
    CTalEffect* e = On(925, pc, 100.0f, 150.0f, 200.0f);
    RunFrames(e, 0, 9, &CTalEffect::ProcessHallu2Tint);
    EXPECT_EQ(pc->colorR, 1);
    EXPECT_EQ(Live<CHalluPC2>().size(), 2u);
    EXPECT_EQ(Live<CHalluPC2>()[0]->colorA, 255);
}

// A player character gets CHalluPC copies and a monster CHalluNPC ones. At a life of 100 forty
// frames make two copies; at 41 each frame makes one, and the bound of eight does not apply to
// this kind.
TEST_F(OwnerColourTest, NpcHallucinationCopyFollowsTheJob) {
    struct Case {
        const char* label;
        bool playerCharacter;
        int lifeTime;
        size_t pcCopies, npcCopies;  // over frames 0..39
    };
    const Case cases[] = {
        {"player", true, 100, 2, 0},
        {"monster", false, 100, 0, 2},
        {"monster, short effect", false, 41, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (CHalluPC* copy : Live<CHalluPC>()) world.RemoveObject(copy);
        for (CHalluNPC* copy : Live<CHalluNPC>()) world.RemoveObject(copy);
        CGameActor* who = owner;
        // The plain actor becomes a monster by its job number, which is set only on the rows that
        // use it.
        if (c.playerCharacter) who = pc;
        else owner->SetJob(1002);
        CTalEffect* e = On(792, who, 200.0f, 100.0f, 50.0f, c.lifeTime);
        RunFrames(e, 0, 39, &CTalEffect::ProcessHalluNpcTint);
        EXPECT_EQ(Live<CHalluPC>().size(), c.pcCopies);
        EXPECT_EQ(Live<CHalluNPC>().size(), c.npcCopies);
    }
}

TEST_F(OwnerColourTest, OwnersThatAreNoPlayerCharacterGetNoPlayerCopies) {
    const std::pair<int, void (CTalEffect::*)()> cases[] = {{166, &CTalEffect::ProcessBlurTint},
                                                             {824, &CTalEffect::ProcessHalluTint},
                                                             {925, &CTalEffect::ProcessHallu2Tint}};
    // State 1 is the walking state in which a player character would leave copies, so their
    // absence comes from the kind of owner.
    owner->state = 1;
    for (const auto& [id, handler] : cases) {
        CTalEffect* e = On(id, owner, 100.0f, 150.0f, 200.0f);
        RunFrames(e, 0, 10, handler);
        // Effect 925 does not tint an owner without a status, so its colour is not checked.
        if (id != 925) {
            EXPECT_EQ(owner->colorB, 200);
        }
    }
    EXPECT_TRUE(Live<CPcCopy>().empty());
}


// The sample characters and their job script on disk, so that player
// characters and their copies draw.
class OwnerColourFrame : public tal::test::SkillFrameTest {
protected:
    // The steps depend on each other: the files are written first, the script needs a running Lua
    // state, and the job name tables are built only once the script has been run.
    void SetUp() override {
        SkillFrameTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        CGameState& game = GetGameState();
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        ASSERT_EQ(luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
        // The view options are shared by the whole program. They are reset to their defaults so
        // that the picture does not depend on earlier tests, and TearDown puts the saved ones
        // back.
        savedViewOptions = GetActorViewOptions();
        GetActorViewOptions() = ActorViewOptions{};
    }
    void TearDown() override {
        SkillFrameTest::TearDown();
        CResMgr::GetInstance().UnloadAll();
        GetGameState().CloseLuaMgr();
        GetActorViewOptions() = savedViewOptions;
    }
    ActorViewOptions savedViewOptions;
};

TEST_F(OwnerColourFrame, RunningCharacterLeavesTintedAfterImages) {
    auto* runner = new CPc();
    runner->SetGid(9201);
    world.AddObject(runner);
    world.AddActor(runner);
    runner->SetLooks(0, 1, 1, 1, 0, 0, 5, 0, 0, 0, 0);
    runner->SetState(CGameActor::kStand, 1);
    // Set directly after SetState has prepared the standing pose: the handler reads this field,
    // and with a long life a standing owner would leave no copies.
    runner->state = 1;
    CTalEffect* e = Make(166);
    e->owner = runner;
    e->pos[0] = 255.0f;
    e->pos[1] = 90.0f;
    e->pos[2] = 90.0f;
    for (int f = 0; f <= 15; ++f) {
        // The runner moves before the handler runs, 4 units a frame from x = -30 to 30, so each
        // copy is left where the character stood on its own frame.
        runner->pos[0] = -30.0f + 4.0f * static_cast<float>(f);
        e->frameCounter = f;
        e->ProcessBlurTint();
    }
    EXPECT_EQ(runner->colorG, 90);
    EXPECT_TRUE(MatchesGolden(DrawWorld(), "skill_owner_colour", 3, 24));
}

}  // namespace owner_colour_test
