// The player character drawn as a skinned model set: the names of its
// parts, their loading and binding, animations by action group, the turn of
// its heading, its attack and arrow rule, and its passes of drawing.
#include "3dlib/C3dModelRes.h"
#include "3dlib/FakeDisplay.h"
#include "3dlib/GrannyAnimationBank.h"
#include "ActorFixture.h"
#include "GltfWriter.h"
#include "actor/CGrannyPc.h"
#include "script/CLuaMgr.h"
#include "ui/controls/UIPcGage.h"

extern "C" {
#include <lauxlib.h>
}

#include <memory>

namespace {

namespace gm = tal::model;
using tal::test::ActorTest;

// The default look's two characters as the file system names them.
const std::string kLookOnDisk = "\xEA\xB8\xB0\xEB\xB3\xB8";
// The built model names carry this form, while the fixtures write their files under kLookOnDisk.
// The loads below succeed only if the name is converted on its way to the file system.
const std::string kLook = "\xB1\xE2\xBA\xBB";

TEST(GrannyPcModelNames, PartsFollowTheMainName) {
    // The body, lower and leg names swap the hd mark and keep the rest of the main name. The hair
    // differs: it drops the SWM@ prefix and ends in 99 whatever number the main name has.
    const GrannyPcModelNames names = MakeGrannyPcModelNames(CGrannyPc::kMainModel);
    EXPECT_EQ(names.main, "SWM@hd" + kLook + "_3.gr2");
    EXPECT_EQ(names.hair, "hr" + kLook + "_99.gr2");
    EXPECT_EQ(names.body, "SWM@bd" + kLook + "_3.gr2");
    EXPECT_EQ(names.lower, "SWM@pt" + kLook + "_3.gr2");
    EXPECT_EQ(names.legs, "SWM@le" + kLook + "_3.gr2");
    // With no hd mark to replace, the part names come back empty, not as copies of the main name.
    const GrannyPcModelNames plain = MakeGrannyPcModelNames("SWM@xx_3.gr2");
    EXPECT_TRUE(plain.hair.empty());
    EXPECT_TRUE(plain.body.empty());
}

class GrannyPcTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        tal::Register3dResourceTypes();
        const std::vector<uint8_t> model = tal::tools::WriteSampleGlb({});
        for (const char* part : {"SWM@hd", "SWM@bd", "SWM@pt", "SWM@le"})
            dir.Write("data/model/3dmob/" + std::string(part) + kLookOnDisk + "_3.gr2", model);
        dir.Write("data/model/3dmob/hr" + kLookOnDisk + "_99.gr2", model);
        for (const char* slot : {"move", "attack", "dead"})
            dir.Write(std::string("data/model/3dmob_bone/3_") + slot + ".gr2", model);
        // The arrow rule asks a Lua function about the weapon, so the manager has to exist before
        // a character attacks.
        GetGameState().m_luaMgr = std::make_unique<CLuaMgr>();
        GetGameState().m_luaMgr->Init();
        // Only weapon 11 uses arrows here, the one SpawnPc hands out; the arrow test switches to 2
        // for the opposite case. luaL_dostring returns nonzero on an error, so a broken script
        // stops the setup.
        ASSERT_EQ(luaL_dostring(GetGameState().m_luaMgr->GetState(),
                                "function IsItemUsingArrow(w) return w == 11 end"),
                  0);
    }
    void TearDown() override {
        // The characters' world is torn down before the animation bank and the Lua manager, both
        // of which are global and would otherwise last into the next test.
        ActorTest::TearDown();
        GrannyAnimationBank::GetInstance().Release();
        GetGameState().CloseLuaMgr();
    }
    CGrannyPc* SpawnPc() {
        auto* pc = new CGrannyPc;
        world.AddObject(pc);
        world.AddActor(pc);
        pc->SetGid(9001);
        // The second, third and fourth arguments are the sex, the head style and the weapon, read
        // back by the first test as 1, 2 and 11.
        pc->SetLooks(0, 1, 2, 11, 0, 0, 0, 0, 0, 0, 0);
        return pc;
    }
};

TEST_F(GrannyPcTest, TheLooksLoadTheModelSetOnTheMainSkeleton) {
    CGrannyPc* pc = SpawnPc();
    ASSERT_NE(pc->mainModel, nullptr);
    ASSERT_NE(pc->instance, nullptr);
    // A slot may be null when its file is absent, as the draw test shows for the hair in slot 1.
    // Here SetUp wrote a file for each part, so slots 1 to 4 must be filled.
    for (int part = 1; part <= 4; ++part) EXPECT_NE(pc->parts[static_cast<size_t>(part)], nullptr) << part;
    EXPECT_TRUE(pc->hairFollows) << "the main model has a hair pivot";
    EXPECT_EQ(pc->weaponId, 11);
    EXPECT_EQ(pc->headStyle, 2);
    EXPECT_EQ(pc->sex, 1);
    // Reloading the looks keeps one set.
    pc->SendMsg(nullptr, 105);
    EXPECT_NE(pc->mainModel, nullptr);
}

