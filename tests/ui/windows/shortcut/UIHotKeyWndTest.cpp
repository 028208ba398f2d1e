// The hot-key settings window over a small key table of the test's own:
// conflicts across tabs, the classes of the one special entry, pending edits
// dropped by Cancel and handed to the scripts by OK in order, the defaults
// brought back by Reset, pages, keys routed by the window manager, missing
// script functions, and the window as drawn.
#include "app/CModeMgr.h"
#include "app/CUserHotkeyMgr.h"
#include "gamestate/CGameState.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITab.h"
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIHotKeyWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hotkey_test {

// Tab 0 and tab 1 (the two skill bars) share F1..F9 and Ctrl+1; Alt+W is tab
// 0's alone, Alt+X tab 1's. Tab 2 has 46 slots, six of which the game state hides (40
// shown: two pages); its slot 31 is the special one. Tab 3 holds Alt+1..3.
// Every change and save is logged in order.
const char* const kKeyTable = R"(
log = {}
function Logged() return table.concat(log, ';') end
lists = { {}, {}, {}, {} }
for i = 1, 9 do
  lists[1][i] = { 111 + i, 0, 'Bar slot ' .. i }
  lists[2][i] = { 111 + i, 0, 'Second bar slot ' .. i }
end
lists[1][10] = { 49, 17, 'Bar slot 10' }
lists[1][11] = { 87, 18, 'Bar slot 11' }
lists[1][12] = { 0, 0, '' }
lists[2][10] = { 49, 17, 'Second bar slot 10' }
lists[2][11] = { 49, 17, 'Second bar slot 11' }
lists[2][12] = { 88, 18, 'Second bar slot 12' }
for s = 0, 45 do lists[3][s + 1] = { 0, 0, 'Panel ' .. s } end
lists[3][1] = { 73, 18, 'Item panel' }
lists[3][32] = { 0, 0, 'Chat line' }
lists[4] = { { 49, 18, 'Wave' }, { 50, 18, 'Bow' }, { 51, 18, 'Cheer' } }
user = { {}, {}, {}, {} }
names = { [27] = 'Esc', [32] = 'Space' }
for f = 1, 12 do names[111 + f] = 'F' .. f end
mods = { [9] = 'Tab+', [16] = 'Shift+', [17] = 'Ctrl+', [18] = 'Alt+' }
local function KeyText(key, mod)
  if key == 0 then return '' end
  return (mods[mod] or '') .. (names[key] or string.char(key))
end
GetKeyDes = KeyText
function GetOriginalHotKeyListSize(list) return lists[list] and #lists[list] or 0 end
function GetOriginalHotKeyInfo(list, slot)
  local e = lists[list] and lists[list][slot + 1]
  if not e then return 0, 0, '', '' end
  return e[1], e[2], KeyText(e[1], e[2]), e[3]
end
function GetUserHotKeyInfo(list, slot)
  local e = user[list] and user[list][slot]
  if not e then return 0, 0, '', '' end
  return e[1], e[2], KeyText(e[1], e[2]), e[3]
end
function GetHotKey(list, slot)
  local a, b, c, d = GetUserHotKeyInfo(list, slot)
  if d ~= '' then return a, b, c, d end
  return GetOriginalHotKeyInfo(list, slot)
end
function ChangeUserHotKey(list, slot, desc, key, mod)
  log[#log + 1] = string.format('change %d:%d:%s:%d:%d', list, slot, desc, key, mod)
  user[list][slot] = { key, mod, desc }
end
function SaveUserHotKeys(name) log[#log + 1] = 'save ' .. name end
function GetWindowInfo(id)
  if id == 156 then return 436, 424, 160, 40 end
  return 0, 0, 0, 0
end
)";

constexpr int kCtrl = 17, kAlt = 18, kTab = 9, kShift = 16;
constexpr int kAnswerYes = 172, kAnswerNo = 173;

// The button and arrow pictures the window loads, in flat colours.
void WriteHotKeyPictures(const tal::test::TempDir& dir) {
    const std::string base = std::string("data/texture/") + tal::test::kUiDiskFolder;
    struct Picture {
        const char* stem;
        int w, h;
        uint32_t rgb;
    };
    const Picture buttons[] = {
        {"btn_ok", 42, 20, 0x3C8C3C}, {"btn_cancel", 42, 20, 0x8C3C3C},
        {"btn_reset", 42, 20, 0x3C3C8C}, {"btn_close", 42, 20, 0x6C6C6C}};
    for (const Picture& p : buttons)
        for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp"})
            dir.Write(base + p.stem + suffix, tal::test::TileBmp(p.w, p.h, p.rgb));
    dir.Write(base + "checkbox_1.bmp", tal::test::TileBmp(12, 12, 0x20A020));
    dir.Write(base + "checkbox_0.bmp", tal::test::TileBmp(12, 12, 0xE0E0E0));
    dir.Write(base + "basic_interface/arw_left.bmp", tal::test::TileBmp(12, 12, 0x5070D0));
    dir.Write(base + "basic_interface/arw_right.bmp", tal::test::TileBmp(12, 12, 0x5070D0));
    dir.Write(base + "basic_interface/sys_close_off.bmp", tal::test::TileBmp(11, 11, 0xA02020));
    dir.Write(base + "basic_interface/sys_close_on.bmp", tal::test::TileBmp(11, 11, 0xC04040));
    dir.Write(base + "basic_interface/sys_base_on.bmp", tal::test::TileBmp(11, 11, 0x204060));
}

// The chat window as the hot-key window reaches it: what it was asked, in order.
class ChatStandIn : public UIFrameWnd, public tal::ui::ChatWindowAccess {
public:
    void ClearInput() override { calls.push_back("clear"); }
    void LayoutInput() override {
        calls.push_back(UIWindowMgr::GetInstance().m_chatMode ? "layout open" : "layout closed");
    }
    void ToggleInput() override {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.m_chatMode = windows.m_chatMode ? 0 : 1;
        calls.push_back("toggle");
    }
    void AddWhisperName(const std::string&) override {}
    std::vector<std::string> calls;
};

class UIHotKeyWndTest : public tal::test::UIHarnessTest {
protected:
    UIHotKeyWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterShortcutWindows();
        tal::test::WriteChromeFixtures(dir);
        WriteHotKeyPictures(dir);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        UseScript(kKeyTable);
        CUserHotkeyMgr::DestroyInstance();
        ASSERT_TRUE(CUserHotkeyMgr::CreateInstance());
        tal::platform::ReleaseAllKeys();
        mgr().m_bCanSetChatMode = 1;
    }
    void TearDown() override {
        SetGameMode(nullptr);
        tal::platform::ReleaseAllKeys();
        UIWindowMgr::ResetInstance();
        CUserHotkeyMgr::DestroyInstance();
        GetGameState().CloseLuaMgr();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    void UseScript(const std::string& text) {
        dir.Write("keys.lua", text);
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(text.empty() || state.m_luaMgr->LoadFile("keys", false, true));
    }
    // More script run over the key table (user bindings set beforehand).
    void RunScript(const std::string& text) {
        dir.Write("more.lua", text);
        ASSERT_TRUE(GetGameState().m_luaMgr->LoadFile("more", false, true));
    }
    std::string Logged() { return Lua().GetGlobalString("log_text"); }
    std::string ScriptLog() {
        RunScript("log_text = Logged()");
        return Logged();
    }
    static CLuaMgr& Lua() { return *GetGameState().GetLuaMgr(); }
    static UIWindowMgr& mgr() { return UIWindowMgr::GetInstance(); }

    UIHotKeyWnd* Open() {
        auto* wnd = dynamic_cast<UIHotKeyWnd*>(mgr().MakeWindow(UIHotKeyWnd::kWindowId));
        EXPECT_NE(wnd, nullptr);
        return wnd;
    }
    // Window-local centre of a row on the page.
    static std::pair<int, int> RowPoint(const UIHotKeyWnd& w, int row) {
        const int column = row / UIHotKeyWnd::kRowsPerColumn;
        const int line = row % UIHotKeyWnd::kRowsPerColumn;
        return {column == 0 ? w.width / 4 : 3 * w.width / 4,
                w.titleHeight + UIHotKeyWnd::kTabBarHeight + UIHotKeyWnd::kMargin + 20 * line + 10};
    }
    static void Select(UIHotKeyWnd& w, int row) {
        const auto [px, py] = RowPoint(w, row);
        w.OnLBtnDown(px, py);
        ASSERT_EQ(w.selectedRow, row);
    }
    // A key press inside the harness mode, each question box answered.
    void Press(UIHotKeyWnd* w, int key, int modifier, int keyClass, int answer = kAnswerYes) {
        beforeFrame = [this, answer] {
            if (auto* box = dynamic_cast<UIMessageBox*>(mgr().GetModal())) {
                questions.push_back(box->Text());
                mgr().SetModalResult(answer);
            }
        };
        Play([&] { w->OnHotKey(key, modifier, keyClass); });
        beforeFrame = nullptr;
    }
    static HotKeyInfo Pending(const UIHotKeyWnd& w, int tab, int slot) {
        const auto& edits = w.pending[static_cast<size_t>(tab)];
        const auto it = edits.find(slot);
        return it == edits.end() ? HotKeyInfo{-1, -1, "none", "none"} : it->second;
    }
    static size_t PendingCount(const UIHotKeyWnd& w) {
        size_t n = 0;
        for (const auto& edits : w.pending) n += edits.size();
        return n;
    }

    tal::test::TempDir dir{true};
    std::vector<std::string> questions;
};

// Ctrl+1 given to a tab-2 entry while the first bar uses it: after Yes the
// first bar's entry and every entry of the second bar with Ctrl+1 lose it;
// after No nothing changes.
TEST_F(UIHotKeyWndTest, ACtrlOneConflictAcrossTabsClearsTheOtherBindingsOnYes) {
    for (const int answer : {kAnswerYes, kAnswerNo}) {
        questions.clear();
        UIHotKeyWnd* w = Open();
        ASSERT_NE(w, nullptr);
        w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 2);
        Select(*w, 5);
        Press(w, '1', kCtrl, UIHotKeyWnd::kClassBindable, answer);
        ASSERT_EQ(questions.size(), 1u) << answer;
        EXPECT_NE(questions[0].find("'Bar slot 10'"), std::string::npos) << questions[0];
        if (answer == kAnswerYes) {
            EXPECT_EQ(PendingCount(*w), 4u);
            EXPECT_EQ(Pending(*w, 0, 9).key1, 0);
            EXPECT_EQ(Pending(*w, 0, 9).desc, "Bar slot 10");
            EXPECT_EQ(Pending(*w, 1, 9).key1, 0);
            EXPECT_EQ(Pending(*w, 1, 10).key1, 0);
            EXPECT_EQ(Pending(*w, 1, 11).key1, -1) << "Alt+X stays";
            const HotKeyInfo mine = Pending(*w, 2, 5);
            EXPECT_EQ(mine.key1, '1');
            EXPECT_EQ(mine.key2, kCtrl);
            EXPECT_EQ(mine.keyDes, "Ctrl+1");
            EXPECT_EQ(mine.desc, "Panel 5");
        } else {
            EXPECT_EQ(PendingCount(*w), 0u);
        }
        ASSERT_TRUE(mgr().DeleteWindow(UIHotKeyWnd::kWindowId));
        Frame();
    }
}

// Which bindings are searched: the bar not shown is left out, and the
// entry's own key asks nothing and changes nothing.
TEST_F(UIHotKeyWndTest, TheOtherBarIsNotSearchedAndTheOwnKeyChangesNothing) {
    struct Case {
        const char* name;
        int tab, row, key, modifier;
        size_t questions;
        bool edited;
    };
    const Case cases[] = {
        {"tab 1's Alt+X on the first bar", 0, 0, 'X', kAlt, 0, true},
        {"the first bar's Alt+W on the second bar", 1, 0, 'W', kAlt, 0, true},
        {"F1 again on its own entry", 0, 0, 112, 0, 0, false},
        {"Alt+1 of the emotion tab on the first bar", 0, 1, '1', kAlt, 1, true},
        {"Ctrl+1 within the first bar", 0, 0, '1', kCtrl, 1, true},
    };
    for (const Case& c : cases) {
        questions.clear();
        UIHotKeyWnd* w = Open();
        ASSERT_NE(w, nullptr);
        if (c.tab != 0) w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, c.tab);
        Select(*w, c.row);
        Press(w, c.key, c.modifier, UIHotKeyWnd::kClassBindable);
        EXPECT_EQ(questions.size(), c.questions) << c.name;
        const HotKeyInfo edit = Pending(*w, c.tab, c.row);
        EXPECT_EQ(edit.key1 == c.key && edit.key2 == c.modifier, c.edited) << c.name;
        if (!c.edited) EXPECT_EQ(PendingCount(*w), 0u) << c.name;
        mgr().DeleteWindow(UIHotKeyWnd::kWindowId);
        Frame();
    }
}

