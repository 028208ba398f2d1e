// The store search window: the request's bytes from the typed names and
// prices, the input errors, the result codes, the pages of found stores,
// opening a found store, the close, the hover balloons and a golden frame.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/FakeBalloonHost.h"
#include "support/GoldenImage.h"
#include "support/StandInGameMode.h"
#include "support/TestServer.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/booking/UISerachStoreInfoWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace store_search_test {

using Bytes = std::vector<uint8_t>;
using S = UISerachStoreInfoWnd;
using tal::test::StandInGameMode;

// Two lanterns, twenty-one moth wings and a card with a prefix name.
std::string StoreItemFile() {
    std::string text;
    auto add = [&](int id, const std::string& name) {
        // One record is the id and name between # signs, a description line and a closing line
        // that starts with #.
        text += std::to_string(id) + "#" + name + "#\r\nd#\r\nidenitfied equal unidentified#\r\n";
    };
    add(1301, "Brass_Lantern");
    add(1302, "Tin_Lantern");
    // Ids 1401 to 1421, names ending in A to U. The count matters: the input error test needs all
    // 21 to match "Moth Wing" and be refused as too many.
    for (int i = 0; i < 21; ++i) add(1401 + i, "Moth_Wing_" + std::string(1, static_cast<char>('A' + i)));
    add(4201, "Ember_Wisp_Card");
    return text;
}

// Every field follows from n, so a test can work out which result it is looking at. Found(2) is
// store 7002 of vendor 3900002, selling item 1302 at 2250 with quantity 3; odd n sells 1301
// instead.
StoreSearchResult Found(int n) {
    StoreSearchResult r;
    r.storeId = 7000 + n;
    r.vendorId = 3900000 + n;
    char name[64];
    // The name carries a carriage return and a second line on purpose: the hover test expects a
    // balloon with the part before the return only.
    std::snprintf(name, sizeof name, "Lantern Stall %d\rsecond line", n);
    r.storeName = name;
    r.price = 1000 * n + 250;
    r.quantity = static_cast<uint16_t>(n % 9 + 1);
    r.item.SetItemId(n % 2 ? 1301 : 1302);
    r.item.identified = 1;
    return r;
}

