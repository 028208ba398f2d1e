// The guild skill list and the guild's castles: what the game state keeps,
// the windows they refresh, and their short and garbage forms.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "gamestate/GuildRoster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::Bytes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;

// Builds guild skill lists and castle lists field by field, sends them through the game mode's
// dispatch, and checks both the stored state and the notes left by probe windows. A tab's probe is
// registered in SetUp, and its window is made before the packet goes out, because the refresh is
// looked for in the notes of an open tab. The held skills, the skill points and the guild roster
// are global, so TearDown clears them before another test can see them.
constexpr int kGuildInfoTab = 60;
constexpr int kGuildSkillTab = 63;

struct SkillRecord {
    uint16_t id;
    uint32_t type;
    uint16_t level;
    uint16_t sp;
    const char* name;
    uint8_t upgradable;
};

// A record takes 37 bytes (2 + 4 + 2 + 2 + 2 + 24 + 1) after a 6-byte head of packet id, length
// and points. A non-zero cutLast takes that many bytes off the end, which must leave the head
// whole.
Bytes GuildSkills(int16_t points, const std::vector<SkillRecord>& skills, size_t cutLast = 0) {
    PacketBuilder p(0x0162);
    p.w.U16(static_cast<uint16_t>(points));
    for (const SkillRecord& s : skills) {
        p.w.U16(s.id);
        p.w.U32(s.type);
        p.w.U16(s.level);
        p.w.U16(s.sp);
        p.w.U16(1);
        p.w.FixedString(s.name, 24);
        p.w.U8(s.upgradable);
    }
    Bytes bytes = p.Done();
    if (cutLast) {
        bytes.resize(bytes.size() - cutLast);
        // The length field is rewritten, low byte first, to agree with the shortened packet: five
        // records make 191 bytes, and a cut of 5 leaves 186. The packet as a whole is then
        // consistent and just its last record is incomplete.
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    }
    return bytes;
}

std::vector<int> HeldIds() {
    std::vector<int> ids;
    for (const CSkillInfo& s : GetGameState().m_skillLists.guildSkills) ids.push_back(s.m_id);
    return ids;
}

class GuildInfoWindowPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        Probe<kGuildInfoTab>();
        Probe<kGuildSkillTab>();
        GetGameState().m_skillLists.guildSkills.clear();
        GetGuildRoster().Reset();
    }
    void TearDown() override {
        GetGameState().m_skillLists.guildSkills.clear();
        GetGameState().m_identity.guildSkillPoints = 0;
        GetGuildRoster().Reset();
        ItemPacketTest::TearDown();
    }
};

TEST_F(GuildInfoWindowPacketsTest, TheSkillListKeepsGuildSkillsAndRebuildsTheOpenTab) {
    UIWindowMgr::GetInstance().MakeWindow(kGuildSkillTab);
    // Ids outside the guild's range are dropped; a record cut short is not read.
    Dispatch(GuildSkills(3, {{10000, 0, 1, 0, "GS_LANTERN_HALL", 0},
                             {9999, 4, 1, 10, "OTHER_SKILL", 1},
                             {10019, 4, 0, 35, "GS_RALLY_LAMPS", 1},
                             {10020, 4, 2, 35, "GS_PAST_RANGE", 1},
                             {10001, 4, 1, 20, "GS_WARDEN_CALL", 1}},
                         5));
    // 10000 and 10019 are the two ends of the accepted range, with 9999 and 10020 just outside it.
    // 10001 is in range but has 32 of its 37 bytes. Level 0 does not keep 10019 out.
    EXPECT_EQ(HeldIds(), (std::vector<int>{10000, 10019}));
    EXPECT_EQ(GetGameState().m_identity.guildSkillPoints, 3);
    // The index counts kept skills, not records sent: 10019 came third in the packet but is held
    // at 1.
    const CSkillInfo rally = GetGameState().GetGuildSkillAt(1);
    EXPECT_EQ(rally.m_name, "GS_RALLY_LAMPS");
    EXPECT_EQ(rally.m_type, 4);
    EXPECT_EQ(rally.m_spCost, 35);
    EXPECT_EQ(rally.m_upgradable, 1);
    // The whole list causes one refresh, not one per record.
    ASSERT_EQ(ProbeNotes()[kGuildSkillTab].size(), 1u);
    EXPECT_EQ(ProbeNotes()[kGuildSkillTab][0].msg, 23);
    // A later list replaces the one held.
    Dispatch(GuildSkills(0, {{10001, 4, 2, 20, "GS_WARDEN_CALL", 1}}));
    EXPECT_EQ(HeldIds(), std::vector<int>{10001});
    EXPECT_EQ(GetGameState().m_identity.guildSkillPoints, 0);
}

TEST_F(GuildInfoWindowPacketsTest, TheCastleListRefreshesTheOpenInformationTab) {
    UIWindowMgr::GetInstance().MakeWindow(kGuildInfoTab);
    PacketBuilder p(0x0B27);
    p.w.U8(2);
    p.w.U8(1);
    Dispatch(p.Done());
    EXPECT_EQ(GetGuildRoster().castles, (std::vector<int32_t>{2, 1}));
    ASSERT_FALSE(ProbeNotes()[kGuildInfoTab].empty());
    EXPECT_EQ(ProbeNotes()[kGuildInfoTab].back().msg, 60);
}

TEST_F(GuildInfoWindowPacketsTest, ShortAndGarbageSkillListsAreSafe) {
    // The minimum of 6 is the head alone, so a list with points and no skills is long enough to be
    // read.
    tal::test::ExpectShortPacketsDropped(mode, 0x0162, 6, 11);
}

}  // namespace
