// Look changes, the player's status values and body state, stops, shop
// signs and cell kinds.
#include "ActorNoticeFixture.h"
#include "gamestate/PlayerValues.h"

#include <gmock/gmock.h>

namespace {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ActorLookPacketsTest : public ActorNoticeTest {
protected:
    // The wide form has 32-bit values and a second one, which weapon looks use for the other hand.
    // The type sits at byte 6 in both forms.
    static std::vector<uint8_t> Wide(uint32_t id, int type, uint32_t value, uint32_t value2) {
        return PacketBytes(0x01D7).U32(id).U8(type).U32(value).U32(value2);
    }
    // The narrow form has one byte for its value, and some type numbers mean something else in it:
    // 8 sets the shield here but does nothing in the wide form.
    static std::vector<uint8_t> Narrow(uint32_t id, int type, int value) {
        return PacketBytes(0x00C3).U32(id).U8(type).U8(value);
    }
};

TEST_F(ActorLookPacketsTest, LookChangesCallTheSettersOfTheirType) {
    struct Case {
        std::vector<uint8_t> packet;
        // Matters for wide type 2 only: with 2101 as second value, job 12 passes it to SetWeapon
        // as well, while job 7 passes 0. Both still call SetShield.
        int job;
        // The exact calls in order; an empty list means that no setter may run. With 1301 as
        // second value there is no SetShield call, since it goes to the weapon's other hand.
        std::vector<std::string> calls;
    } cases[] = {
        {Wide(10, 1, 5, 0), 0, {"SetHead 5", "UpdateImf", "UpdateHeadPalette", "RefreshSpecialHeadMid"}},
        {Wide(10, 2, 1201, 2101), 12, {"SetWeapon 1201 2101", "SetShield 2101"}},
        {Wide(10, 2, 1201, 2101), 7, {"SetWeapon 1201 0", "SetShield 2101"}},
        {Wide(10, 2, 1201, 1301), 12, {"SetWeapon 1201 1301"}},
        {Wide(10, 2, 1201, 0), 7, {"SetWeapon 1201 0", "SetShield 0"}},
        {Wide(10, 3, 41, 0), 0, {"SetHeadBottom 41"}},
        {Wide(10, 4, 42, 0), 0, {"SetHeadTop 42"}},
        {Wide(10, 5, 43, 0), 0, {"SetHeadMid 43"}},
        {Wide(10, 6, 3, 0), 0, {"SetHeadPalette 3"}},
        {Wide(10, 7, 4, 0), 0, {"SetBodyPalette 4"}},
        {Wide(10, 8, 4, 0), 0, {}},
        {Wide(10, 9, 17, 0), 0, {"SetTrailWord 17"}},
        {Wide(10, 10, 4, 0), 0, {}},
        {Wide(10, 11, 4, 0), 0, {"SetHeadBottom 0", "SetHeadTop 0", "SetHeadMid 0", "SetRobe 0 0"}},
        {Wide(10, 12, 20, 0), 0, {"SetRobe 20 0"}},
        {Wide(10, 13, 2, 0), 0, {"SetCostumeId 2 1"}},
        {Narrow(10, 2, 5), 0, {"SetWeaponView 5 0"}},
        {Narrow(10, 8, 3), 0, {"SetShield 3"}},
        {Narrow(10, 9, 3), 0, {}},
        {Narrow(10, 11, 3), 0, {}},
    };
    for (const Case& c : cases) {
        // Deletes the previous case's actor, so id 10 finds only the new one and its call list
        // starts empty.
        world->ClearObjects();
        tal::test::NoticeActor* actor = AddActor(10, c.job);
        ASSERT_TRUE(Dispatch(c.packet));
        EXPECT_THAT(actor->calls, ElementsAreArray(c.calls)) << "type " << int(c.packet[6]) << " job " << c.job;
    }
}

TEST_F(ActorLookPacketsTest, ThePlayersJobSetsTheBodyColourOfTheFirstJobs) {
    tal::test::NoticeActor* player = AddPlayer(0);
    OwnLooks& own = GetGameState().m_looks.own;
    // The looks live in the game state and not in the fixture, so the start value is set here.
    own.bodyPalette = 0;
    ASSERT_TRUE(Dispatch(Wide(kOwnId, 0, 4003, 0)));
    EXPECT_EQ(own.bodyPalette, 1);
    EXPECT_EQ(player->job, 4003);
    EXPECT_THAT(player->calls, ::testing::Contains("SetBodyPalette 1"));
    // Without this the call recorded for job 4003 would make the last check fail.
    player->calls.clear();
    // Job 4010 lies outside the group that gets colour 1, so the stored palette must go back to 0
    // and not keep the earlier value.
    ASSERT_TRUE(Dispatch(Wide(kOwnId, 0, 4010, 0)));
    EXPECT_EQ(own.bodyPalette, 0);
    EXPECT_THAT(player->calls, ::testing::Not(::testing::Contains("SetBodyPalette 1")));
}

TEST_F(ActorLookPacketsTest, AGroundUnitTakesOnlyTheJobLook) {
    tal::test::NoticeUnit* unit = AddUnit(30, 140);
    // A head change sends the unit nothing. Only the two job changes, one wide and one narrow,
    // arrive as message 47.
    ASSERT_TRUE(Dispatch(Wide(30, 1, 9, 0)));
    ASSERT_TRUE(Dispatch(Wide(30, 0, 141, 1)));
    ASSERT_TRUE(Dispatch(Narrow(30, 0, 142)));
    EXPECT_THAT(unit->msgs, ElementsAre(47, 47));
}

TEST_F(ActorLookPacketsTest, StatusValuesAndTheirChanges) {
    IdentityState& id = GetGameState().m_identity;
    PacketBytes values(0x00BD);
    values.U16(12);
    // Six pairs of base value and second value: k = 5 writes 15 and 7, which are checked at the
    // last index to catch a shifted read.
    for (int k = 0; k < 6; ++k) values.U8(10 + k).U8(2 + k);
    // Fourteen words fill indexes 41 to 54 in order. Each value is ten times its index, so a slip
    // by one place shows at either end.
    for (int p = 41; p <= 54; ++p) values.U16(p * 10);
    ASSERT_TRUE(Dispatch(values));
    EXPECT_EQ(id.statusParams[9], 12);
    EXPECT_EQ(id.statusBase[5], 15);
    EXPECT_EQ(id.statusSent[5], 7);
    EXPECT_EQ(id.statusParams[41], 410);
    EXPECT_EQ(id.statusParams[54], 540);

    mode.statRaisePending = 1;
    // The byte after the stat id is the result. With 0 the 99 must be ignored, but the pending
    // flag is cleared all the same, as the request has been answered.
    ASSERT_TRUE(Dispatch(PacketBytes(0x00BC).U16(13).U8(0).U8(99)));
    EXPECT_EQ(mode.statRaisePending, 0);
    EXPECT_EQ(id.statusBase[0], 10) << "a refused raise changes nothing";
    ASSERT_TRUE(Dispatch(PacketBytes(0x00BC).U16(13).U8(1).U8(11)));
    EXPECT_EQ(id.statusBase[0], 11);
    // These ids count from 32, so 33 is index 1, and the value goes to statusSent and not to
    // statusBase.
    ASSERT_TRUE(Dispatch(PacketBytes(0x00BE).U16(33).U8(9)));
    EXPECT_EQ(id.statusSent[1], 9);
    // Stat ids count from 13, so 18 is index 5, the last of the six. 19 would be index 6, past the
    // end; the packet is still accepted as well formed.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0141).U32(19).U32(50).U32(5)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x0141).U32(18).U32(50).U32(5)));
    EXPECT_EQ(id.statusBase[5], 50);
    EXPECT_EQ(id.statusBonus[5], 5);
}

TEST_F(ActorLookPacketsTest, CellKindsInsideTheGridOnly) {
    struct Case {
        int x, y;
        bool written;
    } cases[] = {{0, 0, true}, {9, 7, true}, {10, 0, false}, {0, 8, false}, {-1, 3, false}, {3, -1, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Dispatch(PacketBytes(0x0192).U16(c.x).U16(c.y).U16(5).Text("frost_fild01.gat", 16)));
        const AttrCell* cell = attr.GetCell(c.x, c.y);
        EXPECT_EQ(cell != nullptr && cell->type == 5, c.written) << c.x << "," << c.y;
    }
    int written = 0;
    // Counts over the whole grid, because a refused coordinate could still have hit another cell,
    // such as x = 10 running into the next row.
    for (const AttrCell& cell : attr.cells) written += cell.type == 5;
    EXPECT_EQ(written, 2);
}

TEST_F(ActorLookPacketsTest, StopsBodyStatesSignsAndGettingUp) {
    tal::test::NoticeActor* player = AddPlayer();
    tal::test::NoticeActor* other = AddActor(40);
    ASSERT_TRUE(Dispatch(PacketBytes(0x0088).U32(kOwnId).U16(3).U16(4)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x0088).U32(40).U16(5).U16(6)));
    EXPECT_EQ(player->msgs.back().msg, 19);
    // p2 carries the y of the stop: 4 from the packet's (3, 4).
    EXPECT_EQ(player->msgs.back().p2, 4);
    EXPECT_EQ(other->msgs.back().msg, 19);

