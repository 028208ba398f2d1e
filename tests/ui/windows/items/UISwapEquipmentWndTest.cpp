// The swap panel: which slot a point hits, what it shows of the set and of
// the worn items, the refusals of its exchange button, its drops, and the
// equipment window that makes, shows and hides it.
#include "EquipmentWindowsTestSupport.h"
#include "foundation/StringUtils.h"
#include "platform/KeyState.h"
#include "script/ItemTablesState.h"
#include "support/FakeBalloonHost.h"
#include "resource/CResMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "platform/WindowMessages.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/items/equipment/SwapEquipRules.h"
#include "ui/windows/items/equipment/UISwapBitmapButton.h"
#include "ui/windows/items/equipment/UISwapEquipmentWnd.h"

#include <gtest/gtest.h>

namespace swap_panel_test {

using equipment_window_test::ChatNotes;
using equipment_window_test::Gear;
using equipment_window_test::SentMsg;

// Checks the swap panel mostly as an object of its own, made by the fixture without the window
// manager. A test fills the worn slots, the equipment sets and the inventory in the shared game
// state, makes a panel, and calls its draw, mouse or message methods. What the panel asks for is
// read from the messages it sends to a running game mode, and refusals from the chat notes. Drags
// show in the shared drag record. The last test goes the other way and lets the equipment window
// create the panel.
class UISwapEquipmentWndTest : public equipment_window_test::EquipmentWindowFixture {
protected:
    // Makes a new panel and destroys the one before, so a reference from an earlier call is dead
    // after the next. The mode is set before Create, so the panel is built for the right set.
    UISwapEquipmentWnd& Panel(int mode = UISwapEquipmentWnd::kOrdinaryMode) {
        panel = std::make_unique<UISwapEquipmentWnd>();
        panel->mode = mode;
        panel->Create(UISwapEquipmentWnd::kWidth, UISwapEquipmentWnd::kHeight);
        return *panel;
    }
    // Keeps the message numbers in the order sent, so a test can compare kind, count and order at
    // once and look at the arguments separately.
    std::vector<int> Messages(const std::vector<SentMsg>& sent) {
        std::vector<int> numbers;
        for (const SentMsg& m : sent) numbers.push_back(m.msg);
        return numbers;
    }
    // Owns the current panel until the next Panel call or the end of the test.
    std::unique_ptr<UISwapEquipmentWnd> panel;
};

TEST_F(UISwapEquipmentWndTest, PointsHitTheSlotsOfTheGrid) {
    const UISwapEquipmentWnd& p = Panel();
    // Points on both sides of the edges. The left column takes x 6 to 105, and its five rows are
    // 26 high from y 22: 22 to 47 is slot 8, 48 starts slot 0, and 151 is the last line of slot 3.
    // The ammunition slot 15 stands apart between the columns, from y 28 to 52. A shifted edge
    // fails at the pair that straddles it.
    const struct {
        int x, y, slot;
    } cases[] = {
        {10, 21, -1}, {10, 22, 8},  {10, 47, 8},  {10, 48, 0},  {10, 151, 3}, {10, 152, -1}, {5, 30, -1},
        {6, 30, 8},   {105, 30, 8}, {106, 30, -1}, {110, 40, -1}, {120, 40, 15}, {113, 27, -1}, {113, 28, 15},
        {169, 52, 15}, {169, 53, -1}, {170, 22, 9}, {200, 48, 4}, {273, 151, 7}, {274, 30, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(p.SlotAt(c.x, c.y), c.slot) << c.x << ", " << c.y;
}

TEST_F(UISwapEquipmentWndTest, WornItemsFillTheSlotsTheSetLeavesEmpty) {
    CGameState& state = GetGameState();
    // Slot 0 is the bottom headgear and slot 8 the top one. The last number given to Gear is the
    // view the panel is expected to show.
    state.SetEquipSlot(0, Gear(11, 1, 7));
    UISwapEquipmentWnd& p = Panel();
    // The views are worked out while drawing, so each change of the state below is followed by
    // another DrawSlots.
    p.DrawSlots();
    EXPECT_EQ(p.bottomView, 7) << "the worn bottom headgear stands in for the empty slot";
    // 257 is 256 + 1, the top and the bottom place together, so this one item fills both views.
    ItemInfo full = Gear(12, 257, 9);
    state.SetEquipSet5Item(full);
    p.DrawSlots();
    EXPECT_EQ(p.topView, 9);
    EXPECT_EQ(p.bottomView, 9) << "the set's headgear covers the bottom too";

    // A worn headgear over two slots goes once the set holds either of them.
    state.ClearEquipSet5();
    // Takes off the first headgear as well, so the next part starts with nothing worn.
    state.ClearInventoryAndEquip();
    const ItemInfo worn = Gear(13, 257, 4);
    state.SetEquipSlot(8, worn);
    state.SetEquipSlot(0, worn);
    // The set takes just the bottom place. The worn headgear covers both and cannot stay on in
    // part, so the top view must be 0 and not 4.
    state.SetEquipSet5Item(Gear(14, 1, 6));
    p.DrawSlots();
    EXPECT_EQ(p.topView, 0);
    EXPECT_EQ(p.bottomView, 6);

    // The costume panel reads the costume set and the worn costume.
    state.SetCostumeSlot(9, Gear(15, 2048, 3));
    // This destroys the ordinary panel, so p must not be used below.
    UISwapEquipmentWnd& costume = Panel(UISwapEquipmentWnd::kCostumeMode);
    costume.DrawSlots();
    EXPECT_EQ(costume.middleView, 3);
    // The ordinary set still holds a bottom headgear with view 6. A 0 here shows that the costume
    // panel does not read it.
    EXPECT_EQ(costume.bottomView, 0);
}

TEST_F(UISwapEquipmentWndTest, TheExchangeButtonIsRefusedInOrder) {
    const int plain[] = {31, 45, 44, 41, 16, 17};
    // Plain frames stand in for the trade, shop and NPC windows. What matters to the refusal is
    // that a window with that number is open, not what it contains.
    for (int id : plain) UIWindowMgr::RegisterWindowClass(id, [] { return new UIFrameWnd; });
    // Rows with one obstacle fix its message, and the last two fix the order. With a trade, an
    // NPC, a waiting move and the player's state together the trade wins with 3001. With a waiting
    // move and a shop the answer is 2999.
    struct Case {
        const char* what;
        std::vector<int> open;
        bool busy, playerState;
        int refusal;  // 0: the request goes out
    } cases[] = {
        {"nothing in the way", {}, false, false, 0},
        {"a trade", {31}, false, false, 3001},
        {"a stack move waiting", {}, true, false, 2999},
        {"the own shop", {45}, false, false, 3002},
        {"another player's shop", {44}, false, false, 3002},
        {"the shop set-up", {41}, false, false, 3002},
        {"the player's state", {}, false, true, 3000},
        {"an NPC talking", {16}, false, false, 3003},
        {"an NPC menu", {17}, false, false, 3003},
        {"a trade before an NPC", {31, 16}, true, true, 3001},
        {"busy before a shop", {45}, true, false, 2999},
    };
    CPlayer& hero = EnterMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id : c.open) mgr().MakeWindow(id);
        // 0 means that an earlier item request is still waiting for its answer.
        drags.record.requestReady = c.busy ? 0 : 1;
        hero.bodyState = c.playerState ? 1 : 0;
        // The notes are shared, and the refusal check expects exactly one.
        ChatNotes().clear();
        UISwapEquipmentWnd& p = Panel();
        const auto sent = InGameMode([&] { p.SendMsg(nullptr, 6, UISwapEquipmentWnd::kSwapId); });
        if (c.refusal == 0) {
            // The exchange goes out as a single message 304, with no note in the chat.
            EXPECT_EQ(Messages(sent), std::vector<int>{304});
            EXPECT_TRUE(ChatNotes().empty());
        } else {
            // A refusal sends nothing to the mode and leaves one chat line with the reason.
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(ChatNotes().size(), 1u);
            EXPECT_EQ(ChatNotes()[0].text, MsgStr(c.refusal));
            EXPECT_EQ(ChatNotes()[0].colour, 255u);
        }
        // Both calls are needed before the next row: the first takes the window out, the second
        // finishes the removal, so no obstacle is carried over.
        for (int id : c.open) mgr().DeleteWindow(id);
        mgr().DeleteRemovedWindows();
    }
    drags.record.requestReady = 1;
    // The window makers are registered for the whole program. A null maker takes the plain frames
    // out again, so later tests do not get them.
    for (int id : plain) UIWindowMgr::RegisterWindowClass(id, nullptr);
}

TEST_F(UISwapEquipmentWndTest, TheButtonGreysForTenSecondsAfterAnExchange) {
    // The button's four pictures are written for this test, 60 × 20 = 1,200 pixels each, so that
    // it has names to switch between.
    const std::string folder = std::string(tal::test::kUiDiskFolder) + "swap_equipment/";
    for (const char* name : {"btn_change2_normal", "btn_change2_over", "btn_change2_press", "btn_change2_disable"})
        work.Write("data/texture/" + folder + name + ".bmp", tal::test::WriteBmp24(60, 20, std::vector<uint32_t>(1200)));
    // Both caches are emptied after writing, so the lookup goes to the new files and not to an
    // earlier result.
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();
    UISwapEquipmentWnd& p = Panel();
    ASSERT_NE(p.swapButton, nullptr);
    // The time of the last exchange is shared state outside the panel, so the test can set it
    // without sending an exchange.
    tal::ui::LastSwapExchange() = {true, clock.Now()};
    // The waits add up: 0, then 9,999, then 10,000 ms. The button is still grey one millisecond
    // before the end and free at exactly ten seconds.
    const struct {
        uint32_t after;
        bool grey;
    } steps[] = {{0, true}, {9999, true}, {1, false}};
    for (const auto& s : steps) {
        clock.Advance(s.after);
        p.swapButton->OnDraw();
        const std::string& shown = p.swapButton->bitmapNames[0];
        // Compares the file name after the last backslash, so the folder in front of it does not
        // matter.
        EXPECT_EQ(shown.substr(shown.rfind('\\') + 1), s.grey ? "btn_change2_disable.bmp" : "btn_change2_normal.bmp");
        EXPECT_EQ(p.swapButton->captionColour, s.grey ? UISwapBitmapButton::kWaitingColour : UISwapBitmapButton::kCaptionColour);
    }
    // Cleared so that a later test does not find its button grey.
    tal::ui::LastSwapExchange() = {};
}

TEST_F(UISwapEquipmentWndTest, DropsAskForTheRightChange) {
    CGameState& state = GetGameState();
    ItemInfo cap = Gear(21, 256, 5);
    // Marked as not worn. The copies made from it below differ in one property each, so every
    // refused drop has a single cause.
    cap.wearState = 0;
    ItemInfo unknown = cap;
    unknown.index = 22;
    unknown.identified = 0;
    ItemInfo ring = cap;
    ring.index = 23;
    // With no place to wear it, the item counts as not wearable.
    ring.location = 0;
    ItemInfo arrows = Gear(24, 0x8000, 0);
    arrows.type = 10;
    arrows.wearState = 0;
    arrows.count = 200;
    ItemInfo wornCap = Gear(25, 256, 5);
    // Lies in the inventory list but is marked as worn, which alone must be enough to refuse the
    // drop.
    wornCap.wearState = 256;
    state.m_itemLists.inventory = {cap, unknown, ring, arrows, wornCap};
    state.SetEquipSlot(8, Gear(26, 256, 8));
    state.SetCostumeSlot(8, Gear(27, 1024, 9));
    // An accepted inventory item sends 302 with its index and its place, a worn item or costume
    // sends 305, and a refused drop sends neither. Message 18 comes last in every row, so the drop
    // is finished the same way whether or not it was accepted.
    const struct {
        const char* what;
        int kind, index, slot;
        bool trade;
        std::vector<int> messages;
        intptr_t firstA, firstB;
    } cases[] = {
        {"an inventory headgear", 1, 21, 0, false, {302, 18}, 21, 256},
        {"unidentified", 1, 22, 0, false, {18}, 0, 0},
        {"not wearable", 1, 23, 0, false, {18}, 0, 0},
        {"already worn", 1, 25, 0, false, {18}, 0, 0},
        {"ammunition", 1, 24, 0, false, {302, 18}, 24, 0x8000},
        {"a worn item", 2, 26, 8, false, {305, 18}, 0, 0},
        {"a worn costume", 24, 27, 8, false, {305, 18}, 0, 0},
        {"another kind", 6, 21, 0, false, {18}, 0, 0},
        {"no index", 1, 99, 0, false, {18}, 0, 0},
        {"during a trade", 1, 21, 0, true, {18}, 0, 0},
    };
    UIWindowMgr::RegisterWindowClass(31, [] { return new UIFrameWnd; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.trade) mgr().MakeWindow(31);
        UISwapEquipmentWnd& p = Panel();
        UIDragRecord drag;
        drag.sourceKind = c.kind;
        drag.itemIndex = c.index;
        drag.setSlot = c.slot;
        const auto sent = InGameMode([&] { p.DragAndDrop(40, 40, &drag); });
        EXPECT_EQ(Messages(sent), c.messages);
        // Just 302 has its arguments compared. The zeros in the other rows are fillers.
        if (!sent.empty() && sent[0].msg == 302) {
            EXPECT_EQ(sent[0].a, c.firstA);
            EXPECT_EQ(sent[0].b, c.firstB);
        }
        if (c.trade) {
            mgr().DeleteWindow(31);
            mgr().DeleteRemovedWindows();
        }
    }
    UIWindowMgr::RegisterWindowClass(31, nullptr);
}

TEST_F(UISwapEquipmentWndTest, ASetItemIsDraggedOrTakenOut) {
    CGameState& state = GetGameState();
    // Carries the same index as the item in the ordinary set below, so the set's entry has its
    // counterpart in the inventory.
    state.m_itemLists.inventory = {Gear(31, 256, 5)};
    state.SetEquipSet5Item(Gear(31, 256, 5));
    state.SetEquipSet6Item(Gear(32, 2048, 6));
    for (int mode : {UISwapEquipmentWnd::kOrdinaryMode, UISwapEquipmentWnd::kCostumeMode}) {
        SCOPED_TRACE(mode);
        UISwapEquipmentWnd& p = Panel(mode);
        // An x position despite its name: 10 falls in the left column on slot 8, 200 in the right
        // column on slot 9. These are the slots the two sets were given.
        const int row = mode == UISwapEquipmentWnd::kOrdinaryMode ? 10 : 200;
        // Pressing the button fills the drag record with the set, the item and the slot. A drop
        // reads the same fields.
        std::vector<SentMsg> sent = InGameMode([&] { p.OnLBtnDown(row, 30); });
        EXPECT_EQ(drags.record.sourceKind, mode == 2 ? UIDragRecord::kEquipSet6 : UIDragRecord::kEquipSet5);
        EXPECT_EQ(drags.record.itemIndex, mode == 2 ? 32 : 31);
        EXPECT_EQ(drags.record.setSlot, mode == 2 ? 9 : 8);
        sent = InGameMode([&] { p.OnLBtnDblClk(row, 30); });
        // A double click takes the item out with message 303. The first argument is the slot, the
        // second tells the ordinary set (0) from the costume set (1).
        ASSERT_EQ(Messages(sent), std::vector<int>{303});
        EXPECT_EQ(sent[0].a, mode == 2 ? 9 : 8);
        EXPECT_EQ(sent[0].b, mode == 2 ? 1 : 0);
        // The key state is shared, so Ctrl is let go right after the click and before anything is
        // checked.
        tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, true);
        sent = InGameMode([&] { p.OnLBtnDblClk(row, 30); });
        tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, false);
        EXPECT_EQ(Messages(sent), std::vector<int>{305}) << "Ctrl exchanges that one item";
        drags.record.Clear();
        // At y 100 the point is in the fourth row, since (100 - 22) / 26 is 3 whole rows. Neither
        // set has an item there.
        sent = InGameMode([&] { p.OnLBtnDblClk(row, 100); });
        EXPECT_TRUE(sent.empty()) << "an empty slot does nothing";
    }
}

