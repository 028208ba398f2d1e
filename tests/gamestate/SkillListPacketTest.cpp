/*
 * Builds skill list packets from the game state's player, homun and merc lists and parses them
 * back with ReadSkillListEntry, so writer and reader are held to one layout. A packet is a 4-byte
 * header, holding the packet id and the total length as little-endian 16-bit values, followed by
 * 37-byte entries. The tests cover names that overflow their field, truncated and hostile entries,
 * ids beyond the per-skill tables and lists too long for the length field. The last test pins the
 * status icon and map property bytes and compares GameStateStartSource's answers with the game
 * state's own.
 */
#include "foundation/ByteReader.h"
#include "gamestate/GameTopicTestSupport.h"
#include "gamestate/ReplayStartPackets.h"

#include <gtest/gtest.h>

namespace {

using tal::test::GameTopicTest;

// The four bytes of the type all differ, so a swapped byte order shows up in the packet as
// something other than 4, 3, 2, 1.
CSkillInfo NamedSkill(int id, int level, const std::string& name) {
    CSkillInfo s;
    s.InitLevelOne();
    s.m_id = id;
    s.m_type = 0x01020304;
    s.m_level = level;
    s.m_spCost = 10;
    s.m_attackRange = 9;
    s.m_name = name;
    s.m_upgradable = 1;
    return s;
}

TEST_F(GameTopicTest, SkillListPacketsRebuildEachListEntryByEntry) {
    CGameState& s = State();
    s.m_skillLists.playerSkills.m_skills = {NamedSkill(28, 10, "AL_HEAL"), NamedSkill(29, 3, std::string(30, 'X'))};
    s.m_skillLists.homunSkills = {NamedSkill(8001, 5, "HLIF_HEAL")};

    const std::vector<uint8_t> player = s.BuildSkillListPacket(0x010F);
    ASSERT_EQ(player.size(), 4u + 2 * 37);
    EXPECT_EQ(player[0] | player[1] << 8, 0x010F);
    EXPECT_EQ(player[2] | player[3] << 8, 4 + 2 * 37);
    // First entry: id, type, level, SP cost, range, name, upgradable.
    const std::vector<uint8_t> first(player.begin() + 4, player.begin() + 4 + 12);
    // The offsets within an entry follow from these widths: id at 0, a 4-byte type at 2, level at
    // 6, SP cost at 8, range at 10, a 24-byte name at 12 and the flag at 36, 37 bytes in total.
    EXPECT_EQ(first, (std::vector<uint8_t>{28, 0, 4, 3, 2, 1, 10, 0, 10, 0, 9, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&player[4 + 12])), "AL_HEAL");
    EXPECT_EQ(player[4 + 36], 1);
    // A name too long for its field keeps its terminator.
    EXPECT_EQ(player[4 + 37 + 12 + 23], 0);

    tal::ByteReader r(player.data() + 4, player.size() - 4);
    CSkillInfo back;
    ASSERT_TRUE(CGameState::ReadSkillListEntry(r, back));
    // The listed mark has no byte in the entry; the reader sets it itself on success.
    EXPECT_EQ(back.m_listed, 1);
    EXPECT_EQ(back.m_id, 28);
    EXPECT_EQ(back.m_type, 0x01020304);
    EXPECT_EQ(back.m_level, 10);
    EXPECT_EQ(back.m_spCost, 10);
    EXPECT_EQ(back.m_attackRange, 9);
    EXPECT_EQ(back.m_name, "AL_HEAL");
    EXPECT_EQ(back.m_upgradable, 1);
    // The same reader carries on, so this works only if the first call consumed exactly 37 bytes.
    ASSERT_TRUE(CGameState::ReadSkillListEntry(r, back));
    // Thirty characters went in; 23 survive because the 24th byte of the field is the terminator.
    EXPECT_EQ(back.m_name, std::string(23, 'X'));

    EXPECT_EQ(s.BuildSkillListPacket(0x0235).size(), 4u + 37);
    // A known packet id with an empty list still gives a header of length 4, whereas an unknown id
    // gives no bytes at all.
    const std::vector<uint8_t> merc = s.BuildSkillListPacket(0x029D);
    EXPECT_EQ(merc, (std::vector<uint8_t>{0x9D, 0x02, 4, 0}));
    for (uint16_t other : {0x0000, 0x0162, 0x010E, 0xFFFF}) EXPECT_TRUE(s.BuildSkillListPacket(other).empty());
}

TEST_F(GameTopicTest, ShortSkillEntriesAreRefused) {
    const std::vector<uint8_t> entry = State().BuildSkillListPacket(0x010F);  // header only
    // No byte here is zero, so the name field has no terminator to stop at.
    std::vector<uint8_t> bytes(37, 0x41);
    for (size_t size : {size_t{0}, size_t{1}, size_t{2}, size_t{6}, size_t{12}, size_t{36}}) {
        tal::ByteReader r(bytes.data(), size);
        CSkillInfo skill;
        skill.m_id = 77;
        EXPECT_FALSE(CGameState::ReadSkillListEntry(r, skill)) << size;
        // The preset id survives, so a refused entry must not overwrite the caller's record.
        EXPECT_EQ(skill.m_id, 77) << size;
    }
    tal::ByteReader r(bytes.data(), bytes.size());
    CSkillInfo skill;
    EXPECT_TRUE(CGameState::ReadSkillListEntry(r, skill));
    EXPECT_EQ(skill.m_name.size(), 24u);  // no terminator in the field: cut at its end
    EXPECT_EQ(entry.size(), 4u);
}

}  // namespace