    // The packet has body, health, option and fourth, but the actor's record has option before
    // health, so the 2 and the 0x20 change places. For the player's own id the values are also
    // kept in the player values.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0229).U32(kOwnId).U16(1).U16(2).U32(0x20).U8(4)));
    EXPECT_EQ(GetPlayerValues().optionWord, 0x20);
    EXPECT_EQ(GetPlayerValues().healthState, 2);
    EXPECT_EQ(player->msgs.back().msg, 43);
    ASSERT_EQ(player->stateWords.size(), 1u);
    EXPECT_THAT(player->stateWords.back().words, ElementsAre(1, 0x20, 2, 4)) << "body, option, health, fourth";

    // The text fills its 80 bytes with no terminating zero, so the handler has to end the string
    // itself before passing it on as a C string.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0131).U32(40).Text(std::string(80, 'S'), 80)));
    // There is no actor 41: the packet is accepted and no text is delivered.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0131).U32(41).Text("gone", 80)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x0132).U32(40)));
    ASSERT_THAT(other->texts, ElementsAre(std::string(80, 'S')));
    EXPECT_EQ(other->msgs.back().msg, 54);

    // The party entry shares its account id with actor 40, so that actor getting up must also
    // reset the member's state from 1 to 0.
    PartyMemberInfo member;
    member.valid = 1;
    member.accountId = 40;
    member.state = 1;
    GetGameState().m_partyLists.party.push_back(member);
    mode.interactionFlag = 1;
    ASSERT_TRUE(Dispatch(PacketBytes(0x0148).U32(40).U16(0)));
    EXPECT_EQ(other->msgs.back().msg, 98);
    EXPECT_EQ(GetGameState().m_partyLists.party.front().state, 0);
    EXPECT_EQ(mode.interactionFlag, 1) << "another actor got up";
    ASSERT_TRUE(Dispatch(PacketBytes(0x0148).U32(kOwnId).U16(0)));
    EXPECT_EQ(mode.interactionFlag, 0);
    // Exactly one, so the packet for actor 40 did not reach the player as well.
    EXPECT_EQ(player->Count(98), 1);
}

