// The mail being written: the send request byte for byte, the requests of
// the compose window's messages, the replies that open the window, confirm
// the recipient and move items into and out of the reserved records, and
// damaged replies that must change nothing.
#include "mode/game/packets/ItemPacketFixture.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"

#include <string>
#include <vector>

namespace mail_compose_packets_test {

using tal::test::Bytes;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;

constexpr int32_t kTonicIndex = 6;
constexpr uint32_t kTonicId = 11701;

// Pads with zeros up to n bytes. A text of n or more characters would fill the field or be cut,
// with no zero at the end.
Bytes Field(const std::string& text, size_t n) {
    Bytes out(text.begin(), text.end());
    out.resize(n, 0);
    return out;
}

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// Result 0 means the item was attached, the reverse of the detach reply, where 1 is success.
// Fields the tests do not vary are fixed here, mostly at zero.
Bytes Attached(uint8_t result, int16_t index, uint16_t count, int16_t weight) {
    PacketBuilder p(0x0A05, false);
    p.w.U8(result);
    p.w.I16(index);
    p.w.U16(count);
    p.w.U32(kTonicId);
    p.w.U8(0);
    p.w.U8(1);
    p.w.U8(0);
    p.w.U8(0);
    p.w.Zeros(16 + 25);
    p.w.I16(weight);
    p.w.U8(0);
    p.w.U32(0);
    return p.Done();
}

// count is the amount taken out of the mail, not what remains: 3 out of 4 leaves 1 reserved.
Bytes Detached(uint8_t result, int16_t index, uint16_t count, int16_t weight) {
    PacketBuilder p(0x0A07, false);
    p.w.U8(result);
    p.w.I16(index);
    p.w.U16(count);
    p.w.I16(weight);
    return p.Done();
}

// Result 1 opens the compose window and 0 refuses it. An empty name opens it without a recipient.
Bytes ComposeAllowed(const std::string& name, uint8_t result) {
    PacketBuilder p(0x0A12, false);
    p.w.FixedString(name, 24);
    p.w.U8(result);
    return p.Done();
}

// A character id of 0 means the name was not confirmed. The 42 is the level that the window shows
// as Lv42.
Bytes RecipientChecked(uint32_t characterId, const std::string& name) {
    PacketBuilder p(0x0A51, false);
    p.w.U32(characterId);
    p.w.U16(7);
    p.w.U16(42);
    p.w.FixedString(name, 24);
    return p.Done();
}

// The player is Ressa Vale with 10 tonics at index 6. An attach reply moves pieces from the
// inventory to the reserved records and a detach reply moves them back, so the two counts add up
// to 10 throughout these tests.
class MailComposePacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        RegisterMailComposeWindows();
        GetGameState().SetCharName("Ressa Vale");
        ItemInfo tonic;
        tonic.index = kTonicIndex;
        tonic.count = 10;
        tonic.identified = 1;
        tonic.SetItemId(static_cast<int32_t>(kTonicId));
        GetGameState().AddInventoryItem(tonic, false);
    }
    // The window is deleted first, while the base fixture is still set up. The word list, the
    // character name and the attachment word live in shared objects and would otherwise carry over
    // into the next test.
    void TearDown() override {
        UIWindowMgr::GetInstance().DeleteWindow(UITadexComposeWnd::kWindowId);
        CMannerFilter::GetInstance().ClearWords();
        GetGameState().SetCharName("");
        GetGameState().m_mailAttachments.word = 0;
        ItemPacketTest::TearDown();
    }
    UITadexComposeWnd* Compose() const { return UIWindowMgr::GetInstance().mailComposeWnd; }
    // Searches the five reserved slots for the inventory index. A slot with no count is treated as
    // empty, and 0 means the item is not reserved.
    int Reserved(int32_t index) const {
        for (int slot = 0; slot < 5; ++slot) {
            ItemInfo item;
            GetGameState().GetReservedItem(item, slot);
            if (item.count > 0 && item.index == index) return item.count;
        }
        return 0;
    }
    void Ask(int message, intptr_t a = 0, intptr_t b = 0) { static_cast<CMode&>(mode).SendMsg(message, a, b, 0, 0); }
};

