#pragma once
// The attendance calendar: one slot per event day with its reward, the days
// already checked stamped, today's slot blinking while the player may still
// check in (one click, one request; the server's answer moves it on), the
// days left until the event ends, and the banner strip under the title.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBmpTextButton;
class UICheckAttendanceWnd_Banner;

class UICheckAttendanceWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 328;
    static constexpr int kCheckInId = 169;
    static constexpr uint16_t kCheckInRequest = 0x0AEF;
    static constexpr int kWidth = 488;
    static constexpr int kHeight = 413;
    // With the banner the window grows by its strip.
    static constexpr int kBannerShift = 42;
    // The calendar's grid: 5 columns of at most 4 rows.
    static constexpr int kColumns = 5;
    static constexpr int kMaxSlots = 20;

    UICheckAttendanceWnd();

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void PostDraw() override;
    // The calendar is not dragged: a press only acts on today's slot.
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int, int) override {}
    void OnLBtnUp(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The slot (0-based) under a window point, -1 for none.
    int SlotAt(int px, int py) const;
    // The reward of a day (1-based) as an identified item; count 0 for none.
    static ItemInfo RewardOf(int day);
    int BannerShift() const;
    // Message 3468 with the day to check today, or 3469 with the days checked.
    std::string StatusText() const;

    int rewardDays = 0;
    int daysChecked = 0;
    bool canCheckToday = false;
    int daysLeft = 0;
    // 0 and 1 alternate while today's slot blinks, 2 while it is pressed.
    int buttonState = 0;
    // Set once the check-in is sent, until the server answers.
    bool awaitingAnswer = false;
    UICheckAttendanceWnd_Banner* banner = nullptr;
    UIBmpTextButton* okButton = nullptr;
};
