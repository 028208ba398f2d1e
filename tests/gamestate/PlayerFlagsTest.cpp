/*
 * Covers a mixed set of player state rules: flushed values, auto feeding, job limits, targeting,
 * adoption, cooldowns, pending names, the ranking schedule, replay flags and the robe layer. Tests
 * steer the game through the fields of the fixture's topic and read what the state did from the
 * events list, in order. Events pile up within a test, so an expectation lists everything since
 * its start.
 */
#include "foundation/CShowRankingScheduler.h"
#include "foundation/CTimeScheduler.h"
#include "gamestate/GameTopicTestSupport.h"
#include "script/MsgStr.h"
#include "support/ManualClock.h"

#include <gmock/gmock.h>

namespace {

using tal::test::GameTopicTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(GameTopicTest, KeyedValueTwoIsFlushedOnlyWhenSet) {
    CGameState& s = State();
    // Nothing is set yet, so this flush must stay silent.
    s.FlushInstantVar1();
    EXPECT_THAT(events, IsEmpty());

    // None of 5, 9 and 44 appears in the expected packet. The flush sends its fixed bytes and then
    // zeroes both the stored pair and the copy, so the next one has nothing to report.
    s.m_instantVar.Set(2, 5, 9);
    s.m_noticeState.keyedValueCopy = 44;
    s.FlushInstantVar1();
    EXPECT_THAT(events, ElementsAre("SendPacket 11 0B F4 07"));
    EXPECT_EQ(s.m_instantVar.m_vars.at(2), std::make_pair(0, 0));
    EXPECT_EQ(s.m_noticeState.keyedValueCopy, 0);
}

TEST_F(GameTopicTest, AutoFeedingSwitchesPrintAndRequest) {
    CGameState& s = State();
    // The setters store the flag and print a line but send nothing; the two send calls below do
    // the reverse. In the packets the first 32-bit value tells the two apart, 2 for the pet and 3
    // for the homun, and the second is the flag.
    s.SetToggleFlag(true);
    s.SetHomunAutoFeedFlag(false);
    EXPECT_EQ(s.m_autoFeed.pet, 1);
    EXPECT_EQ(s.m_autoFeed.homun, 0);
    s.SendConfigFlag(1);
    s.SendHomunAutoFeedConfig(0);
    // The event log prints the colour in decimal, so the hex constant is converted before
    // comparing.
    const std::string colour = std::to_string(0x64FFFF);
    EXPECT_THAT(events, ElementsAre("PrintChatLine " + std::string(MsgStr(2579)) + " " + colour + " 0",
                                    "PrintChatLine " + std::string(MsgStr(3283)) + " " + colour + " 0",
                                    "SendPacket D8 02 02 00 00 00 01 00 00 00",
                                    "SendPacket D8 02 03 00 00 00 00 00 00 00"));
}

TEST_F(GameTopicTest, BaseJobsAndLevelLimits) {
    struct {
        // Several jobs fold into one base job, as 13 and 4199 both give 7. A job without a mapping
        // comes back unchanged, even an unlisted number such as 5000.
        int job, base;
    } bases[] = {{13, 7}, {4199, 7}, {4202, 4054}, {4095, 4060}, {4231, 4211}, {4248, 4242}, {4190, 4190}, {4, 4}, {5000, 5000}};
    for (const auto& c : bases) EXPECT_EQ(CGameState::GetBaseJob(c.job), c.base) << c.job;

    CGameState& s = State();
    // Every setting gets its own number, so a result names the field it was read from. Job 4190
    // yields 3 and 15: its base limit comes from baseLevelFelyn, but its job limit from
    // jobLevelExtend2. Two settings sharing a value would hide a wrong choice.
    ExternalSettings& e = s.m_clientTables.external;
    e.baseLevel = 1;
    e.baseLevel3rd = 2;
    e.baseLevelFelyn = 3;
    e.baseLevelExtend2 = 4;
    e.baseLevelUpperJob = 5;
    e.jobLevelSuperNovice = 11;
    e.jobLevel2nd = 12;
    e.jobLevelNovice = 13;
    e.jobLevel3rd = 14;
    e.jobLevelExtend2 = 15;
    e.jobLevelUpperJob = 16;
    e.jobLevelBase = 17;
    struct {
        int job, base, jobLimit;
    } limits[] = {
        {4060, 2, 14}, {4190, 3, 15}, {4211, 4, 15}, {4218, 5, 16}, {7, 1, 17},   {23, 1, 11},
        {4010, 1, 12}, {0, 1, 13},    {4001, 1, 13}, {4023, 1, 13}, {24, 1, 12},  {4222, 1, 12},
    };
    for (const auto& c : limits) {
        EXPECT_EQ(s.GetBaseLevelLimit(c.job), c.base) << c.job;
        EXPECT_EQ(s.GetJobLevelLimit(c.job), c.jobLimit) << c.job;
    }
}

TEST_F(GameTopicTest, TargetAndAdoptionTests) {
    EXPECT_TRUE(CGameState::IsId331Or1931(5, 6, 331));
    EXPECT_TRUE(CGameState::IsId331Or1931(0, 0, 1931));
    // Only the third argument counts; the two ids in the other places do not.
    EXPECT_FALSE(CGameState::IsId331Or1931(331, 1931, 332));

    CGameState& s = State();
    topic.gameMode = true;
    topic.targetId = 2000700;
    topic.actorKind = 6;
    EXPECT_TRUE(s.CanTargetActor(2000700, 0));
    topic.actorKind = 2;
    EXPECT_FALSE(s.CanTargetActor(2000700, 0));
    EXPECT_TRUE(s.CanTargetActor(2000700, 100));  // an NPC class
    // Id 99 is not the host's target, so the class number alone decides here.
    EXPECT_TRUE(s.CanTargetActor(99, 100));

    // A state in which adoption is allowed, with both levels at their limits: 70 for the parent
    // and 50 for the child. The child is matched to the party by name, so actorName has to equal
    // the member added here.
    s.m_identity.statusParams[11] = 70;
    s.m_identity.job = 7;
    s.m_identity.partnerId = 150777;
    PartyMemberInfo child;
    child.valid = 1;
    child.name = "Tamsin";
    s.AddPartyMember(child);
    topic.actorName = "Tamsin";
    topic.actorBaseLevel = 50;
    topic.actorJob = 1;
    EXPECT_TRUE(s.CanOfferAdoption(2000700));
    struct {
        const char* name;
        std::function<void()> spoil;
    } refusals[] = {
        {"base level 69", [&] { s.m_identity.statusParams[11] = 69; }},
        {"a scaled job", [&] { s.m_identity.job = 4023; }},
        {"no partner", [&] { s.m_identity.partnerId = 0; }},
        {"no such actor", [&] { topic.targetId = 1; }},
        {"not in the party", [&] { topic.actorName = "Orla"; }},
        {"child above 50", [&] { topic.actorBaseLevel = 51; }},
        {"child of a scaled job", [&] { topic.actorJob = 4024; }},
        {"child of a transcendent job", [&] { topic.actorJob = 4008; }},
    };
    // Each round breaks one condition and then restores all of them, so a refusal can have only
    // that one cause. A new case that changes another field must also be undone in this loop.
    for (const auto& r : refusals) {
        r.spoil();
        EXPECT_FALSE(s.CanOfferAdoption(2000700)) << r.name;
        s.m_identity.statusParams[11] = 70;
        s.m_identity.job = 7;
        s.m_identity.partnerId = 150777;
        topic.targetId = 2000700;
        topic.actorName = "Tamsin";
        topic.actorBaseLevel = 50;
        topic.actorJob = 1;
    }
}

TEST_F(GameTopicTest, ReactionCoolDownLastsFiveSeconds) {
    tal::test::ManualMillisecondClock clock(100000);
    CGameState& s = State();
    s.m_noticeState.reactionTime = 100000;
    EXPECT_FALSE(s.IsReactionCooldownOver());
    clock.Advance(5000);
    EXPECT_TRUE(s.IsReactionCooldownOver());
    // The yes at 105000 restarted the wait, so 109999 is still too early. The no given there must
    // not restart it, or the answer at 110000 would be no as well.
    clock.Advance(4999);
    EXPECT_FALSE(s.IsReactionCooldownOver());
    clock.Advance(1);
    EXPECT_TRUE(s.IsReactionCooldownOver());
}

TEST_F(GameTopicTest, ResolvedNamesReachTheChatOnlyForPendingIds) {
    CGameState& s = State();
    s.AddPendingNameId(150001);
    s.AddPendingNameId(150001);
    EXPECT_EQ(s.m_noticeState.pendingNameIds.size(), 1u);
    topic.openWindows = {1};
    // An empty name for a pending id and a real name for an id nobody waits for are both dropped
    // without an event.
    s.OnNameResolved(150001, "");
    s.OnNameResolved(150002, "Orla");
    EXPECT_THAT(events, IsEmpty());
    topic.openWindows.clear();
    s.OnNameResolved(150001, "Tamsin");  // no chat window
    EXPECT_THAT(events, IsEmpty());
    topic.openWindows = {1};
    // The id is still pending, because the call without a chat window did not use it up. This call
    // does, so the repeat adds nothing to the events.
    s.OnNameResolved(150001, "Tamsin");
    s.OnNameResolved(150001, "Tamsin");
    EXPECT_THAT(events, ElementsAre("SendWindowText 1 154 Tamsin", "SendManagerText 154 Tamsin"));
}

TEST_F(GameTopicTest, RankingDisplayKeepsOneSchedule) {
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
    CTimeScheduler& scheduler = *CTimeScheduler::GetInstance();
    CGameState& s = State();
    s.SetRankingDisplay(false, 2);
    EXPECT_EQ(scheduler.GetScheduleCount(), 0u);
    s.SetRankingDisplay(true, 2);
    // Turning the display on again must not add a second schedule; the saved schedule id leads to
    // the one that exists.
    s.SetRankingDisplay(true, 2);
    ASSERT_EQ(scheduler.GetScheduleCount(), 1u);
    auto* ranking = dynamic_cast<CShowRankingScheduler*>(scheduler.FindSchedule(s.m_noticeState.rankingScheduleId));
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->timeout, 3);
    EXPECT_EQ(ranking->ranking[2], 2);
    s.SetRankingDisplay(false, 2);
    // Switching off only clears the flag, and the object can still be read here. The scheduler
    // owns it, so the pointer must not be used once the instance is destroyed.
    EXPECT_FALSE(ranking->active);
    CTimeScheduler::DestroyInstance();
}

