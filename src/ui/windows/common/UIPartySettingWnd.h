#pragma once
// Windows 53 and 207: the party's sharing options as radio groups. In a party
// the leader changes them; outside one the player picks the item options a
// new party is formed with, and window 207 also asks for the party's name.
// The layout follows the height the window is made with.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIEditCtrl;
class UIRadioBtn;
struct UIWndInfo;

class UIPartySettingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 53;
    static constexpr int kFormWindowId = 207;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kRadioId = 200;
    static constexpr int kMsgLayout = 34;
    static constexpr int kMsgRefresh = 60;
    // Modes by creation height: in a party, in none, forming one under a name.
    static constexpr int kModeParty = 70;
    static constexpr int kModeNoParty = 5;
    static constexpr int kModeForm = 50;
    static constexpr int kMaxNameChars = 23;
    static constexpr int kLayoutW = 280, kLayoutH = 180, kLayoutX = 280, kLayoutY = 246;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The option groups: experience share, item pickup, item distribution.
    std::array<std::array<UIRadioBtn*, 2>, 3> radios{};
    std::array<int32_t, 3> values{};
    UIWndInfo* layout = nullptr;
    UIEditCtrl* nameEdit = nullptr;
    int32_t mode = kModeNoParty;

protected:
    void MakeOkCancel(bool enterIsOk);
    void Ok();
    void RadioClicked(UIWindow* sender);
    void Refresh();
    void AttachLayout(UIWndInfo* record);
};
