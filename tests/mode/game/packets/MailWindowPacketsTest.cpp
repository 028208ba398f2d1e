// The mail manager through the received mail packets and the requests the
// inbox and the contents window send: a scripted exchange on the real
// windows (list, read with two attachments, take, delete) with a mail id
// above 2^31, damaged mail packets, and 64-bit expiry times.
#include "ItemPacketFixture.h"
#include "platform/LocalTime.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexContentsWnd.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mail_window_packets_test {

using tal::test::Bytes;
using tal::test::PacketBuilder;

// 2147483653 sets the top bit of the low 32 bits. Squeezed through a signed 32-bit value it turns
// into -2147483643, so any narrowing on the way shows up as a wrong or missing mail.
constexpr int64_t kHighId = (int64_t{1} << 31) + 5;
constexpr int64_t kNow = (int64_t{1} << 31) + 1000;  // past the 32-bit clock's end

// A fixed clock makes the expiry time an exact sum that a test can compare.
int64_t FixedNow() { return kNow; }

// One mail as either list builder takes it. The older list names the open type once for the whole
// packet and ignores the one here. The tests fill it by position, so the order of the fields
// matters.
struct Listed {
    uint8_t openType;
    int64_t id;
    uint8_t read, flags;
    std::string sender, title;
    int32_t remaining = 86400 * 3;
    int16_t titleLength = -2;  // -2: the title's own length
};

// Each record is 41 fixed bytes plus the title. The id goes out as one 64-bit value, which has the
// same bytes as a low and a high half in that order.
Bytes Page(uint8_t final, const std::vector<Listed>& mails, size_t cut = 0) {
    PacketBuilder p(0x0AC2);
    p.w.U8(final);
    for (const Listed& m : mails) {
        p.w.U8(m.openType);
        p.w.I64(m.id);
        p.w.U8(m.read);
        p.w.U8(m.flags);
        p.w.FixedString(m.sender, 24);
        p.w.I32(m.remaining);
        p.w.I16(m.titleLength == -2 ? static_cast<int16_t>(m.title.size()) : m.titleLength);
        p.w.Raw(m.title);
    }
    Bytes bytes = p.Done();
    // Cutting the end also corrects the declared length, so the packet stays consistent in size
    // and only its last record is damaged.
    if (cut) {
        bytes.resize(bytes.size() - cut);
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    }
    return bytes;
}

// The count is written as given, not taken from the mails, so a test can announce more entries
// than it sends.
Bytes OldList(uint16_t id, uint8_t openType, uint8_t count, const std::vector<Listed>& mails) {
    PacketBuilder p(id);
    p.w.U8(openType);
    p.w.U8(count);
    p.w.U8(1);
    for (const Listed& m : mails) {
        p.w.I64(m.id);
        p.w.U8(m.read);
        p.w.U8(m.flags);
        p.w.FixedString(m.sender, 24);
        p.w.U32(0);
        p.w.I32(m.remaining);
        p.w.I16(m.titleLength == -2 ? static_cast<int16_t>(m.title.size()) : m.titleLength);
        p.w.Raw(m.title);
    }
    return p.Done();
}

// Writes 59 bytes: 9 for count, id and marks, 16 for the four cards' worth of fields, 9 up to the
// options, then five options of 5. Only the first option has an id other than 0.
void Attachment(tal::ByteWriter& w, uint32_t itemId, uint16_t count) {
    w.U16(count);
    w.U32(itemId);
    w.U8(1);
    w.U8(0);
    w.U8(3);
    for (int c = 0; c < 4; ++c) w.U32(0);
    w.U32(0);
    w.U8(0);
    w.U16(0);
    w.I16(0);
    for (int i = 0; i < 5; ++i) {
        w.I16(i == 0 ? 13 : 0);
        w.I16(5);
        w.U8(0);
    }
}

// Stands for "use the real size". The value, 1048576, does not fit the 16-bit field, so it cannot
// be mistaken for a length under test, negative ones included.
constexpr int kOwnLength = 1 << 20;  // the body's own length

// The content of a read reply. The declared count and the records really written are separate, as
// are the declared body length and the body, so each can be made wrong by itself.
struct Read {
    uint8_t openType = 0;
    int64_t id = 0;
    std::string body;
    int64_t money = 0;
    uint8_t count = 0;
    int records = 0;
    int bodyLength = kOwnLength;
    size_t cut = 0;       // bytes taken off the end
};

