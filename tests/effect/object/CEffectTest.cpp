// The effect base: the per-tick step (owner, cull, cues, Process, age), the
// per-frame draw decision, targets, cues and the lookups of the family.
#include "EffectTestWorld.h"

#include "effect/object/CEffectMgr.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "resource/C3dAttr.h"

#include <algorithm>
#include <limits>

namespace {

using tal::test::EffectWorldTest;
using tal::test::ProbeEffect;

// Gives the tests one probe effect that writes into the same log as the host, so the order of
// sounds, messages, Process and render calls can be read from a single list.
class EffectBase : public EffectWorldTest {
protected:
    void SetUp() override {
        EffectWorldTest::SetUp();
        effect.log = &log;
    }
    void Place(float x, float y, float z) {
        effect.position[0] = x;
        effect.position[1] = y;
        effect.position[2] = z;
    }

    ProbeEffect effect;
};

TEST_F(EffectBase, CuesFireOnTheirFrameBeforeProcessInTheOrderAdded) {
    // Player and effect differ by 4 in x, 3 in y and 5 in z. The sound is still expected at a
    // height of 2.5, so the y difference plays no part.
    MovePlayer(10.0f, -3.0f, 20.0f);
    Place(14.0f, 0.0f, 25.0f);
    effect.AddSoundCue(0, "first.wav", 0, 2.5f);
    effect.AddSoundCue(0, "", 0, 0.0f);           // no name: nothing
    effect.AddSoundCue(1, "named.wav", 0, 0.0f);  // a shake plays no sound
    effect.AddSoundCue(7, "other.wav", 0, 0.0f);  // an unknown type: nothing
    effect.AddSoundCue(0, "second.wav", 1, 0.0f);
    effect.AddSoundCue(0, "third.wav", 1, 0.0f);
    effect.AddSoundCue(0, nullptr, 1, 0.0f);

    // A cue fires when its frame equals frameCount, which rises only at the end of an update: the
    // first call serves frame 0, the second frame 1.
    effect.Update(0);
    effect.Update(0);
    // The shake shows up as message 122 between the sound and Process, although its cue has a
    // name. The unnamed and the unknown cues leave no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"wave first.wav", "msg 122", "e process", "wave second.wav",
                                             "wave third.wav", "e process"}));
    EXPECT_EQ(effect.frameCount, 2);
    // Seven includes the cues without a name and the one of unknown type: adding stores them all,
    // and what to do with them is settled on firing.
    EXPECT_EQ(effect.soundCues.size(), 7u) << "cues stay after firing";
    ASSERT_FALSE(host.played.empty());
    const tal::test::PlayedWave& wave = host.played[0];
    // Relative to the listener, with the cue's value as the height.
    EXPECT_FLOAT_EQ(wave.dx, 4.0f);
    EXPECT_FLOAT_EQ(wave.dy, 2.5f);
    EXPECT_FLOAT_EQ(wave.dz, 5.0f);
    EXPECT_EQ(wave.maxDistance, 250.0f);
    EXPECT_EQ(wave.minDistance, 40.0f);
    EXPECT_EQ(wave.volume, 1.0f);
    ASSERT_EQ(host.MessagesOf(122).size(), 1u);
    EXPECT_EQ(host.messages[0].a, 0);
}

TEST_F(EffectBase, WithoutAPlayerObjectTheListenerStandsWhereTheCullMeasuresFrom) {
    // The centre of entry cell (0, 0), 5 units wide, on a world without a grid.
    world.player = nullptr;
    // The listener is then at 2.5 in x and z, which gives 30 - 2.5 = 27.5 and -40 - 2.5 = -42.5.
    Place(30.0f, 0.0f, -40.0f);
    effect.AddSoundCue(0, "alone.wav", 0, 0.0f);
    effect.Update(0);
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_FLOAT_EQ(host.played[0].dx, 27.5f);
    EXPECT_FLOAT_EQ(host.played[0].dz, -42.5f);
}

TEST_F(EffectBase, AnEffectAt130UnitsOrMoreNeitherPlaysNorProcessesNorAges) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // 900 + 1600 + 14400 is 16900, the square of 130, and the limit itself already counts as far.
    // A NaN position must come out far too, although ordering comparisons with NaN are false.
    const struct {
        float x, y, z;
        bool far;
    } cases[] = {
        {30.0f, 40.0f, 120.0f, true},  // exactly 130 in three dimensions
        {0.0f, 0.0f, 129.99f, false},
        {0.0f, -129.99f, 0.0f, false},
        {130.0f, 0.0f, 0.0f, true},
        {kNaN, 0.0f, 0.0f, true},
        {0.0f, 0.0f, std::numeric_limits<float>::infinity(), true},
    };
    for (const auto& c : cases) {
        ProbeEffect probe;
        probe.AddSoundCue(0, "start.wav", 0, 0.0f);
        probe.position[0] = c.x;
        probe.position[1] = c.y;
        probe.position[2] = c.z;
        host.played.clear();
        EXPECT_EQ(probe.DistanceCull(), c.far) << c.x << " " << c.y << " " << c.z;
        EXPECT_EQ(probe.IsNearPlayer(), !c.far);
        // Update has to reach the same verdict as the direct call and store it in isFar. A far
        // effect stays at frame 0, so its cue is still waiting.
        probe.Update(0);
        EXPECT_EQ(probe.isFar, c.far ? 1 : 0);
        EXPECT_EQ(probe.frameCount, c.far ? 0 : 1);
        EXPECT_EQ(host.played.size(), c.far ? 0u : 1u);
    }
}

