// The mail list pages and the mail packets on the mail manager's boxes, and
// the clan packets on the clan record, through the game mode's dispatch.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "script/CClanInfoMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::Bytes;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;

// One header record as the page builder writes it. The title's declared length can differ from its
// real one, so a test can damage a record. The marker for "no override" is -2 because -1 is itself
// one of the damaged lengths tested.
struct MailHeader {
    uint8_t box;
    uint32_t low, high;
    std::string title;
    int16_t titleLength = -2;  // -2: the title's own length
};

// Writes 41 fixed bytes, then the title without a terminator: box 1, id 8 as two halves with the
// low one first, read mark 1, flags 1, sender 24, seconds left 4, title length 2. Flags 6 is 4 +
// 2, the items bit and the money bit that the take notices clear later.
void PageRecord(tal::ByteWriter& w, const MailHeader& h) {
    w.U8(h.box);
    w.U32(h.low);
    w.U32(h.high);
    w.U8(0);
    w.U8(6);
    w.FixedString("Quillon", 24);
    w.U32(3600);
    w.I16(h.titleLength == -2 ? static_cast<int16_t>(h.title.size()) : h.titleLength);
    w.Raw(h.title);
}

// Builds a page of 5 bytes plus the records. The last-page byte comes before the records, so it
// can still be read when a record behind it is damaged.
Bytes MailPage(uint8_t lastPage, const std::vector<MailHeader>& headers, size_t cut = 0) {
    PacketBuilder p(0x0AC2);
    p.w.U8(lastPage);
    for (const MailHeader& h : headers) PageRecord(p.w, h);
    Bytes bytes = p.Done();
    // The length field is rewritten after the cut, low byte first, so the packet agrees with its
    // own size and the damage lies inside the last record. Titles "one" and "two" give 5 + 44 + 44
    // = 93 bytes; a cut of 1 declares 92.
    if (cut) {
        bytes.resize(bytes.size() - cut);
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    }
    return bytes;
}

// Copies the titles in the order the box iterates them, so a comparison checks order as well as
// content. The box must exist, as the list pointer is dereferenced unchecked.
std::vector<std::string> BoxTitles(int box) {
    std::vector<std::string> titles;
    for (const auto& [id, mail] : *CTadexSystemMgr::GetInstance()->List(box)) titles.push_back(mail.title);
    return titles;
}

// Gives each test a mail manager of its own. Windows 263 and 265 go through probes, and the
// messages a window gets are read back from the probe notes under its number.
class MailPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        CTadexSystemMgr::CreateInstance();
        // The counts sit in the game state, not in the mail manager, so a new manager would not
        // reset them. They are cleared at both ends of a test.
        GetGameState().ClearReservedItemCounts();
        Probe<263>();
        Probe<265>();
    }
    void TearDown() override {
        CTadexSystemMgr::DestroyInstance();
        GetGameState().ClearReservedItemCounts();
        ItemPacketTest::TearDown();
    }
};

// Ids are compared as 64-bit numbers: 9, then 0xFFFFFFFF, then 2^32 + 5 for the record with high
// word 1. Comparing low words alone would put "late" first.
TEST_F(MailPacketsTest, PagesFillTheBoxesOrderedById) {
    UIWindowMgr::GetInstance().MakeWindow(263);
    // Drops whatever making the window noted, so the later checks see only what the packets
    // caused.
    tal::test::ProbeNotes()[263].clear();
    // The record of box type 3 carries a title, so its bytes must still be stepped over for the
    // box 2 record behind it to be read. "again" repeats the id of "late" and is ignored.
    Dispatch(MailPage(0, {{0, 5, 1, "late"}, {0, 9, 0, "early"}, {0, 0xFFFFFFFF, 0, "middle"}, {3, 1, 0, "lost"},
                          {2, 1, 0, ""}, {0, 5, 1, "again"}}));
    EXPECT_EQ(BoxTitles(0), (std::vector<std::string>{"early", "middle", "late"}))
        << "high word first, then low; a repeated id keeps the first";
    EXPECT_EQ(BoxTitles(1), std::vector<std::string>{}) << "box type 3 is skipped";
    EXPECT_EQ(BoxTitles(2), std::vector<std::string>{""}) << "the record after a skipped one is read";
    const CTadexSystemMgr::lcMail* mail = CTadexSystemMgr::GetInstance()->Find(0, 9);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->sender, std::string("Quillon") + std::string(17, '\0')) << "all 24 bytes";
    EXPECT_EQ(mail->flags, 6);
    EXPECT_EQ(CTadexSystemMgr::GetInstance()->listReceived, 0);
    EXPECT_TRUE(tal::test::ProbeNotes()[263].empty()) << "only the last page refreshes the inbox";

    // A last page may hold no records. It still marks the list as received and sends the inbox
    // message 23.
    Dispatch(MailPage(1, {}));
    EXPECT_EQ(CTadexSystemMgr::GetInstance()->listReceived, 1);
    EXPECT_EQ(tal::test::ProbeNotes()[263], (std::vector<tal::test::WindowNote>{{23, 0, 0}}));
}

