#pragma once
// Window 68: the friend list's three whisper options as check boxes, kept in
// the game state; docked to the right of the friend and party lists.
#include "ui/framework/UIFrameWnd.h"

class UICheckBox;
struct UIWndInfo;

class UIFriendOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 68;
    static constexpr int kBoxId = 198;
    static constexpr int kOthersMsg = 361;
    static constexpr int kFriendsMsg = 359;
    static constexpr int kSoundMsg = 362;
    static constexpr int kTitleMsg = 355;

    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWndInfo* layoutInfo = nullptr;
    UICheckBox* soundBox = nullptr;
    UICheckBox* friendsBox = nullptr;
    UICheckBox* othersBox = nullptr;
    UIWindow* closeButton = nullptr;
};
