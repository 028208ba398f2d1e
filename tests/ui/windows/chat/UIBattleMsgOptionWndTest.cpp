// The battle message options (132): which definition it edits as the chat
// windows point it around, row clicks and the all-on box writing straight
// into the definition, and the rows under the scroll position.
#include "../../framework/UITestSupport.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace option_test {

using Options = ChatFilterStore::Options;

// Two small lists in place of the game state's.
class ListStore : public ChatFilterStore {
public:
    // Stays a plain aggregate so that SetUp can write entries as brace lists. A Def built from an
    // empty pair has no caption and each kind off.
    struct Def {
        std::string caption;
        Options options{};
    };
    // On an index outside the list it returns false and leaves both outputs as they were. An entry
    // with an empty caption still reads as true, so turning such an entry down is left to the
    // window under test.
    bool Read(bool tab, int index, std::string& caption, Options& options) override {
        Def* def = Find(tab, index);
        if (!def) return false;
        caption = def->caption;
        options = def->options;
        return true;
    }
    // A write to an index the list lacks is dropped without a sign, so the tests compare the lists
    // themselves afterwards.
    void Write(bool tab, int index, const Options& options) override {
        if (Def* def = Find(tab, index)) def->options = options;
    }
    // The negative check has to come before the cast, since -1 as a size_t would be a huge index.
    // The pointer goes into the vector and is good only until that list grows or is replaced.
    Def* Find(bool tab, int index) {
        std::vector<Def>& list = tab ? tabs : subs;
        return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
    }
    std::vector<Def> tabs, subs;
};

// Builds an options array with 1 at the listed kinds and 0 elsewhere: With({0, 6}) has entries 0
// and 6 set. The kinds are used as indices unchecked.
Options With(std::initializer_list<int> kinds) {
    Options o{};
    for (int k : kinds) o[static_cast<size_t>(k)] = 1;
    return o;
}

class UIBattleMsgOptionWndTest : public UITest {
protected:
    // The lists are filled before the store is handed over, so a window can read them as soon as
    // it is made. The second sub-window has no caption on purpose, for the case that must be
    // refused.
    void SetUp() override {
        UITest::SetUp();
        store.tabs = {{"Talk", With({0, 1, 2})}, {"Trade", With({5})}};
        store.subs = {{"Loot", With({5, 6})}, {"", {}}};
        SetChatFilterStore(&store);
        RegisterBattleMsgOptionWindow();
    }
    // The store is a member of this fixture, so the registered pointer is taken back before the
    // fixture and the store with it are destroyed.
    void TearDown() override {
        SetChatFilterStore(nullptr);
        UITest::TearDown();
    }
    // Looks the window up anew on each call, because a filter message may have closed it; the
    // result is then nullptr.
    UIBattleMsgOptionWnd* Window() { return dynamic_cast<UIBattleMsgOptionWnd*>(mgr().GetWindow(132)); }
    // What the chat windows send: open (made when needed), then point it.
    void Point(int index, bool tab, int mode) {
        UIWindow* window = mgr().GetWindow(132);
        if (!window) window = mgr().MakeWindow(132);
        ASSERT_NE(window, nullptr);
        // Tab or sub-window list travels as 1 or 0. The modes, as the cases below use them: 0 is a
        // button press that opens, switches or closes, 1 tells of a removal, 2 of a selection.
        window->SendMsg(nullptr, 6, UIBattleMsgOptionWnd::kFilterButton, index, tab ? 1 : 0, mode);
    }
    // The y of shown row r.
    static int RowY(int r) { return UIBattleMsgOptionWnd::kFirstRowY + 20 * r + 5; }

    ListStore store;
};

TEST_F(UIBattleMsgOptionWndTest, TheFilterMessagesPointOpenAndCloseIt) {
    struct Step {
        int index;
        bool tab;
        int mode;
    };
    // The index and tab expected here are compared only when the window is expected to be open; in
    // the closing cases they merely repeat the last step.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool open;
        int index;
        bool tab;
    };
    const Case cases[] = {
        {"a first press opens it on the tab", {{0, true, 0}}, true, 0, true},
        {"the same button again closes it", {{0, true, 0}, {0, true, 0}}, false, 0, true},
        {"another tab switches it", {{0, true, 0}, {1, true, 0}}, true, 1, true},
        {"the same number in the other list switches it", {{0, true, 0}, {0, false, 0}}, true, 0, false},
        {"selecting the shown tab keeps it", {{0, true, 0}, {0, true, 2}}, true, 0, true},
        {"a removal does not follow to the new tab", {{0, true, 0}, {1, true, 1}}, true, 0, true},
        {"a removal of the shown one closes it", {{0, true, 0}, {0, true, 1}}, false, 0, true},
        {"a definition the lists lack changes nothing", {{0, false, 0}, {7, true, 0}}, true, 0, false},
        {"nor one without a caption", {{0, false, 0}, {1, false, 2}}, true, 0, false},
    };
    const Options talk = store.tabs[0].options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a case would inherit the window before it. The first case leaves tab 0
        // shown, so the first press of the second case would close the window instead of opening
        // it.
        mgr().DeleteWindow(132);
        for (const Step& s : c.steps) Point(s.index, s.tab, s.mode);
        UIBattleMsgOptionWnd* window = Window();
        ASSERT_EQ(window != nullptr, c.open);
        if (!window) continue;
        EXPECT_EQ(window->editIndex, c.index);
        EXPECT_EQ(window->editIsTab, c.tab);
        // Dereferencing is fine here because the cases that end open name entries the store holds.
        const ListStore::Def& shown = *store.Find(c.tab, c.index);
        EXPECT_EQ(window->options, shown.options);
        EXPECT_EQ(window->title, shown.caption + MsgStr(1777));
    }
    EXPECT_EQ(store.tabs[0].options, talk) << "pointing it around edits nothing";
}

