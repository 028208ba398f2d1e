// The browser chat commands in a game on the practice server: "/web" opens a
// web address in the desktop's browser through the popup and refuses any
// other; the window manager's passes drive the browsers and a mode change
// closes them.
#include "GameModeSessionFixture.h"
#include "contents/browser/BrowserHost.h"
#include "contents/browser/BrowserRegistry.h"
#include "contents/browser/CWebBrowser.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/ProgramManagers.h"
#include "platform/OpenUrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/WebBrowserHooks.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace browser_session_test {

using tal::test::GameModeSession;

class BrowserSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        tal::InstallBrowsers();
        tal::platform::SetWebPageStarter([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        tal::UninstallBrowsers();
        tal::platform::SetWebPageStarter(nullptr);
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    // A chat line as the chat window hands it to the mode.
    static void Type(CGameMode& game, const std::string& line) {
        int command = 0;
        std::array<std::string, 3> args;
        const int offset = GetGameState().ParseChatCommand(line.c_str(), &command, args);
        if (offset != -1) UIWindowMgr::GetInstance().SetChatText(line.substr(static_cast<size_t>(offset)));
        static_cast<CMode&>(game).SendMsg(42, command, reinterpret_cast<intptr_t>(&args), 0, 0);
    }
    std::vector<std::string> opened;
};

TEST_F(BrowserSession, WebOpensOnlyWebAddressesAndTheModeChangeClosesTheBrowser) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    tal::browser::BrowserRegistry& registry = tal::browser::GetBrowserRegistry();

    Type(*game, "/web file:///etc/passwd");
    Type(*game, "/web javascript:alert(1)");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(registry.GetPopup(), nullptr);

    Type(*game, "/web https://pages.example/guide");
    ASSERT_EQ(opened, std::vector<std::string>{"https://pages.example/guide"});
    ASSERT_NE(registry.GetPopup(), nullptr);
    EXPECT_EQ(registry.Count(), 1u);
    // No current browser: the address bar command changes nothing.
    Type(*game, "/show_addressbar");
    EXPECT_FALSE(registry.GetPopup()->IsAddressBarShown());

    // The window manager's passes reach the browsers.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    registry.QueueCloseWebBrowser(registry.GetPopup()->GetWindow());
    windows.ProcessWindows();
    EXPECT_EQ(registry.Count(), 1u);
    windows.ProcessInput();
    EXPECT_EQ(registry.Count(), 0u);

    Type(*game, "/web http://pages.example/second");
    EXPECT_EQ(opened.size(), 2u);
    windows.RemoveAllWindows();
    EXPECT_EQ(registry.GetPopup(), nullptr);
    EXPECT_EQ(registry.Count(), 0u);
}

}  // namespace browser_session_test
