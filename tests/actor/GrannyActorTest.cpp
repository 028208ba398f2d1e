// Actors drawn as skinned models: animations chosen by action group, the
// heading turning toward the facing, fast attacks falling back to idle, the
// corpse's fade and life, and the actor and its corpse drawn headless.
#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/FakeDisplay.h"
#include "3dlib/GrannyAnimationBank.h"
#include "ActorFixture.h"
#include "GltfWriter.h"
#include "actor/C3dGrannyGameActor.h"
#include "actor/CGrannyCorpse3d.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFrame.h"
#include "support/ImageWriters.h"
#include "world/MapWeather.h"

#include <cmath>

namespace {

namespace gm = tal::model;
using tal::test::ActorTest;

// Drives skinned actors, their corpses and the guild flag with a generated model, and reads their
// fields after each tick or draw. The fixtures write the model and animation files into a
// temporary directory, put actors into a world, and release the shared animation bank at the end.
// SetAction picks an animation and its control; ProcessMotion and Render then move the animation
// clock. A manual clock feeds the motion tests, so the expected positions are exact numbers. The
// last test compares a drawn frame with a stored picture.
constexpr const char* kModel = "npc_7.gr2";

// A skinned model of bone set 7 with its walk, attack and death animations
// (each two seconds long).
void WriteSkinnedModel(tal::test::TempDir& dir, float scale) {
    tal::tools::GltfSample sample;
    sample.scale = scale;
    // One buffer serves as the model and as each animation file. The 7 in the animation names has
    // to match the 7 in npc_7.gr2, or the actor finds no animations.
    const std::vector<uint8_t> bytes = tal::tools::WriteSampleGlb(sample);
    dir.Write("data/model/3dmob/npc_7.gr2", bytes);
    for (const char* slot : {"move", "attack", "dead"})
        dir.Write(std::string("data/model/3dmob_bone/7_") + slot + ".gr2", bytes);
}

class GrannyActorTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        tal::Register3dResourceTypes();
        WriteSkinnedModel(dir, 1.0f);
    }
    void TearDown() override {
        ActorTest::TearDown();
        // The bank is a singleton, so what it holds would carry over into the next test. It is
        // released after the base teardown.
        GrannyAnimationBank::GetInstance().Release();
    }
    // Puts the actor in both of the world's lists, then sets the job, which decides renderKind:
    // the tests expect 1 for job 1181 and 2 for job 722. The tests never delete the returned
    // pointer; they leave it with the world.
    C3dGrannyGameActor* SpawnModel(const std::string& name = kModel, int job = 1500) {
        auto* actor = new C3dGrannyGameActor(name);
        world.AddObject(actor);
        world.AddActor(actor);
        actor->SetGid(7001);
        actor->SetJobAndSex(job, 0, 0);
        return actor;
    }
};

TEST_F(GrannyActorTest, ActionGroupsChooseTheAnimation) {
    // Groups go in steps of eight. 80 and 88 share animation 2, while 16 and 96 end in 0 just as
    // group 0 does.
    const struct {
        int group, animation;
    } cases[] = {{0, 0}, {8, 1}, {16, 0}, {24, 5}, {32, 11}, {40, 12}, {48, 4}, {64, 3}, {80, 2}, {88, 2}, {96, 0}};
    for (const auto& c : cases) EXPECT_EQ(GrannyAnimationOfGroup(c.group), c.animation) << c.group;

    C3dGrannyGameActor* actor = SpawnModel();
    ASSERT_NE(actor->modelRes, nullptr);
    ASSERT_NE(actor->modelInstance, nullptr);
    actor->SetAction(80, 0, 1);
    EXPECT_EQ(actor->state, 2);
    EXPECT_EQ(actor->animIndex, 2);
    ASSERT_NE(actor->animControls[2], nullptr);
    EXPECT_EQ(actor->animControls[2]->loopCount, 1) << "motion type 1 plays once";
    actor->SetAction(8, 0, 0);
    EXPECT_EQ(actor->animControls[2], nullptr) << "every other control is freed";
    ASSERT_NE(actor->animControls[1], nullptr);
    EXPECT_EQ(actor->animControls[1]->loopCount, 0) << "loops";
    // Asks the instance itself, so a control cleared from the array but still attached to the
    // model would show up as a second one.
    EXPECT_EQ(gm::GetControlCount(*actor->modelInstance), 1u);
    // No file for the pick-up animation: no control, the bind pose stays.
    actor->SetAction(24, 0, 0);
    // A null slot is a normal result of SetAction, so code that reads animControls has to test the
    // pointer first.
    EXPECT_EQ(actor->animControls[5], nullptr);
}

