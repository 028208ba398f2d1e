// The bank's replies (the balance, the deposit and withdrawal answers with
// their refusals) and the book packet, whole, short and garbled.
#include "mode/game/packets/ItemPacketFixture.h"
#include "mode/game/packets/ShortPacketCheck.h"
#include "network/CPacketLengthTable.h"

#include <string>
#include <vector>

namespace {

using tal::test::Bytes;
using tal::test::ChatNote;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;

// Window 106 as the book handler sees it: the text of message 94 is copied
// while it is valid.
struct BookOpen {
    std::string id;
    intptr_t mode, page;
    // Lets a test compare the whole list of openings in one step.
    bool operator==(const BookOpen&) const = default;
};
// The window manager creates the probes, so they and the tests share this one list. It outlives
// each test, which is why SetUp empties it.
std::vector<BookOpen>& BookOpens() {
    static std::vector<BookOpen> opens;
    return opens;
}
// Stands in for the book window and notes only message 94, with the text in the first value, then
// mode and page. A null text is noted as an empty string.
class BookProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        if (msg == 94) BookOpens().push_back({a ? reinterpret_cast<const char*>(a) : "", b, c});
        return 0;
    }
};

class BankBookPacketsTest : public tal::test::ItemPacketTest {
protected:
    // The base fixture is set up first, then both windows are replaced by probes so that no real
    // window is built.
    void SetUp() override {
        ItemPacketTest::SetUp();
        Probe<275>();
        UIWindowMgr::RegisterWindowClass(106, [] { return new BookProbe; });
        BookOpens().clear();
    }
    // Removes the book factory and resets the balance and money, which live in the shared game
    // state and would otherwise reach the next test.
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(106, nullptr);
        GetGameState().m_identity = IdentityState{};
        ItemPacketTest::TearDown();
    }
    // Twelve bytes: the id, a 64-bit balance and then the result. In the answers below the result
    // comes before the balance.
    static Bytes Opened(int64_t balance, uint16_t result) {
        PacketBuilder p(0x09A6, false);
        p.w.I64(balance);
        p.w.U16(result);
        return p.Done();
    }
    // Sixteen bytes, with one layout for both 0x09A8 and 0x09AA; only the id tells them apart.
    static Bytes Answer(uint16_t id, uint16_t result, int64_t balance, int32_t money) {
        PacketBuilder p(id, false);
        p.w.U16(result);
        p.w.I64(balance);
        p.w.I32(money);
        return p.Done();
    }
    static Bytes BookPacket(uint32_t item, uint32_t page) {
        PacketBuilder p(0x0294, false);
        p.w.U32(item);
        p.w.U32(page);
        return p.Done();
    }
    static bool BankShown() { return UIWindowMgr::GetInstance().GetWindow(275) != nullptr; }
    // Hands over the lines and empties the list, so each check sees only what was printed since
    // the last one.
    std::vector<ChatNote> TakeLines() {
        std::vector<ChatNote> lines = ChatNotes();
        ChatNotes().clear();
        return lines;
    }
};

