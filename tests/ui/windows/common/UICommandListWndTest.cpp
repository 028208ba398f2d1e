// The command list: its cells, the scroll range, running a command, the two
// tabs, and the help text's arguments.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "support/StandInGameMode.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UICommandListWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace command_list_test {

using Sent = tal::test::SentModeMsg;

// The toggles as the game mode would list them.
class ToggleHost : public tal::GameStateHost {
public:
    // Copies the entries, but the pointers in them still lead to the test's own integers, so a
    // value changed later is seen without filling the list again.
    std::vector<tal::CmdOnOffView> GetCmdOnOffList() override { return toggles; }
    std::vector<tal::CmdOnOffView> toggles;
};

class UICommandListWndTest : public tal::test::UIHarnessTest {
protected:
    UICommandListWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // about here.
        if (HasFatalFailure()) return;
        RegisterCommonWindows();
        tal::SetGameStateHost(&host);
        GetGameState().m_chatCommandList.clear();
    }
    void TearDown() override {
        // The host is a member of this fixture, so the global pointer must be dropped before the
        // fixture goes.
        tal::SetGameStateHost(nullptr);
        GetGameState().m_chatCommandList.clear();
        GetGameState().CloseLuaMgr();
        UIHarnessTest::TearDown();
    }
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            // The body is moved into the mode, so the factory can serve one Run only.
            return new tal::test::StandInGameMode(std::move(body), [this] { Frame(); }, &sent);
        });
        GetModeMgr().Run(1, "mossgate");
        // The factory refers to this call's body, so the manager holding it is replaced before the
        // function returns.
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // Entry i gets the number 500 + i, which lets a test tell from the sent message which entry
    // was run.
    void Commands(int count) {
        for (int i = 0; i < count; ++i)
            GetGameState().m_chatCommandList.push_back({"/cmd" + std::to_string(i), 500 + i, ""});
    }
    UICommandListWnd* Open(int tab) {
        auto* window = dynamic_cast<UICommandListWnd*>(Mgr().MakeWindow(UICommandListWnd::kWindowId));
        if (window && window->tab) {
            window->tab->SendMsg(window, UITab::kMsgSetTab, tab);
            // The two lists differ in length, so the scroll range is worked out again for the
            // chosen tab.
            window->UpdateScroll();
        }
        return window;
    }

    ToggleHost host;
    std::vector<Sent> sent;
};

TEST_F(UICommandListWndTest, SeventeenEntriesMakeNineRowsWithOneToScroll) {
    // Two entries share a row, so 17 need nine rows. Eight are visible, which leaves one to
    // scroll.
    Commands(17);
    InGame([&] {
        UICommandListWnd* window = Open(UICommandListWnd::kCommandTab);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->scrollBar, nullptr);
        EXPECT_EQ(std::pair(window->x, window->y), std::pair(640 - 250, 200)) << "kept on the screen";
        EXPECT_EQ(window->visibleRows, 8);
        EXPECT_TRUE(window->scrollable);
        EXPECT_EQ(window->scrollBar->maximum, 1);
        EXPECT_EQ(window->scrollBar->visibleAmount, 8);
        EXPECT_EQ(window->scrollBar->totalAmount, 9);
        window->OnWheel(-120);
        EXPECT_EQ(window->firstRow, 1) << "three rows asked, one there";
        EXPECT_EQ(window->scrollBar->position, 1);
        EXPECT_EQ(window->SendMsg(nullptr, UIScrollBar::kMsgScrollV, 3), 0) << "nothing changed";
        // The answer is the change in rows that really happened: from row 1 a page up can only
        // reach row 0, so it is -1 and not a whole page.
        EXPECT_EQ(window->SendMsg(nullptr, UIScrollBar::kMsgPageUp), -1);
        EXPECT_EQ(window->firstRow, 0);
        EXPECT_EQ(window->SendMsg(nullptr, UIScrollBar::kMsgPageDown), 1);
        EXPECT_EQ(window->EntryAt(30, 20), 2) << "row 0 now shows entries 2 and 3";
        // The entry is (first row + row) * 2 + column. Here that is (1 + 7) * 2 + 0 = 16, the last
        // one; the cell beside it would be 17, which does not exist.
        EXPECT_EQ(window->EntryAt(30, 20 + 7 * 20), 16);
        EXPECT_EQ(window->EntryAt(130, 20 + 7 * 20), -1) << "past the last entry";
    });
}