// The model turns 6 degrees a tick toward 180 - angle, the short way, and
// stops within 12 degrees.
TEST_F(GrannyActorTest, TheHeadingTurnsBySixDegreesATick) {
    C3dGrannyGameActor* actor = SpawnModel();
    actor->angle = 30.0f;
    actor->OnProcess();
    EXPECT_FLOAT_EQ(actor->modelAngle, 150.0f) << "the first tick takes the facing at once";

    // The target stays 180 - 30 = 150. Each tick takes off 6 until the gap is no more than 12:
    // after 13 ticks the heading is 240 - 78 = 162, exactly 12 away, and the last two ticks leave
    // it there.
    actor->modelAngle = 240.0f;  // c = 90
    std::vector<float> seen;
    for (int tick = 0; tick < 15; ++tick) {
        actor->OnProcess();
        seen.push_back(actor->modelAngle);
    }
    EXPECT_FLOAT_EQ(seen[0], 234.0f);
    EXPECT_FLOAT_EQ(seen[12], 240.0f - 13 * 6.0f);
    EXPECT_FLOAT_EQ(seen[14], seen[12]) << "then it stays";

    // c is the heading minus the target, brought into 0 to 360. 100 - 150 = -50 becomes 310, more
    // than half a circle, so the heading rises to 106; with c = 90 above it fell.
    EXPECT_FLOAT_EQ(TurnGrannyHeading(100.0f, 30.0f), 106.0f) << "c = 310 turns up";
    EXPECT_FLOAT_EQ(TurnGrannyHeading(400.0f, 30.0f), 46.0f) << "above 360 wraps first (40, c = 250)";
    EXPECT_FLOAT_EQ(TurnGrannyHeading(160.0f, 30.0f), 160.0f) << "within 12 degrees";
}

// With the attack-speed word at 0.5 the ticks run the attack at twice the
// speed; once it has played it falls back to animation 0 and the word to 1.
TEST_F(GrannyActorTest, AFastAttackPlaysOutInTheTicksAndFallsBackToIdle) {
    C3dGrannyGameActor* actor = SpawnModel();
    actor->SetAction(80, 0, 1);
    actor->speedFactor = 0.5f;
    // Starts the measured time here, so the first ProcessMotion counts just the 250 ms that
    // follow. At normal speed 250 ms moves the clock by 0.5, as the frame test shows; the word 0.5
    // doubles that to 1.0.
    actor->clock.lastMs = clock.Now();
    clock.Advance(250);
    actor->ProcessMotion();
    EXPECT_FLOAT_EQ(actor->clock.animClock, 1.0f);
    EXPECT_EQ(actor->motionDone, 0);
    EXPECT_EQ(actor->animIndex, 2);
    clock.Advance(250);
    // The second 250 ms brings the clock to 2.0, the full length of the attack, which triggers the
    // fall back to idle.
    actor->ProcessMotion();
    EXPECT_EQ(actor->animIndex, 0);
    EXPECT_FLOAT_EQ(actor->speedFactor, 1.0f);
    EXPECT_EQ(actor->animControls[2], nullptr) << "the played-out control is gone, not kept";

    // At normal speed the ticks leave the clock to the drawn frames.
    actor->SetAction(80, 0, 1);
    actor->clock.lastMs = clock.Now();
    clock.Advance(250);
    actor->ProcessMotion();
    EXPECT_FLOAT_EQ(actor->clock.animClock, 0.0f);
}

