// Item changes arrive a packet at a time. Each open item window only marks
// its list; the frame's process pass fills it once, however many came, and
// what is drawn afterwards is the whole list.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include <functional>
#include <string>
#include <vector>

namespace item_change_burst_test {

// Game-state window messages reach the open windows, as in the game mode.
class WindowHost : public tal::GameStateHost {
public:
    // A message for a window that is not open is dropped, so a state change needs no particular
    // window to exist.
    void SendWindowMsg(int windowId, int message) override {
        if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(windowId)) window->SendMsg(nullptr, message);
    }
    void RefreshItemWindows() override { UIWindowMgr::GetInstance().RefreshItemWindows(); }
};

ItemInfo Stack(int index, int count) {
    ItemInfo item;
    item.Clear();
    item.index = index, item.count = count, item.identified = 1, item.type = 0;
    // The ids run from 7700 to 7706 only, so a hundred stacks share seven of them; index 8, for
    // example, gets 7701. What sets the entries apart is the index, and the counts below rely on
    // that.
    item.SetItemId(7700 + index % 7);
    return item;
}

class ItemChangeBurstTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterItemFamilyWindows();
        // The host is in place before a test changes anything, since the state reaches the windows
        // through it. The item lists are global and start out empty for each test.
        tal::SetGameStateHost(&host);
        GetGameState().m_itemLists = {};
    }
    void TearDown() override {
        // Windows are closed while the host is still set. The host pointer is then cleared,
        // because it refers to a member of this fixture.
        UIWindowMgr::ResetInstance();
        tal::SetGameStateHost(nullptr);
        GetGameState().m_itemLists = {};
        UITest::TearDown();
    }
    // The result is null when the id yields no item window, so tests check it before reading its
    // counters.
    static UIItemBaseWnd* Open(int id) { return dynamic_cast<UIItemBaseWnd*>(mgr().MakeWindow(id)); }

    WindowHost host;
};

TEST_F(ItemChangeBurstTest, ABurstOfChangesFillsEachOpenWindowOnceInTheFrame) {
    CGameState& state = GetGameState();
    struct Case {
        const char* name;
        std::vector<int> windows;            // every one must be filled once
        std::function<void(int n)> change;   // the n-th packet's change
        std::function<int()> listed;         // the list's size in the state
    };
    // The order of the cases matters. The state is kept between them, and the removals take out
    // exactly what the case before put in: indexes 1 to 100 for storage, 300 to 399 for the cart.
    const Case cases[] = {
        {"100 storage adds (storage, a category and the search window)",
         {33, 146, 153},
         [&](int n) { state.AddStorageItem(Stack(1 + n, 2), true); },
         [&] { return state.GetStorageCount(); }},
        {"storage removals", {33, 146}, [&](int n) { state.RemoveStorageCount(Stack(1 + n, 2)); },
         [&] { return state.GetStorageCount(); }},
        {"a cart list of 100 entries", {40}, [&](int n) { state.AddCartItem(Stack(300 + n, 1)); },
         [&] { return state.GetCartCount(); }},
        {"cart removals", {40}, [&](int n) { state.RemoveCartCount(Stack(300 + n, 1)); },
         [&] { return state.GetCartCount(); }},
        {"100 inventory changes", {8}, [&](int n) { state.AddInventoryItem(Stack(500 + n, 1), true); },
         [&] { return state.GetInventoryCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UIItemBaseWnd*> open;
        for (int id : c.windows) open.push_back(Open(id));
        // The test links the category and search windows into the storage window itself.
        if (auto* storage = dynamic_cast<UIItemStoreWnd*>(mgr().GetWindow(33))) {
            storage->subWindows[0] = mgr().GetWindow(146);
            storage->searchWindow = mgr().GetWindow(153);
        }
        // Opening a window may leave a fill waiting, so one pass settles that before the counts
        // are noted.
        mgr().ProcessWindows();
        std::vector<uint32_t> before;
        for (UIItemBaseWnd* window : open) {
            ASSERT_NE(window, nullptr);
            before.push_back(window->rebuildCount);
        }

        // No process pass runs within this loop, so a fill during the burst would show up as a
        // raised count right after it.
        for (int n = 0; n < 100; ++n) c.change(n);
        for (size_t i = 0; i < open.size(); ++i)
            EXPECT_EQ(open[i]->rebuildCount, before[i]) << "window " << c.windows[i] << " waits for the frame";
        mgr().ProcessWindows();
        for (size_t i = 0; i < open.size(); ++i) {
            // Exactly one more is demanded: a count left as it was would mean a stale list, and a
            // higher one repeated work.
            EXPECT_EQ(open[i]->rebuildCount, before[i] + 1) << "window " << c.windows[i];
            EXPECT_FALSE(open[i]->rebuildPending);
        }
        // The comparison is with the state's own count, so it holds for the additions, which list
        // 100 entries, and for the removals, which list none.
        EXPECT_EQ(static_cast<int>(open.front()->items.size()), c.listed()) << "the first window lists it all";
        mgr().ProcessWindows();
        EXPECT_EQ(open.front()->rebuildCount, before.front() + 1) << "a quiet frame fills nothing";
    }
}

TEST_F(ItemChangeBurstTest, AWindowPointedAtOrDrawnBeforeTheFrameFillsItsListFirst) {
    CGameState& state = GetGameState();
    // The two rounds fill separate lists, storage for window 33 and the cart for 40, so each ends
    // with three entries of its own.
    for (int id : {33, 40}) {
        SCOPED_TRACE(id);
        UIItemBaseWnd* window = Open(id);
        ASSERT_NE(window, nullptr);
        if (auto* storage = dynamic_cast<UIItemStoreWnd*>(window)) storage->ready = true;
        mgr().ProcessWindows();
        for (int n = 0; n < 3; ++n) {
            if (id == 33)
                state.AddStorageItem(Stack(40 + n, 1), true);
            else
                state.AddCartItem(Stack(40 + n, 1));
        }
        // This proves the list is still waiting to be filled; without it the check after the hover
        // could pass for no reason.
        ASSERT_TRUE(window->rebuildPending);
        // No process pass has run since the changes, so the hover itself must do the fill.
        // Otherwise the pointer would be matched against the old, empty list.
        window->OnMouseHover(0, 0);
        EXPECT_FALSE(window->rebuildPending);
        EXPECT_EQ(window->items.size(), 3u);
    }
}

}  // namespace item_change_burst_test
