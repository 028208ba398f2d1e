// Status changes (message 110) through the recording effect seam, the
// status words and their feedback, and the message effects, emotions and
// auras attached to actors.
#include "CharacterFixture.h"
#include "actor/CMsgEffect.h"
#include "actor/CNpc.h"
#include "foundation/Log.h"
#include "gamestate/PlayerValues.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tal::test::CharacterTest;
using tal::test::RecordingEffect;

std::vector<std::string> g_logLines;
void CaptureLog(const std::string& line) { g_logLines.push_back(line); }

class ActorStatusTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        actor = Spawn(300);
        actor->SetJob(1);
        g_logLines.clear();
        tal::SetLogSink(CaptureLog);
    }
    void TearDown() override {
        tal::SetLogSink(nullptr);
        GetLevelAuraLevels() = LevelAuraLevels{};
        CharacterTest::TearDown();
    }

    // The ids of the effects made on actors that are still attached.
    std::vector<int> Live(const CGameActor& a) {
        std::vector<int> ids;
        for (const auto& e : a.effects) ids.push_back(e.effectId);
        return ids;
    }
    RecordingEffect* LastMade(int id) {
        for (auto it = effects.made.rbegin(); it != effects.made.rend(); ++it)
            if ((*it)->effectId == id) return *it;
        return nullptr;
    }
    std::vector<int> ManagerLaunches() {
        std::vector<int> ids;
        for (const auto& [owner, id] : effects.managerLaunches) ids.push_back(id);
        return ids;
    }
    std::vector<int> Stops() {
        std::vector<int> ids;
        for (const auto& [owner, id] : effects.stops) ids.push_back(id);
        return ids;
    }

    tal::test::TestActor* actor = nullptr;
};

TEST_F(ActorStatusTest, StatusTableLaunchesItsEffectsAndTints) {
    struct Case {
        int status;
        int64_t onOff, p3;
        std::vector<int> live;     // effects attached to the actor afterwards
        std::vector<int> managed;  // launches through the effect manager
        size_t stopped;            // manager effects stopped
    } cases[] = {
        {2, 1, 0, {166}, {}, 0},
        {334, 1, 0, {792}, {}, 0},
        {70, 1, 0, {865}, {}, 0},
        {103, 1, 0, {367, 474}, {}, 0},
        {277, 0, 0, {456}, {}, 0},  // on or off alike
        {756, 1, 0, {}, {1139}, 0},
        {756, 0, 0, {}, {}, 1},
        {1038, 1, 0, {}, {1215}, 0},
        {339, 1, 3, {}, {1302}, 20},  // the old orbs stopped first
        {339, 1, 0, {}, {}, 0},       // p3 outside 1..10
        {730, 1, 0, {1040, 1040, 1040}, {}, 0},
        {895, 1, 5, {}, {1939}, 0},           // hat 1934 + p3
        {895, 3, 2147483647, {}, {}, 0},      // past every hat index: nothing
    };
    for (const Case& c : cases) {
        auto* a = Spawn(400 + static_cast<uint32_t>(c.status) * 2 + static_cast<uint32_t>(c.onOff));
        a->SetJob(1);
        a->effect166Allowed = 1;
        effects.managerLaunches.clear();
        effects.stops.clear();
        a->SendMsg(nullptr, 110, c.status, c.onOff, c.p3);
        EXPECT_EQ(Live(*a), c.live) << c.status;
        EXPECT_EQ(ManagerLaunches(), c.managed) << c.status;
        EXPECT_EQ(effects.stops.size(), c.stopped) << c.status;
    }
    // A tint is its effect told the colour word.
    RecordingEffect* tint = LastMade(166);
    ASSERT_NE(tint, nullptr);
    ASSERT_EQ(tint->Count(44), 1);
    EXPECT_EQ(tint->received.back().p1, 0xFFFF);
    EXPECT_EQ(tint->received.back().p2, 130);
    // Without the object's permission effect 166 is refused, and the tint with it.
    actor->SendMsg(nullptr, 110, 2, 1);
    EXPECT_TRUE(Live(*actor).empty());

    // Status 339 with p2 = 2 counts as off: the ranges are stopped.
    effects.stops.clear();
    actor->SendMsg(nullptr, 110, 339, 2, 3);
    EXPECT_EQ(effects.stops.size(), 20u);
    EXPECT_TRUE(effects.managerLaunches.empty() || ManagerLaunches().back() != 1302);
}

