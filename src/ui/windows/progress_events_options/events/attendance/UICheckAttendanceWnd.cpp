/*
 * Shows the event's rewards as a grid of day slots and lets the player check in for the current
 * day. Message 34 carries the server's progress: it fills the banner, sizes the window and sets
 * daysChecked and canCheckToday, from which drawing and input work. A press and release on the
 * slot at index daysChecked sends one request, and the slot then waits for the next message 34.
 * Slots count from 0 and days from 1, so the slot of the next day to check is daysChecked itself.
 * Each position in the grid takes the banner's shift into account.
 */
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "script/CCheckAttendanceMgr.h"
#include "script/MsgStr.h"
#include "script/UiPath.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/attendance/AttendanceCalendar.h"
#include "ui/windows/progress_events_options/events/attendance/UICheckAttendanceWnd_Banner.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

#define ATTENDANCE_FOLDER TAL_UI_FOLDER "check_attendance\\"
constexpr int kOkX = 170, kOkY = 376;
constexpr int kBannerY = 85;
constexpr int kSlotX = 26, kSlotY = 95, kSlotStepX = 62, kSlotStepY = 64;
constexpr int kSlotWidth = 59, kSlotHeight = 61;
constexpr int kTitleMsg = 3465, kPeriodMsg = 3466, kDayMsg = 3467, kOpenMsg = 3468, kCheckedMsg = 3469;
constexpr int kDaysLeftMsg = 3470, kDaysUnitMsg = 3471, kOkMsg = 3045;
constexpr uint32_t kTitleColour = 0x203F66, kPeriodColour = 0x3950A4, kLeftColour = 0x595939;
constexpr uint32_t kStatusColour = 0x613CA5, kDayColour = 0xA44F3B, kWhite = 0xFFFFFF;
constexpr int kStatusX = 343, kStatusWidth = 112;
constexpr uint32_t kBlinkMs = 100;

CCheckAttendanceMgr* Calendar() { return CCheckAttendanceMgr::GetInstance(); }

int SlotLeft(int n) { return kSlotX + kSlotStepX * (n % UICheckAttendanceWnd::kColumns); }
int SlotTop(int n, int shift) { return kSlotY + shift + kSlotStepY * (n / UICheckAttendanceWnd::kColumns); }

}  // namespace

UICheckAttendanceWnd::UICheckAttendanceWnd() {
    // Without a calendar rewardDays stays 0, which leaves no slot with a reward and no day to
    // check. A longer calendar is cut to the 20 slots of the grid.
    if (const CCheckAttendanceMgr* calendar = Calendar())
        rewardDays = static_cast<int>(std::min<size_t>(calendar->m_rewards.size(), kMaxSlots));
}

void UICheckAttendanceWnd::OnCreate(int w, int) {
    // Worked out once here, so the number does not change while the window stays open.
    daysLeft = Calendar() ? tal::attendance::DaysLeft(Calendar()->m_endDate, tal::platform::TimeNow()) : 0;

    // The button carries kCloseId, the id on which SendMsg deletes this window.
    okButton = AddBitmapButton<UIBmpTextButton>(
        *this, kCloseId, kOkX, kOkY,
        {ATTENDANCE_FOLDER "bt_ok_normal.bmp", ATTENDANCE_FOLDER "bt_ok_normal.bmp", ATTENDANCE_FOLDER "bt_ok_press.bmp"},
        kPressableSize);
    okButton->SetCaption(MsgStr(kOkMsg));
    for (int look = 0; look < 3; ++look)
        okButton->SetCaptionStyle(look, 14, 0x313131, 0, false, UIBmpTextButton::kCentred, UIBmpTextButton::kCentred);

    banner = new UICheckAttendanceWnd_Banner;
    banner->Create(UICheckAttendanceWnd_Banner::kWidth, UICheckAttendanceWnd_Banner::kHeight);
    banner->Move(w / 2 - UICheckAttendanceWnd_Banner::kWidth / 2, kBannerY);
    // Hidden until message 34 has run the script and knows whether there are entries to show.
    banner->SetShow(0);
    AddChild(banner);
}

// Depends on the entries and not on whether the banner is shown, so drawing and hit tests agree on
// the same offset.
int UICheckAttendanceWnd::BannerShift() const { return banner && !banner->entries.empty() ? kBannerShift : 0; }

int UICheckAttendanceWnd::SlotAt(int px, int py) const {
    const int shift = BannerShift();
    for (int n = 0; n < kMaxSlots; ++n) {
        // Slots are 59 by 61 pixels on a 62 by 64 step, so the gaps between them belong to no
        // slot. Without a banner, x = 90 lies 2 pixels into column 1, while x = 86 falls between
        // columns 0 and 1.
        const int dx = px - SlotLeft(n), dy = py - SlotTop(n, shift);
        if (dx >= 0 && dx < kSlotWidth && dy >= 0 && dy < kSlotHeight) return n;
    }
    return -1;
}