// An accepted balance opens the bank when it is closed and closes it when it is open, storing the
// figure both times. The first amount is too large for 32 bits, so a shortened field would fail
// the check.
TEST_F(BankBookPacketsTest, TheBalanceOpensAndClosesTheBank) {
    ASSERT_TRUE(Handle(Opened(9'000'000'000, 0)));
    EXPECT_TRUE(BankShown());
    EXPECT_EQ(GetGameState().m_identity.bankBalance, 9'000'000'000);
    ASSERT_TRUE(Handle(Opened(12, 0)));
    EXPECT_FALSE(BankShown()) << "the second answer closes it";
    EXPECT_EQ(GetGameState().m_identity.bankBalance, 12);

    // Result 2 has its own text, while 1 and 0xFFFF share M2454. The sent balance of 777 must not
    // replace the stored 12.
    struct Case {
        uint16_t result;
        const char* line;
    } refusals[] = {{2, "M3031"}, {1, "M2454"}, {0xFFFF, "M2454"}};
    for (const Case& c : refusals) {
        ASSERT_TRUE(Handle(Opened(777, c.result)));
        EXPECT_FALSE(BankShown()) << c.result;
        EXPECT_EQ(GetGameState().m_identity.bankBalance, 12) << "a refusal stores nothing";
        const std::vector<ChatNote> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u) << c.result;
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[0].colour, 0x0000FFu);
    }
}

TEST_F(BankBookPacketsTest, RepliesStoreTheFiguresOrPrintTheirRefusal) {
    IdentityState& who = GetGameState().m_identity;
    ASSERT_TRUE(Handle(Answer(0x09A8, 0, 5'000'000'000, 1234)));
    EXPECT_EQ(std::pair(who.bankBalance, who.money), std::pair(int64_t{5'000'000'000}, 1234));
    ASSERT_TRUE(Handle(Answer(0x09AA, 0, -3, -7)));
    // Negative figures are kept unchanged, and they serve below as the values that no refusal may
    // overwrite.
    EXPECT_EQ(std::pair(who.bankBalance, who.money), std::pair(int64_t{-3}, -7)) << "stored as sent";
    EXPECT_TRUE(TakeLines().empty());

    // The same result means different things in the two packets: 2 gives M2456 for 0x09A8 but the
    // general M2454 for 0x09AA, and 4 gives M2489 only for 0x09A8.
    struct Case {
        uint16_t id, result;
        const char* line;
    } refusals[] = {
        {0x09A8, 2, "M2456"}, {0x09A8, 3, "M2465"}, {0x09A8, 4, "M2489"}, {0x09A8, 1, "M2454"},
        {0x09AA, 1, "M2455"}, {0x09AA, 3, "M2489"}, {0x09AA, 2, "M2454"}, {0x09AA, 4, "M2454"},
    };
    for (const Case& c : refusals) {
        ASSERT_TRUE(Handle(Answer(c.id, c.result, 1, 1)));
        // Each refusal carries 1 and 1 as its figures, so storing them by mistake would show here.
        EXPECT_EQ(std::pair(who.bankBalance, who.money), std::pair(int64_t{-3}, -7)) << c.id << " " << c.result;
        const std::vector<ChatNote> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.line) << std::hex << c.id << std::dec << " " << c.result;
        EXPECT_EQ(lines[0].colour, 0x0000FFu);
    }
}

// The item number picks the file, so 7110 needs data/book/7110.txt. Only that file is written,
// which makes 7111 the missing book.
TEST_F(BankBookPacketsTest, TheBookPacketOpensTheBookOnlyWhenItsFileIsThere) {
    dir.Write("data/book/7110.txt", "A page.\r\n");
    ASSERT_TRUE(Handle(BookPacket(7110, 3)));
    EXPECT_EQ(BookOpens(), (std::vector<BookOpen>{{"7110", 272, 3}}));
    EXPECT_TRUE(TakeLines().empty());

    BookOpens().clear();
    // The window left by the first packet has to go, or the check for no window below would find
    // it.
    UIWindowMgr::GetInstance().DeleteWindow(106);
    ASSERT_TRUE(Handle(BookPacket(7111, 0)));
    EXPECT_TRUE(BookOpens().empty());
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(106), nullptr);
    const std::vector<ChatNote> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    // The fixture plays a service other than the home one: its own wording.
    EXPECT_EQ(lines[0].text, "There is no book.");
    EXPECT_EQ(lines[0].colour, 0x0000FFu);
}

TEST_F(BankBookPacketsTest, ShortPacketsAreDroppedAndGarbageIsReadInBounds) {
    // The second number is the whole length including the id: 12 is 2 for the id, 8 for the
    // balance and 2 for the result.
    tal::test::ExpectShortPacketsDropped(mode, 0x09A6, 12, 3);
    tal::test::ExpectShortPacketsDropped(mode, 0x09A8, 16, 5);
    tal::test::ExpectShortPacketsDropped(mode, 0x09AA, 16, 7);
    tal::test::ExpectShortPacketsDropped(mode, 0x0294, 10, 11);
    // The lengths the table frames them with are what the handlers read.
    for (const auto& [id, length] : {std::pair{0x09A6, 12}, {0x09A8, 16}, {0x09AA, 16}, {0x0294, 10}})
        EXPECT_EQ(PacketLengthTable().Find(id), std::make_pair(1, length)) << std::hex << id;
}

}  // namespace