TEST(UIHotKeyWndClasses, TheSpecialEntryTakesOnlyKeysAChatLineCannotSwallow) {
    struct Case {
        const char* name;
        int key, modifier, given, expected;
    };
    const Case cases[] = {
        {"a letter alone", 'A', 0, 4, 3},
        {"Space alone", 32, 0, 4, 2},
        {"Num Lock alone", 144, 0, 4, 2},
        {"Space with Tab held", 32, kTab, 4, 4},
        {"F1 alone", 112, 0, 4, 4},
        {"F12 alone", 123, 0, 4, 4},
        {"Enter alone", 13, 0, 4, 4},
        {"Insert alone", 45, 0, 4, 4},
        {"F13 alone", 124, 0, 4, 3},
        {"Tab with a letter", 'A', kTab, 4, 4},
        {"Alt+F1", 112, kAlt, 4, 3},
        {"Shift+F1", 112, kShift, 4, 3},
        {"Ctrl+Space", 32, kCtrl, 4, 3},
        {"Alt alone, given as a modifier", kAlt, 0, 2, 3},
        {"Escape stays Escape", 27, 0, 0, 0},
        {"an ignored key stays ignored", 'A', 0, 1, 1},
        {"Tab alone stays alone", kTab, 0, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIHotKeyWnd::ClassifySpecialSlotKey(c.key, c.modifier, c.given), c.expected) << c.name;
}

// Slot 31 of tab 2 is the 31st entry shown (slot 30 is hidden); a refused
// key shows the yellow hint and changes nothing, F5 is taken. Escape on an
// entry clears its key.
TEST_F(UIHotKeyWndTest, TheSpecialEntryRefusesWithAHintAndEscapeClears) {
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 2);
    ASSERT_EQ(UIHotKeyWnd::EntrySlot(2, 30), 31);
    Select(*w, 30);
    auto* hint = dynamic_cast<UITransBalloonText*>(w->balloon.Get());
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->shown);
    Press(w, 'A', 0, UIHotKeyWnd::kClassBindable);
    EXPECT_EQ(PendingCount(*w), 0u);
    ASSERT_FALSE(hint->lines.empty());
    EXPECT_EQ(hint->lines[0], MsgStr(1488));
    EXPECT_EQ(hint->textColour, 0x00FFFFu);
    Press(w, 32, 0, UIHotKeyWnd::kClassBindable);
    EXPECT_EQ(hint->lines[0], MsgStr(1487));
    Press(w, 32, kTab, UIHotKeyWnd::kClassIgnore);  // Tab+Space while a question box is open
    EXPECT_EQ(PendingCount(*w), 0u);
    EXPECT_EQ(hint->lines[0], MsgStr(1486));
    Press(w, 122, 0, UIHotKeyWnd::kClassBindable);
    EXPECT_EQ(Pending(*w, 2, 31).keyDes, "F11");
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(hint->textColour, 0xFFFFFFu);

    w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 0);
    Select(*w, 2);
    Press(w, 27, 0, UIHotKeyWnd::kClassEscape);
    const HotKeyInfo cleared = Pending(*w, 0, 2);
    EXPECT_EQ(cleared.key1, 0);
    EXPECT_EQ(cleared.key2, 0);
    EXPECT_EQ(cleared.keyDes, "");
    EXPECT_EQ(cleared.desc, "Bar slot 3");
    EXPECT_EQ(w->ShownBinding(0, 2).key1, 0) << "the pending edit is what shows";
}