TEST_F(GrannyActorTest, ACorpseFadesFromTick356AndGoesAfterTick600) {
    C3dGrannyGameActor* actor = SpawnModel();
    actor->pos[0] = 12.0f;
    actor->pos[2] = -4.0f;
    actor->modelAngle = 75.0f;
    // MakeCorpse adds an object and leaves the actor in the list, so the count grows by one and
    // the corpse is the last entry.
    const size_t before = world.objects.size();
    actor->MakeCorpse();
    ASSERT_EQ(world.objects.size(), before + 1);
    auto* corpse = dynamic_cast<CGrannyCorpse3d*>(world.objects.back());
    ASSERT_NE(corpse, nullptr);
    EXPECT_FLOAT_EQ(corpse->pos[0], 12.0f);
    EXPECT_FLOAT_EQ(corpse->modelAngle, 75.0f);
    ASSERT_NE(corpse->animControl, nullptr) << "the death animation";
    EXPECT_EQ(corpse->animControl->loopCount, 1);

    const struct {
        // From age 356 the alpha is 600 - age: 244 at 356, 100 at 500, 0 at 600. At 355 it is
        // still 255, so the fade begins with a drop of 11. The corpse outlives its last visible
        // tick by one call: 601 is the first age that returns false.
        int32_t age;
        uint8_t alpha;
        bool lives;
    } cases[] = {{0, 255, true}, {355, 255, true}, {356, 244, true}, {500, 100, true}, {600, 0, true}, {601, 0, false}};
    for (const auto& c : cases) {
        corpse->age = c.age;
        // Set back for each case, so that 255 at ages 0 and 355 means no fade has begun and not a
        // value left by an earlier case.
        corpse->alpha = 255;
        EXPECT_EQ(corpse->OnProcess(), c.lives) << c.age;
        if (c.age <= 600) {
            EXPECT_EQ(corpse->alpha, c.alpha) << c.age;
        }
        EXPECT_EQ(corpse->age, c.age + 1);
    }
}

TEST_F(GrannyActorTest, AModelThatDoesNotLoadLeavesAnActorWithoutOne) {
    C3dGrannyGameActor* actor = SpawnModel("missing_3.gr2", 1181);
    EXPECT_EQ(actor->modelRes, nullptr);
    EXPECT_EQ(actor->renderKind, 1);
    // The animation index follows from the group alone, so it changes even with no model to play
    // it. The ticks and Render below must cope with the null model.
    actor->SetAction(80, 0, 1);
    EXPECT_EQ(actor->animIndex, 2);
    actor->ProcessMotion();
    actor->Render(Matrix{});
    EXPECT_TRUE(actor->OnProcess());
    CGrannyCorpse3d corpse("missing_3.gr2");
    corpse.Render(Matrix{});
    EXPECT_EQ(corpse.animControl, nullptr);
    EXPECT_EQ(SpawnModel(kModel, 722)->renderKind, 2);
}

// Job 722 is a flag: mesh 1 shows the actor's guild emblem, fetched each
// frame and kept in one 24 x 24 texture.
class GrannyEmblemTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        tal::Register3dResourceTypes();
        WriteSkinnedModel(dir, 1.0f);
        dir.Write("data/texture/emblem31.bmp", tal::test::WriteBmp24(24, 24, std::vector<uint32_t>(576, 0xFF20C040u)));
    }
    void TearDown() override {
        // Goes from user to used: actors first, then queued faces, textures, models and
        // animations. The base teardown comes last because ClearRenderLists still needs the
        // renderer.
        world.ClearObjects();
        renderer->ClearRenderLists();
        CTexMgr::GetInstance().UnloadAll();
        CResMgr::GetInstance().UnloadAll();
        GrannyAnimationBank::GetInstance().Release();
        FakeRendererTest::TearDown();
    }
    tal::test::TempDir dir{true};
    CWorld world;
    tal::test::FakeWorldHost host{&world};
};

