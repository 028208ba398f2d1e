// The shop set-up window: the price rules, what OK asks and refuses before
// it sends the open request, the drops from the stock with their caps, the
// price check between rows, a row taken out, the chat summaries of an
// opened shop and a backup put back into the rows.
#include "app/CModeMgr.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CReplayMgr.h"
#include "support/ReplayRecording.h"
#include "script/MsgStr.h"
#include "support/FixtureItemTables.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/inventory/UIEditCtrlWheel.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"
#include "ui/windows/items/vending/VendingPrices.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shop_make_test {

using tal::vending::BuyingRow;

// ReadDigits drops the commas and allows trailing spaces, reads an empty text as 0, and gives no
// value for a letter, a sign or a gap between digits.
TEST(VendingPricesTest, PriceTextsTaxAndTheFlorinLimit) {
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } texts[] = {{"1,000,000,000", 1000000000}, {"250", 250}, {"", 0},     {"12a", std::nullopt},
                 {"-5", std::nullopt},          {"7  ", 7},   {"1 2", std::nullopt}};
    for (const auto& t : texts) EXPECT_EQ(tal::vending::ReadDigits(t.text), t.value) << t.text;

    // The tax is 5 percent, rounded down, and starts only above 10,000,000: that price itself pays
    // 0, while 10,000,001 pays 500,000.
    const struct {
        int64_t price, tax;
    } taxes[] = {{10000000, 0}, {10000001, 500000}, {1000000000, 50000000}, {20000000, 1000000}, {999, 0}};
    for (const auto& t : taxes) EXPECT_EQ(tal::vending::VendingTax(t.price), t.tax) << t.price;

    // The limit covers price and tax for each piece wanted: 2 x 20,000,000 is 40,000,000, plus 2 x
    // 1,000,000 tax makes 42,000,000. At 10,000,000 a piece no tax is due, so the next case stays
    // at a plain 20,000,000.
    const BuyingRow twoAt20M[] = {{"20,000,000", "2"}};
    EXPECT_EQ(tal::vending::BuyingFlorinLimit(twoAt20M, 1), 42000000);
    const BuyingRow twoAt10M[] = {{"10000000", "2"}, {"x", "9"}};
    EXPECT_EQ(tal::vending::BuyingFlorinLimit(twoAt10M, 2), 20000000) << "a row that is not digits counts nothing";
    // 99,990,000 x 5 rows x 9,999 is far beyond the 32-bit limit: refused, never wrapped.
    const BuyingRow dear[] = {{"99990000", "9999"}, {"99990000", "9999"}};
    // One such row already comes to 999,800,010,000 before tax, so the result has to be an empty
    // optional rather than a number.
    EXPECT_EQ(tal::vending::BuyingFlorinLimit(dear, 2), std::nullopt);
    EXPECT_EQ(tal::vending::WithSeparators(1234567), "1,234,567");
    EXPECT_EQ(tal::vending::WithSeparators(999), "999");
}

// The game state's window notices, delivered as the game mode delivers them.
class WindowNotices : public tal::GameStateHost {
public:
    int GetServiceType() override { return service; }
    // The tests run as service 0 unless they change this. The value lives in the fixture's member,
    // so each test starts from 0 again.
    int service = 0;
    void SendWindowMsg(int id, int msg) override {
        // A notice for a window that is not open is dropped, so tests may change the game state
        // before or after the window's life.
        if (UIWindow* w = UIWindowMgr::GetInstance().GetWindow(id)) w->SendMsg(nullptr, msg);
    }
    // This is the way a removed row reaches the set-up window: RemoveShopMakeCount on the game
    // state ends in message 23 with the row as its argument.
    void SendWindowMsgWithArg(int id, int msg, int arg) override {
        if (UIWindow* w = UIWindowMgr::GetInstance().GetWindow(id)) w->SendMsg(nullptr, msg, arg);
    }
};

