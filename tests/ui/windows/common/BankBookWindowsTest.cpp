// The bank's amount box, its local refusals and the requests it sends; the
// book's pages, colour header, bookmarks and reading aloud.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/Registry.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBank_NewWnd.h"
#include "ui/windows/common/UIBookWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace bank_book_test {

using namespace tal::platform;

// Drives the bank and book windows by messages and checks their fields, the packets they send and
// the lines they write to chat. BankPacketHost collects the packets, and a small window under id 1
// collects the chat lines. The fixture sets the account, server and character that go into
// requests and bookmark keys, and keeps registry and game data in temporary folders. Time moves by
// the harness clock and Frame, which the reading aloud and the closing of windows depend on.
class BankPacketHost : public tal::GameStateHost {
public:
    void SendPacket(const std::vector<uint8_t>& packet) override { sent.push_back(packet); }
    std::vector<std::vector<uint8_t>> sent;
};

// The defaulted comparison covers text and colour, so whole lists of lines can be compared at
// once.
struct ChatLine {
    std::string text;
    uint32_t colour;
    bool operator==(const ChatLine&) const = default;
};
// Global because the window factory has no link to the fixture. It is cleared in SetUp and before
// each bank case.
std::vector<ChatLine> g_chatLines;
class BankChatWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        // Message 37 carries the line as a pointer and its colour as a number. The text is copied,
        // so it stays readable after the sender's buffer is gone.
        if (msg == 37 && a) g_chatLines.push_back({reinterpret_cast<const char*>(a), static_cast<uint32_t>(b)});
        return 0;
    }
};

// Builds the expected ten bytes: a 16-bit id, then account and amount in 32 bits, all low byte
// first. An amount of 300, which is 0x12C, becomes 2C 01 00 00.
std::vector<uint8_t> Request(uint16_t id, uint32_t account, uint32_t amount) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<uint8_t>(id >> (8 * i)));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(account >> (8 * i)));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(amount >> (8 * i)));
    return bytes;
}

class BankBookTest : public tal::test::UIHarnessTest {
protected:
    BankBookTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        // Must follow the change of the configuration folder, so that bookmarks are read from and
        // written to the temporary one.
        ReloadRegistry();
        // "M<number>" for every message, so that every line has a text.
        work.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        work.Write("System/iteminfo_true.lub",
                   "AddItem(7001, 'Odd Book', 'ob', 'Fen Almanac', 'fen', 0, 0) "
                   "AddItem(7002, 'Odd Book', 'ob', 'Heron Songs', 'heron', 0, 0) "
                   "function main() return true, 'good' end");
        // The item file has just been written, so the manager is made anew to load the two books
        // from it.
        CItemInfoMgr::DestroyInstance();
        if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
        RegisterCommonWindows();
        // The class must be registered before MakeWindow(1) can make the window that catches the
        // chat lines.
        UIWindowMgr::RegisterWindowClass(1, [] { return new BankChatWindow; });
        Mgr().MakeWindow(1);
        tal::SetGameStateHost(&host);
        g_chatLines.clear();
        CGameState& state = GetGameState();
        // Bank requests carry this account, and the server and character names below go into the
        // bookmark key.
        state.m_identity.accountId = 2000417;
        state.m_serverName = "Marsh";
        state.SetCharName("Wrenna");
    }
    void TearDown() override {
        // The windows go first, while the account, names and host they use are still in place.
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        CGameState& state = GetGameState();
        state.m_identity = IdentityState{};
        state.m_serverName.clear();
        state.SetCharName("");
        // The host is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        tal::SetGameStateHost(nullptr);
        CItemInfoMgr::DestroyInstance();
        LoadItemTables();
        UIHarnessTest::TearDown();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // Sets the purse and the balance before asking for the window. If the bank is already open,
    // the same window comes back and works with the new figures.
    UIBank_NewWnd* Bank(int32_t money, int64_t balance) {
        CGameState& state = GetGameState();
        state.m_identity.money = money;
        state.m_identity.bankBalance = balance;
        return dynamic_cast<UIBank_NewWnd*>(Mgr().MakeWindow(UIBank_NewWnd::kWindowId));
    }
    // Page 0 asks for the bookmarked page, and mode 273 reads aloud instead of showing the page.
    // The id is passed as a pointer into the caller's string.
    UIBookWnd* Book(const std::string& id, intptr_t mode = UIBookWnd::kReadMode, intptr_t page = 1) {
        auto* book = dynamic_cast<UIBookWnd*>(Mgr().MakeWindow(UIBookWnd::kWindowId));
        if (book) book->SendMsg(nullptr, UIBookWnd::kMsgOpen, reinterpret_cast<intptr_t>(id.c_str()), mode, page);
        return book;
    }
    // The rows are numbered from 0, so a page's first row tells which line it starts at. The
    // header goes in front as it is and must bring its own line end.
    void WriteBook(int id, int lines, const std::string& header = "") {
        std::string text = header;
        for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + "\r\n";
        work.Write("data/book/" + std::to_string(id) + ".txt", text);
    }
    // Returns a copy, so the rows of one page can be kept while the book turns to another.
    static std::vector<std::string> Shown(UIBookWnd& book) {
        return book.viewer->rows;
    }

    // Holds the registry with the bookmarks; the other folder holds the message, item and book
    // files.
    tal::test::TempDir config;
    tal::test::TempDir work{true};
    BankPacketHost host;
};

