// The equipment window: where worn items sit and how the figure wears them,
// what a drop, a double click, a press and a title choice ask for, the tabs,
// and the window of another character that only shows.
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "resource/CResMgr.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/FakeBalloonHost.h"
#include "support/ImageWriters.h"
#include "support/MessageTableText.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIListBoxKeyed.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace equip_test {

using tal::test::Rgb;

// Fill colour for the drawing test. It differs from kIconPixel, so a sampled pixel that equals
// kIconPixel must have come from a drawn icon.
constexpr uint32_t kBackdrop = 0x808080;
// Held without alpha. SetUp adds 0xFF000000 when it writes the bitmap, and the drawing test
// compares this value with what Rgb reads back.
constexpr uint32_t kIconPixel = 0x904020;
// Vertical offset that the tests add to row and icon positions. A place written as kTop + 17 is
// therefore y 37 in window coordinates.
constexpr int kTop = 20;

// One message to the game mode with its first two arguments. The defaulted comparison lets a test
// check a whole vector at once, so order and count are tested along with the content.
struct Sent {
    int msg;
    intptr_t a, b;
    bool operator==(const Sent&) const = default;
};

// location is a bit mask of the positions an item may take, and worn is the mask it occupies now,
// 0 when it is not worn. The item id 7300 ties the record to the table entry and icon bitmap that
// SetUp prepares, and identified must be 1 for identifiedResName to be the matching name.
ItemInfo Item(int index, int location, int worn, int look = 0, int count = 1) {
    ItemInfo item;
    item.index = index, item.location = location, item.wearState = worn, item.lookId = look, item.count = count;
    item.identified = 1;
    item.type = 4;
    item.itemId = "7300";
    return item;
}

// slot matters only for drags out of an equipment set. Inventory drags are found by index.
UIDragRecord Drag(int kind, int index, int slot = 0) {
    UIDragRecord drag;
    drag.sourceKind = kind, drag.itemIndex = index, drag.setSlot = slot;
    return drag;
}

// Remembers the drags the window begins; the pointer carries what the test sets.
class FakeDragHost : public tal::ui::DragHost {
public:
    struct Begun {
        int kind, index, count, slot;
        bool operator==(const Begun&) const = default;
    };
    // Hands out a reference to the public record, so a test can change the drag between two hover
    // calls without touching the window.
    UIDragRecord& GetDragRecord() override { return record; }
    // Keeps the item's index rather than the reference, so the entry stays valid after the
    // caller's item is gone.
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        begun.push_back({kind, item.index, count, slot});
    }
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
    std::vector<Begun> begun;
};

class UIEquipWndTest : public tal::test::UIHarnessTest {
protected:
    UIEquipWndTest() : UIHarnessTest(800, 600) {}
    // Files go to disk before the message table is loaded and before the resource and bitmap
    // caches are emptied. Without emptying them, a window could be given something cached by an
    // earlier test. The drag host points at a member of this fixture, which is why TearDown has to
    // take it back.
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before the rest relies on the harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        // One colour over the whole 24 by 24 area, so a test may sample any pixel inside the icon.
        // The drawing test takes the one 12 right and 12 down from the corner.
        std::vector<uint32_t> px(24 * 24, 0xFF000000 | kIconPixel);
        dir.Write(std::string("data/texture/") + tal::test::kUiDiskFolder + "item/lantern_charm.bmp",
                  tal::test::WriteBmp24(24, 24, px));
        ItemTables().items[7300].identifiedResName = "lantern_charm";
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterEquipWindows();
        tal::ui::SetDragHost(&drags);
        UIEquipWnd::SetPanelFlag() = false;
    }
    // The game state, player values, item tables and window manager outlive the test, so whatever
    // a test in this fixture may have filled is put back here. Windows go before the bitmaps and
    // the control kit they were built with, and the base class comes last.
    void TearDown() override {
        tal::ui::SetDragHost(nullptr);
        UIWindowMgr::ResetInstance();
        // Only the trading test registers class 31. Removing it here rather than in the test body
        // also covers a test that stops early.
        UIWindowMgr::RegisterWindowClass(31, nullptr);
        CGameState& state = GetGameState();
        state.m_tenSlotSets = {};
        state.m_itemLists = {};
        state.m_extraTenSlotSets = {};
        state.m_looks.viewed = {};
        state.m_achievements.titles.clear();
        state.m_equipFlags = {};
        state.m_cartLimits = {};
        state.m_identity.ammunitionIndex = 0;
        GetPlayerValues().optionWord = 0;
        ItemTables().items.erase(7300);
        UIEquipWnd::SetPanelFlag() = false;
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // The body runs with a game mode that records what it is asked.
    void InMode(std::function<void()> body) {
        // Appends each message to sent and answers 0. The vector grows over several InMode calls
        // in one test, so tests that loop over cases clear it first.
        tal::test::RunInGameMode(std::move(body), [this](int msg, intptr_t a, intptr_t b) {
            // Message 305 carries a pointer to an item. Its index is read while the call lasts and
            // the pointer is replaced by 0, because an address could not be compared with a fixed
            // expected value.
            if (msg == 305) setItemIndex = reinterpret_cast<const ItemInfo*>(a)->index, a = 0;
            sent.push_back({msg, a, b});
            return 0;
        });
    }
    // Gives null when the manager makes no window or one of another type, so callers assert on the
    // result before using it.
    static UIEquipWnd* Make(int id) {
        return dynamic_cast<UIEquipWnd*>(UIWindowMgr::GetInstance().MakeWindow(id));
    }
    tal::test::TempDir dir{true};
    FakeDragHost drags;
    std::vector<Sent> sent;
    int setItemIndex = 0;
};

