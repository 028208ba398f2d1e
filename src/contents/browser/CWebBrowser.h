#pragma once
// One embedded browser: an engine's window, popup or child of the main
// window, sized so that it never covers the screen exactly, with an address
// bar that starts hidden; its per-frame check hands the cursor between the
// game and the page and watches a linking flow for its result pages. Main
// thread only.
#include <memory>
#include <string>

#include "contents/browser/WebAddress.h"
#include "contents/browser/WebBrowserEngine.h"

class CWebBrowser {
public:
    static constexpr int kAddressBarHeight = 22;
    static constexpr int kLinkServicePort = 3000;

    CWebBrowser();
    ~CWebBrowser();
    CWebBrowser(const CWebBrowser&) = delete;
    CWebBrowser& operator=(const CWebBrowser&) = delete;

    // The popup form; false when the engine makes no window.
    bool Create(tal::browser::BrowserWindow parent, int width, int height);
    // The child form, centred in the parent's client area (the main window's).
    void CreateChild(tal::browser::BrowserWindow parent, int width, int height);
    bool Navigate(std::string address);
    void Show(bool show);
    void ShowAddressBar(bool show);
    void Resize(int width, int height);
    void OnFrame();
    bool IsOwnWindow(tal::browser::BrowserWindow window) const;
    // Whether its engine keeps pages in this process (WebBrowserEngine::KeepsPagesInside).
    bool KeepsPagesInside() const { return engine_ && engine_->KeepsPagesInside(); }

    tal::browser::BrowserWindow GetWindow() const { return window_; }
    tal::browser::BrowserWindow GetParentWindow() const { return parent_; }
    bool IsAddressBarShown() const { return addressBarShown_; }
    int GetControlWidth() const { return controlWidth_; }
    int GetControlHeight() const { return controlHeight_; }
    bool IsWatching() const { return watch_.valid; }

    // The social network's authentication page ("host/path"); pages of a
    // watched flow other than it and the result pages close the browser.
    // Empty: none is known, and no page closes it.
    static void SetAuthenticationPage(const std::string& hostAndPath);

private:
    bool Embed(int width, int height);

    std::unique_ptr<tal::browser::WebBrowserEngine> engine_;
    tal::browser::BrowserWindow window_ = 0;
    bool cursorShown_ = false;
    bool addressBarShown_ = false;
    bool hasAddressBar_ = false;
    int screenWidth_ = 0, screenHeight_ = 0;
    int controlWidth_ = 0, controlHeight_ = 0;
    int clientWidth_ = 0, clientHeight_ = 0;  // the window's, as last resized
    bool mouseLockReleased_ = false;
    // The linking service's site (scheme, host, port 3000) of the last
    // address navigated to; invalid when it named no such site.
    tal::browser::WebAddress watch_;
    tal::browser::BrowserWindow parent_ = 0;
};
