// The request builder: each message number the windows and actors use makes
// its packet, with the table's length; refusals send nothing.
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "script/CClanInfoMgr.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"
#include "mode/game/QueuedConnection.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using tal::test::QueuedConnection;

// Sends numbered messages to a game mode and compares what lands in its queue. The first test is a
// table with a new mode for each row, so that no pause or pending request carries over; the later
// ones keep one mode and measure what each step adds. Plain numbers go in through WorldHost, while
// chat goes through CMode, whose arguments can hold the address of a text. Names, ids and the chat
// group live in the shared game state, so the tests that choose a group set it back to 0 at their
// end.
TEST(CGameModeRequests, EachMessageBuildsItsPacket) {
    // An empty packet marks a refusal. Arguments need not go out in their own order: message 137
    // sends b in four bytes before a in one, and 69 sends c, a, b. Message 138 packs two numbers
    // of ten bits and four zero bits into three bytes: 513 is 1000000001 and 7 is 0000000111,
    // which together make 80 40 70.
    struct Case {
        int message;
        int64_t a, b, c;
        std::vector<uint8_t> packet;
    } cases[] = {
        {138, 513, 7, 0, {0x5F, 0x03, 0x80, 0x40, 0x70}},
        {137, 7, 0x01020304, 0, {0x37, 0x04, 0x04, 0x03, 0x02, 0x01, 0x07}},
        {139, 5, 2, 0, {0x61, 0x03, 0x02, 0x00, 0x05}},
        {31, 12, 0, 0, {0xBF, 0x00, 0x0C}},
        {30, 13, 1, 0, {0xBB, 0x00, 0x0D, 0x00, 0x01}},
        {30, 19, 1, 0, {}},
        {69, 28, 0x0A0B0C0D, 3, {0x38, 0x04, 0x03, 0x00, 0x1C, 0x00, 0x0D, 0x0C, 0x0B, 0x0A}},
        {73, 0, 0, 0, {0x18, 0x01}},
        {136, 99, 0, 0, {0x62, 0x03, 0x63, 0x00, 0x00, 0x00}},
        {148, 4, 0, 0, {0xA9, 0x01, 0x04, 0x00, 0x00, 0x00}},
        {148, -1, 0, 0, {}},
        {176, 1, 2, 0, {0x03, 0x02, 1, 0, 0, 0, 2, 0, 0, 0}},
        {25, 1, 0, 0, {0xB2, 0x00, 0x01}},
        {87, 5, 0x10, 0, {0x98, 0x09, 0x05, 0x00, 0x10, 0x00, 0x00, 0x00}},
        {250, 0, 0, 0, {0x92, 0x02}},
        {282, 6, 0, 0, {0xB5, 0x08, 6, 0, 0, 0}},
        {306, 0, 0, 0, {0xCF, 0x02, 3, 0, 0, 0}},
        {84, 77, 0, 0, {0x30, 0x01, 77, 0, 0, 0}},
        {9999, 0, 0, 0, {}},
    };
    GetGameState().m_identity.accountId = 1;  // the owner of none of the shops asked for
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        tal::WorldHost& host = mode;  // as the actors reach it
        host.SendMsg(c.message, c.a, c.b, c.c, 0);
        EXPECT_EQ(queued.Sent(), c.packet);
        // A refusal has no id to look up, and reading packet[0] of an empty vector would be out of
        // bounds.
        if (!c.packet.empty()) {
            const auto [kind, size] = PacketLengthTable().Find(c.packet[0] | (c.packet[1] << 8));
            EXPECT_EQ(kind, 1);
            EXPECT_EQ(size, static_cast<int>(c.packet.size()));
        }
    }
}

TEST(CGameModeRequests, EquipAndShopRequestsWaitTheirTurn) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    tal::WorldHost& host = mode;
    host.SendMsg(87, 5, 1, 0, 0);
    const size_t once = queued.Sent().size();
    // Another message number and another first argument: 87 and 19 share one pause.
    host.SendMsg(19, 6, 1, 0, 0);
    EXPECT_EQ(queued.Sent().size(), once) << "a second equip within 2000 ms is dropped";
    // The account now equals the id asked for, which makes this the player's own shop.
    GetGameState().m_identity.accountId = 77;
    host.SendMsg(84, 77, 0, 0, 0);
    EXPECT_EQ(queued.Sent().size(), once) << "not the player's own shop";
}

TEST(CGameModeRequests, ChatCarriesTheCharacterNameAndAPointerArgument) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    GetGameState().SetCharName("Ressa Vale");
    // The address of the whole array is passed, and the line to say is its first string.
    std::array<std::string, 3> texts{"hello", "", ""};
    CMode& asMode = mode;
    EXPECT_EQ(asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0), 1);
    const std::vector<uint8_t> sent = queued.Sent();
    std::string text;
    // An assertion, because `text` means nothing if the packet could not be read.
    ASSERT_TRUE(tal::net::ReadChatRequest(sent.data(), static_cast<int>(sent.size()), text));
    EXPECT_EQ(text, "Ressa Vale : hello");
    texts[0].clear();
    EXPECT_EQ(asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0), 0) << "an empty line is not sent";
    tal::WorldHost& host = mode;
    // The result is an address carried in an integer. A null would fail this comparison, so
    // message 9 has to return an empty text, not nothing.
    EXPECT_STREQ(reinterpret_cast<const char*>(host.SendMsg(9, 0, 0, 0, 0)), "");
}