// An item that covers several head positions is stored once in each of them, but its look may
// appear only once on the figure. The cases expect it at the highest place it covers: look 77
// stored at 8, 9 and 0 gives top 77 and 0 for middle and lower, while look 12 stored at 9 and 0
// goes to the middle.
TEST_F(UIEquipWndTest, OneItemOverSeveralPositionsWearsOnceOnTheFigure) {
    struct Case {
        const char* what;
        std::map<int, ItemInfo> worn;  // position -> record
        int16_t top, middle, lower;
        int robe;
    };
    // 0x301 is 0x200 + 0x100 + 1, that is bits 9, 8 and 0, which are the positions the record is
    // stored at. The last case has a record with count 0 at position 8, and its look 40 must not
    // show.
    const ItemInfo hood = Item(5, 0x301, 0x301, 77);
    const Case cases[] = {
        {"one record at 8, 9 and 0", {{8, hood}, {9, hood}, {0, hood}}, 77, 0, 0, 0},
        {"three items", {{8, Item(5, 0x100, 0x100, 11)}, {9, Item(6, 0x200, 0x200, 12)}, {0, Item(7, 1, 1, 13)}},
         11, 12, 13, 0},
        {"middle and lower shared", {{9, Item(6, 0x201, 0x201, 12)}, {0, Item(6, 0x201, 0x201, 12)}}, 0, 12, 0, 0},
        {"robe and an empty count", {{2, Item(8, 4, 4, 31)}, {8, Item(9, 0x100, 0x100, 40, 0)}}, 0, 0, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, a position filled by the previous case and not overwritten by this
        // one would still dress the figure.
        GetGameState().m_tenSlotSets = {};
        for (const auto& [slot, item] : c.worn) GetGameState().m_tenSlotSets.equipment[slot] = item;
        UIEquipWnd window;
        window.UpdatePreviewLook();
        EXPECT_EQ(window.looks.top, c.top);
        EXPECT_EQ(window.looks.middle, c.middle);
        EXPECT_EQ(window.looks.bottom, c.lower);
        EXPECT_EQ(window.looks.robe, c.robe);
    }
}

// Icons stand in two columns with left edges at 6 and 251, in rows 26 pixels apart starting at
// kTop + 18. Position 0 is the second row on the left, kTop + 44, and position 6 is two rows below
// that height on the right, kTop + 44 + 52. Each view and tab pair must read its own set of ten,
// so a corner filled in one case is expected empty in another.
TEST_F(UIEquipWndTest, PositionsDrawnOnBothTabsAndForTheViewedCharacter) {
    CGameState& state = GetGameState();
    state.m_tenSlotSets.equipment[0] = Item(5, 1, 1);
    state.m_tenSlotSets.equipment[6] = Item(6, 0x40, 0x40);
    state.m_tenSlotSets.equipment[9] = Item(7, 0x200, 0x200);
    state.m_tenSlotSets.equipment[3] = Item(8, 8, 8, 0, 40);  // a count other than 1: not listed
    state.m_tenSlotSets.viewedEquipment[8] = Item(9, 0x100, 0x100);
    state.m_tenSlotSets.viewedCostume[5] = Item(10, 0x20, 0x20);
    struct Case {
        int view, tab;
        // empty matters as much as icons: it shows that an item from another set, or one with an
        // unsuitable count, has not been drawn.
        std::vector<std::pair<int, int>> icons, empty;  // icon corners
    };
    const Case cases[] = {
        {0, 0, {{6, kTop + 44}, {251, kTop + 44 + 52}, {251, kTop + 18}}, {{6, kTop + 44 + 78}, {6, kTop + 18}}},
        {1, 0, {{6, kTop + 18}}, {{6, kTop + 44}}},
        {1, 1, {{251, kTop + 44 + 26}}, {{6, kTop + 18}}},
        {0, 1, {}, {{6, kTop + 44}, {251, kTop + 44 + 26}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " tab " << c.tab);
        UIEquipWnd window(c.view);
        window.Create(280, 187);
        // Set directly instead of through message 22, so the case depends on the drawing alone.
        window.curTab = c.tab;
        window.ClearDC(kBackdrop);
        window.DrawEquippedItems();
        for (auto [x, y] : c.icons) EXPECT_EQ(Rgb(window, x + 12, y + 12), kIconPixel) << x << "," << y;
        for (auto [x, y] : c.empty) EXPECT_NE(Rgb(window, x + 12, y + 12), kIconPixel) << x << "," << y;
    }
}

// A row is wider than its icon. On the left, x 80 hits the row but not the icon, and 105 is the
// row's last pixel. On the right the name lies left of the icon, so x 170 hits only the row, and x
// 274 hits only the icon. Position 8 covers kTop + 17 to kTop + 42, which is 26 pixels, while the
// lowest row ends at kTop + 145. The middle of the window answers 15, the ammunition.
TEST_F(UIEquipWndTest, HitTestsFindThePositionUnderThePoint) {
    CGameState& state = GetGameState();
    // Each position gets the index 100 + slot, so the returned item shows which position was
    // really read and not just which number was reported.
    for (int slot = 0; slot < 10; ++slot) state.m_tenSlotSets.equipment[slot] = Item(100 + slot, 1 << slot, 1 << slot);
    UIEquipWnd window;
    window.Create(280, 187);
    const struct {
        int x, y, icon, row;
    } cases[] = {
        {10, kTop + 17, 8, 8},      {29, kTop + 42, 8, 8},       {10, kTop + 43, 0, 0},
        {10, kTop + 145, 3, 3},     {10, kTop + 146, -1, -1},    {10, kTop + 16, -1, -1},
        {80, kTop + 70, -1, 1},     {105, kTop + 70, -1, 1},     {106, kTop + 70, -1, -1},
        {251, kTop + 17, 9, 9},     {274, kTop + 100, 6, -1},     {170, kTop + 100, -1, 6},
        {273, kTop + 100, 6, 6},    {5, kTop + 100, -1, -1},     {130, kTop + 60, 15, 15},
    };
    for (const auto& c : cases) {
        // -1 is a real answer meaning no position. Starting from -2 exposes a hit test that leaves
        // the output unwritten.
        int icon = -2, row = -2;
        const ItemInfo byIcon = window.HitTestIcon(c.x, c.y, &icon);
        const ItemInfo byRow = window.HitTestRow(c.x, c.y, &row);
        EXPECT_EQ(icon, c.icon) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        // Position 15 is left out because it is not one of the ten slots and no ammunition is set
        // in this test.
        if (c.row >= 0 && c.row < 10) EXPECT_EQ(byRow.index, 100 + c.row) << c.x << "," << c.y;
        if (c.icon < 0) EXPECT_EQ(byIcon.index, 0) << c.x << "," << c.y;
    }
}

// A drop sends 19 with the item's index and location mask when the item is identified, not worn
// and has a location. Types 10 and 19 send 87 instead, and the type 10 case shows that being
// unidentified or already worn does not hold it back. Message 18 follows in every case, also when
// nothing is worn.
TEST_F(UIEquipWndTest, DropsWearWhatFits) {
    const struct {
        const char* what;
        ItemInfo item;
        std::vector<Sent> sent;
    } cases[] = {
        {"wearable", [] { auto i = Item(12, 0x22, 0); return i; }(), {{19, 12, 0x22}, {18, 0, 0}}},
        {"unidentified", [] { auto i = Item(12, 0x22, 0); i.identified = 0; return i; }(), {{18, 0, 0}}},
        {"already worn", Item(12, 0x22, 0x20), {{18, 0, 0}}},
        {"not wearable", Item(12, 0, 0), {{18, 0, 0}}},
        {"ammunition kind, unidentified and worn",
         [] { auto i = Item(12, 0x8000, 0x8000); i.type = 10, i.identified = 0; return i; }(),
         {{87, 12, 0x8000}, {18, 0, 0}}},
        {"kind 19", [] { auto i = Item(12, 0x400, 0); i.type = 19; return i; }(), {{87, 12, 0x400}, {18, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        // The drag carries only the index 12, so the window has to find the record in the
        // inventory to judge it.
        GetGameState().m_itemLists.inventory = {c.item};
        InMode([] {
            UIEquipWnd equip;
            UIDragRecord drag = Drag(UIDragRecord::kInventory, 12);
            equip.DragAndDrop(5, 5, &drag);
        });
        EXPECT_EQ(sent, c.sent);
    }
}

// The item is the same one that sends 19 in the test above. The one difference is that window 31
// exists, so the missing 19 comes from that check.
TEST_F(UIEquipWndTest, WhileTradingADropOnlyEndsTheDrag) {
    GetGameState().m_itemLists.inventory = {Item(12, 0x22, 0)};
    UIWindowMgr::RegisterWindowClass(31, [] { return new UIFrameWnd; });
    InMode([] {
        ASSERT_NE(UIWindowMgr::GetInstance().MakeWindow(31), nullptr);
        UIEquipWnd equip;
        UIDragRecord drag = Drag(UIDragRecord::kInventory, 12);
        equip.DragAndDrop(5, 5, &drag);
    });
    EXPECT_EQ(sent, (std::vector<Sent>{{18, 0, 0}}));
}

// Three drops give four messages. The filled set slot sends 305 and then 18, while the empty slot
// and the source of kind 7 send 18 alone. The set item is unidentified and still goes out, unlike
// an unidentified inventory item.
TEST_F(UIEquipWndTest, DropsFromTheSetsAndOtherSources) {
    auto setItem = Item(40, 0x10, 0);
    setItem.identified = 0;
    GetGameState().m_extraTenSlotSets.set6[3] = setItem;
    InMode([] {
        UIEquipWnd equip;
        // The drag's index 99 belongs to no item. That setItemIndex ends up as 40 shows that the
        // window reads slot 3 of the set and ignores the index.
        UIDragRecord fromSet = Drag(UIDragRecord::kEquipSet6, 99, 3);
        equip.DragAndDrop(0, 0, &fromSet);
        UIDragRecord emptySlot = Drag(UIDragRecord::kEquipSet5, 99, 2);
        equip.DragAndDrop(0, 0, &emptySlot);
        UIDragRecord fromStorage = Drag(7, 12);
        equip.DragAndDrop(0, 0, &fromStorage);
    });
    EXPECT_EQ(sent, (std::vector<Sent>{{305, 0, 0}, {18, 0, 0}, {18, 0, 0}, {18, 0, 0}}));
    EXPECT_EQ(setItemIndex, 40);
}

// Taking off sends 20 with a position and the tab, and a press begins a drag with source kind,
// index, count and position. The hood reports position 0 whether its row at 0 or at 9 is hit, so
// one item worn in several places is handled the same from each. Only the icon reacts, not the
// name beside it.
TEST_F(UIEquipWndTest, DoubleClickTakesOffAndPressDragsTheWornItem) {
    CGameState& state = GetGameState();
    const ItemInfo hood = Item(5, 0x301, 0x301);
    state.m_tenSlotSets.equipment[8] = state.m_tenSlotSets.equipment[9] = state.m_tenSlotSets.equipment[0] = hood;
    // 0x80000 is bit 19, yet the item is stored at costume position 6. For costumes the bit number
    // and the position differ, and it is the position that message 20 and the drag carry.
    state.m_tenSlotSets.costume[6] = Item(6, 0x80000, 0x80000, 0, 1);
    state.m_itemLists.inventory = {Item(7, 0x8000, 0x8000, 0, 30)};
    // Ammunition is not in the ten slots. This index selects the inventory record, and the window
    // reports it as position 15 with its full count of 30.
    state.m_identity.ammunitionIndex = 7;
    struct Case {
        const char* what;
        int tab, x, y;
        std::vector<Sent> takeOff;
        std::vector<FakeDragHost::Begun> drag;
    };
    const Case cases[] = {
        {"the lower row of a hood worn at 8, 9, 0", 0, 10, kTop + 50, {{20, 0, 0}}, {{2, 5, 1, 0}}},
        {"its top row", 0, 260, kTop + 20, {{20, 0, 0}}, {{2, 5, 1, 0}}},
        {"costume tab, position 6", 1, 260, kTop + 100, {{20, 6, 1}}, {{24, 6, 1, 6}}},
        {"the ammunition in the middle", 0, 130, kTop + 60, {{20, 15, 0}}, {{2, 7, 30, 15}}},
        {"an empty position", 0, 10, kTop + 100, {}, {}},
        {"the name, not the icon", 0, 60, kTop + 50, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        drags.begun.clear();
        InMode([&] {
            UIEquipWnd* window = Make(UIEquipWnd::kWindowId);
            ASSERT_NE(window, nullptr);
            window->SendMsg(nullptr, 22, c.tab);
            // The double click only asks for the item to be taken off and leaves the stored sets
            // alone, so the press that follows at the same point still finds the item and can
            // start a drag.
            window->OnLBtnDblClk(c.x, c.y);
            window->OnLBtnDown(c.x, c.y);
        });
        EXPECT_EQ(sent, c.takeOff);
        EXPECT_EQ(drags.begun, c.drag);
    }
}

// Records the item of message 24.
class DescriptionProbe : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // The argument is a pointer to an item and may be 0, hence the check before it is read.
        // The message is then passed on so that the frame window still handles it.
        if (msg == 24 && a) shownIndexes().push_back(reinterpret_cast<const ItemInfo*>(a)->index);
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    // Shared by all probes, because the window manager makes them through a factory and the test
    // holds no pointer to one. It keeps its content between uses, so a test must clear it first.
    static std::vector<int32_t>& shownIndexes() {
        static std::vector<int32_t> shown;
        return shown;
    }
};

// Three clicks must leave two entries. The own window reads equipment and the other reads
// viewedEquipment, so position 0 gives item 22 in the viewed window and nothing in the own one.
// Unlike a press, a right click also works on the name.
TEST_F(UIEquipWndTest, ARightClickDescribesTheItemOfTheRowInBothWindows) {
    CGameState& state = GetGameState();
    state.m_tenSlotSets.equipment[5] = Item(21, 0x20, 0x20);
    state.m_tenSlotSets.viewedEquipment[0] = Item(22, 1, 1);
    DescriptionProbe::shownIndexes().clear();
    UIWindowMgr::RegisterWindowClass(12, [] { return new DescriptionProbe; });
    UIEquipWnd* own = Make(UIEquipWnd::kWindowId);
    UIEquipWnd* viewed = Make(UIEquipWnd::kViewedWindowId);
    ASSERT_TRUE(own && viewed);
    own->OnRBtnDown(200, kTop + 17 + 26 * 2 + 25);  // the name of position 5, its row's last pixel
    viewed->OnRBtnDown(40, kTop + 17 + 26);         // the name of position 0
    own->OnRBtnDown(40, kTop + 17 + 26);            // nothing worn there
    UIWindowMgr::RegisterWindowClass(12, nullptr);
    EXPECT_EQ(DescriptionProbe::shownIndexes(), (std::vector<int32_t>{21, 22}));
}

// The chat window holds its edit somewhere among its children.
class ChatHolder : public UIFrameWnd {
public:
    // The edit sits two levels down, inside a plain row, so looking only at the direct children of
    // the chat window would miss it.
    void OnCreate(int, int) override {
        auto* row = new UIWindow;
        row->Create(200, 20);
        AddChild(row);
        edit = new UIChatEditCtrl;
        edit->Create(180, 16);
        row->AddChild(edit);
    }
    // Not owned here. The edit is a child of the row and is valid only as long as this window
    // lives.
    UIChatEditCtrl* edit = nullptr;
};

// The focus is on another input with id 478, not on the chat edit, and the tag must still arrive
// in the chat edit. Shift and an identified item are both needed: each of the other two cases
// takes one of them away and expects no item name.
TEST_F(UIEquipWndTest, AShiftPressPutsTheWornItemIntoTheFocusedChatLine) {
    ItemInfo cap = Item(5, 0x100, 0x100);
    cap.SetItemId(7300);
    GetGameState().m_tenSlotSets.equipment[8] = cap;
    ItemTables().items[7300].identifiedName = "Lantern Charm";
    UIWindowMgr::RegisterWindowClass(1, [] { return new ChatHolder; });
    UIWindowMgr::GetInstance().m_chatMode = 1;  // the chat line takes item tags
    struct Case {
        const char* what;
        bool shift, identified;
        bool tagged;
    };
    const Case cases[] = {
        {"shift held", true, true, true},
        {"no shift", false, true, false},
        {"unidentified", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        // Each case needs a chat window with an empty edit, or the name inserted by the first case
        // would still be found in the next ones. DeleteRemovedWindows finishes the removal before
        // a new window is made.
        mgr.DeleteWindow(1);
        mgr.DeleteRemovedWindows();
        auto* chat = dynamic_cast<ChatHolder*>(mgr.MakeWindow(1));
        ASSERT_TRUE(chat && chat->edit);
        auto* whisperLine = new UIEditCtrl;  // a focused input that names the chat line
        whisperLine->Create(100, 20);
        whisperLine->windowId = 478;
        mgr.AddWindow(whisperLine);
        mgr.SetFocus(whisperLine);
        GetGameState().m_tenSlotSets.equipment[8].identified = c.identified ? 1 : 0;
        // The key state is global. It is set just before the press and released right after it, so
        // that it does not reach the next case.
        tal::platform::SetKeyHeld(tal::platform::VK_SHIFT, c.shift);
        UIEquipWnd* window = Make(UIEquipWnd::kWindowId);
        ASSERT_NE(window, nullptr);
        window->OnLBtnDown(10, kTop + 20);
        tal::platform::SetKeyHeld(tal::platform::VK_SHIFT, false);
        EXPECT_EQ(chat->edit->GetText().find("Lantern Charm") != std::string::npos, c.tagged) << chat->edit->GetText();
        // Takes the focus off this case's input before the next case adds its own.
        mgr.SetFocus(nullptr);
    }
    UIWindowMgr::RegisterWindowClass(1, nullptr);
}

// Everything sent here would have an effect in the own window: item 12 is wearable, position 0
// holds an item under the clicked point, and the button ids are valid. The sole message left is
// the 18 that ends the drag, so the silence comes from the kind of view and not from missing
// items.
TEST_F(UIEquipWndTest, TheViewedWindowOnlyShows) {
    CGameState& state = GetGameState();
    state.m_tenSlotSets.viewedEquipment[0] = Item(5, 1, 1);
    state.m_itemLists.inventory = {Item(12, 0x22, 0)};
    InMode([&] {
        UIEquipWnd* viewed = Make(UIEquipWnd::kViewedWindowId);
        ASSERT_NE(viewed, nullptr);
        EXPECT_EQ(viewed->viewKind, UIEquipWnd::kViewedView);
        EXPECT_EQ(viewed->height, UIEquipWnd::kBaseHeight) << "no check-box row";
        EXPECT_EQ(viewed->publishBox, nullptr);
        EXPECT_EQ(viewed->dismountButton, nullptr);
        EXPECT_EQ(viewed->setButton, nullptr);
        EXPECT_EQ(viewed->tabs->GetTabCount(), 2) << "no title tab";
        UIDragRecord drag = Drag(UIDragRecord::kInventory, 12);
        viewed->DragAndDrop(5, 40, &drag);
        viewed->OnLBtnDblClk(10, kTop + 50);
        viewed->OnLBtnDown(10, kTop + 50);
        viewed->SendMsg(nullptr, 6, UIEquipWnd::kPublishId, 1);
        viewed->SendMsg(nullptr, 6, UIEquipWnd::kDismountId);
        // The title tab does not exist in this window, so the request must leave curTab where it
        // was.
        viewed->SendMsg(nullptr, 22, UIEquipWnd::kTitleTab);
        EXPECT_EQ(viewed->curTab, UIEquipWnd::kNormalTab);
        viewed->OnLBtnDblClk(40, 5);
        EXPECT_EQ(viewed->height, UIEquipWnd::kTitleBarHeight) << "its title bar still minimises";
        viewed->OnLBtnDblClk(40, 5);
        EXPECT_EQ(viewed->height, UIEquipWnd::kBaseHeight);
    });
    EXPECT_EQ(sent, (std::vector<Sent>{{18, 0, 0}})) << "the drop only ends the drag";
    EXPECT_TRUE(drags.begun.empty());
}

// Switching tabs goes through message 22 with the tab number. The title list appears only on its
// own tab, and its rows start with 0, the choice that takes the title off, before the titles 31
// and 32. The window is 20 pixels taller than the base height because of its check-box row.
TEST_F(UIEquipWndTest, TabsShowTitlesAndMoveTheSetButton) {
    CGameState& state = GetGameState();
    state.m_achievements.titles = {31, 32};
    InMode([&] {
        UIEquipWnd* window = Make(UIEquipWnd::kWindowId);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->setButton, nullptr);
        EXPECT_EQ(window->height, UIEquipWnd::kBaseHeight + 20);
        EXPECT_EQ(window->tabs->GetTabCount(), 3);
        EXPECT_EQ(window->titleList->shown, 0);

        window->SendMsg(window->tabs, 22, UIEquipWnd::kTitleTab);
        EXPECT_EQ(window->curTab, UIEquipWnd::kTitleTab);
        EXPECT_EQ(window->titleList->shown, 1);
        EXPECT_EQ(window->titleList->rowIds, (std::vector<int32_t>{0, 31, 32}));
        // The button is moved far to the left instead of being destroyed, so the pointer stays
        // good and the costume tab can put it back at its place.
        EXPECT_EQ(window->setButton->x, -1000);
        EXPECT_EQ(window->GetItemAtSlot(0).index, 0) << "the title tab shows no items";

        window->SendMsg(window->tabs, 22, UIEquipWnd::kCostumeTab);
        EXPECT_EQ(window->titleList->shown, 0);
        EXPECT_EQ(window->setButton->x, window->width - window->setButton->width - 15);
        EXPECT_EQ(window->setButton->y, 20 + 147);
        window->OnDraw();
        EXPECT_TRUE(window->dismountButton->disabled) << "costumes keep the cart and mount buttons off";
        window->SendMsg(window->tabs, 22, UIEquipWnd::kNormalTab);
        window->OnDraw();
        EXPECT_FALSE(window->dismountButton->disabled);
        // Tab numbers outside the existing three are ignored, so curTab keeps its last valid
        // value.
        window->SendMsg(nullptr, 22, 7);
        EXPECT_EQ(window->curTab, UIEquipWnd::kNormalTab) << "a tab that does not exist";
    });
}

// Five requests lead to four messages: the check box sends 253 with its new state, and the next
// three send 80 with a number that depends on what is worn or ridden.
TEST_F(UIEquipWndTest, ButtonsAskTheGameMode) {
    InMode([&] {
        UIEquipWnd* window = Make(UIEquipWnd::kWindowId);
        ASSERT_NE(window, nullptr);
        window->SendMsg(window->publishBox, 6, UIEquipWnd::kPublishId, 1);
        // Bits 4 and 22 together give 80 with 5, and bit 26 alone gives 80 with 1. The option word
        // is replaced each time, not added to.
        GetPlayerValues().optionWord = 1 << 4 | 1 << 22;
        window->RequestDismount(1);
        GetPlayerValues().optionWord = 1 << 26;
        window->RequestDismount(1);
        // With a cart value set and only the falcon bit in the option word, the dismount button
        // sends 80 with 6.
        GetGameState().m_cartLimits.value = 2;
        GetPlayerValues().optionWord = 1 << 4;  // a falcon has no menu entry: the cart goes first
        window->SendMsg(nullptr, 6, UIEquipWnd::kDismountId);
        // While vending is open the same button sends nothing, although cart and falcon are
        // unchanged. This is the request with no entry in the expected list.
        GetGameState().m_equipFlags.vendingOpen = 1;
        window->SendMsg(nullptr, 6, UIEquipWnd::kDismountId);
    });
    EXPECT_EQ(sent, (std::vector<Sent>{{253, 1, 0}, {80, 5, 0}, {80, 1, 0}, {80, 6, 0}}));
}

// The balloon is placed from the row and not from the pointer. For position 0 the window
// coordinates are 6 and 26 + 20 - 3 = 43, and with the window moved to 100, 50 the balloon is
// expected at 106, 93. That is 20 pixels above the row's top edge, wherever in the row the pointer
// stands.
TEST_F(UIEquipWndTest, TheBalloonStandsOnTheRowUnderThePointer) {
    CGameState& state = GetGameState();
    state.m_tenSlotSets.equipment[0] = Item(5, 1, 1);
    ItemInfo ring = Item(6, 0x200, 0x200);
    ring.optionCount = 2;
    state.m_tenSlotSets.equipment[9] = ring;
    state.m_itemLists.inventory = {Item(7, 0x8000, 0x8000, 0, 30)};
    state.m_identity.ammunitionIndex = 7;
    ItemTables().items[7300].identifiedName = "Lantern Charm";
    struct Case {
        const char* what;
        int px, py;
        int bx, by;  // window coordinates of the balloon
    };
    const Case cases[] = {
        {"the last pixel of position 0's row", 50, kTop + 17 + 26 + 25, 6, 26 + kTop - 3},
        {"position 9's name", 200, kTop + 17, 175, kTop - 3},
        {"the ammunition", 130, kTop + 50, 280 / 2 - 20, 26 + kTop - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each case, so Only sees just the balloon made by this case.
        tal::test::FakeBalloonHost balloons;
        InMode([&] {
            UIEquipWnd window;
            window.Create(280, 187);
            window.Move(100, 50);
            window.OnMouseHover(c.px, c.py);
            // Read while the mode lives: its end takes the balloon down.
            ASSERT_NE(balloons.Only(), nullptr);
            EXPECT_EQ(balloons.Only()->x, 100 + c.bx);
            EXPECT_EQ(balloons.Only()->y, 50 + c.by);
        });
    }
    tal::test::FakeBalloonHost balloons;
    InMode([] {
        UIEquipWnd window;
        window.Create(280, 187);
        window.OnMouseHover(50, kTop + 17 + 26 * 3);  // position 2: nothing worn
    });
    EXPECT_EQ(balloons.made, 0);
}

// 0x1C00 is bits 10, 11 and 12, the costume counterparts of the three head positions, and it must
// light up 0, 8 and 9. Unused entries are -1. The highlight has to go as soon as the pointer
// leaves, here at x 300 in a window 280 wide.
TEST_F(UIEquipWndTest, HoverOverAnInventoryDragHighlightsItsPositions) {
    CGameState& state = GetGameState();
    state.m_itemLists.inventory = {Item(12, 0x1C00, 0)};
    drags.record = Drag(UIDragRecord::kInventory, 12);
    UIEquipWnd window;
    window.Create(280, 187);
    window.OnMouseHover(100, 100);
    EXPECT_EQ(window.highlights, (std::array<int32_t, 3>{0, 8, 9}));
    window.OnMouseHover(300, 100);
    EXPECT_EQ(window.highlights, (std::array<int32_t, 3>{-1, -1, -1})) << "outside the window";
    drags.record = Drag(UIDragRecord::kEquipSet5, 12);
    window.OnMouseHover(100, 100);
    EXPECT_EQ(window.highlights, (std::array<int32_t, 3>{-1, -1, -1})) << "only inventory drags";
}

// The title choice goes out from the window itself.
TEST_F(UIEquipWndTest, TitleDoubleClickSendsTheChoice) {
    // This test needs a real connection, because the choice is sent as a packet and does not pass
    // through the game mode that InMode records.
    tal::test::TestServer server;
    ASSERT_TRUE(server.Start());
    // The packet id sequence is a singleton. It is made anew before connecting and destroyed at
    // the end, so no state is carried in from or out to other tests.
    CPacketIdSequence::DestroyInstance();
    CPacketIdSequence::CreateInstance();
    CTalConnection& connection = CTalConnection::GetInstance();
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    UIEquipWnd* window = Make(UIEquipWnd::kWindowId);
    ASSERT_NE(window, nullptr);
    window->SendMsg(window->titleList, 6, UIEquipWnd::kTitleListId, 32);
    window->SendMsg(window->titleList, 6, UIEquipWnd::kTitleListId, 0);
    // Sending is not finished when SendMsg returns. The connection has to be polled until the
    // server has both packets or the wait gives up.
    EXPECT_TRUE(server.DriveUntil([&] { return server.ReceivedCount() >= 2; }, [&] { connection.Poll(); }));
    const std::vector<tal::test::TestServer::Bytes> got = server.Received();
    // The shared connection is closed and emptied before the size is asserted, so a failure there
    // does not leave it connected for later tests.
    connection.Disconnect();
    connection.ClearBuffers();
    server.Stop();
    CPacketIdSequence::DestroyInstance();
    ASSERT_EQ(got.size(), 2u);
    // Six bytes: the id 0x0A2E with its low byte first, then the title number as four bytes, also
    // low byte first.
    EXPECT_EQ(got[0], (tal::test::TestServer::Bytes{0x2E, 0x0A, 32, 0, 0, 0}));
    EXPECT_EQ(got[1], (tal::test::TestServer::Bytes{0x2E, 0x0A, 0, 0, 0, 0})) << "0 takes the title off";
}

// The button toggles. The first press raises the height to 20 + 325 = 345 and sets the static
// flag, and the press on the second window brings the height back to the base plus 20.
TEST_F(UIEquipWndTest, SetButtonGrowsTheWindowAndTheFlagReopensIt) {
    InMode([&] {
        UIEquipWnd* window = Make(UIEquipWnd::kWindowId);
        ASSERT_NE(window, nullptr);
        window->SendMsg(window->setButton, 6, UIEquipWnd::kSetButtonId);
        EXPECT_EQ(window->height, 20 + 325);
        EXPECT_TRUE(window->setPanelOpen);
        EXPECT_TRUE(UIEquipWnd::SetPanelFlag());
        // The first window has to go before Make is called again, as the point is that a newly
        // built window learns of the open panel from the flag alone.
        UIWindowMgr::GetInstance().DeleteWindow(UIEquipWnd::kWindowId);
        UIEquipWnd* again = Make(UIEquipWnd::kWindowId);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->setPanelOpen) << "the flag opens the panel of a new window";
        EXPECT_EQ(again->height, 20 + 325);
        again->SendMsg(nullptr, 6, UIEquipWnd::kSetButtonId);
        EXPECT_EQ(again->height, 20 + UIEquipWnd::kBaseHeight);
    });
}

// Each case sets cart and option word before Create, which is when the window chooses tips and
// places. A falcon alone gives tip 441, but together with a cart the dismount tip becomes 3636, so
// the combination is a case of its own.
TEST_F(UIEquipWndTest, CartAndMountChooseTheButtonsTipsAndPlaces) {
    struct Case {
        const char* what;
        uint32_t cart;
        int32_t option;
        int dismountTip, cartTip;  // message numbers, 0 for no text
        bool dismountShown, cartShown;
    };
    const Case cases[] = {
        {"neither", 0, 0, 0, 0, false, false},
        {"a cart", 2, 0, 223, 237, true, true},
        {"a falcon", 0, 1 << 4, 441, 0, true, false},
        {"a cart and a falcon", 2, 1 << 4, 3636, 237, true, true},
        {"a further mount", 0, 1 << 24, 1463, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetGameState().m_cartLimits.value = c.cart;
        GetPlayerValues().optionWord = c.option;
        UIEquipWnd window;
        window.Create(280, 187);
        EXPECT_EQ(window.dismountButton->toolTip, c.dismountTip ? MsgStr(c.dismountTip) : std::string());
        EXPECT_EQ(window.cartItemsButton->toolTip, c.cartTip ? MsgStr(c.cartTip) : std::string());
        // A button that is not wanted is moved 230 pixels down. At 357 or 337 it lies below this
        // window, which is 187 high, and can be neither seen nor hit.
        EXPECT_EQ(window.dismountButton->y, c.dismountShown ? 127 : 127 + 230);
        EXPECT_EQ(window.cartItemsButton->y, c.cartShown ? 107 : 107 + 230);
        EXPECT_EQ(UIEquipWnd::HasNoCartOrMount(), !c.dismountShown);
    }
}

// Message 34 hands the window its saved record. A record height of 17 with a full height of 187
// stands for a minimised window, which stays at 17 unless the set panel flag forces it open to
// 345. While restoring, the record's height is set to the window's height plus 20 for an open
// window: 187 becomes 207 and 345 becomes 365.
TEST_F(UIEquipWndTest, TheSavedLayoutKeepsAMinimisedWindowMinimised) {
    struct Case {
        const char* what;
        int recordHeight, fullHeight;
        bool panelFlag;
        int height, recordAfter;
    };
    const Case cases[] = {
        {"left open", 187, 187, false, 187, 207},
        {"left minimised", 17, 187, false, 17, 17},
        {"minimised, but the set panel stays open", 17, 187, true, 20 + 325, 20 + 325 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIEquipWnd::SetPanelFlag() = c.panelFlag;
        // The window holds on to this record after message 34, since StoreInfo takes no argument
        // and still writes here. The record is declared before the window so that it outlives it.
        UIWndInfo record;
        record.x = 30, record.y = 40, record.width = 280, record.height = c.recordHeight;
        record.extra[0] = c.fullHeight;
        UIEquipWnd window;
        window.Create(280, 167);
        window.SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record));
        EXPECT_EQ(window.height, c.height);
        EXPECT_EQ(record.height, c.recordAfter);
        EXPECT_EQ(window.x, 30);
        EXPECT_EQ(window.y, 40);
        window.StoreInfo();
        EXPECT_EQ(record.height, c.height) << "what the window stores is its own height";
    }
}

// The three windows stand directly on top of each other: the anchor ends at y 50, the equipment
// window starts there, and the last begins at 50 plus its height. When the middle one changes
// height, the one below must follow by the same amount in both directions.
TEST_F(UIEquipWndTest, MinimisingPullsUpTheWindowSnappedBelow) {
    CSnapMgr& snap = CSnapMgr::GetInstance();
    auto* anchor = new UIFrameWnd;
    anchor->Create(280, 50);
    anchor->Move(100, 0);
    UIWindowMgr::GetInstance().AddWindow(anchor);
    UIEquipWnd* equip = Make(UIEquipWnd::kWindowId);
    ASSERT_NE(equip, nullptr);
    equip->Move(100, 50);
    auto* below = new UIFrameWnd;
    below->Create(280, 60);
    below->Move(100, 50 + equip->height);
    UIWindowMgr::GetInstance().AddWindow(below);
    // Making and moving the windows may have left links of its own. Clearing first means that the
    // links tested are the ones made from the present positions.
    snap.Clear();  // linked where they stand now
    snap.SetAnchor(anchor);
    snap.AddMember(equip);
    snap.AddMember(below);
    equip->OnLBtnDblClk(50, 5);
    EXPECT_EQ(equip->height, UIEquipWnd::kTitleBarHeight);
    EXPECT_EQ(below->y, 50 + UIEquipWnd::kTitleBarHeight);
    equip->OnLBtnDblClk(50, 5);
    EXPECT_EQ(equip->height, UIEquipWnd::kBaseHeight + 20);
    EXPECT_EQ(below->y, 50 + equip->height);
    // The snap manager is a singleton and holds these windows. They are destroyed in TearDown, so
    // their links must be gone before that.
    snap.Clear();
}

}  // namespace equip_test
