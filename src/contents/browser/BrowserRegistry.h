#pragma once
// The open browsers by window: at most five opened by pages, the one popup
// that "/web" reuses, the browser the player last touched, and the windows
// whose browsers close at the start of the next input pass (a browser never
// goes while the per-frame pass walks the registry). The window manager
// drives it through the hooks it installs. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "contents/browser/WebBrowserEngine.h"
#include "ui/framework/WebBrowserHooks.h"

class CWebBrowser;

namespace tal::browser {

class BrowserRegistry final : public tal::ui::WebBrowserHooks {
public:
    static constexpr size_t kMaxBrowserWindows = 5;
    static constexpr int kMsgNoMoreBrowsers = 1578;
    // A page's own new window takes 70 % of the screen.
    static constexpr float kNewWindowScale = 0.7f;

    BrowserRegistry() = default;
    ~BrowserRegistry() override;
    BrowserRegistry(const BrowserRegistry&) = delete;
    BrowserRegistry& operator=(const BrowserRegistry&) = delete;

    CWebBrowser* OpenWebBrowser(int width, int height);
    CWebBrowser* OpenWebBrowserWindow(int width, int height);
    CWebBrowser* FindWebBrowser(BrowserWindow window) const;
    CWebBrowser* FindChildWebBrowser(BrowserWindow parent) const;
    void RegisterWebBrowser(BrowserWindow window, CWebBrowser* browser);
    void CloseWebBrowser(BrowserWindow window);
    void QueueCloseWebBrowser(BrowserWindow window);

    // The engine's window was touched by the player (its bar's Enter goes there).
    void OnBrowserWindowTouched(BrowserWindow window) { current_ = FindWebBrowser(window); }
    CWebBrowser* GetCurrentWebBrowser() const { return current_; }
    CWebBrowser* GetPopup() const { return popup_; }
    size_t Count() const { return browsers_.size(); }

    // A page asked for a window of its own: a new browser at 70 % of the
    // screen goes there instead (none past five).
    CWebBrowser* OnNewWindowRequest(const std::string& address);

    // The main window lost its activation to a window of a browser.
    bool IsBrowserWindow(BrowserWindow window) const;

    void ProcessCloseQueue() override;
    void ProcessFrame() override;
    void RemoveAll() override;

private:
    void Destroy(CWebBrowser* browser);

    std::map<BrowserWindow, CWebBrowser*> browsers_;
    CWebBrowser* popup_ = nullptr;
    CWebBrowser* current_ = nullptr;
    std::vector<BrowserWindow> closeQueue_;
};

BrowserRegistry& GetBrowserRegistry();

// The size rules of the openers: "/web" takes the whole screen, the SNS
// window's browser at most 620 x 850, a page's new window 70 %.
struct BrowserSize {
    int width = 0, height = 0;
};
BrowserSize SnsBrowserSize(int screenWidth, int screenHeight);
BrowserSize NewWindowSize(int screenWidth, int screenHeight);

// "/web <address>": the popup at the screen's size, navigated; only http and
// https addresses are taken. False when refused.
bool RunWebCommand(const std::string& address);
// "/show_addressbar": the current browser's bar on or off.
void ToggleAddressBar();
// The SNS window's sign-in browser: the popup in full screen, else the main
// window's child browser (reused).
CWebBrowser* OpenAuthBrowser();

}  // namespace tal::browser