Bytes ReadReply(const Read& m) {
    PacketBuilder p(0x09EB);
    p.w.U8(m.openType);
    p.w.I64(m.id);
    p.w.I16(static_cast<int16_t>(m.bodyLength == kOwnLength ? static_cast<int>(m.body.size()) : m.bodyLength));
    p.w.I64(m.money);
    p.w.U8(m.count);
    p.w.Raw(m.body);
    // Ids and counts rise together, so records can be told apart: the first is 5101 with count 2,
    // the second 5102 with count 3.
    for (int i = 0; i < m.records; ++i) Attachment(p.w, 5101 + static_cast<uint32_t>(i), 2 + i);
    Bytes bytes = p.Done();
    if (m.cut) {
        bytes.resize(bytes.size() - m.cut);
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    }
    return bytes;
}

// Answers to taking items or money. The mail id comes before the open type here, the reverse of
// the delete reply below.
Bytes Reply(uint16_t id, int64_t mailId, uint8_t openType, uint8_t result) {
    PacketBuilder p(id, false);
    p.w.I64(mailId);
    p.w.U8(openType);
    p.w.U8(result);
    return p.Done();
}

Bytes Deleted(int64_t mailId, uint8_t openType) {
    PacketBuilder p(0x09F6, false);
    p.w.U8(openType);
    p.w.I64(mailId);
    return p.Done();
}

// The request bytes: id, open type, the 64-bit mail id.
Bytes Request(uint16_t id, uint8_t openType, int64_t mailId) {
    // Builds 2 + 1 + 8 = 11 bytes without a length field, to compare with what the client really
    // queued.
    tal::ByteWriter w;
    w.U16(id);
    w.U8(openType);
    w.I64(mailId);
    return w.Bytes();
}