// Cancel drops every edit and keeps the window; OK hands the edits to the
// scripts tab by tab in slot order, saves, counts the change and closes.
TEST_F(UIHotKeyWndTest, CancelDropsTheEditsAndOkHandsThemOverInOrder) {
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    auto edit = [&] {
        w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 2);
        Select(*w, 31);  // slot 32: the entries past a hidden slot keep their own slots
        Press(w, 'K', kCtrl, UIHotKeyWnd::kClassBindable);
        w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 0);
        Select(*w, 10);
        Press(w, 'J', kAlt, UIHotKeyWnd::kClassBindable);
        Select(*w, 3);
        Press(w, 27, 0, UIHotKeyWnd::kClassEscape);
    };
    edit();
    ASSERT_EQ(PendingCount(*w), 3u);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kCancelControl);
    EXPECT_EQ(PendingCount(*w), 0u);
    EXPECT_EQ(w->selectedRow, -1);
    EXPECT_EQ(mgr().GetWindow(UIHotKeyWnd::kWindowId), w) << "Cancel keeps the window open";
    EXPECT_EQ(ScriptLog(), "") << "nothing reached the scripts";

    edit();
    const int changes = CUserHotkeyMgr::GetInstance()->m_changeCount;
    Play([&] { w->SendMsg(nullptr, 6, UIHotKeyWnd::kOkControl); });
    EXPECT_EQ(ScriptLog(),
              "change 1:3:Bar slot 4:0:0;change 1:10:Bar slot 11:74:18;change 3:32:Panel 32:75:17;"
              "save SaveData\\UserKeys.lua");
    EXPECT_EQ(CUserHotkeyMgr::GetInstance()->m_changeCount, changes + 1);
    EXPECT_EQ(mgr().GetWindow(UIHotKeyWnd::kWindowId), nullptr);
    Frame();
    // The scripts hold the new keys: a new window shows them without edits.
    UIHotKeyWnd* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ShownBinding(0, 10).keyDes, "Alt+J");
    EXPECT_EQ(PendingCount(*again), 0u);
}