TEST_F(MailComposePacketsTest, TheSendRequestCarriesEveryFieldAtItsPlaceAndClosesTheWindow) {
    Dispatch(ComposeAllowed("", 1));
    ASSERT_NE(Compose(), nullptr);
    Dispatch(Attached(0, kTonicIndex, 4, 10));
    ASSERT_EQ(Reserved(kTonicIndex), 4);
    UITadexComposeWnd::SendRecord record{150001, "Corvin Dale", "Spare tonics", "For the ferry.", 250};
    // The message carries only the address of the record, so the record must stay alive until the
    // call returns.
    Ask(192, reinterpret_cast<intptr_t>(&record));

    // The fixed part is 68 bytes: id and length 4, two names 48, money 8, two text lengths 4 and
    // the recipient id 4. Title and body add 13 and 15, for a total of 96.
    Bytes expected = {0x6E, 0x0A, 68 + 13 + 15, 0};
    Append(expected, Field("Corvin Dale", 24));
    Append(expected, Field("Ressa Vale", 24));
    // The money 250 takes eight bytes. The text lengths 13 and 15 include the closing zero of the
    // 12 and 14 characters, and 150001 is 0x000249F1, written low byte first.
    Append(expected, {250, 0, 0, 0, 0, 0, 0, 0, 13, 0, 15, 0, 0xF1, 0x49, 0x02, 0x00});
    Append(expected, Field("Spare tonics", 13));
    Append(expected, Field("For the ferry.", 15));
    // This compares everything sent so far, so it also shows that closing the window after a send
    // adds no 0x0A03 request.
    EXPECT_EQ(queued.Sent(), expected);
    EXPECT_EQ(Reserved(kTonicIndex), 0) << "the reserved records are given back";
    EXPECT_EQ(Inventory(kTonicIndex).count, 10);
    EXPECT_EQ(Compose(), nullptr);
}

TEST_F(MailComposePacketsTest, AForbiddenWordInTitleOrBodyKeepsTheMailUnsent) {
    // The word is added in lower case while the second mail has it in capitals inside the body, so
    // the match must ignore case and cover both texts.
    CMannerFilter::GetInstance().AddWord("grimbolt");
    Dispatch(ComposeAllowed("", 1));
    Dispatch(Attached(0, kTonicIndex, 4, 10));
    for (const auto& [title, body] : std::vector<std::pair<std::string, std::string>>{
             {"A grimbolt gift", "Hello there"}, {"Hello there", "with GRIMBOLT inside"}}) {
        UITadexComposeWnd::SendRecord record{150001, "Corvin Dale", title, body, 0};
        Ask(192, reinterpret_cast<intptr_t>(&record));
        // A blocked mail leaves the window and its reserved items as they were, which also lets
        // the second round run without a new setup.
        EXPECT_TRUE(queued.Sent().empty()) << title << " / " << body;
        EXPECT_NE(Compose(), nullptr);
        EXPECT_EQ(Reserved(kTonicIndex), 4);
    }
}

TEST_F(MailComposePacketsTest, TheWindowsMessagesSendTheirRequests) {
    // 24 characters fill the 24-byte name field and leave no room for a closing zero, so this name
    // must send nothing at all.
    const std::string longName(24, 'q');
    struct Case {
        int message;
        intptr_t a, b;
        Bytes sent;
    };
    const Bytes named = [] {
        Bytes b = {0x08, 0x0A};
        Append(b, Field("Corvin Dale", 24));
        return b;
    }();
    Bytes nobody = {0x08, 0x0A};
    Append(nobody, Field("", 24));
    // The table keeps only the address of the text, so the string has to outlive the loop that
    // uses it.
    const std::string corvin = "Corvin Dale";
    // A null name is not refused like the overlong one: it sends 24 zero bytes. The count 300 is
    // 0x012C and goes out as 2C 01.
    const Case cases[] = {
        {195, 6, 4, {0x04, 0x0A, 6, 0, 4, 0}},
        {294, 6, 300, {0x06, 0x0A, 6, 0, 0x2C, 0x01}},
        {268, reinterpret_cast<intptr_t>(corvin.c_str()), 0, named},
        {268, 0, 0, nobody},
        {268, reinterpret_cast<intptr_t>(longName.c_str()), 0, {}},
        {293, 0, 0, {0x03, 0x0A}},
    };
    for (const Case& c : cases) {
        const size_t before = queued.Sent().size();
        Ask(c.message, c.a, c.b);
        const Bytes all = queued.Sent();
        EXPECT_EQ(Bytes(all.begin() + static_cast<ptrdiff_t>(before), all.end()), c.sent) << c.message;
    }
}

TEST_F(MailComposePacketsTest, EndingTheWritingGivesTheReservedItemsBack) {
    // No compose window has been opened here, so both reserving the items and giving them back
    // must work without one.
    Dispatch(Attached(0, kTonicIndex, 4, 10));
    ASSERT_EQ(Inventory(kTonicIndex).count, 6);
    Ask(293);
    EXPECT_EQ(Reserved(kTonicIndex), 0);
    EXPECT_EQ(Inventory(kTonicIndex).count, 10);
}