// ---- The bank -------------------------------------------------------------------------------

TEST_F(BankBookTest, TheStepButtonsCountFromTheBoxWithinTheLimit) {
    UIBank_NewWnd* bank = Bank(0, 0);
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(bank->amountEdit, nullptr);
    EXPECT_TRUE(bank->amountEdit->HasFocus());
    // An empty box counts as 0, and so does one with a letter in it, so "12a" plus 100000 gives
    // 100000. 2140000000 + 10000000 would pass the limit and stops at 2147483647. The button for
    // all puts the word M2778 into the box, not a number.
    struct Case {
        const char* before;
        int control;
        const char* after;
    } cases[] = {
        {"", UIBank_NewWnd::kMinusOneId, "0"},
        {"", UIBank_NewWnd::kPlusOneId, "1"},
        {"2140000000", UIBank_NewWnd::kPlus10mId, "2147483647"},
        {"12a", UIBank_NewWnd::kPlus100kId, "100000"},
        {"5", UIBank_NewWnd::kPlus1mId, "1000005"},
        {"0", UIBank_NewWnd::kMinusOneId, "0"},
        {"", UIBank_NewWnd::kAllId, "M2778"},
    };
    for (const Case& c : cases) {
        bank->amountEdit->SetText(c.before);
        bank->SendMsg(nullptr, 6, c.control);
        EXPECT_EQ(bank->amountEdit->GetText(), c.after) << c.before << " " << c.control;
    }
    // The step buttons change the box and send nothing by themselves.
    EXPECT_TRUE(host.sent.empty());
    // A text far beyond 64 bits (the box is bypassed) still saturates.
    bank->amountEdit->maxLength = 64;
    bank->amountEdit->SetText("99999999999999999999999999999");
    // The text must be capped before the step is added, or the sum would overflow.
    EXPECT_EQ(bank->StepAmount(1), UIBank_NewWnd::kMaxAmount);
}

