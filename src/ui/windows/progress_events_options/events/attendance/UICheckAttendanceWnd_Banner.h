#pragma once
// The attendance window's advertising strip: pictures that the script's
// "set_checkAttendance_banner" adds, a dot per picture when there are two or
// more, a turn every 5 seconds, and a click that opens the shown entry's web
// page in the desktop's browser, a game window or the cash shop at a tab.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBmpRadioBtn;
struct lua_State;

struct AttendanceBannerEntry {
    std::string image;  // inside the attendance pictures' folder
    std::string address;
    int32_t windowId = 0;
    int32_t parameter = 0;
};

class UICheckAttendanceWnd_Banner : public UIWindow {
public:
    static constexpr int kWidth = 441;
    // The 41-pixel picture and, under it, the row of dots, which a strip of
    // the picture's height alone would cut off.
    static constexpr int kHeight = 50;
    static constexpr int kDotId = 200;
    static constexpr uint32_t kTurnMs = 5000;
    static constexpr int kDotStep = 12;
    static constexpr int kDotY = 41;
    static constexpr int kCashShopId = 318;
    static constexpr int kCashShopAtTabMsg = 323;
    // More would not fit the dots in the strip's width.
    static constexpr size_t kMaxEntries = 16;

    UICheckAttendanceWnd_Banner();

    void OnProcess() override;
    void OnDraw() override;
    void OnMouseShape(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Runs the script once, whatever its outcome: later progress messages
    // keep the entries it gave.
    void Fill();
    // False when the entry is refused (too many, or a picture name that
    // leaves the pictures' folder).
    bool AddEntry(const AttendanceBannerEntry& entry);
    void BuildButtons();
    // Acts on the shown entry as a click does.
    void OpenCurrent();
    // The Lua function add_checkAttendance_banner(image, address, window id, parameter).
    static int AddFromScript(lua_State* L);

    std::vector<AttendanceBannerEntry> entries;
    std::vector<UIBmpRadioBtn*> dots;
    int current = 0;
    uint32_t lastSwitch = 0;
    bool filled = false;
};