// Sets up item tables, pictures, a window script and an empty search for each test. InGame runs a
// test body inside a game mode, and Sent wraps InGame with a live server to collect the packets.
// Results are put straight into the game state by Fill, so no server has to answer a search.
class StoreSearchTest : public tal::test::UIHarnessTest {
protected:
    StoreSearchTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        tal::test::WriteChromeFixtures(dir);
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        for (const char* suffix : {"", "_a", "_b"})
            dir.Write(ui + "btn_find" + suffix + ".bmp", tal::test::TileBmp(40, 20, 0x3060A0));
        dir.Write(ui + "checkbox_1.bmp", tal::test::TileBmp(11, 11, 0xE0E0E0));
        dir.Write(ui + "checkbox_0.bmp", tal::test::TileBmp(11, 11, 0x808080));
        dir.Write("data/item.txt", StoreItemFile());
        dir.Write("data/CardItemNameTable.txt", "4201#\r\n");
        dir.Write("data/CardPrefixNameTable.txt", "4201#Smouldering#\r\n");
        // The three item files must be on disk before LoadItemTables runs, since the name lookups
        // of the find button depend on what it reads.
        ItemTextSources sources;
        sources.serviceType = 1;
        SetItemTextSources(sources);
        LoadItemTables();
        // Only id 181 gets real numbers from the script; any other id gets four zeros.
        dir.Write("wnd.lua", "function GetWindowInfo(id)\n"
                             "  if id == 181 then return 460, 390, 282, 190 end\n"
                             "  return 0, 0, 0, 0\nend\n");
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(state.m_luaMgr->LoadFile("wnd", false, true));
        // The search starts empty and not open, so that a test which sees open at 1 knows the
        // window set it.
        state.ResetStoreSearch();
        state.m_storeSearch.open = 0;
        // Both caches are emptied after the pictures are written, so nothing loaded by an earlier
        // test stands in for the files of this one.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterBookingWindows();
        CTalConnection::GetInstance().ClearBuffers();
    }
    // Game state, item sources, connection buffers and caches are shared by the whole process, so
    // each is put back before the base class takes the harness down.
    void TearDown() override {
        GetGameState().ResetStoreSearch();
        GetGameState().CloseLuaMgr();
        SetItemTextSources({});
        CTalConnection::GetInstance().ClearBuffers();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    // Runs the body in a game mode whose frames answer each modal box with
    // boxAnswer and note its text.
    void InGame(std::function<void()> body) {
        // The manager is replaced before and after the run. The second time matters as much as the
        // first: the factory holds references to this call's locals, which end with the function.
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            // The body is moved into the mode, so one InGame call can serve only one mode.
            return new StandInGameMode(std::move(body), [this] {
                Frame();
                // The second callback plays the part of the player: it draws a frame and, if a box
                // is open, notes the text and gives boxAnswer as the result. The text is read
                // first, while the box is still there.
                if (UIWindow* box = Mgr().GetModal()) {
                    boxTexts.push_back(dynamic_cast<UIMessageBox*>(box)->Text());
                    Mgr().SetModalResult(boxAnswer);
                }
            });
        });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    // The packets the body sends, as a server receives them.
    std::vector<Bytes> Sent(const std::function<void()>& body, size_t expected) {
        // Order matters here: the server must be listening before the connection is made, and the
        // body must have run before the server is driven to collect its packets.
        tal::test::TestServer server;
        EXPECT_TRUE(server.Start());
        // CreateInstance tells whether this call made the sequence. Only then is it destroyed
        // below, so a sequence that already existed survives.
        const bool ownSequence = CPacketIdSequence::CreateInstance();
        CTalConnection& connection = CTalConnection::GetInstance();
        EXPECT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
        InGame(body);
        // The client is polled while the server waits, since bytes queued by the body need both
        // ends to move. Driving can stop once the expected count has arrived.
        server.DriveUntil([&] { return server.ReceivedCount() >= expected; }, [&] { connection.Poll(); });
        connection.Disconnect();
        if (ownSequence) CPacketIdSequence::DestroyInstance();
        server.Stop();
        return server.Received();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // The cast gives null for a missing window or one of another type, hence the check after each
    // call.
    static S* Open() { return dynamic_cast<S*>(Mgr().MakeWindow(S::kWindowId)); }
    // All four fields are written each time, and an omitted argument empties its field, so text
    // from an earlier case cannot leak into the next.
    static void Type(S& w, const char* item, const char* card = "", const char* from = "", const char* to = "") {
        w.itemEdit->SetText(item);
        w.cardEdit->SetText(card);
        w.priceFromEdit->SetText(from);
        w.priceToEdit->SetText(to);
    }
    // Writes results 1 to count into the shared search. A counter2 of 1 marks that the server
    // holds further pages, which decides whether the window offers a next page beyond the local
    // results.
    static void Fill(int count, bool morePages) {
        StoreSearch& search = GetGameState().m_storeSearch;
        search.results.clear();
        for (int i = 1; i <= count; ++i) search.results.push_back(Found(i));
        search.counter2 = morePages ? 1 : 0;
    }

    tal::test::TempDir dir{true};
    // Texts pile up over all boxes of a test, so a test that loops clears them before each case.
    std::vector<std::string> boxTexts;
    int boxAnswer = UIMessageBox::kOkId;
};

