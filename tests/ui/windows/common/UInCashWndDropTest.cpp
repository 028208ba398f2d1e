// Drops on the cash shop's two panes: which request each drop makes of the
// game mode, and when the count window is asked instead.
#include "ui/framework/UITestSupport.h"
#include "gamestate/CGameState.h"
#include "support/RecordingGameMode.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/windows/common/UInCashWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace cash_drop_test {

// Only its being open matters to the windows tested here.
constexpr int kDropExchangeWindowId = 31;

// Defaulted equality lets whole vectors be compared at once, so the checks below cover the order
// and the number of messages as well as their values.
struct Sent {
    int msg;
    intptr_t a, b;
    bool operator==(const Sent&) const = default;
};

// These records live at file scope because the manager builds the count window through a
// captureless factory, which cannot hand it a pointer to the fixture. SetUp empties them before
// each test.
std::vector<Sent> g_modeMessages;
std::vector<Sent> g_countMessages;
std::vector<int> g_selfMessages;
int g_setItemIndex = 0;

class CountWnd : public UIFrameWnd {
public:
    // The answer 77 marks the path: a Drop that returns 77 has passed on what the count window
    // said.
    int SendMsg(UIWindow*, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t = 0, intptr_t = 0) override {
        g_countMessages.push_back({msg, a, b});
        return 77;
    }
};

template <class T>
class SelfRecording : public T {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        g_selfMessages.push_back(msg);
        // Message 38 is recorded and answered with 55 without reaching T, so a drop can be seen
        // asking its own window without that window acting on it. Other messages go on to the real
        // class.
        return msg == 38 ? 55 : T::SendMsg(sender, msg, a, b, c, d);
    }
};

ItemInfo Item(int index, int type, int location, int worn, bool identified) {
    ItemInfo item;
    item.index = index, item.type = type, item.location = location, item.wearState = worn;
    item.identified = identified ? 1 : 0;
    item.count = 1;
    item.itemId = "9001";
    return item;
}

UIDragRecord Drag(int kind, int index = 0, int amount = 0, int slot = 0, std::string name = {}) {
    UIDragRecord drag;
    drag.sourceKind = kind, drag.itemIndex = index, drag.amountFlag = amount, drag.setSlot = slot;
    drag.itemName = std::move(name);
    return drag;
}

class UInCashWndDropTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        g_modeMessages.clear(), g_countMessages.clear(), g_selfMessages.clear();
        g_setItemIndex = 0;
        // With this factory in place, a drop that opens window 15 gets the recording CountWnd.
        // TearDown takes it out again, since the registration is shared by the whole process.
        UIWindowMgr::RegisterWindowClass(15, [] { return new CountWnd; });
    }
    void TearDown() override {
        SetGameMode(nullptr);
        UIWindowMgr::RegisterWindowClass(15, nullptr);
        UIWindowMgr::RegisterWindowClass(kDropExchangeWindowId, nullptr);
        // The purchase list filled by a test sits in the global game state and would otherwise be
        // there for the next one.
        GetGameState().m_itemLists = {};
        UITest::TearDown();
    }
    // The body runs while the recording mode is the current mode, which
    // records its requests.
    void InMode(std::function<void()> body) {
        tal::test::RunInGameMode(std::move(body), [](int msg, intptr_t a, intptr_t b) {
            // For message 305 the first argument is a pointer to an item. Its index is copied out
            // while the item is alive, and the pointer is zeroed so that the record can be
            // compared with fixed numbers.
            if (msg == 305) g_setItemIndex = reinterpret_cast<const ItemInfo*>(a)->index, a = 0;
            g_modeMessages.push_back({msg, a, b});
            // The reply names the request: message 18 comes back as 1018, which the drops below
            // check as their result.
            return msg + 1000;
        });
    }
    void OpenExchange() {
        UIWindowMgr::RegisterWindowClass(kDropExchangeWindowId, [] { return new UIFrameWnd; });
        ASSERT_NE(mgr().MakeWindow(kDropExchangeWindowId), nullptr);
    }
};

TEST_F(UInCashWndDropTest, CashWindowPanes) {
    ItemInfo goods = Item(3, 0, 0, 0, true);
    goods.itemId = "Dewcap";
    goods.count = 4;
    ItemInfo single = Item(4, 0, 0, 0, true);
    single.itemId = "Emberleaf";
    GetGameState().m_itemLists.purchase = {goods, single};
    InMode([] {
        SelfRecording<UInCashWnd> cash;
        // The panes meet between x 444 and 445. The same drag of kind 6 goes to the game mode at
        // 444 and to the count window at 445, and the reverse holds for the cart row "Dewcap"
        // further down.
        EXPECT_EQ(cash.Drop(444, 9, Drag(6)), 1018);
        EXPECT_EQ(cash.Drop(445, 9, Drag(6)), 77);
        EXPECT_EQ(cash.Drop(100, 9, Drag(4, 0, 0, 0, "Dewcap")), 77);
        // "Emberleaf" has a count of 1 in the purchase list, so there is no amount to ask for: the
        // window sends itself message 38 and returns the 55 from SelfRecording.
        EXPECT_EQ(cash.Drop(444, 9, Drag(4, 0, 0, 0, "Emberleaf")), 55);
        EXPECT_EQ(cash.Drop(445, 9, Drag(4, 0, 0, 0, "Dewcap")), 1018);
        EXPECT_EQ(cash.Drop(10, 9, Drag(UIDragRecord::kInventory, 3)), 1018);
    });
    // The last number is 0 for the goods item dropped at 445 and 4 for "Dewcap", which is that
    // entry's count in the purchase list.
    EXPECT_EQ(g_countMessages, (std::vector<Sent>{{13, 19, 0}, {13, 20, 4}}));
    EXPECT_EQ(g_selfMessages, std::vector<int>{38});
    // The three requests come from the first, fifth and sixth drops, the ones that returned 1018.
    EXPECT_EQ(g_modeMessages, (std::vector<Sent>{{18, 0, 0}, {18, 0, 0}, {18, 0, 0}}));
}

TEST_F(UInCashWndDropTest, CashWindowWhileTrading) {
    InMode([this] {
        OpenExchange();
        SelfRecording<UInCashWnd> cash;
        cash.Drop(445, 9, Drag(6));
    });
    // The same drop at 445 asked the count window in the test above. With the exchange window open
    // it makes the mode request 18 instead.
    EXPECT_TRUE(g_countMessages.empty());
    EXPECT_EQ(g_modeMessages, (std::vector<Sent>{{18, 0, 0}}));
}

}  // namespace cash_drop_test