// Damage costs the record it hits and those behind it, but not the ones before it. The last-page
// byte still counts, so a damaged list ends as received.
TEST_F(MailPacketsTest, AHeaderOrTitlePastTheEndEndsThePage) {
    struct Case {
        const char* what;
        std::vector<MailHeader> headers;
        size_t cut;
        std::vector<std::string> kept;
    };
    // With the cut of 1, "two" has only two of its three bytes, and the 41-byte header with an
    // empty title has 40. The length of -1 sits in the first record, so the sound record after it
    // is lost too. Length 0 is valid and does not end the page.
    const Case cases[] = {
        {"title cut short", {{0, 1, 0, "one"}, {0, 2, 0, "two"}}, 1, {"one"}},
        {"header cut short", {{0, 1, 0, "one"}, {0, 2, 0, ""}}, 1, {"one"}},
        {"title longer than the packet", {{0, 1, 0, "one"}, {0, 2, 0, "two", 400}}, 0, {"one"}},
        {"negative title length", {{0, 1, 0, "one", -1}, {0, 2, 0, "two"}}, 0, {}},
        {"empty title", {{0, 1, 0, ""}, {0, 2, 0, "two"}}, 0, {"", "two"}},
    };
    for (const Case& c : cases) {
        // A known id keeps its old record and the cases reuse ids 1 and 2, so leftovers from one
        // case would show up in the next.
        CTadexSystemMgr::GetInstance()->ClearAll();
        Dispatch(MailPage(1, c.headers, c.cut));
        EXPECT_EQ(BoxTitles(0), c.kept) << c.what;
        EXPECT_EQ(CTadexSystemMgr::GetInstance()->listReceived, 1) << c.what;
    }
}

// The older layout names the box once in the packet head instead of in each record, and has an
// extra 32-bit field before the remaining time. The count is given apart from the mails so that
// the two can disagree.
Bytes OldList(uint16_t id, uint8_t box, const std::vector<std::pair<uint32_t, std::string>>& mails, uint8_t count) {
    PacketBuilder p(id);
    p.w.U8(box);
    p.w.U8(count);
    p.w.U8(1);
    for (const auto& [low, title] : mails) {
        p.w.U32(low);
        p.w.U32(0);
        p.w.U8(0);
        p.w.U8(0);
        p.w.FixedString("Quillon", 24);
        p.w.U32(0);
        p.w.U32(60);
        p.w.I16(static_cast<int16_t>(title.size()));
        p.w.Raw(title);
    }
    return p.Done();
}