TEST_F(GameTopicTest, ReplayStartResetsTheSelectionFlags) {
    CGameState& s = State();
    // Nonzero beforehand, so the zeros expected below prove that the reset wrote them.
    s.m_gameModeWords.mapEntryValues = {4, 5, 6};
    EXPECT_TRUE(s.ResetReplayFlags());
    EXPECT_THAT(s.m_loginSelection.selectionFlags, ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_EQ(s.m_loginSelection.serverSideSelection, 1);
    EXPECT_EQ(s.m_companions.third.values[2], -1);
    EXPECT_THAT(s.m_gameModeWords.mapEntryValues, ElementsAre(0, 0, 0));
}

TEST_F(GameTopicTest, TopLayerAsksTheScripts) {
    CGameState& s = State();
    EXPECT_FALSE(s.IsTopLayer(7));  // no function: false
    RunLua("function IsTopLayer(view) return view == 7 end");
    // A view of -1 stands for the player's own robe. The script says yes to 7 alone, so a true
    // answer for -1 shows that the robe was put in its place before the call.
    s.m_looks.own.robe = 7;
    EXPECT_TRUE(s.IsTopLayer(-1));
    EXPECT_TRUE(s.IsTopLayer(7));
    EXPECT_FALSE(s.IsTopLayer(3));
}

}  // namespace
