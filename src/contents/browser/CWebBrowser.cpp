/*
 * Drives one engine window from creation to teardown. Create or CreateChild must come first, then
 * Navigate loads an address and shows the window, and OnFrame keeps the size, the cursor and the
 * watched linking flow up to date. Navigate sets watch_, which OnFrame compares with the engine's
 * current address to find the flow's end. The browser never deletes itself: it queues its window
 * with the registry. The destructor undoes what was done to the mouse lock and the cursor.
 */
#include "contents/browser/CWebBrowser.h"

#include "contents/browser/BrowserHost.h"
#include "contents/browser/BrowserRegistry.h"
#include "foundation/Log.h"
#include "script/MsgStr.h"

namespace {

constexpr int kMsgSnsServerFailed = 3233;
constexpr uint32_t kWatchChatRed = 255;

// One page shared by all browsers, built on first use and empty until SetAuthenticationPage is
// called.
std::string& AuthenticationPage() {
    static std::string page;
    return page;
}

}  // namespace

using tal::browser::GetBrowserHost;

void CWebBrowser::SetAuthenticationPage(const std::string& hostAndPath) { AuthenticationPage() = hostAndPath; }

CWebBrowser::CWebBrowser() : engine_(tal::browser::MakeEngine()) {
    tal::browser::BrowserHost& host = GetBrowserHost();
    screenWidth_ = host.ScreenWidth();
    screenHeight_ = host.ScreenHeight();
    // The cursor must be free to reach the page: the first browser opened
    // under the lock lifts it until that browser goes.
    if (host.MouseLock()) {
        // The position is read before the lock changes and written back after, so the game's mouse
        // stays put whatever the change does to it.
        const int x = host.MouseX(), y = host.MouseY();
        host.SetMouseLock(false);
        host.SetMouse(x, y);
        // Only the browser that lifted the lock restores it; one opened later finds the lock off
        // and leaves it alone.
        mouseLockReleased_ = true;
    }
}

CWebBrowser::~CWebBrowser() {
    tal::browser::BrowserHost& host = GetBrowserHost();
    if (mouseLockReleased_) {
        const int x = host.MouseX(), y = host.MouseY();
        host.SetMouseLock(true);
        host.SetMouse(x, y);
        host.ActivateMainWindow();
    }
    if (cursorShown_) {
        host.ShowSystemCursor(false);
        host.ClearMouseButtons();
        cursorShown_ = false;
    }
    if (engine_) engine_->Show(false);
}

bool CWebBrowser::Create(tal::browser::BrowserWindow parent, int width, int height) {
    // The parent is not stored for a popup, so GetParentWindow stays 0 and the registry's child
    // search passes it over.
    window_ = engine_->Create(parent, width, height, false);
    if (!window_) {
        tal::LogLine("failed : CreateWindow()");
        return false;
    }
    return Embed(width, height);
}

void CWebBrowser::CreateChild(tal::browser::BrowserWindow parent, int width, int height) {
    window_ = engine_->Create(parent, width, height, true);
    parent_ = parent;
    if (!window_) tal::LogLine("failed : CreateWindow()");
    Embed(width, height);
}

bool CWebBrowser::Embed(int width, int height) {
    // This can run before hasAddressBar_ is known because the bar starts hidden and takes no
    // height yet.
    Resize(width, height);
    hasAddressBar_ = engine_->HasAddressBar();
    if (hasAddressBar_) engine_->ShowAddressBar(false);
    return true;
}

bool CWebBrowser::Navigate(std::string address) {
    watch_ = {};
    // A linking flow runs on the service's port; only its own site's result
    // pages count.
    const tal::browser::WebAddress target = tal::browser::ParseWebAddress(address);
    if (target.valid && target.explicitPort && target.port == kLinkServicePort) watch_ = target;
    const bool navigated = engine_->Navigate(address);
    engine_->Show(true);
    if (hasAddressBar_) engine_->SetAddressBarText(address);
    if (!navigated) tal::LogLine("failed : Navigate()");
    return navigated;
}

void CWebBrowser::Show(bool show) { engine_->Show(show); }

void CWebBrowser::ShowAddressBar(bool show) {
    // Kept even for an engine without a bar, so that toggling still alternates.
    addressBarShown_ = show;
    if (!hasAddressBar_) return;
    engine_->ShowAddressBar(show);
    Resize(clientWidth_, clientHeight_);
}

void CWebBrowser::Resize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    // Never exactly the screen's size: the engine would take that for full screen.
    controlWidth_ = width == screenWidth_ ? width - 1 : width;
    controlHeight_ = height == screenHeight_ ? height - 1 : height;
    // On a 1920 x 1080 screen a full-size request gives 1919 x 1079, and a shown bar 22 high
    // leaves 1079 - 26 = 1053.
    if (addressBarShown_ && hasAddressBar_) controlHeight_ -= engine_->AddressBarHeight() + 4;
    engine_->SetSize(controlWidth_, controlHeight_);
}

void CWebBrowser::OnFrame() {
    if (!engine_->IsVisible()) return;
    if (engine_->Width() != controlWidth_ || engine_->Height() != controlHeight_)
        engine_->SetSize(controlWidth_, controlHeight_);

    tal::browser::BrowserHost& host = GetBrowserHost();
    if (host.PointerOverMainWindow()) {
        // cursorShown_ limits the host calls to the frames where the pointer crosses over, not
        // every frame.
        if (cursorShown_) {
            host.ShowSystemCursor(false);
            host.ClearMouseButtons();
            cursorShown_ = false;
        }
    } else if (!cursorShown_) {
        // The game's cursor waits off screen, without buttons, while the page has the pointer.
        host.ShowSystemCursor(true);
        host.InitMouse();
        host.SetMouse(-100, -100);
        host.ClearMouseButtons();
        cursorShown_ = true;
    }

    if (!watch_.valid) return;
    const std::string current = engine_->Address();
    // An engine that cannot tell its address never ends the flow; the browser then stays open.
    if (current.empty()) return;
    const tal::browser::WebAddress page = tal::browser::ParseWebAddress(current);
    tal::browser::BrowserRegistry& registry = tal::browser::GetBrowserRegistry();
    // The query is not part of the path, so "/success?id=1" on the watched site still matches.
    if (tal::browser::IsPageOf(page, watch_, "/success")) {
        registry.QueueCloseWebBrowser(window_);
        host.SetSnsConnected(true);
    } else if (tal::browser::IsPageOf(page, watch_, "/fail")) {
        host.OpenMessageBox("sns auth failed", "message");
        registry.QueueCloseWebBrowser(window_);
        host.SetSnsConnected(false);
    } else {
        const std::string& auth = AuthenticationPage();
        if (auth.empty()) return;
        // "host/login" splits into "host" and "/login"; without a slash the whole text is the host
        // and the path is "/".
        const size_t slash = auth.find('/');
        const std::string authHost = auth.substr(0, slash);
        const std::string authPath = slash == std::string::npos ? "/" : auth.substr(slash);
        const bool onAuthPage = page.valid && page.host == tal::browser::ParseWebAddress("https://" + authHost).host &&
                                page.path == authPath;
        if (onAuthPage) return;
        host.ChatLine(MsgStr(kMsgSnsServerFailed), kWatchChatRed);
        registry.QueueCloseWebBrowser(window_);
    }
}

bool CWebBrowser::IsOwnWindow(tal::browser::BrowserWindow window) const {
    // Without the zero check, a browser that has no window would claim window 0 as its own.
    return window != 0 && (window == window_ || engine_->IsOwnWindow(window));
}