TEST_F(ActorLookPacketsTest, ShortPacketsAreDropped) {
    // No actors are added: a missing actor alone does not make Dispatch return false, so each
    // false here must come from the length.
    const std::vector<std::vector<uint8_t>> packets = {
        Wide(1, 0, 1, 1), Narrow(1, 0, 1),
        PacketBytes(0x00BD).Text("", 42), PacketBytes(0x00BC).U16(13).U8(1).U8(1),
        PacketBytes(0x00BE).U16(32).U8(1), PacketBytes(0x0141).U32(13).U32(1).U32(1),
        PacketBytes(0x0088).U32(1).U16(1).U16(1), PacketBytes(0x0119).U32(1).U16(1).U16(1).U16(1).U8(1),
        PacketBytes(0x0229).U32(1).U16(1).U16(1).U32(1).U8(1), PacketBytes(0x0139).U32(1).Text("", 10),
        PacketBytes(0x013A).U16(1), PacketBytes(0x0148).U32(1), PacketBytes(0x0131).U32(1).Text("", 80),
        PacketBytes(0x0132).U32(1), PacketBytes(0x0192).U16(1).U16(1).U16(1),
    };
    for (const std::vector<uint8_t>& packet : packets)
        for (size_t cut = 2; cut < packet.size(); ++cut)
            EXPECT_FALSE(Dispatch({packet.begin(), packet.begin() + static_cast<long>(cut)}))
                << std::hex << int(packet[1]) << int(packet[0]) << std::dec << " cut at " << cut;
    // The complete 0x0192 packet would write type 1, so a cut one acted on too early would leave a
    // cell that is not 0.
    EXPECT_THAT(attr.cells, ::testing::Each(::testing::Field(&AttrCell::type, 0)));
}

}  // namespace