TEST_F(BankBookTest, DepositsAndWithdrawalsAreCheckedBeforeTheyAreSent) {
    constexpr int64_t kMax = UIBank_NewWnd::kMaxAmount;
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    // "All" means as much as the other side has room for: with 2147483600 in the bank, only 47 of
    // the 500 on hand fit. A withdrawal into a purse of 2147483000 takes 647 of 10000. With the
    // balance at the end of 64 bits, adding the deposit to it would overflow, so the limit must
    // hold without that sum.
    struct Case {
        const char* name;
        int32_t money;
        int64_t balance;
        const char* box;
        bool deposit;
        uint32_t sent;  // 0: nothing
        // A refusal is told twice, by a line in chat and by another text in the window; both are
        // null where a request is sent.
        const char* chat;
        const char* status;
    } cases[] = {
        {"deposit all fills the bank", 500, 2147483600, "M2778", true, 47, nullptr, nullptr},
        {"withdraw all fills the purse", 2147483000, 10000, "M2778", false, 647, nullptr, nullptr},
        {"a plain deposit", 500, 0, "300", true, 300, nullptr, nullptr},
        {"a plain withdrawal", 0, 900, "900", false, 900, nullptr, nullptr},
        {"deposit 0", 500, 0, "0", true, 0, "M2769", "M2784"},
        {"beyond 32 bits", 500, 0, "2147483648", true, 0, "M2768", "M2783"},
        {"an empty box", 500, 0, "", true, 0, "M2779", "M2781"},
        {"a letter", 500, 0, "12x", false, 0, "M2488", "M2782"},
        {"deposit all into a full bank", 500, kMax, "M2778", true, 0, "M2787", "M2783"},
        {"deposit all with nothing on hand", 0, 10, "M2778", true, 0, "M2770", "M2780"},
        {"deposit all with a purse below nothing", -20, 10, "M2778", true, 0, "M2465", "M2780"},
        {"withdraw all from an empty bank", 10, 0, "M2778", false, 0, "M2770", "M2780"},
        {"withdraw all from a bank below nothing", 10, -5, "M2778", false, 0, "M2770", "M2780"},
        {"more than on hand", 500, 0, "600", true, 0, "M2456", "M2785"},
        {"past the bank's limit", 500, kMax - 50, "100", true, 0, "M2787", "M2783"},
        {"more than in the bank", 0, 100, "200", false, 0, "M2455", "M2786"},
        {"past the purse's limit", 2147483600, 1000, "100", false, 0, "M2459", "M2787"},
        {"a balance at 64 bits' end, deposit", 500, kHuge, "100", true, 0, "M2787", "M2783"},
        {"a balance at 64 bits' end, withdraw all", 5, kHuge, "M2778", false, 2147483642, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBank_NewWnd* bank = Bank(c.money, c.balance);
        ASSERT_NE(bank, nullptr);
        // A text from outside the table is planted first, so both outcomes have to change it: a
        // request clears it and a refusal replaces it.
        bank->status = "M0";
        host.sent.clear();
        g_chatLines.clear();
        bank->amountEdit->SetText(c.box);
        // The press reads the box, checks the amount against purse and bank, and then either sends
        // one request or refuses.
        bank->SendMsg(nullptr, 6, c.deposit ? UIBank_NewWnd::kDepositId : UIBank_NewWnd::kWithdrawId);
        EXPECT_EQ(bank->amountEdit->GetText(), "") << "the box is emptied every time";
        if (c.sent) {
            const uint16_t id = c.deposit ? UIBank_NewWnd::kDepositRequest : UIBank_NewWnd::kWithdrawRequest;
            // Exactly one packet must go out, with the amount after any cut to the limit, not the
            // text of the box.
            EXPECT_EQ(host.sent, std::vector<std::vector<uint8_t>>{Request(id, 2000417, c.sent)});
            EXPECT_TRUE(g_chatLines.empty());
            EXPECT_EQ(bank->status, "");
        } else {
            EXPECT_TRUE(host.sent.empty());
            EXPECT_EQ(g_chatLines, (std::vector<ChatLine>{{c.chat, 0x0000FF}}));
            EXPECT_EQ(bank->status, c.status);
        }
    }
}

TEST_F(BankBookTest, TheBankIsMadeOnceAtTheCentreAndClosesByItsButton) {
    UIBank_NewWnd* bank = Bank(100, 200);
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(Mgr().MakeWindow(UIBank_NewWnd::kWindowId), bank);
    // The window stands at 260, 223: half the screen less half its size, with the odd height of
    // 153 giving 77.
    EXPECT_EQ(std::pair(bank->x, bank->y), std::pair(800 / 2 - 140, 600 / 2 - 77));
    EXPECT_EQ(std::pair(bank->width, bank->height), std::pair(280, 153));
    EXPECT_TRUE(bank->WantsRefresh());
    bank->SendMsg(nullptr, 6, UIBank_NewWnd::kCloseId);
    // The closed window is gone once the next frame has run.
    Frame();
    EXPECT_EQ(Mgr().GetWindow(UIBank_NewWnd::kWindowId), nullptr);
}

// ---- The book -------------------------------------------------------------------------------

TEST_F(BankBookTest, FortyLinesMakeThreePagesAndTheButtonsStayWithinThem) {
    WriteBook(7001, 40);
    UIBookWnd* book = Book("7001");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->bookName, "Fen Almanac");
    EXPECT_EQ(book->lineCount, 40);
    EXPECT_EQ(book->pageCount, 3);
    ASSERT_EQ(Shown(*book).size(), 19u);
    EXPECT_EQ(Shown(*book).front(), "Line 0");
    struct Step {
        int msg, control, page;
        const char* first;
        size_t rows;
    } steps[] = {
        {6, UIBookWnd::kPrevPageId, 1, "Line 0", 19},   // nothing before the first page
        {6, UIBookWnd::kNextPageId, 2, "Line 19", 19},
        {UIBookWnd::kMsgRightKey, 0, 3, "Line 38", 2},  // the last page: lines 38 and 39
        {6, UIBookWnd::kNextPageId, 3, "Line 38", 2},   // nothing after the last
        {UIBookWnd::kMsgLeftKey, 0, 2, "Line 19", 19},
    };
    for (const Step& s : steps) {
        // The key messages turn pages as the buttons do, and both stop at the first and last page.
        book->SendMsg(nullptr, s.msg, s.control);
        EXPECT_EQ(book->page, s.page) << s.msg << " " << s.control;
        const std::vector<std::string> rows = Shown(*book);
        ASSERT_EQ(rows.size(), s.rows) << s.page;
        EXPECT_EQ(rows.front(), s.first);
    }
    // Opened again in the window, the same book stays where it is.
    book->SendMsg(nullptr, UIBookWnd::kMsgOpen, reinterpret_cast<intptr_t>("7001"), UIBookWnd::kReadMode, 1);
    // The call asked for page 1, but the book was already open at page 2 and keeps its place.
    EXPECT_EQ(book->page, 2);
}