TEST_F(UISwapEquipmentWndTest, ABalloonNamesTheItemBesideItsRow) {
    // Added to the shared item table for this test and erased at its end.
    ItemTables().items[2301].identifiedName = "Heron Plume";
    CGameState& state = GetGameState();
    ItemInfo charmed = Gear(42, 512, 3);
    charmed.optionCount = 2;
    ItemInfo arrows = Gear(43, 0x8000, 0);
    arrows.type = 10;
    arrows.count = 250;
    state.m_itemLists.inventory = {Gear(41, 256, 5), charmed, arrows};
    state.SetEquipSet5Item(Gear(41, 256, 5));
    state.SetEquipSet5Item(charmed);
    // The ammunition is held by its inventory index and not as an item, so the arrows must be in
    // the list above for 43 to lead to them.
    state.m_extraTenSlotSets.set5AmmoIndex = 43;
    tal::test::FakeBalloonHost balloons;
    UISwapEquipmentWnd& p = Panel();
    // Moved away from the corner, so the expected positions show that the panel's own place is
    // added: 106 is 100 + 6, and 203 is 200 + 3.
    p.Move(100, 200);
    // One row for each form of the text: the plain name, the name with its 2 options, and the name
    // with the count of 250.
    const struct {
        int x, y;
        std::string text;
        int bx, by;
    } cases[] = {
        {10, 30, "Heron Plume", 106, 203},
        {200, 35, FormatString(MsgStrChecked(2600, "sd").c_str(), "Heron Plume", 2), 275, 203},
        {120, 40, FormatString(MsgStrChecked(183, "sd").c_str(), "Heron Plume", 250), 220, 203},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The balloon belongs to the mode: it is read while the mode runs.
        tal::test::FakeBalloonHost::Balloon seen;
        size_t up = 0;
        tal::test::RunInGameMode(
            [&] {
                p.OnMouseHover(c.x, c.y);
                up = balloons.shown.size();
                if (balloons.Only()) seen = *balloons.Only();
            },
            [](int, intptr_t, intptr_t) { return 0; });
        // The count was taken inside the mode. Reading the list here would come after the mode has
        // ended.
        ASSERT_EQ(up, 1u);
        EXPECT_EQ(seen.look.text, c.text);
        EXPECT_EQ(seen.x, c.bx);
        EXPECT_EQ(seen.y, c.by);
        // Emptied so that the next case again finds exactly one balloon.
        balloons.shown.clear();
    }
    // Compares how many balloons were made, so one that was made and taken away again would also
    // be noticed.
    const int before = balloons.made;
    tal::test::RunInGameMode([&] { p.OnMouseHover(10, 100); }, [](int, intptr_t, intptr_t) { return 0; });
    EXPECT_EQ(balloons.made, before) << "an empty slot shows nothing";
    ItemTables().items.erase(2301);
}

