// The pop-up menu (one row under the pointer) and the command list drawn on
// the real device from the sample pictures.
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UICommandListWnd.h"
#include "ui/windows/common/UIMenuWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace popup_draw_test {

// Draws a pop-up menu and a command list side by side and compares the frame with a stored
// picture. The list takes its toggles from this host, which SetUp installs as the global game
// state host and the test fills before making the window. SetUp also writes the sample pictures to
// a temporary folder, and TearDown undoes the global state in turn. The hovered rows are set by
// the test itself, not by pointer input.
class PopupToggleHost : public tal::GameStateHost {
public:
    std::vector<tal::CmdOnOffView> GetCmdOnOffList() override { return toggles; }
    std::vector<tal::CmdOnOffView> toggles;
};

class UIPopupWindowsDrawTest : public tal::test::UIHarnessTest {
protected:
    UIPopupWindowsDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // Both caches are emptied once the files are written, so pictures loaded by an earlier
        // test are not drawn instead.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::SetGameStateHost(&host);
    }
    void TearDown() override {
        // The windows go first, while the host and the control kit they were made with are still
        // in place.
        UIWindowMgr::ResetInstance();
        tal::SetGameStateHost(nullptr);
        GetGameState().m_chatCommandList.clear();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    PopupToggleHost host;
};

TEST_F(UIPopupWindowsDrawTest, MenuAndCommandListMatchTheirGolden) {
    // The toggles keep pointers to these two, so they live outside the Play body and outlast its
    // frames.
    int32_t on = 1, off = 0;
    host.toggles = {{"/tips", 106, &on}, {"/quiet", 77, &off}, {"/noctrl", 78, &on}};
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* list = dynamic_cast<UICommandListWnd*>(windows.MakeWindow(UICommandListWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        list->Move(20, 40);
        list->hovered = 1;
        auto* menu = dynamic_cast<UIMenuWnd*>(windows.MakeWindow(UIMenuWnd::kWindowId));
        ASSERT_NE(menu, nullptr);
        for (const char* row : {"Ask to trade", "-", "Save whisper log", "Add as friend"}) {
            if (std::string(row) == "-") menu->SendMsg(nullptr, UIMenuWnd::kMsgAddSeparator);
            else menu->SendMsg(nullptr, UIMenuWnd::kMsgAddItem, reinterpret_cast<intptr_t>(row));
        }
        // Sent after the last row, so that the fitted size covers them all.
        menu->SendMsg(nullptr, UIMenuWnd::kMsgFit);
        menu->Move(360, 120);
        // The point is relative to the menu, which stands at (360, 120) on the screen.
        menu->OnMouseHover(10, 24);
        // The hovered row was written straight into the field, so the redraw is asked for
        // separately.
        list->Invalidate();
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "common_popups", 8, 600));
}

}  // namespace popup_draw_test