// Reset brings back the defaults of the entries the player changed, as
// pending edits, and saves nothing.
TEST_F(UIHotKeyWndTest, ResetMakesPendingEditsOfTheDefaults) {
    RunScript("user[1][2] = { 100, 17, 'Bar slot 3' } user[3][32] = { 0, 0, 'Panel 32' }\n"
              "user[3][30] = { 66, 0, 'Panel 30' }");  // a hidden slot: not shown, not reset
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    Select(*w, 0);
    Press(w, 'Z', kCtrl, UIHotKeyWnd::kClassBindable);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kResetControl);
    EXPECT_EQ(w->selectedRow, -1);
    EXPECT_EQ(PendingCount(*w), 2u) << "the earlier edit went";
    EXPECT_EQ(Pending(*w, 0, 2).keyDes, "F3");
    EXPECT_EQ(Pending(*w, 0, 2).key1, 114);
    EXPECT_EQ(Pending(*w, 2, 32).desc, "Panel 32");
    EXPECT_EQ(ScriptLog(), "");
}

// Tab 2 shows 40 entries: 36 on page 1 and 4 on page 2; the arrows follow
// the page; rows past the last entry take no selection.
TEST_F(UIHotKeyWndTest, ALongTabIsPagedAndRowsPastItsEntriesAreEmpty) {
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->paging);
    EXPECT_FALSE(w->rightArrow->shown);
    w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 2);
    EXPECT_EQ(UIHotKeyWnd::EntryCount(2), 40);
    EXPECT_TRUE(w->paging);
    EXPECT_EQ(w->pageCount, 2);
    EXPECT_TRUE(w->rightArrow->shown);
    EXPECT_FALSE(w->leftArrow->shown);
    const auto [x35, y35] = RowPoint(*w, 35);
    EXPECT_EQ(w->HitTestRow(x35, y35), 35);

    w->SendMsg(nullptr, 6, UIHotKeyWnd::kRightArrowControl);
    EXPECT_EQ(w->page, 2);
    EXPECT_TRUE(w->leftArrow->shown);
    EXPECT_FALSE(w->rightArrow->shown);
    const auto [x3, y3] = RowPoint(*w, 3);
    const auto [x4, y4] = RowPoint(*w, 4);
    EXPECT_EQ(w->HitTestRow(x3, y3), 3);
    EXPECT_EQ(w->HitTestRow(x4, y4), -1);
    Select(*w, 3);
    EXPECT_EQ(w->SelectedSlot(), 44) << "entry 39";
    w->OnLBtnDown(x4, y4);
    EXPECT_EQ(w->selectedRow, -1) << "a click past the entries clears the selection";
    Press(w, 'Q', kCtrl, UIHotKeyWnd::kClassBindable);
    EXPECT_EQ(PendingCount(*w), 0u);

    w->SendMsg(nullptr, 6, UIHotKeyWnd::kRightArrowControl);
    EXPECT_EQ(w->page, 2);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kLeftArrowControl);
    EXPECT_EQ(w->page, 1);
    w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 3);
    EXPECT_FALSE(w->paging);
    EXPECT_FALSE(w->leftArrow->shown);
    EXPECT_FALSE(w->rightArrow->shown);
}

