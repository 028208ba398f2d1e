// Skill cooldowns with their clocks on the shortcut bar and the quick slots,
// skill updates and lists, a skill offered for a while and the choice list.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"

namespace {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;

class CooldownPacketsTest : public ActorNoticeTest {
protected:
    // The lists live in the shared game state, so they are cleared both before and after each
    // test.
    void SetUp() override {
        ActorNoticeTest::SetUp();
        Clear();
    }
    void TearDown() override {
        Clear();
        // A global that the tests set to get an exact clock. Left on, it would put later tests on
        // the replay clock.
        g_replayPlaying = 0;
        ActorNoticeTest::TearDown();
    }
    static void Clear() {
        CGameState& state = GetGameState();
        state.m_cooldowns.clear();
        state.m_shortcutIcons.clear();
        state.m_quickSlotIcons.clear();
        state.m_skillLists.playerSkills.m_outsideSkills.clear();
        state.m_skillLists.playerSkills.m_outsideOrder.clear();
        state.m_skillLists.playerSkills.m_skills.clear();
    }
    // The single cooldown: skill and remaining milliseconds, 8 bytes with the id.
    static std::vector<uint8_t> One(int skill, uint32_t remaining) { return PacketBytes(0x043D).U16(skill).U32(remaining); }
    // Gives null when the skill has no record. The pointer goes into the live list, so fetch it
    // again after a packet that may change the list.
    static const CooldownRecord* Find(int skill) {
        for (const CooldownRecord& r : GetGameState().m_cooldowns)
            if (r.skillId == skill) return &r;
        return nullptr;
    }
    // The x position is enough to tell which icons received a clock.
    static std::vector<int> Xs(const std::list<CCooltimer>& clocks) {
        std::vector<int> xs;
        for (const CCooltimer& c : clocks) xs.push_back(c.x);
        return xs;
    }
};

TEST_F(CooldownPacketsTest, OneCooldownClocksEachShortcutPlaceOnceAndQuickSlotsOnlyForANewRecord) {
    CGameState& state = GetGameState();
    // Skill 10 has three shortcut icons, two of them at x 100 with different y. Clocks are
    // expected at 100 and 140, so the second icon at x 100 gets none.
    state.m_shortcutIcons = {{10, 100, 20, 24, 3}, {10, 100, 60, 24, 12}, {10, 140, 20, 24, 4}, {12, 180, 20, 24, 5}};
    state.m_quickSlotIcons = {{10, 5, 5, 32}, {11, 40, 5, 32}};
    // With a replay running and its counters reset, end times can be compared exactly.
    g_replayPlaying = 1;
    CReplayMgr::GetInstance().ResetCounters();  // the replay clock stands at 0

    // The second packet for skill 10, with 2500, neither adds a record nor changes the end time of
    // 3000. Skill 13 has no icon at all, so its packet is handled without leaving a record.
    ASSERT_TRUE(Dispatch(One(10, 3000)));
    ASSERT_TRUE(Dispatch(One(10, 2500)));
    ASSERT_TRUE(Dispatch(One(11, 800)));
    ASSERT_TRUE(Dispatch(One(13, 800)));
    ASSERT_EQ(state.m_cooldowns.size(), 2u) << "one record per skill shown; none for a skill shown nowhere";
    const CooldownRecord* ten = Find(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->endTime, 3000) << "counted from the replay clock";
    EXPECT_EQ(ten->total, 3000);
    EXPECT_EQ(Xs(ten->shortcutClocks), (std::vector<int>{100, 140}));
    // Skill 10 has a quick slot too, but its shortcuts had already made the record by then. Skill
    // 11 sits in a quick slot alone, so there the clock at x 40 appears.
    EXPECT_TRUE(ten->quickSlotClocks.empty());
    const CCooltimer& clock = ten->shortcutClocks.front();
    EXPECT_EQ(clock.total, 3000);
    EXPECT_EQ(clock.start, 0u);
    EXPECT_EQ(clock.offset, 0);
    EXPECT_EQ(clock.owner, 3) << "the clock keeps its slot";
    const CooldownRecord* eleven = Find(11);
    ASSERT_NE(eleven, nullptr);
    EXPECT_EQ(Xs(eleven->quickSlotClocks), std::vector<int>{40});
}

TEST_F(CooldownPacketsTest, TheWholeListReplacesTheOldAndStartsClocksPartWayThrough) {
    CGameState& state = GetGameState();
    state.m_shortcutIcons = {{20, 100, 20, 24}};
    state.m_quickSlotIcons = {{20, 7, 5, 32}};
    g_replayPlaying = 1;
    CReplayMgr::GetInstance().ResetCounters();
    // The old entry that the list below has to replace: 9000 must be gone afterwards.
    ASSERT_TRUE(Dispatch(One(20, 9000)));
    // Each record is skill, total, remaining. Skill 20 has 2000 left of 5000. Skill 21 has no icon
    // but still gets a record, unlike with the single form 0x043D.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0985, true).U16(20).U32(5000).U32(2000).U16(21).U32(100).U32(100)));
    ASSERT_EQ(state.m_cooldowns.size(), 2u);
    const CooldownRecord* twenty = Find(20);
    ASSERT_NE(twenty, nullptr);
    EXPECT_EQ(twenty->endTime, 2000);
    EXPECT_EQ(twenty->total, 5000);
    ASSERT_EQ(twenty->shortcutClocks.size(), 1u);
    // Here the quick slot gets a clock beside the shortcut, which 0x043D does not do for a skill
    // that has both.
    ASSERT_EQ(twenty->quickSlotClocks.size(), 1u);
    // 3,000 ms of the 5,000 had passed: the clocks count from the cool-down's start.
    EXPECT_EQ(twenty->shortcutClocks.front().start, static_cast<uint32_t>(2000 - 5000));
    EXPECT_EQ(twenty->shortcutClocks.front().offset, 0);
    EXPECT_EQ(twenty->quickSlotClocks.front().start, static_cast<uint32_t>(2000 - 5000));

    ASSERT_TRUE(Dispatch(PacketBytes(0x0985, true)));
    EXPECT_TRUE(state.m_cooldowns.empty()) << "no records empties the list";
}

TEST_F(CooldownPacketsTest, CooldownsWithoutClocksCountFromTheSystemTimerEvenInAReplay) {
    CGameState& state = GetGameState();
    state.m_shortcutIcons = {{30, 100, 20, 24}};
    g_replayPlaying = 1;
    CReplayMgr::GetInstance().ResetCounters();
    // The system timer moves on during the test, so it is read before and after the packet and the
    // end time must lie between the two, plus 4000.
    const uint32_t before = tal::platform::TimeGetTime();
    ASSERT_TRUE(Dispatch(PacketBytes(0x043E, true).U16(30).U32(4000).U16(31).U32(10)));
    const uint32_t after = tal::platform::TimeGetTime();
    ASSERT_EQ(state.m_cooldowns.size(), 2u);
    const CooldownRecord& first = state.m_cooldowns[0];
    EXPECT_GE(static_cast<uint32_t>(first.endTime), before + 4000);
    EXPECT_LE(static_cast<uint32_t>(first.endTime), after + 4000);
    // This form carries no total, so 0 is stored, and no clock is made although skill 30 has a
    // shortcut icon.
    EXPECT_EQ(first.total, 0);
    EXPECT_TRUE(first.shortcutClocks.empty());

    // The single form with its total: a skill already cooling keeps its record.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A3A).U16(30).U32(100).U32(200)));
    EXPECT_EQ(state.m_cooldowns.size(), 2u);
    // Here the remaining time comes before the total, the reverse of 0x0985. The end time of
    // exactly 1500 shows that this form counts from the replay clock.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A3A).U16(32).U32(1500).U32(6000)));
    const CooldownRecord* added = Find(32);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->endTime, 1500);
    EXPECT_EQ(added->total, 6000);
}