// 0x09F0 adds to the box, while 0x0A7D replaces its content, so an empty list of the second kind
// empties the box.
TEST_F(MailPacketsTest, OlderListsAppendOrReplace) {
    Dispatch(OldList(0x09F0, 1, {{1, "first"}, {2, "second"}}, 2));
    // The count says 9 but two records follow. Id 1 is known, so "changed" is dropped and only id
    // 3 is new.
    Dispatch(OldList(0x09F0, 1, {{1, "changed"}, {3, "third"}}, 9));
    EXPECT_EQ(BoxTitles(1), (std::vector<std::string>{"first", "second", "third"}))
        << "a known id keeps its record; a count past the records is cut to them";
    EXPECT_EQ(CTadexSystemMgr::GetInstance()->currentOpenType, 1);
    Dispatch(OldList(0x0A7D, 1, {}, 0));
    EXPECT_TRUE(BoxTitles(1).empty());
}

// One 59-byte attachment; option ids as given, an empty record included.
void MailItemRecord(tal::ByteWriter& w, uint32_t itemId, uint16_t count, const std::vector<int16_t>& optionIds) {
    // The item id starts at offset 2 of the record, which the raw attachment check relies on. The
    // sizes add up as 2 + 4 + 3 + 16 + 4 + 1 + 4 + 5 * 5 = 59.
    w.U16(count);
    w.U32(itemId);
    w.U8(1);
    w.U8(0);
    w.U8(4);
    for (int c = 0; c < 4; ++c) w.U32(0);
    w.U32(2);
    w.U8(5);
    w.U16(0);
    w.U16(0);
    for (int i = 0; i < 5; ++i) {
        w.I16(i < static_cast<int>(optionIds.size()) ? optionIds[static_cast<size_t>(i)] : 0);
        // The value follows the slot even where the option id is 0. An option moved forward over
        // an empty slot can so be told by its value: slot 1 always carries 11.
        w.I16(static_cast<int16_t>(10 + i));
        w.U8(0);
    }
}

// The fixed part is 24 bytes, then the text, then the item records. Count and number of records
// are separate arguments; the item ids run from 1201 upward, and option slot 0 is left empty on
// purpose.
Bytes MailContent(uint32_t low, const std::string& text, uint8_t count, int records, int16_t textLength = -1) {
    PacketBuilder p(0x09EB);
    p.w.U8(0);
    p.w.U32(low);
    p.w.U32(0);
    p.w.U16(textLength < 0 ? static_cast<uint16_t>(text.size()) : static_cast<uint16_t>(textLength));
    p.w.U32(500);
    p.w.U32(0);
    p.w.U8(count);
    p.w.Raw(text);
    for (int i = 0; i < records; ++i) MailItemRecord(p.w, 1201 + static_cast<uint32_t>(i), 2, {0, 7, 9});
    return p.Done();
}

// A read reply toggles the contents window: the first opens it, the second closes it, the third
// opens it again.
TEST_F(MailPacketsTest, AMailsContentOpensItsWindowAndTheNextClosesIt) {
    Dispatch(MailPage(1, {{0, 1, 0, "gift"}}));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (bool open : {true, false, true}) {
        Dispatch(MailContent(1, "Hello", 0, 0));
        EXPECT_EQ(windows.GetWindow(265) != nullptr, open);
        // A closed window is no longer found even before this sweep. Sweeping each round lets the
        // next reply start without the closed one.
        windows.DeleteRemovedWindows();
    }
}

