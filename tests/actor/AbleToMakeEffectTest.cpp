// Effect owners: launching attached effects and the effect-list messages.
#include "ActorFixture.h"
#include "actor/CAbleToMakeEffect.h"

namespace {

using tal::test::ActorTest;
using tal::test::RecordingEffect;

// Drives the effect list of an actor in the fixture's world, with recording doubles standing in
// for real effects, so the tests can read what was launched, what each effect was told and what
// the owner still holds. Launches go through LaunchEffect or the actor helpers, and changes to the
// list through SendMsg. Effects made directly appear in effects.made in launch order, which is
// what Made indexes; work for the manager appears in managerLaunches and stops as pairs of owner
// gid and effect id.
class EffectOwnerTest : public ActorTest {
protected:
    RecordingEffect* Made(size_t i) { return effects.made.at(i); }
};

TEST_F(EffectOwnerTest, LaunchesInRangeAndTheHistory) {
    auto* owner = Spawn(5);
    CGameObject* e127 = owner->LaunchEffect(127);
    ASSERT_NE(e127, nullptr);
    EXPECT_EQ(owner->effect127Launched, 1);
    EXPECT_TRUE(owner->IsAttached(e127));
    EXPECT_EQ(world.FindBySerial(e127->serial), e127) << "the effect lives in the world's list";
    EXPECT_NE(owner->LaunchEffect(60000), nullptr);
    // The history is newest first, so launching 127 and then 60000 gives 60000, 127. The copy is
    // compared again after the refusals.
    const std::array<int32_t, 8> before = GetEffectLaunchHistory();
    EXPECT_EQ(before[0], 60000);
    EXPECT_EQ(before[1], 127);
    // 60000 was accepted just above, so 60001 and -1 test the first ids outside the range on
    // either side.
    EXPECT_EQ(owner->LaunchEffect(60001), nullptr);
    EXPECT_EQ(owner->LaunchEffect(-1), nullptr);
    EXPECT_EQ(GetEffectLaunchHistory(), before) << "refused ids leave the history";
    EXPECT_EQ(owner->LaunchEffect(166), nullptr) << "166 needs the owner's word";
    owner->effect166Allowed = 1;
    EXPECT_NE(owner->LaunchEffect(166), nullptr);
    effects.refuse = true;
    EXPECT_EQ(owner->LaunchEffect(3), nullptr);
    // Three entries remain, for 127, 60000 and 166; a refused launch adds none.
    EXPECT_EQ(owner->effects.size(), 3u);
}

TEST_F(EffectOwnerTest, TheOffsetTurnsWithTheAngle) {
    auto* owner = Spawn(5);
    // The offset (10, 3, 0) is turned by 90 degrees in the ground plane: the 10 along x ends up
    // along z, and the height 3 is untouched.
    owner->LaunchEffect(10, 10.0f, 3.0f, 0.0f, 90.0f);
    EXPECT_NEAR(Made(0)->offset[0], 0.0f, 1e-5f);
    EXPECT_EQ(Made(0)->offset[1], 3.0f);
    EXPECT_NEAR(Made(0)->offset[2], 10.0f, 1e-5f);
    EXPECT_EQ(Made(0)->owner, owner);
}

TEST_F(EffectOwnerTest, EffectListMessages) {
    auto* owner = Spawn(5);
    owner->LaunchEffect(30);
    owner->LaunchEffect(31);
    owner->LaunchEffect(30);
    // With 30, 31, 30 attached, each message 109 tells one matching effect 24 and drops it, so the
    // id is gone only after the second message.
    owner->SendMsg(nullptr, 109, 30);
    EXPECT_EQ(Made(0)->Count(24), 1) << "only the first of the two";
    EXPECT_EQ(Made(2)->Count(24), 0);
    EXPECT_TRUE(owner->HasEffect(30));
    owner->SendMsg(nullptr, 109, 30);
    EXPECT_FALSE(owner->HasEffect(30));

    int id = 55;
    // Message 120 takes a pointer to an int in p1 and answers through it, writing -1 when an
    // effect of that id is attached.
    owner->SendMsg(nullptr, 120, reinterpret_cast<intptr_t>(&id));
    EXPECT_EQ(id, 55) << "an owner without the effect leaves the id";
    id = 31;
    owner->SendMsg(nullptr, 120, reinterpret_cast<intptr_t>(&id));
    EXPECT_EQ(id, -1);

    // A registered id goes to the manager for the sender.
    effects.registered.insert(77);
    owner->SendMsg(owner, 109, 77);
    ASSERT_EQ(effects.stops.size(), 1u);
    EXPECT_EQ(effects.stops[0], (std::pair<uint32_t, int>{5, 77}));

    // An effect that goes tells its owner (23).
    CGameObject* leaving = owner->LaunchEffect(40);
    // Message 23 carries no id here; the owner knows which entry to drop from the sender.
    owner->SendMsg(leaving, 23);
    EXPECT_FALSE(owner->HasEffect(40));

    // 143 reaches every attached effect of the id.
    owner->LaunchEffect(41);
    owner->LaunchEffect(41);
    owner->SendMsg(nullptr, 143, 41, 9);
    EXPECT_EQ(effects.made.end()[-1]->Count(143), 1);
    EXPECT_EQ(effects.made.end()[-2]->Count(143), 1);
}

TEST_F(EffectOwnerTest, HeldEffects) {
    auto* owner = Spawn(5);
    // The 7 in p2 reaches the held effect as p1 of message 80. The owner keeps the effect's
    // serial, and while that one is held a second 86 launches nothing.
    owner->SendMsg(nullptr, 86, 12, 7);
    ASSERT_EQ(effects.made.size(), 1u);
    EXPECT_EQ(owner->heldEffectB, Made(0)->serial);
    ASSERT_EQ(Made(0)->Count(80), 1);
    EXPECT_EQ(Made(0)->received.back().p1, 7);
    owner->SendMsg(nullptr, 86, 12, 8);
    EXPECT_EQ(effects.made.size(), 1u) << "kept, not launched again";
    owner->SendMsg(nullptr, 87);
    EXPECT_EQ(owner->heldEffectB, 0u);
    EXPECT_EQ(Made(0)->Count(24), 1);
    EXPECT_FALSE(owner->IsAttached(Made(0)));
}

TEST_F(EffectOwnerTest, AnOwnerThatGoesTellsEachOfItsEffects) {
    auto* owner = Spawn(5);
    for (int id : {1, 2, 3}) owner->LaunchEffect(id);
    std::vector<RecordingEffect*> three = effects.made;
    world.RemoveObject(owner);
    // The owner is gone by now, so its pointer serves only for comparing addresses and must not be
    // dereferenced.
    for (RecordingEffect* effect : three) {
        EXPECT_EQ(effect->Count(24), 1);
        EXPECT_EQ(effect->received.back().sender, owner);
    }
}

TEST_F(EffectOwnerTest, AnEffectGoneFromTheWorldIsNeverTouched) {
    auto* owner = Spawn(5);
    CGameObject* effect = owner->LaunchEffect(1);
    world.RemoveObject(effect);  // no notice to the owner
    owner->SendMsg(nullptr, 24);  // must not reach the deleted effect
    EXPECT_TRUE(owner->effects.empty());
    EXPECT_EQ(effects.deaths, std::vector<int>{1});
}

TEST_F(EffectOwnerTest, ActorHelpers) {
    auto* actor = Spawn(5);
    // Kind 2 gives effect 738 and kind 1 would give 737, that is 736 plus the kind.
    actor->SetOrbEffect(2, 3);
    ASSERT_EQ(effects.made.size(), 1u);
    EXPECT_EQ(Made(0)->effectId, 738);
    EXPECT_EQ(Made(0)->Count(14), 1);
    actor->SetOrbEffect(9, 3);
    EXPECT_EQ(effects.made.back()->effectId, 228) << "kinds beyond 1..4 show 228";
    EXPECT_EQ(Made(0)->Count(24), 1) << "the old orbs went";
    actor->optionBits = 0x2;
    actor->SetOrbEffect(1, 3);
    EXPECT_FALSE(actor->HasEffect(737)) << "hidden actors show none";

    actor->SetSphereEffect(7, 1, 2);
    EXPECT_TRUE(effects.managerLaunches.empty()) << "slots beyond 0..4 are refused";
    actor->SetSphereEffect(2, 1, 5);
    ASSERT_EQ(effects.managerLaunches.size(), 1u);
    EXPECT_EQ(effects.managerLaunches[0].second, 1264);
    EXPECT_EQ(actor->sphereKind[2], 5);
    actor->SetSphereEffect(2, 0, 0);
    EXPECT_EQ(actor->sphereKind[2], 0);

    // Without a script naming its effect a hat launches its own index through
    // the manager, on this actor or on the world's actor of a gid.
    auto* other = Spawn(6);
    (void)other;
    // The sphere launch above left an entry, which would spoil the count of one below.
    effects.managerLaunches.clear();
    actor->ApplyHatEffectByGid(6, 2100, true);
    actor->ApplyHatEffectByGid(5, 2101, false);
    // No actor has gid 99, so this call adds neither a launch nor a stop.
    actor->ApplyHatEffectByGid(99, 2102, true);
    ASSERT_EQ(effects.managerLaunches.size(), 1u);
    EXPECT_EQ(effects.managerLaunches[0], (std::pair<uint32_t, int>{6, 2100}));
    ASSERT_FALSE(effects.stops.empty());
    EXPECT_EQ(effects.stops.back(), (std::pair<uint32_t, int>{5, 2101}));
}

}  // namespace