TEST_F(ActorStatusTest, StatusRowsHoldStateAndTheirEdges) {
    // "On" twice leaves one effect: the second stops the first.
    actor->SendMsg(nullptr, 110, 70, 1);
    actor->SendMsg(nullptr, 110, 70, 1);
    EXPECT_EQ(Live(*actor), (std::vector<int>{865}));
    // Status 95 removes effect 453 on as on off.
    actor->LaunchEffect(453);
    actor->SendMsg(nullptr, 110, 95, 1);
    const std::vector<int> live = Live(*actor);
    EXPECT_EQ(std::count(live.begin(), live.end(), 453), 0);
    // 416 freezes and greys; off restores.
    actor->SendMsg(nullptr, 110, 416, 1);
    EXPECT_EQ(actor->motionFrozen, 1);
    EXPECT_EQ(actor->colorR, 64);
    actor->SendMsg(nullptr, 110, 416, 0);
    EXPECT_EQ(actor->colorR, 255);
    EXPECT_EQ(actor->colorLocked, 0);
    // 152 only for the local player.
    const size_t made = effects.made.size();
    actor->SendMsg(nullptr, 110, 152, 1, 3);
    EXPECT_EQ(effects.made.size(), made);
    // 613 off restores the job by the table; an unknown render job keeps it.
    actor->job = 4179;
    actor->SendMsg(nullptr, 110, 613, 0);
    EXPECT_EQ(actor->job, 4106);
    actor->job = 4300;
    actor->SendMsg(nullptr, 110, 613, 0);
    EXPECT_EQ(actor->job, 4300);
    // 673 sets the ride look only inside the table.
    actor->SendMsg(nullptr, 110, 673, 1, 40);
    EXPECT_EQ(actor->rideLookIndex, 0);
    actor->SendMsg(nullptr, 110, 673, 1, 13);
    EXPECT_EQ(actor->rideLookIndex, 13);
}

TEST_F(ActorStatusTest, UnknownStatusIdsAreLoggedOncePerId) {
    for (int i = 0; i < 3; ++i) {
        actor->SendMsg(nullptr, 110, 3, 1);
        actor->SendMsg(nullptr, 110, 5000, 1);
    }
    ASSERT_EQ(g_logLines.size(), 2u);
    EXPECT_NE(g_logLines[0].find("3 has no"), std::string::npos);
    EXPECT_NE(g_logLines[1].find("5000"), std::string::npos);
    EXPECT_TRUE(effects.made.empty());
}

TEST_F(ActorStatusTest, StatusWordsFeedback) {
    // Leaving petrification plays its sound even without feedback.
    actor->SetStateWords(1, 0, 0, 0);
    EXPECT_EQ(actor->colorR, 64);
    host.waves.clear();
    actor->SetStateWords(0, 0, 0, 0);
    EXPECT_EQ(host.waves, (std::vector<std::string>{"_stone_explosion.wav"}));
    // Frozen to normal: white again and messages 59 and 62.
    actor->SetStateWords(2, 0, 0, 1);
    EXPECT_EQ(actor->colorB, 255);
    EXPECT_EQ(actor->colorG, 128);
    actor->received.clear();
    actor->SetStateWords(0, 0, 0, 1);
    EXPECT_EQ(actor->colorG, 255);
    EXPECT_NE(std::find(actor->received.begin(), actor->received.end(), 59), actor->received.end());
    EXPECT_NE(std::find(actor->received.begin(), actor->received.end(), 62), actor->received.end());
    // Poison with effect 812 attached: no tint, but the sound.
    actor->LaunchEffect(812);
    host.waves.clear();
    actor->SetStateWords(0, 0, 0x01, 1);
    EXPECT_EQ(actor->colorG, 255);
    EXPECT_EQ(host.waves, (std::vector<std::string>{"_poison.wav"}));
    // Hidden by bit 2 and shown again with its shadow.
    actor->SetStateWords(0, 0x4, 0, 1);
    EXPECT_EQ(actor->visible, 0);
    EXPECT_EQ(actor->drawShadow, 0);
    actor->SetStateWords(0, 0, 0, 1);
    EXPECT_EQ(actor->visible, 1);
    EXPECT_EQ(actor->drawShadow, 1);
    // No option bits: the status tick waits at 36000; bit 0 fires effect 22 next tick.
    actor->UpdateStatusTick();
    EXPECT_EQ(actor->statusTick, 36000);
    actor->optionBits = 1;
    actor->UpdateStatusTick();
    ASSERT_NE(LastMade(22), nullptr);
    EXPECT_EQ(LastMade(22)->Count(44), 1);
    EXPECT_EQ(actor->statusTick, 1);
}

