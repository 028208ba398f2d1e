// The equipment preview: the look it takes from the player and what it
// wears, what a previewed headgear or garment puts on and takes off, its
// eight directions, its place, and the window made away from any map.
#include "EquipmentWindowsTestSupport.h"
#include "actor/CCharacterRender.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIItemCollectionWnd.h"
#include "ui/windows/items/equipment/UIPreviewEquipWnd.h"

#include <gtest/gtest.h>

namespace preview_equip_test {

using equipment_window_test::Gear;
using Headgear = UIPreviewEquipWnd::Headgear;

// Each test decides for itself whether to enter a map before calling Make, since the window gets
// its renderer and buttons only when it is made on a map.
class UIPreviewEquipWndTest : public equipment_window_test::EquipmentWindowFixture {
protected:
    UIPreviewEquipWnd* Make() { return dynamic_cast<UIPreviewEquipWnd*>(mgr().MakeWindow(UIPreviewEquipWnd::kWindowId)); }
    // A window keeps the record it was given and writes its place back into it
    // when the manager closes it in TearDown, so the record outlives the test.
    UIWndInfo savedPlace;
};

// Two headgears are equal when both the view and the covered locations agree. Comparing the view
// alone would miss a piece that looks right but blocks the wrong locations.
bool operator==(const Headgear& l, const Headgear& r) { return l.view == r.view && l.mask == r.mask; }

TEST_F(UIPreviewEquipWndTest, AwayFromAMapOnlyTheTitleAndCloseAnswer) {
    UIPreviewEquipWnd* w = Make();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->HasRenderer());
    EXPECT_EQ(w->rotateLeft, nullptr);
    EXPECT_EQ(w->resetButton, nullptr);
    // The second argument of Gear is the location the item is worn at and the third is its view,
    // so this is a top headgear with view 5.
    const ItemInfo cap = Gear(1, 256, 5);
    for (int control : {UIPreviewEquipWnd::kRotateLeftId, UIPreviewEquipWnd::kRotateRightId, UIPreviewEquipWnd::kResetId})
        w->SendMsg(nullptr, 6, control);
    // Message 23 hands over the item to preview as a pointer packed into the integer argument.
    // Here it must leave the top at view 0, as there is no figure to dress.
    w->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&cap));
    w->OnDraw();
    EXPECT_EQ(w->Direction(), 0);
    EXPECT_EQ(w->top.view, 0);
    EXPECT_EQ(w->quadQueue.size(), 1u) << "the window's own quad and no figure";
    // Closing is checked only after the manager has deleted its removed windows. Until then the
    // window may still be found by its id.
    w->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    mgr().DeleteRemovedWindows();
    EXPECT_EQ(mgr().GetWindow(UIPreviewEquipWnd::kWindowId), nullptr);
}

TEST_F(UIPreviewEquipWndTest, TheFigureTurnsInEightDirections) {
    EnterMap();
    UIPreviewEquipWnd* w = Make();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->HasRenderer());
    ASSERT_NE(w->rotateLeft, nullptr);
    // The right button keeps a margin of 13 pixels from the window's right edge, whatever the
    // widths are.
    EXPECT_EQ(w->rotateRight->x, w->width - w->rotateRight->width - 13);
    // Eight left turns make a full circle: turns 1 to 7 give directions 1 to 7, and turn 8 wraps
    // to 0. The renderer keeps the direction in its action modulo 8, so both are compared.
    for (int turn = 1; turn <= 8; ++turn) {
        w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kRotateLeftId);
        EXPECT_EQ(w->Direction(), turn % 8);
        EXPECT_EQ(w->renderer->action % 8, turn % 8) << "the figure faces where the window says";
    }
    // The direction is 0 after the full circle, so one right turn must wrap to 7 and not go to -1.
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kRotateRightId);
    EXPECT_EQ(w->Direction(), 7);
    w->SendMsg(nullptr, 6, UIPreviewEquipWnd::kResetId);
    EXPECT_EQ(w->Direction(), 7) << "the reset keeps the direction";
}