TEST_F(GrannyPcTest, TheGaugeFollowsTheFeetUntilMessage35) {
    CGrannyPc* pc = SpawnPc();
    pc->screenX = 200;
    pc->screenY = 100;
    pc->screenScale = 1.0f;
    pc->SendMsg(nullptr, 34, 40, 100);
    ASSERT_NE(pc->pcGaugeWnd, nullptr);
    // The gauge sits 30 to the left of screenX: 200 - 30 = 170 here, and 300 - 30 = 270 once
    // OnProcess has carried the new position over.
    EXPECT_EQ(pc->pcGaugeWnd->x, 170);
    pc->screenX = 300;
    pc->screenY = 50;
    pc->OnProcess();
    EXPECT_EQ(pc->pcGaugeWnd->x, 270);
    EXPECT_EQ(pc->pcGaugeWnd->y, 62) << "12 rows of a 480-row screen below the feet";
    pc->SendMsg(nullptr, 35);
    // The pointer has to be cleared along with the window, or the repeated message below would act
    // on a window that is gone.
    EXPECT_EQ(pc->pcGaugeWnd, nullptr);
    pc->SendMsg(nullptr, 35);  // no gauge: nothing
}

TEST_F(GrannyPcTest, EveryAppearFormReadsTheOlderLayout) {
    for (int msg : {3, 4, 121, 124}) {
        CGrannyPc* pc = SpawnPc();
        StandRecord r;
        auto& w = r.words;
        w[0] = 9001;
        w[1] = 0;
        w[2] = 1;
        w[3] = w[4] = 10;
        w[9] = 2;
        w[10] = 11;
        w[18] = 4;  // the shield word of the older layout
        w[19] = 7;
        w[13] = 2;
        w[28] = 99;  // a robe of the newer layout: not read
        w[30] = 55;  // a costume of the newer layout: not read
        // The record travels as a pointer cast to an integer and lives on this stack, so the
        // receiver has to take what it needs before SendMsg returns.
        pc->SendMsg(nullptr, msg, reinterpret_cast<intptr_t>(&r), 0);
        EXPECT_EQ(pc->weaponId, 11) << msg;
        EXPECT_EQ(pc->shieldId, 4) << msg;
        EXPECT_EQ(pc->headTop, 7) << msg;
        EXPECT_EQ(pc->state, CGameActor::kSit) << msg;
        pc->SendMsg(nullptr, 100, 2);
        EXPECT_EQ(pc->curMotion, 2) << "the motion of a sitting character";
        // The next round spawns another character with the same id, so this one leaves the actor
        // list first.
        world.RemoveActorByAID(9001);
    }
    CGrannyPc* walker = SpawnPc();
    WalkRecord r;
    auto& w = r.words;
    // The walk record has its own layout: the weapon is word 12 instead of 10, the shield 19
    // instead of 18, and word 10 now holds the move speed.
    w[0] = 9001;
    w[2] = 1;
    w[4] = w[5] = w[8] = w[9] = 10;
    w[10] = 150;
    w[12] = 11;
    w[19] = 4;
    walker->SendMsg(nullptr, 122, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(walker->weaponId, 11);
    EXPECT_EQ(walker->shieldId, 4);
    EXPECT_EQ(walker->moveSpeed, 150);
    // The arguments land crosswise: the first goes to param114B and the second to param114A.
    walker->SendMsg(nullptr, 114, 3, 8);
    EXPECT_EQ(walker->param114B, 3);
    EXPECT_EQ(walker->param114A, 8);
    walker->SendMsg(nullptr, 6, 0);  // no record: nothing
}

TEST_F(GrannyPcTest, ActionGroupsChooseAnimationsAndSittingAlwaysLoops) {
    CGrannyPc* pc = SpawnPc();
    // Group 16 gives 6 here, where GrannyAnimationOfGroup gives 0. The state takes the same number
    // as the animation, even for groups that have no animation file.
    const struct {
        int group, index;
    } cases[] = {{8, 1}, {16, 6}, {24, 5}, {32, 11}, {40, 12}, {48, 4}, {64, 3}, {80, 2}, {88, 2}, {0, 0}};
    for (const auto& c : cases) {
        pc->SetAction(c.group, 0, 1);
        EXPECT_EQ(pc->animIndex, c.index) << c.group;
        EXPECT_EQ(pc->state, c.index) << c.group;
    }
    pc->SetAction(80, 0, 1);
    ASSERT_NE(pc->controls[2], nullptr);
    EXPECT_EQ(pc->controls[2]->loopCount, 1);
    EXPECT_EQ(gm::GetControlCount(*pc->instance), 1u) << "the others are freed";
}

// The attack is done once its animation has less than 0.1 s to play.
TEST_F(GrannyPcTest, AnAttackEndsWithItsAnimation) {
    CGrannyPc* pc = SpawnPc();
    pc->SetAction(80, 0, 1);
    ASSERT_NE(pc->controls[2], nullptr);
    // The attack lasts 2 s. At 1.85 there is 0.15 s left, too much to count as done; at 1.95 only
    // 0.05 s is left.
    const struct {
        float clock;
        uint8_t done;
    } cases[] = {{0.0f, 0}, {1.85f, 0}, {1.95f, 1}};
    for (const auto& c : cases) {
        pc->instance->clock = c.clock;
        pc->ProcessMotion();
        EXPECT_EQ(pc->motionDone, c.done) << c.clock;
    }
    // In state 1 the flag reads 1 although the clock is back at 0, a position where the attack
    // gave 0.
    pc->state = 1;
    pc->instance->clock = 0.0f;
    pc->ProcessMotion();
    EXPECT_EQ(pc->motionDone, 1);
}

// The heading turns 16 degrees a tick toward 180 - angle, the short way.
TEST_F(GrannyPcTest, TheHeadingTurnsBySixteenDegreesATick) {
    CGrannyPc* pc = SpawnPc();
    pc->angle = 0.0f;
    pc->OnProcess();
    EXPECT_FLOAT_EQ(pc->modelAngle, 180.0f);
    pc->angle = 90.0f;  // toward 90: 90 below
    pc->OnProcess();
    EXPECT_FLOAT_EQ(pc->modelAngle, 164.0f);
    // Four more steps lead from 164 to 100. The gap to 90 is then 10, less than one step, so the
    // remaining ticks change nothing; a further step would overshoot.
    for (int i = 0; i < 10; ++i) pc->OnProcess();
    EXPECT_NEAR(pc->modelAngle, 100.0f, 1e-3f) << "stops within 16 degrees";
    pc->angle = 200.0f;  // toward 340: the short way up through 360
    pc->modelAngle = 10.0f;
    pc->OnProcess();
    // 10 - 340 = -330 is the same as 30, under half a circle, so the heading goes down: 10 - 16 =
    // -6, which wraps to 354.
    EXPECT_FLOAT_EQ(pc->modelAngle, 354.0f);
}

TEST_F(GrannyPcTest, AnAttackWithABowWeaponLaunchesAnArrowEveryTime) {
    CGrannyPc* pc = SpawnPc();
    pc->targetGid = 4242;
    pc->SetState(CGameActor::kAttack, 0);
    ASSERT_EQ(host.arrows.size(), 1u);
    EXPECT_EQ(host.arrows[0].first, 4242u);
    EXPECT_EQ(pc->state, CGameActor::kAttack);
    // Standing in between makes the next attack a new change of state, and that change is what
    // launches the arrow.
    pc->SetState(CGameActor::kStand, 0);
    pc->SetState(CGameActor::kAttack, 0);
    EXPECT_EQ(host.arrows.size(), 2u) << "no skip flag";
    pc->weaponId = 2;
    pc->SetState(CGameActor::kStand, 0);
    pc->SetState(CGameActor::kAttack, 0);
    EXPECT_EQ(host.arrows.size(), 2u);
    // A dead character ignores every new state.
    pc->SetState(CGameActor::kDead, 0);
    pc->SetState(CGameActor::kWalk, 0);
    EXPECT_EQ(pc->state, CGameActor::kDead);
}

// One drawn frame in three poses and skins the set; the two others queue
// the same faces again.
class GrannyPcDrawTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        tal::Register3dResourceTypes();
        const std::vector<uint8_t> model = tal::tools::WriteSampleGlb({});
        dir.Write("data/model/3dmob/SWM@hd" + kLookOnDisk + "_3.gr2", model);
    }
    void TearDown() override {
        // The character is a local of the test and is already destroyed, so the lists are emptied
        // here and not drawn again.
        renderer->ClearRenderLists();
        CResMgr::GetInstance().UnloadAll();
        GrannyAnimationBank::GetInstance().Release();
        FakeRendererTest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(GrannyPcDrawTest, APassInThreeSkinsTheOthersRequeue) {
    CGrannyPc pc;
    pc.SetLooks(0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(pc.mainModel, nullptr);
    EXPECT_EQ(pc.parts[1], nullptr) << "no hair file here";
    Matrix view;
    view.MakeTranslation(0, 0, 50.0f);
    const auto& queued = renderer->FaceList(CRenderer::ChooseList(0, 1));
    std::vector<size_t> counts;
    std::vector<int> passes;
    for (int frame = 0; frame < 4; ++frame) {
        renderer->ClearRenderLists();
        // Read before Render, which moves the pass on: 0, 1, 2 and back to 0.
        passes.push_back(pc.pass);
        pc.Render(view);
        counts.push_back(queued.size());
    }
    EXPECT_EQ(passes, (std::vector<int>{0, 1, 2, 0}));
    // Only the main model has a file here and one of its meshes is textured, so each pass queues
    // one face list. A count of 0 in the second or third frame would make the character flicker.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 1}));
    EXPECT_FALSE(pc.shadowPoints.empty()) << "the full pass collects the shadow's points";
    size_t marked = 0;
    // The shift keeps the top eight bits, so a texel counts when those are not zero, whatever its
    // lower bits hold.
    for (uint32_t texel : pc.shadowImage)
        if (texel >> 24) ++marked;
    EXPECT_GT(marked, 0u);
}

}  // namespace
