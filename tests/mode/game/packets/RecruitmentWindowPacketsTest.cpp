// The join request from the server reaches the leader's window, the answer
// and the application go out byte for byte, and a change of the clan counts
// refreshes the open clan page.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "network/CPacketLengthTable.h"
#include "script/CClanInfoMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyMgr.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyWnd.h"

namespace recruitment_packets_test {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;
using Bytes = std::vector<uint8_t>;

// Adds the guild, party and mail windows and the join request manager to the actor fixture. Tests
// go both ways through it: Dispatch feeds server packets in, and Send collects what the mode
// writes out.
class RecruitmentWindowPacketsTest : public ActorNoticeTest {
protected:
    void SetUp() override {
        ActorNoticeTest::SetUp();
        RegisterGuildPartyMailWindows();
        UIRequestJoinPartyMgr::CreateInstance();
    }
    // The manager goes before the base fixture, the reverse of SetUp.
    void TearDown() override {
        UIRequestJoinPartyMgr::DestroyInstance();
        ActorNoticeTest::TearDown();
    }
    // Returns only the bytes this message added: queued keeps what was sent before, so the old
    // size marks where the new part begins. Ids passed as pointers must stay alive during the
    // call.
    Bytes Send(int message, intptr_t a, intptr_t b, intptr_t c) {
        const size_t before = queued.Sent().size();
        static_cast<CMode&>(mode).SendMsg(message, a, b, c, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
};

TEST_F(RecruitmentWindowPacketsTest, TheAnswerAndTheApplicationByteForByte) {
    // The account has its top bit set and the character has four different bytes, so a wrong
    // width, sign or byte order shows in the output.
    uint32_t aid = 0x80000005, gid = 0x00A1B2C3;
    struct Case {
        int message;
        intptr_t a, b, c;
        Bytes want;
    };
    // Message 264 takes the character by value and the account through a pointer, and sends 2 + 4
    // + 4 + 1 = 11 bytes. Message 265 takes both through pointers and sends 10. A null pointer
    // goes out as id 0.
    const Case cases[] = {
        {264, 0x00A1B2C3, 1, reinterpret_cast<intptr_t>(&aid),
         {0xF8, 0x0A, 0xC3, 0xB2, 0xA1, 0x00, 0x05, 0x00, 0x00, 0x80, 0x01}},
        // Any non-zero answer is an acceptance.
        {264, 0x00A1B2C3, 7, reinterpret_cast<intptr_t>(&aid),
         {0xF8, 0x0A, 0xC3, 0xB2, 0xA1, 0x00, 0x05, 0x00, 0x00, 0x80, 0x01}},
        {264, 12, 0, reinterpret_cast<intptr_t>(&aid), {0xF8, 0x0A, 12, 0, 0, 0, 0x05, 0x00, 0x00, 0x80, 0x00}},
        {264, 12, 0, 0, {0xF8, 0x0A, 12, 0, 0, 0, 0, 0, 0, 0, 0x00}},
        // Given (account, character): the character goes first.
        {265, reinterpret_cast<intptr_t>(&aid), reinterpret_cast<intptr_t>(&gid), 0,
         {0xE6, 0x0A, 0xC3, 0xB2, 0xA1, 0x00, 0x05, 0x00, 0x00, 0x80}},
        {265, 0, 0, 0, {0xE6, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Bytes sent = Send(c.message, c.a, c.b, c.c);
        EXPECT_EQ(sent, c.want) << c.message << " " << c.b;
        // The packet id is read from the first two bytes below, so an empty result has to stop the
        // test here.
        ASSERT_GE(sent.size(), 2u);
        // The length table must frame the packet at the very size that was sent.
        EXPECT_EQ(static_cast<int>(sent.size()),
                  PacketLengthTable().Find(static_cast<uint16_t>(sent[0] | sent[1] << 8)).second);
    }
}

TEST_F(RecruitmentWindowPacketsTest, AJoinRequestOpensTheWindowAndTheNextOneWaits) {
    // The packet names the character first and the account second, so 160001 ends up in GID and
    // 3001 in AID.
    const Bytes first = PacketBytes(0x0AE7).U32(160001).U32(3001).Text("Quenna", 24).U16(41).U16(4046);
    // A name that fills its field has no terminator: it ends at the field.
    const Bytes second =
        PacketBytes(0x0AE7).U32(160002).U32(3002).Text(std::string(24, 'z'), 24).U16(38).U16(4047);
    ASSERT_TRUE(Dispatch(first));
    ASSERT_TRUE(Dispatch(second));
    auto* shown = dynamic_cast<UIRequestJoinPartyWnd*>(UIWindowMgr::GetInstance().GetWindow(326));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->AID, 3001u);
    EXPECT_EQ(shown->GID, 160001u);
    EXPECT_EQ(shown->level, 41);
    EXPECT_EQ(shown->job, 4046);
    // Only the second request is pending; the first went straight to the window.
    ASSERT_EQ(UIRequestJoinPartyMgr::GetInstance()->Pending().size(), 1u);
    const JoinRequestRecord& waiting = UIRequestJoinPartyMgr::GetInstance()->Pending().front();
    // All 24 bytes of the field were filled, but 23 characters are kept.
    EXPECT_EQ(waiting.name, std::string(23, 'z'));
    EXPECT_EQ(waiting.level, 38);
    EXPECT_EQ(waiting.job, 4047);
}

TEST_F(RecruitmentWindowPacketsTest, CutAndGarbageJoinRequestsNeverReadPastTheEnd) {
    // The minimum is the whole packet: 2 + 4 + 4 + 24 + 2 + 2 = 38.
    tal::test::ExpectShortPacketsDropped(mode, 0x0AE7, 38, 11);
    // TearDown will destroy the manager again, so DestroyInstance has to bear being called without
    // an instance.
    UIRequestJoinPartyMgr::DestroyInstance();
    EXPECT_TRUE(Dispatch(PacketBytes(0x0AE7).U32(1).U32(2).Text("Nell", 24).U16(1).U16(1)))
        << "without the manager the request is read and let go";
}

// Window 237 as the clan handlers see it.
class ClanPageRecorder : public UIWindow {
public:
    // Notes the message number alone and answers 0; the sender and the four values are ignored.
    int SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) override {
        msgs.push_back(msg);
        return 0;
    }
    std::vector<int> msgs;
};

TEST_F(RecruitmentWindowPacketsTest, NewClanCountsRefreshTheOpenClanPage) {
    CClanInfoMgr::CreateInstance();
    ClanPageRecorder* page = nullptr;
    // The factory writes to the local page by reference, so it must be taken out again before this
    // test returns.
    UIWindowMgr::RegisterWindowClass(237, [&page] {
        page = new ClanPageRecorder;
        return page;
    });
    ASSERT_NE(UIWindowMgr::GetInstance().MakeWindow(237), nullptr);
    // Drops whatever arrived while the window was being made, so the check below sees only what
    // the packet caused.
    page->msgs.clear();
    ASSERT_TRUE(Dispatch(PacketBytes(0x0988).U16(14).U16(30)));
    EXPECT_EQ(CClanInfoMgr::Get().m_memberCount, 14);
    EXPECT_EQ(page->msgs, std::vector<int>{60});
    // Takes the recorder's factory out, then registers the window family anew so that its own
    // classes are back in place.
    UIWindowMgr::RegisterWindowClass(237, nullptr);
    RegisterGuildPartyMailWindows();
    CClanInfoMgr::DestroyInstance();
}

}  // namespace recruitment_packets_test