TEST_F(UIPreviewEquipWndTest, ThePlayersLookComesWithTheLocationsItsHeadgearsCover) {
    CPlayer& hero = EnterMap();
    hero.headTop = 5;
    hero.headMid = 6;
    hero.headBottom = 7;
    hero.robeId = 12;
    CGameState& state = GetGameState();
    // Location bits are 256 for top, 512 for middle and 1 for bottom. The costume bits 1024, 2048
    // and 4096 map to the same three, so 7168 becomes 769. A head view gets a mask only from a
    // worn item with the same view: in the last row the item has view 4, the player's top has view
    // 5, and the masks stay 0.
    const struct {
        const char* what;
        int slot;
        bool costume;
        ItemInfo worn;
        Headgear bottom, top, middle;
    } cases[] = {
        {"a plain top", 8, false, Gear(1, 256, 5), {7, 0}, {5, 256}, {6, 0}},
        {"top and middle", 8, false, Gear(1, 768, 5), {7, 0}, {5, 768}, {6, 768}},
        {"a costume over the whole head", 8, true, Gear(1, 7168, 5), {7, 769}, {5, 769}, {6, 769}},
        {"middle and bottom", 9, false, Gear(1, 513, 6), {7, 513}, {5, 0}, {6, 513}},
        {"a bottom only", 0, false, Gear(1, 1, 7), {7, 1}, {5, 0}, {6, 0}},
        {"another view", 8, false, Gear(1, 256, 4), {7, 0}, {5, 0}, {6, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the normal and the costume slots are emptied, so an item from the row before cannot
        // lend its locations to this one.
        state.ClearInventoryAndEquip();
        state.ClearCostumeEquipItems();
        if (c.costume)
            state.SetCostumeSlot(c.slot, c.worn);
        else
            state.SetEquipSlot(c.slot, c.worn);
        UIPreviewEquipWnd* w = Make();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->bottom == c.bottom);
        EXPECT_TRUE(w->top == c.top);
        EXPECT_TRUE(w->middle == c.middle);
        EXPECT_EQ(w->renderer->top, 5);
        EXPECT_EQ(w->Robe(), 12);
        EXPECT_EQ(w->renderer->shadow, 0);
        // The look is taken from the player when the window is made. The old window therefore has
        // to be gone before the next row calls Make, or that row would be checked against a stale
        // look.
        mgr().DeleteWindow(UIPreviewEquipWnd::kWindowId);
        mgr().DeleteRemovedWindows();
    }
}

TEST_F(UIPreviewEquipWndTest, APreviewedHeadgearTakesOffWhatItCovers) {
    EnterMap();
    UIPreviewEquipWnd* w = Make();
    ASSERT_NE(w, nullptr);
    const Headgear none{};
    // A piece that is not replaced stays only if its own mask shares no bit with the new location:
    // a top of 768 goes when 513 is put on, as both hold 512. The new view 3 is shown at one
    // location, and the others it covers get view 0 with the same mask. For 768 and 257 that is
    // the top, for 513 the middle, and for 769 the bottom.
    const struct {
        const char* what;
        Headgear bottom, top, middle;
        int32_t location;
        Headgear wantBottom, wantTop, wantMiddle;
    } cases[] = {
        {"top and middle keep a bottom-only one", {7, 1}, {5, 256}, {6, 512}, 768, {7, 1}, {3, 768}, {0, 768}},
        {"top and middle clear a full face", {7, 769}, {0, 769}, {0, 769}, 768, none, {3, 768}, {0, 768}},
        {"a costume top is a top", {7, 1}, {5, 256}, {6, 512}, 1024, {7, 1}, {3, 256}, {6, 512}},
        {"a top clears what covers the top", {7, 257}, {5, 257}, {6, 512}, 256, none, {3, 256}, {6, 512}},
        {"a bottom clears what covers the bottom", {7, 1}, {5, 257}, {6, 513}, 1, {3, 1}, none, none},
        {"a middle keeps a plain top", {7, 1}, {5, 256}, {6, 768}, 512, {7, 1}, {5, 256}, {3, 512}},
        {"top and bottom keep a plain middle", {7, 1}, {5, 256}, {6, 512}, 5120, {0, 257}, {3, 257}, {6, 512}},
        {"middle and bottom clear a wider top", {7, 1}, {5, 768}, {6, 768}, 513, {0, 513}, none, {3, 513}},
        {"the whole head", {7, 1}, {5, 256}, {6, 512}, 769, {3, 769}, {0, 769}, {0, 769}},
        {"a location it does not know", {7, 1}, {5, 256}, {6, 512}, 2, {7, 1}, {5, 256}, {6, 512}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The three pieces are written straight into the window, so each row starts from its own
        // combination and not from the result of the row before. The renderer does not see these
        // writes.
        w->bottom = c.bottom;
        w->top = c.top;
        w->middle = c.middle;
        ItemInfo item = Gear(40, c.location, 3);
        w->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&item));
        EXPECT_TRUE(w->bottom == c.wantBottom) << w->bottom.view << "/" << w->bottom.mask;
        EXPECT_TRUE(w->top == c.wantTop) << w->top.view << "/" << w->top.mask;
        EXPECT_TRUE(w->middle == c.wantMiddle) << w->middle.view << "/" << w->middle.mask;
        // Location 2 matches no head location, so the message passes without updating the
        // renderer. The figure still shows the row before, with top view 0, and comparing it with
        // this row's wanted top of 5 would fail.
        if (c.location == 2) continue;  // the figure is not touched at all
        EXPECT_EQ(w->renderer->top, c.wantTop.view);
        EXPECT_EQ(w->renderer->bottom, c.wantBottom.view);
        EXPECT_EQ(w->renderer->middle, c.wantMiddle.view);
    }
    // Location 8192 is the garment, which is kept apart from the three head pieces and replaces
    // only the robe.
    ItemInfo cape = Gear(41, 8192, 14);
    w->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&cape));
    EXPECT_EQ(w->Robe(), 14);
    w->SendMsg(nullptr, 23, 0);
    EXPECT_EQ(w->Robe(), 14) << "a null item changes nothing";
}