// A receiving group without its channel (no party, guild or clan) leaves
// normal chat public; the group is the chat window's choice.
TEST(CGameModeRequests, NormalChatFollowsTheReceivingGroup) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    GetGameState().SetCharName("Ressa Vale");
    CMode& asMode = mode;
    // Groups 1 to 3 can only fall back to public chat while the shared state has no party, guild
    // or clan, so a test that creates one has to remove it.
    for (int group : {0, 1, 2, 3}) {
        GetGameState().m_chatWindowMaps.sendMode = group;
        std::array<std::string, 3> texts{"to whom it may concern", "", ""};
        const size_t before = queued.Sent().size();
        EXPECT_EQ(asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0), 1) << group;
        const std::vector<uint8_t> sent = queued.Sent();
        std::string text;
        // One queue collects the lines of all four groups, so reading starts at the end of the
        // previous one.
        ASSERT_TRUE(tal::net::ReadChatRequest(sent.data() + before, static_cast<int>(sent.size() - before), text));
        EXPECT_EQ(text, "Ressa Vale : to whom it may concern") << group;
    }
    GetGameState().m_chatWindowMaps.sendMode = 0;
}

// With the channel there, the line goes to the party, the guild or the clan
// under the group's own packet; nothing is dropped.
TEST(CGameModeRequests, GroupChatGoesOutUnderTheGroupsPacket) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    GetGameState().SetCharName("Ressa Vale");
    // One named member, a guild id other than 0 and the clan mark are enough to make the three
    // channels exist.
    PartyMemberInfo member;
    member.name = "Tamsin Ore";
    GetGameState().AddPartyMember(member);
    GetGuildRoster().guildId = 7;
    // The clan manager may exist already, so the result is kept to destroy it at the end only if
    // this test made it.
    const bool madeClan = CClanInfoMgr::CreateInstance();
    CClanInfoMgr::GetInstance()->m_inClan = true;
    CMode& asMode = mode;
    const std::pair<int, uint16_t> groups[] = {{1, tal::net::kPartyChatRequest},
                                               {2, tal::net::kGuildChatRequest},
                                               {3, tal::net::kClanChatRequest}};
    for (const auto& [group, id] : groups) {
        GetGameState().m_chatWindowMaps.sendMode = group;
        std::array<std::string, 3> texts{"rally at the well", "", ""};
        const size_t before = queued.Sent().size();
        EXPECT_EQ(asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0), 1) << group;
        const std::vector<uint8_t> sent = queued.Sent();
        // Id and length take four bytes, which must be there before they are read below.
        ASSERT_GE(sent.size(), before + 4) << group;
        const uint8_t* packet = sent.data() + before;
        EXPECT_EQ(packet[0] | packet[1] << 8, id) << group;
        // The length counts the whole packet, its own four header bytes included.
        EXPECT_EQ(static_cast<size_t>(packet[2] | packet[3] << 8), sent.size() - before) << group;
        // Reads up to a zero byte, so the packet has to carry the text's terminator.
        const std::string text(reinterpret_cast<const char*>(packet + 4));
        EXPECT_EQ(text, "Ressa Vale : rally at the well") << group;
    }
    // Everything set above is undone here; a channel or group left behind would send a later
    // test's chat elsewhere.
    GetGameState().m_chatWindowMaps.sendMode = 0;
    GetGameState().m_partyLists.party.clear();
    GetGuildRoster().guildId = 0;
    CClanInfoMgr::GetInstance()->m_inClan = false;
    if (madeClan) CClanInfoMgr::DestroyInstance();
}

// Normal chat (6) takes the text itself, as the chat line and the macros send it.
TEST(CGameModeRequests, NormalChatTakesTheTextItself) {
    QueuedConnection queued;
    CGameMode mode(queued.connection);
    GetGameState().SetCharName("Ressa Vale");
    CMode& asMode = mode;
    EXPECT_EQ(asMode.SendMsg(6, reinterpret_cast<intptr_t>("fair winds"), 0, 0, 0), 1);
    const std::vector<uint8_t> sent = queued.Sent();
    std::string text;
    ASSERT_TRUE(tal::net::ReadChatRequest(sent.data(), static_cast<int>(sent.size()), text));
    EXPECT_EQ(text, "Ressa Vale : fair winds");
    // The cast gives both entries one type, as the list requires. A null address and an empty text
    // are refused alike.
    for (const char* nothing : {static_cast<const char*>(nullptr), ""})
        EXPECT_EQ(asMode.SendMsg(6, reinterpret_cast<intptr_t>(nothing), 0, 0, 0), 0);
    EXPECT_EQ(queued.Sent().size(), sent.size()) << "nothing more was sent";
}

}  // namespace