// The chat window: the lines it is given.
std::vector<std::string> g_chat;
class ChatLines : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // The text arrives as a pointer in the first argument and is copied, because the tests
        // read the lines long after the call. Other messages are ignored.
        if (msg == 37) g_chat.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// The drags as the game mode keeps them.
class FakeDrags : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    // The record is filled directly, with no mouse involved. Nothing in this fake clears it
    // afterwards, so sending the drop message again repeats the same drop.
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        record.sourceKind = kind;
        record.itemIndex = item.index;
        record.count = count;
        record.setSlot = slot;
    }
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
};

// What the window asks of the game mode: message and arguments, the title read out.
struct ModeCall {
    int msg;
    // An owned copy, since the window that supplied the text may be gone when the test compares
    // it. The defaulted comparison then goes by content, not by address.
    std::string title;
    intptr_t b, c;
    bool operator==(const ModeCall&) const = default;
};

// The index names one stack and the item id its kind, so several stacks with different indices may
// share an id, as the row removal tests need.
ItemInfo Stock(int32_t index, int32_t itemId, int32_t count) {
    ItemInfo item;
    item.index = index;
    item.SetItemId(itemId);
    item.count = count;
    item.identified = 1;
    return item;
}

class ShopMakeTest : public UITest {
protected:
    // The order matters: each table file is written before it is loaded, and the chat class is
    // registered before window 1 is made. The slot counts are set here so that they stand before a
    // test opens a set-up window.
    void SetUp() override {
        UITest::SetUp();
        // Ids left out of this map show up in the tests as "M" and the number, such as "M604". An
        // expected box in that form therefore checks which message was chosen, not its wording.
        const std::map<int, std::string> texts = {
            {1705, "At most %d of one item."}, {1725, "No price for %s."},  {1726, "%s costs too much."},
            {1727, "No count for %s."},        {1728, "Too many %s."},      {1729, "Already listed."},
            {1732, "%s  :  %s Florin x %s"},   {3683, "Not enough Florin."}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        // The tests look for the fourth argument as the shown name, and the 2 in Reedcutter's
        // entry comes back as "[2]" in the sale summary.
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(5120, 'Blade', 'b', 'Reedcutter', 'b', 2, 0) "
                  "AddItem(4701, 'Card', 'c', 'Heron Card', 'c', 0, 0) "
                  "AddItem(7301, 'Moss', 'm', 'Mirefern Tonic', 'm', 0, 0) "
                  "function main() return true, 'good' end");
        tal::test::LoadFixtureItemTables();
        RegisterVendingSetupWindows();
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatLines; });
        mgr().MakeWindow(1);
        g_chat.clear();
        tal::SetGameStateHost(&notices);
        tal::ui::SetDragHost(&drags);
        CGameState& state = GetGameState();
        // Five vending rows and three buying rows. The middle row test fills all five, so a
        // smaller number here would break it.
        state.m_shopFlags.VendingSlotCount() = 5;
        state.m_shopFlags.BuyingStoreSlotCount() = 3;
    }
    // Both hosts are members of the fixture while the pointers to them are global, so the pointers
    // are cleared before the members die. The game state and the store backup also outlive the
    // test, and whatever stays in them would show up as rows or prices in the next one.
    void TearDown() override {
        tal::ui::SetDragHost(nullptr);
        tal::SetGameStateHost(nullptr);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        CGameState& state = GetGameState();
        state.ClearShopMakeList();
        state.ClearMirrorList();
        state.m_shopFlags.vendingPriceCheck = 0;
        state.m_identity = IdentityState{};
        CMCStoreInfoBackup::GetInstance().ClearItems();
        CMCStoreInfoBackup::GetInstance().title.clear();
        tal::test::ForgetItemTables();
        UITest::TearDown();
    }

    // Runs body as a game mode whose frames answer each question box in turn
    // (no once the answers run out) and whose requests are logged.
    void RunAsGameMode(std::function<void()> body) {
        class Mode : public CMode {
        public:
            explicit Mode(ShopMakeTest& t, std::function<void()> b) : test_(t), body_(std::move(b)) {}
            int Run() override {
                // Only the address of this int is used, to make the game mode pointer non-null.
                // There is no CGameMode behind it, so code reached from body must not read members
                // through that pointer.
                static int standIn = 0;
                SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
                // A failed ASSERT inside body returns from that lambda alone. The pointer is still
                // reset and the loop still quits, and the test then carries on after
                // RunAsGameMode.
                body_();
                SetGameMode(nullptr);
                // Without this the manager would have no reason to stop after the mode returns,
                // and the factory can hand out body only once because it moves it away.
                GetModeMgr().Quit();
                return 0;
            }
            // This runs while a modal box waits inside body. It notes the text first and then sets
            // the result that lets the box close. Each update takes one answer, even if the modal
            // is not a message box and leaves no entry in boxes.
            void OnUpdate() override {
                if (auto* box = dynamic_cast<UIMessageBox*>(UIWindowMgr::GetInstance().GetModal()))
                    test_.boxes.push_back(box->Text());
                // 172 is yes and 173 is no. A test that queues nothing therefore refuses whatever
                // it is asked.
                int answer = 173;
                if (!test_.answers.empty()) {
                    answer = test_.answers.front();
                    test_.answers.pop_front();
                }
                UIWindowMgr::GetInstance().SetModalResult(answer);
            }
            int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
                // Only for these four messages is the first argument taken as a pointer to a
                // title. For others it may be a plain number, and reading it as text would follow
                // a meaningless address; it is left out of the log instead.
                const bool titled = msg == 82 || msg == 271 || msg == 296 || msg == 298;
                test_.calls.push_back({msg, titled && a ? reinterpret_cast<const char*>(a) : "", b, c});
                return 0;
            }

        private:
            ShopMakeTest& test_;
            std::function<void()> body_;
        };
        // A fresh manager before the run keeps out a quit or a factory from an earlier one. The
        // reset afterwards matters as well, because the factory holds references to body and the
        // fixture that must not outlive this call.
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new Mode(*this, std::move(body)); });
        GetModeMgr().Run(0, "frost_fild01");
        GetModeMgr() = CModeMgr();
    }
    UIMerchantShopMakeWnd* Open(int id) { return dynamic_cast<UIMerchantShopMakeWnd*>(mgr().MakeWindow(id)); }
    // Puts the item straight into the set-up list and tells the window to read it again. It goes
    // round the drop message 38, so the stock is not reduced and the checks made on a drop do not
    // run.
    static void Place(UIMerchantShopMakeWnd* w, const ItemInfo& item, bool buying) {
        GetGameState().AddShopMakeItem(item, buying, 0);
        w->SendMsg(nullptr, 23);
    }
    static std::vector<std::string> Chat() { return g_chat; }

    tal::test::TempDir dir{true};
    WindowNotices notices;
    FakeDrags drags;
    // Taken from the front, one for each update. Neither this nor the two logs below are cleared
    // by RunAsGameMode, so a test that runs several cases resets them itself.
    std::deque<int> answers;
    std::vector<std::string> boxes;
    std::vector<ModeCall> calls;
};