TEST_F(MailComposePacketsTest, ItemsMoveIntoTheMailAndBack) {
    Dispatch(ComposeAllowed("", 1));
    Dispatch(Attached(0, kTonicIndex, 4, 10));
    EXPECT_EQ(Reserved(kTonicIndex), 4);
    EXPECT_EQ(Inventory(kTonicIndex).count, 6);
    ASSERT_EQ(Compose()->attachments.size(), 1u) << "the window lists the record";
    EXPECT_EQ(Compose()->attachments[0].count, 4);

    // Taking 3 of the 4 back leaves 1 reserved and raises the bag from 6 to 9. The weight in the
    // reply is stored as the attachment word.
    Dispatch(Detached(1, kTonicIndex, 3, 4));
    EXPECT_EQ(Reserved(kTonicIndex), 1);
    EXPECT_EQ(Inventory(kTonicIndex).count, 9);
    EXPECT_EQ(GetGameState().m_mailAttachments.word, 4);
    EXPECT_EQ(Compose()->attachments[0].count, 1);

    ChatNotes().clear();
    // A refused detach prints M2602 and leaves the last piece reserved, so the next reply can
    // still return it.
    Dispatch(Detached(0, kTonicIndex, 1, 0));
    EXPECT_EQ(LastChat(), "M2602");
    EXPECT_EQ(Reserved(kTonicIndex), 1);
    Dispatch(Detached(1, kTonicIndex, 1, 0));
    EXPECT_TRUE(Compose()->attachments.empty());
    EXPECT_EQ(Inventory(kTonicIndex).count, 10);
}

TEST_F(MailComposePacketsTest, AnAttachReplyNeverReservesMoreThanTheInventoryHolds) {
    // The reply claims 40 but only 10 are held, so 10 are moved. The bag entry is then gone, which
    // shows as index 0.
    Dispatch(Attached(0, kTonicIndex, 40, 10));
    EXPECT_EQ(Reserved(kTonicIndex), 10);
    EXPECT_EQ(Inventory(kTonicIndex).index, 0);
    Dispatch(Attached(0, 9, 2, 10));
    EXPECT_EQ(Reserved(9), 0) << "nothing held at that index";
    Ask(293);
    EXPECT_EQ(Inventory(kTonicIndex).count, 10) << "closing gives back no more than was taken";
}

TEST_F(MailComposePacketsTest, TheComposeReplyOpensOneWindowWithItsRecipient) {
    // Items reserved before the window opens belong to no mail, so the compose reply must return
    // them to the bag.
    Dispatch(Attached(0, kTonicIndex, 4, 10));
    Dispatch(ComposeAllowed("Corvin Dale", 1));
    ASSERT_NE(Compose(), nullptr);
    EXPECT_EQ(Compose()->recipientEdit->GetText(), "Corvin Dale");
    EXPECT_EQ(Reserved(kTonicIndex), 0) << "a new mail starts empty";
    EXPECT_EQ(Inventory(kTonicIndex).count, 10);
    UITadexComposeWnd* first = Compose();
    // While a window is open, a further reply neither replaces it nor overwrites its recipient.
    Dispatch(ComposeAllowed("Someone Else", 1));
    EXPECT_EQ(Compose(), first);
    EXPECT_EQ(Compose()->recipientEdit->GetText(), "Corvin Dale");
    // The window is closed first, so that the null below shows that a refused reply opens none.
    UIWindowMgr::GetInstance().DeleteWindow(UITadexComposeWnd::kWindowId);
    Dispatch(ComposeAllowed("Corvin Dale", 0));
    EXPECT_EQ(Compose(), nullptr);
    EXPECT_EQ(LastChat(), "M2604");
}

TEST_F(MailComposePacketsTest, TheRecipientCheckShowsTheConfirmedCharacter) {
    Dispatch(ComposeAllowed("corvin", 1));
    UITadexComposeWnd* compose = Compose();
    ASSERT_NE(compose, nullptr);
    // Id 0 prints M2615 and keeps the editable recipient field on show, so another name can be
    // entered.
    Dispatch(RecipientChecked(0, "corvin"));
    EXPECT_EQ(LastChat(), "M2615");
    EXPECT_FALSE(compose->confirmedEdit->shown);
    EXPECT_TRUE(compose->recipientEdit->shown);

    // A confirmed id swaps the editable field for the fixed one and fills in the level and the
    // digit code made from the character id.
    Dispatch(RecipientChecked(150001, "Corvin Dale"));
    EXPECT_EQ(compose->recipientId, 150001);
    EXPECT_TRUE(compose->confirmedEdit->shown);
    EXPECT_EQ(compose->confirmedEdit->GetText(), "Corvin Dale");
    EXPECT_FALSE(compose->recipientEdit->shown);
    EXPECT_FALSE(compose->checkButton->shown) << "another recipient needs a new window";
    EXPECT_EQ(compose->levelText->fullText, "Lv42");
    EXPECT_EQ(compose->codeText->fullText, CGameState::NumberToDigitCode(150001));
    EXPECT_TRUE(compose->codeText->shown);
}