TEST_F(BankBookTest, AColourHeaderColoursThePageAndIsNotShown) {
    // In the second header the digits are 1, 2, z, z, 4 and one that is absent. The two z and the
    // absent one count as 0, which gives 12, 00 and 40.
    struct Case {
        const char* header;
        int red, green, blue;
        int lines;
    } cases[] = {
        {"%FF8000\r\n", 0xFF, 0x80, 0x00, 3},
        {"%12zz4\r\n", 0x12, 0x00, 0x40, 3},  // other characters count as 0, a short one too
    };
    for (const Case& c : cases) {
        WriteBook(7002, 3, c.header);
        UIBookWnd* book = Book("7002");
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(std::tuple(book->pageRed, book->pageGreen, book->pageBlue), std::tuple(c.red, c.green, c.blue))
            << c.header;
        // The header line is taken off before counting, so three lines remain.
        EXPECT_EQ(book->lineCount, c.lines);
        EXPECT_EQ(Shown(*book).front(), "Line 0");
        // The viewer's colour has red in the lowest byte, the reverse of the header: FF8000
        // becomes 0xFF0080FF.
        EXPECT_EQ(book->viewer->background, 0xFF000000u | c.red | c.green << 8 | c.blue << 16);
        // An open book that is asked for again keeps its place, so the window is removed before
        // the next header is tried.
        Mgr().DeleteWindow(UIBookWnd::kWindowId);
        Frame();
    }
}

