/*
 * Checks the byte layout of skill packets in both directions. Built notices are compared with the
 * packet length table and probed at fixed offsets, so a moved field fails even when the total size
 * still fits. Requests are written out as raw bytes and read back into variables, then tried again
 * with wrong lengths, a wrong id and a null pointer.
 */
#include "network/SkillPackets.h"
#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"

#include <gtest/gtest.h>

namespace {

using namespace tal::net;

TEST(SkillPackets, NoticesHaveTheirFramedLengthsAndFieldPlaces) {
    SkillCast cast;
    cast.casterId = 0x01020304;
    cast.skillId = 5;
    cast.castTime = 700;
    cast.quiet = 1;
    SkillDamage damage;
    damage.damage = -2;
    damage.level = 3;
    // The order matters: the checks below pick the cast as 0, the damage as 1 and the cell notice
    // as 2.
    const std::vector<std::vector<uint8_t>> notices = {
        BuildSkillCast(cast), BuildSkillDamage(damage), BuildSkillOnCell(12, 9, 1, -1, 4, 77),
        BuildSkillCooldown(5, 1500), BuildGroundUnit(700, 9, 3, 4, 0x80), BuildGroundUnitGone(700)};
    for (const std::vector<uint8_t>& bytes : notices) {
        const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        // The table must list each notice under the exact size the builder produced, or the
        // receiver would cut the stream in the wrong place.
        EXPECT_EQ(PacketLengthTable().Find(id), (std::pair<int32_t, int32_t>{1, static_cast<int32_t>(bytes.size())}))
            << std::hex << id;
    }
    const std::vector<uint8_t>& c = notices[0];
    EXPECT_EQ(std::vector<uint8_t>(c.begin() + 2, c.begin() + 6), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(c[14], 5);
    EXPECT_EQ(c[20] | c[21] << 8, 700);
    EXPECT_EQ(c[24], 1);
    const std::vector<uint8_t>& d = notices[1];
    // The damage of -2 is stored as four bytes in two's complement, low byte first, and the level
    // follows at offset 28.
    EXPECT_EQ(std::vector<uint8_t>(d.begin() + 24, d.begin() + 30), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 3, 0}));
    EXPECT_EQ(notices[2][10], 0xFF) << "a signed cell";

    const std::vector<uint8_t> list = BuildSkillList({{5, 1, 3, 8, 1, "PRACTICE_STRIKE", 1}, {12, 2, 1, 8, 9, "", 0}});
    // Four header bytes and two entries of 37 bytes make 78, the number that bytes 2 and 3 must
    // also hold.
    ASSERT_EQ(list.size(), 4u + 2 * 37);
    EXPECT_EQ(list[2] | list[3] << 8, static_cast<int>(list.size()));
    // The second entry starts at offset 41, right after the first one's last byte at 40.
    EXPECT_EQ(list[4 + 37], 12);
    EXPECT_EQ(list[4 + 36], 1) << "upgradable after the 24-byte name";
}

TEST(SkillPackets, RequestsReadBackAndDamagedOnesAreRefused) {
    // The target bytes 21 4E 00 00 read low byte first as 0x4E21, which is 20001.
    const std::vector<uint8_t> actor = {0x38, 0x04, 3, 0, 5, 0, 0x21, 0x4E, 0, 0};
    uint16_t level = 0, skill = 0, x = 0, y = 0;
    uint32_t target = 0;
    ASSERT_TRUE(ReadSkillOnActorRequest(actor.data(), int(actor.size()), level, skill, target));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(skill, 5);
    EXPECT_EQ(target, 20001u);
    const std::vector<uint8_t> cell = {0xF4, 0x0A, 1, 0, 12, 0, 40, 0, 44, 0, 0};
    ASSERT_TRUE(ReadSkillOnCellRequest(cell.data(), int(cell.size()), level, skill, x, y));
    EXPECT_EQ(skill, 12);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 44);

    // Shorter copies are cut and longer ones padded with zeros, so the id stays right from two
    // bytes up and the length alone must cause the refusal.
    for (int length = 0; length < 12; ++length) {
        std::vector<uint8_t> bytes = actor;
        bytes.resize(static_cast<size_t>(length), 0);
        if (length != 10) {
            EXPECT_FALSE(ReadSkillOnActorRequest(bytes.data(), length, level, skill, target)) << length;
        }
        bytes = cell;
        bytes.resize(static_cast<size_t>(length), 0);
        if (length != 11) {
            EXPECT_FALSE(ReadSkillOnCellRequest(bytes.data(), length, level, skill, x, y)) << length;
        }
    }
    // Ten bytes is the right length for an actor request, so the id is what must be refused here.
    EXPECT_FALSE(ReadSkillOnActorRequest(cell.data(), 10, level, skill, target)) << "another id";
    EXPECT_FALSE(ReadSkillOnCellRequest(nullptr, 11, level, skill, x, y));
}

}  // namespace
