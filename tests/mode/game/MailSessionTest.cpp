// A mail end to end through the practice server: the client opens the
// compose window, has the recipient confirmed, attaches tonics, types money,
// title and body and sends; a second, raw client lists the mail (its id above
// 2^31), reads it, takes the item and the money and deletes it. And the
// client's own mailbox and contents windows do the reading side.
#include "GameModeSessionFixture.h"
#include "PracticeMail.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "gamestate/GameStateHost.h"
#include "mode/login/PracticeBot.h"
#include "network/CConnection.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexContentsWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mail_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

// The practice bag: tonics at index 2 (12 of them); 5000 florin.
constexpr int32_t kTonicIndex = 2;
constexpr uint32_t kTonicId = 11701;
// Both clients start from this sum, so the sender's and the recipient's balances are each worked
// out from it.
constexpr int32_t kStartMoney = 5000;
constexpr int64_t kMoney = 250;
// With 250 sent this is 2500 + 250 * 2 / 100 = 2505, so the sender ends with 5000 - 250 - 2505 =
// 2245.
constexpr int64_t kFee = 2500 + kMoney * 2 / 100;

struct Listed {
    uint64_t id = 0;
    std::string sender;
    std::string title;
    uint8_t flags = 0;
};

// Reads a mail list: a five-byte head, then per mail 41 fixed bytes and a title whose length
// stands just before it. The bytes read without a name only keep the reader in step. An entry cut
// short ends the loop before it is added, so the result holds whole mails only.
std::vector<Listed> ListOf(const Bytes& p) {
    std::vector<Listed> mails;
    tal::ByteReader r(p.data(), p.size());
    r.Skip(5);
    while (r.Remaining() > 0) {
        Listed m;
        r.U8();
        m.id = r.U64();
        r.U8();
        m.flags = r.U8();
        m.sender = r.FixedString(24);
        r.I32();
        const int16_t length = r.I16();
        // A negative length would turn into a huge size_t, so it is raised to 0 first.
        m.title = r.FixedString(static_cast<size_t>(std::max<int16_t>(length, 0)));
        if (!r.Ok()) break;
        mails.push_back(m);
    }
    return mails;
}

// Builds the 11 bytes shared by the requests on one mail: id, mail id and a zero type byte.
// Reading and deleting (0x09EA, 0x09F5) put the type before the mail id, taking items or money
// (0x09F3, 0x09F1) after it. The replies repeat these layouts, so the test also builds expected
// answers with it.
Bytes MailRequest(uint16_t id, uint64_t mailId, bool typeFirst) {
    tal::ByteWriter w;
    w.U16(id);
    if (typeFirst) w.U8(0);
    w.U64(mailId);
    if (!typeFirst) w.U8(0);
    return w.Bytes();
}

Bytes OpenBox() {
    tal::ByteWriter w;
    w.U16(0x0AC0);
    w.Zeros(24);
    return w.Bytes();
}

// The count of an item in a normal item list; 0 when it is not there.
int TonicsIn(const Bytes& list) {
    // Rows are 34 bytes long after a five-byte head; the bound leaves out an incomplete last row.
    // The count sits behind the index, the item id and one more byte, and the first row with the
    // tonic's id decides.
    for (size_t at = 5; at + 34 <= list.size(); at += 34) {
        tal::ByteReader r(list.data() + at, 34);
        r.I16();
        const uint32_t id = r.U32();
        r.U8();
        const int16_t count = r.I16();
        if (id == kTonicId) return count;
    }
    return 0;
}

class MailSession : public GameModeSession {
protected:
    // The assertion leaves SetUp at once when the mail manager cannot be made, and gtest then
    // skips the test body, so no test runs without the manager or the host.
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterMailComposeWindows();
        RegisterMailWindows();
        ASSERT_TRUE(CTadexSystemMgr::CreateInstance());
        // As the running client: the game state's notices reach the windows.
        tal::SetGameStateHost(&stateHost);
    }
    // The host pointer is cleared while stateHost still exists, because the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override {
        LeaveProgramConnection();
        tal::SetGameStateHost(nullptr);
        CTadexSystemMgr::DestroyInstance();
        GameModeSession::TearDown();
    }
    tal::GameModeStateHost stateHost;
    // Reads the client's own copy of the bag, not the server's, so a change made by the server
    // shows here only after frames have handled its packet.
    static int Held(int32_t index) {
        ItemInfo item;
        GetGameState().GetInventoryItemByIndex(item, index);
        return item.count;
    }
};