TEST_F(ShopMakeTest, VendingOkAsksAboutZeroAndOverCapPricesBeforeItOpens) {
    // The cap of 1,000,000,000 is itself allowed without a question, and one more Florin asks.
    // Zero and too dear are questions that yes can pass, while a text that is no number is refused
    // whatever the answer.
    const struct {
        const char* price;
        std::deque<int> answers;
        std::vector<std::string> asked;
        bool sent;
    } cases[] = {
        {"0", {172}, {"M604"}, true},
        {"0", {173}, {"M604"}, false},
        {"1,000,000,000", {}, {}, true},
        {"1000000001", {173}, {"M2467"}, false},
        {"1000000001", {172}, {"M2467"}, true},
        {"12a", {}, {"M602"}, false},
        // An emptied price is none at all.
        {"", {172}, {"M604"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        answers = c.answers;
        boxes.clear();
        calls.clear();
        RunAsGameMode([&] {
            UIMerchantShopMakeWnd* w = Open(41);
            ASSERT_NE(w, nullptr);
            Place(w, Stock(6, 5120, 1), false);
            w->titleEdit->SetText("Fenwick's forge");
            w->priceEdits[0]->disabled = 0;
            w->priceEdits[0]->SetText(c.price);
            w->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOkId);
        });
        EXPECT_EQ(boxes, c.asked);
        const std::vector<ModeCall> sent = {{82, "Fenwick's forge", 1, 0}};
        EXPECT_EQ(calls, c.sent ? sent : std::vector<ModeCall>{});
        // Deleting takes two steps, and the second one clears out the removed window so that the
        // next case opens a new one. Clearing the list keeps the next case at one row instead of
        // two.
        mgr().DeleteWindow(41);
        mgr().DeleteRemovedWindows();
        GetGameState().ClearShopMakeList();
    }
}

// One service takes an emptied price for no number, as a typed letter is.
TEST_F(ShopMakeTest, AnEmptiedPriceIsNoNumberForTheServiceThatSaysSo) {
    // The queued yes shows that this is a refusal and not a question: with service 0 the same
    // empty price and the same answer do open the shop.
    notices.service = 2;
    answers = {172};
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(41);
        ASSERT_NE(w, nullptr);
        Place(w, Stock(6, 5120, 1), false);
        w->titleEdit->SetText("Fenwick's forge");
        w->priceEdits[0]->disabled = 0;
        w->priceEdits[0]->SetText("");
        w->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOkId);
    });
    EXPECT_EQ(boxes, (std::vector<std::string>{"M602"}));
    EXPECT_TRUE(calls.empty());
}

