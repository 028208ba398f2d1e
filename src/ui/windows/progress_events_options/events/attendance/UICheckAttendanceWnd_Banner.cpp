/*
 * Gathers advertising entries from a script and shows one of them at a time. Fill calls the
 * script's function, which comes back through AddFromScript and AddEntry into entries; with two or
 * more entries BuildButtons then adds the dots. A dot press and the timed turn both go through
 * SendMsg, which moves current and restarts the timer. Drawing and clicks use the entry at current
 * and do nothing with an entry when that index is out of range.
 */
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd_Banner.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/OpenUrl.h"
#include "script/LuaAccess.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "ui/controls/BannerDots.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd.h"

#include <lua.hpp>

namespace {

#define ATTENDANCE_FOLDER TAL_UI_FOLDER "check_attendance\\"
constexpr const char* kDotOff = ATTENDANCE_FOLDER "btn_ad_off.bmp";
constexpr const char* kDotOn = ATTENDANCE_FOLDER "btn_ad_on.bmp";
constexpr int kHandCursor = 2;
constexpr int kDotSize = 8;

// A picture name must stay inside the attendance folder.
bool IsPlainPictureName(const std::string& name) {
    // A leading slash, a drive colon or ".." could point elsewhere once the folder is put in
    // front. A subfolder such as "a\b.bmp" passes, "..\b.bmp" does not.
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    if (name.find("..") != std::string::npos || name.find(':') != std::string::npos) return false;
    // Read as unsigned, since bytes from 0x80 up would be negative where char is signed and would
    // be taken for control characters.
    for (unsigned char c : name)
        if (c < 0x20) return false;
    return true;
}

}  // namespace

UICheckAttendanceWnd_Banner::UICheckAttendanceWnd_Banner() : lastSwitch(tal::platform::TimeGetTime()) {}

void UICheckAttendanceWnd_Banner::Fill() {
    if (filled) return;
    // One run only: a script that fails half-way must not add its entries twice.
    filled = true;
    const bool ran = CallLuaFunction(GetMainLuaMgr(), "set_checkAttendance_banner", "");
    // A single entry gets no dots and so never turns. If the script fails, the entries it added
    // before that stay and the first is shown, also without dots.
    if (ran && entries.size() >= 2) BuildButtons();
    Invalidate();
}

bool UICheckAttendanceWnd_Banner::AddEntry(const AttendanceBannerEntry& entry) {
    // Entries past the sixteenth are dropped, and those already added keep their order.
    if (entries.size() >= kMaxEntries) return false;
    if (!IsPlainPictureName(entry.image)) {
        tal::LogLine("attendance banner: a picture outside its folder is refused");
        return false;
    }
    entries.push_back(entry);
    return true;
}

int UICheckAttendanceWnd_Banner::AddFromScript(lua_State* L) {
    // Arguments first: a Lua error jumps over C++ destructors.
    const char* image = luaL_checkstring(L, 1);
    const char* address = luaL_checkstring(L, 2);
    const int32_t windowId = tal::lua::ToInt(luaL_checknumber(L, 3));
    const int32_t parameter = tal::lua::ToInt(luaL_checknumber(L, 4));
    // The script has no handle to the banner, so it is found through the window manager. If the
    // calendar window is not open the entry is dropped.
    auto* window = dynamic_cast<UICheckAttendanceWnd*>(
        UIWindowMgr::GetInstance().GetWindow(UICheckAttendanceWnd::kWindowId));
    // The entry's strings copy the Lua text, so they outlive the Lua stack. A refusal is not
    // reported to the script.
    if (window && window->banner) window->banner->AddEntry({image, address, windowId, parameter});
    return 0;
}

void UICheckAttendanceWnd_Banner::BuildButtons() {
    const int n = static_cast<int>(entries.size());
    if (current >= n) current = 0;
    RebuildBannerDots(*this, dots, n, current, {kDotOff, kDotOn, kDotId, kDotY, kDotStep, kDotSize});
    Invalidate();
}

int UICheckAttendanceWnd_Banner::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kDotId) {
        current = PressBannerDot(dots, sender, current);
        // Restarting the timer gives a picture chosen by hand its full 5 seconds too.
        lastSwitch = tal::platform::TimeGetTime();
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

void UICheckAttendanceWnd_Banner::OnProcess() {
    // With no dots there is nothing to turn to, and the index below needs a non-empty list.
    if (dots.empty()) return;
    if (tal::platform::TimeGetTime() - lastSwitch < kTurnMs) return;
    // Acts as a press of the next dot, so the dots, current and the timer change together in one
    // place.
    SendMsg(dots[NextBannerDot(dots.size(), current)], 6, kDotId);
}

void UICheckAttendanceWnd_Banner::OnDraw() {
    ClearDC(kColourKey);
    if (current < 0 || current >= static_cast<int>(entries.size())) return;
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(ATTENDANCE_FOLDER + entries[static_cast<size_t>(current)].image), false);
}

void UICheckAttendanceWnd_Banner::OnMouseShape(int, int) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(kHandCursor);
}

void UICheckAttendanceWnd_Banner::OnLBtnUp(int, int) { OpenCurrent(); }

void UICheckAttendanceWnd_Banner::OpenCurrent() {
    // Rejects a click when there are no entries.
    if (current < 0 || current >= static_cast<int>(entries.size())) return;
    const AttendanceBannerEntry& entry = entries[static_cast<size_t>(current)];
    // An address takes precedence: the window id and parameter count only when it is empty, even
    // if the page could not be opened.
    if (!entry.address.empty()) {
        // Only web addresses leave the game, and only to the desktop's browser.
        if (!tal::platform::OpenWebPage(entry.address)) tal::LogLine("attendance banner: the address is no web page");
        return;
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A window that is already open is left as it is, and this holds for the cash shop too.
    if (windows.GetWindow(entry.windowId)) return;
    if (entry.windowId == kCashShopId) {
        // The shop goes through the current mode because its message carries the tab, which
        // MakeWindow is not given.
        if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kCashShopAtTabMsg, entry.parameter, 0, 0, 0);
        return;
    }
    windows.MakeWindow(entry.windowId);
}