// Two clients share one server: the game, driven through its compose window, and a bot that sends
// and checks raw packets. The bot enters first so that it is online to hear of the mail.
TEST_F(MailSession, AMailWithTonicsAndFlorinReachesAnotherPlayer) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    // Money and bag are waited for, since every later figure is counted from 5000 florin and 12
    // tonics.
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 12; }));
    // Passed to each Take below, so that the game can go on running while the bot waits for a
    // packet.
    const auto frame = [&] { Frame(*game); };
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    const std::string recipient = "Corvin Dale";
    // The message carries the name as a bare pointer in an integer, so the string must outlive the
    // call; a named local does.
    static_cast<CMode&>(*game).SendMsg(268, reinterpret_cast<intptr_t>(recipient.c_str()), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.mailComposeWnd != nullptr; }));
    UITadexComposeWnd* compose = windows.mailComposeWnd;
    EXPECT_EQ(compose->recipientEdit->GetText(), recipient);
    compose->SendMsg(nullptr, 6, UITadexComposeWnd::kCheckId);
    // The id stays 0 until the server has confirmed the name, which makes it the sign that the
    // answer is in.
    ASSERT_TRUE(RunUntil(*game, [&] { return compose->recipientId != 0; }));
    EXPECT_EQ(compose->confirmedEdit->GetText(), recipient);

    // Attaches 4 of the 12 tonics. The client's bag already shows 12 - 4 = 8 here, before anything
    // is sent.
    static_cast<CMode&>(*game).SendMsg(195, kTonicIndex, 4, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return compose->attachments.size() == 1; }));
    EXPECT_EQ(Held(kTonicIndex), 8);
    compose->titleEdit->SetText("Spare tonics");
    compose->bodyEdit->SetText("For the ferry ride.");
    // The text must stay equal to kMoney, from which the fee and both balances are worked out.
    compose->moneyEdit->SetText("250");
    // From here on the compose pointer must not be used, as sending closes the window; the next
    // check asks the window manager instead.
    compose->SendMsg(nullptr, 6, UITadexComposeWnd::kSendId);
    EXPECT_EQ(windows.mailComposeWnd, nullptr) << "sending closes the window";
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney - kMoney - kFee; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 8; })) << "the server's bag wins over the give-back";
    EXPECT_EQ(GetGameState().CountReservedItems(), 0);

    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x09E7, frame)) << "the recipient hears of the mail";
    EXPECT_EQ(p, (Bytes{0xE7, 0x09, 1}));
    other.Send(OpenBox());
    ASSERT_TRUE(other.Take(p, 0x0AC2, frame));
    const std::vector<Listed> box = ListOf(p);
    ASSERT_EQ(box.size(), 2u) << "the welcome mail and ours";
    // The welcome mail was there first and the new one is listed last, hence back().
    const Listed& mail = box.back();
    EXPECT_EQ(mail.sender, "Ressa Vale");
    EXPECT_EQ(mail.title, "Spare tonics");
    // The mail carries both money and an item, which gives 2 | 4 = 6; the other test sees the
    // flags fall to 0 once both are taken.
    EXPECT_EQ(mail.flags, 2 | 4);
    EXPECT_GT(mail.id, uint64_t{1} << 31) << "an id past 32 signed bits round trips";

    other.Send(MailRequest(0x09EA, mail.id, true));
    ASSERT_TRUE(other.Take(p, 0x09EB, frame));
    tal::ByteReader read(p.data(), p.size());
    read.Skip(5);
    EXPECT_EQ(read.U64(), mail.id);
    // The body's length comes ahead of the money and the attachment count, but the text only after
    // them, so the length is kept until then.
    const int16_t bodyLength = read.I16();
    EXPECT_EQ(read.I64(), kMoney);
    EXPECT_EQ(read.U8(), 1);
    EXPECT_EQ(read.FixedString(static_cast<size_t>(bodyLength)), "For the ferry ride.");
    EXPECT_EQ(read.U16(), 4);
    EXPECT_EQ(read.U32(), kTonicId);
    // One check after the last read covers them all: a reply that was too short anywhere fails
    // here.
    ASSERT_TRUE(read.Ok());

    other.Send(MailRequest(0x09F3, mail.id, false));
    // The new bag list comes before the reply to the take, and the packets are taken in that
    // order. The bot began with 12 tonics of its own, so it now has 16.
    ASSERT_TRUE(other.Take(p, 0x0B09, frame));
    EXPECT_EQ(TonicsIn(p), 12 + 4);
    ASSERT_TRUE(other.Take(p, 0x09F4, frame));
    // The success reply is laid out like the request under its own id, with a result byte of 0 at
    // the end.
    Bytes taken = MailRequest(0x09F4, mail.id, false);
    taken.push_back(0);
    EXPECT_EQ(p, taken);
    other.Send(MailRequest(0x09F1, mail.id, false));
    ASSERT_TRUE(other.Take(p, 0x0ACB, frame));
    // The new total follows four bytes of head: 5000 + 250 = 5250, as the recipient pays no fee.
    tal::ByteReader money(p.data() + 4, p.size() - 4);
    EXPECT_EQ(static_cast<int64_t>(money.U64()), kStartMoney + kMoney);
    ASSERT_TRUE(other.Take(p, 0x09F2, frame));
    EXPECT_EQ(p.back(), 0);
    other.Send(MailRequest(0x09F3, mail.id, false));
    ASSERT_TRUE(other.Take(p, 0x09F4, frame));
    EXPECT_EQ(p.back(), 1) << "nothing left to take";

    other.Send(MailRequest(0x09F5, mail.id, true));
    ASSERT_TRUE(other.Take(p, 0x09F6, frame));
    EXPECT_EQ(p, MailRequest(0x09F6, mail.id, true));
    other.Send(OpenBox());
    ASSERT_TRUE(other.Take(p, 0x0AC2, frame));
    EXPECT_EQ(ListOf(p).size(), 1u) << "only the welcome mail stays";
}

