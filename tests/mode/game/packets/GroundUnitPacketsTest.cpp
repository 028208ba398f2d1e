// Ground skill units announced in their five forms, removed, revealed and
// given texts.
#include "ActorNoticeFixture.h"
#include "actor/CGraffiSkill.h"

#include <algorithm>

namespace {

using tal::test::ActorNoticeTest;
using tal::test::NoticeUnit;
using tal::test::PacketBytes;

class GroundUnitPacketsTest : public ActorNoticeTest {
protected:
    static std::vector<uint8_t> V1(uint32_t id, int kind) {
        return PacketBytes(0x011F).U32(id).U32(77).U16(5).U16(6).U8(kind).U8(0);
    }
    // Unlike V3, this form has a fixed size: a byte says whether there is text, and the text field
    // is 80 bytes long whatever it holds.
    static std::vector<uint8_t> V2(uint32_t id, int kind, int hasText, const std::string& text = "") {
        return PacketBytes(0x01C9).U32(id).U32(77).U16(5).U16(6).U8(kind).U8(0).U8(hasText).Text(text, 80);
    }
    // The second argument marks a packet of variable length. The text takes just its own bytes, so
    // an empty one leaves only the fixed part.
    static std::vector<uint8_t> V3(uint32_t id, int kind, const std::string& text = "") {
        return PacketBytes(0x08C7, true).U32(id).U32(77).U16(5).U16(6).U8(kind).U8(3).U8(0).Text(text, text.size());
    }
    // The kind is four bytes wide here instead of one, followed by range, visibility and level.
    static std::vector<uint8_t> V5(uint32_t id, int kind, int level) {
        return PacketBytes(0x09CA, true).U32(id).U32(77).U16(5).U16(6).U32(kind).U8(2).U8(1).U8(level);
    }
};

TEST_F(GroundUnitPacketsTest, AnnouncementsMakeOrUpdateUnits) {
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        size_t units;
        // Unknown ids need a kind of at least 45, so 44 makes nothing. In V3 kind 176 needs a text
        // to become a unit. In V2 the text byte decides instead: kind 60 with it becomes a
        // CGraffiSkill, and kind 176 without it becomes a plain unit.
        bool text;
    } cases[] = {
        {"a kind below 45 for an unknown id", V1(500, 44), 0, false},
        {"a known kind", V1(500, 50), 1, false},
        {"a text kind without text", V3(500, 176), 0, false},
        {"a text kind with text", V3(500, 176, "HELLO"), 1, true},
        {"version 2 with the text byte, any kind", V2(500, 60, 1, "HI"), 1, true},
        {"version 2 of kind 176 without the text byte", V2(500, 176, 0), 1, false},
    };
    for (const Case& c : cases) {
        // The cases share id 500, so a unit left from the case before would be updated instead of
        // made.
        world->ClearObjects();
        // A packet that makes no unit still counts as handled; false is kept for packets too short
        // to read.
        ASSERT_TRUE(Dispatch(c.packet)) << c.name;
        ASSERT_EQ(world->skills.size(), c.units) << c.name;
        if (c.units == 0) continue;
        auto* graffiti = dynamic_cast<CGraffiSkill*>(world->skills.front());
        EXPECT_EQ(graffiti != nullptr, c.text) << c.name;
        if (graffiti) {
            EXPECT_EQ(graffiti->unitId, 500u) << c.name;
            EXPECT_EQ(graffiti->textCellX, 5) << c.name;
            EXPECT_EQ(graffiti->textCellY, 6) << c.name;
        }
    }
}