TEST_F(EffectBase, AFarEffectFollowsItsOwnerAndStartsWhenThePlayerComesNear) {
    constexpr uint32_t kOwner = 8001;
    CGameActor* owner = AddActor(kOwner, 200.0f, 0.0f, 0.0f);
    effect.SetOwner(kOwner);
    effect.AddSoundCue(0, "late.wav", 0, 0.0f);
    // The owner's position is copied before the distance is measured, so the effect stands at 200
    // and is then found too far from the player to play its cue or to age.
    for (int i = 0; i < 3; ++i) effect.Update(kOwner);
    EXPECT_EQ(effect.position[0], 200.0f) << "the position follows even while far";
    EXPECT_EQ(effect.frameCount, 0);
    EXPECT_TRUE(host.played.empty());

    // The gap shrinks to 210 - 150 = 60. Because the age stood still at 0, the frame 0 cue has not
    // been missed and plays now.
    MovePlayer(150.0f, 0.0f, 0.0f);
    owner->pos[0] = 210.0f;
    effect.Update(kOwner);
    EXPECT_EQ(effect.position[0], 210.0f);
    EXPECT_EQ(effect.frameCount, 1);
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_FLOAT_EQ(host.played[0].dx, 60.0f);

    // Gone: the effect keeps its last position.
    owner->pos[0] = 99.0f;
    // No actor has this id. Had the update gone by the owner stored earlier, x would have become
    // 99.
    effect.Update(kOwner + 1);
    EXPECT_EQ(effect.position[0], 210.0f);
}

TEST_F(EffectBase, DrawnWhenEffectsAreOnOrForcedAndTheOwnerIsNoHiddenCharacter) {
    constexpr uint32_t kFighter = 8101, kBeast = 8102, kNobody = 8199;
    // The two differ in type: hiding a CPc suppresses its effects, while those of an invisible
    // plain actor are still drawn.
    auto* fighter = AddActor<CPc>(kFighter);
    auto* beast = AddActor(kBeast);
    enum Hide { kShown, kInvisible, kNotShown, kOption2, kOption1 };
    // All three ways of hiding are written on each call, so nothing is left over from the case
    // before. Of the option bits, 0x4 hides and 0x2 does not.
    auto hide = [](CGameActor& actor, Hide how) {
        actor.visible = how != kInvisible;
        actor.shown = how != kNotShown;
        actor.optionBits = how == kOption2 ? 0x4u : how == kOption1 ? 0x2u : 0u;
    };
    const struct {
        const char* what;
        bool effectsOn;
        bool forced;
        uint32_t owner;
        Hide hidden;
        bool far;
        bool drawn;
    } cases[] = {
        {"free-standing", true, false, 0, kShown, false, true},
        {"effects off", false, false, 0, kShown, false, false},
        {"effects off, forced", false, true, 0, kShown, false, true},
        {"effects off, forced, far", false, true, 0, kShown, true, false},
        {"far", true, false, 0, kShown, true, false},
        {"shown character", true, false, kFighter, kShown, false, true},
        {"invisible character", true, false, kFighter, kInvisible, false, false},
        {"character not shown", true, false, kFighter, kNotShown, false, false},
        {"character hidden by option bit 2", true, false, kFighter, kOption2, false, false},
        {"character with another option bit", true, false, kFighter, kOption1, false, true},
        {"forced does not show a hidden character's", true, true, kFighter, kInvisible, false, false},
        {"the player's own, hidden", true, false, kSelf, kInvisible, false, true},
        {"hidden monster", true, false, kBeast, kInvisible, false, true},
        {"owner not found", true, false, kNobody, kShown, false, true},
    };
    for (const auto& c : cases) {
        effectSwitch.on = c.effectsOn;
        hide(*fighter, c.hidden);
        hide(*beast, c.hidden);
        hide(*player, c.hidden);
        ProbeEffect probe;
        probe.log = &log;
        probe.forceRender = c.forced ? 1 : 0;
        // Owner and distance flag are set by hand, so the draw decision is tested without an
        // update having run first.
        probe.ownerId = static_cast<int32_t>(c.owner);
        probe.isFar = c.far ? 1 : 0;
        log.clear();
        probe.RenderIfVisible();
        EXPECT_EQ(log == std::vector<std::string>{"e render"}, c.drawn) << c.what;
    }
}