// The client's own reading: the mailbox lists the welcome mail, a click on
// its title reads it into the contents window, whose buttons take the
// tonics and the florin; then the mail is deleted. The count at the box's
// top follows what it holds.
TEST_F(MailSession, TheClientReadsTakesAndDeletesItsWelcomeMail) {
    using tal::practice::PracticeMail;
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == kStartMoney; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 12; }));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CTadexSystemMgr& mail = *CTadexSystemMgr::GetInstance();
    // The count has to arrive with no inbox window open yet, so it does not depend on the box's
    // list request.
    ASSERT_TRUE(RunUntil(*game, [&] { return mail.shownMailCount == 1; })) << "the count the inbox draws";

    auto* inbox = dynamic_cast<UITadexInboxWnd*>(windows.MakeWindow(UITadexInboxWnd::kWindowId));
    ASSERT_NE(inbox, nullptr);
    ASSERT_TRUE(RunUntil(*game, [&] {
        // The box is drawn by hand on each try, before its first row is looked at.
        inbox->OnDraw();
        return inbox->Rows()[0].filled;
    })) << "the open request's list";
    // A copy, because the id and type are still needed for the delete, long after the rows may
    // have been filled again.
    const UITadexInboxWnd::Entry entry = inbox->Rows()[0].mail;
    EXPECT_GT(static_cast<uint64_t>(entry.mailId), uint64_t{1} << 31) << "the whole id reached the row";

    inbox->SendMsg(inbox->titleButtons[0], UITextButton::kMsgLinkClick, UITadexInboxWnd::kTitleId, 0);
    // Set inside the wait; a window not there yet gives null through the cast, which keeps the
    // wait going.
    UITadexContentsWnd* contents = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        contents = dynamic_cast<UITadexContentsWnd*>(windows.GetWindow(UITadexContentsWnd::kWindowId));
        return contents != nullptr;
    })) << "the read reply opens the contents";
    EXPECT_EQ(mail.currentMailId, static_cast<uint64_t>(entry.mailId));
    ASSERT_EQ(contents->attachments.size(), 1u);
    EXPECT_EQ(contents->attachments[0].count, PracticeMail::kWelcomeCount);
    EXPECT_EQ(contents->money, PracticeMail::kWelcomeMoney);

    contents->SendMsg(nullptr, 6, UITadexContentsWnd::kItemsId);
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kTonicIndex) == 12 + PracticeMail::kWelcomeCount; }));
    contents->SendMsg(nullptr, 6, UITadexContentsWnd::kMoneyId);
    ASSERT_TRUE(RunUntil(*game, [&] {
        return GetGameState().m_identity.money == kStartMoney + PracticeMail::kWelcomeMoney;
    }));
    // This pointer is read again after the delete: the record stays in the manager and is only
    // marked as deleted, so it can show both changes.
    const CTadexSystemMgr::lcMail* record = mail.Find(entry.openType, entry.mailId);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(RunUntil(*game, [&] { return record->flags == 0; })) << "nothing left to take";

    // The mail id travels in an intptr_t, which must hold more than 32 bits for an id above 2^31.
    static_cast<CMode&>(*game).SendMsg(196, static_cast<intptr_t>(entry.mailId), entry.openType, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return record->deleted == 1; })) << "the delete reply";
    ASSERT_TRUE(RunUntil(*game, [&] { return mail.shownMailCount == 0; })) << "the count follows the box";
    windows.DeleteWindow(UITadexContentsWnd::kWindowId);

    // The close button tells the server, which keeps the player: the box
    // opens again with its list.
    inbox->SendMsg(nullptr, 6, UITadexInboxWnd::kCloseId);
    EXPECT_EQ(windows.GetWindow(UITadexInboxWnd::kWindowId), nullptr);
    inbox = dynamic_cast<UITadexInboxWnd*>(windows.MakeWindow(UITadexInboxWnd::kWindowId));
    ASSERT_NE(inbox, nullptr);
    // Must be 0 right after the box is made again; otherwise the wait below could be met by the
    // first opening's list.
    ASSERT_EQ(mail.listReceived, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return mail.listReceived != 0; })) << "the list after closing the box once";
    EXPECT_TRUE(game->IsMapEntered());
    windows.DeleteWindow(UITadexInboxWnd::kWindowId);
}

}  // namespace mail_session_test