TEST_F(UISwapEquipmentWndTest, TheEquipmentWindowMakesTheOrdinaryPanelAndItsCloseHidesIt) {
    RegisterEquipWindows();
    auto* equip = dynamic_cast<UIEquipWnd*>(mgr().MakeWindow(UIEquipWnd::kWindowId));
    ASSERT_NE(equip, nullptr);
    // The set button is pressed by message, which makes the panel and opens it in one step.
    equip->SendMsg(equip->setButton, 6, UIEquipWnd::kSetButtonId);
    auto* p = dynamic_cast<UISwapEquipmentWnd*>(equip->setPanel);
    ASSERT_NE(p, nullptr) << "the panel's maker is installed with the family";
    EXPECT_EQ(p->mode, UISwapEquipmentWnd::kOrdinaryMode);
    EXPECT_EQ(p->width, UISwapEquipmentWnd::kWidth);
    EXPECT_EQ(p->height, UISwapEquipmentWnd::kHeight);
    EXPECT_TRUE(equip->setPanelOpen);
    // The open state is kept twice, in the window and in a flag that belongs to the class. Both
    // must change together here and on closing.
    EXPECT_TRUE(UIEquipWnd::SetPanelFlag());
    p->SendMsg(nullptr, 6, UISwapEquipmentWnd::kCloseButtonId);
    EXPECT_FALSE(equip->setPanelOpen);
    EXPECT_FALSE(UIEquipWnd::SetPanelFlag());
    // Closing hides the panel and keeps the object, so the pointer stays the same and p is still
    // valid.
    EXPECT_EQ(equip->setPanel, p) << "the panel lives as long as its window";
}

}  // namespace swap_panel_test