// The rows cut the entry at each field boundary and also inside the id and the name. A refused
// read must leave the record as it was and the reader at position 0, even with 36 of the 37 bytes
// present; an accepted one moves on by exactly 37.
TEST_F(GameTopicTest, SkillEntryReaderSurvivesDamagedInput) {
    // One good entry: id 28, type 0x01020304, level 10, SP 10, range 9, "AL_HEAL", upgradable.
    CGameState& s = State();
    s.m_skillLists.playerSkills.m_skills = {NamedSkill(28, 10, "AL_HEAL")};
    const std::vector<uint8_t> packet = s.BuildSkillListPacket(0x010F);
    const std::vector<uint8_t> good(packet.begin() + 4, packet.end());
    ASSERT_EQ(good.size(), 37u);

    std::vector<uint8_t> oversized = good;
    oversized.insert(oversized.end(), {0xAA, 0xBB, 0xCC});
    // Its length is right, so the entry is accepted; id and level are read unsigned and become
    // 65535, not -1.
    const std::vector<uint8_t> garbage(37, 0xFF);

    struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        // In refused rows these are the values from before the call: the 77 preset in the loop and
        // the default level 0.
        int id, level;
        size_t consumed;
    } cases[] = {
        {"empty", {}, false, 77, 0, 0},
        {"inside the id", {good.begin(), good.begin() + 1}, false, 77, 0, 0},
        {"after the id", {good.begin(), good.begin() + 2}, false, 77, 0, 0},
        {"after the type", {good.begin(), good.begin() + 6}, false, 77, 0, 0},
        {"after the level", {good.begin(), good.begin() + 8}, false, 77, 0, 0},
        {"after the SP cost", {good.begin(), good.begin() + 10}, false, 77, 0, 0},
        {"after the range", {good.begin(), good.begin() + 12}, false, 77, 0, 0},
        {"inside the name", {good.begin(), good.begin() + 20}, false, 77, 0, 0},
        {"before the upgradable flag", {good.begin(), good.begin() + 36}, false, 77, 0, 0},
        {"whole", good, true, 28, 10, 37},
        {"bytes after the entry stay unread", oversized, true, 28, 10, 37},
        {"all bits set", garbage, true, 0xFFFF, 0xFFFF, 37},
    };
    for (const auto& c : cases) {
        tal::ByteReader r(c.bytes.data(), c.bytes.size());
        CSkillInfo skill;
        skill.m_id = 77;
        EXPECT_EQ(CGameState::ReadSkillListEntry(r, skill), c.ok) << c.name;
        EXPECT_EQ(skill.m_id, c.id) << c.name;
        EXPECT_EQ(skill.m_level, c.level) << c.name;
        EXPECT_EQ(r.Position(), c.consumed) << c.name;
        EXPECT_LE(skill.m_name.size(), 24u) << c.name;
    }
}