TEST_F(BankBookTest, BookmarksAreKeptPerServerCharacterAndBook) {
    WriteBook(7001, 60);
    WriteBook(7002, 10);
    // Page 0 looks for a bookmark, and without one the book opens at page 1.
    UIBookWnd* book = Book("7001", UIBookWnd::kReadMode, 0);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->page, 1) << "no bookmark yet";
    book->SendMsg(nullptr, 6, UIBookWnd::kNextPageId);
    book->SendMsg(nullptr, 6, UIBookWnd::kNextPageId);
    // Two steps forward from page 1 make the mark 3, and the other book's mark stays at its
    // default of 1.
    book->SendMsg(nullptr, 6, UIBookWnd::kBookmarkId);
    EXPECT_EQ(UIBookWnd::ReadBookmark("Fen Almanac"), 3);
    EXPECT_EQ(UIBookWnd::ReadBookmark("Heron Songs"), 1);

    // Closing saves too; reading the store again finds it.
    book->SendMsg(nullptr, 6, UIBookWnd::kNextPageId);
    // The mark moves from 3 to 4 by closing alone, as the bookmark button isn't pressed again.
    book->SendMsg(nullptr, 6, UIBookWnd::kCloseId);
    Frame();
    // Reading the store anew shows that the mark was written out and not merely held in memory.
    ReloadRegistry();
    book = Book("7001", UIBookWnd::kReadMode, 0);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->page, 4);

    // Another character keeps its own marks.
    GetGameState().SetCharName("Osric");
    EXPECT_EQ(UIBookWnd::ReadBookmark("Fen Almanac"), 1);

    // The book grew shorter than its mark: the first page.
    GetGameState().SetCharName("Wrenna");
    // 30 lines fill two pages, so the saved mark of 4 now lies past the end.
    WriteBook(7001, 30);
    Mgr().DeleteWindow(UIBookWnd::kWindowId);
    Frame();
    book = Book("7001", UIBookWnd::kReadMode, 0);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->page, 1);
}

TEST_F(BankBookTest, NamesWithBackslashesMakeNoOtherKey) {
    GetGameState().m_serverName = "Marsh\\Wrenna";
    GetGameState().SetCharName("x");
    // Joined unchanged, both pairs of names would give Marsh\Wrenna\x. A backslash inside a name
    // is therefore written as %5C.
    const std::string plain = UIBookWnd::BookmarkKey();
    GetGameState().m_serverName = "Marsh";
    GetGameState().SetCharName("Wrenna\\x");
    EXPECT_NE(UIBookWnd::BookmarkKey(), plain) << "two players, two keys";
    EXPECT_EQ(UIBookWnd::BookmarkKey(), "Software\\Vestmar Soft\\Talvenor\\BookMark\\Marsh\\Wrenna%5Cx");
    GetGameState().m_serverName = "50%";
    GetGameState().SetCharName("Wrenna");
    // The percent sign is escaped too, or a name that really contains %5C would share a key with
    // one that contains a backslash.
    EXPECT_EQ(UIBookWnd::BookmarkKey(), "Software\\Vestmar Soft\\Talvenor\\BookMark\\50%25\\Wrenna");

    // A book name is kept to 99 bytes (the registry value's name with it).
    std::string longName(150, 'q');
    work.Write("System/iteminfo_true.lub", "AddItem(7003, 'Odd Book', 'ob', '" + longName +
                                               "', 'long', 0, 0) function main() return true, 'good' end");
    // The tables must be loaded again before the book is opened, since its name comes from the new
    // item entry.
    CItemInfoMgr::DestroyInstance();
    if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
    LoadItemTables();
    WriteBook(7003, 5);
    UIBookWnd* book = Book("7003");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->bookName, std::string(99, 'q'));
}

TEST_F(BankBookTest, AMissingFileOrAnIdThatIsNoNumberLeavesTheWindowAsItWas) {
    WriteBook(7001, 5);
    UIBookWnd* book = Book("7001");
    ASSERT_NE(book, nullptr);
    // 7002 is a known item, but no text was written for it, so the open book must stay.
    book->SendMsg(nullptr, UIBookWnd::kMsgOpen, reinterpret_cast<intptr_t>("7002"), UIBookWnd::kReadMode, 1);
    EXPECT_EQ(book->bookName, "Fen Almanac") << "no file for 7002";
    EXPECT_EQ(book->lineCount, 5);
    // This file exists where the path below leads, so the book stays because the id isn't a number
    // and not because a file is missing.
    work.Write("data/book/x.txt", "Line A\r\n");
    book->SendMsg(nullptr, UIBookWnd::kMsgOpen, reinterpret_cast<intptr_t>("..\\book\\x"), UIBookWnd::kReadMode, 1);
    EXPECT_EQ(book->lineCount, 5);
    // A null id must also leave the book unchanged.
    book->SendMsg(nullptr, UIBookWnd::kMsgOpen, 0, UIBookWnd::kReadMode, 1);
    EXPECT_EQ(book->lineCount, 5);
}

