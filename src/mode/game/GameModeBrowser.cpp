// The embedded browsers in the running program: their host (the game's
// mouse, the lock option, the chat, the SNS link flag) and the two chat
// commands that drive them.
#include "3dlib/renderer/CRenderer.h"
#include "app/CMouse.h"
#include "app/MainWindow.h"
#include "contents/browser/BrowserHost.h"
#include "contents/browser/BrowserRegistry.h"
#include "contents/twitter/SnsWindowLink.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/ProgramManagers.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kWebCommand = 206;
constexpr int kAddressBarCommand = 203;

// Holds no state of its own: each call goes to the window, renderer, mouse, game state or window
// manager as it is at that moment, so one instance can serve for as long as it is installed.
class ProgramBrowserHost final : public tal::browser::BrowserHost {
public:
    tal::browser::BrowserWindow MainWindow() const override {
        return reinterpret_cast<tal::browser::BrowserWindow>(GetMainWindow());
    }
    int ScreenWidth() const override {
        // Without a renderer the window manager's size answers instead. ScreenHeight tests the
        // same pointer, so width and height come from the same source.
        return g_renderer ? g_renderer->displayWidth : UIWindowMgr::GetInstance().GetScreenWidth();
    }
    int ScreenHeight() const override {
        return g_renderer ? g_renderer->displayHeight : UIWindowMgr::GetInstance().GetScreenHeight();
    }
    bool IsFullScreen() const override { return GetMainWindow() && GetMainWindow()->FullScreen(); }
    bool MouseLock() const override { return GetGameState().m_options.mouseExclusive != 0; }
    void SetMouseLock(bool on) override {
        // Stored as 1 or 0, while MouseLock takes any non-zero value as locked. Switching the lock
        // on only sets the option here; the cursor is not confined by this call.
        GetGameState().m_options.mouseExclusive = on ? 1 : 0;
        // The desktop's browser is outside our window: the cursor must reach it.
        if (GetMainWindow() && !on) GetMainWindow()->ConfineCursor(false);
    }
    int MouseX() const override { return GetMouse().GetXPos(); }
    int MouseY() const override { return GetMouse().GetYPos(); }
    void SetMouse(int x, int y) override {
        GetMouse().SetX(x);
        GetMouse().SetY(y);
    }
    // Takes the size through the two methods above, so it also works before there is a renderer.
    void InitMouse() override { GetMouse().Init(ScreenWidth(), ScreenHeight()); }
    void ClearMouseButtons() override { GetMouse().ClearButtons(); }
    void ShowSystemCursor(bool show) override { tal::platform::ShowSystemCursor(show); }
    void ActivateMainWindow() override { SetAppActive(1); }
    void ChatLine(const std::string& text, uint32_t colour) override {
        UIWindowMgr::GetInstance().SendMsg(1, text, colour, 0, 0);
    }
    void ShowChatWindow() override { UIWindowMgr::GetInstance().SendMsg(3); }
    void OpenMessageBox(const std::string& text, const std::string& caption) override {
        UIWindowMgr::MessageBoxArgs args;
        args.text = text;
        args.caption = caption;
        UIWindowMgr::GetInstance().OpenMessageBox(args);
    }
    void SetSnsConnected(bool connected) override {
        // The link flag is kept in two places, the game state and the SNS window link; both are
        // set here so that they agree.
        GetGameState().m_snsConnected = connected ? 1 : 0;
        tal::twitter::SetSnsWindowLinked(connected);
    }
};

}  // namespace

namespace tal {

void InstallBrowsers() {
    // Static because only its address is handed over: the host must outlive this call.
    static ProgramBrowserHost host;
    tal::browser::SetBrowserHost(&host);
    tal::ui::SetWebBrowserHooks(&tal::browser::GetBrowserRegistry());
}

void UninstallBrowsers() {
    // The browsers are removed while the hooks and the host are still installed; those two are
    // then cleared in the reverse order of InstallBrowsers.
    tal::browser::GetBrowserRegistry().RemoveAll();
    tal::ui::SetWebBrowserHooks(nullptr);
    tal::browser::SetBrowserHost(nullptr);
}

}  // namespace tal

// True means the command was one of the two handled here, whatever came of it. The web command
// passes on only the first argument, and the address bar command ignores all three.
bool CGameMode::ProcessBrowserCommand(int command, const std::array<std::string, 3>& args) {
    if (command == kWebCommand) {
        tal::browser::RunWebCommand(args[0]);
        return true;
    }
    if (command == kAddressBarCommand) {
        tal::browser::ToggleAddressBar();
        return true;
    }
    return false;
}