ItemInfo UICheckAttendanceWnd::RewardOf(int day) {
    ItemInfo item;
    if (!Calendar()) return item;
    const auto [itemId, amount] = Calendar()->GetReward(day);
    // Item id 0 means the day has no reward; callers recognise the untouched item by its count of
    // 0.
    if (itemId == 0) return item;
    item.SetItemId(itemId);
    item.count = amount;
    item.identified = 1;
    return item;
}

int UICheckAttendanceWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 34) {
        if (banner) {
            // Fill comes first because the entries it gathers decide the height, the button's
            // place and BannerShift. Later messages find the banner filled and arrive at the same
            // layout.
            banner->Fill();
            const bool withBanner = !banner->entries.empty();
            banner->SetShow(withBanner ? 1 : 0);
            Resize(kWidth, withBanner ? kHeight + kBannerShift : kHeight);
            if (okButton) okButton->Move(kOkX, kOkY + (withBanner ? kBannerShift : 0));
            // Taller with its banner, it may reach past a small screen's bottom.
            if (!parent) UIWindowMgr::GetInstance().KeepOnScreen(*this);
        }
        // The server's number is outside input: never more days than the calendar has.
        const int64_t v = a;
        // The number is days checked times 10 plus a digit that is 0 while today is still open. 70
        // means 7 days checked and day 8 open, 71 means 7 checked and nothing to do today. With 20
        // reward days, 200 gives 20 checked and no open day, and a negative number gives 0 and no
        // open day.
        daysChecked = v < 0 ? 0 : static_cast<int>(std::min<int64_t>(v / 10, rewardDays));
        canCheckToday = v >= 0 && v % 10 == 0 && daysChecked < rewardDays;
        awaitingAnswer = false;
        buttonState = 0;
        Invalidate();
        return 0;
    }
    if (msg == 6 && a == kCheckInId) {
        // awaitingAnswer blocks a second request until message 34 clears it, however often the
        // slot is clicked meanwhile.
        if (canCheckToday && !awaitingAnswer) {
            tal::ByteWriter w;
            w.U16(kCheckInRequest);
            CTalConnection::GetInstance().Send(static_cast<int>(w.Bytes().size()), w.Bytes().data());
            awaitingAnswer = true;
        }
        return 0;
    }
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UICheckAttendanceWnd::OnLBtnDown(int px, int py) {
    // SlotAt returns -1 outside the grid, which never equals daysChecked because that is at least
    // 0.
    if (!canCheckToday || SlotAt(px, py) != daysChecked) return;
    buttonState = 2;
    Invalidate();
}

void UICheckAttendanceWnd::OnLBtnUp(int px, int py) {
    // A release counts only after a press on the open slot. If message 34 arrives in between, it
    // resets buttonState and the release is ignored.
    if (buttonState != 2) return;
    if (SlotAt(px, py) == daysChecked) {
        // The slot stays pressed until the server's answer.
        SendMsg(this, 6, kCheckInId);
        // SendMsg has set awaitingAnswer by now if a request went out. Without one no answer would
        // come to free the slot, so it is released here.
        if (!awaitingAnswer) buttonState = 0;
    } else {
        buttonState = 0;
    }
    Invalidate();
}

void UICheckAttendanceWnd::OnProcess() {
    // State 2 is left alone, otherwise the blink would overwrite the pressed look while the player
    // holds the button or the answer is pending.
    if (!canCheckToday || buttonState == 2) return;
    // The look follows the clock in steps of 100 ms: 1250 ms gives 12 and look 0, 1350 ms gives 13
    // and look 1. The window is redrawn only when the look changes.
    const int blink = static_cast<int>(tal::platform::TimeGetTime() / kBlinkMs & 1);
    if (blink == buttonState) return;
    buttonState = blink;
    Invalidate();
}

std::string UICheckAttendanceWnd::StatusText() const {
    // With 7 days checked the open text names day 8, and the other text names 7.
    return canCheckToday ? tal::FormatMessageText(MsgStr(kOpenMsg), {daysChecked + 1})
                         : tal::FormatMessageText(MsgStr(kCheckedMsg), {daysChecked});
}