// While a replay is recorded, the shop's title goes into it with the opening.
TEST_F(ShopMakeTest, TheTitleIsRecordedWithTheOpening) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    ASSERT_TRUE(tal::test::StartRecording(replay, "shop.trf", nullptr));
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(41);
        ASSERT_NE(w, nullptr);
        Place(w, Stock(6, 5120, 1), false);
        w->titleEdit->SetText("Fenwick's forge");
        w->priceEdits[0]->disabled = 0;
        w->priceEdits[0]->SetText("150");
        w->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOkId);
    });
    // The recording has to be ended before the same file is played back below.
    tal::test::StopRecording(replay);
    std::vector<std::string> titles;
    for (const tal::test::TimedPacket& p : tal::test::PlayAll(replay, clock, "shop.trf", 1.0f, 50)) {
        const tal::test::Bytes& r = p.packet;
        // The size is tested first, so the bytes after it are never read from a shorter packet.
        // Both numbers are stored low byte first: 0x08AE arrives as AE and then 08.
        if (r.size() < 114 || (r[0] | r[1] << 8) != 0x08AE || (r[2] | r[3] << 8) != 907) continue;
        EXPECT_EQ(r[6] | r[7] << 8, 41) << "the set-up window's record";
        titles.emplace_back(reinterpret_cast<const char*>(&r[14]));
    }
    // The replay manager is shared by the whole program, so playback is ended and its file closed
    // before later tests use it.
    replay.SetState(CReplayMgr::kIdle);
    replay.CloseFile();
    EXPECT_EQ(titles, (std::vector<std::string>{"Fenwick's forge"}));
    EXPECT_EQ(calls, (std::vector<ModeCall>{{82, "Fenwick's forge", 1, 0}}));
}