TEST_F(EffectBase, TargetsAndLookupsFindThePlayerActorsAndGroundSkills) {
    constexpr uint32_t kArcher = 8201, kSkillUnit = 8202;
    AddActor(kArcher, 5.0f, -6.0f, 7.0f);
    auto* unit = new CSkill(kSkillUnit);
    unit->SetGid(kSkillUnit);
    unit->pos[0] = 11.0f;
    world.AddObject(unit);
    world.AddSkill(unit);
    MovePlayer(1.0f, 2.0f, 3.0f);

    EXPECT_EQ(FindActor(static_cast<int32_t>(kSelf)), player);
    EXPECT_EQ(FindActor(static_cast<int32_t>(kSkillUnit)), unit);
    EXPECT_EQ(FindActor(0), nullptr) << "0 names no object";
    EXPECT_EQ(FindActor(9999), nullptr);

    effect.SetTarget(kArcher);
    EXPECT_EQ(effect.targetId, static_cast<int32_t>(kArcher));
    EXPECT_EQ(effect.targetPosition[1], -6.0f);
    effect.SetTarget(9999);  // not found: the earlier target stays
    EXPECT_EQ(effect.targetId, static_cast<int32_t>(kArcher));
    EXPECT_EQ(effect.targetPosition[2], 7.0f);
    effect.SetTarget(kSkillUnit);
    EXPECT_EQ(effect.targetPosition[0], 11.0f);

    float at[3];
    GetPlayerPosition(at);
    EXPECT_EQ(at[1], 2.0f);
    // Before the player object exists: the centre of the entry cell, on the ground.
    world.player = nullptr;
    // 40 cells centred on the origin put cell 22 at (22 - 20) * 5 + 2.5 = 12.5 and cell 25 at
    // 27.5. The flat height of -3 makes the ground differ from 0.
    C3dAttr grid;
    grid.width = grid.height = 40;
    grid.cells.assign(40 * 40, AttrCell{{-3.0f, -3.0f, -3.0f, -3.0f}, 0});
    world.attr = &grid;
    GetGameState().m_worldBlock.startX = 22;
    GetGameState().m_worldBlock.startY = 25;
    GetPlayerPosition(at);
    EXPECT_FLOAT_EQ(at[0], 12.5f);
    EXPECT_FLOAT_EQ(at[2], 27.5f);
    EXPECT_FLOAT_EQ(at[1], grid.GetHeight(12.5f, 27.5f));
    // Guards the comparison above, which would also hold if both heights were 0.
    EXPECT_NE(at[1], 0.0f);
    // The grid is a local and the game state is shared, so both are reset: the world must not keep
    // a pointer to a dead grid, and other tests count on entry cell (0, 0).
    world.attr = nullptr;
    GetGameState().m_worldBlock.startX = GetGameState().m_worldBlock.startY = 0;
}

TEST_F(EffectBase, AliveWhileTheOwnerIsThereAndQueuedOnceItIsNot) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    constexpr uint32_t kOwner = 8301;
    CGameActor* owner = AddActor(kOwner);
    // Made with new because the queue takes it over: DestroyInstance deletes it, so the test must
    // not.
    CEffect* plain = new CEffect(-1);
    EXPECT_TRUE(plain->IsAlive()) << "no owner";
    plain->SetOwner(kOwner);
    EXPECT_TRUE(plain->IsOwnerPresent());
    EXPECT_FALSE(plain->DeleteIfFinished());
    world.RemoveObject(owner);
    EXPECT_FALSE(plain->IsAlive());
    EXPECT_TRUE(plain->DeleteIfFinished());
    EXPECT_EQ(CEffectMgr::GetInstance()->QueuedCount(), 1u);
    CEffectMgr::DestroyInstance();  // deletes what is queued

    // This one lives on the stack, so it is only asked and must not be queued. Reaching the
    // lifetime is enough to expire: frame 2 of 2.
    CEffect expiring(-1);
    expiring.lifeTime = 2;
    EXPECT_FALSE(expiring.IsExpired());
    expiring.frameCount = 2;
    EXPECT_TRUE(expiring.IsExpired());
}

TEST_F(EffectBase, RemovingCuesOfATypeKeepsTheOrderOfTheRest) {
    effect.AddSoundCue(0, "a.wav", 0, 0.0f);
    effect.AddSoundCue(1, nullptr, 40, 0.0f);
    effect.AddSoundCue(0, "b.wav", 5, 0.0f);
    effect.AddSoundCue(1, nullptr, 50, 0.0f);
    // Type 1 goes wherever it stands, here second and last, and the two sounds close up in the
    // order they were added.
    effect.RemoveSoundCues(1);
    ASSERT_EQ(effect.soundCues.size(), 2u);
    EXPECT_EQ(effect.soundCues[0].name, "a.wav");
    EXPECT_EQ(effect.soundCues[1].frame, 5);
    effect.RemoveSoundCues(0);
    EXPECT_TRUE(effect.soundCues.empty());
}

TEST(EffectRandom, ASeedRepeatsTheSequenceWithinRandsRange) {
    tal::SeedPrimRand(77);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) first.push_back(tal::PrimRand());
    tal::SeedPrimRand(77);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(tal::PrimRand(), first[size_t(i)]);
    EXPECT_GE(*std::min_element(first.begin(), first.end()), 0);
    EXPECT_LE(*std::max_element(first.begin(), first.end()), 32767);
    // A generator stuck on one value would pass the checks above.
    EXPECT_NE(first[0], first[1]);
}

}  // namespace