Bytes SendResult(uint8_t result) {
    PacketBuilder p(0x09ED, false);
    p.w.U8(result);
    return p.Done();
}

// A refused mail ends the writing: the server is told, and what was
// attached is back in the bag.
TEST_F(MailComposePacketsTest, ARefusedSendEndsTheWriting) {
    struct Case {
        uint8_t result;
        Bytes sent;
        std::string line;
    };
    // Results 1 to 4 each print their own line and send 0x0A03 to end the writing. Result 0 prints
    // its line and sends nothing, and 5 does neither.
    const Case cases[] = {
        {0, {}, "M2587"},           {1, {0x03, 0x0A}, "M2597"}, {2, {0x03, 0x0A}, "M2603"},
        {3, {0x03, 0x0A}, "M2598"}, {4, {0x03, 0x0A}, "M2599"}, {5, {}, ""},
    };
    for (const Case& c : cases) {
        Dispatch(ComposeAllowed("", 1));
        Dispatch(Attached(0, kTonicIndex, 4, 10));
        UITadexComposeWnd::SendRecord record{150001, "Corvin Dale", "Spare tonics", "For the ferry.", 0};
        Ask(192, reinterpret_cast<intptr_t>(&record));
        ASSERT_EQ(Compose(), nullptr);
        ChatNotes().clear();
        // Taken after the mail itself went out, so that only bytes caused by the result packet are
        // compared.
        const size_t before = queued.Sent().size();
        Dispatch(SendResult(c.result));
        const Bytes all = queued.Sent();
        EXPECT_EQ(Bytes(all.begin() + static_cast<ptrdiff_t>(before), all.end()), c.sent) << int{c.result};
        EXPECT_EQ(LastChat(), c.line) << int{c.result};
        EXPECT_EQ(Reserved(kTonicIndex), 0) << int{c.result};
        EXPECT_EQ(Inventory(kTonicIndex).count, 10) << int{c.result};
    }
}

// A new mail begun before the refusal of the last one arrives: the server
// has ended the writing, so the window closes (its close tells the server
// and gives the items back) instead of listing items it no longer holds.
TEST_F(MailComposePacketsTest, ARefusalWhileAnotherMailIsOpenClosesIt) {
    UITadexComposeWnd::SendRecord record{150001, "Corvin Dale", "Spare tonics", "For the ferry.", 0};
    // The first mail is sent without attachments and its window closes, so the next compose reply
    // opens a second window. The tonics are attached to that one.
    Dispatch(ComposeAllowed("", 1));
    Ask(192, reinterpret_cast<intptr_t>(&record));
    Dispatch(ComposeAllowed("Corvin Dale", 1));
    Dispatch(Attached(0, kTonicIndex, 4, 10));
    ASSERT_NE(Compose(), nullptr);
    ASSERT_EQ(Inventory(kTonicIndex).count, 6);
    const size_t before = queued.Sent().size();
    Dispatch(SendResult(2));
    EXPECT_EQ(Compose(), nullptr);
    EXPECT_EQ(Reserved(kTonicIndex), 0);
    EXPECT_EQ(Inventory(kTonicIndex).count, 10) << "given back once";
    EXPECT_EQ(queued.Sent().size(), before) << "the window's close tells the server, not a second request";
    EXPECT_EQ(LastChat(), "M2603");
}

TEST_F(MailComposePacketsTest, DamagedRepliesChangeNothing) {
    Dispatch(ComposeAllowed("", 1));
    Dispatch(Attached(0, kTonicIndex, 4, 10));
    // Each packet would leave a visible trace if it were handled: another reserved count, or a
    // recipient id other than 0.
    const Bytes whole[] = {ComposeAllowed("Corvin Dale", 1), RecipientChecked(150001, "Corvin Dale"),
                           Attached(0, kTonicIndex, 2, 10), Detached(1, kTonicIndex, 2, 0)};
    for (const Bytes& packet : whole)
        for (size_t cut : {size_t{2}, size_t{3}, packet.size() / 2, packet.size() - 1}) {
            // The cuts go from the bare id to a packet missing only its last byte. Handle must
            // return false for each, and the split of 4 reserved and 6 in the bag must hold.
            EXPECT_FALSE(Handle(packet.data(), static_cast<int>(cut))) << std::hex << packet[0] << " cut " << cut;
            EXPECT_EQ(Reserved(kTonicIndex), 4);
            EXPECT_EQ(Inventory(kTonicIndex).count, 6);
            EXPECT_EQ(Compose()->recipientId, 0);
        }
}

}  // namespace mail_compose_packets_test