// The first OK finds neither rows nor title and gets M2494, the second has a row but no title and
// gets M225. So the list is checked before the title, and each fault brings one box only.
TEST_F(ShopMakeTest, AnEmptyTitleOrAnEmptyListIsRefused) {
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(41);
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOkId);
        Place(w, Stock(6, 5120, 1), false);
        w->priceEdits[0]->SetText("100");
        w->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOkId);
    });
    EXPECT_EQ(boxes, (std::vector<std::string>{"M2494", "M225"}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShopMakeTest, BuyingStoreOkChecksPriceCountAndTheFlorinLimit) {
    // Prices go up to 99,990,000 inclusive. The count is checked together with the 10 pieces
    // already carried: 9,989 + 10 is 9,999 and passes, 9,990 + 10 is 10,000 and does not. Two
    // pieces at 20,000,000 need 42,000,000 with tax, so 41,999,999 falls one short. That last
    // refusal is a chat line, not a box.
    const struct {
        const char* price;
        const char* count;
        int32_t florin;
        std::vector<std::string> asked;
        std::string chat;
        bool sent;
    } cases[] = {
        {"99990000", "1", 200000000, {}, "", true},
        {"99990001", "1", 200000000, {"Mirefern Tonic costs too much."}, "", false},
        {"0", "1", 200000000, {"No price for Mirefern Tonic."}, "", false},
        {"100", "9989", 2000000, {}, "", true},  // 10 carried
        {"100", "9990", 2000000, {"Too many Mirefern Tonic."}, "", false},
        {"100", "0", 2000000, {"No count for Mirefern Tonic."}, "", false},
        {"20000000", "2", 41999999, {}, "Not enough Florin.", false},
        {"20000000", "2", 42000000, {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " x " + c.count);
        boxes.clear();
        calls.clear();
        GetGameState().m_identity.money = c.florin;
        g_chat.clear();
        std::string limit;
        RunAsGameMode([&] {
            UIMerchantShopMakeWnd* w = Open(174);
            ASSERT_NE(w, nullptr);
            Place(w, Stock(3, 7301, 10), true);
            w->titleEdit->SetText("Wanted: moss");
            w->priceEdits[0]->SetText(c.price);
            w->countEdits[0]->SetText(c.count);
            // The limit field is worked out here from the typed price and count, so this must come
            // after both are set and before the field is read.
            w->OnProcess();
            limit = w->florinLimitEdit->GetText();
            w->SendMsg(nullptr, 6, UIMerchantShopMakeWnd::kOkId);
        });
        EXPECT_EQ(boxes, c.asked);
        const std::vector<std::string> chat = Chat();
        EXPECT_EQ(chat.empty() ? "" : chat.back(), c.chat);
        if (c.sent) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].msg, 271);
            EXPECT_EQ(calls[0].title, "Wanted: moss");
            // The request carries the same amount as the field shows. The comparison is with plain
            // digits, so the field is expected to have no commas.
            EXPECT_EQ(std::to_string(calls[0].c), limit);
        } else {
            EXPECT_TRUE(calls.empty());
        }
        mgr().DeleteWindow(174);
        mgr().DeleteRemovedWindows();
        GetGameState().ClearShopMakeList();
    }
}

TEST_F(ShopMakeTest, DropsFromTheStockMergeUpToTheStackCapAndBuyingRefusesTwins) {
    CGameState& state = GetGameState();
    state.AddMirrorItem(Stock(8, 7301, 29000), 0, 0);
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(41);
        ASSERT_NE(w, nullptr);
        // These 2,000 are added without taking them from the stock, which still holds 29,000. The
        // drop then has room for only 28,000 before the list reaches 30,000, and 1,000 stay
        // behind.
        state.AddShopMakeItem(Stock(8, 7301, 2000), false, 0);
        w->SendMsg(nullptr, 23);
        drags.BeginDragItem(UIMerchantShopMakeWnd::kVendingStockDrag, Stock(8, 7301, 29000), 29000, 0);
        w->SendMsg(nullptr, 38);
    });
    EXPECT_EQ(state.GetShopMakeCountByIndex(8), 30000);
    EXPECT_EQ(state.GetMirrorCountByIndex(8), 1000);
    EXPECT_EQ(Chat().back(), "At most 30000 of one item.");
    EXPECT_EQ(calls.back().msg, 18) << "the drag ends";
    // The second half uses the other window, so the first window and both lists are emptied to
    // keep the counts apart.
    mgr().DeleteWindow(41);
    mgr().DeleteRemovedWindows();
    state.ClearShopMakeList();
    state.ClearMirrorList();

    state.AddMirrorItem(Stock(3, 7301, 10), 1, 0);
    state.AddMirrorItem(Stock(4, 5120, 1), 1, 0);
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(174);
        ASSERT_NE(w, nullptr);
        drags.BeginDragItem(UIMerchantShopMakeWnd::kBuyingStockDrag, Stock(3, 7301, 10), 10, 0);
        w->SendMsg(nullptr, 38);
        // The first drop took the stack from the stock. It is put back so that the second drop has
        // something to move and is refused for the row already listed, not for a missing item.
        state.AddMirrorItem(Stock(3, 7301, 10), 1, 0);
        w->SendMsg(nullptr, 38);
        EXPECT_EQ(w->items.size(), 1u);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{"Already listed."});
    EXPECT_EQ(state.GetShopMakeCount(), 1);
}