TEST_F(StoreSearchTest, TheRequestCarriesKindPricesAndIdsInOrder) {
    // The head is 15 bytes: id 0x0835, total length, kind, two 4-byte prices and two 1-byte
    // counts. Three ids of 4 bytes bring it to 27. 500 is 0x1F4 and goes out as F4 01 0 0; the
    // item ids come before the card id.
    EXPECT_EQ(S::BuildSearchPacket(1, 500, 20, {1301, 1302}, {4201}),
              (Bytes{0x35, 0x08, 27, 0, 1, 0xF4, 0x01, 0, 0, 20, 0, 0, 0, 2, 1, 0x15, 0x05, 0, 0, 0x16, 0x05, 0, 0,
                     0x69, 0x10, 0, 0}));
    // The order is vendor, store, item, each in 4 bytes: 3900001 is 0x3B8261, 7001 is 0x1B59 and
    // 1301 is 0x0515. With the id that makes 14 bytes.
    EXPECT_EQ(S::BuildOpenStorePacket(3900001, 7001, 1301),
              (Bytes{0x3C, 0x08, 0x61, 0x82, 0x3B, 0, 0x59, 0x1B, 0, 0, 0x15, 0x05, 0, 0}));
    EXPECT_EQ(CConnection::GetPacketSize(0x083C), 14);
    // The request stays within 2,048 bytes: 508 ids are the most that fit the counts' bytes and the limit.
    EXPECT_TRUE(S::BuildSearchPacket(0, 0, 0, std::vector<int32_t>(255, 1), std::vector<int32_t>(253, 1)).size() ==
                2047);
    // 509 ids need 15 + 2036 = 2051 bytes, over the limit, and the builder answers with an empty
    // packet, not a shortened one.
    EXPECT_TRUE(S::BuildSearchPacket(0, 0, 0, std::vector<int32_t>(255, 1), std::vector<int32_t>(254, 1)).empty());
    // 256 ids would fit the length at 1039 bytes, but not the one-byte count, so this too comes
    // back empty.
    EXPECT_TRUE(S::BuildSearchPacket(0, 0, 0, std::vector<int32_t>(256, 1), {}).empty());
}

TEST_F(StoreSearchTest, TwoMatchingItemsSendA23ByteSearch) {
    const std::vector<Bytes> sent = Sent(
        [&] {
            S* w = Open();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(GetGameState().m_storeSearch.open, 1);
            // The text matches part of a name, so both Brass_Lantern and Tin_Lantern are found: 15
            // + 2 * 4 = 23 bytes.
            Type(*w, "Lantern");
            w->SendMsg(nullptr, 6, S::kFindId);
            EXPECT_EQ(w->searching, 1);
            EXPECT_TRUE(w->findButton->disabled) << "the find button waits for the answer";
            EXPECT_EQ(w->statusText, "");
        },
        1);
    // The count is asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0x35, 0x08, 23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0x15, 0x05, 0, 0, 0x16, 0x05, 0, 0}));
}

TEST_F(StoreSearchTest, InputErrorsEndTheSearchWithARedLine) {
    // A price must be written as a plain number: a leading zero, a sign or a leading space is
    // refused, while a lone 0 is accepted. A lower price above the upper one is refused, equal
    // ones pass, and an empty field sets no bound. "Smoulder" finds the card only through its
    // prefix name, since its item name is Ember_Wisp_Card.
    struct Case {
        const char *item, *card, *from, *to;
        int status;  // 0: the search goes out
    } cases[] = {
        {"", "", "", "", 1809},
        {"Parasol", "", "", "", 1799},
        {"Lantern", "Frostbite", "", "", 1812},
        {"Lantern", "", "007", "", 1804},
        {"Lantern", "", "+5", "", 1804},
        {"Lantern", "", " 5", "", 1804},
        {"Lantern", "", "5", "-0", 1804},
        {"Lantern", "", "200", "100", 1804},
        {"Lantern", "", "200", "", 0},
        {"Lantern", "", "", "0", 0},
        {"Lantern", "Smoulder", "100", "100", 0},
        {"Moth Wing", "", "", "", 1784},  // 21 ids
    };
    InGame([&] {
        for (const Case& c : cases) {
            S* w = Open();
            ASSERT_NE(w, nullptr);
            Type(*w, c.item, c.card, c.from, c.to);
            // The message goes straight to the window, so a find button left disabled by an
            // accepted case does not hold up the next one.
            w->SendMsg(nullptr, 6, S::kFindId);
            SCOPED_TRACE(std::string(c.item) + "|" + c.card + "|" + c.from + "|" + c.to);
            if (c.status == 0) {
                EXPECT_EQ(w->statusText, "");
                EXPECT_EQ(w->searching, 1);
                EXPECT_TRUE(w->findButton->disabled);
            } else {
                EXPECT_EQ(w->statusText, MsgStr(c.status));
                EXPECT_EQ(w->searching, 0);
                EXPECT_FALSE(w->findButton->disabled) << "the find button is enabled again";
            }
            // No server answers in this test, so an accepted search would stay marked as running;
            // the mark and the text are put back by hand for the next case.
            w->searching = 0;
            w->statusText.clear();
        }
    });
}