TEST_F(UIBattleMsgOptionWndTest, RowClicksSwitchTheirKindInTheEditedDefinitionOnly) {
    Point(0, false, 0);  // the sub-window "Loot"
    UIBattleMsgOptionWnd& window = *Window();
    // The list starts at kinds 5 and 6 and is not scrolled, so shown row r is kind r. Row 0 adds
    // kind 0, row 5 takes kind 5 away, and 0 and 6 remain.
    window.OnLBtnDown(40, RowY(0));  // kind 0 on
    window.OnLBtnDown(40, RowY(5));  // kind 5 off
    EXPECT_EQ(store.subs[0].options, With({0, 6}));
    EXPECT_EQ(window.options, With({0, 6}));
    EXPECT_EQ(window.hoveredRow, 5);
    EXPECT_EQ(store.tabs[0].options, With({0, 1, 2})) << "the tabs keep theirs";

    // The open window is pointed elsewhere, not made again, so the reference taken above still
    // serves. Later clicks must land in "Trade" and leave "Loot" alone.
    Point(1, true, 2);  // the tab "Trade"
    window.OnLBtnDown(40, RowY(7));
    EXPECT_EQ(store.tabs[1].options, With({5, 7}));
    EXPECT_EQ(store.subs[0].options, With({0, 6}));
    window.OnLBtnDown(40, 10);  // the title bar: no row
    // Eight rows of 20 are shown, so 17 + 160 = 177 lies past the last one and the click must
    // change nothing.
    window.OnLBtnDown(40, 17 + 8 * 20);  // below the last visible row
    EXPECT_EQ(store.tabs[1].options, With({5, 7}));
}

TEST_F(UIBattleMsgOptionWndTest, TheAllOnBoxSetsEveryKindButRowsAloneNeverTickIt) {
    Point(1, true, 0);
    UIBattleMsgOptionWnd& window = *Window();
    ASSERT_NE(window.allOnBox, nullptr);
    EXPECT_EQ(window.allOnBox->state, 0);
    // The click goes to the check box, not to the window, so the store changes only if the box
    // passes its new state on.
    window.allOnBox->OnLBtnDown(1, 1);  // a click on the box
    Options all;
    all.fill(1);
    EXPECT_EQ(store.tabs[1].options, all) << "the row-less kind 14 included";
    EXPECT_TRUE(window.allOn);
    window.allOnBox->OnLBtnDown(1, 1);
    EXPECT_EQ(store.tabs[1].options, Options{});
    EXPECT_FALSE(window.allOn);

    // Every row, scrolled through: all kinds but 14 on, and the box stays clear.
    for (int kind = 0; kind < 22; ++kind) {
        // Kind 14 has no row, so the search below would run to 8 and fail the assertion.
        if (kind == 14) continue;
        // Message 7 takes a distance, not a position. For kind 15 it asks for one step more from
        // 14, is held at 14, and the kind is then found in row 0 because the hidden one is
        // skipped.
        window.SendMsg(nullptr, 7, kind - window.scrollPos);  // stops at 14
        int row = 0;
        while (row < 8 && window.KindAt(40, RowY(row)) != kind) ++row;
        ASSERT_LT(row, 8) << kind;
        window.OnLBtnDown(40, RowY(row));
        EXPECT_EQ(window.allOnBox->state, 0) << kind;
    }
    Options allBut14 = all;
    allBut14[14] = 0;
    EXPECT_EQ(store.tabs[1].options, allBut14);
    EXPECT_FALSE(window.allOn);
    // Pointing it at a tab with every kind on ticks the box without touching the tab.
    store.tabs[0].options = all;
    // The window is showing tab 1, so this press switches it; the same press on the tab already
    // shown would close it.
    Point(0, true, 0);
    EXPECT_EQ(window.allOnBox->state, 1);
    EXPECT_EQ(store.tabs[0].options, all);
}