// Curse, silence and the 0x20 health bit hold a message effect in a slot
// while set; a word without the bit ends the one held, however many words
// came between.
TEST_F(ActorStatusTest, HealthWordEffectsEndWhenTheirBitClears) {
    struct Case {
        uint32_t bit;
        size_t slot;
        int64_t stop;
    };
    for (const Case& c : {Case{0x02, 4, 68}, Case{0x04, 7, 74}, Case{0x20, 8, 76}}) {
        SCOPED_TRACE(c.bit);
        actor->SetStateWords(0, 0, static_cast<int>(c.bit), 0);
        actor->SetStateWords(0, 0, static_cast<int>(c.bit), 0);
        const uint64_t held = actor->linked[c.slot];
        auto* effect = dynamic_cast<CMsgEffect*>(world.FindBySerial(held));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->ended, 0);
        actor->received.clear();
        actor->SetStateWords(0, 0, 0, 0);
        EXPECT_EQ(actor->linked[c.slot], 0u);
        EXPECT_EQ(effect->ended, 1);
        EXPECT_EQ(std::count(actor->received.begin(), actor->received.end(), c.stop), 1);
    }
}

TEST_F(ActorStatusTest, AttachedMessageEffectsEmotionsAndAuras) {
    auto followers = [&](const CGameActor& a) { return a.followers.size(); };
    // Riding effect 51 is refused while hidden; 137 by job still starts.
    actor->optionBits = 0x2;
    actor->SendMsg(nullptr, 51);
    EXPECT_EQ(followers(*actor), 0u);
    actor->job = 4056;
    actor->SendMsg(nullptr, 137);
    EXPECT_EQ(followers(*actor), 1u);
    EXPECT_NE(actor->linked[1], 0u);
    actor->SendMsg(nullptr, 137);
    EXPECT_EQ(followers(*actor), 1u) << "an occupied slot makes no second effect";
    // Emotion 92 shows; 93 goes to the game mode.
    actor->SendMsg(nullptr, 21, 92);
    EXPECT_EQ(followers(*actor), 2u);
    actor->SendMsg(nullptr, 21, 93);
    EXPECT_EQ(followers(*actor), 2u);
    EXPECT_EQ(host.MessagesOf(33).size(), 1u);
    // Message 48 from a follower in no slot only drops it from the list.
    CGameObject* emotion = world.FindBySerial(actor->followers.back().serial);
    actor->SendMsg(emotion, 48);
    EXPECT_EQ(followers(*actor), 1u);
    EXPECT_NE(actor->linked[1], 0u);
    // The riding effect's end clears its slot.
    actor->SendMsg(nullptr, 138);
    EXPECT_EQ(actor->linked[1], 0u);

    // A level aura is launched once per configured level.
    auto* aura = Spawn(301);
    aura->SetJob(6010);
    GetLevelAuraLevels().id6001 = 99;
    effects.made.clear();
    aura->SendMsg(nullptr, 147);
    std::vector<int> ids;
    for (auto* e : effects.made) ids.push_back(e->effectId);
    EXPECT_EQ(ids, (std::vector<int>{978, 979}));
    aura->SendMsg(nullptr, 147);
    EXPECT_EQ(effects.made.size(), 2u) << "the same level does nothing twice";
    // Only a byte of the level is kept: a level from 128 on as well.
    GetLevelAuraLevels().id6001 = 175;
    aura->ClearAuraEffects();
    effects.made.clear();
    aura->SendMsg(nullptr, 147);
    aura->SendMsg(nullptr, 147);
    EXPECT_EQ(effects.made.size(), 2u);
}

// Clearing the auras stops the host's registered ones of the owner whether
// the actor holds effects or none, and drops the held ones.
TEST_F(ActorStatusTest, ClearingAurasStopsRegisteredAndHeldEffects) {
    auto* aura = Spawn(302);
    aura->SetJob(6010);
    effects.registered = {976, 1226};
    struct Case {
        bool holding;
        std::vector<int> stopped;
    } cases[] = {{false, {976, 1226}}, {true, {976, 1226}}};
    for (const Case& c : cases) {
        if (c.holding) {
            GetLevelAuraLevels().id6001 = 99;
            aura->SendMsg(nullptr, 147);
            ASSERT_EQ(Live(*aura), (std::vector<int>{978, 979}));
        }
        ASSERT_EQ(Live(*aura).empty(), !c.holding);
        effects.stops.clear();
        aura->ClearAuraEffects();
        EXPECT_EQ(Stops(), c.stopped) << c.holding;
        for (const auto& [owner, id] : effects.stops) EXPECT_EQ(owner, 302u);
        EXPECT_TRUE(Live(*aura).empty()) << c.holding;
    }
}