TEST_F(MailPacketsTest, AMailsContentKeepsItsItemsWithinFiveAndThePacket) {
    Dispatch(MailPage(1, {{0, 1, 0, "gift"}}));
    struct Case {
        uint8_t count;
        int records;
        int kept;
    };
    // Counts over five or past the records are refused whole (see the mail
    // window tests); these fit.
    for (const Case& c : {Case{3, 3, 3}, Case{5, 5, 5}, Case{1, 1, 1}}) {
        // A read over an open contents window closes it, which gives the items back.
        UIWindowMgr::GetInstance().DeleteWindow(265);
        // Without the close and this sweep, the second and third cases would toggle the window
        // shut and find no items.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        Dispatch(MailContent(1, "Hello", c.count, c.records));
        const CTadexSystemMgr::lcMail* mail = CTadexSystemMgr::GetInstance()->Find(0, 1);
        ASSERT_NE(mail, nullptr);
        EXPECT_EQ(mail->body, "Hello") << "read again, the body is not doubled";
        EXPECT_EQ(mail->read, 1);
        EXPECT_EQ(mail->money, 500);
        EXPECT_EQ(mail->attachmentCount, c.kept);
        const auto& items = GetGameState().GetMailItems();
        ASSERT_EQ(items.size(), static_cast<size_t>(c.kept));
        EXPECT_EQ(GetGameState().CountReservedItems(), 0) << "the read mail's items are not the draft's";
        // The last kept item shows that the records were stepped through at the right size: with
        // five, item 5 must be 1205.
        EXPECT_EQ(items[static_cast<size_t>(c.kept - 1)].GetItemId(), 1200 + c.kept);
        EXPECT_EQ(items[0].count, 2);
        EXPECT_EQ(items[0].refine, 4);
        EXPECT_EQ(items[0].location, 2);
        // Slot 0 has id 0 and is skipped, so ids 7 and 9 move to the front. The first option then
        // carries value 11, from slot 1.
        EXPECT_EQ(items[0].optionCount, 2) << "the used option records, in order";
        EXPECT_EQ(items[0].options[0].id, 7);
        EXPECT_EQ(items[0].options[0].value, 11);
        // Checks the low id byte of the last raw record. With three kept, offset 2 * 59 + 2 = 120
        // must hold 1203 & 0xFF = 179.
        EXPECT_EQ(mail->attachments[static_cast<size_t>(c.kept - 1) * 59 + 2], static_cast<uint8_t>(1200 + c.kept))
            << "the raw record is kept";
    }
    // The shorter text must replace "Hello" fully. Mail 77 is in no box, so its reply must leave
    // mail 1 alone.
    Dispatch(MailContent(1, "Hi", 0, 0));
    Dispatch(MailContent(77, "Nobody", 1, 1));
    EXPECT_EQ(CTadexSystemMgr::GetInstance()->Find(0, 1)->body, "Hi") << "an unknown mail changes nothing";
}

// A fixed-size packet without a length field: 2 bytes of packet id, 8 of mail id, the box and the
// result, 12 in total.
Bytes Taken(uint16_t id, uint32_t low, uint8_t result) {
    PacketBuilder p(id, false);
    p.w.U32(low);
    p.w.U32(0);
    p.w.U8(0);
    p.w.U8(result);
    return p.Done();
}

// 0x09F4 clears bit 4 (items) and 0x09F2 clears bit 2 (money), so the flags go 6, 2, 0. The bit
// has to be masked out: subtracting or toggling would spoil the flags on a repeated notice.
TEST_F(MailPacketsTest, TakingItemsAndMoneyClearsTheirBits) {
    Dispatch(MailPage(1, {{0, 1, 0, "gift"}}));
    CTadexSystemMgr::lcMail* mail = CTadexSystemMgr::GetInstance()->Find(0, 1);
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(mail->flags, 6);
    Dispatch(Taken(0x09F4, 1, 0));
    EXPECT_EQ(mail->flags, 2);
    EXPECT_EQ(LastChat(), MsgStr(2588));
    Dispatch(Taken(0x09F4, 1, 0));
    EXPECT_EQ(mail->flags, 2) << "a repeated notice takes no other bit";
    Dispatch(Taken(0x09F2, 1, 0));
    EXPECT_EQ(mail->flags, 0);
    EXPECT_EQ(LastChat(), MsgStr(2591));
    // A result other than 0 prints a message of its own, and the same number may mean different
    // lines for the two packets.
    Dispatch(Taken(0x09F2, 1, 2));
    EXPECT_EQ(LastChat(), MsgStr(2593));
    Dispatch(Taken(0x09F4, 1, 1));
    EXPECT_EQ(LastChat(), MsgStr(2589));
}