TEST_F(StoreSearchTest, ResultCodesSetTheStatusAndEndTheSearch) {
    struct Case {
        int code;
        int status;  // -1: none
        bool clears;
        bool ends;
    } cases[] = {
        {0, 1803, true, true}, {1, 1784, false, true}, {2, 1798, false, true},
        {169, -1, false, true}, {372, -1, false, true}, {3, -1, false, false},
    };
    InGame([&] {
        S* w = Open();
        ASSERT_NE(w, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code);
            // Page 2 of 25 results and an old status are a state in which every effect shows: a
            // return to page 1, emptied results and a replaced text.
            Fill(25, true);
            w->page = 2;
            w->searching = 1;
            w->statusText = "old";
            boxTexts.clear();
            w->SendMsg(nullptr, S::kMsgRefresh, 1, c.code);
            // Code 3 answers with a message box and leaves the window alone, so the checks for an
            // ended search below do not apply.
            if (c.code == 3) {
                EXPECT_EQ(boxTexts, std::vector<std::string>{MsgStr(1800)});
                EXPECT_EQ(w->searching, 1) << "code 3 leaves the search running";
                continue;
            }
            // A code without a status of its own still wipes the old text.
            EXPECT_EQ(w->statusText, c.status < 0 ? "" : MsgStr(c.status));
            EXPECT_EQ(GetGameState().m_storeSearch.results.empty(), c.clears);
            // The condition groups as (clears or 372) ? 1 : 2. Code 0 and code 372 go back to the
            // first page, though 372 keeps the results; the others stay on page 2.
            EXPECT_EQ(w->page, c.clears || c.code == 372 ? 1 : 2);
            EXPECT_EQ(w->searching, 0);
            EXPECT_FALSE(w->findButton->disabled);
        }
    });
}

TEST_F(StoreSearchTest, NoStoreInformationForgetsTheFoundStore) {
    InGame([&] {
        S* w = Open();
        ASSERT_NE(w, nullptr);
        StoreSearch& search = GetGameState().m_storeSearch;
        // The fields start with values other than -1, so the checks below can tell that the
        // message reset them.
        search.ids[0] = 40, search.ids[1] = 44, search.pickedOwnerId = 3900001;
        w->searching = 1;
        w->SendMsg(nullptr, S::kMsgRefresh, 1, 4);
        EXPECT_EQ(boxTexts, std::vector<std::string>{MsgStr(1797)});
        EXPECT_EQ(search.ids[0], -1);
        EXPECT_EQ(search.ids[1], -1);
        EXPECT_EQ(search.pickedOwnerId, -1);
        // Unlike the codes that end a search, code 4 drops the picked store and lets the search
        // run on.
        EXPECT_EQ(w->searching, 1);
    });
}

