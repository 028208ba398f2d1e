/*
 * Fills a turning banner from the client's script and shows one entry at a time. SetUp runs the
 * script function, whose calls come back through AddFromScript into the entries, and then builds
 * one dot per entry. A press on a dot and the timer both end in SendMsg, which moves current;
 * drawing and clicking read the entry at that index.
 */
#include "ui/windows/items/cashshop/UICashShopWnd_Banner.h"

#include "app/CModeMgr.h"
#include "app/CMode.h"
#include "platform/Clock.h"
#include "platform/OpenUrl.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "ui/controls/BannerDots.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"

#include <lua.hpp>

namespace {

constexpr const char* kBannerDotOff = TAL_UI_FOLDER "cashshop\\btn_ad_off.bmp";
constexpr const char* kBannerDotOn = TAL_UI_FOLDER "cashshop\\btn_ad_on.bmp";
constexpr int kBannerHandCursor = 2;
constexpr int kDotSize = 8;

// The banner whose script call runs now; the window is not listed yet then.
UICashShopWnd_Banner* g_fillingBanner = nullptr;

}  // namespace

UICashShopWnd_Banner::UICashShopWnd_Banner() : lastChange(tal::platform::TimeGetTime()) {}

void UICashShopWnd_Banner::SetUp() {
    // Set only while the script runs, so that AddFromScript finds this banner even though the
    // window lookup cannot yet.
    g_fillingBanner = this;
    const bool ran = CallLuaFunction(GetMainLuaMgr(), "set_cashshop_banner", "");
    g_fillingBanner = nullptr;
    // After a failed call the dots stay as they were; while there are none, OnProcess turns
    // nothing.
    if (!ran) return;
    BuildButtons();
    Invalidate();
    if (parent) parent->Invalidate();
}

void UICashShopWnd_Banner::AddEntry(const std::string& image, const std::string& link) {
    // Entries past the 64th are dropped without a message to the script.
    if (static_cast<int>(entries.size()) >= kMaxEntries) return;
    entries.push_back({image, link});
}

int UICashShopWnd_Banner::AddFromScript(lua_State* L) {
    // Arguments first: a Lua error jumps over C++ destructors.
    const char* image = luaL_checkstring(L, 1);
    const char* link = luaL_checkstring(L, 2);
    UICashShopWnd_Banner* banner = g_fillingBanner;
    // Outside SetUp the script reaches the banner through the open shop window. With no shop open
    // the entry is dropped, and the script sees no error.
    if (!banner) {
        auto* shop = dynamic_cast<UICashShopWnd*>(UIWindowMgr::GetInstance().GetWindow(UICashShopWnd::kWindowId));
        banner = shop ? shop->banner : nullptr;
    }
    if (banner) banner->AddEntry(image, link);
    return 0;
}

void UICashShopWnd_Banner::BuildButtons() {
    const int n = static_cast<int>(entries.size());
    // The index may be past the end of the list; going back to the first entry keeps it valid for
    // the dots.
    if (current >= n) current = 0;
    RebuildBannerDots(*this, dots, n, current, {kBannerDotOff, kBannerDotOn, kDotId, kDotY, kDotStep, kDotSize});
}

int UICashShopWnd_Banner::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgPressed && a == kDotId) {
        current = PressBannerDot(dots, sender, current);
        // A press restarts the wait, so a picture chosen by hand also stays for the full time.
        lastChange = tal::platform::TimeGetTime();
        Invalidate();
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

void UICashShopWnd_Banner::OnProcess() {
    // Without entries there is nothing to turn to.
    if (dots.empty()) return;
    // The turn comes once more than 5000 ms have passed: at 5000 the picture stays, at 5001 it
    // changes.
    if (tal::platform::TimeGetTime() - lastChange <= kTurnMs) return;
    // The turn is sent as a press of the next dot, so the dots, current and the timer change in
    // the one place that handles a click.
    SendMsg(dots[NextBannerDot(dots.size(), current)], kMsgPressed, kDotId);
}

void UICashShopWnd_Banner::OnDraw() {
    // current is 0 even when there are no entries, so the upper bound is what guards an empty
    // banner.
    if (current < 0 || current >= static_cast<int>(entries.size())) return;
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(TAL_UI_FOLDER "cashshop\\" + entries[current].image), false);
}

void UICashShopWnd_Banner::OnMouseShape(int, int) {
    if (entries.empty()) return;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(kBannerHandCursor);
}

void UICashShopWnd_Banner::OnLBtnUp(int, int) {
    if (current < 0 || current >= static_cast<int>(entries.size())) return;
    // Only web addresses leave the game, and only to the desktop's browser.
    tal::platform::OpenWebPage(entries[current].link);
}