TEST_F(GrannyEmblemTest, TheFlagWearsTheGuildEmblemOnMeshOne) {
    auto* flag = new C3dGrannyGameActor(kModel);
    world.AddObject(flag);
    flag->SetJobAndSex(722, 0, 0);
    ASSERT_EQ(flag->renderKind, 2);
    Matrix view;
    view.MakeTranslation(0, 0, 50.0f);
    // A reference to the renderer's own list, so its size follows each Render and each
    // ClearRenderLists below.
    const auto& queued = renderer->FaceList(CRenderer::ChooseList(0, 1));

    flag->Render(view);
    EXPECT_EQ(flag->emblemTexture, nullptr) << "no emblem id: no emblem";
    // Mesh 0 alone is queued: mesh 1 has no texture of its own and is skipped until an emblem
    // supplies one.
    EXPECT_EQ(queued.size(), 1u);

    flag->SetEmblemId(31);
    renderer->ClearRenderLists();
    flag->Render(view);
    ASSERT_NE(flag->emblemTexture, nullptr);
    CTexture* kept = flag->emblemTexture;
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1]->texture, kept);
    EXPECT_EQ(queued[1]->vertices[0].diffuse & 0xFF000000u, 0xFF000000u);
    renderer->ClearRenderLists();
    flag->Render(view);
    EXPECT_EQ(flag->emblemTexture, kept) << "refreshed, not made again";
}

// The actor on the right in its attack, and a corpse in its death
// animation on the left, drawn as the camera draws them.
class GrannyActorFrameTest : public tal::test::HeadlessFrameTest {
protected:
    GrannyActorFrameTest() : HeadlessFrameTest(240, 180) {}
    void SetUp() override {
        HeadlessFrameTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so this one has to
        // stop by itself before it uses the renderer.
        if (HasFatalFailure()) return;
        tal::Register3dResourceTypes();
        WriteSkinnedModel(dir, 10.0f);
        GetMapWeather() = MapWeather{};
    }
    void TearDown() override {
        world.ClearObjects();
        CResMgr::GetInstance().UnloadAll();
        GrannyAnimationBank::GetInstance().Release();
        HeadlessFrameTest::TearDown();
    }

    tal::test::ManualMillisecondClock clock{10000};
    tal::test::TempDir dir{true};
    CWorld world;
    tal::test::FakeWorldHost host{&world};
};

TEST_F(GrannyActorFrameTest, ActorAndCorpseDrawAsTheGolden) {
    auto* actor = new C3dGrannyGameActor(kModel);
    world.AddObject(actor);
    actor->SetGid(7002);
    actor->SetJobAndSex(1500, 0, 0);
    actor->pos[0] = 14.0f;
    actor->angle = 160.0f;
    // The first tick takes the heading 180 - 160 = 20 at once, so the actor is drawn already
    // turned.
    actor->OnProcess();
    actor->SetAction(80, 0, 1);
    auto* corpse = new CGrannyCorpse3d(kModel);
    world.AddObject(corpse);
    corpse->pos[0] = -12.0f;
    corpse->modelAngle = 30.0f;

    Matrix view;
    view.LookAt({0.0f, -40.0f, -150.0f}, {0.0f, -10.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    renderer->backgroundColour = 0xFF405060;
    tal::test::RgbImage frame;
    corpse->clock.animClock = 0.75f;
    // The first Render adds nothing to either clock; it gives the second a time to measure from.
    // The 250 ms between them then add 0.5 to both, taking the actor from 0 to 0.5 and the corpse
    // from 0.75 to 1.25.
    for (int drawn = 0; drawn < 2; ++drawn) {
        // The second frame a quarter second later: the attacking arm half
        // raised, the corpse's further on.
        if (drawn == 1) clock.Advance(250);
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        actor->Render(view);
        corpse->Render(view);
        ASSERT_TRUE(renderer->DrawScene());
        frame = ReadBack();
        EXPECT_EQ(renderer->Flip(false), 0);
    }
    EXPECT_FLOAT_EQ(actor->clock.animClock, 0.5f);
    EXPECT_FLOAT_EQ(corpse->clock.animClock, 1.25f);
    EXPECT_EQ(actor->animIndex, 2);
    EXPECT_EQ(display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "granny_actor_frame", 3, 24));
}

}  // namespace