TEST_F(StoreSearchTest, TwentyFiveResultsMakeThreePages) {
    InGame([&] {
        // The results are in place before the window is made, so its page links are right from the
        // start without a refresh message.
        Fill(25, false);
        S* w = Open();
        ASSERT_NE(w, nullptr);
        // A link counts as usable only when it is both shown and enabled.
        auto shown = [](UITextButton* b) { return b->shown == 1 && !b->disabled; };
        EXPECT_EQ(w->page, 1);
        EXPECT_FALSE(shown(w->previousButton));
        EXPECT_TRUE(shown(w->nextButton));
        w->SendMsg(w->nextButton, UITextButton::kMsgLinkClick, S::kNextId);
        EXPECT_EQ(w->page, 2);
        EXPECT_TRUE(shown(w->previousButton));
        w->SendMsg(w->nextButton, UITextButton::kMsgLinkClick, S::kNextId);
        EXPECT_EQ(w->page, 3);
        EXPECT_FALSE(shown(w->nextButton)) << "the server holds nothing more";
        // Page 3 holds results 21 to 25 in its first five rows.
        const int row = 100 + w->rowHeight / 2;
        // HitTestRow does two things: it returns the item under the point and sets selectedRow.
        // With ten results a page, row 4 of page 3 is index 2 * 10 + 4 = 24, the 25th result.
        EXPECT_EQ(w->HitTestRow(100, row + 4 * w->rowHeight).GetItemId(), Found(25).item.GetItemId());
        EXPECT_EQ(w->selectedRow, 4);
        EXPECT_EQ(w->HitTestRow(100, row + 5 * w->rowHeight).GetItemId(), 0);
        // An empty row inside the list still becomes the selected row, though it yields no item;
        // only a point outside the list gives -1.
        EXPECT_EQ(w->selectedRow, 5);
        EXPECT_EQ(w->HitTestRow(3, row).GetItemId(), 0) << "left of the list";
        EXPECT_EQ(w->selectedRow, -1);
        // The link is hidden by now, but the message can still reach the window, which must hold
        // the page itself.
        w->SendMsg(w->nextButton, UITextButton::kMsgLinkClick, S::kNextId);
        EXPECT_EQ(w->page, 3) << "no further page to go to";
        w->SendMsg(w->previousButton, UITextButton::kMsgLinkClick, S::kPreviousId);
        EXPECT_EQ(w->page, 2);
    });
}

TEST_F(StoreSearchTest, NextFetchesTheServersFurtherPages) {
    const std::vector<Bytes> sent = Sent(
        [&] {
            // Twenty results fill exactly two pages, so page 3 can only come from the server.
            Fill(20, true);
            S* w = Open();
            ASSERT_NE(w, nullptr);
            w->page = 2;
            // The page was set by hand, so a refresh is needed to bring the links in line with it.
            w->SendMsg(nullptr, S::kMsgRefresh, 0);
            EXPECT_EQ(w->nextButton->shown, 1);
            // The window turns to page 3 at once and sends a request of just the id 0x0838,
            // without waiting for the answer.
            w->SendMsg(w->nextButton, UITextButton::kMsgLinkClick, S::kNextId);
            EXPECT_EQ(w->page, 3);
        },
        1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0x38, 0x08}));
}