TEST_F(UICommandListWndTest, CellsUnderThePointer) {
    Commands(5);
    InGame([&] {
        UICommandListWnd* window = Open(UICommandListWnd::kCommandTab);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->scrollable);
        // Rows begin at y = 17 and are 20 high, and the second column begins at x = 125. So (124,
        // 36) is still entry 0, while (249, 37) is row 1, column 1, entry 3. With five entries,
        // (130, 57) would be entry 5 and gives -1.
        const struct {
            int x, y, entry;
        } cases[] = {
            {30, 16, -1}, {30, 17, 0}, {124, 36, 0}, {125, 17, 1}, {249, 37, 3},
            {30, 57, 4},  {130, 57, -1}, {-1, 30, -1}, {30, 8 * 20 + 16, -1}, {30, 8 * 20 + 17, -1},
        };
        for (const auto& c : cases) EXPECT_EQ(window->EntryAt(c.x, c.y), c.entry) << c.x << "," << c.y;
    });
}

TEST_F(UICommandListWndTest, AClickRunsTheEntrysCommandAndTheTabsChooseTheList) {
    Commands(3);
    int32_t shown = 1;
    // The second toggle has no value to point to; a click needs only its number.
    host.toggles = {{"/tips", 106, &shown}, {"/quiet", 77, nullptr}};
    InGame([&] {
        UICommandListWnd* window = Open(UICommandListWnd::kOnOffTab);
        ASSERT_NE(window, nullptr);
        window->OnLBtnDown(130, 20);
        EXPECT_EQ(sent, (std::vector<Sent>{{42, 77}}));
        // Row 1, column 1 would be entry 3, but there are only two toggles.
        window->OnLBtnDown(130, 40);
        EXPECT_EQ(sent.size(), 1u) << "an empty cell does nothing";
        // The tab control's lower half is the command list.
        window->tab->OnLBtnDown(5, 60);
        EXPECT_EQ(window->CurrentTab(), UICommandListWnd::kCommandTab);
        window->OnLBtnDown(30, 40);
        // Row 1, column 0 is entry 2, whose number is 500 + 2.
        EXPECT_EQ(sent.back(), (Sent{42, 502}));
        window->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
        EXPECT_EQ(Mgr().GetWindow(UICommandListWnd::kWindowId), nullptr);
    });
}

TEST_F(UICommandListWndTest, HelpTextsAreAskedWithTheToggleValueOfCommand106Only) {
    tal::test::TempDir scripts(true);
    // The script notes each request as name=value, and Asked hands the note back to the test.
    scripts.Write("help.lua",
                  "asked = ''\n"
                  "function l_GetCmdHelpMsg(name, v) asked = name .. '=' .. v return 'help for ' .. name end\n"
                  "function Asked() return asked end\n");
    CGameState& gs = GetGameState();
    gs.m_luaMgr = std::make_unique<CLuaMgr>();
    gs.m_luaMgr->Init();
    ASSERT_TRUE(gs.m_luaMgr->LoadFile("help", false, true));
    int32_t tipsOn = 1;
    // Set to 1 on purpose: if the window passed this value on, the note would read "/quiet=1" and
    // not the expected -1.
    int32_t quietOn = 1;
    host.toggles = {{"/tips", 106, &tipsOn}, {"/quiet", 77, &quietOn}};
    Commands(1);
    InGame([&] {
        UICommandListWnd* window = Open(UICommandListWnd::kOnOffTab);
        ASSERT_NE(window, nullptr);
        const struct {
            int tab, x;
            const char* asked;
        } cases[] = {
            {UICommandListWnd::kOnOffTab, 30, "/tips=1"},
            {UICommandListWnd::kOnOffTab, 130, "/quiet=-1"},
            {UICommandListWnd::kCommandTab, 30, "/cmd0=-1"},
        };
        for (const auto& c : cases) {
            window->tab->SendMsg(window, UITab::kMsgSetTab, c.tab);
            window->OnMouseHover(c.x, 25);
            std::string asked;
            ASSERT_TRUE(CallLuaFunction(gs.GetLuaMgr(), "Asked", ">s", &asked));
            EXPECT_EQ(asked, c.asked);
        }
        // Only the integer changes, not the host's list, so the next hover has to read through the
        // pointer again.
        tipsOn = 0;
        // The loop ended on the command tab, so the toggles have to be chosen again before
        // hovering.
        window->tab->SendMsg(window, UITab::kMsgSetTab, UICommandListWnd::kOnOffTab);
        window->OnMouseHover(30, 25);
        std::string asked;
        ASSERT_TRUE(CallLuaFunction(gs.GetLuaMgr(), "Asked", ">s", &asked));
        EXPECT_EQ(asked, "/tips=0") << "the value as it is now";
    });
}

}  // namespace command_list_test