TEST_F(UIPreviewEquipWndTest, TheDescriptionsTryOnButtonDressesTheFigure) {
    RegisterCommonItemWindows();
    EnterMap();
    auto* description = dynamic_cast<UIItemCollectionWnd*>(mgr().MakeWindow(UIItemCollectionWnd::kWindowId));
    ASSERT_NE(description, nullptr);
    // A costume top with location 1024 reaches the preview as a plain top, hence the mask 256
    // expected at the end.
    const ItemInfo plume = Gear(9, 1024, 11);
    description->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&plume), 0);
    ASSERT_NE(description->lookButton, nullptr) << "a costume top has the button";
    // The test never makes the preview itself. Pressing the button has to create it and pass the
    // item on, which is why it is then looked up with GetWindow.
    description->SendMsg(nullptr, 6, UIItemCollectionWnd::kLookControl);
    auto* w = dynamic_cast<UIPreviewEquipWnd*>(mgr().GetWindow(UIPreviewEquipWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->top == (Headgear{11, 256}));
    EXPECT_EQ(w->renderer->top, 11);
}

TEST_F(UIPreviewEquipWndTest, AnOffScreenPlaceComesBackToTheCentre) {
    UIPreviewEquipWnd* w = Make();
    ASSERT_NE(w, nullptr);
    UIWndInfo& info = savedPlace;
    info.x = 900;
    info.y = 40;
    // Message 34 hands the window its saved place. With x at 900 on a screen 800 wide, both
    // coordinates are replaced, although y alone would fit: x becomes 260 and y becomes 170.
    w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(w->x, (800 - 280) / 2);
    EXPECT_EQ(w->y, (600 - 260) / 2);
    info.x = 30;
    info.y = 40;
    w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(w->x, 30);
    w->Move(55, 66);
    // The window kept the address of the record, so storing after the move writes 55 and 66 into
    // this test's own variable.
    w->StoreInfo();
    EXPECT_EQ(info.x, 55);
    EXPECT_EQ(info.y, 66);
}

}  // namespace preview_equip_test