TEST_F(BankBookTest, ReadingAloudShowsALineEveryFourSecondsAndClosesAtTheEnd) {
    // The text holds colour codes, a line with a single space and an empty line, so it yields
    // three spoken lines out of five.
    work.Write("data/book/7002.txt", "^FF0000First^000000 line\r\n \r\nSecond line\r\n\r\nThird line\r\n");
    UIBookWnd* book = Book("7002", 273, 1);
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->readAloud);
    EXPECT_FALSE(book->shown) << "read aloud, the window hides";
    // Opening aloud writes nothing to chat by itself; the first line comes when a frame runs.
    Frame();
    ASSERT_EQ(g_chatLines.size(), 1u) << "the first line on the next frame";
    EXPECT_EQ(g_chatLines[0], (ChatLine{"First line", UIBookWnd::kReadAloudColour}));
    auto* balloon = dynamic_cast<UITransBalloonText*>(book->balloon.Get());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->y, 81);
    // The balloon is centred on x = 400, the middle of the 800-wide screen.
    EXPECT_EQ(balloon->x, (800 - 640) / 2 + 320 - balloon->width / 2);
    EXPECT_EQ(balloon->textColour, UIBookWnd::kReadAloudColour);

    clock.Advance(3000);
    Frame();
    EXPECT_EQ(g_chatLines.size(), 1u) << "not before four seconds";
    // 3000 and 1100 make 4100 milliseconds, just past the four seconds a line stays up.
    clock.Advance(1100);
    Frame();
    ASSERT_EQ(g_chatLines.size(), 2u);
    EXPECT_EQ(g_chatLines[1].text, "Second line") << "the single space is passed over";
    clock.Advance(4100);
    Frame();
    ASSERT_EQ(g_chatLines.size(), 3u);
    EXPECT_EQ(g_chatLines[2].text, "Third line") << "the empty line is passed over";
    // When the time of the third line is over there is nothing left to read, so the book closes
    // without a further chat line.
    clock.Advance(4100);
    Frame();
    Frame();
    EXPECT_EQ(Mgr().GetWindow(UIBookWnd::kWindowId), nullptr) << "the last line closes the book";
    EXPECT_EQ(g_chatLines.size(), 3u);
}

TEST_F(BankBookTest, ShowingAPageEndsReadingAloudAndOpeningAgainAloudCloses) {
    WriteBook(7001, 30);
    UIBookWnd* book = Book("7001", 273, 2);
    ASSERT_NE(book, nullptr);
    // Reading keeps its place in readLine, here (2 - 1) * 19, while the page field stays at 1.
    EXPECT_EQ(book->readLine, 19) << "page 2 starts at line 19";
    Frame();
    ASSERT_NE(book->balloon.Get(), nullptr);
    book->SendMsg(nullptr, 6, UIBookWnd::kNextPageId);
    EXPECT_EQ(book->page, 1) << "the page buttons rest while it reads";
    // Asking for a page by message works during reading, unlike the buttons. It ends the reading,
    // shows the window again and drops the balloon.
    book->SendMsg(nullptr, UIBookWnd::kMsgShowPage, 2);
    EXPECT_FALSE(book->readAloud);
    EXPECT_TRUE(book->shown);
    EXPECT_EQ(book->balloon.Get(), nullptr);
    EXPECT_EQ(book->page, 2);

    book->SendMsg(nullptr, UIBookWnd::kMsgReadAloud, 1);
    EXPECT_TRUE(book->readAloud);
    // The book is already being read aloud, so opening it aloud again works as a switch and closes
    // it.
    book->SendMsg(nullptr, UIBookWnd::kMsgOpen, reinterpret_cast<intptr_t>("7001"), 273, 1);
    Frame();
    EXPECT_EQ(Mgr().GetWindow(UIBookWnd::kWindowId), nullptr);
}

TEST_F(BankBookTest, StrippedLinesKeepTheirCodePageEscape) {
    EXPECT_EQ(UIBookWnd::StripColorCodes("^FF0000Red^000000 and plain"), "Red and plain");
    // The leading |03 is kept and written again where the second colour code stood, so the text
    // after the cut still carries it.
    EXPECT_EQ(UIBookWnd::StripColorCodes("|03^FF0000Red^000000 x"), "|03Red|03 x");
}

}  // namespace bank_book_test