TEST_F(UIHotKeyWndTest, HitTestKeepsToTheRowsOfBothColumns) {
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 2);
    Frame();  // the drawn chrome gives the bar heights
    const int top = w->titleHeight + 23;
    struct Case {
        int x, y, row;
    };
    const Case cases[] = {
        {3, top, 0}, {2, top, -1}, {10, top - 1, -1}, {w->width / 2, top + 19, 0},
        {w->width / 2 + 1, top + 20, 19}, {w->width - 3, top, 18}, {w->width - 2, top, -1},
        {10, top + 20 * 17 + 19, 17},
        {10, top + 20 * 18, -1},  // below the last row, inside the frame
        {10, w->height - w->bottomBarHeight - 2, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(w->HitTestRow(c.x, c.y), c.row) << c.x << "," << c.y;
    w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 0);
    EXPECT_EQ(w->HitTestRow(10, top + 20 * 11), 11) << "tab 0's twelfth entry";
    EXPECT_EQ(w->HitTestRow(10, top + 20 * 12), -1);
}

// While the window is open the window manager hands it every key press,
// the modifier held and the class; Escape does not close it.
TEST_F(UIHotKeyWndTest, TheWindowManagerRoutesKeysToTheOpenWindow) {
    static int standIn = 0;
    SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, 3);
    Select(*w, 1);
    tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, true);
    mgr().OnKeyDown('7', 1, 1);
    tal::platform::SetKeyHeld(tal::platform::VK_CONTROL, false);
    EXPECT_EQ(Pending(*w, 3, 1).keyDes, "Ctrl+7");
    mgr().OnKeyDown(tal::platform::VK_SHIFT, 1, 1);  // a modifier alone
    EXPECT_EQ(Pending(*w, 3, 1).keyDes, "Ctrl+7");
    mgr().OnKeyDown(tal::platform::VK_ESCAPE, 1, 1);
    EXPECT_EQ(Pending(*w, 3, 1).key1, 0);
    EXPECT_EQ(mgr().GetWindow(UIHotKeyWnd::kWindowId), w);
}