TEST_F(ShopMakeTest, ThePriceCheckAsksWhenTheFocusLeavesADearRow) {
    // With this flag the price is checked when a row is left, not just on OK. TearDown sets it
    // back to 0.
    GetGameState().m_shopFlags.vendingPriceCheck = 1;
    for (const int answer : {173, 172}) {
        answers = {answer};
        boxes.clear();
        bool moved = false;
        std::string text;
        RunAsGameMode([&] {
            UIMerchantShopMakeWnd* w = Open(41);
            ASSERT_NE(w, nullptr);
            Place(w, Stock(6, 5120, 1), false);
            Place(w, Stock(7, 7301, 1), false);
            // Marks row 0 as the one being edited, so that the commit below deals with its text.
            w->focusedRow = 0;
            w->priceEdits[0]->SetText("1,500,000,000");
            moved = w->CommitPriceEdit(1);
            text = w->priceEdits[0]->GetText();
        });
        EXPECT_EQ(boxes, std::vector<std::string>{"M2467"});
        // Yes lets the focus go on and lowers 1,500,000,000 to the cap, written with commas. No
        // keeps the focus where it is and sets the price to 0.
        EXPECT_EQ(moved, answer == 172);
        EXPECT_EQ(text, answer == 172 ? "1,000,000,000" : "0");
        mgr().DeleteWindow(41);
        mgr().DeleteRemovedWindows();
        GetGameState().ClearShopMakeList();
    }
}

// The wheel over a row's field scrolls the set-up list as over the rest of
// the window: every row field hands it on.
TEST_F(ShopMakeTest, TheRowFieldsHandTheWheelToTheList) {
    RunAsGameMode([&] {
        for (const int id : {UIMerchantShopMakeWnd::kVendingWindowId, UIMerchantShopMakeWnd::kBuyingWindowId}) {
            UIMerchantShopMakeWnd* w = Open(id);
            ASSERT_NE(w, nullptr) << id;
            // A window need not have every field, so null entries are skipped. Without the check
            // that some were found, the loop over them would pass on an empty list.
            std::vector<UIEditCtrl*> fields;
            for (UIEditCtrl* edit : w->priceEdits)
                if (edit) fields.push_back(edit);
            for (UIEditCtrl* edit : w->countEdits)
                if (edit) fields.push_back(edit);
            if (w->florinLimitEdit) fields.push_back(w->florinLimitEdit);
            ASSERT_FALSE(fields.empty()) << id;
            // Only the type of each field is tested here; no wheel message is sent.
            for (UIEditCtrl* edit : fields) EXPECT_NE(dynamic_cast<UIEditCtrlWheel*>(edit), nullptr) << id;
            mgr().DeleteWindow(id);
            mgr().DeleteRemovedWindows();
        }
    });
}