TEST_F(UIBattleMsgOptionWndTest, ScrollingCountsCaptionsAndTheRowsSkipTheHiddenOne) {
    Point(0, true, 0);
    UIBattleMsgOptionWnd& window = *Window();
    EXPECT_EQ(window.visibleRows, 8);
    EXPECT_TRUE(window.scrollable);
    std::vector<int> rows;
    for (int r = 0; r < 8; ++r) rows.push_back(window.KindAt(40, RowY(r)));
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // One wheel notch of 120 moves three captions, downwards for a negative value.
    window.OnWheel(-120);
    EXPECT_EQ(window.scrollPos, 3);
    window.OnWheel(120);
    EXPECT_EQ(window.scrollPos, 0);
    // A page is one less than the eight visible rows, so the last row of the old page would stay
    // in view. The message returns the distance really moved.
    EXPECT_EQ(window.SendMsg(nullptr, 10), 7) << "page down";
    rows.clear();
    for (int r = 0; r < 8; ++r) rows.push_back(window.KindAt(40, RowY(r)));
    // From position 7 the eight rows span nine kinds, 7 to 15, since 14 takes no row.
    EXPECT_EQ(rows, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 15}));

    // From 7 a move of 100 would reach 107; it is held at 14, so the distance returned is 7.
    EXPECT_EQ(window.SendMsg(nullptr, 7, 100), 7) << "clamped at 22 - 8";
    EXPECT_EQ(window.scrollPos, 14);
    EXPECT_EQ(window.scrollBar->position, 14);
    rows.clear();
    for (int r = 0; r < 8; ++r) rows.push_back(window.KindAt(40, RowY(r)));
    // At the end only seven kinds with a row are left, 15 to 21, and the last row answers -1.
    EXPECT_EQ(rows, (std::vector<int>{15, 16, 17, 18, 19, 20, 21, -1}));
    EXPECT_EQ(window.SendMsg(nullptr, 7, 1), 0) << "nothing further";
    EXPECT_EQ(window.SendMsg(nullptr, 9), -7) << "page up";
    EXPECT_EQ(window.KindAt(-1, RowY(0)), -1);
    window.OnDraw();  // every row drawn without the pictures the test tree lacks
}

TEST_F(UIBattleMsgOptionWndTest, TheCloseButtonClosesIt) {
    Point(0, true, 0);
    Window()->SendMsg(nullptr, 6, 186);
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(UIBattleMsgOptionWndTest, RowsDrawTheirMarksAndTheHoveredRowItsBox) {
    tal::test::TempDir dir{true};
    tal::test::WriteChromeFixtures(dir);
    const std::string folder = std::string("data/texture/") + tal::test::kUiDiskFolder + "basic_interface/";
    constexpr uint32_t kOn = 0x20C020, kOff = 0xC02020;
    // Each mark is a single flat colour, so one pixel inside it tells which picture was drawn.
    dir.Write(folder + "grp_online.bmp", tal::test::TileBmp(11, 11, kOn));
    dir.Write(folder + "grp_offline.bmp", tal::test::TileBmp(11, 11, kOff));
    // Both caches are emptied after the files are written and before the window is made, so that
    // pictures or misses kept from earlier tests cannot hide the new files.
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();

    Point(0, true, 0);  // kinds 0, 1 and 2 on
    UIBattleMsgOptionWnd& window = *Window();
    window.OnMouseHover(40, RowY(1));
    EXPECT_EQ(window.hoveredRow, 1);
    window.OnDraw();
    using tal::test::Rgb;
    // Samples a point five pixels inside each mark: row 0 at (32, 27), row 2 at (32, 67). The
    // first three rows must show the on colour.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(Rgb(window, 27 + 5, 22 + 20 * r + 5), r < 3 ? kOn : kOff) << r;
    EXPECT_EQ(Rgb(window, 250, 22 + 20 + 10), 0xFFFFFFu) << "the hovered row's white box";
    EXPECT_EQ(Rgb(window, 25, 22 + 20 - 3), tal::test::ChipCells()[1].rgb) << "framed in chip (6, 2)";
    EXPECT_NE(Rgb(window, 250, 22 + 40 + 10), 0xFFFFFFu);
    EXPECT_EQ(Rgb(window, 18, 100), tal::test::ChipCells()[3].rgb) << "the line in chip (14, 6)";
    EXPECT_EQ(Rgb(window, 5, 100), tal::test::TileColour("itemwin_left.bmp"));

    // The caches now hold pictures from the temporary folder; dropping them keeps later tests from
    // drawing with them.
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();
}

}  // namespace option_test