// The chat-mode box sets the manager's flag; unticked, it leaves the chat
// input line open and the chat window the last one used. The close buttons
// close without saving.
TEST_F(UIHotKeyWndTest, TheChatModeBoxAndTheCloseButton) {
    UIWindowMgr::RegisterWindowClass(1, [] { return new ChatStandIn; });
    auto* chat = dynamic_cast<ChatStandIn*>(mgr().MakeWindow(1));
    UIWindowMgr::RegisterWindowClass(1, nullptr);
    ASSERT_NE(chat, nullptr);
    mgr().m_chatMode = 0;
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->chatModeBox, nullptr);
    EXPECT_EQ(w->chatModeBox->state, 1);
    w->chatModeBox->SetCheck(0);
    EXPECT_EQ(mgr().m_bCanSetChatMode, 0);
    EXPECT_EQ(chat->calls, (std::vector<std::string>{"toggle", "layout open", "clear"}));
    EXPECT_EQ(mgr().m_chatMode, 1);
    EXPECT_EQ(mgr().GetActiveRoot(), chat);
    chat->calls.clear();
    w->chatModeBox->SetCheck(1);
    EXPECT_EQ(mgr().m_bCanSetChatMode, 1);
    EXPECT_TRUE(chat->calls.empty());
    Select(*w, 0);
    Press(w, 'P', kCtrl, UIHotKeyWnd::kClassBindable);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kCloseControl);
    EXPECT_EQ(mgr().GetWindow(UIHotKeyWnd::kWindowId), nullptr);
    EXPECT_EQ(ScriptLog(), "");
}