TEST_F(ShopMakeTest, TakingOutAMiddleRowMovesTheLaterPricesUp) {
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(41);
        ASSERT_NE(w, nullptr);
        const char* prices[] = {"10", "20", "30", "40", "50"};
        for (int r = 0; r < 5; ++r) {
            Place(w, Stock(10 + r, 7301, 1), false);
            w->priceEdits[r]->disabled = 0;
            w->priceEdits[r]->SetText(prices[r]);
        }
        // The list tells the window which row went (message 23 with row + 1).
        GetGameState().RemoveShopMakeCount(Stock(12, 7301, 1), false);
        std::vector<std::string> shown;
        for (int r = 0; r < 5; ++r) shown.push_back(w->priceEdits[r]->GetText());
        // Index 12 sits in row 2 with price 30. The 40 and 50 move up one row each, and the last
        // row, now without an item, goes back to "0" and is disabled.
        EXPECT_EQ(shown, (std::vector<std::string>{"10", "20", "40", "50", "0"}));
        EXPECT_EQ(w->priceEdits[4]->disabled, 1);
        EXPECT_EQ(w->priceEdits[3]->disabled, 0);
        EXPECT_EQ(w->items.size(), 4u);
    });
}

// The first row gone, the keys go to the title, moved prices or not.
TEST_F(ShopMakeTest, TakingOutTheFirstRowFocusesTheTitle) {
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(41);
        ASSERT_NE(w, nullptr);
        for (int r = 0; r < 3; ++r) {
            Place(w, Stock(10 + r, 7301, 1), false);
            w->priceEdits[r]->disabled = 0;
            w->priceEdits[r]->SetText("25");
        }
        GetGameState().RemoveShopMakeCount(Stock(10, 7301, 1), false);
        EXPECT_EQ(mgr().GetFocus(), w->titleEdit);
        // With index 10 gone, 11 and 12 sit in rows 0 and 1. Index 12 therefore leaves from row 1,
        // and the focus is expected on the price of row 0.
        GetGameState().RemoveShopMakeCount(Stock(12, 7301, 1), false);
        EXPECT_EQ(mgr().GetFocus(), w->priceEdits[0]) << "a later row: the row that now holds the moved text";
    });
}

TEST_F(ShopMakeTest, SummariesListTheRowsAsTheyStand) {
    CGameState& state = GetGameState();
    state.m_identity.money = 5000;
    ItemInfo carded = Stock(6, 5120, 1);
    carded.refine = 7;
    carded.cards[0] = 4701;
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* sale = Open(41);
        ASSERT_NE(sale, nullptr);
        sale->PrintSaleList();
        EXPECT_EQ(Chat().size(), 3u) << "an empty list: head, florin and foot";
        Place(sale, carded, false);
        sale->priceEdits[0]->SetText("1,000,000,000");
        // Drops the lines of the empty summary, so that the indices below count from the head of
        // the second one.
        g_chat.clear();
        sale->PrintSaleList();
    });
    const std::vector<std::string> sold = Chat();
    ASSERT_EQ(sold.size(), 5u);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // line begins with the refine mark.
    EXPECT_EQ(sold[1].rfind("    +7 ", 0), 0u) << sold[1];
    EXPECT_NE(sold[1].find("Reedcutter"), std::string::npos);
    EXPECT_NE(sold[1].find("[2]  :  1,000,000,000  Florin"), std::string::npos) << sold[1];
    // 5 percent of 1,000,000,000.
    EXPECT_EQ(sold[2], "Commission : 1 EA = 50,000,000 Florin");
    EXPECT_EQ(sold[3], "                                          Current Florin : 5,000");
    mgr().DeleteWindow(41);
    mgr().DeleteRemovedWindows();
    state.ClearShopMakeList();
    g_chat.clear();

    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* buy = Open(174);
        ASSERT_NE(buy, nullptr);
        Place(buy, Stock(3, 7301, 4), true);
        buy->priceEdits[0]->SetText("10000000");
        // More than a row may ask for: the summary is expected to show 9,999. The 4 pieces already
        // carried are not taken off here, and the price of 10,000,000 is still free of commission.
        buy->countEdits[0]->SetText("12000");
        buy->PrintBuyList();
    });
    EXPECT_EQ(Chat(), (std::vector<std::string>{
                          "======================  BUY LIST  ======================",
                          "Mirefern Tonic  :  10,000,000 Florin x 9,999",
                          "Commission : 1 EA = 0 Florin",
                          "                                          Current Florin : 5,000",
                          "============================ ============================",
                      }));
}

