// The appearance packets' fields at the byte offsets of their layouts, the
// framing's minimum lengths, and the gauge update's damaged forms.
#include "network/AppearancePackets.h"
#include "network/CPacketLengthTable.h"

#include <gtest/gtest.h>

namespace {

using tal::net::Appearance;

// Reads four bytes, low byte first: 88 77 66 55 gives 0x55667788. The last byte is widened before
// its shift, because as an int a value of 0x80 or more would run into the sign bit.
uint32_t U32At(const std::vector<uint8_t>& p, size_t at) {
    return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (uint32_t{p[at + 3]} << 24);
}
uint16_t U16At(const std::vector<uint8_t>& p, size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }

TEST(AppearancePackets, FieldsSitAtTheirOffsets) {
    // The byte offsets of one kind's fields. The name comes last, so its offset is also the length
    // of the part before it.
    struct Case {
        uint16_t id;
        size_t job, guild, option, sex, level, hp, gauge, name;
    };
    // The rows differ by whole fields: 0x09DC is 0x090F with its offsets four bytes later (job 23
    // for 19), and 0x09FE has its name three bytes after the gauge flag where 0x09DC has it one
    // after.
    const Case cases[] = {
        {0x090F, 19, 45, 53, 58, 64, 72, 76, 77}, {0x0915, 19, 45, 53, 58, 65, 73, 77, 78},
        {0x0914, 19, 49, 57, 62, 71, 79, 83, 84}, {0x09DC, 23, 49, 57, 62, 68, 76, 80, 81},
        {0x09DD, 23, 49, 57, 62, 69, 77, 81, 82}, {0x09DB, 23, 53, 61, 66, 75, 83, 87, 88},
        {0x09FE, 23, 49, 57, 62, 68, 76, 80, 83}, {0x09FF, 23, 49, 57, 62, 69, 77, 81, 84},
        {0x09FD, 23, 53, 61, 66, 75, 83, 87, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        Appearance a;
        a.id = c.id;
        a.gid = 0x01020304;
        a.charId = 0x0A0B0C0D;
        a.job = 0x1234;
        a.guildId = 0x55667788;
        a.option = 0x00000020;
        a.sex = 1;
        a.level = 0x0102;
        a.hp = 0x00BBCCDD;
        a.gaugeFlag = 1;
        a.version3Value = 0x4321;
        a.x = 300;
        a.y = 200;
        a.direction = 5;
        // Both a place and a move are filled in for every kind; the reading back checks the one
        // that the kind's form carries.
        a.move = {100, 101, 102, 103, 4, 12};
        a.name = "Wrenfold";
        const std::vector<uint8_t> p = tal::net::BuildAppearance(a);
        const tal::net::AppearanceKind* kind = tal::net::FindAppearanceKind(c.id);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(static_cast<size_t>(kind->header), c.name);
        EXPECT_EQ(PacketLengthTable().Find(c.id), (std::pair<int32_t, int32_t>{0, kind->header}));
        // Eight letters and no closing zero: 0x090F gives 77 + 8 = 85 bytes, and the length field
        // at offset 2 must say the same.
        ASSERT_EQ(p.size(), c.name + 8);
        EXPECT_EQ(U16At(p, 2), p.size());
        EXPECT_EQ(U32At(p, 5), 0x01020304u);
        // From version 2 on the character id takes bytes 9 to 12, which is the shift of four in
        // the table.
        if (kind->version >= 2) {
            EXPECT_EQ(U32At(p, 9), 0x0A0B0C0Du);
        }
        EXPECT_EQ(U16At(p, c.job), 0x1234);
        EXPECT_EQ(U32At(p, c.guild), 0x55667788u);
        EXPECT_EQ(U32At(p, c.option), 0x20u);
        EXPECT_EQ(p[c.sex], 1);
        EXPECT_EQ(U16At(p, c.level), 0x0102);
        EXPECT_EQ(U32At(p, c.hp), 0x00BBCCDDu);
        EXPECT_EQ(p[c.gauge], 1);
        // Version 3 puts this two-byte value between the flag and the name.
        if (kind->version == 3) {
            EXPECT_EQ(U16At(p, c.gauge + 1), 0x4321);
        }
        EXPECT_EQ(std::string(p.begin() + static_cast<long>(c.name), p.end()), "Wrenfold");
        Appearance back;
        ASSERT_TRUE(tal::net::ReadAppearance(p.data(), static_cast<int>(p.size()), back));
        if (kind->form == tal::net::AppearForm::kMoving) {
            EXPECT_EQ(back.move.toX, 102);
            EXPECT_EQ(back.move.subY, 12);
        } else {
            EXPECT_EQ(back.x, 300);
            EXPECT_EQ(back.y, 200);
            EXPECT_EQ(back.direction, 5);
        }
    }
}

TEST(AppearancePackets, TheGaugeUpdateReadsOnlyWholeAndItsOwn) {
    const std::vector<uint8_t> whole = tal::net::BuildHpGauge(20001, 53, 60);
    ASSERT_EQ(whole.size(), 14u);
    uint32_t gid = 0, hp = 0, maxHp = 0;
    ASSERT_TRUE(tal::net::ReadHpGauge(whole.data(), 14, gid, hp, maxHp));
    EXPECT_EQ(gid, 20001u);
    EXPECT_EQ(hp, 53u);
    EXPECT_EQ(maxHp, 60u);
    std::vector<uint8_t> other = whole;
    other[0] = 0x78;
    // The length is passed apart from the buffer, so 13 is refused though 14 bytes are there. The
    // last pair has the right length but another id.
    for (const auto& [bytes, length] : {std::pair{whole, 13}, std::pair{whole, 0}, std::pair{other, 14}})
        EXPECT_FALSE(tal::net::ReadHpGauge(bytes.data(), length, gid, hp, maxHp)) << length;
    EXPECT_FALSE(tal::net::ReadHpGauge(nullptr, 14, gid, hp, maxHp));
}

}  // namespace
