// The account-limited tool end to end through the practice server: the chat
// word opens the window, a name is answered with the item's id, an entry is
// kept and refused as the server decides, deleted, and the close button's
// request has the server close the window.
#include "GameModeSessionFixture.h"
#include "PracticeLimitedTool.h"
#include "SampleRouletteAssets.h"
#include "app/CModeMgr.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/UtilityWindows.h"
#include "ui/windows/progress_events_options/utility/UIAccountLimitedToolWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace limited_tool_session_test {

using tal::test::GameModeSession;

// Runs the tool window against the practice server and checks that its state follows the server's
// answers. The single test goes through search, a refused entry, a kept entry, deletion and
// closing, each step starting from the state the last one left. Clicks are sent as control
// messages to the window, and the change each answer makes, such as a button disabled or a text
// emptied, tells the test that it has arrived. The helpers say the chat word, fill the number
// fields and look for a line in the tool's log.
class LimitedToolSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterUtilityWindows();
    }
    void TearDown() override {
        LeaveProgramConnection();
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const std::string& text) {
        // The message carries the address of this local array, which is valid only until the call
        // returns.
        std::array<std::string, 3> texts{text, "", ""};
        CMode& asMode = game;
        asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
    }
    static bool Logged(UIAccountLimitedToolWnd* tool, const std::string& line) {
        for (const std::string& row : tool->logView->rows)
            if (row == line) return true;
        return false;
    }
    static void Fill(UIAccountLimitedToolWnd* tool, const std::array<const char*, 9>& fields) {
        // The first edit holds the item name, so the nine values go into edits 1 to 9.
        for (size_t i = 0; i < fields.size(); ++i) tool->edits[i + 1]->SetText(fields[i]);
    }
};

TEST_F(LimitedToolSession, TheServerOpensTheToolAndDecidesEveryStep) {
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    EXPECT_EQ(windows.GetWindow(UIAccountLimitedToolWnd::kWindowId), nullptr);

    Say(*game, "!tool");
    UIAccountLimitedToolWnd* tool = nullptr;
    // The pointer found here is used for all later steps, up to the close request at the end.
    ASSERT_TRUE(RunUntil(*game, [&] {
        tool = dynamic_cast<UIAccountLimitedToolWnd*>(windows.GetWindow(UIAccountLimitedToolWnd::kWindowId));
        return tool != nullptr;
    }));

    tool->edits[0]->SetText("Lantern Shard");
    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kSearchId);
    ASSERT_TRUE(RunUntil(*game, [&] { return tool->itemIdText->GetFullText() == "12815"; }));
    EXPECT_FALSE(tool->addButton->disabled);

    // The form lets an end before the start through; the server refuses it.
    Fill(tool, {"2", "5", "1", "9", "0", "3", "1", "9", "0"});
    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kAddId);
    // The add button going dead marks the refusal's arrival, so the log is read only after it.
    ASSERT_TRUE(RunUntil(*game, [&] { return tool->addButton->disabled; }));
    EXPECT_TRUE(Logged(tool, MsgStr(2516)));

    // The name is still in its field, so searching again is enough to bring the add button back
    // after the refusal.
    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kSearchId);
    ASSERT_TRUE(RunUntil(*game, [&] { return !tool->addButton->disabled; }));
    // The start moves from 5 1 9 0 to 3 1 9 0 and the end to 3 31 23 59, so the end now comes
    // after the start.
    Fill(tool, {"2", "3", "1", "9", "0", "3", "31", "23", "59"});
    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kAddId);
    ASSERT_TRUE(RunUntil(*game, [&] { return tool->edits[1]->disabled == 1; })) << "the kept entry's numbers lock";
    EXPECT_TRUE(Logged(tool, MsgStr(2515)));
    EXPECT_FALSE(tool->deleteButton->disabled);

    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kDeleteId);
    // The emptied id text marks the answer to the deletion; the name and the delete button are
    // checked after it.
    ASSERT_TRUE(RunUntil(*game, [&] { return tool->itemIdText->GetFullText().empty(); }));
    EXPECT_EQ(tool->edits[0]->GetText(), "");
    EXPECT_TRUE(tool->deleteButton->disabled);

    tool->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_NE(windows.GetWindow(UIAccountLimitedToolWnd::kWindowId), nullptr) << "the click alone closes nothing";
    // The window goes only while the game runs and takes in the server's answer, so closing needs
    // a wait, unlike an ordinary window.
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIAccountLimitedToolWnd::kWindowId) == nullptr; }));
}

}  // namespace limited_tool_session_test