TEST_F(ShopMakeTest, ABackupFillsTheRowsFromWhatTheStockStillHolds) {
    CGameState& state = GetGameState();
    state.AddMirrorItem(Stock(6, 5120, 1), 0, 0);
    state.AddMirrorItem(Stock(8, 7301, 40), 0, 0);
    CMCStoreInfoBackup& backup = CMCStoreInfoBackup::GetInstance();
    RunAsGameMode([&] {
        UIMerchantShopMakeWnd* w = Open(41);
        ASSERT_NE(w, nullptr);
        w->AddBackupButton();
        backup.title = "Back again";
        // The backup's index 0 matches no stack in the stock, so the item has to be found by its
        // id, which leads to index 8. It asks for 55 but only 40 are there, so 40 are moved.
        ItemInfo moss = Stock(0, 7301, 55);
        moss.price = 1200;
        // No stack has this id, so the entry gets no row and row 1 stays disabled.
        ItemInfo gone = Stock(0, 9999, 1);
        gone.price = 5;
        backup.items = {moss, gone};
        w->ApplyStoreBackup();
        EXPECT_EQ(w->titleEdit->GetText(), "Back again");
        EXPECT_EQ(w->priceEdits[0]->GetText(), "1,200");
        EXPECT_EQ(w->priceEdits[0]->disabled, 0);
        EXPECT_EQ(w->priceEdits[1]->disabled, 1);
        EXPECT_EQ(w->items.size(), 1u);
    });
    EXPECT_EQ(state.GetShopMakeCountByIndex(8), 40) << "no more than the stock holds";
    EXPECT_EQ(state.GetMirrorCountByIndex(8), 0);
    // Applying the backup uses it up, so its entries cannot be put in a second time.
    EXPECT_TRUE(backup.items.empty());
}

TEST_F(ShopMakeTest, AReplayedStateOpensTheStockBesideIt) {
    struct Case {
        std::vector<uint8_t> payload;
        bool opens;
    };
    UIMerchantShopMakeWnd* w = Open(174);
    ASSERT_NE(w, nullptr);
    const std::vector<uint8_t> own = w->GetStateData();
    // As long as the window's own state, 12 bytes, so its refusal comes from the content and not
    // from the size.
    const std::vector<uint8_t> vending = {0x34, 0x53, 0, 0, 0, 0, 0x35, 0x53, 0, 0, 0, 0};
    std::vector<uint8_t> cut(own.begin(), own.end() - 3);
    const std::vector<uint8_t> longFirst = {0x66, 0x53, 9, 0, 0, 0, 0x67, 0x53};
    const Case cases[] = {{own, true}, {vending, false}, {cut, false}, {longFirst, false}, {{}, false}};
    // Pins the exact bytes, because the cut case is made from them and the other payloads are
    // meant to differ from them.
    ASSERT_EQ(own, (std::vector<uint8_t>{0x66, 0x53, 0, 0, 0, 0, 0x67, 0x53, 0, 0, 0, 0}));
    for (const Case& c : cases) {
        // Closes the stock window that an accepted payload opened, since otherwise it would still
        // be there and make the refused cases look accepted.
        mgr().DeleteWindow(UIMerchantShopMakeWnd::kBuyingStockWindow);
        mgr().DeleteRemovedWindows();
        w->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(c.payload.data()), static_cast<intptr_t>(c.payload.size()));
        EXPECT_EQ(mgr().GetWindow(UIMerchantShopMakeWnd::kBuyingStockWindow) != nullptr, c.opens) << c.payload.size();
    }
}

}  // namespace shop_make_test
