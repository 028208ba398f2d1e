/*
 * Supplies the engine used when no maker is installed: it passes addresses to the platform and
 * merely records size and visibility. Its empty Address() means CWebBrowser::OnFrame never sees a
 * result page, so a linking flow does not close the browser by itself.
 */
#include "contents/browser/WebBrowserEngine.h"
#include "platform/OpenUrl.h"

namespace tal::browser {

namespace {

class DesktopBrowserEngine final : public WebBrowserEngine {
public:
    BrowserWindow Create(BrowserWindow, int width, int height, bool) override {
        // No window of ours exists: a number of its own stands for it in
        // the registry.
        static BrowserWindow next = 0x10000;
        // The counter is shared by all engines, so the first window is 0x10001 and no two share a
        // registry key. Being non-zero, it also counts as success in CWebBrowser::Create.
        window_ = ++next;
        width_ = width;
        height_ = height;
        return window_;
    }
    bool Navigate(const std::string& address) override { return tal::platform::OpenWebPage(address); }
    std::string Address() const override { return {}; }
    void SetSize(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Show(bool show) override { visible_ = show; }
    bool IsVisible() const override { return visible_; }
    bool HasAddressBar() const override { return false; }
    void ShowAddressBar(bool) override {}
    int AddressBarHeight() const override { return 0; }
    void SetAddressBarText(const std::string&) override {}
    bool IsOwnWindow(BrowserWindow window) const override { return window != 0 && window == window_; }

private:
    BrowserWindow window_ = 0;
    int width_ = 0, height_ = 0;
    bool visible_ = false;
};

EngineMaker& Maker() {
    static EngineMaker maker;
    return maker;
}

}  // namespace

void SetEngineMaker(EngineMaker maker) { Maker() = std::move(maker); }

// The maker is asked anew for each browser, so changing it leaves existing browsers with the
// engine they have.
std::unique_ptr<WebBrowserEngine> MakeEngine() { return Maker() ? Maker()() : MakeDesktopEngine(); }

std::unique_ptr<WebBrowserEngine> MakeDesktopEngine() { return std::make_unique<DesktopBrowserEngine>(); }

}  // namespace tal::browser
