// The windows that take a stack by drop or by Alt + right click ask the game
// mode first whether the dragged item is held back; when it is, they send
// nothing (the game mode has already cancelled the drag and told the player).
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "support/RecordingGameMode.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <functional>
#include <vector>

namespace held_back_drag_item_test {

// A drag host whose answer the test picks through holdBack. It counts the questions too, so a
// window that never asks is told apart from one that asks and goes on.
class HoldingHost : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int kind, const ItemInfo& item, int count, int) override {
        // Wipes the whole record, requestReady included, so anything beyond the four fields set
        // here has to be set after this call.
        record.Clear();
        record.sourceKind = kind, record.itemIndex = item.index, record.count = count;
        record.itemName = item.itemId;
    }
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    bool CheckDraggedSpecialItem() override {
        ++checks;
        return holdBack;
    }
    UIDragRecord record;
    bool holdBack = false;
    int checks = 0;
};

ItemInfo Stack(int index, int count) {
    ItemInfo item;
    item.Clear();
    item.index = index, item.count = count, item.identified = 1, item.type = 0;
    item.SetItemId(7801);
    return item;
}

class HeldBackDragItemTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterItemFamilyWindows();
        tal::ui::SetDragHost(&host);
        GetGameState().m_itemLists = {};
    }
    void TearDown() override {
        // Lets go of Alt even when a test stopped while it was held down. The windows are then
        // reset while the drag host is still in place.
        tal::platform::ReleaseAllKeys();
        UIWindowMgr::ResetInstance();
        tal::ui::SetDragHost(nullptr);
        GetGameState().m_itemLists = {};
        UITest::TearDown();
    }
    // The game-mode messages the step sends.
    static std::vector<int> Sent(const std::function<void()>& step) {
        std::vector<int> sent;
        tal::test::RunInGameMode(step, [&](int msg, intptr_t, intptr_t) {
            sent.push_back(msg);
            return 0;
        });
        return sent;
    }
    // A one-item drag from the inventory, ready for its request.
    void DragOne() {
        host.BeginDragItem(UIDragRecord::kInventory, Stack(4, 1), 1, -1);
        // Must follow BeginDragItem, which clears the record and would take this mark away again.
        host.record.requestReady = 1;
    }

    HoldingHost host;
};

TEST_F(HeldBackDragItemTest, EveryTakingWindowAsksFirstAndSendsNothingForTheHeldItem) {
    CGameState& state = GetGameState();
    state.AddInventoryItem(Stack(4, 1), false);
    struct Case {
        const char* name;
        int window;
        std::vector<int> sentWhenFree;
    };
    // The messages expected when the item is free. Each drop sends its request and then 18; the
    // Alt + right click has no drag to end, so it sends 55 alone.
    const Case cases[] = {
        {"a drop on the storage window", 33, {55, 18}},
        {"a drop on a storage category window", 146, {55, 18}},
        {"a drop on the cart", 40, {76, 18}},
        {"Alt + right click in the inventory with the storage open", 8, {55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool held : {false, true}) {
            // Both rounds of a case start with new windows, so nothing done in the free round can
            // affect the held one.
            UIWindowMgr::ResetInstance();
            mgr().SetScreenSize(800, 600);
            // The storage is open in every case, as the Alt + right click needs it for a target.
            // In the first case the next call asks for the same id again.
            mgr().MakeWindow(33);
            auto* window = dynamic_cast<UIItemBaseWnd*>(mgr().MakeWindow(c.window));
            ASSERT_NE(window, nullptr);
            host.holdBack = held;
            host.checks = 0;
            const std::vector<int> sent = Sent([&] {
                if (c.window == 8) {
                    // No drag is under way in this case, so the record is emptied and only marked
                    // as ready.
                    host.record.Clear();
                    host.record.requestReady = 1;
                    tal::platform::SetKeyHeld(tal::platform::VK_MENU, true);
                    // Five pixels inside the first cell, where the only stack in the bag lies.
                    window->OnRBtnDown(UIItemBaseWnd::CellX(0) + 5, UIItemBaseWnd::CellY(0) + 5);
                    tal::platform::ReleaseAllKeys();
                } else {
                    DragOne();
                    window->DragAndDrop(UIItemBaseWnd::CellX(0) + 5, UIItemBaseWnd::CellY(0) + 5, &host.record);
                }
            });
            // The window has to ask exactly once in both rounds, also when the item turns out to
            // be free.
            EXPECT_EQ(host.checks, 1) << "held " << held;
            EXPECT_EQ(sent, held ? std::vector<int>{} : c.sentWhenFree) << "held " << held;
        }
    }
}

}  // namespace held_back_drag_item_test