// Runs the mail manager with the real inbox and contents windows, so a packet's effect can be
// followed through to rows, buttons and requests.
class MailWindowPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        // The clock must be fixed before a list arrives, because the expiry time is worked out
        // from the remaining seconds at that moment.
        tal::platform::SetTimeSource(FixedNow);
        ASSERT_TRUE(CTadexSystemMgr::CreateInstance());
        EXPECT_FALSE(CTadexSystemMgr::CreateInstance()) << "one manager";
        RegisterMailWindows();
        Probe<264>();
    }
    void TearDown() override {
        // The real windows were registered for this fixture only. Their classes are taken out and
        // the clock is put back, so that later tests start without them.
        UIWindowMgr::RegisterWindowClass(263, nullptr);
        UIWindowMgr::RegisterWindowClass(265, nullptr);
        CTadexSystemMgr::DestroyInstance();
        tal::platform::SetTimeSource(nullptr);
        ItemPacketTest::TearDown();
    }
    CTadexSystemMgr& Mail() { return *CTadexSystemMgr::GetInstance(); }
    // Sends one message to the mode and returns only the bytes it added to the queue. The queue is
    // copied first, so both iterators belong to the same container.
    Bytes SentBy(int message, intptr_t a, intptr_t b) {
        const size_t before = queued.Sent().size();
        static_cast<CMode&>(mode).SendMsg(message, a, b, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // Gives null when the window is not open, and also when 263 is held by a window of another
    // class.
    UITadexInboxWnd* Inbox() { return dynamic_cast<UITadexInboxWnd*>(UIWindowMgr::GetInstance().GetWindow(263)); }
    UITadexContentsWnd* Contents() {
        return dynamic_cast<UITadexContentsWnd*>(UIWindowMgr::GetInstance().GetWindow(265));
    }
    // The items of the mail being read.
    int ReadItems() { return static_cast<int>(GetGameState().GetMailItems().size()); }
};

// Follows one mail through list, read, take and delete. The steps build on each other: flags,
// money and the open window are carried from one to the next, so their order matters.
TEST_F(MailWindowPacketsTest, AScriptedExchangeKeepsTheWholeMailId) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.MakeWindow(263);
    ASSERT_NE(Inbox(), nullptr);
    EXPECT_EQ(Mail().listReceived, 0) << "the inbox waits for the list";

    // Mail 9 goes to box 2 and must not appear among the inbox rows. This page is not the last, so
    // the list does not yet count as received.
    Dispatch(Page(0, {{0, 7, 1, 0, "Tamsin Reed", "Old news"},
                      {0, kHighId, 0, 6, "Orwen Vale", "Lantern oil"},
                      {2, 9, 0, 0, "Brisk Hollow", "Came back"}}));
    EXPECT_EQ(Mail().listReceived, 0) << "not the last page yet";
    Dispatch(Page(1, {}));
    EXPECT_EQ(Mail().listReceived, 1);
    const CTadexSystemMgr::lcMail* oil = Mail().Find(0, kHighId);
    ASSERT_NE(oil, nullptr);
    EXPECT_EQ(oil->expiryTime, kNow + 86400 * 3) << "64-bit time";
    // The narrowed id is negative. Finding a mail under it would mean that the id had been cut to
    // 32 bits and extended again somewhere.
    EXPECT_EQ(Mail().Find(0, static_cast<int32_t>(kHighId)), nullptr) << "no sign-extended twin";

    // The inbox rows, then the read request from the title click's row.
    Inbox()->OnDraw();
    // Drawing is what fills the rows. They follow the id order, so 7 comes before the high id,
    // whatever the order in the packet.
    const auto& rows = Inbox()->Rows();
    ASSERT_TRUE(rows[0].filled && rows[1].filled);
    EXPECT_FALSE(rows[2].filled);
    EXPECT_EQ(rows[0].mail, (UITadexInboxWnd::Entry{0, 7}));
    EXPECT_EQ(rows[1].mail, (UITadexInboxWnd::Entry{0, kHighId}));
    EXPECT_EQ(Inbox()->titleButtons[1]->currentColour, 0x000000u) << "unread";
    // The id travels as a message argument, so it stays whole only where intptr_t has 64 bits. The
    // expected bytes hold the full id.
    EXPECT_EQ(SentBy(194, static_cast<intptr_t>(rows[1].mail.mailId), 0), Request(0x09EA, 0, kHighId));

    // The read reply with two attachments and money opens the contents window.
    Dispatch(ReadReply({0, kHighId, "Fair winds", 1500, 2, 2}));
    EXPECT_EQ(Mail().currentMailId, kHighId);
    EXPECT_EQ(oil->body, "Fair winds");
    EXPECT_EQ(oil->read, 1);
    EXPECT_EQ(oil->money, 1500);
    EXPECT_EQ(oil->attachmentCount, 2);
    EXPECT_EQ(ReadItems(), 2);
    UITadexContentsWnd* contents = Contents();
    // The pointer is used for the take replies below. It stays good because those replies update
    // the window without closing it.
    ASSERT_NE(contents, nullptr);
    ASSERT_EQ(contents->attachments.size(), 2u);
    EXPECT_EQ(contents->attachments[1].GetItemId(), 5102);
    EXPECT_EQ(contents->attachments[1].count, 3);
    EXPECT_EQ(contents->money, 1500);
    ASSERT_NE(contents->itemsButton, nullptr);
    ASSERT_NE(contents->moneyButton, nullptr);
    EXPECT_NE(contents->replyButton, nullptr);
    EXPECT_EQ(contents->sender, "Orwen Vale");

    // Taking the items, then the money.
    Dispatch(Reply(0x09F4, kHighId, 0, 0));
    // Taking the items removes bit 4 from 6 and leaves 2, the money. The item list is emptied and
    // its button hidden, while the money is not touched.
    EXPECT_EQ(oil->flags, 2);
    EXPECT_EQ(ReadItems(), 0);
    EXPECT_TRUE(contents->attachments.empty());
    EXPECT_EQ(contents->itemsButton->shown, 0);
    EXPECT_EQ(LastChat(), MsgStr(2588));
    Dispatch(Reply(0x09F2, kHighId, 0, 0));
    EXPECT_EQ(oil->flags, 0);
    EXPECT_EQ(oil->money, 0);
    EXPECT_EQ(contents->money, 0);
    EXPECT_EQ(contents->moneyButton->shown, 0);

    // Reading it again replaces the body; the open contents window closes.
    Dispatch(ReadReply({0, kHighId, "Fair winds", 0, 0, 0}));
    EXPECT_EQ(oil->body, "Fair winds") << "not appended";
    windows.DeleteRemovedWindows();
    EXPECT_EQ(Contents(), nullptr);

    // Deleting: the request and the reply mark that very mail.
    EXPECT_EQ(SentBy(196, static_cast<intptr_t>(kHighId), 0), Request(0x09F5, 0, kHighId));
    Dispatch(Deleted(kHighId, 0));
    // The reply only marks the mail. The record stays in its box until the purge, so the pointer
    // is still good here.
    EXPECT_EQ(oil->deleted, 1);
    EXPECT_EQ(Mail().Find(0, 7)->deleted, 0);
    Inbox()->OnDraw();
    EXPECT_TRUE(Inbox()->Rows()[1].deleted);
    // The row of a deleted mail remains on show, but its check box gets -1, which is neither
    // checked nor unchecked.
    EXPECT_EQ(Inbox()->checkBoxes[1]->value, -1) << "never collected for a request";
    // The purge removes the marked mail and leaves mail 7. From here on the pointer to the high
    // mail is dead.
    Mail().PurgeDeleted();
    EXPECT_EQ(Mail().Find(0, kHighId), nullptr);
    EXPECT_NE(Mail().Find(0, 7), nullptr);
}

