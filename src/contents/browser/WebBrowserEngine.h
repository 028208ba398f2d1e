#pragma once
// What a browser engine offers CWebBrowser: a window of its own, navigation,
// the page's current address, size and visibility, and an address bar when
// it has one. The desktop engine (DesktopBrowserEngine.cpp) hands addresses
// to the desktop's browser; tests install a fake.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tal::browser {

using BrowserWindow = uintptr_t;  // 0: none

class WebBrowserEngine {
public:
    virtual ~WebBrowserEngine() = default;
    // The engine's window: a popup over parent, or a child of it; 0 when it
    // cannot make one.
    virtual BrowserWindow Create(BrowserWindow parent, int width, int height, bool child) = 0;
    virtual bool Navigate(const std::string& address) = 0;
    // Where the page is now; empty when the engine cannot tell.
    virtual std::string Address() const = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    // Engines without an address bar answer false and ignore the rest.
    virtual bool HasAddressBar() const = 0;
    virtual void ShowAddressBar(bool show) = 0;
    virtual int AddressBarHeight() const = 0;
    virtual void SetAddressBarText(const std::string& text) = 0;
    // The engine's window or one whose parent it is.
    virtual bool IsOwnWindow(BrowserWindow window) const = 0;
    // Whether its pages stay in this process and tell where they went: only
    // then may an address carry a secret, and a page's result be seen.
    virtual bool KeepsPagesInside() const { return false; }
};

using EngineMaker = std::function<std::unique_ptr<WebBrowserEngine>()>;
// Null puts the desktop engine back.
void SetEngineMaker(EngineMaker maker);
std::unique_ptr<WebBrowserEngine> MakeEngine();

// The desktop's browser: every http(s) address opens there; it has no
// address bar and never tells where a page went.
std::unique_ptr<WebBrowserEngine> MakeDesktopEngine();

}  // namespace tal::browser