TEST_F(GameTopicTest, SkillIdsFromAPacketNeverReachPastTheTables) {
    // An entry of all bits set carries id 65535, far above every per-skill table.
    CGameState& s = State();
    s.InitSkillTables();
    const std::vector<uint8_t> garbage(37, 0xFF);
    tal::ByteReader r(garbage.data(), garbage.size());
    CSkillInfo skill;
    ASSERT_TRUE(CGameState::ReadSkillListEntry(r, skill));
    ASSERT_EQ(skill.m_id, 0xFFFF);

    // True means the owned list gained a record; the second call finds that record and returns
    // false.
    EXPECT_TRUE(s.UpdateSkill(skill, true, true));
    EXPECT_FALSE(s.UpdateSkill(skill, false, false));
    // The three setters have no slot for id 65535 and must drop the value, which the zero reads
    // below confirm.
    s.SetHomunSkillValue(skill.m_id, 5);
    s.SetMercenarySkillValue(skill.m_id, 5);
    s.m_skillLists.playerSkills.SetSkillValue(skill.m_id, 5);
    EXPECT_EQ(s.GetSkillValue(skill.m_id), 0);
    EXPECT_EQ(s.GetAnySkillValue(skill.m_id), 0);
    EXPECT_EQ(s.GetSkillCasterEffect(skill.m_id), -1);
    EXPECT_EQ(s.GetSkillTargetEffect(skill.m_id), -1);
    EXPECT_EQ(s.GetSkillInfo(skill.m_id).m_level, 0xFFFF);  // kept as the owned record
    // There is no pending level for this id, so the refresh drops the skill and the next lookup
    // returns an unlisted record.
    s.RefreshSkillLevel(skill.m_id);
    EXPECT_EQ(s.GetSkillInfo(skill.m_id).m_listed, 0);
}

TEST_F(GameTopicTest, SkillListPacketIsRefusedWhenItsLengthCannotHoldTheList) {
    CGameState& s = State();
    auto& skills = s.m_skillLists.playerSkills.m_skills;
    // 4 + 1771 * 37 = 65531, the largest whole number of entries that a 16-bit length (at most
    // 65535) can describe.
    skills.assign(1771, NamedSkill(28, 1, "AL_HEAL"));
    const std::vector<uint8_t> full = s.BuildSkillListPacket(0x010F);
    ASSERT_EQ(full.size(), 65531u);
    EXPECT_EQ(full[2] | full[3] << 8, 65531);
    skills.push_back(NamedSkill(29, 1, "AL_BLESS"));  // 65,568 bytes: the length would wrap
    // A wrapped length would read 65568 - 65536 = 32, so the builder returns nothing rather than a
    // header that contradicts its body.
    EXPECT_TRUE(s.BuildSkillListPacket(0x010F).empty());
    skills.clear();
    EXPECT_EQ(s.BuildSkillListPacket(0x010F), (std::vector<uint8_t>{0x0F, 0x01, 4, 0}));
}

TEST_F(GameTopicTest, StatusIconAndMapPropertyPacketsForTheRecordingStart) {
    CGameState& s = State();
    // The bytes of this value and of the notified value are distinct, so each can be found in the
    // packet below in little-endian order: 1, 2, 3, 4 and 0x0D, 0x0C, 0x0B, 0x0A.
    s.m_identity.accountId = 0x04030201;
    s.SetNotifiedValue(0x0A0B0C0D);
    EXPECT_EQ(s.BuildStatusIconPacket(),
              (std::vector<uint8_t>{0x83, 0x09, 0xA1, 0x02, 1, 2, 3, 4, 1, 0x0F, 0x27, 0, 0, 0x0F, 0x27, 0, 0,
                                    0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CGameState::BuildMapPropertyPacket(0x1234), (std::vector<uint8_t>{0xD6, 0x01, 0x34, 0x12}));

    // The recorder's view of the game state.
    s.m_skillLists.mercSkills = {NamedSkill(8201, 2, "MER_HEAL")};
    const tal::GameStateStartSource source(s);
    // The merc list holds one skill here, so this compares a 41-byte packet and not two empty
    // results.
    EXPECT_EQ(source.GetSkillListPacket(0x029D), s.BuildSkillListPacket(0x029D));
    // One past the largest 16-bit packet id; it yields an empty packet, as an unknown id does.
    EXPECT_TRUE(source.GetSkillListPacket(0x10000).empty());
    EXPECT_EQ(source.GetNotifiedValue(), 0x0A0B0C0D);
    EXPECT_EQ(source.MakeReplayStatusPacket(), s.BuildStatusIconPacket());
}