// Separates two outcomes. Where the fixed part makes sense, the mail takes whatever body and
// complete records the packet holds; a negative length or an unknown open type changes nothing.
TEST_F(MailWindowPacketsTest, DamagedReadRepliesShowWhatThePacketHolds) {
    Dispatch(Page(1, {{0, kHighId, 0, 6, "Orwen Vale", "Lantern oil"}}));
    // A reply toggles the contents window, so one left open would be closed by the next reply
    // instead of being shown.
    auto closeContents = [] {
        UIWindowMgr::GetInstance().DeleteWindow(265);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    };
    // A length of 400 takes the three bytes that are there, and a cut of 2 leaves "C". Six records
    // are held to five, and a count of 3 with two records gives two. With the last byte gone the
    // second record has 58 of 59 bytes, so only the first counts.
    const struct {
        const char* what;
        Read reply;
        bool shown;  // else refused whole: the mail stays as it was
        std::string body;
        int attachments;
    } cases[] = {
        {"body length past the end", {0, kHighId, "Cut", 9, 1, 0, 400}, true, "Cut", 0},
        {"body cut", {0, kHighId, "Cut", 9, 0, 0, kOwnLength, 2}, true, "C", 0},
        {"six attachments", {0, kHighId, "Six", 9, 6, 6}, true, "Six", 5},
        {"count past the records", {0, kHighId, "Two", 9, 3, 2}, true, "Two", 2},
        {"last record cut", {0, kHighId, "One", 9, 2, 2, kOwnLength, 1}, true, "One", 1},
        {"negative body length", {0, kHighId, "Lost", 9, 0, 0, -5}, false, "", 0},
        {"open type 3", {3, kHighId, "Lost", 9, 0, 0}, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A sound reply first gives the mail known values, money 40 and one attachment. A refused
        // reply must leave exactly these behind.
        Dispatch(ReadReply({0, kHighId, "Kept", 40, 1, 1}));
        closeContents();
        // Taken after the window was closed, so a refused reply is compared with what the closing
        // left, not with a fixed number.
        const int reserved = ReadItems();
        Dispatch(ReadReply(c.reply));
        const CTadexSystemMgr::lcMail* mail = Mail().Find(0, kHighId);
        ASSERT_NE(mail, nullptr);
        EXPECT_EQ(mail->body, c.shown ? c.body : "Kept");
        EXPECT_EQ(mail->money, c.shown ? 9 : 40);
        EXPECT_EQ(mail->attachmentCount, c.shown ? c.attachments : 1);
        EXPECT_EQ(ReadItems(), c.shown ? c.attachments : reserved);
        EXPECT_EQ(Contents() != nullptr, c.shown);
        closeContents();
    }
}

// Both list forms follow one rule: entries are kept up to the first damaged one.
TEST_F(MailWindowPacketsTest, DamagedListsKeepWhatCameBeforeTheDamage) {
    const Listed a{0, 1, 0, 0, "Tamsin Reed", "one"};
    const Listed b{0, 2, 0, 0, "Tamsin Reed", "two"};
    Listed longTitle = b;
    longTitle.titleLength = 300;
    Listed negative = b;
    negative.titleLength = -1;
    // The cut of 2 leaves "t" of the title "two", so mail 2 is dropped. The old list that
    // announces nine entries loses nothing, because both of its entries are complete.
    const struct {
        const char* what;
        Bytes packet;
        std::vector<int64_t> kept;
    } cases[] = {
        {"title past the end", Page(1, {a, longTitle}), {1}},
        {"negative title length", Page(1, {a, negative}), {1}},
        {"entry cut", Page(1, {a, b}, 2), {1}},
        {"old list count past its entries", OldList(0x09F0, 0, 9, {a, b}), {1, 2}},
        {"old list title past the end", OldList(0x09F0, 0, 2, {a, longTitle}), {1}},
        {"old list open type 3", OldList(0x09F0, 3, 1, {a}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mail().ClearAll();
        // Set to something other than the packets' types, so the check after the loop sees a value
        // that a packet brought. That check needs the open type 3 case to stay last in the table.
        Mail().currentOpenType = 1;
        Dispatch(c.packet);
        std::vector<int64_t> ids;
        for (const auto& [id, mail] : *Mail().List(0)) ids.push_back(id);
        EXPECT_EQ(ids, c.kept);
    }
    // A box of an unknown type lists nothing, yet the client still takes its
    // type and tells the inbox, as for any list.
    EXPECT_EQ(Mail().currentOpenType, 3);
}

// Clearing the lists also resets the current mail id, but not the shown count or the received
// mark.
TEST_F(MailWindowPacketsTest, ClearAllKeepsTheCountAndAnUnknownMailsReplyStillSpeaks) {
    Dispatch(Page(1, {{1, 4, 0, 4, "Tamsin Reed", "Nails"}}));
    Mail().shownMailCount = 3;
    Mail().currentMailId = 4;
    host.ClearMailLists();  // the way back to the character list
    EXPECT_TRUE(Mail().List(1)->empty());
    EXPECT_EQ(Mail().currentMailId, 0);
    EXPECT_EQ(Mail().shownMailCount, 3);
    EXPECT_EQ(Mail().listReceived, 1);
    // Puts an item directly among the read mail's items, since the mail it would belong to is
    // already gone.
    ItemInfo nails;
    nails.SetItemId(5101);
    nails.count = 2;
    GetGameState().AddMailItem(nails);
    // Mail 4 is in no box any more, so there are no flags to change. The reply must still empty
    // the item list and print its line.
    Dispatch(Reply(0x09F4, 4, 1, 0));
    EXPECT_EQ(ReadItems(), 0);
    EXPECT_EQ(LastChat(), MsgStr(2588));
}

// A read mail's items are the server's: writing a mail while it is open (the
// reply button, or the inbox's write button) gives none of them to the bag,
// and reading puts none of them into a draft's attachments.
TEST_F(MailWindowPacketsTest, AReadMailsItemsNeverReachTheBagOrADraft) {
    Dispatch(Page(1, {{0, kHighId, 0, 6, "Orwen Vale", "Lantern oil"}}));
    CGameState& state = GetGameState();
    // The player's own stack of four at index 9 makes it possible to tell what belongs to the bag
    // from what the mail brought.
    ItemInfo own;
    own.index = 9;
    own.SetItemId(7200);
    own.count = 4;
    state.AddInventoryItem(own, false);
    const int bagBefore = state.GetInventoryCount();
    // The server's leave to write a mail: the receiver's name and a 1, which is 27 bytes with the
    // packet id.
    const auto composeAllowed = [] {
        PacketBuilder p(0x0A12, false);
        p.w.FixedString("Orwen Vale", 24);
        p.w.U8(1);
        return p.Done();
    };

    Dispatch(ReadReply({0, kHighId, "Three", 0, 2, 2}));
    ASSERT_EQ(ReadItems(), 2);
    EXPECT_EQ(state.CountReservedItems(), 0) << "the records of a mail being written stay free";
    Dispatch(composeAllowed());
    // Starting a draft must not hand the read items back as if they were the player's. Mail
    // records carry no bag index, so index 0 is checked as well.
    EXPECT_EQ(state.GetInventoryCount(), bagBefore) << "the read mail's items are not the player's";
    EXPECT_EQ(Inventory(0).count, 0);
    ASSERT_NE(Contents(), nullptr);
    // Message 23 makes the window refresh. It must still find both items, so starting the draft
    // did not empty the list either.
    Contents()->SendMsg(nullptr, 23);
    EXPECT_EQ(Contents()->attachments.size(), 2u) << "the contents window still lists them";

    // A draft with the player's own item: a read leaves it as it was, and
    // closing the draft gives back only that item.
    ItemInfo attached = own;
    // One piece goes into the draft without being taken off the stack of four, which is why the
    // bag ends up with 4 + 1 = 5.
    attached.count = 1;
    state.AddReservedItem(attached);
    Dispatch(ReadReply({0, kHighId, "Again", 0, 1, 1}));
    EXPECT_EQ(state.CountReservedItems(), 1);
    ItemInfo kept;
    state.GetReservedItem(kept, 0);
    EXPECT_EQ(kept.index, 9);
    EXPECT_EQ(kept.count, 1);
    // The returned piece joins the stack at index 9, so the number of bag entries stays the same
    // and only the stack's count grows.
    state.ReturnReservedItems();
    EXPECT_EQ(state.GetInventoryCount(), bagBefore);
    EXPECT_EQ(Inventory(9).count, 5);
}

}  // namespace mail_window_packets_test