void UICheckAttendanceWnd::OnDraw() {
    const int u = BannerShift();
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(u ? ATTENDANCE_FOLDER "attendance_bg_ad.bmp" : ATTENDANCE_FOLDER "attendance_bg.bmp"),
               false);
    const std::string title = tal::FormatMessageText(MsgStr(kTitleMsg), {GetGameState().m_serverName});
    DrawTextCentered(0, 41, title.c_str(), width, 0, 13, kTitleColour, false);
    if (const CCheckAttendanceMgr* calendar = Calendar()) {
        const int32_t start = calendar->m_startDate, end = calendar->m_endDate;
        // The dates are year, month and day in one number, so 20240315 gives month 3 and day 15.
        const std::string period = tal::FormatMessageText(
            MsgStr(kPeriodMsg), {start / 100 % 100, start % 100, end / 100 % 100, end % 100});
        DrawTextCentered(0, 70, period.c_str(), width, 0, 12, kPeriodColour, false);
    }

    DrawTextCentered(345, 289 + u, MsgStr(kDaysLeftMsg).c_str(), 109, 0, 14, kLeftColour, false);
    if (daysLeft > 0) DrawTextCentered(368, 309 + u, std::to_string(daysLeft).c_str(), 54, 0, 22, kWhite, false);
    TextOut(425, 318 + u, MsgStr(kDaysUnitMsg).c_str(), 0, 0, 12, kLeftColour, false, false);

    const std::string status = StatusText();
    std::vector<std::string> lines;
    WrapToLineList(status.c_str(), 0, kStatusWidth, lines);
    // Keeps at least one line to draw when wrapping yields none.
    if (lines.empty()) lines.push_back(status);
    const int n = static_cast<int>(lines.size());
    // Centres the block in a height of 77 at 15 pixels a line: one line starts 31 pixels down, two
    // lines start 23 down.
    const int top = kSlotY + u + (77 - 15 * n) / 2;
    for (int k = 0; k < n; ++k) {
        const int ly = top + (k == 0 ? 0 : 12 + 15 * (k - 1));
        DrawTextCentered(kStatusX, ly, lines[static_cast<size_t>(k)].c_str(), kStatusWidth, 0, 12, kStatusColour, false);
    }

    if (canCheckToday) {
        static constexpr const char* kSlotLooks[3] = {ATTENDANCE_FOLDER "bt_slot_a.bmp", ATTENDANCE_FOLDER "bt_slot_b.bmp",
                                                      ATTENDANCE_FOLDER "bt_slot_press.bmp"};
        const int look = std::clamp(buttonState, 0, 2);
        // Drawn before the rewards, so that the icon and the day label lie on top of the slot's
        // picture.
        DrawBitmap(SlotLeft(daysChecked), SlotTop(daysChecked, u), tal::ui::GetUiBitmap(kSlotLooks[look]), true);
    }

    for (int d = 1; d <= rewardDays; ++d) {
        const int slot = d - 1;
        const ItemInfo reward = RewardOf(d);
        if (reward.count != 0)
            DrawItemIconWithCount(SlotLeft(slot) + 17, SlotTop(slot, u) + 14, reward, true, false);
        const std::string label = tal::FormatMessageText(MsgStr(kDayMsg), {d});
        DrawTextCentered(SlotLeft(slot), SlotTop(slot, u) + 45, label.c_str(), 58, 0, 12, kDayColour, false);
    }
}

void UICheckAttendanceWnd::PostDraw() {
    UIFrameWnd::PostDraw();
    const int u = BannerShift();
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    CTexMgr& textures = CTexMgr::GetInstance();
    for (int n = 0; n < daysChecked; ++n) {
        // The last checked day gets its own stamp once today is done. With 3 days checked and
        // today closed, slots 0 and 1 get the "off" picture and slot 2 the "complete" one; while
        // today is open all three get "off".
        const bool complete = n == daysChecked - 1 && !canCheckToday;
        const std::string name =
            ResolveUiPath(complete ? ATTENDANCE_FOLDER "bt_slot_complete.tga" : ATTENDANCE_FOLDER "bt_slot_off.tga");
        CTexture* stamp = textures.GetTexture(name.c_str(), 0, 0);
        if (!stamp) continue;
        // These quads take screen coordinates, hence the window's origin from ToScreen is added to
        // the slot's place.
        DrawScreenTexture(static_cast<float>(sx + SlotLeft(n)), static_cast<float>(sy + SlotTop(n, u)),
                          static_cast<float>(stamp->usedWidth), static_cast<float>(stamp->usedHeight), 0xFFFFFFFF,
                          stamp);
    }
}

void UICheckAttendanceWnd::OnMouseHover(int px, int py) {
    const int slot = SlotAt(px, py);
    // The grid has 20 places, but those from rewardDays on belong to no day.
    if (slot < 0 || slot >= rewardDays) return;
    const ItemInfo reward = RewardOf(slot + 1);
    if (reward.count == 0) return;
    int bx = px, by = py - 20;
    ToScreen(bx, by);
    if (CMode* mode = GetModeMgr().GetCurMode())
        mode->ShowBalloonText(reward.GetDisplayName(), bx, by, CGameState::GetItemNameColor(reward), 0);
}

void UICheckAttendanceWnd::OnRBtnDown(int px, int py) {
    const int slot = SlotAt(px, py);
    if (slot < 0 || slot >= rewardDays) return;
    ItemInfo reward = RewardOf(slot + 1);
    if (reward.count == 0) return;
    // The message carries the address of a local item, which is valid only until SendMsg returns.
    if (UIWindow* description = UIWindowMgr::GetInstance().MakeWindow(12))
        description->SendMsg(this, 24, reinterpret_cast<intptr_t>(&reward));
}