// Scripts without the key functions: the window opens by hand, shows
// nothing, and every control and key leaves it working. Without
// "GetWindowInfo" the manager makes no window at all.
TEST_F(UIHotKeyWndTest, MissingScriptFunctionsLeaveTheWindowUsable) {
    UseScript("function GetWindowInfo(id) return 436, 424, 160, 40 end\n");
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(UIHotKeyWnd::EntryCount(0), 0);
    Frame();
    w->OnLBtnDown(20, 60);
    EXPECT_EQ(w->selectedRow, -1);
    for (int tab : {2, 3, 0}) w->SendMsg(w->tabs, UIHotKeyWnd::kMsgTab, tab);
    Press(w, 'A', kCtrl, UIHotKeyWnd::kClassBindable);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kResetControl);
    w->SendMsg(nullptr, 6, UIHotKeyWnd::kRightArrowControl);
    EXPECT_EQ(w->page, 1);
    Play([&] { w->SendMsg(nullptr, 6, UIHotKeyWnd::kOkControl); });
    EXPECT_EQ(mgr().GetWindow(UIHotKeyWnd::kWindowId), nullptr);
    Frame();

    // The lists without a key text function: the edit is made, its text empty.
    UseScript(std::string(kKeyTable) + "GetKeyDes = nil\n");
    w = Open();
    ASSERT_NE(w, nullptr);
    Select(*w, 0);
    Press(w, 'P', kCtrl, UIHotKeyWnd::kClassBindable);
    EXPECT_EQ(Pending(*w, 0, 0).key1, 'P');
    EXPECT_EQ(Pending(*w, 0, 0).keyDes, "");
    mgr().DeleteWindow(UIHotKeyWnd::kWindowId);
    Frame();

    UseScript("");
    EXPECT_EQ(mgr().MakeWindow(UIHotKeyWnd::kWindowId), nullptr);
}

// The window as drawn: the interface tab's first page with a new key, a
// cleared one and the selection, its page number and the hint above the row.
TEST_F(UIHotKeyWndTest, TheWindowMatchesItsGolden) {
    UIHotKeyWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->tabs->SetCurTab(2);
    Select(*w, 1);
    Press(w, 'M', kAlt, UIHotKeyWnd::kClassBindable);
    Select(*w, 0);
    Press(w, 27, 0, UIHotKeyWnd::kClassEscape);
    Select(*w, 35);
    Frame(true);
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "hotkey_window", 8, 600));
}

}  // namespace hotkey_test