TEST_F(StoreSearchTest, DoubleClickOnAStoreNameAsksTheServerToOpenIt) {
    struct Case {
        uint16_t confirm;
        int answer;
        bool sends;
    } cases[] = {{0, UIMessageBox::kOkId, true}, {1, 172, true}, {1, 173, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm * 1000 + c.answer);
        boxAnswer = c.answer;
        boxTexts.clear();
        StoreSearch& search = GetGameState().m_storeSearch;
        const std::vector<Bytes> sent = Sent(
            [&] {
                Fill(3, false);
                search.confirmValue = c.confirm;
                search.ids[0] = 12, search.ids[1] = 13;
                S* w = Open();
                ASSERT_NE(w, nullptr);
                const int secondRow = 100 + w->rowHeight + 5;
                // Both clicks hit the same row and differ only in x. Were this one to open a store
                // as well, the confirming case would note two boxes and not one.
                w->OnLBtnDblClk(170, secondRow);  // the item column opens nothing
                w->OnLBtnDblClk(100, secondRow);
            },
            c.sends ? 1 : 0);
        EXPECT_EQ(boxTexts.size(), c.confirm ? 1u : 0u);
        if (!c.sends) {
            EXPECT_TRUE(sent.empty());
            // A refused question leaves the earlier ids untouched, whereas a sent request resets
            // them to -1 and records the vendor.
            EXPECT_EQ(search.ids[0], 12);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // The second row is Found(2), hence vendor 3900002, store 7002 and item 1302.
        EXPECT_EQ(sent[0], S::BuildOpenStorePacket(3900002, 7002, 1302));
        EXPECT_EQ(search.pickedOwnerId, 3900002);
        EXPECT_EQ(search.ids[0], -1);
    }
}

TEST_F(StoreSearchTest, CloseTellsTheServerAndForgetsTheSearch) {
    const std::vector<Bytes> sent = Sent(
        [&] {
            Fill(12, true);
            StoreSearch& search = GetGameState().m_storeSearch;
            // Everything the close should reset is given another value first, so a field it missed
            // would show.
            search.counter1 = 4, search.ids[0] = 5, search.ids[1] = 6, search.pickedOwnerId = 77;
            S* w = Open();
            ASSERT_NE(w, nullptr);
            w->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
            // The frame lets the manager finish removing the window. From here on w must not be
            // used, so the checks go through the manager and the search state.
            Frame();
            EXPECT_EQ(Mgr().GetWindow(S::kWindowId), nullptr);
            EXPECT_TRUE(search.results.empty());
            EXPECT_EQ(search.counter1, 0);
            EXPECT_EQ(search.counter2, 0);
            EXPECT_EQ(search.open, 0);
            EXPECT_EQ(search.ids[0], -1);
            EXPECT_EQ(search.pickedOwnerId, -1);
        },
        1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0x3B, 0x08}));
}

TEST_F(StoreSearchTest, HoverShowsNamesOnlyOverTheIconItemAndStoreColumns) {
    tal::test::FakeBalloonHost balloons;
    InGame([&] {
        Fill(2, false);
        S* w = Open();
        ASSERT_NE(w, nullptr);
        const int row = 100 + 5;
        struct Case {
            int x;
            const char* text;  // null: no balloon
        } cases[] = {{100, "Lantern Stall 1"}, {20, nullptr}, {200, nullptr}, {345, nullptr}, {400, nullptr}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.x);
            // The previous balloon is taken down first, or it could pass for the one of this case.
            if (CMode* mode = GetModeMgr().GetCurMode()) mode->HideBalloonText();
            w->OnMouseHover(c.x, row);
            const tal::test::FakeBalloonHost::Balloon* shown = balloons.Only();
            // Whether a balloon is due depends on x alone: 20, 100 and 200 expect one, 345 and 400
            // do not. The text is compared only for x 100, the one case that gives a text.
            const bool nameColumns = c.x < 330;
            EXPECT_EQ(shown != nullptr, nameColumns);
            if (shown && c.text) EXPECT_EQ(std::string(shown->look.text), c.text);
        }
    });
}

TEST_F(StoreSearchTest, ResultsMatchTheGolden) {
    InGame([&] {
        StoreSearch& search = GetGameState().m_storeSearch;
        Fill(12, true);
        // The long name and the seven-digit price below put into the picture how the columns deal
        // with wide content.
        search.results[0].storeName = "A stall whose name runs far past its column";
        search.results[3].price = 1234567;
        search.counter1 = 3;
        S* w = Open();
        ASSERT_NE(w, nullptr);
        Type(*w, "Lantern", "", "100", "");
        w->selectedRow = 2;
        w->statusText = MsgStr(1102);
        // Results, counter and selection were written directly, so the window is told to refresh
        // before the frame is taken.
        w->SendMsg(nullptr, S::kMsgRefresh, 0);
        Frame(true);
        tal::test::RgbImage crop;
        crop.width = w->width;
        crop.height = w->height;
        // Pixels are copied row by row from the window's place on the screen, so the rest of the
        // frame has no part in the comparison.
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(lastFrame.At(w->x + x, w->y + y));
        EXPECT_TRUE(tal::test::MatchesGolden(crop, "store_search", 2, 60));
    });
}

}  // namespace store_search_test