TEST_F(CooldownPacketsTest, AFloodOfClocklessCooldownsStopsAtTheCap) {
    std::vector<uint8_t> many = PacketBytes(0x043E, true);
    for (int i = 0; i < 2000; ++i) {
        // Skill in two bytes and remaining time in four, low byte first. The skill ids all differ,
        // so no record is dropped as a repeat.
        const uint8_t record[6] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 1, 0, 0, 0};
        many.insert(many.end(), record, record + 6);
    }
    // The records were appended by hand, so the length must be patched: 4 + 2000 * 6 = 12004,
    // which is 0x2EE4, giving 0xE4 and 0x2E.
    many[2] = static_cast<uint8_t>(many.size());
    many[3] = static_cast<uint8_t>(many.size() >> 8);
    ASSERT_TRUE(Dispatch(many));
    // The packet is still handled; the records past the first 1024 are left out.
    EXPECT_EQ(GetGameState().m_cooldowns.size(), 1024u);
}

TEST_F(CooldownPacketsTest, SkillUpdatesListsAndOfferedSkills) {
    CGameState& state = GetGameState();
    // Set by hand so that the check after the three packets can see it cleared.
    mode.skillRequestPending = 1;
    // A list of two, then one update and one addition.
    std::vector<uint8_t> list = PacketBytes(0x010F, true)
        .U16(40).U32(1).U16(3).U16(12).U16(2).Text("X", 24).U8(1)
        .U16(41).U32(2).U16(1).U16(8).U16(9).Text("Y", 24).U8(0);
    ASSERT_TRUE(Dispatch(list));
    // Skill, level, cost, range and the upgrade flag: an update of skill 41, which must already be
    // listed.
    ASSERT_TRUE(Dispatch(PacketBytes(0x010E).U16(41).U16(5).U16(30).U16(7).U8(1)));
    // Adds skill 42, which was not in the list.
    ASSERT_TRUE(Dispatch(PacketBytes(0x07E1).U16(42).U32(4).U16(2).U16(6).U16(1).U8(0)));
    EXPECT_EQ(mode.skillRequestPending, 0);
    const CSkillInfo first = state.m_skillLists.playerSkills.GetSkillInfo(40);
    EXPECT_EQ(first.m_level, 3);
    EXPECT_EQ(first.m_spCost, 12);
    const CSkillInfo* updated = state.m_skillLists.playerSkills.FindOutsideSkill(41);
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->m_level, 5);
    EXPECT_EQ(updated->m_spCost, 30);
    EXPECT_EQ(updated->m_attackRange, 7);
    EXPECT_EQ(updated->m_upgradable, 1);
    EXPECT_EQ(state.m_skillLists.playerSkills.GetSkillInfo(42).m_level, 2);

    // Offered twice: one outside entry that takes the later level.
    for (int level : {2, 4})
        ASSERT_TRUE(Dispatch(PacketBytes(0x0147).U16(43).U32(1).U16(level).U16(9).U16(1).Text("Z", 24).U8(0)));
    const auto& outside = state.m_skillLists.playerSkills.m_outsideSkills;
    // Counts the entries, since a lookup would stop at the first match and hide a duplicate.
    EXPECT_EQ(std::count_if(outside.begin(), outside.end(), [](const CSkillInfo& s) { return s.m_id == 43; }), 1);
    const CSkillInfo* offered = state.m_skillLists.playerSkills.FindOutsideSkill(43);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->m_level, 4);
}

TEST_F(CooldownPacketsTest, ShortPacketsAreDropped) {
    // The first entry spells out std::pair so that the type of the list can be deduced. The
    // minimum of 4 belongs to the list forms, where a bare head is a valid empty list; 0x0147, for
    // instance, needs its whole 39 bytes.
    for (auto [id, minimum] : {std::pair{0x043D, 8}, {0x0985, 4}, {0x043E, 4}, {0x0A3A, 12}, {0x010E, 11},
                               {0x0239, 11}, {0x029E, 11}, {0x010F, 4}, {0x07E1, 15}, {0x0147, 39}, {0x0442, 8}})
        tal::test::ExpectShortPacketsDropped(mode, static_cast<uint16_t>(id), minimum, 5);
}

}  // namespace