// The inbox gets message 60 after each of these results, failures included. Result 5 prints no
// line, which the table marks with message 0.
TEST_F(MailPacketsTest, SendResultsAndTheNewMailNotice) {
    UIWindowMgr::GetInstance().MakeWindow(263);
    struct Case {
        uint8_t result;
        int message;
    };
    for (const Case& c : {Case{0, 2587}, Case{2, 2603}, Case{4, 2599}, Case{5, 0}}) {
        ChatNotes().clear();
        tal::test::ProbeNotes()[263].clear();
        PacketBuilder p(0x09ED, false);
        p.w.U8(c.result);
        Dispatch(p.Done());
        EXPECT_EQ(ChatTexts(), c.message ? std::vector<std::string>{MsgStr(c.message)} : std::vector<std::string>{});
        EXPECT_EQ(tal::test::ProbeNotes()[263], (std::vector<tal::test::WindowNote>{{60, 0, 0}}));
    }
    Probe<262>();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The second 1 must leave the notice window open, unlike the contents window, which toggles.
    // Only the 0 closes it.
    for (uint8_t state : {1, 1, 0}) {
        PacketBuilder p(0x09E7, false);
        p.w.U8(state);
        Dispatch(p.Done());
        EXPECT_EQ(windows.GetWindow(262) != nullptr, state == 1);
    }
}

TEST_F(MailPacketsTest, ShortMailPacketsAreDroppedAndGarbageIsRead) {
    // Each minimum is the fixed part of its packet, for example 0x0A12 with 2 + 24 + 1 = 27.
    // Packets with a length field count two more bytes, so an empty 0x0AC2 page is 4 + 1 = 5.
    const std::pair<uint16_t, int> minimums[] = {
        {0x0AC2, 5}, {0x09F0, 7},  {0x0A7D, 7}, {0x09F6, 11}, {0x09F4, 12}, {0x09F2, 12},
        {0x09ED, 3}, {0x0A07, 9}, {0x0A51, 34}, {0x0A12, 27}, {0x09E7, 3},
        {0x098A, 74}, {0x0988, 6}, {0x0989, 2}, {0x098E, 28},
    };
    uint8_t seed = 3;
    for (auto [id, minimum] : minimums) tal::test::ExpectShortPacketsDropped(mode, id, minimum, seed++);
    // A read reply whose body or records do not fit is cut, and refused as
    // one (the mail window tests go through those cases).
    const tal::packets::PacketRoute* read = tal::packets::GameModePacketTable().Find(0x09EB);
    ASSERT_NE(read, nullptr);
    // The handler is called directly with each size from the bare id up to 23, one short of the
    // fixed part, and must report failure.
    for (int length = 2; length < 24; ++length) {
        std::vector<uint8_t> packet(static_cast<size_t>(length), 0xFF);
        packet[0] = 0xEB;
        packet[1] = 0x09;
        EXPECT_FALSE(read->handler(mode, packet.data(), length, 0)) << length;
    }
}

// Gives each test a fresh clan record and one filtered word. The filter is a shared instance, so
// the word is removed again afterwards.
class ClanPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        CClanInfoMgr::CreateInstance();
        CMannerFilter::GetInstance().AddWord("grub");
    }
    void TearDown() override {
        CClanInfoMgr::DestroyInstance();
        CMannerFilter::GetInstance().ClearWords();
        ItemPacketTest::TearDown();
    }
};

// The names form one run without a kind of their own: the first ones, up to the allied count, are
// allies and the rest antagonists. Both counts can claim more names than follow.
Bytes ClanInfo(uint8_t allied, uint8_t antagonists, const std::vector<std::string>& names) {
    PacketBuilder p(0x098A);
    p.w.U32(31);
    p.w.FixedString("Ember Pact", 24);
    p.w.FixedString("Quillon", 24);
    p.w.FixedString("frost.gat", 16);
    p.w.U8(allied);
    p.w.U8(antagonists);
    for (const std::string& name : names) p.w.FixedString(name, 24);
    return p.Done();
}