TEST_F(ActorStatusTest, MessageEffectStyles) {
    const float at[3] = {10.0f, 0.0f, 10.0f};
    // A red looping variant of style 1 holds frame 15 and never ends.
    CMsgEffect* red = LaunchMsgEffect(12, at, 300, 1);
    ASSERT_NE(red, nullptr);
    red->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 0, 1000);
    clock.Advance(24 * 400);
    EXPECT_TRUE(red->OnProcess());
    EXPECT_EQ(red->curMotion, 15);
    // A style-22 digit keeps its alpha until t = 90, then fades and ends after 120.
    auto* digit = new CMsgEffect;
    world.AddObject(digit);
    digit->SendMsg(nullptr, 22, 300, 22);
    digit->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(at), 4, 0);
    clock.Advance(24 * 80);
    EXPECT_TRUE(digit->OnProcess());
    EXPECT_EQ(digit->colorA, 250);
    clock.Advance(24 * 20);
    EXPECT_TRUE(digit->OnProcess());
    EXPECT_EQ(digit->colorA, 250 - 80);
    clock.Advance(24 * 21);
    EXPECT_FALSE(digit->OnProcess());
    // A style-14 digit of an owner facing 100 degrees drifts to -x, -z.
    actor->angle = 100.0f;
    auto* bounce = new CMsgEffect;
    world.AddObject(bounce);
    bounce->SendMsg(nullptr, 22, 300, 14);
    bounce->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(actor->pos), 1, 0);
    bounce->SendMsg(actor, 50);
    bounce->OnProcess();
    EXPECT_FLOAT_EQ(bounce->drift[0], -0.8f);
    EXPECT_FLOAT_EQ(bounce->drift[2], -0.8f);
    // Message 49 only detaches a style-13 number, which still ends at t = 80.
    auto* rising = new CMsgEffect;
    world.AddObject(rising);
    rising->SendMsg(nullptr, 22, 300, 13);
    rising->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 0, 0);
    rising->SendMsg(actor, 50);
    rising->SendMsg(nullptr, 49);
    EXPECT_EQ(rising->ended, 0);
    clock.Advance(24 * 81);
    EXPECT_FALSE(rising->OnProcess());
}

TEST_F(ActorStatusTest, AFollowerThatGoesLeavesTheListAndOnlyItsOwnSlot) {
    actor->SendMsg(nullptr, 56);  // slot 2
    actor->SendMsg(nullptr, 58);  // slot 3
    actor->ShowNumber(7, 0xFFFFFFFFu, 114);
    ASSERT_EQ(actor->followers.size(), 3u);
    const uint64_t slot2 = actor->linked[2], slot3 = actor->linked[3];
    ASSERT_NE(slot2, 0u);
    ASSERT_NE(slot3, 0u);
    CGameObject* digit = world.FindBySerial(actor->followers.back().serial);
    world.RemoveObject(digit);
    EXPECT_EQ(actor->followers.size(), 2u);
    EXPECT_EQ(actor->linked[2], slot2);
    EXPECT_EQ(actor->linked[3], slot3);
    world.RemoveObject(world.FindBySerial(slot3));
    EXPECT_EQ(actor->followers.size(), 1u);
    EXPECT_EQ(actor->linked[2], slot2);
    EXPECT_EQ(actor->linked[3], 0u);
}

TEST_F(ActorStatusTest, MessageFiftyStartsOnlyTheFollowingStylesAtTheirOwner) {
    actor->pos[0] = 40.0f;
    actor->pos[1] = -3.0f;
    actor->pos[2] = 60.0f;
    actor->angle = 0.0f;
    // Companions and the thrown object start five units behind the facing,
    // style 6 on the owner; the others stay where they were put.
    struct Case {
        int style;
        float x, y, z;
    } cases[] = {
        {3, 40.0f, 1.0f, 65.0f},  {18, 40.0f, 1.0f, 65.0f}, {27, 40.0f, 1.0f, 65.0f}, {31, 40.0f, 1.0f, 65.0f},
        {6, 40.0f, -3.0f, 60.0f}, {1, 10.0f, 1.0f, 20.0f},  {14, 10.0f, 1.0f, 20.0f}, {114, 10.0f, 1.0f, 20.0f},
    };
    for (const Case& c : cases) {
        auto* effect = new CMsgEffect;
        world.AddObject(effect);
        effect->SendMsg(nullptr, 22, 300, c.style);
        effect->pos[0] = 10.0f;
        effect->pos[1] = 1.0f;
        effect->pos[2] = 20.0f;
        effect->SendMsg(actor, 50);
        EXPECT_EQ(effect->owner, actor->serial) << c.style;
        EXPECT_FLOAT_EQ(effect->pos[0], c.x) << c.style;
        EXPECT_FLOAT_EQ(effect->pos[1], c.y) << c.style;
        EXPECT_FLOAT_EQ(effect->pos[2], c.z) << c.style;
    }
}

}  // namespace
