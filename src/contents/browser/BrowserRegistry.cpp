/*
 * Keeps a map from engine windows to the browsers it owns. Opening makes a browser, asks it for a
 * window and registers it under that window; closing takes it out of the map and clears the popup
 * and current pointers before deleting it. A browser that wants to go during its own OnFrame only
 * queues its window, and ProcessCloseQueue does the closing later. The free functions add size
 * rules and chat commands on top of one shared registry, with screen size and main window read
 * from the installed host.
 */
#include "contents/browser/BrowserRegistry.h"

#include <algorithm>
#include <set>

#include "contents/browser/BrowserHost.h"
#include "contents/browser/CWebBrowser.h"
#include "foundation/Log.h"
#include "platform/OpenUrl.h"
#include "script/MsgStr.h"

namespace tal::browser {

namespace {

constexpr uint32_t kRegistryChatRed = 255;
constexpr int kSnsMaxWidth = 620;
constexpr int kSnsMaxHeight = 850;

BrowserHost g_idleHost;
// Not owned: nothing here deletes it, so an installed host must stay alive until it is replaced or
// set to null.
BrowserHost* g_host = nullptr;

}  // namespace

void SetBrowserHost(BrowserHost* host) { g_host = host; }
BrowserHost& GetBrowserHost() { return g_host ? *g_host : g_idleHost; }

BrowserRegistry& GetBrowserRegistry() {
    // Never destroyed: the window manager may still reach it at exit.
    static BrowserRegistry* registry = new BrowserRegistry;
    return *registry;
}

BrowserRegistry::~BrowserRegistry() { RemoveAll(); }

// The size counts only when a popup is made: an existing one comes back with the size it has. The
// result is never null, even when no window could be made.
CWebBrowser* BrowserRegistry::OpenWebBrowser(int width, int height) {
    if (popup_) return popup_;
    popup_ = new CWebBrowser;
    // A popup that could not be made stays the popup, unregistered.
    if (popup_->Create(GetBrowserHost().MainWindow(), width, height))
        RegisterWebBrowser(popup_->GetWindow(), popup_);
    return popup_;
}

CWebBrowser* BrowserRegistry::OpenWebBrowserWindow(int width, int height) {
    BrowserHost& host = GetBrowserHost();
    // The popup and the child browser count too once registered: with the popup and four page
    // windows open the size is 5, and the next request is refused.
    if (browsers_.size() >= kMaxBrowserWindows) {
        host.ShowChatWindow();
        host.ChatLine(MsgStr(kMsgNoMoreBrowsers), kRegistryChatRed);
        return nullptr;
    }
    auto* browser = new CWebBrowser;
    if (!browser->Create(host.MainWindow(), width, height)) {
        // Nothing else points to this browser yet, so it is freed here; its destructor also gives
        // back a mouse lock it lifted.
        delete browser;
        return nullptr;
    }
    RegisterWebBrowser(browser->GetWindow(), browser);
    return browser;
}

CWebBrowser* BrowserRegistry::FindWebBrowser(BrowserWindow window) const {
    const auto it = browsers_.find(window);
    return it == browsers_.end() ? nullptr : it->second;
}

CWebBrowser* BrowserRegistry::FindChildWebBrowser(BrowserWindow parent) const {
    for (const auto& [window, browser] : browsers_)
        if (browser->GetParentWindow() == parent) return browser;
    return nullptr;
}

void BrowserRegistry::RegisterWebBrowser(BrowserWindow window, CWebBrowser* browser) {
    if (!browser) return;
    CWebBrowser*& slot = browsers_[window];
    // A browser already under that window would be lost: it goes first.
    if (slot && slot != browser) {
        // The slot and the popup pointer are cleared before the delete, because the browser's
        // destructor calls the host and nothing should find the dying browser through them.
        CWebBrowser* old = slot;
        slot = nullptr;
        if (old == popup_) popup_ = nullptr;
        Destroy(old);
    }
    slot = browser;
}

void BrowserRegistry::CloseWebBrowser(BrowserWindow window) {
    if (const auto it = browsers_.find(window); it != browsers_.end()) {
        CWebBrowser* browser = it->second;
        browsers_.erase(it);
        if (browser == popup_) popup_ = nullptr;
        Destroy(browser);
    } else if (popup_ && popup_->GetWindow() == window) {
        // A popup whose window could not be made is not in the map and has window 0; closing
        // window 0 drops it, and the next OpenWebBrowser tries afresh.
        CWebBrowser* popup = popup_;
        popup_ = nullptr;
        Destroy(popup);
    }
}

void BrowserRegistry::QueueCloseWebBrowser(BrowserWindow window) {
    // One entry per window is enough: the rest would close nothing.
    if (std::find(closeQueue_.begin(), closeQueue_.end(), window) == closeQueue_.end()) closeQueue_.push_back(window);
}

// Callers have already removed the browser from the map and the popup pointer, so current_ is the
// last pointer to clear.
void BrowserRegistry::Destroy(CWebBrowser* browser) {
    if (current_ == browser) current_ = nullptr;
    delete browser;
}

CWebBrowser* BrowserRegistry::OnNewWindowRequest(const std::string& address) {
    const BrowserHost& host = GetBrowserHost();
    const BrowserSize size = NewWindowSize(host.ScreenWidth(), host.ScreenHeight());
    CWebBrowser* browser = OpenWebBrowserWindow(size.width, size.height);
    if (browser) browser->Navigate(address);
    return browser;
}

bool BrowserRegistry::IsBrowserWindow(BrowserWindow window) const {
    const CWebBrowser* browser = FindWebBrowser(window);
    return browser && browser->IsOwnWindow(window);
}

void BrowserRegistry::ProcessCloseQueue() {
    std::vector<BrowserWindow> queue;
    // The swap leaves the member empty, so a window queued while these close waits for the next
    // call instead of changing the vector being walked.
    queue.swap(closeQueue_);
    for (BrowserWindow window : queue) CloseWebBrowser(window);
}

void BrowserRegistry::ProcessFrame() {
    // A browser never closes itself here, but the host it calls might; walk
    // by window and look each up again.
    std::vector<BrowserWindow> windows;
    windows.reserve(browsers_.size());
    for (const auto& entry : browsers_) windows.push_back(entry.first);
    for (BrowserWindow window : windows) {
        if (browsers_.empty()) break;
        if (CWebBrowser* browser = FindWebBrowser(window)) browser->OnFrame();
    }
}

void BrowserRegistry::RemoveAll() {
    // A registered popup is both in the map and in popup_; the set keeps it from being deleted
    // twice.
    std::set<CWebBrowser*> all;
    for (const auto& entry : browsers_) all.insert(entry.second);
    if (popup_) all.insert(popup_);
    browsers_.clear();
    popup_ = nullptr;
    current_ = nullptr;
    closeQueue_.clear();
    for (CWebBrowser* browser : all) delete browser;
}

BrowserSize SnsBrowserSize(int screenWidth, int screenHeight) {
    // Each side is capped by itself: 1920 x 1080 gives 620 x 850, 800 x 600 gives 620 x 600.
    return {std::min(screenWidth, kSnsMaxWidth), std::min(screenHeight, kSnsMaxHeight)};
}

BrowserSize NewWindowSize(int screenWidth, int screenHeight) {
    // The casts drop the fraction: 1366 x 768 gives 956 x 537.
    return {static_cast<int>(static_cast<float>(screenWidth) * BrowserRegistry::kNewWindowScale),
            static_cast<int>(static_cast<float>(screenHeight) * BrowserRegistry::kNewWindowScale)};
}

bool RunWebCommand(const std::string& address) {
    // Typed in chat: only web pages, never local files or scripts.
    if (!tal::platform::IsWebAddress(address)) {
        tal::LogLine("\"/web\" takes only http and https addresses");
        return false;
    }
    const BrowserHost& host = GetBrowserHost();
    CWebBrowser* browser = GetBrowserRegistry().OpenWebBrowser(host.ScreenWidth(), host.ScreenHeight());
    return browser->Navigate(address);
}

void ToggleAddressBar() {
    if (CWebBrowser* browser = GetBrowserRegistry().GetCurrentWebBrowser())
        browser->ShowAddressBar(!browser->IsAddressBarShown());
}

CWebBrowser* OpenAuthBrowser() {
    BrowserHost& host = GetBrowserHost();
    const BrowserSize size = SnsBrowserSize(host.ScreenWidth(), host.ScreenHeight());
    BrowserRegistry& registry = GetBrowserRegistry();
    if (host.IsFullScreen()) return registry.OpenWebBrowser(size.width, size.height);
    // A reused child keeps its earlier size. A new one skips the window limit, since it does not
    // go through OpenWebBrowserWindow.
    if (CWebBrowser* child = registry.FindChildWebBrowser(host.MainWindow())) return child;
    auto* browser = new CWebBrowser;
    browser->CreateChild(host.MainWindow(), size.width, size.height);
    registry.RegisterWebBrowser(browser->GetWindow(), browser);
    return browser;
}

}  // namespace tal::browser