TEST_F(ClanPacketsTest, TheDescriptionFillsTheRecordAndItsRelations) {
    CClanInfoMgr& clan = *CClanInfoMgr::GetInstance();
    Dispatch(ClanInfo(0, 0, {}));
    EXPECT_TRUE(clan.m_inClan);
    EXPECT_EQ(clan.m_clanId, 31);
    EXPECT_EQ(clan.m_clanName, "Ember Pact");
    EXPECT_EQ(clan.m_masterName, "Quillon");
    EXPECT_EQ(clan.m_territory, "frost.gat");
    EXPECT_TRUE(clan.m_relations.empty());

    // This name fills its 24-byte field and leaves no room for a terminator. The record keeps 23
    // characters, and the name behind it must still start at the right place.
    const std::string unterminated(24, 'z');
    Dispatch(ClanInfo(1, 2, {"Tidewatch", unterminated, "Ashgrove"}));
    ASSERT_EQ(clan.m_relations.size(), 3u);
    EXPECT_EQ(clan.m_relations[0].relation, CClanInfoMgr::kAllied);
    EXPECT_EQ(clan.m_relations[1].relation, CClanInfoMgr::kAntagonist);
    EXPECT_EQ(clan.m_relations[1].name, std::string(23, 'z')) << "a full field is read by its length";
    EXPECT_EQ(clan.m_relations[2].name, "Ashgrove");

    // Two one-byte counts allow 255 + 255 = 510 names. Index 254 is the last ally and 255 the
    // first antagonist.
    Dispatch(ClanInfo(255, 255, std::vector<std::string>(510, "Many")));
    ASSERT_EQ(clan.m_relations.size(), 510u) << "every relation a description can name";
    EXPECT_EQ(clan.m_relations[254].relation, CClanInfoMgr::kAllied);
    EXPECT_EQ(clan.m_relations[255].relation, CClanInfoMgr::kAntagonist);
    // The count claims 200 but one name follows. The result of 1 also shows that a new description
    // replaces the 510 old relations.
    Dispatch(ClanInfo(200, 0, {"Only"}));
    EXPECT_EQ(clan.m_relations.size(), 1u) << "counts past the names are cut to them";

    PacketBuilder counts(0x0988, false);
    // 40000 is above 32767, so a signed 16-bit read would turn it negative.
    counts.w.U16(40000);
    counts.w.U16(12);
    Dispatch(counts.Done());
    EXPECT_EQ(clan.m_memberCount, 40000);
    EXPECT_EQ(clan.m_secondCount, 12);

    Dispatch(PacketBuilder(0x0989, false).Done());
    EXPECT_FALSE(clan.m_inClan);
    EXPECT_TRUE(clan.m_relations.empty());
}

// A text of 220 bytes is printed but comes out no longer than 219; one of 221 is dropped whole,
// not cut. An empty text still gives one line, and the chat switch suppresses any length.
TEST_F(ClanPacketsTest, ClanChatUpToItsBufferIsPrintedFiltered) {
    struct Case {
        size_t textBytes;
        bool chatOff;
        bool printed;
    };
    for (const Case& c : {Case{220, false, true}, Case{221, false, false}, Case{5, true, false}, Case{0, false, true}}) {
        ChatNotes().clear();
        CClanInfoMgr::GetInstance()->m_chatOff = c.chatOff;
        PacketBuilder p(0x098E);
        p.w.FixedString("Quillon", 24);
        p.w.Raw(std::string(c.textBytes, 'w'));
        Dispatch(p.Done());
        EXPECT_EQ(ChatNotes().size(), c.printed ? 1u : 0u) << c.textBytes;
        if (c.printed && c.textBytes) {
            EXPECT_EQ(ChatNotes()[0].colour, 0x00B4B4FFu);
            EXPECT_EQ(ChatNotes()[0].text.size(), std::min<size_t>(c.textBytes, 219));
        }
    }
    ChatNotes().clear();
    CClanInfoMgr::GetInstance()->m_chatOff = false;
    PacketBuilder p(0x098E);
    p.w.FixedString("", 24);
    p.w.Raw("more grub please");
    Dispatch(p.Done());
    ASSERT_EQ(ChatNotes().size(), 1u);
    // Only the absence of the word is checked, so the test does not depend on what the filter puts
    // in its place.
    EXPECT_EQ(ChatNotes()[0].text.find("grub"), std::string::npos);
}

}  // namespace