TEST_F(GroundUnitPacketsTest, AKnownUnitIsToldAgainWithTheFieldsOfItsVersion) {
    // Kind 44 would be turned away for an unknown id, but a unit that already exists is updated
    // whatever its kind.
    NoticeUnit* unit = AddUnit(600, 44);
    ASSERT_TRUE(Dispatch(V1(600, 44)));
    ASSERT_TRUE(Dispatch(V5(600, 130, 4)));
    ASSERT_TRUE(Dispatch(V2(600, 46, 0)));
    EXPECT_EQ(world->skills.size(), 1u) << "no second object";
    ASSERT_EQ(unit->entries.size(), 3u);
    const SkillUnitEntry& first = unit->entries[0];
    EXPECT_EQ(first.unitId, 600u);
    EXPECT_EQ(first.creatorId, 77u);
    EXPECT_EQ(first.kind, 44);
    // V1 ends in a 0 byte and the entry still has to report visibility 1, so that byte is not
    // passed on as it stands.
    EXPECT_EQ(first.visibility, 1u);
    EXPECT_EQ(first.range, 0);
    const SkillUnitEntry& fifth = unit->entries[1];
    EXPECT_EQ(fifth.kind, 130);
    EXPECT_EQ(fifth.range, 2);
    EXPECT_EQ(fifth.visibility, 1u);
    EXPECT_EQ(fifth.level, 4);
    EXPECT_EQ(unit->creatorGid, 77u);
    EXPECT_EQ(unit->entries[2].creatorId, 77u) << "the record carries the creator in version 2";
}

TEST_F(GroundUnitPacketsTest, RemovedRevealedAndGivenText) {
    // The kinds lie around the range that answers a reveal: 140 is told with message 119, while
    // 138 and 154 are not.
    NoticeUnit* trap = AddUnit(700, 140);
    NoticeUnit* low = AddUnit(701, 138);
    NoticeUnit* high = AddUnit(702, 154);
    ASSERT_TRUE(Dispatch(PacketBytes(0x01AC).U32(700)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x01AC).U32(701)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x01AC).U32(702)));
    // No unit has id 799. The packet is still handled and simply reaches nobody.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01AC).U32(799)));
    EXPECT_EQ(std::count(trap->msgs.begin(), trap->msgs.end(), 119), 1);
    EXPECT_EQ(std::count(low->msgs.begin(), low->msgs.end(), 119), 0);
    EXPECT_EQ(std::count(high->msgs.begin(), high->msgs.end(), 119), 0);

    // 21 text bytes without an end: the text stops at the field.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0191).U32(700).Text(std::string(21, 'Q'), 21)));
    ASSERT_EQ(trap->texts.size(), 1u);
    EXPECT_EQ(trap->texts[0], std::string(21, 'Q'));

    // Removal takes the unit out of the world by its id, leaving 700 and 702.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0120).U32(701)));
    EXPECT_EQ(world->GetSkillByAID(701), nullptr);
    EXPECT_EQ(world->skills.size(), 2u);

    // A written text goes by its unit id too.
    ASSERT_TRUE(Dispatch(V3(703, 176, "HELLO")));
    ASSERT_EQ(world->skills.size(), 3u);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0120).U32(703)));
    EXPECT_EQ(world->skills.size(), 2u);
}

TEST_F(GroundUnitPacketsTest, ShortPacketsAreDropped) {
    for (std::vector<uint8_t> packet : {V1(1, 50), V2(1, 50, 0), V3(1, 50), V5(1, 50, 1),
                                        std::vector<uint8_t>(PacketBytes(0x0120).U32(1)),
                                        std::vector<uint8_t>(PacketBytes(0x0191).U32(1).Text("", 21))}) {
        // Cuts start at 2 to keep the packet id whole. The bound of 22 keeps long packets such as
        // V2 from being cut at every byte.
        for (size_t cut = 2; cut < packet.size() && cut < 22; ++cut) {
            std::vector<uint8_t> shorter(packet.begin(), packet.begin() + static_cast<long>(cut));
            // Ids are stored low byte first, so 0xC7 and 0xCA mark 0x08C7 and 0x09CA, the two
            // forms here that carry a length.
            const bool variable = packet[0] == 0xC7 || packet[0] == 0xCA;
            // From 4 bytes on the length field is whole and is set to the cut size, so the refusal
            // comes from the missing fields and not from a wrong length. Cuts stay below 256, so
            // the high byte is 0.
            if (variable && cut >= 4) {
                shorter[2] = static_cast<uint8_t>(cut);
                shorter[3] = 0;
            }
            EXPECT_FALSE(Dispatch(shorter)) << std::hex << packet[0] << " cut at " << std::dec << cut;
        }
    }
    EXPECT_TRUE(world->skills.empty());
}

}  // namespace
