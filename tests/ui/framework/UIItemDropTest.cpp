// Drops on the equipment window: which request each drop makes of
// the game mode, and when the count window is asked instead. The exchange
// window's own drops are tested with the window.
#include "UITestSupport.h"
#include "gamestate/CGameState.h"
#include "support/RecordingGameMode.h"
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIEquipWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// Only its being open matters to the windows tested here.
constexpr int kDropExchangeWindowId = 31;

// One request as the recorders keep it: the message number and its first two arguments. The
// defaulted equality lets a test compare a whole list in order, so an extra, absent or swapped
// request fails.
struct Sent {
    int msg;
    intptr_t a, b;
    bool operator==(const Sent&) const = default;
};

std::vector<Sent> g_modeMessages;
std::vector<Sent> g_countMessages;
std::vector<int> g_selfMessages;
int g_setItemIndex = 0;

class CountWnd : public UIFrameWnd {
public:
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
        return msg == 38 ? 55 : T::SendMsg(sender, msg, a, b, c, d);
    }
};

// A location of 0 marks an item that can't be worn, and a worn of 0 one that isn't worn now. The
// item id and the count of 1 are fixed, so tests tell items apart by index.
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

class UIItemDropTest : public UITest {
protected:
    // The recording lists are globals that outlive a test, so they are emptied before each one.
    void SetUp() override {
        UITest::SetUp();
        g_modeMessages.clear(), g_countMessages.clear(), g_selfMessages.clear();
        g_setItemIndex = 0;
        UIWindowMgr::RegisterWindowClass(15, [] { return new CountWnd; });
    }
    // The game state and the window class table are shared with other tests, so the item lists,
    // both registered classes and the current mode are put back before the base class tears down.
    void TearDown() override {
        SetGameMode(nullptr);
        UIWindowMgr::RegisterWindowClass(15, nullptr);
        UIWindowMgr::RegisterWindowClass(kDropExchangeWindowId, nullptr);
        CGameState& state = GetGameState();
        state.m_itemLists = {};
        state.m_extraTenSlotSets = {};
        UITest::TearDown();
    }
    // The body runs while the recording mode is the current mode, which
    // records its requests.
    void InMode(std::function<void()> body) {
        tal::test::RunInGameMode(std::move(body), [](int msg, intptr_t a, intptr_t b) {
            // Message 305 carries a pointer to an item, and an address can't stand in an expected
            // list. The item's index is kept aside and the argument zeroed, so the request
            // compares as {305, 0, 0}.
            if (msg == 305) g_setItemIndex = reinterpret_cast<const ItemInfo*>(a)->index, a = 0;
            g_modeMessages.push_back({msg, a, b});
            return msg + 1000;
        });
    }
    // ASSERT_NE returns from this helper only; the caller's body still runs on after a failure.
    void OpenExchange() {
        UIWindowMgr::RegisterWindowClass(kDropExchangeWindowId, [] { return new UIFrameWnd; });
        ASSERT_NE(mgr().MakeWindow(kDropExchangeWindowId), nullptr);
    }
};

// Type 4 must be identified, unworn and have a location to earn message 19 with its index and
// location. Types 10 and 19 send 87 instead, even when unidentified and already worn. In every row
// message 18 comes last, whether or not something was worn.
TEST_F(UIItemDropTest, EquipWindowWearRules) {
    const struct {
        const char* what;
        ItemInfo item;
        std::vector<Sent> sent;
    } cases[] = {
        {"wearable", Item(12, 4, 0x22, 0, true), {{19, 12, 0x22}, {18, 0, 0}}},
        {"unidentified", Item(12, 4, 0x22, 0, false), {{18, 0, 0}}},
        {"already worn", Item(12, 4, 0x22, 0x20, true), {{18, 0, 0}}},
        {"not wearable", Item(12, 4, 0, 0, true), {{18, 0, 0}}},
        {"listed type, unidentified and worn", Item(12, 10, 0x8000, 0x8000, false), {{87, 12, 0x8000}, {18, 0, 0}}},
        {"listed type 19", Item(12, 19, 0x400, 0, true), {{87, 12, 0x400}, {18, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp clears the list once for the whole test, so each row has to start it afresh.
        g_modeMessages.clear();
        GetGameState().m_itemLists.inventory = {c.item};
        InMode([] {
            UIEquipWnd equip;
            UIDragRecord drag = Drag(UIDragRecord::kInventory, 12);
            equip.DragAndDrop(5, 5, &drag);
        });
        EXPECT_EQ(g_modeMessages, c.sent);
    }
}

TEST_F(UIItemDropTest, EquipWindowSetItemsAndOtherSources) {
    // The item's index, 40, differs from the 99 in the drag below. Finding 40 afterwards shows
    // that the item was looked up by set slot 3 and not by the drag's index.
    GetGameState().m_extraTenSlotSets.set6[3] = Item(40, 4, 0x10, 0, false);
    InMode([] {
        UIEquipWnd equip;
        UIDragRecord fromSet = Drag(UIDragRecord::kEquipSet6, 99, 0, 3);
        equip.DragAndDrop(0, 0, &fromSet);
        // Slot 2 of this set was never filled, so the drop makes no 305 and only ends the drag.
        UIDragRecord emptySlot = Drag(UIDragRecord::kEquipSet5, 99, 0, 2);
        equip.DragAndDrop(0, 0, &emptySlot);
        UIDragRecord fromStorage = Drag(7, 12);
        equip.DragAndDrop(0, 0, &fromStorage);
    });
    // Three drops give four messages: 305 and 18 for the filled slot, then a lone 18 for the empty
    // slot and for source kind 7.
    EXPECT_EQ(g_modeMessages, (std::vector<Sent>{{305, 0, 0}, {18, 0, 0}, {18, 0, 0}, {18, 0, 0}}));
    EXPECT_EQ(g_setItemIndex, 40);
}

TEST_F(UIItemDropTest, EquipWindowWhileViewingOrTrading) {
    // This is the item that the wear rules accept as wearable, so a missing message 19 can only
    // come from the viewing flag or the open exchange window.
    GetGameState().m_itemLists.inventory = {Item(12, 4, 0x22, 0, true)};
    InMode([this] {
        UIDragRecord drag = Drag(UIDragRecord::kInventory, 12);
        UIEquipWnd viewer;
        viewer.viewing = 1;
        viewer.DragAndDrop(0, 0, &drag);
        EXPECT_EQ(g_modeMessages, (std::vector<Sent>{{18, 0, 0}})) << "nothing worn, the drag ended";
        OpenExchange();
        UIEquipWnd equip;
        equip.DragAndDrop(0, 0, &drag);
    });
    // The list isn't cleared between the two drops, so it holds one 18 from each window.
    EXPECT_EQ(g_modeMessages, (std::vector<Sent>{{18, 0, 0}, {18, 0, 0}}));
}

}  // namespace
