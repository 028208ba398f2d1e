// The guild requests byte for byte, the master's checks, the guild name
// checks in the service's code page and the refusals that keep wrong bytes
// off the wire.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace guild_requests_test {

using tal::test::QueuedConnection;

// Little-endian fixture bytes, written field by field.
struct Packet {
    std::vector<uint8_t> bytes;
    // Keeps the low byte only, so the wider writers can pass shifted values without masking them.
    // Returning the packet lets calls be chained in wire order.
    Packet& U8(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Packet& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    // The low half goes first: 2000010 is 0x001E848A and becomes 8A 84 1E 00.
    Packet& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    // Always writes exactly `field` bytes: a short text is filled up with zeros, and one of
    // `field` bytes or more is cut with no closing zero. "Emberwick" in a field of 40 is 9 letters
    // and 31 zeros.
    Packet& Text(const std::string& s, size_t field) {
        for (size_t i = 0; i < field; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
};

class CGameModeGuildWindowRequestsTest : public ::testing::Test {
protected:
    // The roster, the identity and the code page are shared by the whole process, so each test
    // starts from the same master of guild 7001. The account and character ids set here are the
    // ones the leave and create packets must carry.
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        GetGuildRoster().Reset();
        GetGuildRoster().guildId = 7001;
        GetGuildRoster().guildName = "Emberwick";
        GetGuildRoster().isMaster = 1;
        GetGameState().m_identity.accountId = 2000001;
        GetGameState().m_identity.characterId = 150001;
        savedCodePage = ServiceCodePage();
        SetServiceCodePage(949);
    }
    // The language mode is put back here and not in the test that sets it, so it is also restored
    // when that test stops early.
    void TearDown() override {
        GetClientInfo().multiLanguageMode = 0;
        SetServiceCodePage(savedCodePage);
        GetGuildRoster().Reset();
        UIWindowMgr::ResetInstance();
        GetModeMgr() = CModeMgr();
    }
    // SendMsg takes its pointers as integers, so whatever is passed must stay alive until Send
    // returns.
    static int64_t Ptr(const void* p) { return reinterpret_cast<intptr_t>(p); }
    // Each call has its own connection and mode, so the result holds this message's bytes alone.
    // What carries over between calls is the global state, such as the roster and its pending
    // changes.
    static std::vector<uint8_t> Send(int msg, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        static_cast<CMode&>(mode).SendMsg(msg, static_cast<intptr_t>(a), static_cast<intptr_t>(b),
                                          static_cast<intptr_t>(c), 0);
        return queued.Sent();
    }
    int savedCodePage = 949;
};

TEST_F(CGameModeGuildWindowRequestsTest, EveryGuildRequestIsSentByteForByte) {
    GuildRoster& roster = GetGuildRoster();
    const std::string reason = "off to the northern wastes";
    const std::string subject = "Muster at dusk";
    const std::string text = "Bring lamp oil and two spare wicks.";
    // Guild, account and character id, in the order the expel packet writes them.
    const int32_t expelIds[3] = {7001, 2000044, 150044};
    struct Case {
        const char* what;
        int msg;
        int64_t a, b, c;
        std::vector<uint8_t> packet;
        // Fills the roster just before the case is sent. A plain function pointer takes no
        // captures, so these lambdas fetch the roster themselves.
        void (*prepare)();
    };
    const Case cases[] = {
        {"member positions, three changes in key order", 103, 0, 0, 0,
         Packet{}.U16(0x0155).U16(40).U32(2000010).U32(150010).U32(3).U32(2000020).U32(150020).U32(5)
             .U32(2000030).U32(150030).U32(1).bytes,
         [] {
             auto& pending = GetGuildRoster().pendingMemberPositions;
             // Added out of order on purpose: the packet must list 150010, 150020 and 150030. Its
             // length is 4 bytes of header and 3 records of 12, which makes 40.
             pending[150030] = {2000030, 150030, 1};
             pending[150010] = {2000010, 150010, 3};
             pending[150020] = {2000020, 150020, 5};
         }},
        {"positions", 104, 0, 0, 0,
         Packet{}.U16(0x0161).U16(44).U32(4).U32(0x111).U32(2).U32(15).Text("Quartermaster", 24).bytes,
         [] {
             GuildPendingPosition p;
             // The packet puts the rights before the order, unlike the assignments here. One
             // record is four 32-bit words and a 24-byte title, so the whole is 4 + 40 = 44 bytes.
             p.positionId = 4;
             p.order = 2;
             p.rights = 0x111;
             p.tributePercent = 15;
             p.name = "Quartermaster";
             GetGuildRoster().pendingPositions[4] = p;
         }},
        {"rights", 105, 0, 0, 0, Packet{}.U16(0x014D).bytes, nullptr},
        {"disband", 106, Ptr(roster.guildName.c_str()), 0, 0, Packet{}.U16(0x015D).Text("Emberwick", 40).bytes, nullptr},
        {"page", 107, 4, 0, 0, Packet{}.U16(0x014F).U32(4).bytes, nullptr},
        {"leave", 110, Ptr(reason.c_str()), 0, 0,
         Packet{}.U16(0x0159).U32(7001).U32(2000001).U32(150001).Text(reason, 40).bytes, nullptr},
        {"expel", 111, Ptr(expelIds), Ptr(reason.c_str()), 0,
         Packet{}.U16(0x015B).U32(7001).U32(2000044).U32(150044).Text(reason, 40).bytes, nullptr},
        {"create", 112, Ptr("Ashgrove"), 0, 0, Packet{}.U16(0x0165).U32(150001).Text("Ashgrove", 24).bytes, nullptr},
        {"notice", 118, 7001, Ptr(subject.c_str()), Ptr(text.c_str()),
         Packet{}.U16(0x016E).U32(7001).Text(subject, 60).Text(text, 120).bytes, nullptr},
        {"alliance", 127, 7002, 1, 0, Packet{}.U16(0x0183).U32(7002).U32(1).bytes, nullptr},
        {"castle entry", 315, 7, 0, 0, Packet{}.U16(0x0B28).U8(7).bytes, nullptr},
        {"castle teleport", 316, 255, 0, 0, Packet{}.U16(0x0B2C).U8(255).bytes, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prepare) c.prepare();
        EXPECT_EQ(Send(c.msg, c.a, c.b, c.c), c.packet);
        // The packet id is put together from its two bytes, low byte first: 0x55 and 0x01 give
        // 0x0155.
        const auto [kind, size] = PacketLengthTable().Find(c.packet[0] | (c.packet[1] << 8));
        // These two grow with the number of changes and carry their own length after the id, so
        // their size is not compared with the table's.
        if (c.msg != 103 && c.msg != 104) {
            EXPECT_EQ(size, static_cast<int>(c.packet.size()));  // fixed lengths
        }
        (void)kind;
    }
    EXPECT_TRUE(roster.pendingMemberPositions.empty()) << "sent changes are emptied";
    EXPECT_TRUE(roster.pendingPositions.empty());
}

TEST_F(CGameModeGuildWindowRequestsTest, LanguageTaggedNoticeKeepsTheTagAndGivesUpItsBytes) {
    GetClientInfo().multiLanguageMode = 1;
    // Tag and text are 73 bytes for a field of 60. The tag's 3 bytes stay, 56 letters follow and
    // the last byte is zero; the body likewise keeps 3 + 116 of its 120.
    const std::string subject = "|01" + std::string(70, 's');
    const std::string text = "|01" + std::string(130, 't');
    EXPECT_EQ(Send(118, 7001, Ptr(subject.c_str()), Ptr(text.c_str())),
              Packet{}.U16(0x016E).U32(7001).Text("|01" + std::string(56, 's'), 60)
                  .Text("|01" + std::string(116, 't'), 120).bytes);
}

TEST_F(CGameModeGuildWindowRequestsTest, MasterOnlyRequestsAreCheckedAgain) {
    GuildRoster& roster = GetGuildRoster();
    roster.isMaster = 0;
    roster.pendingMemberPositions[150010] = {2000010, 150010, 3};
    roster.pendingPositions[4] = GuildPendingPosition{};
    const int32_t ids[3] = {7001, 2000044, 150044};
    EXPECT_TRUE(Send(103).empty());
    EXPECT_TRUE(Send(104).empty());
    // The guild's right name, so only the missing mastership can refuse it.
    EXPECT_TRUE(Send(106, Ptr("Emberwick")).empty());
    EXPECT_TRUE(Send(111, Ptr(ids), Ptr("spam")).empty()) << "no expel right either";
    EXPECT_EQ(roster.pendingMemberPositions.size(), 1u) << "unsent changes stay";
    roster.mayBanish = 1;
    EXPECT_FALSE(Send(111, Ptr(ids), Ptr("spam")).empty()) << "the expel right is enough";

    roster.isMaster = 1;
    EXPECT_TRUE(Send(106, Ptr("Emberwik")).empty()) << "a name other than the guild's";
    roster.pendingMemberPositions.clear();
    // Each change takes 12 bytes after a header of 4: 171 make 2,056 and are refused whole, 170
    // make 2,044 and go out.
    for (int i = 0; i < 171; ++i) roster.pendingMemberPositions[i] = {i, i, 1};
    EXPECT_TRUE(Send(103).empty()) << "2,056 bytes is too long";
    EXPECT_EQ(roster.pendingMemberPositions.size(), 171u);
    roster.pendingMemberPositions.erase(0);
    EXPECT_EQ(Send(103).size(), 2044u);
}

TEST_F(CGameModeGuildWindowRequestsTest, PositionTitlesAndTaxesStayInTheirBounds) {
    GuildPendingPosition p;
    p.positionId = 1;
    // 22 letters and a two-byte character: a cut at 23 bytes would halve it.
    p.name = std::string(22, 'q') + "\xB0\xA1" + "z";
    p.tributePercent = 99;
    GetGuildRoster().pendingPositions[1] = p;
    p.positionId = 2;
    p.name = "Warden";
    p.tributePercent = -5;
    GetGuildRoster().pendingPositions[2] = p;
    const std::vector<uint8_t> sent = Send(104);
    // A header of 4 and two records of 40. The first starts at 4, with its tax at 16 and its title
    // at 20; the second starts at 44, with its tax at 56.
    ASSERT_EQ(sent.size(), 84u);
    EXPECT_EQ(sent[16], 50) << "tax above 50";
    // Reading stops at the first zero, so this also shows that no half of the two-byte character
    // was left behind the letters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[20])), std::string(22, 'q'));
    // Sent unchecked, -5 would show 251 in this low byte.
    EXPECT_EQ(sent[56], 0) << "tax below 0";
}

TEST_F(CGameModeGuildWindowRequestsTest, CastleIdsThatDoNotFitAByteAreRefused) {
    // Cut to a byte, 256 would become castle 0, 300 castle 44 and -1 castle 255. Zero fits a byte
    // but is refused as well, while 255 is accepted in the table of requests above.
    for (int64_t castle : {0LL, 256LL, 300LL, -1LL}) {
        SCOPED_TRACE(castle);
        EXPECT_TRUE(Send(315, castle).empty());
        EXPECT_TRUE(Send(316, castle).empty());
    }
}

TEST_F(CGameModeGuildWindowRequestsTest, GuildNamesAreCheckedInTheServicesCodePage) {
    // A blank is refused inside a name or at its ends, and which bytes make one depends on the
    // code page: A1 A1 is a wide blank in 949 but two characters in 932 and 1252, where the wide
    // blank of 932 is 81 40. The literals are split because the A of "Ashgrove" would be read as
    // part of the hex escape. The last two rows are the length limit: 23 bytes leave room for a
    // closing zero in the 24-byte field, 24 do not.
    const struct {
        int codePage;
        std::string name;
        bool sent;
    } cases[] = {
        {949, "Ash grove", false},
        {949, "\xA1\xA1" "Ashgrove", false},
        {949, "Ashgrove\xA1\xA1", false},
        {949, "\xB0\xA1\xB0\xA1", true},
        {932, "\x81\x40" "Ashgrove", false},
        {932, "\xA1\xA1" "Ashgrove", true},  // two half-width letters there, not a blank
        {1252, "\xA1\xA1" "Ashgrove", true},
        {949, std::string(23, 'n'), true},
        {949, std::string(24, 'n'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetServiceCodePage(c.codePage);
        // Only whether anything was sent is compared; the bytes of a create request are checked in
        // the table of requests.
        EXPECT_EQ(!Send(112, Ptr(c.name.c_str())).empty(), c.sent);
    }
}

}  // namespace guild_requests_test
